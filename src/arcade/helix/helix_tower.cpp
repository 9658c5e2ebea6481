#include "arcade/helix/helix_tower.h"

#include <cmath>
#include <map>
#include <tuple>

#include "arcade/helix/helix_game.h"
#include "arcade/helix/helix_rules.h"
#include "platform/app/app.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics3d/physics3d.h"
#include "platform/render3d/scene3d.h"
#include "platform/render3d/spatial.h"

namespace zx {

using namespace render3d;
using physics3d::Collider3D;

namespace {

constexpr float kInner = 0.32f, kOuter = 0.95f, kDepth = 0.2f;

constexpr int kFragments = 100;
constexpr float kFragmentDegrees = 3.6f;

// A fragment spans the 3.6 degrees just before the top at rotation 0; turning it by its rotation moves it
// round towards -x. Its shape gives the fragment's collider.
MeshPtr fragmentMesh(bool big) {
  static const MeshPtr normal = meshes::ringSegment(kInner, kOuter, kDepth, 86.4f, 90.0f, 1);
  static const MeshPtr heavy = meshes::ringSegment(kInner, kOuter + 0.18f, kDepth * 1.6f, 86.4f, 90.0f, 1);
  return big ? heavy : normal;
}

// What is drawn of an arc of `count` neighbouring fragments from fragment `first` on: the same faces as
// the fragments side by side, one step of the arc per fragment, without the cut ends that neighbours
// hide from each other (a third of the triangles), and one mesh for the whole arc instead of a mesh per
// fragment. The arcs of a ring are its passable and its fatal part, each in one colour, and a smashed arc
// goes as a whole, so the arc stands for its fragments in the picture.
MeshPtr arcMesh(bool big, int first, int count) {
  static std::map<std::tuple<bool, int, int>, MeshPtr> cache;
  MeshPtr& m = cache[{big, first, count}];
  if (!m) {
    float from = 90.0f - kFragmentDegrees + kFragmentDegrees * float(first);
    float to = 90.0f + kFragmentDegrees * float(first + count - 1);
    m = big ? meshes::ringSegment(kInner, kOuter + 0.18f, kDepth * 1.6f, from, to, count)
            : meshes::ringSegment(kInner, kOuter, kDepth, from, to, count);
  }
  return m;
}

std::vector<glm::vec3> hullOf(const MeshPtr& m) {
  std::vector<glm::vec3> out;
  for (auto& v : m->vertices) out.push_back(v.position);
  return out;
}

MeshPtr starMesh() {
  static const MeshPtr mesh = meshes::extrudedOutline(meshes::starOutline(5, 0.14f, 0.06f), 0.05f);
  return mesh;
}

MeshPtr bumpMesh() {
  static const MeshPtr mesh = meshes::ringSegment(0.4f, 0.78f, 0.08f, 0, 360, 40);
  return mesh;
}

// A collider that waits, switched off, until its ring is armed.
Collider3D* dormantTrigger(GameObject* o) {
  auto* c = o->addComponent<Collider3D>();
  c->isTrigger = true;
  c->setEnabled(false);
  return c;
}

}  // namespace

HelixState& helixState(App& app) { return app.state<HelixState>(); }

void Helix::update() {
  HelixState& s = helixState(app());
  GameController_CH* game = GameController_CH::instance(app());
  Input& in = app().input();
  if (!in.pointerHeld() || (game && game->isGameOver)) {
    s.touchHeld = false;
    return;
  }
  Vec2 at = in.pointerPosition();
  bool moved = s.touchHeld && !in.pointerDownThisFrame() && (at.x != s.touch.x || at.y != s.touch.y);
  float dx = at.x - s.touch.x;
  s.touch = at;
  s.touchHeld = true;
  if (moved) {
    s.pressing = true;
    s.rotationZ = -2.0f * dx;
    float angle = std::fmod(transform().localEulerAngles.z + s.rotationZ, 360.0f);
    transform().localEulerAngles.z = angle < 0 ? angle + 360.0f : angle;
  } else {
    s.pressing = false;
  }
}

void HelixCylinder::update() {
  if (GameObject* h = helix.get()) transform().localEulerAngles.z = std::fmod(h->transform().localEulerAngles.z, 25.0f);
}

void WallFragment::start() {
  GameController_CH* game = GameController_CH::instance(app());
  MeshRenderer* view = meshView.get();
  if (!game || !view) return;
  if (!gameObject().compareTag("Hit")) {
    // Mended: drawn until it differs, so a fatal arc never wears the passable colour.
    if (game->failColor == game->hitColor) game->failColor = game->drawColorOtherThan(game->hitColor);
    view->color = game->failColor;
    return;
  }
  if (game->level() >= 3) {
    for (GameObject* bump : world().findWithTag("ColorBump"))
      if (auto* b = bump->getComponent<ColorBump>())
        if (spatial::worldPosition(gameObject()).z > spatial::worldPosition(*bump).z) game->hitColor = b->color;
  }
  view->color = game->hitColor;
}

void Wall::start() {
  World& w = world();
  GameController_CH* game = GameController_CH::instance(app());
  int level = game ? game->level() : 1;
  BuildBatch batch(w);
  GameObject* g1 = w.create("Wall1", &gameObject());
  g1->setTag("Wall1");
  GameObject* g2 = w.create("Wall2", &gameObject());
  g2->setTag("Fail");
  wall1 = Ref<GameObject>(g1);
  wall2 = Ref<GameObject>(g2);
  Collider3D* box = dormantTrigger(g2);
  box->shape = physics3d::ShapeKind::Box;
  box->size = {0.9f, 1.85f, 0.2f};
  box->center = {0.46f, 0, 0};
  colliders_.push_back(Ref<Collider3D>(box));

  smallWall = helix::smallRing(app().random().value(), level);
  rotationZMax = smallWall ? 90.0f : 180.0f;
  std::vector<glm::vec3> hull = hullOf(fragmentMesh(bigTemplate));
  // The passable arc runs from the first fragment while the turn stays within rotationZMax.
  int passableCount = 0;
  for (float turn = rotationZ; passableCount < kFragments && turn + kFragmentDegrees <= rotationZMax; ++passableCount)
    turn += kFragmentDegrees;
  MeshRenderer* arcView[2] = {nullptr, nullptr};
  for (int side = 0; side < 2; ++side) {
    int first = side == 0 ? 0 : passableCount, count = side == 0 ? passableCount : kFragments - passableCount;
    if (count == 0) continue;
    arcView[side] = (side == 0 ? g1 : g2)->addComponent<MeshRenderer>(arcMesh(bigTemplate, first, count));
    arcView[side]->shininess = 0.35f;
  }
  int passable = 0, star = helix::starFragment(smallWall);
  for (int k = 0; k < kFragments; ++k) {
    GameObject* f = w.create("WallFragment", &gameObject());
    f->transform().localEulerAngles = {0, 0, rotationZ};
    rotationZ += kFragmentDegrees;
    bool hit = k < passableCount;
    f->setParent(hit ? g1 : g2);
    if (hit) f->setTag("Hit");
    f->addComponent<WallFragment>()->meshView = Ref<MeshRenderer>(arcView[hit ? 0 : 1]);
    // Every fragment has a trigger: the passable ones to be smashed, the fatal ones so that no part of
    // the wrong colour can be passed.
    Collider3D* c = dormantTrigger(f);
    c->shape = physics3d::ShapeKind::ConvexHull;
    c->points = hull;
    colliders_.push_back(Ref<Collider3D>(c));
    if (hit && passable++ == star) {
      GameObject* s = w.create("PerfectStar", f);
      s->setTag("Star");
      s->transform().localPosition = {0.05f, 0.75f, -0.06f - kDepth * (bigTemplate ? 0.8f : 0.5f)};
      s->addComponent<MeshRenderer>(starMesh(), Color::hex(0xFFC23D))->lit = false;
      s->addComponent<StarSpin>();
      Collider3D* sc = dormantTrigger(s);
      sc->shape = physics3d::ShapeKind::Sphere;
      sc->radius = 0.14f;
      colliders_.push_back(Ref<Collider3D>(sc));
    }
  }
  for (GameObject* g : {g1, g2}) {
    g->transform().localPosition = {0, 0, 0};
    g->transform().localEulerAngles = {0, 0, 0};
  }
  armed_ = false;
}

void Wall::update() {
  float dz = spatial::worldPosition(gameObject()).z - helixState(app()).z;
  arm(dz > -1.5f && dz < 2.5f);
}

void Wall::arm(bool on) {
  if (armed_ == on) return;
  armed_ = on;
  for (auto& ref : colliders_)
    if (Collider3D* c = ref.get()) c->setEnabled(on);
}

void ColorBump::start() {
  spatial::setParentKeepWorld(gameObject(), nullptr);
  transform().localEulerAngles = {0, 0, 0};
  GameController_CH* game = GameController_CH::instance(app());
  if (game && !game->colors.empty()) color = game->colors[size_t(app().random().range(0, int(game->colors.size())))];
  if (MeshRenderer* m = meshView.get()) m->color = color;
}

void ColorBump::update() {
  // A slow pulse, so the bump reads as something to collect.
  if (MeshRenderer* m = meshView.get()) {
    float s = 1.0f + 0.06f * std::sin(float(app().time().time()) * 6.0f);
    m->gameObject().transform().localScale = {s, s, 1};
  }
}

void StarSpin::update() {
  Transform& t = transform();
  t.localEulerAngles.y = std::fmod(t.localEulerAngles.y + 180.0f * float(app().time().deltaTime()), 360.0f);
}

namespace helix {

// Builds a colour bump: the object that carries the tag and the trigger on the ball's path, with its ring.
GameObject* makeColorBump(World& w, GameObject* parent) {
  GameObject* o = w.create("ColorBump", parent);
  o->setTag("ColorBump");
  GameObject* ringObj = w.create("Ring", o);
  auto* view = ringObj->addComponent<MeshRenderer>(bumpMesh());
  view->lit = false;
  auto* c = o->addComponent<Collider3D>();
  c->shape = physics3d::ShapeKind::Sphere;
  c->radius = 0.3f;
  c->center = {0, 0.58f, 0};
  c->isTrigger = true;
  c->apply();
  o->addComponent<ColorBump>()->meshView = Ref<MeshRenderer>(view);
  return o;
}

GameObject* makeRing(World& w, GameObject* parent, bool big) {
  GameObject* o = w.create(big ? "Walls" : "Wall", parent);
  o->addComponent<Wall>()->bigTemplate = big;
  return o;
}

}  // namespace helix

}  // namespace zx
