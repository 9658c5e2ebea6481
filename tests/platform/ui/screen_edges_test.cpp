// Where the UI lands in windows of every shape: the 9:16 layout centred, a top bar at the safe area's top
// edge, bottom controls at its bottom edge, dim layers over the whole window, and a pressed control
// squeezed about its centre.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"

namespace zx::ui {
namespace {

struct Window {
  int w, h;
  std::optional<RectI> safe;
};

std::unique_ptr<App> appFor(const Window& win, SceneRegistry& scenes) {
  AppOptions o;
  o.dataDir = ":memory:";
  o.screenWidth = win.w;
  o.screenHeight = win.h;
  o.safeArea = win.safe;
  return std::make_unique<App>(o, scenes);
}

TEST(ScreenEdges, TopBarsBottomControlsAndDimLayersKeepToTheWindow) {
  struct Case {
    const char* why;
    Window window;
    RectI safe;  // the safe area the screen pixels below are checked against
  };
  const Case cases[] = {
      {"9:16: everything where the layout puts it", {540, 960, {}}, {0, 0, 540, 960}},
      {"a tall phone", {720, 1600, {}}, {0, 0, 720, 1600}},
      {"a tall phone with a notch and a home bar", {720, 1600, RectI{0, 90, 720, 1460}}, {0, 90, 720, 1460}},
      {"landscape: the layout fills the height", {1280, 720, {}}, {0, 0, 1280, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SceneRegistry scenes;
    auto app = appFor(c.window, scenes);
    CurrentAppScope scope(*app);
    GameObject* root = canvas(app->world(), "Canvas");
    GameObject* safe = node(root, "SafeArea");
    // The layout's safe area: the 9:16 frame less what the device's safe area cuts off inside it.
    const ScreenMapping m = app->ui().mapping();
    auto toRef = [&](int x, int y) { return m.toReference({float(x), float(y)}); };
    const Vec2 lo = toRef(c.safe.x, c.safe.y), hi = toRef(c.safe.x + c.safe.w, c.safe.y + c.safe.h);
    auto& l = safe->transform().rect;
    l.anchorMin = {std::clamp(lo.x / kReferenceWidth, 0.0f, 1.0f), std::clamp(lo.y / kReferenceHeight, 0.0f, 1.0f)};
    l.anchorMax = {std::clamp(hi.x / kReferenceWidth, 0.0f, 1.0f), std::clamp(hi.y / kReferenceHeight, 0.0f, 1.0f)};
    l.sizeDelta = {0, 0};

    Image* bar = image(safe, "TopBar", theme::kCard);
    place(&bar->gameObject(), {0, 24, 1080, 170});
    keepToTop(&bar->gameObject());
    Image* controls = image(safe, "Controls", theme::kCard);
    place(&controls->gameObject(), {110, 1630, 860, 160});
    keepToBottom(&controls->gameObject());
    Image* middle = image(safe, "Middle", theme::kCard);
    place(&middle->gameObject(), {40, 900, 1000, 120});
    Image* dim = scrim(safe, "Dim");

    auto onScreen = [&](GameObject* o) { return m.toScreen(rectOf(*o)); };
    const float unit = m.scale;  // screen pixels per reference pixel
    // The top bar's top is 24 layout pixels below the safe area's top edge; the controls' bottom 130
    // above its bottom edge, whatever the window's shape.
    EXPECT_NEAR(onScreen(&bar->gameObject()).y, c.safe.y + 24 * unit, 1.0);
    EXPECT_NEAR(onScreen(&controls->gameObject()).bottom(), c.safe.y + c.safe.h - 130 * unit, 1.0);
    // What is pinned to neither edge stays centred with the layout.
    EXPECT_NEAR(onScreen(&middle->gameObject()).y + 60 * unit, c.window.h * 0.5f, 1.0);
    // The dim layer covers every pixel of the window, and takes the presses at its corners.
    RectF d = onScreen(&dim->gameObject());
    EXPECT_NEAR(d.x, 0, 0.5);
    EXPECT_NEAR(d.y, 0, 0.5);
    EXPECT_NEAR(d.right(), c.window.w, 0.5);
    EXPECT_NEAR(d.bottom(), c.window.h, 0.5);
    for (Vec2 corner : {Vec2{1, 1}, Vec2{float(c.window.w) - 1, float(c.window.h) - 1}}) {
      GameObject* hit = app->ui().hitTest(m.toReference(corner));
      ASSERT_NE(hit, nullptr);
      EXPECT_EQ(hit->name(), "Dim");
    }
  }
}

TEST(ScreenEdges, APressedButtonShrinksTowardsItsCentre) {
  SceneRegistry scenes;
  auto app = appFor({540, 960, {}}, scenes);
  CurrentAppScope scope(*app);
  GameObject* root = canvas(app->world(), "Canvas");
  Button* b = button(root, "Go", "Go", ButtonStyle::green());
  place(&b->gameObject(), {100, 100, 400, 200});  // pivot at the top-left corner
  app->frame(0);
  const RectF before = rectOf(b->gameObject());
  app->input().queuePointer(PointerAction::Down, app->ui().mapping().toScreen(Vec2{300, 200}));
  app->frame(1.0 / 60);
  const RectF held = rectOf(b->gameObject());
  EXPECT_LT(held.w, before.w);
  EXPECT_NEAR(held.x + held.w / 2, before.x + before.w / 2, 0.01);
  EXPECT_NEAR(held.y + held.h / 2, before.y + before.h / 2, 0.01);
  // Its label shrinks with it.
  const RectF caption = rectOf(*b->gameObject().find("Text"));
  EXPECT_LE(caption.w, held.w);
}

}  // namespace
}  // namespace zx::ui
