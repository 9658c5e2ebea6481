#pragma once
// The dummy opponent: when an online search for two players runs out, the game is played against the
// computer under a generated name and picture, as if it were an online match (with its entry fee and
// payout). SetDummyPlayer draws and shows the dummy in a game scene; ShowDummyPlayerDetails shows the same
// dummy again on a later screen.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "shell/leave_game.h"

namespace zx {

namespace ui {
class Image;
class Text;
}  // namespace ui

// The dummy opponent's state in an app: whether the game being played stands in for an online match, and
// the dummy's name and picture. Every screen asks here. The values are kept in the sound player's fields
// (`AudioManager.isCreateDummyOnlinePlayer`, `dummyTempPlayerName`, `dummyTempPlayerPic`, as the games
// know them), because the sound player survives every scene load; nothing else touches them.
class DummyOpponent {
 public:
  explicit DummyOpponent(App& app) : app_(app) {}
  // A game against a dummy is on (its entry fee is charged and its win pays).
  bool active() const;
  // The menu starts a game against a dummy; the game's results or its way home ends it.
  void begin();
  void end();
  // The dummy drawn for this game, shown again on the results screen.
  void choose(const std::string& name, const std::string& picture);
  std::string name() const;
  std::string picture() const;

 private:
  App& app_;
};
inline DummyOpponent dummyOpponent(App& app) { return DummyOpponent(app); }

// The way home from a game against the computer for its "Leave this game?" question: the game is a coin
// match while a dummy stands in, and leaving ends that match and goes back to the menu, so the next
// game against the computer is not charged as one.
LeaveGame::Hooks leaveAgainstTheDummy(App& app);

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
