// Where a press lands: the topmost raycast target under the point, with grid cells, masks and groups that
// let taps through taken into account, at the same rectangles the objects are drawn at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"

namespace zx::ui {
namespace {

class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    opts.dataDir = ":memory:";
    opts.seed = 1;
    app = std::make_unique<App>(opts, scenes);
    scope = std::make_unique<CurrentAppScope>(*app);
    root = canvas(app->world(), "Canvas");
    image(root, "Back", theme::kCard);  // the whole screen: what a press hits when nothing else is there
  }
  void TearDown() override {
    scope.reset();
    app.reset();
  }
  Image* box(GameObject* parent, std::string name, RectF r) {
    Image* img = image(parent, std::move(name), theme::kCard);
    place(&img->gameObject(), r);
    return img;
  }
  std::string hitAt(Vec2 p) const {
    GameObject* o = app->ui().hitTest(p);
    return o ? o->name() : "(nothing)";
  }

  AppOptions opts;
  SceneRegistry scenes;
  std::unique_ptr<App> app;
  std::unique_ptr<CurrentAppScope> scope;
  GameObject* root = nullptr;
};

TEST_F(HitTest, PressesFindTheTopmostTargetAtItsDrawnPlace) {
  // A grid of three cells; an inactive child in between takes no cell.
  GameObject* grid = node(root, "Grid");
  place(grid, {0, 0, 1080, 400});
  auto* g = grid->addComponent<GridLayout>();
  g->cellSize = {200, 200};
  g->spacing = {20, 20};
  g->columns = 3;
  image(grid, "A", theme::kCard);
  image(grid, "Hidden", theme::kCard)->gameObject().setActive(false);
  Image* b = image(grid, "B", theme::kCard);
  image(grid, "C", theme::kCard);

  // A mask culls the children that lie wholly outside it, and the part of a child or grandchild that sticks
  // out of it.
  Image* masked = box(root, "Masked", {0, 600, 400, 200});
  masked->gameObject().addComponent<RectMask>();
  box(&masked->gameObject(), "Outside", {500, 0, 200, 200});
  box(&masked->gameObject(), "Straddle", {300, 0, 200, 100});
  GameObject* holder = node(&masked->gameObject(), "Holder");
  place(holder, {0, 100, 400, 100});
  box(holder, "Grandchild", {300, 0, 200, 100});

  // A group that lets taps through: the target below it takes them.
  box(root, "Under", {0, 1000, 400, 200});
  GameObject* ghost = node(root, "Ghost");
  ghost->addComponent<CanvasGroup>()->blocksRaycasts = false;
  box(ghost, "GhostBox", {0, 1000, 400, 200});

  // Of two overlapping targets the later one is on top; a graphic that takes no taps is passed over.
  box(root, "Low", {600, 1000, 400, 200});
  box(root, "High", {700, 1000, 400, 200});
  box(root, "Label", {600, 1000, 100, 200})->raycastTarget = false;

  // The grid centres its row of three 200-wide cells with 20 between them: x from 220, y from 100.
  EXPECT_EQ(rectOf(b->gameObject()), (RectF{440, 100, 200, 200}));

  struct Case {
    Vec2 point;
    const char* hit;
  };
  const Case cases[] = {
      {{320, 200}, "A"},     {{540, 200}, "B"},     {{760, 200}, "C"},
      {{960, 200}, "Back"},  // where a fourth cell would be, had the hidden child one
      {{200, 700}, "Masked"},  {{600, 700}, "Back"},
      {{350, 650}, "Straddle"}, {{450, 650}, "Back"},  // the hidden part of a child across the mask's edge
      {{350, 750}, "Grandchild"}, {{450, 750}, "Back"},
      {{200, 1100}, "Under"},  {{650, 1100}, "Low"}, {{900, 1100}, "High"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hitAt(c.point), c.hit) << "at " << c.point.x << "," << c.point.y;
}

}  // namespace
}  // namespace zx::ui
