#pragma once
// Fly bird's controller: the tutorial hint until the player starts, the game-over text with its advert,
// and the buttons that play again, restart or go to the menu. The bird, the spawner and the scrolling
// pieces read `isGameStart`.
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {
class AdsDemo;
namespace ui {
class Text;
}
}  // namespace zx

namespace zx::flybird {

class PlayerControl;

class GameManager_Single : public Component {
 public:
  Ref<GameObject> TutorialPanel;
  Ref<GameObject> textOver;
  Ref<AdsDemo> adsDemo;
  bool isGameStart = false;
  // The game-over text's count of the stars taken in this flight, and the bird it counts.
  Ref<ui::Text> runStarsText;
  Ref<PlayerControl> player;

  void start() override;

  void StartGame();
  void GameOver();
  // Play again from the game-over text; play (restart) from the pause panel; the menu.
  void ResGame();
  void Play();
  void Menu();
};

}  // namespace zx::flybird
