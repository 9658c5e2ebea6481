/*
 * Describes memory to the shell in one PartyGame record: its scenes, sounds, bot move and the way
 * to read a solo result. registerMemoryGame also registers the pictures and sounds before it adds
 * the record to the registry.
 */
#include "party/memory/memory_module.h"

#include "party/memory/memory_art.h"
#include "party/memory/memory_bot.h"
#include "party/memory/memory_multi_player_scene.h"
#include "party/memory/memory_single_player_scene.h"
#include "party/memory/memory_sounds.h"
#include "platform/app/app.h"
#include "platform/prefs/prefs.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

void registerMemoryGame(GameRegistry& games) {
  PartyGame g;
  g.key = memory::kGameKey;
  g.prefix = "Memory";
  g.title = "Memory";
  g.icon = "icon_memory";
  g.accent = memory::kAccent;
  g.blurb = "Turn two cards at a time and find all fifteen pairs.";
  g.menuAction = "OnMemoryButtonClicked";
  g.singlePlayerScene = scene::kMemorySingle;
  // Two, three and four players share one scene, which has to suit each count.
  g.onlineScenes = {{2, scene::kMemoryMulti}, {3, scene::kMemoryMulti}, {4, scene::kMemoryMulti}};
  g.online = twoToFourPlayerScreens("Memory", 2);
  g.analyticsSinglePlayer = "Memory_SinglePlayer";
  g.analyticsOnline = {{2, "Memory_MultiPlayer"}, {3, "Memory_MultiPlayer"}, {4, "Memory_MultiPlayer"}};
  // Runs after the solo game has stored its floored score under this same key; the two spellings
  // must stay equal.
  g.singlePlayerResult = [](App& app) {
    SinglePlayerResult r;
    r.kind = SinglePlayerResult::Kind::Solo;
    r.playerScore = app.prefs().getInt("PlayerScore");
    return r;
  };
  g.scenes = {{scene::kMemorySingle, buildMemorySinglePlayerScene}, {scene::kMemoryMulti, buildMemoryMultiPlayerScene}};
  g.sounds = {{"MemoryAlphabetTap", "MemoryAlphabetTap", 0.9f}, {"Match", "Match", 0.8f}};
  g.botName = "memory";
  g.botMove = playMemoryBot;
  registerMemoryArt();
  registerMemorySounds();
  // g is moved from here, so set new fields above this line.
  games.add(std::move(g));
}

}  // namespace zx
