// The quiz against the clock played through the automation commands, as a player would: from the menu
// through the loading screen, answering right, wrong and not at all, to the hand-over to the results.
#include <gtest/gtest.h>

#include <set>

#include "online/dummy_player.h"
#include "party/quiz/quiz_art.h"
#include "quiz_fixture.h"
#include "shell/audio_manager.h"
#include "shell/main_menu.h"

namespace zx {
namespace {

using test::QuizApp;

std::string opt(int k) { return "Option" + std::to_string(k); }

// The results screen follows and, once it has filled in, shows the right answers out of the questions.
void expectResults(QuizApp& h, const std::string& outOf, int score) {
  EXPECT_EQ(h.scene(), "WinnersSinglePlayer");
  h.advance(2.1);
  std::string name = h.text("Winner1NameText");
  EXPECT_TRUE(name.ends_with(" (" + outOf + ")")) << name;
  EXPECT_EQ(h.text("Winner1ScoreText"), "Score: " + std::to_string(score));
}

TEST(QuizGame, WholeQuizFromTheMenuRightWrongAndUnanswered) {
  QuizApp h;
  int coins = h.prefs().getInt("coin");
  h.startFromMenu();
  // A tap before the first question is up judges nothing and leaves the board open.
  if (!h.quiz()->IsGameStarted) h.tap("Option1");
  h.waitForFirstQuestion();
  EXPECT_EQ(h.quiz()->PlayerScore, 0);

  enum Plan { Right, Wrong, Late };
  const Plan plan[10] = {Right, Wrong, Right, Right, Wrong, Late, Right, Right, Wrong, Right};
  std::set<int> asked;
  int score = 0, looses = 0, lates = 0;
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("question " + std::to_string(i + 1));
    QuizGameSinglePlayer* q = h.quiz();
    ASSERT_NE(q, nullptr);
    int n = q->CurrentQuestionIndex;
    EXPECT_TRUE(asked.insert(n).second) << "question " << n << " asked twice";
    const Question& current = q->QuestionList.at(n);
    EXPECT_EQ(h.text("QuestionView"), std::to_string(i + 1) + ": " + current.TheQuestion);
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(h.text(opt(k)), current.Options.at(k));
      EXPECT_EQ(h.sprite(opt(k)), kQuizOptionNormal);
      EXPECT_TRUE(h.interactable(opt(k)));
    }
    EXPECT_EQ(h.text("LeftCircleText"), std::to_string(i + 1));
    EXPECT_EQ(h.text("RightCircleText"), "10");
    EXPECT_NEAR(h.get("ProgressBar")["fill"].get<double>(), i / 10.0, 1e-6);

    int right = h.correctOption();
    int wrong = right % 4 + 1;
    if (plan[i] == Right) {
      h.tap(opt(right));
      score += 100;
      EXPECT_EQ(h.sprite(opt(right)), kQuizOptionCorrect);
      EXPECT_EQ(h.text("ScoreText"), "Score: ");
      EXPECT_EQ(h.text("Score"), std::to_string(score));
      h.tap(opt(wrong));  // the board is locked: a second tap changes nothing
      EXPECT_EQ(h.sprite(opt(wrong)), kQuizOptionNormal);
    } else if (plan[i] == Wrong) {
      h.tap(opt(wrong));
      ++looses;
      EXPECT_EQ(h.sprite(opt(wrong)), kQuizOptionWrong);
      EXPECT_EQ(h.sprite(opt(right)), kQuizOptionCorrect);
      h.tap(opt(right));
    }
    EXPECT_EQ(h.quiz()->PlayerScore, score);
    EXPECT_EQ(h.soundCount("RPSLoose"), looses);
    EXPECT_EQ(h.soundCount("Correct"), score / 100) << "a right answer sounds";
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(h.interactable(opt(k)), plan[i] == Late) << opt(k);

    // A tap does not shorten the question: it stays up for its whole time (12 s for the first, 11 s after).
    h.advance(h.quiz()->CurrentTime - 0.05);
    EXPECT_EQ(h.quiz()->CurrentQuestionIndex, n);
    EXPECT_FALSE(h.quiz()->CurrentQuestionAllOptionsDisabled && plan[i] == Late);
    h.advance(0.1);
    // Time is up: the right option is shown and the board locks; an unanswered question rings out.
    EXPECT_EQ(h.sprite(opt(right)), kQuizOptionCorrect);
    lates += plan[i] == Late;
    EXPECT_EQ(h.soundCount("TimeUp"), lates);
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(h.interactable(opt(k)));
    if (i < 9) {
      h.advance(1.35);
      EXPECT_EQ(h.quiz()->CurrentQuestionIndex, n) << "the next question follows 1.5 s after the time-out";
      h.advance(0.2);
      EXPECT_NE(h.quiz()->CurrentQuestionIndex, n);
    }
  }
  // A second after the last time-out the score goes to the results.
  h.advance(0.8);
  EXPECT_FALSE(h.prefs().hasKey("PlayerScore"));
  h.advance(0.3);
  EXPECT_EQ(h.prefs().getInt("PlayerScore"), 600);
  EXPECT_EQ(h.prefs().getInt("TotalQuestions"), 10);
  EXPECT_EQ(h.prefs().getInt("PlayedQuiz"), 1);
  EXPECT_EQ(h.prefs().getInt("coin"), coins) << "a game against the computer costs nothing";
  expectResults(h, "6/10", 600);
  auto events = h.ok({{"cmd", "events"}, {"since", 0}})["lines"];
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["text"], "Quiz_SinglePlayer");

  // Play again: a fresh game with the whole bank, from question 1 and no points.
  for (int i = 0; i < 100 && h.active("LoadingbarPanel"); ++i) h.advance(0.1);  // the results' loading cover
  EXPECT_EQ(h.tap("ReplayBtn")["hit"], "ReplayBtn");
  h.advance(0.1);
  ASSERT_EQ(h.scene(), "QuizGameSinglePlayer");
  h.waitForFirstQuestion();
  EXPECT_TRUE(h.text("QuestionView").starts_with("1: "));
  EXPECT_EQ(h.text("ScoreText"), "Score: 0");
  EXPECT_EQ(h.quiz()->QuestionList.size(), 71u);
  EXPECT_TRUE(h.quiz()->Exclude.empty());
}

TEST(QuizGame, TheTimerBarShowsTheTimeReallyLeft) {
  QuizApp h;
  h.startFromMenu();
  h.waitForFirstQuestion();
  // The first question has 12 s, the later ones 11 s: each bar starts full and is empty at its time-out,
  // draining at one speed all the way (it once stayed full for 5 s, then ran at double speed).
  for (double length : {12.0, 11.0}) {
    SCOPED_TRACE("a question of " + std::to_string(length) + " s");
    double now = length - h.quiz()->CurrentTime;  // how long the question has been up
    for (double at : {0.02, 0.25, 0.5, 0.75, 0.98}) {
      h.advance(at * length - now);
      now = at * length;
      EXPECT_NEAR(h.quiz()->CurrentTime, length - now, 0.05);
      EXPECT_NEAR(h.get("TimerFill")["fill"].get<double>(), 1 - at, 0.015) << "at " << at << " of the time";
    }
    h.advance(length + 0.15 - now);  // the time-out: the bar is empty
    EXPECT_NEAR(h.get("TimerFill")["fill"].get<double>(), 0.0, 0.01);
    h.advance(1.3);
    EXPECT_NEAR(h.get("TimerFill")["fill"].get<double>(), 0.0, 0.01);
    h.advance(0.1);  // the next question is put up 1.5 s after the time-out, with a full bar
    EXPECT_NEAR(h.get("TimerFill")["fill"].get<double>(), 1.0, 0.015);
  }
}

TEST(QuizGame, DummyOpponentCostsTheEntryFeeAndIsShown) {
  for (bool dummy : {false, true}) {
    SCOPED_TRACE(dummy ? "dummy game" : "plain game");
    QuizApp h;
    int coins = h.prefs().getInt("coin");
    if (h.active("rateasObj")) h.tap("ClickOnLaterBtn");
    h.tap("SelectYourMood(1)");
    h.tap("OnQuizButtonClicked");
    if (dummy) {
      CurrentAppScope scope(h.app());
      MainMenu1::Instace()->CallCoumputerGame();  // as when an online search runs out
    } else {
      h.tap("OnClickVsComputer");
    }
    for (int i = 0; i < 100 && h.scene() != "QuizGameSinglePlayer"; ++i) h.advance(0.1);
    ASSERT_EQ(h.scene(), "QuizGameSinglePlayer");
    h.waitForFirstQuestion();
    EXPECT_EQ(h.prefs().getInt("coin"), coins - (dummy ? 500 : 0));
    EXPECT_EQ(h.active("OpponentCard"), dummy);
    if (dummy) {
      std::string name = h.text("playerName");
      const auto& names = dummyNames();
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
      CurrentAppScope scope(h.app());
      EXPECT_EQ(AudioManager::instance()->dummyTempPlayerName, name);
      EXPECT_EQ(AudioManager::instance()->dummyTempPlayerPic, h.sprite("playerIcon"));
    }
  }
}

TEST(QuizGame, ShortGameFollowsTheStoredLengthAndTime) {
  QuizApp h;
  h.prefs().setInt("TotalQuestions", 3);
  h.prefs().setFloat("TimePerQuestion", 4);
  h.startFromMenu();
  h.waitForFirstQuestion();
  EXPECT_FLOAT_EQ(h.quiz()->TimerMax, 5);
  EXPECT_FLOAT_EQ(h.quiz()->CurrentTime, 6);
  h.advance(5.9);
  EXPECT_TRUE(h.interactable("Option1"));
  h.advance(0.2);
  EXPECT_FALSE(h.interactable("Option1"));
  h.advance(1.5);
  EXPECT_EQ(h.text("LeftCircleText"), "2");
  EXPECT_EQ(h.text("RightCircleText"), "3");
  EXPECT_TRUE(h.text("QuestionView").starts_with("2: "));
  EXPECT_GT(h.quiz()->CurrentTime, 4.7f) << "later questions are open for the time per question plus one second";
  h.tap(opt(h.correctOption()));
  h.advance(h.quiz()->CurrentTime + 1.6);
  EXPECT_TRUE(h.text("QuestionView").starts_with("3: "));
  EXPECT_NEAR(h.get("ProgressBar")["fill"].get<double>(), 2 / 3.0, 1e-6);
  h.advance(h.quiz()->CurrentTime + 0.9);  // the last question: the results come a second after its time-out
  EXPECT_FALSE(h.prefs().hasKey("PlayerScore"));
  h.advance(0.2);
  EXPECT_EQ(h.prefs().getInt("PlayerScore"), 100);
  EXPECT_EQ(h.prefs().getInt("TotalQuestions"), 3);
  expectResults(h, "1/3", 100);
}

TEST(QuizGame, ABankOfSeventyOneAsksEveryQuestionOnceInTheLongestGame) {
  std::string text = test::syntheticBank(71);
  test::BankFolder assets(&text);
  test::QuizAppOptions o;
  o.assetDir = assets.path();
  QuizApp h(o);
  h.prefs().setInt("TotalQuestions", 500);  // more than the bank holds: the game asks all 71
  h.prefs().setFloat("TimePerQuestion", 1);
  h.startFromMenu();
  h.waitForFirstQuestion();
  ASSERT_EQ(h.quiz()->TotalQuestionsEnteredByPlayer, 71);
  std::set<std::string> seen;
  for (int i = 0; i < 71; ++i) {
    std::string shown = h.text("QuestionView");
    std::string prefix = std::to_string(i + 1) + ": ";
    ASSERT_TRUE(shown.starts_with(prefix)) << shown;
    EXPECT_TRUE(seen.insert(shown.substr(prefix.size())).second) << shown;
    h.tap(opt(h.correctOption()));
    h.advance(i == 0 ? 3 + 1.5 : 2 + 1.5);
  }
  EXPECT_EQ(seen.size(), 71u);
  EXPECT_EQ(h.prefs().getInt("PlayerScore"), 7100);
  EXPECT_EQ(h.prefs().getInt("TotalQuestions"), 71) << "the results read the number really asked";
  expectResults(h, "71/71", 7100);
}

TEST(QuizGame, AnUnusableBankShowsAMessageWithTheWayBackAndCostsNothing) {
  struct Case {
    const char* what;
    std::optional<std::string> text;  // none: no bank file at all
    std::string reason;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "missing"},
      {"damaged", std::string(R"({"questionInJson":[{"TheQuestion":"Q)"), "not valid JSON"},
      {"too short", test::syntheticBank(70), "holds 70 questions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::BankFolder assets(c.text ? &*c.text : nullptr);
    test::QuizAppOptions o;
    o.assetDir = assets.path();
    QuizApp h(o);
    int coins = h.prefs().getInt("coin");
    if (h.active("rateasObj")) h.tap("ClickOnLaterBtn");
    h.tap("SelectYourMood(1)");
    h.tap("OnQuizButtonClicked");
    {
      CurrentAppScope scope(h.app());
      MainMenu1::Instace()->CallCoumputerGame();
    }
    for (int i = 0; i < 100 && h.scene() != "QuizGameSinglePlayer"; ++i) h.advance(0.1);
    ASSERT_EQ(h.scene(), "QuizGameSinglePlayer");
    h.advance(3);
    EXPECT_TRUE(h.active("QuestionBankErrorPanel"));
    // The player reads what to do; the reason, with the file it concerns, goes to the log.
    EXPECT_EQ(h.text("QuestionBankErrorText"), QuizGameSinglePlayer::kQuestionBankAdvice);
    bool logged = false;
    for (auto& line : h.app().debugLog().lines())
      logged = logged ||
               (line.text.find(c.reason) != std::string::npos && line.text.find("JSONTextEnglish") != std::string::npos);
    EXPECT_TRUE(logged) << "the reason " << c.reason;
    EXPECT_FALSE(h.quiz()->IsGameStarted);
    EXPECT_EQ(h.get("TimerFill")["fill"].get<double>(), 1.0) << "nothing counts down behind the message";
    // The message covers the board: a tap lands on it, not on an option.
    EXPECT_EQ(h.tap("Option4")["hit"], "QuestionBankErrorPanel");
    EXPECT_EQ(h.prefs().getInt("coin"), coins) << "no fee for a game that never starts";
    h.tap("OnBackToMenuClicked");
    h.advance(0.1);
    EXPECT_EQ(h.scene(), "MainMenu 1");
    CurrentAppScope scope(h.app());
    EXPECT_FALSE(AudioManager::instance()->isCreateDummyOnlinePlayer) << "the next game is a plain one again";
  }
}

}  // namespace
}  // namespace zx
