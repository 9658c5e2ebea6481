// The eight obstacle groups of fly bird. Each is made at its own place just off the right edge: two
// pillars (from the ground and from above the sky) with the gap at its height, or a block with a way
// above and below it, or two pillars staggered; several carry a star in the gap.
#include <string>

#include "arcade/flybird/flybird_look.h"
#include "arcade/flybird/game_manager_single.h"
#include "arcade/flybird/obstacles.h"
#include "arcade/flybird/scrolling.h"
#include "platform/core/world.h"
#include "platform/physics2d/physics2d.h"

namespace zx::flybird {

using namespace physics2d;

namespace {

constexpr float kStart = 4.0f, kEnd = -4.2f, kSpeed = 2.5f;
constexpr float kGround = -4.6f, kSky = 6.0f;  // where the pillars end, out of sight
constexpr int kPillarOrder = 6, kStarOrder = 7;

struct Pillar {
  float dx, bottom, top;  // a pillar from `bottom` to `top` (world units), `dx` from the group's place
  bool capTop, capBottom;
};

struct GroupShape {
  std::vector<Pillar> parts;
  float width = 1.0f;
  Color color;
  bool star = false;
  Vec2 starAt{0, 0};
};

// A pair of pillars leaving a gap of `gap` around `centre`.
GroupShape pair(float centre, float gap, Color color, bool star, float width = 1.0f) {
  GroupShape g;
  g.parts = {{0, kGround, centre - gap / 2, true, false}, {0, centre + gap / 2, kSky, false, true}};
  g.width = width;
  g.color = color;
  g.star = star;
  g.starAt = {0, centre};
  return g;
}

GroupShape shapeOf(int k) {
  switch (k) {
    case 1: return pair(1.6f, 2.6f, Color::hex(0x2FD37A), false);
    case 2: return pair(0.0f, 2.6f, Color::hex(0xFF4F9A), false);
    case 3: return pair(-1.4f, 2.6f, Color::hex(0x8A4DFF), false);
    case 4: return pair(0.6f, 2.5f, Color::hex(0xFF7A45), true);
    case 5: return pair(-0.6f, 2.5f, Color::hex(0x1FC8B8), true);
    case 6: return pair(2.1f, 2.4f, Color::hex(0xFFC23D), true, 0.8f);
    case 7: {
      // A block in the middle: a way above it and a way below.
      GroupShape g;
      g.parts = {{0, kGround, -3.2f, true, false}, {0, -0.9f, 0.9f, true, true}, {0, 3.3f, kSky, false, true}};
      g.color = Color::hex(0x2F7DFF);
      g.star = true;
      g.starAt = {0, 2.1f};
      return g;
    }
    default: {
      // Staggered: under the first pillar, then over the second.
      GroupShape g;
      g.parts = {{-0.8f, 1.2f, kSky, false, true}, {0.8f, kGround, -1.2f, true, false}};
      g.color = Color::hex(0xFF4F9A);
      g.star = true;
      g.starAt = {0, 0};
      return g;
    }
  }
}

GameObject* makeGroup(World& world, int k) {
  GroupShape shape = shapeOf(k);
  GameObject* group = world.create("obstacle" + std::to_string(k));
  group->setTag("GameOver");
  group->transform().localPosition = {kStart, 0, 0};
  auto* move = group->addComponent<Movement>();
  move->speed = kSpeed, move->start = kStart, move->end = kEnd;
  move->gameManager_Single = Ref<GameManager_Single>(world.findComponent<GameManager_Single>());
  int i = 0;
  for (const Pillar& p : shape.parts) {
    GameObject* pillar = world.create("Pillar" + std::to_string(i++), group);
    pillar->setTag("GameOver");
    pillar->transform().localPosition = {p.dx, (p.bottom + p.top) / 2, 0};
    pillar->transform().localScale = {shape.width, p.top - p.bottom, 1};
    pillar->addComponent<BoxCollider2D>()->setTrigger(true);
    auto* look = pillar->addComponent<PillarLook>();
    look->color = shape.color;
    look->capTop = p.capTop;
    look->capBottom = p.capBottom;
    look->sortingOrder = kPillarOrder;
  }
  if (shape.star) {
    GameObject* star = world.create("Star");
    star->setTag("StarClam");
    star->transform().localPosition = {kStart + shape.starAt.x, shape.starAt.y, 0};
    auto* move = star->addComponent<ClamMove>();
    move->Speed = kSpeed, move->Head = kStart, move->Off = kEnd;
    auto* zone = star->addComponent<CircleCollider2D>();
    zone->setRadius(0.32f);
    zone->setTrigger(true);
    GameObject* picture = world.create("clamstar", star);
    picture->addComponent<StarLook>()->sortingOrder = kStarOrder;
    star->addComponent<StarOffClam>()->clamstar = Ref<GameObject>(picture);
  }
  return group;
}

}  // namespace

std::array<GroupTemplate, 8> obstacleGroups() {
  std::array<GroupTemplate, 8> out;
  for (int k = 1; k <= 8; ++k) out[size_t(k - 1)] = [k](World& world) { return makeGroup(world, k); };
  return out;
}

}  // namespace zx::flybird
