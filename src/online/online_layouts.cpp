/*
 * Derives a layout for each party game with online scenes, so page names follow from the game's
 * prefix. The list is built on first use and then kept, which keeps pointers from onlineLayoutFor
 * valid.
 */
#include "online/online_layouts.h"

namespace zx {

int OnlineLayout::indexOf(int count) const {
  for (size_t i = 0; i < counts.size(); ++i)
    if (counts[i] == count) return int(i);
  return -1;
}

namespace {
// Every game names its pages, their first children and the code input after its prefix.
OnlineLayout layoutOf(const PartyGame& g) {
  OnlineLayout l;
  // Copies the game's screen names into the base part of the layout in one go; the fields below
  // are set singly.
  static_cast<OnlineScreenNames&>(l) = g.online;
  l.game = g.key;
  l.prefix = g.prefix;
  l.title = g.title;
  l.icon = g.icon;
  l.accent = g.accent;
  l.counts = g.onlineCounts();
  l.onlinePanel = g.prefix + "GamePlayWithOnlinePanel";
  l.friendsPanel = g.prefix + "GamePlayWithFriendsPanel";
  l.onlineModePanel = g.prefix + "PlayOnlineModePanel";
  l.friendsModePanel = g.prefix + "PlayWithFriendsModePanel";
  l.joinInput = g.prefix + "JoinRoomInputField";
  return l;
}
}  // namespace

const std::vector<OnlineLayout>& onlineLayouts() {
  static const std::vector<OnlineLayout> layouts = [] {
    std::vector<OnlineLayout> v;
    // Party games must be registered before the first call, as later ones are not picked up.
    for (const PartyGame& g : games().party())
      if (!g.onlineScenes.empty()) v.push_back(layoutOf(g));
    return v;
  }();
  return layouts;
}

const OnlineLayout* onlineLayoutFor(const std::string& game) {
  for (auto& l : onlineLayouts())
    if (l.game == game) return &l;
  return nullptr;
}

}  // namespace zx
