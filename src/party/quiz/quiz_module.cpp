#include "party/quiz/quiz_module.h"

#include "party/quiz/quiz_art.h"
#include "party/quiz/quiz_game_multi_player_scene.h"
#include "party/quiz/quiz_game_single_player_scene.h"
#include "party/quiz/quiz_sounds.h"
#include "platform/app/app.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs.h"
#include "shell/bot_player.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

void registerQuizGame(GameRegistry& games) {
  PartyGame g;
  g.key = quiz::kGameKey;
  g.prefix = "Quiz";
  g.title = "Quiz";
  g.icon = "icon_quiz";
  g.accent = quiz::kAccent;
  g.blurb = "Ten questions, ten seconds each. Quick and right wins!";
  g.menuAction = "OnQuizButtonClicked";
  g.singlePlayerScene = scene::kQuizSingle;
  g.onlineScenes = {{2, scene::kQuizMulti}, {3, scene::kQuizMulti}, {4, scene::kQuizMulti}};
  g.online = twoToFourPlayerScreens("Quiz", 6);
  g.analyticsSinglePlayer = "Quiz_SinglePlayer";
  g.analyticsOnline = {{2, "Quiz_MultiPlayer"}, {3, "Quiz_MultiPlayer"}, {4, "Quiz_MultiPlayer"}};
  // The score counts 100 a right answer; the results show how many of the questions asked were right.
  g.singlePlayerResult = [](App& app) {
    SinglePlayerResult r;
    r.kind = SinglePlayerResult::Kind::Solo;
    r.playerScore = app.prefs().getInt("PlayerScore");
    r.countsQuestions = true;
    r.totalQuestions = app.prefs().getInt("TotalQuestions");
    return r;
  };
  g.scenes = {{scene::kQuizSingle, buildQuizGameSinglePlayerScene},
              {scene::kQuizMulti, buildQuizGameMultiPlayerScene}};
  g.sounds = {{"Correct", "Correct", 0.9f}, {"TimeUp", "TimeUp", 0.9f}};
  g.botName = "quiz";
  g.botMove = [](BotPlayer& bot) {
    // A guess at one of the four options, a moment after they open (about a second and a half).
    if (bot.interactable("Option1") && bot.random().range(0, 3) == 0)
      bot.tap("Option" + std::to_string(bot.random().range(1, 5)));
  };
  registerQuizArt();
  registerQuizSounds();
  games.add(std::move(g));
}

}  // namespace zx
