// The GL side of the drawing layer: an EGL context on Mesa's surfaceless platform (no window, no display
// server), forced onto the llvmpipe software rasterizer so every machine makes the same pixels; a
// framebuffer with colour and depth (and a multisampled one resolved into it for smooth edges); one
// shader with a sun, sky/ground ambient and an optional highlight; meshes kept in GPU buffers by id and
// drawn instanced, one draw call per mesh for all its opaque users. The context lives on a drawing thread
// of its own (DrawingThread, at the end).
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <sys/resource.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render3d/frame3d.h"
#include "platform/render3d/library_code.h"

namespace zx::render3d {

namespace {

// The light, shared by both mesh programs: the sun's diffuse light, the ambient light mixed from the
// sky above and the ground below by where the surface faces, an optional highlight and a soft rim that
// keeps dark shapes apart from a dark background. `n` is the unit normal, `toEye` the unit direction to
// the camera.
const char* kLighting = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
vec3 shade(vec3 base, vec3 n, vec3 toEye, float shininess) {
  // Faces seen from behind (the inside of an open shape) are lit as their front.
  if (dot(n, toEye) < 0.0) n = -n;
  vec3 toLight = -uLightDirection;
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 color = base * (ambient + uLightColor * diffuse);
  if (shininess > 0.0) {
    float highlight = pow(max(dot(n, normalize(toLight + toEye)), 0.0), mix(8.0, 64.0, shininess));
    color += uLightColor * highlight * shininess * 0.6;
  }
  float facing = 1.0 - max(dot(n, toEye), 0.0);
  float rim = facing * facing * facing;
  color += base * rim * 0.25;
  return min(color, vec3(1.0));
}
)";

// What both mesh programs read per vertex and per instance.
const char* kMeshInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec2 iMaterial;  // lit (0 or 1), shininess (0..1)
layout(location = 9) in vec3 iNormal0;   // the normal matrix, worked out once per instance on the CPU
layout(location = 10) in vec3 iNormal1;
layout(location = 11) in vec3 iNormal2;
uniform mat4 uViewProjection;
)";

// Lit at the corners: the light is worked out per vertex and the rasterizer only blends colours. For
// meshes of flat faces the sun and the ambient light are the same at every point of a face, so the
// picture is the per-pixel one but for the highlight and the rim, which change little across a small
// face; on llvmpipe this costs about a quarter of lighting every pixel. Unlit meshes use it too.
const char* kVertexLitShader = R"(
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec4 base = aColor * iColor;
  if (iMaterial.x < 0.5) {
    vColor = base;
  } else {
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vColor = vec4(shade(base.rgb, n, normalize(uCameraPosition - world.xyz), iMaterial.y), base.a);
  }
  gl_Position = uViewProjection * world;
}
)";

const char* kVertexLitFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = stored(vColor); }
)";

// Lit at every pixel: for curved meshes (balls, cylinders), whose highlight must stay round, and for
// long ones, across whose faces the view changes too much to take it at the corners.
const char* kPixelLitShader = R"(
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out float vShininess;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vColor = aColor * iColor;
  vShininess = iMaterial.y;
  gl_Position = uViewProjection * world;
}
)";

const char* kPixelLitFragmentShader = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in float vShininess;
out vec4 fragColor;
void main() {
  fragColor = stored(vec4(shade(vColor.rgb, normalize(vNormal), normalize(uCameraPosition - vWorld), vShininess), vColor.a));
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
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kBackgroundFragmentShader = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = stored(vec4(vColor, 1.0)); }
)";

// Every fragment program stores its colour with red and blue swapped: the framebuffer's RGBA bytes are
// then the 2D renderer's ARGB words on this little-endian machine, and reading the picture back is a
// plain copy instead of a conversion of every pixel.
const char* kFragmentHead = R"(#version 330 core
vec4 stored(vec4 c) { return c.bgra; }
)";

glm::vec3 rgb(Color c) { return glm::vec3(c.r, c.g, c.b) / 255.0f; }

struct Instance {
  float model[16];
  float color[4];
  float material[2];
  float normal[9];
};

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
  glm::vec3 centre{0.0f};  // bounding sphere in the mesh's own space
  float radius = 0;
  bool curved = false;  // some triangle's corners have different normals: lit at every pixel
  std::weak_ptr<const Mesh> owner;
  int unusedFrames = 0;
};

class GlRenderer3D final : public Renderer3D {
 public:
  // The two mesh programs.
  enum { kVertexLit, kPixelLit };

  ~GlRenderer3D() override {
    if (display_ == EGL_NO_DISPLAY) return;
    if (context_ != EGL_NO_CONTEXT) {
      makeCurrent();
      for (auto& [id, m] : meshes_) release(m);
      releaseTargets();
      for (GLuint p : meshPrograms_)
        if (p) glDeleteProgram(p);
      if (backgroundProgram_) glDeleteProgram(backgroundProgram_);
      if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
      if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
      if (warmVao_) glDeleteVertexArrays(1, &warmVao_), glDeleteBuffers(3, warmBuffers_);
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display_, context_);
    }
  }

  bool start(std::string& error) {
    // The software rasterizer, also where a GPU is present: the same pixels on every machine. A value
    // the user set is respected.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // Rasterizer threads: a 540x960 view is 135 tiles of 64x64 pixels, and the tall towers keep eight
    // threads busy (a third less time a frame than four); beyond eight the threads mostly wait for each
    // other. Fewer on a machine with fewer cores. A value the user set is respected.
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    setenv("LP_NUM_THREADS", std::to_string(std::min(8u, cores)).c_str(), 0);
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
    const std::string head = "#version 330 core\n", lighting = kLighting;
    const std::string fragmentHead = kFragmentHead;
    meshPrograms_[kVertexLit] = program((head + kMeshInputs + lighting + kVertexLitShader).c_str(),
                                        (fragmentHead + kVertexLitFragmentShader).c_str(), error);
    meshPrograms_[kPixelLit] = program((head + kMeshInputs + kPixelLitShader).c_str(),
                                       (fragmentHead + lighting + kPixelLitFragmentShader).c_str(), error);
    backgroundProgram_ = program(kBackgroundVertexShader, (fragmentHead + kBackgroundFragmentShader).c_str(), error);
    if (!meshPrograms_[kVertexLit] || !meshPrograms_[kPixelLit] || !backgroundProgram_) return false;
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    return true;
  }

  bool render(const Frame3D& frame, int width, int height, int samples, Image3D& out) override {
    long faultsBefore = pageFaults();
    bool ok = draw(frame, width, height, samples, out);
    // Frames that compiled a shader (the first one always does) read LLVM's code in, page by page; it is
    // left idle until the next new shader, so it is handed back (library_code.h) once a megabyte or so
    // has come in since the last time.
    faultedSinceRelease_ += pageFaults() - faultsBefore;
    if (faultedSinceRelease_ >= kCompilingFaults) {
      releaseLibraryCode("libLLVM");
      faultedSinceRelease_ = 0;
    }
    return ok;
  }

  bool draw(const Frame3D& frame, int width, int height, int samples, Image3D& out) {
    if (width <= 0 || height <= 0) return false;
    if (!makeCurrent()) return false;
    samples = samples > 1 ? 4 : 1;
    if (!ensureTargets(width, height, samples)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, samples > 1 ? msFramebuffer_ : framebuffer_);
    glViewport(0, 0, width, height);
    // Every mesh is closed: the faces turned away lie behind the ones turned towards the camera. The
    // left-handed view and the upside-down projection (see below) together keep anticlockwise in front.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Only the depth: the background below covers every pixel that no opaque mesh does.
    glClear(GL_DEPTH_BUFFER_BIT);

    // Meshes. The picture is read from the bottom row up, so the projection turns it upside down and the
    // read-back rows come out top first.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glm::mat4 flip = glm::mat4(1.0f);
    flip[1][1] = -1.0f;
    glm::mat4 viewProjection = flip * frame.projection * frame.view;
    for (GLuint p : meshPrograms_) {
      glUseProgram(p);
      glUniformMatrix4fv(glGetUniformLocation(p, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniform3fv(glGetUniformLocation(p, "uLightDirection"), 1, glm::value_ptr(glm::normalize(frame.lightDirection)));
      glUniform3fv(glGetUniformLocation(p, "uLightColor"), 1, glm::value_ptr(rgb(frame.lightColor) * frame.lightIntensity));
      glUniform3fv(glGetUniformLocation(p, "uSkyAmbient"), 1, glm::value_ptr(rgb(frame.skyAmbient)));
      glUniform3fv(glGetUniformLocation(p, "uGroundAmbient"), 1, glm::value_ptr(rgb(frame.groundAmbient)));
      glUniform3fv(glGetUniformLocation(p, "uCameraPosition"), 1, glm::value_ptr(frame.cameraPosition));
    }
    if (!warmed_) warmStates();
    program_ = -1;

    std::vector<Run> seeThrough = planItems(frame, viewProjection);
    for (const Run& run : opaque_) drawRun(run);

    // The background after the opaque meshes, on the far plane: only the pixels nothing covers are
    // shaded. Before the see-through meshes, which blend over it.
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(backgroundProgram_);
    program_ = -1;
    glUniform3fv(glGetUniformLocation(backgroundProgram_, "uTop"), 1, glm::value_ptr(rgb(frame.backgroundTop)));
    glUniform3fv(glGetUniformLocation(backgroundProgram_, "uBottom"), 1, glm::value_ptr(rgb(frame.backgroundBottom)));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    if (!seeThrough.empty()) {
      // Blended, farthest first, leaving the depth buffer as it is.
      glEnable(GL_CULL_FACE);
      glDepthFunc(GL_LESS);
      glEnable(GL_BLEND);
      // The picture stays opaque: only the colour blends.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      for (const Run& run : seeThrough) drawRun(run);
      glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);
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
    // The stored bytes are already ARGB words (see kFragmentHead): the 2D renderer's own format.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    return glGetError() == GL_NO_ERROR;
  }

  std::string rendererName() const override { return name_; }
  size_t cachedMeshes() const override { return meshes_.size(); }
  size_t lastTriangles() const override { return triangles_; }
  size_t lastDrawCalls() const override { return drawCalls_; }

 private:
  // Pages first touched by this thread: none in most frames once the frame's buffers exist, a few
  // hundred to a few thousand when LLVM compiled a shader.
  static long pageFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
  }
  static constexpr long kCompilingFaults = 200;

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
    warmed_ = false;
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
    g.centre = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
    for (auto& v : mesh->vertices) g.radius = std::max(g.radius, glm::length(v.position - g.centre));
    for (size_t t = 0; t + 2 < mesh->indices.size() && !g.curved; t += 3) {
      const glm::vec3& n = mesh->vertices[mesh->indices[t]].normal;
      g.curved = glm::any(glm::notEqual(n, mesh->vertices[mesh->indices[t + 1]].normal)) ||
                 glm::any(glm::notEqual(n, mesh->vertices[mesh->indices[t + 2]].normal));
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(MeshVertex)), mesh->vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    std::vector<uint32_t> wound = outwardWinding(*mesh);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(wound.size() * sizeof(uint32_t)), wound.data(), GL_STATIC_DRAW);
    // The per-instance attributes come from the shared instance buffer, bound at draw time.
    describeVertices(g.vertices, instanceBuffer_);
    glBindVertexArray(0);
    return &meshes_.emplace(mesh->id(), std::move(g)).first->second;
  }

  // llvmpipe compiles a program's vertex stage the first time it draws with it, and its pixel stage anew
  // for each depth and blend setting (up to 60 ms a frame here): stack ball's tower is lit at every
  // pixel, so the first piece lit at its corners, at the first ring's shatter, stalled a frame of play,
  // and the flame of invincibility (see-through) would again. The first frame into a new target draws an
  // empty triangle (three corners on one point: nothing is shaded) with each program in every setting the
  // frames use, so that compiling happens once, with the first frame's, and leaves the state as the
  // meshes expect it.
  void warmStates() {
    if (!warmVao_) {
      glGenVertexArrays(1, &warmVao_);
      glBindVertexArray(warmVao_);
      glGenBuffers(3, warmBuffers_);
      MeshVertex corners[3] = {};
      glBindBuffer(GL_ARRAY_BUFFER, warmBuffers_[0]);
      glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
      const uint32_t indices[3] = {0, 1, 2};
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, warmBuffers_[1]);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
      Instance one{};
      const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      std::memcpy(one.model, identity, sizeof one.model);
      one.color[3] = 1.0f;
      glBindBuffer(GL_ARRAY_BUFFER, warmBuffers_[2]);
      glBufferData(GL_ARRAY_BUFFER, sizeof one, &one, GL_STATIC_DRAW);
      describeVertices(warmBuffers_[0], warmBuffers_[2]);
    }
    glBindVertexArray(warmVao_);
    for (bool blended : {false, true}) {
      // As the opaque meshes, then as the see-through ones (see draw).
      glDepthMask(blended ? GL_FALSE : GL_TRUE);
      if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      }
      for (GLuint p : meshPrograms_) {
        glUseProgram(p);
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
      }
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    warmed_ = true;
  }

  // The vertex layout of every mesh draw, on the bound vertex array: corners from `vertices`, one
  // Instance per drawn copy from `instances`.
  static void describeVertices(GLuint vertices, GLuint instances) {
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindBuffer(GL_ARRAY_BUFFER, instances);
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
    for (int i = 0; i < 3; ++i) {
      glEnableVertexAttribArray(GLuint(9 + i));
      glVertexAttribPointer(GLuint(9 + i), 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(offsetof(Instance, normal) + sizeof(float) * 3 * size_t(i)));
      glVertexAttribDivisor(GLuint(9 + i), 1);
    }
  }

  // The triangles ordered so that each turns anticlockwise towards the side its normals face, whichever
  // way its builder listed it: faces turned away from the camera can then be left out unseen.
  static std::vector<uint32_t> outwardWinding(const Mesh& m) {
    std::vector<uint32_t> out = m.indices;
    for (size_t t = 0; t + 2 < out.size(); t += 3) {
      const MeshVertex &a = m.vertices[out[t]], &b = m.vertices[out[t + 1]], &c = m.vertices[out[t + 2]];
      glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::dot(facing, a.normal + b.normal + c.normal) < 0) std::swap(out[t + 1], out[t + 2]);
    }
    return out;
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
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    std::memcpy(in.normal, glm::value_ptr(normal), sizeof in.normal);
    return in;
  }

  // One instanced draw call: `count` instances of a mesh from `first` in the frame's instance buffer,
  // lit by one of the mesh programs.
  struct Run {
    GpuMesh* mesh = nullptr;
    int program = kVertexLit;
    size_t first = 0, count = 0;
  };

  // Points the mesh's per-instance attributes at the run's first instance and draws them. Every instance
  // of a frame is uploaded once, before the first draw: changing a buffer that queued draws still read
  // would make the rasterizer finish them first.
  void drawRun(const Run& run) {
    GpuMesh& g = *run.mesh;
    if (run.count == 0 || g.indexCount == 0) return;
    if (program_ != run.program) {
      program_ = run.program;
      glUseProgram(meshPrograms_[size_t(run.program)]);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t base = run.first * sizeof(Instance);
    auto at = [base](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (int i = 0; i < 4; ++i)
      glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            at(offsetof(Instance, model) + sizeof(float) * 4 * size_t(i)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
    glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, material)));
    for (int i = 0; i < 3; ++i)
      glVertexAttribPointer(GLuint(9 + i), 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            at(offsetof(Instance, normal) + sizeof(float) * 3 * size_t(i)));
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(run.count));
    triangles_ += size_t(g.indexCount / 3) * run.count;
    ++drawCalls_;
  }

  static float largestScale(const glm::mat4& model) {
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
  }

  // Whether a mesh's bounding sphere, placed by `model`, lies at least partly inside the view.
  static bool inView(const GpuMesh& g, const glm::mat4& model, const glm::mat4& viewProjection) {
    glm::vec4 c = viewProjection * model * glm::vec4(g.centre, 1.0f);
    // A sphere against the clip-space box, with the radius brought into clip units by the largest
    // column of the projection (a loose but safe test).
    float r = g.radius * largestScale(model) * largestScale(viewProjection);
    return c.x > -c.w - r && c.x < c.w + r && c.y > -c.w - r && c.y < c.w + r && c.w > -r;
  }

  // Meshes up to this size (the radius of their bounding sphere, in world units) may be lit at their
  // corners; see kVertexLitShader.
  static constexpr float kVertexLitRadius = 2.5f;

  static int programFor(const DrawItem& item, const GpuMesh& g) {
    if (!item.lit) return kVertexLit;
    return g.curved || g.radius * largestScale(item.model) > kVertexLitRadius ? kPixelLit : kVertexLit;
  }

  // Uploads the frame's instances and lays out its draw calls: the opaque ones into opaque_, the
  // see-through ones returned. What lies wholly outside the view is left out (most of a tall tower).
  // Opaque meshes go nearest first, whatever mesh they are, so that the depth test turns away the hidden
  // pixels of what lies behind before they are shaded; neighbours in that order that share a mesh and a
  // program are drawn by one instanced call. See-through meshes go after them, farthest first, one call
  // each, so that each blends over what lies behind it.
  std::vector<Run> planItems(const Frame3D& frame, const glm::mat4& viewProjection) {
    triangles_ = drawCalls_ = 0;
    struct Entry {
      float depth;
      GpuMesh* mesh;
      int program;
      const DrawItem* item;
    };
    std::vector<Entry> solid, seeThrough;
    for (const DrawItem& item : frame.items) {
      if (!item.mesh || item.mesh->indices.empty() || item.color.a == 0) continue;
      GpuMesh* g = upload(item.mesh);
      if (!inView(*g, item.model, viewProjection)) continue;
      float depth = (viewProjection * item.model * glm::vec4(g->centre, 1.0f)).w;
      (item.color.a < 255 ? seeThrough : solid).push_back({depth, g, programFor(item, *g), &item});
    }
    std::stable_sort(solid.begin(), solid.end(), [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    std::stable_sort(seeThrough.begin(), seeThrough.end(), [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    instances_.clear();
    opaque_.clear();
    for (const Entry& e : solid) {
      if (opaque_.empty() || opaque_.back().mesh != e.mesh || opaque_.back().program != e.program)
        opaque_.push_back({e.mesh, e.program, instances_.size(), 0});
      ++opaque_.back().count;
      instances_.push_back(instanceOf(*e.item));
    }
    std::vector<Run> blended;
    for (const Entry& e : seeThrough) {
      blended.push_back({e.mesh, e.program, instances_.size(), 1});
      instances_.push_back(instanceOf(*e.item));
    }
    if (!instances_.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);
    }
    return blended;
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  std::string name_;
  GLuint meshPrograms_[2] = {0, 0};
  int program_ = -1;  // the mesh program in use
  GLuint backgroundProgram_ = 0, instanceBuffer_ = 0, emptyVao_ = 0;
  GLuint framebuffer_ = 0, renderbuffers_[2] = {0, 0};
  GLuint msFramebuffer_ = 0, msRenderbuffers_[2] = {0, 0};
  int width_ = 0, height_ = 0, samples_ = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::vector<Instance> instances_;  // the frame's instances, uploaded at once
  std::vector<Run> opaque_;          // the frame's opaque draw calls, nearest first
  size_t triangles_ = 0, drawCalls_ = 0;
  uint64_t frameNumber_ = 0;
  long faultedSinceRelease_ = 0;
  GLuint warmVao_ = 0, warmBuffers_[3] = {0, 0, 0};  // the empty triangle of warmStates
  bool warmed_ = false;                              // the target has seen every setting
};

// The GL context lives on a drawing thread of its own: a window's renderer may hold a GL context of its
// own on the main thread (SDL draws with OpenGL where it can), and one thread cannot have both current.
// Callers hand a frame over and wait for its pixels; calls from several threads take turns.
class DrawingThread final : public Renderer3D {
 public:
  DrawingThread() : worker_([this] { run(); }) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return ready_; });
  }

  bool usable(std::string& error) const {
    error = error_;
    return gl_ != nullptr;
  }

  bool render(const Frame3D& frame, int width, int height, int samples, Image3D& out) override {
    bool ok = false;
    call([&] { ok = gl_->render(frame, width, height, samples, out); });
    return ok;
  }
  std::string rendererName() const override {
    std::string name;
    call([&] { name = gl_->rendererName(); });
    return name;
  }
  size_t cachedMeshes() const override { return ask(&Renderer3D::cachedMeshes); }
  size_t lastTriangles() const override { return ask(&Renderer3D::lastTriangles); }
  size_t lastDrawCalls() const override { return ask(&Renderer3D::lastDrawCalls); }

 private:
  size_t ask(size_t (Renderer3D::*what)() const) const {
    size_t n = 0;
    call([&] { n = (gl_.get()->*what)(); });
    return n;
  }

  // Runs `job` on the drawing thread and waits for it.
  void call(const std::function<void()>& job) const {
    std::lock_guard<std::mutex> turn(callers_);
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = &job;
    changed_.notify_all();
    changed_.wait(lock, [this] { return job_ == nullptr; });
  }

  void run() {
    {
      auto gl = std::make_unique<GlRenderer3D>();
      std::string error;
      bool started = gl->start(error);
      std::lock_guard<std::mutex> lock(mutex_);
      if (started) gl_ = std::move(gl);
      error_ = error;
      ready_ = true;
    }
    changed_.notify_all();
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return job_ != nullptr; });
      (*job_)();
      job_ = nullptr;
      changed_.notify_all();
    }
  }

  std::unique_ptr<GlRenderer3D> gl_;
  std::string error_;
  bool ready_ = false;
  mutable std::mutex callers_, mutex_;
  mutable std::condition_variable changed_;
  mutable const std::function<void()>* job_ = nullptr;
  std::thread worker_;
};

}  // namespace

Renderer3D* Renderer3D::shared(std::string* error) {
  // Made on first use and kept for the life of the process (its thread waits for frames until the end).
  static DrawingThread* const drawing = new DrawingThread();
  std::string why;
  bool ok = drawing->usable(why);
  if (!ok && error) *error = why;
  return ok ? drawing : nullptr;
}

}  // namespace zx::render3d
