#pragma once
// Colour helix's play: the level controller (GameController_CH: colours, generating levels in place,
// paying passed rings), the ball (Ball_CH: travelling, smashing through its colour, colour bumps, stars,
// the fail and finish sequences), the camera, the floating point popups, and the score and level displays.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/physics3d/physics3d.h"

namespace zx {

class AdsDemo;
class AudioSource;
namespace render3d {
class MeshRenderer;
}
namespace ui {
class Image;
class Text;
}

class GameController_CH : public Component {
 public:
  Ref<GameObject> finishLine;
  std::vector<Ref<GameObject>> walls2, walls1;
  std::vector<Color> colors;
  Color hitColor, failColor;
  int score = 0;
  int wallsSpawnNumber = 11;
  int wallsCount = 0;
  float z = 7;
  bool colorBump = false;
  bool isGameOver = false;
  Ref<GameObject> helix;
  Ref<GameObject> popupLayer;  // where point popups are placed (a UI canvas)

  static GameController_CH* instance(App& app);
  void awake() override;
  void start() override;
  void update() override;

  void GenerateColors();
  void GenerateLevel();
  // A palette colour other than `not` (the palette holds at least two).
  Color drawColorOtherThan(Color avoid);
  int level() const;

 private:
  void SpawnWalls();
};

class Ball_CH : public Component, public physics3d::ContactReceiver3D {
 public:
  Ref<render3d::MeshRenderer> meshView;
  Ref<GameObject> splash;
  float height = 0.58f;
  float speed = 6;
  float lerpAmount = 0;
  bool move = false;
  bool isRising = false;
  bool displayed = false;
  bool perfectStar = false;
  Ref<AudioSource> failSound, hitSound, levelCompleteSound;
  Ref<GameObject> gameoverCanvas;
  Ref<GameObject> TutorialPanel;
  Ref<AdsDemo> ads;
  Ref<physics3d::Collider3D> trigger;
  Color bumpColor;

  static Ball_CH* instance(App& app);
  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(physics3d::Collider3D& other) override;

  void ClickOnRestart();
  void ClickOnHomeBtn();

 private:
  Routine GameOver();
  Routine LevelComplete();
  void flash();
};

class CameraFollow_CH : public Component {
 public:
  float cameraZ = 0;
  float time = 0;
  float speed = 2;
  bool following = true;
  Ref<ui::Image> flashImage;  // the white flash over the screen
  void update() override;
  void Flash();

 private:
  double flashAt_ = -10;
};

// A "+3" or "PERFECT +6" over the ball that keeps pace with it and goes after 1.2 s.
class PointDisplay : public Component {
 public:
  Ref<ui::Text> floatingText;
  Vec3 worldPoint;
  void start() override;
  void lateUpdate() override;

 private:
  double bornAt_ = 0;
};

class Score_CH : public Component {
 public:
  Ref<ui::Text> scoreText, bestScoreText;
  void update() override;
};

class Level_CH : public Component {
 public:
  Ref<ui::Image> currentTickBoxImage, endLevel, progression;
  std::vector<Ref<ui::Image>> alwaysColoredImages;
  Ref<ui::Text> endLevelText, startLevelText, currentTickBoxText, levelCompleteMessage;
  Ref<GameObject> currentTickBox;
  void update() override;
};

}  // namespace zx
