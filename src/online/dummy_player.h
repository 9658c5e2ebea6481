#pragma once
// The dummy opponent: when an online search for two players runs out, the game is played against the
// computer under a generated name and picture, as if it were an online match (with its entry fee and
// payout). SetDummyPlayer draws and shows the dummy in a game scene; ShowDummyPlayerDetails shows the same
// dummy again on a later screen.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Image;
class Text;
}  // namespace ui

// The names and pictures dummies are drawn from (scene content shared by every game).
const std::vector<std::string>& dummyNames();
const std::vector<std::string>& dummyPictures();

class SetDummyPlayer : public Component {
 public:
  Ref<ui::Image> playerIcon;
  Ref<ui::Text> playerName;
  std::vector<std::string> dummyPic = dummyPictures();
  std::vector<std::string> dummyName = dummyNames();
  void start() override;
};

class ShowDummyPlayerDetails : public Component {
 public:
  Ref<ui::Image> icon;
  Ref<ui::Text> name;
  void start() override;
};

}  // namespace zx
