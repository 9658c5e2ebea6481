#pragma once
// Colour helix's tower: the turning "Helix" (turned by dragging sideways), its decorative pole, the rings
// ("Wall") of a hundred 3.6-degree fragments each, split into the passable arc ("Wall1", fragments tagged
// "Hit", the ball's colour) and the fatal rest ("Wall2", tagged "Fail"), the stars on the passable arcs,
// and the colour bumps that change the ball's colour.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace render3d {
class MeshRenderer;
}
namespace physics3d {
class Collider3D;
}

// Values the games keep as statics: the ball's track position and colour, whether a drag is on.
struct HelixState {
  float z = 0;
  Color currentColor;
  bool pressing = false;
  float rotationZ = 0;
  Vec2 touch;
  bool touchHeld = false;
};
HelixState& helixState(App& app);

class Helix : public Component {
 public:
  void update() override;
};

class HelixCylinder : public Component {
 public:
  Ref<GameObject> helix;
  void update() override;
};

class WallFragment : public Component {
 public:
  Ref<render3d::MeshRenderer> meshView;
  void start() override;
};

class Wall : public Component {
 public:
  bool bigTemplate = false;  // "Walls": the taller, heavier ring of the later levels
  Ref<GameObject> wall1, wall2;
  float rotationZ = 0;
  float rotationZMax = 180;
  bool smallWall = false;
  void start() override;
  // Only the rings near the ball carry live triggers.
  void update() override;

 private:
  void arm(bool on);
  std::vector<Ref<physics3d::Collider3D>> colliders_;
  bool armed_ = true;
};

class ColorBump : public Component {
 public:
  Ref<render3d::MeshRenderer> meshView;
  Color color;
  void start() override;
  void update() override;
};

// Turns the star it sits on.
class StarSpin : public Component {
 public:
  void update() override;
};

namespace helix {
// The templates the level controller creates: a ring ("Wall", or "Walls" for the heavier kind) and a
// colour bump, each under `parent`.
GameObject* makeRing(World& w, GameObject* parent, bool big);
GameObject* makeColorBump(World& w, GameObject* parent);
}  // namespace helix

}  // namespace zx
