// The 3D drawing layer: known scenes drawn off-screen, checked at chosen pixels for depth order and colour,
// and the 3D view composited under the 2D UI of a running app.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/app.h"
#include "platform/render/renderer.h"
#include "platform/render3d/frame3d.h"
#include "platform/render3d/library_code.h"
#include "platform/render3d/scene3d.h"
#include "platform/render3d/scene_view.h"
#include "platform/render3d/spatial.h"
#include "platform/ui/builder.h"

namespace zx::render3d {
namespace {

const Color kRed(230, 40, 40), kBlue(40, 60, 230), kGreen(40, 200, 90), kBack(20, 20, 30);
constexpr int kSize = 200;

Renderer3D& gl() {
  std::string error;
  Renderer3D* r = Renderer3D::shared(&error);
  if (!r) ADD_FAILURE() << "no GL renderer: " << error;
  return *r;
}

// A camera on the -z side looking at the origin; flat (unlit) colours so pixels are exact.
Frame3D frontView() {
  Frame3D f;
  f.lookAt({0, 0, -10}, {0, 0, 0}, 60, 1.0f);
  f.setBackground(kBack);
  return f;
}

DrawItem flat(MeshPtr mesh, glm::mat4 model, Color c) { return {std::move(mesh), model, c, false, 0}; }

glm::mat4 at(glm::vec3 p, float yawDegrees = 0) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

Image3D draw(const Frame3D& f, int samples = 1) {
  Image3D img;
  EXPECT_TRUE(gl().render(f, kSize, kSize, samples, img));
  return img;
}

void expectColor(const Image3D& img, int x, int y, Color want, const char* what, int tolerance = 2) {
  Color got = img.at(x, y);
  EXPECT_NEAR(got.r, want.r, tolerance) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, tolerance) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, tolerance) << what << " at " << x << "," << y;
}

TEST(Render3DDepth, TheNearerSurfaceWinsWhateverTheDrawOrder) {
  auto small = meshes::box({2, 2, 2}), large = meshes::box({6, 6, 1});
  for (bool nearFirst : {true, false}) {
    Frame3D f = frontView();
    DrawItem nearBox = flat(small, at({0, 0, 0}), kRed), farBox = flat(large, at({0, 0, 3}), kBlue);
    f.items = nearFirst ? std::vector<DrawItem>{nearBox, farBox} : std::vector<DrawItem>{farBox, nearBox};
    Image3D img = draw(f);
    SCOPED_TRACE(nearFirst ? "near box submitted first" : "far box submitted first");
    expectColor(img, 100, 100, kRed, "the near box covers the middle");
    expectColor(img, 100, 60, kBlue, "the far box shows around it");
    expectColor(img, 5, 5, kBack, "the background fills the corners");
  }
}

TEST(Render3DDepth, IntersectingPlatesSwapOrderWhereTheyCross) {
  // Two plates crossing at the origin like an X seen from above: each is nearer on one side.
  auto plate = meshes::box({5, 3, 0.1f});
  Frame3D f = frontView();
  f.items = {flat(plate, at({0, 0, 0}, 30), kRed), flat(plate, at({0, 0, 0}, -30), kBlue)};
  Image3D img = draw(f);
  expectColor(img, 140, 100, kRed, "right of the crossing the red plate turns towards the camera");
  expectColor(img, 60, 100, kBlue, "left of it the blue one does");
}

TEST(Render3DDepth, ABallInsideATowerRingShowsThroughTheHoleAndHidesBehindTheRing) {
  // A ring about the view axis with a ball sitting partly behind it: the ball shows in the hole, the
  // ring covers the ball's edge, and the background shows outside both.
  Frame3D f = frontView();
  f.items = {flat(meshes::ringSegment(2, 3, 1, 0, 360, 48), at({0, 0, 0}), kGreen),
             flat(meshes::sphere(2.5f, 24, 32), at({0, 0, 1.5f}), kRed)};
  Image3D img = draw(f);
  // 10 units away with a 60 degree view, one unit is about 200 / (2 * 10 * tan 30) = 17.3 pixels here.
  const float px = kSize / (2 * 10 * std::tan(glm::radians(30.0f)));
  expectColor(img, 100, 100, kRed, "the ball through the hole");
  expectColor(img, 100 + int(2.5f * px * 0.95f), 100, kGreen, "the ring in front of the ball's rim");
  expectColor(img, 100, 100 - int(4.2f * px), kBack, "outside both");
}

TEST(Render3DDepth, FacesTurnedAwayAreLeftOutWhicheverWayTheyWereListed) {
  // A square turned towards the camera (red) in front of one turned away from it (blue), listed in both
  // turning orders: the red shows, and a lone face turned away shows nothing.
  for (bool reversed : {false, true}) {
    auto m = std::make_shared<Mesh>();
    glm::vec3 a{-1, -1, -1}, b{1, -1, -1}, c{1, 1, -1}, d{-1, 1, -1};
    if (reversed) std::swap(b, d);
    m->addQuad(a, b, c, d, {0, 0, -1}, kRed);
    Frame3D f = frontView();
    f.items = {flat(m, at({0, 0, 0}), Color(255, 255, 255))};
    expectColor(draw(f), 100, 100, kRed, reversed ? "towards the camera, listed clockwise" : "towards the camera");
    auto away = std::make_shared<Mesh>();
    away->addQuad(a, b, c, d, {0, 0, 1}, kBlue);
    f.items = {flat(away, at({0, 0, 0}), Color(255, 255, 255))};
    expectColor(draw(f), 100, 100, kBack, "turned away: left out");
  }
}

TEST(Render3DShading, TheSunLightsFacesByTheirTurnTowardsIt) {
  Frame3D f;
  f.lookAt({0, 6, -8}, {0, 0, 0}, 50, 1.0f);
  f.setBackground(kBack);
  f.lightDirection = {0, -1, 0};  // straight down
  f.items = {{meshes::box({3, 3, 3}), glm::mat4(1.0f), Color(200, 200, 200), true, 0}};
  Image3D img = draw(f);
  // The top face is above the middle of the picture, the front face below it.
  Color top = img.at(100, 80), front = img.at(100, 125);
  EXPECT_GT(top.r, front.r + 40) << "the top faces the sun, the front only the sky";
  EXPECT_GT(front.r, 40) << "ambient light keeps the shadowed side visible";
}

TEST(Render3DShading, SmoothedEdgesBlendBothSidesAndKeepTheInsides) {
  Frame3D f = frontView();
  f.items = {flat(meshes::box({4, 4, 1}), at({0, 0, 0}, 20), kRed)};
  Image3D plain = draw(f, 1), smooth = draw(f, 4);
  expectColor(smooth, 100, 100, kRed, "inside stays the full colour");
  int blended = 0;
  for (int x = 0; x < kSize; ++x) {
    Color c = smooth.at(x, 100);
    if (c.r > kBack.r + 20 && c.r < kRed.r - 20) ++blended;
  }
  EXPECT_GE(blended, 2) << "each edge has a pixel between the two colours";
  for (int x = 0; x < kSize; ++x) {
    Color c = plain.at(x, 100);
    EXPECT_TRUE(c.r <= kBack.r + 2 || c.r >= kRed.r - 2) << "plain pixels are one or the other, x " << x;
  }
}

TEST(Render3DMeshes, ShapesHaveClosedBoundsAndOutwardNormals) {
  struct Case {
    const char* what;
    MeshPtr mesh;
    glm::vec3 min, max;
  };
  const Case cases[] = {
      {"box", meshes::box({2, 4, 6}), {-1, -2, -3}, {1, 2, 3}},
      {"cylinder", meshes::cylinder(1, 2, 16), {-1, -1, -1}, {1, 1, 1}},
      {"sphere", meshes::sphere(1.5f), {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}},
      {"quarter ring", meshes::ringSegment(1, 2, 0.5f, 0, 90, 8), {0, 0, -0.25f}, {2, 2, 0.25f}},
      {"star", meshes::extrudedOutline(meshes::starOutline(5, 1, 0.4f), 0.2f), {-0.951f, -0.809f, -0.1f},
       {0.951f, 1, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    glm::vec3 lo = c.mesh->boundsMin(), hi = c.mesh->boundsMax();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(lo[i], c.min[i], 0.01f);
      EXPECT_NEAR(hi[i], c.max[i], 0.01f);
    }
    glm::vec3 centre = (lo + hi) * 0.5f;
    // Every face of these convex-ish shapes points away from the middle of its own triangle's side.
    int inward = 0;
    for (size_t t = 0; t + 2 < c.mesh->indices.size(); t += 3) {
      const MeshVertex& a = c.mesh->vertices[c.mesh->indices[t]];
      glm::vec3 mid = (a.position + c.mesh->vertices[c.mesh->indices[t + 1]].position +
                       c.mesh->vertices[c.mesh->indices[t + 2]].position) / 3.0f;
      if (glm::dot(a.normal, mid - centre) < -1e-4f) ++inward;
    }
    // The inner wall of a ring faces the axis, as it should; nothing else may face inward.
    if (std::string(c.what) != "quarter ring") {
      EXPECT_EQ(inward, 0);
    }
    EXPECT_GT(c.mesh->triangleCount(), 0u);
  }
}

TEST(Render3DSpatial, EulerAnglesRoundTripAndComposeZThenXThenY) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 45, 60}, Vec3{10, 200, 350}, Vec3{0, 90, 0}, Vec3{300, 0, 15}}) {
    Vec3 back = spatial::eulerOf(spatial::rotationOf(e));
    glm::quat a = spatial::rotationOf(e), b = spatial::rotationOf(back);
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  // +x turned 90 degrees about z points up; then 90 about y leaves it up.
  glm::vec3 v = spatial::rotationOf({0, 90, 90}) * glm::vec3(1, 0, 0);
  EXPECT_NEAR(v.y, 1.0f, 1e-5f);
}

// A tiny app scene: a camera, a red ball, and a UI card over the top half of the screen.
void buildViewScene(App& app) {
  World& world = app.world();
  GameObject* eye = world.create("Camera");
  eye->transform().localPosition = {0, 0, -6};
  eye->addComponent<Camera3D>()->setBackground(kBack);
  world.create("Ball")->addComponent<MeshRenderer>(meshes::sphere(1.5f), kRed)->lit = false;
  GameObject* view = ui::canvas(world, "View", -10);
  auto* scene = view->addComponent<SceneView3D>();
  scene->samples = 1;
  GameObject* ui = ui::canvas(world, "Canvas", 0);
  ui::Image* card = ui::image(ui, "Card", kGreen);
  ui::place(&card->gameObject(), {0, 0, 1080, 700});
}

TEST(Render3DView, TheSceneIsDrawnUnderTheUiInTheAppsOwnRenderer) {
  SceneRegistry scenes;
  scenes.add("View", buildViewScene);
  AppOptions o;
  o.dataDir = ":memory:";
  o.seed = 1;
  o.firstScene = "View";
  App app(o, scenes);
  app.runFrames(1);
  auto renderer = makeOffscreenRenderer(540, 960);
  ASSERT_TRUE(renderer);
  app.setRenderer(renderer.get());
  app.draw();
  std::vector<uint8_t> px = renderer->readPixels();
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &px[(size_t(y) * 540 + size_t(x)) * 4];
    return Color(p[0], p[1], p[2]);
  };
  EXPECT_EQ(pixel(270, 480), kRed) << "the ball in the middle of the screen";
  EXPECT_EQ(pixel(10, 900), kBack) << "the camera's background at the bottom";
  EXPECT_EQ(pixel(270, 100), kGreen) << "the UI card over the top";
}

// Library code handed back to the kernel between uses: the pages really leave the resident set (the
// driver's own code, idle between frames, shows it), nothing the driver keeps is lost, and a frame that
// needs a new shader runs LLVM again from its faulted-in code.
TEST(Render3DLibraryCode, IdleCodeLeavesTheResidentSetAndComesBackWhenRunAgain) {
  Frame3D f = frontView();
  f.items = {{meshes::sphere(2, 18, 28), at({0, 0, 0}), kRed, true, 0.5f}};
  Image3D before = draw(f);
  size_t driver = residentLibraryCodeKb("swrast_dri");
  ASSERT_GT(driver, 1024u) << "the rasterizer's code ran for the frame";
  ASSERT_TRUE(releaseLibraryCode("swrast_dri"));
  ASSERT_TRUE(releaseLibraryCode("libLLVM")) << "llvmpipe compiles with LLVM";
  EXPECT_LT(residentLibraryCodeKb("swrast_dri"), 256u) << "idle between frames, none of it stays";
  EXPECT_EQ(draw(f).pixels, before.pixels) << "the compiled shaders draw the same frame";
  EXPECT_GT(residentLibraryCodeKb("swrast_dri"), 1024u) << "drawing faulted the code back in";
  // A see-through pane over the ball.
  Frame3D blended = f;
  blended.items.push_back(flat(meshes::box({3, 3, 0.2f}), at({0, 0, -3}), Color(40, 60, 230, 128)));
  Color mixed = draw(blended).at(kSize / 2, kSize / 2), ball = before.at(kSize / 2, kSize / 2);
  EXPECT_GT(mixed.b, ball.b + 40) << "the blue pane blends over the ball";
  EXPECT_LT(mixed.r, ball.r - 40);
  EXPECT_FALSE(releaseLibraryCode("libNoSuchLibrary"));
  EXPECT_EQ(residentLibraryCodeKb("libNoSuchLibrary"), 0u);
}

// Pages the process has faulted in so far.
long pageFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt + u.ru_majflt;
}

// llvmpipe compiles a program's stages the first time it draws with them in each depth and blend setting,
// reading LLVM's code back in (thousands of pages, tens of milliseconds): the first frame into a target
// compiles every program in every setting, so meshes that turn up later in play (lit at every pixel where
// the first frame had only flat ones, see-through, both) stall nothing. With the frame's buffers grown
// beforehand, such a frame touches few new pages.
TEST(Render3DLibraryCode, ProgramsAndSettingsFirstUsedLaterInPlayCompileNothing) {
  Frame3D opaque = frontView();
  opaque.items = {flat(meshes::box({2, 2, 2}), at({0, 0, 0}), kGreen)};
  Frame3D later = opaque;
  later.items.push_back({meshes::sphere(1, 12, 16), at({-2, -2, 0}), kBlue, true, 0.5f});
  later.items.push_back(flat(meshes::box({3, 3, 0.2f}), at({0, 0, -3}), Color(40, 60, 230, 128)));
  later.items.push_back({meshes::sphere(1, 12, 16), at({1, 1, -2}), Color(230, 40, 40, 100), true, 0.5f});
  draw(opaque, 4);  // a target of another kind: the next frame starts a new one
  draw(opaque);
  ASSERT_TRUE(releaseLibraryCode("libLLVM"));
  for (int i = 0; i < 3; ++i) draw(opaque);  // frames of play before
  Image3D img;
  ASSERT_TRUE(gl().render(opaque, kSize, kSize, 1, img));  // the picture's buffer too
  long before = pageFaults();
  ASSERT_TRUE(gl().render(later, kSize, kSize, 1, img));
  // Compiling faults in hundreds here (each fault maps several pages).
  EXPECT_LT(pageFaults() - before, 30) << "a frame with meshes of a new kind compiled a shader";
  EXPECT_GT(img.at(kSize / 2, kSize / 2).b, 100) << "and the pane is drawn";
}

}  // namespace
}  // namespace zx::render3d
