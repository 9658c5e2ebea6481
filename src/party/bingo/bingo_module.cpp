/*
 * Gathers what the app shell needs to offer bingo into one descriptor and hands it to the game
 * registry. The scene builders, the result reader and the bot's move are stored as callables, so
 * registering starts no game.
 */
#include "party/bingo/bingo_module.h"

#include "party/bingo/bingo_art.h"
#include "party/bingo/bingo_bot.h"
#include "party/bingo/bingo_scenes.h"
#include "party/bingo/bingo_sounds.h"
#include "platform/app/app.h"
#include "platform/prefs/prefs.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

void registerBingoGame(GameRegistry& games) {
  PartyGame g;
  g.key = bingo::kGameKey;
  g.prefix = "Bingo";
  g.title = "Bingo";
  g.icon = "icon_bingo";
  g.accent = bingo::kAccent;
  g.blurb = "Mark the called numbers and complete a line first.";
  g.menuAction = "OnBingoButtonClicked";
  g.singlePlayerScene = scene::kBingoSingle;
  // Two, three and four players share one scene, so that scene has to cope with each of these
  // counts.
  g.onlineScenes = {{2, scene::kBingoMulti}, {3, scene::kBingoMulti}, {4, scene::kBingoMulti}};
  g.online = twoToFourPlayerScreens("Bingo", 9);
  g.online.joinerKeepsHostArea = true;
  g.analyticsSinglePlayer = "Bingo_SinglePlayer";
  g.analyticsOnline = {{2, "Bingo_MultiPlayer"}, {3, "Bingo_MultiPlayer"}, {4, "Bingo_MultiPlayer"}};
  // Reads the stored score when called, not at registration, so "PlayerScore" must be written
  // before the result is asked for.
  g.singlePlayerResult = [](App& app) {
    SinglePlayerResult r;
    r.kind = SinglePlayerResult::Kind::Solo;
    r.playerScore = app.prefs().getInt("PlayerScore");
    return r;
  };
  g.scenes = {{scene::kBingoSingle, buildBingoGameSinglePlayerScene},
              {scene::kBingoMulti, buildBingoGameMultiPlayerScene}};
  g.sounds = {{"BingoCall", "BingoCall", 0.8f}};
  g.botName = "bingo";
  g.botMove = playBingoBot;
  registerBingoArt();
  registerBingoSounds();
  // The descriptor is moved away here, so its fields have to be filled in above.
  games.add(std::move(g));
}

}  // namespace zx
