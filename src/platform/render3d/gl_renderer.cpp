// The GL side of the drawing layer: an EGL context on Mesa's surfaceless platform (no window, no display
// server), forced onto the llvmpipe software rasterizer so every machine makes the same pixels; a
// framebuffer with colour and depth (and a multisampled one resolved into it for smooth edges); one
// shader with a sun, sky/ground ambient and an optional highlight; meshes kept in GPU buffers by id and
// drawn instanced, one draw call per mesh for all its opaque users.
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render3d/frame3d.h"

namespace zx::render3d {

namespace {

const char* kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec2 iMaterial;  // lit (0 or 1), shininess (0..1)
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec2 vMaterial;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vColor = aColor * iColor;
  vMaterial = iMaterial;
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec2 vMaterial;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec3 base = vColor.rgb;
  if (vMaterial.x < 0.5) {
    fragColor = vec4(base, vColor.a);
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  // Faces seen from behind (the inside of an open shape) are lit as their front.
  if (dot(n, toEye) < 0.0) n = -n;
  vec3 toLight = -uLightDirection;
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 color = base * (ambient + uLightColor * diffuse);
  if (vMaterial.y > 0.0) {
    float highlight = pow(max(dot(n, normalize(toLight + toEye)), 0.0), mix(8.0, 64.0, vMaterial.y));
    color += uLightColor * highlight * vMaterial.y * 0.6;
  }
  // A soft rim keeps dark shapes apart from a dark background.
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
  color += base * rim * 0.25;
  fragColor = vec4(min(color, vec3(1.0)), vColor.a);
}
)";

// The background: one triangle over the whole picture, top colour at the top row of the read-back image.
const char* kBackgroundVertexShader = R"(#version 330 core
uniform vec3 uTop;
uniform vec3 uBottom;
out vec3 vColor;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // Rows are read from y = -1 upward, and the picture's first row is its top.
  vColor = mix(uTop, uBottom, clamp((p.y + 1.0) * 0.5, 0.0, 1.0));
  gl_Position = vec4(p, 0.999, 1.0);
}
)";

const char* kBackgroundFragmentShader = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

glm::vec3 rgb(Color c) { return glm::vec3(c.r, c.g, c.b) / 255.0f; }

struct Instance {
  float model[16];
  float color[4];
  float material[2];
};

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
  std::weak_ptr<const Mesh> owner;
  int unusedFrames = 0;
};

class GlRenderer3D final : public Renderer3D {
 public:
  ~GlRenderer3D() override {
    if (display_ == EGL_NO_DISPLAY) return;
    if (context_ != EGL_NO_CONTEXT) {
      makeCurrent();
      for (auto& [id, m] : meshes_) release(m);
      releaseTargets();
      if (meshProgram_) glDeleteProgram(meshProgram_);
      if (backgroundProgram_) glDeleteProgram(backgroundProgram_);
      if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
      if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display_, context_);
    }
  }

  bool start(std::string& error) {
    // The software rasterizer, also where a GPU is present: the same pixels on every machine. A value
    // the user set is respected.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail(error, "EGL has no platform displays (eglGetPlatformDisplayEXT)");
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY) return fail(error, "EGL has no surfaceless platform (Mesa's libegl-mesa0)");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display_, &major, &minor)) {
      display_ = EGL_NO_DISPLAY;
      return fail(error, "EGL's surfaceless display does not start (Mesa's libgl1-mesa-dri)");
    }
    if (!eglBindAPI(EGL_OPENGL_API)) return fail(error, "EGL offers no desktop OpenGL");
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) return fail(error, "no OpenGL 3.3 core context on EGL");
    if (!makeCurrent()) return fail(error, "the OpenGL context cannot be made current without a surface");
    name_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    meshProgram_ = program(kMeshVertexShader, kMeshFragmentShader, error);
    backgroundProgram_ = program(kBackgroundVertexShader, kBackgroundFragmentShader, error);
    if (!meshProgram_ || !backgroundProgram_) return false;
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    return true;
  }

  bool render(const Frame3D& frame, int width, int height, int samples, Image3D& out) override {
    if (width <= 0 || height <= 0) return false;
    if (!makeCurrent()) return false;
    samples = samples > 1 ? 4 : 1;
    if (!ensureTargets(width, height, samples)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, samples > 1 ? msFramebuffer_ : framebuffer_);
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    // Background.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(backgroundProgram_);
    glUniform3fv(glGetUniformLocation(backgroundProgram_, "uTop"), 1, glm::value_ptr(rgb(frame.backgroundTop)));
    glUniform3fv(glGetUniformLocation(backgroundProgram_, "uBottom"), 1, glm::value_ptr(rgb(frame.backgroundBottom)));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // Meshes. The picture is read from the bottom row up, so the projection turns it upside down and the
    // read-back rows come out top first.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glUseProgram(meshProgram_);
    glm::mat4 flip = glm::mat4(1.0f);
    flip[1][1] = -1.0f;
    glm::mat4 viewProjection = flip * frame.projection * frame.view;
    glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(glGetUniformLocation(meshProgram_, "uLightDirection"), 1,
                 glm::value_ptr(glm::normalize(frame.lightDirection)));
    glUniform3fv(glGetUniformLocation(meshProgram_, "uLightColor"), 1,
                 glm::value_ptr(rgb(frame.lightColor) * frame.lightIntensity));
    glUniform3fv(glGetUniformLocation(meshProgram_, "uSkyAmbient"), 1, glm::value_ptr(rgb(frame.skyAmbient)));
    glUniform3fv(glGetUniformLocation(meshProgram_, "uGroundAmbient"), 1, glm::value_ptr(rgb(frame.groundAmbient)));
    glUniform3fv(glGetUniformLocation(meshProgram_, "uCameraPosition"), 1, glm::value_ptr(frame.cameraPosition));

    drawItems(frame, viewProjection);
    ++frameNumber_;
    sweepMeshes();

    if (samples > 1) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA bytes are ARGB words on this little-endian machine: the 2D renderer's own format.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.pixels.data());
    return glGetError() == GL_NO_ERROR;
  }

  std::string rendererName() const override { return name_; }
  size_t cachedMeshes() const override { return meshes_.size(); }

 private:
  static bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
  }

  bool makeCurrent() {
    if (eglGetCurrentContext() == context_) return true;
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }

  static GLuint shader(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      error = std::string("a 3D shader does not compile: ") + log;
      glDeleteShader(s);
      return 0;
    }
    return s;
  }

  static GLuint program(const char* vs, const char* fs, std::string& error) {
    GLuint v = shader(GL_VERTEX_SHADER, vs, error), f = shader(GL_FRAGMENT_SHADER, fs, error);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(p, sizeof log, nullptr, log);
      error = std::string("a 3D shader does not link: ") + log;
      glDeleteProgram(p);
      return 0;
    }
    return p;
  }

  bool ensureTargets(int w, int h, int samples) {
    if (w == width_ && h == height_ && samples == samples_) return true;
    releaseTargets();
    width_ = w, height_ = h, samples_ = samples;
    auto attach = [](GLuint& fb, GLuint (&rb)[2], int w, int h, int s) {
      glGenFramebuffers(1, &fb);
      glBindFramebuffer(GL_FRAMEBUFFER, fb);
      glGenRenderbuffers(2, rb);
      glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
      if (s > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
      else glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
      glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
      if (s > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
      else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
      return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    bool ok = attach(framebuffer_, renderbuffers_, w, h, 1);
    if (ok && samples > 1) ok = attach(msFramebuffer_, msRenderbuffers_, w, h, samples);
    if (!ok) releaseTargets();
    return ok;
  }

  void releaseTargets() {
    for (GLuint* fb : {&framebuffer_, &msFramebuffer_})
      if (*fb) glDeleteFramebuffers(1, fb), *fb = 0;
    for (GLuint* rb : {renderbuffers_, msRenderbuffers_})
      if (rb[0]) glDeleteRenderbuffers(2, rb), rb[0] = rb[1] = 0;
    width_ = height_ = samples_ = 0;
  }

  GpuMesh* upload(const MeshPtr& mesh) {
    auto it = meshes_.find(mesh->id());
    if (it != meshes_.end()) {
      it->second.unusedFrames = 0;
      return &it->second;
    }
    GpuMesh g;
    g.owner = mesh;
    g.indexCount = GLsizei(mesh->indices.size());
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(MeshVertex)), mesh->vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glGenBuffers(1, &g.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    // The per-instance attributes come from the shared instance buffer, bound at draw time.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (int i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(GLuint(3 + i));
      glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(offsetof(Instance, model) + sizeof(float) * 4 * size_t(i)));
      glVertexAttribDivisor(GLuint(3 + i), 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, material)));
    glVertexAttribDivisor(8, 1);
    glBindVertexArray(0);
    return &meshes_.emplace(mesh->id(), std::move(g)).first->second;
  }

  void release(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vertices);
    glDeleteBuffers(1, &g.indices);
  }

  // Meshes whose last user is gone are let go after a few frames.
  void sweepMeshes() {
    if (frameNumber_ % 60 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.owner.expired() && ++it->second.unusedFrames > 1) {
        release(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
  }

  static Instance instanceOf(const DrawItem& item) {
    Instance in;
    std::memcpy(in.model, glm::value_ptr(item.model), sizeof in.model);
    in.color[0] = item.color.r / 255.0f, in.color[1] = item.color.g / 255.0f;
    in.color[2] = item.color.b / 255.0f, in.color[3] = item.color.a / 255.0f;
    in.material[0] = item.lit ? 1.0f : 0.0f;
    in.material[1] = std::clamp(item.shininess, 0.0f, 1.0f);
    return in;
  }

  void drawBatch(GpuMesh& g, const std::vector<Instance>& instances) {
    if (instances.empty() || g.indexCount == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
    glBindVertexArray(g.vao);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(instances.size()));
  }

  void drawItems(const Frame3D& frame, const glm::mat4& viewProjection) {
    // Opaque meshes: all users of one mesh in one instanced call; the depth buffer orders them.
    std::map<uint64_t, std::pair<GpuMesh*, std::vector<Instance>>> batches;
    std::vector<std::pair<float, const DrawItem*>> seeThrough;
    for (const DrawItem& item : frame.items) {
      if (!item.mesh || item.mesh->indices.empty() || item.color.a == 0) continue;
      if (item.color.a < 255) {
        glm::vec4 clip = viewProjection * item.model[3];
        seeThrough.push_back({clip.w, &item});
        continue;
      }
      auto& batch = batches[item.mesh->id()];
      if (!batch.first) batch.first = upload(item.mesh);
      batch.second.push_back(instanceOf(item));
    }
    for (auto& [id, batch] : batches) drawBatch(*batch.first, batch.second);
    if (seeThrough.empty()) return;
    // See-through meshes after them, farthest first, blended and leaving the depth buffer as it is.
    std::stable_sort(seeThrough.begin(), seeThrough.end(), [](auto& a, auto& b) { return a.first > b.first; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto& [depth, item] : seeThrough) drawBatch(*upload(item->mesh), {instanceOf(*item)});
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  std::string name_;
  GLuint meshProgram_ = 0, backgroundProgram_ = 0, instanceBuffer_ = 0, emptyVao_ = 0;
  GLuint framebuffer_ = 0, renderbuffers_[2] = {0, 0};
  GLuint msFramebuffer_ = 0, msRenderbuffers_[2] = {0, 0};
  int width_ = 0, height_ = 0, samples_ = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  uint64_t frameNumber_ = 0;
};

struct ThreadRenderer {
  std::unique_ptr<GlRenderer3D> renderer;
  std::string error;
  bool tried = false;
};

}  // namespace

Renderer3D* Renderer3D::forThisThread(std::string* error) {
  thread_local ThreadRenderer slot;
  if (!slot.tried) {
    slot.tried = true;
    auto r = std::make_unique<GlRenderer3D>();
    if (r->start(slot.error)) slot.renderer = std::move(r);
  }
  if (!slot.renderer && error) *error = slot.error;
  return slot.renderer.get();
}

}  // namespace zx::render3d
