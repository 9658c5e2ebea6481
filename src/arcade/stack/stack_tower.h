#pragma once
// Stack ball's tower: the spawner that builds a level's rings under the turning Rotator, each ring
// (StackController) made of coloured breakable parts ("enemy") and dark deadly ones ("plane"), and the
// landing platform ("Finish") at the bottom. A shattered ring leaves the tower and its parts fly off as
// debris.
#include <array>

#include "arcade/stack/stack_rules.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render3d/mesh.h"

namespace zx {

namespace physics3d {
class RigidBody3D;
class Collider3D;
}
namespace render3d {
class MeshRenderer;
}

// A ring template: how many parts, how many of them dark and whether the dark ones sit together, and the
// ring's proportions. Five themes of four templates each, harder with the index.
struct RingTemplate {
  int parts = 8;
  int darkParts = 1;
  bool darkTogether = true;
  float innerRadius = 0.55f, outerRadius = 2.0f, thickness = 0.22f;
  float gapDegrees = 1.2f;  // between neighbouring parts
  bool isDark(int part) const;
};
const std::array<RingTemplate, 20>& ringTemplates();

class Rotator : public Component {
 public:
  float speed = 100;  // degrees per second about the vertical
  void update() override;
};

class StackController;

class StackPartController : public Component {
 public:
  Ref<physics3d::RigidBody3D> partBody;
  Ref<render3d::MeshRenderer> meshView;
  Ref<StackController> stackController;
  Ref<physics3d::Collider3D> collider;
  // Flies off: dynamic, no collisions, pushed out to its side and spun.
  void Shatter(float impulse, float torque);
};

class StackController : public Component {
 public:
  std::vector<Ref<StackPartController>> stackPartControlls;
  bool shattered() const { return shattered_; }
  // Detaches the ring from the tower (once) and flings its parts; returns whether it was still on the
  // tower (a ring touched twice while shattering counts once). The ring goes 1 s later.
  bool ShatterAllParts();
  // Only the rings near the ball take part in the physics: the others' parts wait without bodies.
  void update() override;

 private:
  void arm(bool on);
  bool shattered_ = false;
  bool armed_ = true;
};

class LevelSpawner : public Component {
 public:
  int level = 1;
  int addOn = 7;
  float i = 0;
  std::array<int, 4> modelTemplate{};  // the chosen theme's four templates (indexes into ringTemplates())
  Color plateMat, baseMat;
  Ref<GameObject> temp1, temp2;  // the last ring made, the platform
  Ref<GameObject> rotator;
  Ref<render3d::MeshRenderer> playerMesh;
  int ringsBuilt = 0;

  void awake() override;

 private:
  GameObject* buildRing(const RingTemplate& t, float height, float yaw);
  void buildPlatform(float height);
};

namespace stack {
// Colour of a ring's breakable parts: a hue, saturation 0.5..1 and full value; the base adds mid grey.
Color plateColor(float hue, float saturation);
Color baseColor(Color plate);
inline constexpr Color kDarkPart = Color::hex(0x24203A);
}  // namespace stack

}  // namespace zx
