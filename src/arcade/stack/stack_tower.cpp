/*
 * Builds a level's tower in one go and then breaks it ring by ring. LevelSpawner::awake() draws
 * the colour, the theme and each ring's template, and makes the rings and the pole under the
 * rotator and the platform outside it. After that each StackController switches its parts' physics
 * by the ring's distance from the ball. ShatterAllParts() ends this: it takes the ring off the
 * tower, pushes every part through StackPartController::Shatter() and has the ring destroyed a
 * second later.
 */
#include "arcade/stack/stack_tower.h"

#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "arcade/stack/stack_player.h"
#include "platform/app/app.h"
#include "platform/core/world.h"
#include "platform/physics3d/physics3d.h"
#include "platform/prefs/prefs.h"
#include "platform/render3d/scene3d.h"
#include "platform/render3d/spatial.h"

namespace zx {

using namespace render3d;
using physics3d::Collider3D;
using physics3d::RigidBody3D;

namespace {

// Part meshes are shared by every part of the same template, colour and kind (instanced drawing).
MeshPtr partMesh(const RingTemplate& t) {
  // The key holds the shape alone. The four templates of a theme differ only in their dark parts,
  // so they share one mesh, and the colour belongs to each part's renderer.
  static std::map<std::tuple<int, float, float, float, float>, MeshPtr> cache;
  auto key = std::make_tuple(t.parts, t.innerRadius, t.outerRadius, t.thickness, t.gapDegrees);
  MeshPtr& m = cache[key];
  if (!m) {
    float span = 360.0f / float(t.parts);
    // Half the gap is cut from each end. With 8 parts and a gap of 1.2 a part spans 0.6 to 44.4
    // degrees, in int(45 / 8) = 5 steps.
    MeshPtr flat = meshes::ringSegment(t.innerRadius, t.outerRadius, t.thickness, t.gapDegrees * 0.5f,
                                       span - t.gapDegrees * 0.5f, std::max(2, int(span / 8)));
    // Laid flat: the ring's axis becomes the vertical.
    auto lying = std::make_shared<Mesh>();
    lying->append(*flat, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0)));
    m = lying;
  }
  return m;
}

// Gives every vertex as a point for the collider. A convex hull can't follow the hollow inner edge
// of a part, so it runs straight across there.
std::vector<glm::vec3> hullOf(const Mesh& m) {
  std::vector<glm::vec3> out;
  for (auto& v : m.vertices) out.push_back(v.position);
  return out;
}

}  // namespace

// Dark parts are either the first ones in a row or spread evenly by whole-number division: 3 dark
// among 10 gives parts 0, 3 and 6.
bool RingTemplate::isDark(int part) const {
  if (darkTogether) return part < darkParts;
  for (int d = 0; d < darkParts; ++d)
    if (part == d * parts / darkParts) return true;
  return false;
}

const std::array<RingTemplate, 20>& ringTemplates() {
  static const std::array<RingTemplate, 20> all = [] {
    std::array<RingTemplate, 20> t{};
    // Theme: parts, inner and outer radius, thickness, gap.
    struct Theme {
      int parts;
      float inner, outer, thickness, gap;
    };
    const Theme themes[5] = {{8, 0.55f, 2.0f, 0.22f, 1.2f},
                             {10, 0.55f, 2.1f, 0.2f, 2.5f},
                             {12, 0.6f, 1.9f, 0.26f, 1.0f},
                             {6, 0.55f, 2.05f, 0.22f, 4.0f},
                             {16, 0.6f, 2.0f, 0.2f, 1.5f}};
    // Template within a theme: dark parts and whether they sit together.
    const std::pair<int, bool> darkness[4] = {{1, true}, {2, true}, {2, false}, {3, false}};
    for (int k = 0; k < 5; ++k)
      for (int j = 0; j < 4; ++j) {
        // Theme k takes the indexes 4k to 4k + 3; LevelSpawner::awake() relies on this layout.
        RingTemplate& r = t[size_t(4 * k + j)];
        r.parts = themes[k].parts;
        r.innerRadius = themes[k].inner, r.outerRadius = themes[k].outer;
        r.thickness = themes[k].thickness, r.gapDegrees = themes[k].gap;
        // Themes with 12 or more parts get one extra dark part, and no more than half may be dark:
        // 16 parts with a base of 3 give 4, and 6 parts stay at 3, just at the limit.
        r.darkParts = std::min(darkness[j].first + (themes[k].parts >= 12 ? 1 : 0), themes[k].parts / 2);
        r.darkTogether = darkness[j].second;
      }
    return t;
  }();
  return all;
}

void Rotator::update() {
  // Wrapping at 360 keeps the angle small, so a float doesn't lose precision as play goes on. At a
  // speed of 100 a full turn takes 3.6 seconds.
  transform().localEulerAngles.y = std::fmod(transform().localEulerAngles.y + speed * float(app().time().deltaTime()), 360.0f);
}

void StackPartController::Shatter(float impulse, float torque) {
  RigidBody3D* body = partBody.get();
  StackController* ring = stackController.get();
  if (!body || !ring) return;
  if (Collider3D* c = collider.get()) c->setEnabled(false);
  body->mass = 8;  // heavy enough that the push sends it spinning off, not out of sight at once
  body->setKinematic(false);
  // Pushed to the side its middle lies on, and up.
  glm::vec3 ringCentre = spatial::worldPosition(ring->gameObject());
  // A part's own origin lies on the ring's axis, since parts are only turned and never moved. The
  // middle of the mesh's bounds, taken to world space, is what tells left from right.
  glm::vec3 partCentre(spatial::worldMatrix(gameObject()) *
                       glm::vec4((meshView ? (meshView->mesh->boundsMin() + meshView->mesh->boundsMax()) * 0.5f : glm::vec3(0)), 1));
  glm::vec3 side = partCentre.x > ringCentre.x ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0);
  body->setVelocity({0, -1, 0});
  // An impulse of 24 on a mass of 8 adds a speed of 3, about 1.7 sideways and 2.5 up, against the
  // 1 downwards set above.
  body->addImpulseAtPosition(glm::normalize(glm::vec3(0, 1.5f, 0) + side) * impulse, ringCentre);
  body->addTorqueImpulse(glm::vec3(-1, 0, 0) * torque * 0.02f);
}

void StackController::update() {
  // A shattered ring must stay armed: switching its bodies off by distance would freeze the flying
  // parts.
  if (shattered_) return;
  Player_SB* ball = Player_SB::instance(app());
  if (!ball) return;
  arm(std::fabs(spatial::worldPosition(gameObject()).y - ball->height()) < 1.6f);
}

void StackController::arm(bool on) {
  // Called every frame, so it works only on a change. armed_ starts true, which lets the first
  // update() of a distant ring switch its parts off.
  if (armed_ == on) return;
  armed_ = on;
  for (auto& ref : stackPartControlls)
    if (StackPartController* part = ref.get()) {
      if (auto* b = part->partBody.get()) b->setEnabled(on);
      if (auto* c = part->collider.get()) c->setEnabled(on);
    }
}

bool StackController::ShatterAllParts() {
  if (shattered_) return false;
  // The bodies must be on before they are pushed, even if update() had switched them off.
  arm(true);
  shattered_ = true;
  spatial::setParentKeepWorld(gameObject(), nullptr);  // it no longer turns with the tower
  Random& random = app().random();
  for (auto& ref : stackPartControlls)
    if (StackPartController* part = ref.get()) {
      float impulse = float(random.range(20, 35));
      float torque = float(random.range(110, 180));
      part->Shatter(impulse, torque);
    }
  GameObject* self = &gameObject();
  invoke([self] { self->world().destroy(self); }, 1.0);
  return true;
}

namespace stack {

// For h = 0.25 and s = 0.5, hp is 1.5, c is 0.5 and x is 0.25, which gives (191, 255, 128). A hue
// of 1 wraps round to 0.
Color plateColor(float h, float s) {
  // HSV with value 1.
  float c = s, hp = std::fmod(h, 1.0f) * 6, x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
  float r = 0, g = 0, b = 0;
  if (hp < 1) r = c, g = x;
  else if (hp < 2) r = x, g = c;
  else if (hp < 3) g = c, b = x;
  else if (hp < 4) g = x, b = c;
  else if (hp < 5) r = x, b = c;
  else r = c, b = x;
  float m = 1 - c;
  auto byte = [&](float v) { return uint8_t(std::lround(std::clamp(v + m, 0.0f, 1.0f) * 255)); };
  return Color(byte(r), byte(g), byte(b));
}

Color baseColor(Color p) {
  // The sum is made as an int and capped before narrowing, so 51 becomes 179 and anything from 127
  // up becomes 255 instead of wrapping.
  auto add = [](uint8_t v) { return uint8_t(std::min(255, v + 128)); };
  return Color(add(p.r), add(p.g), add(p.b));
}

}  // namespace stack

void LevelSpawner::awake() {
  Random& random = app().random();
  float hue = random.value(), saturation = random.range(0.5f, 1.0f);
  (void)random.range(1.0f, 1.0f);  // the value draw: always full
  plateMat = stack::plateColor(hue, saturation);
  baseMat = stack::baseColor(plateMat);
  if (MeshRenderer* ball = playerMesh.get()) ball->color = plateMat;
  level = std::max(1, app().prefs().getInt("Level", 1));
  addOn = stack::addOnFor(level);
  // One theme serves the whole level: k = 2 gives templates 8 to 11, and each ring picks among the
  // four by the level's choices.
  int k = random.range(0, 5);
  for (int j = 0; j < 4; ++j) modelTemplate[size_t(j)] = 4 * k + j;
  float r = random.value();
  std::vector<int> choices = stack::templateChoices(level);
  for (float h : stack::ringHeights(level)) {
    i = h;
    int pick = choices[size_t(random.range(0, int(choices.size())))];
    // Rings are 0.5 apart, so each is turned 4 degrees from the one above and the tower winds as
    // it goes down.
    float yaw = 8 * h;
    if (stack::turnedHalf(h, level, r)) yaw += 180;
    temp1 = Ref<GameObject>(buildRing(ringTemplates()[size_t(modelTemplate[size_t(pick)])], h - 0.01f, yaw));
    ++ringsBuilt;
  }
  // On level 1 the extra depth is 7, so 16 rings stand at 0 down to -7.5 and the platform goes at
  // -8.
  i = stack::platformHeight(level);
  buildPlatform(i - 0.01f);
}

GameObject* LevelSpawner::buildRing(const RingTemplate& t, float height, float yaw) {
  World& world = this->world();
  GameObject* ring = world.create("Stack", rotator.get());
  ring->transform().localPosition = {0, height, 0};
  ring->transform().localEulerAngles = {0, yaw, 0};
  auto* controller = ring->addComponent<StackController>();
  MeshPtr mesh = partMesh(t);
  std::vector<glm::vec3> hull = hullOf(*mesh);
  for (int p = 0; p < t.parts; ++p) {
    bool dark = t.isDark(p);
    GameObject* part = world.create(dark ? "Plane" : "Part", ring);
    part->setTag(dark ? "plane" : "enemy");
    // All parts use the same mesh and hull, and this turn alone sets them apart: 45 degrees per
    // step with 8 parts.
    part->transform().localEulerAngles = {0, 360.0f * float(p) / float(t.parts), 0};
    auto* view = part->addComponent<MeshRenderer>(mesh, dark ? stack::kDarkPart : plateMat);
    view->shininess = dark ? 0.5f : 0.25f;
    auto* c = Collider3D::convexHull(part, hull);
    auto* body = part->addComponent<RigidBody3D>();
    auto* pc = part->addComponent<StackPartController>();
    pc->partBody = Ref<RigidBody3D>(body);
    pc->meshView = Ref<MeshRenderer>(view);
    pc->collider = Ref<Collider3D>(c);
    pc->stackController = Ref<StackController>(controller);
    controller->stackPartControlls.push_back(Ref<StackPartController>(pc));
  }
  return ring;
}

void LevelSpawner::buildPlatform(float height) {
  GameObject* win = world().create("win(Clone)");
  win->setTag("Finish");
  // Lowered by half its thickness so that its top face lies at the given height. It has no parent
  // and so doesn't turn with the rings.
  win->transform().localPosition = {0, height - 0.15f, 0};
  win->addComponent<MeshRenderer>(meshes::cylinder(2.4f, 0.3f, 48), baseMat)->shininess = 0.3f;
  Collider3D::cylinder(win, 2.4f, 0.3f);
  // A gold rim marks the goal.
  GameObject* rim = world().create("Rim", win);
  rim->transform().localPosition = {0, 0.16f, 0};
  rim->transform().localEulerAngles = {90, 0, 0};
  rim->addComponent<MeshRenderer>(meshes::ringSegment(2.0f, 2.4f, 0.04f, 0, 360, 48), Color::hex(0xFFC23D))->lit = false;
  temp2 = Ref<GameObject>(win);
  // The pole the rings sit on, from the top ring down to the platform.
  float top = 0.1f, bottom = height;
  GameObject* pole = world().create("Pole", rotator.get());
  pole->transform().localPosition = {0, (top + bottom) * 0.5f, 0};
  // The radius of 0.5 stays inside the smallest inner radius of a ring, 0.55.
  pole->addComponent<MeshRenderer>(meshes::cylinder(0.5f, top - bottom, 32), baseMat)->shininess = 0.2f;
}

}  // namespace zx
