// The quiz online with whole apps on the in-memory room service and one virtual clock: two to four
// players meet by random search and answer the master's questions, tapping the options as players do,
// to the paid results; the master's start and pace; events the game refuses; and masters and other
// players who leave.
#include <gtest/gtest.h>

#include <set>

#include "party/quiz/quiz_game_multi_player.h"
#include "party/quiz/quiz_rules.h"
#include "support/party_online.h"

namespace zx {
namespace {

using test::OnlineTable;

constexpr const char* kScene = "QuizGameMultiPlayer";

class QuizOnline {
 public:
  explicit QuizOnline(int players) : t(players) {}
  OnlineTable t;

  // Meets in the quiz; a master's game of `questions` questions of `seconds` each when given (the menu
  // stores 10 and 10); with `everyone`, every device would choose the same (a new master's game).
  void meet(int questions = 0, float seconds = 0, bool everyone = false) {
    t.openOnline("OnQuizButtonClicked");
    for (size_t i = 0; i < (everyone ? t.size() : 1); ++i) {
      if (questions) t[i].app().prefs().setInt("TotalQuestions", questions);
      if (seconds > 0) t[i].app().prefs().setFloat("TimePerQuestion", seconds);
    }
    std::string count = "SelectionPlayerButton(" + std::to_string(t.size()) + ")";
    for (size_t i = 0; i < t.size(); ++i) t[i].tap(count);
    t[0].tap("OnclickPlayButton");
    t.advance(1.0);
    for (size_t i = 1; i < t.size(); ++i) t[i].tap("OnclickPlayButton");
    ASSERT_TRUE(t.advanceUntil([&] { return test::allIn(t, kScene); }, 30));
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i].app().rooms().isMasterClient()) master = i;
  }
  QuizGameMultiPlayer& quiz(size_t i) { return *t[i].app().world().findComponent<QuizGameMultiPlayer>(); }
  bool open(size_t i) { return t[i].scene() == kScene && t[i].get("Option1").value("interactable", false); }
  // The question label of player i ("3: What …").
  std::string question(size_t i) { return t[i].text("QuestionView"); }
  bool shows(size_t i, int number) { return question(i).rfind(std::to_string(number) + ": ", 0) == 0; }
  // Waits until every player still in the quiz has question `number` up and open.
  bool waitForQuestion(int number, double limit = 30) {
    return t.advanceUntil(
        [&] {
          for (size_t i = 0; i < t.size(); ++i)
            if (t[i].scene() == kScene && !(shows(i, number) && open(i))) return false;
          return true;
        },
        limit);
  }
  void answer(size_t i, bool right) {
    int k = correctOptionOf(quiz(i).QuestionList.at(quiz(i).CurrentQuestionIndex));
    t[i].tap("Option" + std::to_string(right ? k : k % 4 + 1));
  }

  size_t master = 0;
};

// ---- whole games --------------------------------------------------------------------------------------

class QuizOnlineGame : public ::testing::TestWithParam<int> {};

TEST_P(QuizOnlineGame, FromTheSearchToThePaidResults) {
  const int players = GetParam();
  QuizOnline q(players);
  q.meet();
  q.t.advance(0.1);
  for (size_t i = 0; i < q.t.size(); ++i) EXPECT_EQ(test::coins(q.t[i]), 1500) << "the entry fee";
  EXPECT_TRUE(q.t[1].active("WaitingPanel")) << "while the master picks the questions";
  std::vector<int> right(size_t(players), 0);
  std::vector<std::vector<int>> asked(q.t.size());
  for (int n = 1; n <= 10; ++n) {
    ASSERT_TRUE(q.waitForQuestion(n)) << "question " << n;
    for (size_t i = 0; i < q.t.size(); ++i) asked[i].push_back(q.quiz(i).CurrentQuestionIndex);
    // Player i answers right unless (n + i) is a multiple of 3; the last player never answers.
    for (size_t i = 0; i + 1 < q.t.size(); ++i) {
      bool r = (n + int(i)) % 3 != 0;
      q.answer(i, r);
      right[i] += r;
    }
    q.t.advance(0.2);
    // The others see who answered, not what.
    for (size_t i = 0; i + 1 < q.t.size(); ++i) EXPECT_EQ(q.quiz(q.t.size() - 1).answered().count(test::actorOf(q.t[i])), 1u);
  }
  // The same questions in the same order everywhere, none twice.
  for (size_t i = 1; i < q.t.size(); ++i) EXPECT_EQ(asked[i], asked[0]) << "player " << i;
  EXPECT_EQ(std::set<int>(asked[0].begin(), asked[0].end()).size(), 10u);
  test::toPaidResults(q.t, 20);
  int best = *std::max_element(right.begin(), right.end());
  for (size_t i = 0; i < q.t.size(); ++i) {
    EXPECT_EQ(test::handedOver(q.t[i]), 100 * right[i]) << "player " << i;
    EXPECT_EQ(q.t[i].app().prefs().getInt("TotalQuestions"), 10);
    if (right[i] < best) {
      EXPECT_EQ(q.t[i].text("winnerTitleText"), "You Lost") << i;
    }
  }
  test::expectPotSharedOut(q.t, players);
}

INSTANTIATE_TEST_SUITE_P(Players, QuizOnlineGame, ::testing::Values(2, 3, 4));

// ---- the master's start and pace ----------------------------------------------------------------------

TEST(QuizOnline, TheOthersTakeTheMastersCountAndTimeAndShowTenUntilTheCountArrives) {
  QuizOnline q(2);
  q.meet(3, 4);
  size_t other = 1 - q.master;
  q.t.advance(0.05);
  EXPECT_EQ(q.t[other].text("RightCircleText"), "10");
  ASSERT_TRUE(q.waitForQuestion(1));
  EXPECT_EQ(q.t[other].text("RightCircleText"), "3");
  EXPECT_EQ(q.t[other].app().prefs().getInt("TotalQuestions"), 3);
  EXPECT_FLOAT_EQ(q.quiz(other).TimerMax, 5);
  ASSERT_TRUE(q.waitForQuestion(2, 7));
  ASSERT_TRUE(q.waitForQuestion(3, 7));
  ASSERT_TRUE(q.t.advanceUntil([&] { return test::allIn(q.t, "WinnersMultiPlayer"); }, 10));
}

TEST(QuizOnline, AnUnansweredQuestionShowsItsAnswerAndScoresNothing) {
  QuizOnline q(2);
  q.meet(2, 3);
  size_t other = 1 - q.master;
  ASSERT_TRUE(q.waitForQuestion(1));
  int k = correctOptionOf(q.quiz(other).QuestionList.at(q.quiz(other).CurrentQuestionIndex));
  // To the other device's own time-out, which trails the master's.
  ASSERT_TRUE(q.t.advanceUntil([&] { return q.quiz(other).CurrentTime <= 0 || q.shows(other, 2); }, 6));
  if (!q.shows(other, 2)) {
    EXPECT_EQ(q.t[other].get("Option" + std::to_string(k)).value("sprite", ""), q.quiz(other).CorrectAnswerSprite);
    EXPECT_TRUE(q.t[other].active("TimesUp"));
    // A tap after the time-out does nothing.
    q.t[other].tap("Option" + std::to_string(k));
    EXPECT_EQ(q.quiz(other).PlayerScore, 0);
  }
  ASSERT_TRUE(q.waitForQuestion(2));
  EXPECT_EQ(q.quiz(other).PlayerScore, 0);
  EXPECT_EQ(q.t[other].text("ScoreText"), "Score: 0");
}

TEST(QuizOnline, TheOptionsOpenWithTheTextsOfTheNewQuestion) {
  QuizOnline q(2);
  q.meet(2, 3);
  ASSERT_TRUE(q.waitForQuestion(1));
  std::string first = q.question(q.master);
  // The master moves on at its time-out; the new texts come half a second later.
  ASSERT_TRUE(q.t.advanceUntil([&] { return q.quiz(q.master).TotalQuestionsAsked == 2; }, 6));
  EXPECT_EQ(q.question(q.master), first);
  EXPECT_FALSE(q.open(q.master)) << "no option opens under the old question's texts";
  ASSERT_TRUE(q.waitForQuestion(2, 1));
}

// Events the game does not take: from the wrong sender, of the wrong kind, or beyond sense.
struct Refused {
  const char* why;
  bool fromMaster;
  uint8_t code;
  net::Value content;
};
void PrintTo(const Refused& r, std::ostream* os) { *os << r.why; }

class QuizOnlineRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(QuizOnlineRefuses, TheEventChangesNothing) {
  const Refused& r = GetParam();
  QuizOnline q(3);
  q.meet(3, 4);
  ASSERT_TRUE(q.waitForQuestion(1));
  size_t sender = r.fromMaster ? q.master : (q.master + 1) % 3;
  size_t watcher = (q.master + 2) % 3;
  int before = q.quiz(watcher).CurrentQuestionIndex;
  q.t[sender].app().rooms().raiseEvent(r.code, r.content);
  q.t.advance(0.1);
  QuizGameMultiPlayer& w = q.quiz(watcher);
  EXPECT_FALSE(w.IsCurrentQuestionIndexRcvd);
  EXPECT_FALSE(w.IsNextButtonClickedRcvd);
  EXPECT_EQ(w.CurrentQuestionIndex, before);
  EXPECT_FLOAT_EQ(w.TimerMax, 5);
  EXPECT_EQ(w.TotalQuestionsEnteredByMaster, 3);
  EXPECT_TRUE(q.shows(watcher, 1));
}

net::Value one(net::Value v) { return net::Value(net::Array{std::move(v)}); }

INSTANTIATE_TEST_SUITE_P(
    Events, QuizOnlineRefuses,
    ::testing::Values(
        Refused{"a question number from a player who is not the master", false, 2, one(net::Value::int32(5))},
        Refused{"a move on from a player who is not the master", false, 4, one(net::Value(true))},
        Refused{"a question number beyond the bank", true, 2, one(net::Value::int32(500))},
        Refused{"no time for a question", true, 1, one(net::Value(0.0f))},
        Refused{"an endless question", true, 1, one(net::Value(1e6f))},
        Refused{"a score shown on the results (a name and a number)", false, 0,
                net::Value(net::Array{net::Value("Guest1"), net::Value::int32(300)})}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- players who leave --------------------------------------------------------------------------------

enum class When { BeforeTheFirstQuestion, DuringAQuestion, BetweenMoveOnAndNextNumber, WhileTheResultsAreDue };
struct Leaving {
  const char* why;
  bool master;
  When when;
};
void PrintTo(const Leaving& l, std::ostream* os) { *os << l.why; }

class QuizOnlineLeaving : public ::testing::TestWithParam<Leaving> {};

TEST_P(QuizOnlineLeaving, TheOthersFinishTheQuizAndAreRanked) {
  const Leaving c = GetParam();
  QuizOnline q(3);
  q.meet(3, 4, true);
  size_t leaver = c.master ? q.master : (q.master + 1) % 3;
  std::vector<size_t> stay;
  for (size_t i = 0; i < 3; ++i)
    if (i != leaver) stay.push_back(i);
  auto leave = [&] { q.t[leaver].app().rooms().leaveRoom(); };
  switch (c.when) {
    case When::BeforeTheFirstQuestion:
      q.t.advance(0.5);  // the master has sent the time and the count, not the first question
      leave();
      break;
    case When::DuringAQuestion:
      ASSERT_TRUE(q.waitForQuestion(2, 8));
      q.t.advance(1);
      leave();
      break;
    case When::BetweenMoveOnAndNextNumber:
      ASSERT_TRUE(q.waitForQuestion(1));
      // The master says the question is over and is gone before it names the next one.
      q.t[leaver].app().rooms().raiseEvent(QuizGameMultiPlayer::SEND_NEXT_BUTTON_CLICKED_EVENT,
                                           one(net::Value(true)));
      leave();
      break;
    case When::WhileTheResultsAreDue:
      ASSERT_TRUE(q.waitForQuestion(3, 16));
      ASSERT_TRUE(q.t.advanceUntil([&] { return q.quiz(leaver).IsGameEnded; }, 8));
      leave();
      break;
  }
  // What the two left see from then on: each question up, by its running number and its number.
  std::vector<std::vector<std::pair<int, int>>> seen(3);
  auto note = [&] {
    for (size_t i : stay) {
      if (q.t[i].scene() != kScene || !q.open(i)) continue;
      std::pair<int, int> up{std::atoi(q.question(i).c_str()), q.quiz(i).CurrentQuestionIndex};
      if (seen[i].empty() || seen[i].back() != up) seen[i].push_back(up);
    }
    return q.t[stay[0]].scene() == "WinnersMultiPlayer" && q.t[stay[1]].scene() == "WinnersMultiPlayer";
  };
  q.t.advanceUntil(note, 25);
  EXPECT_EQ(seen[stay[0]], seen[stay[1]]) << "the same questions in the same order";
  ASSERT_FALSE(seen[stay[0]].empty());
  std::set<int> numbers;
  for (size_t n = 0; n < seen[stay[0]].size(); ++n) {
    EXPECT_EQ(seen[stay[0]][n].first, seen[stay[0]][0].first + int(n)) << "every question is put up, in turn";
    numbers.insert(seen[stay[0]][n].second);
  }
  EXPECT_EQ(seen[stay[0]].back().first, 3) << "to the last question";
  EXPECT_EQ(numbers.size(), seen[stay[0]].size()) << "none twice";
  ASSERT_TRUE(q.t.advanceUntil(
      [&] { return q.t[stay[0]].scene() == "WinnersMultiPlayer" && q.t[stay[1]].scene() == "WinnersMultiPlayer"; }, 20))
      << "nobody waits for the one who left";
  q.t.advance(2.5);
  for (size_t i : stay) {
    EXPECT_FALSE(q.t[i].text("winnerTitleText").empty());
    EXPECT_FALSE(q.t[i].active("Winner3"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    WhoAndWhen, QuizOnlineLeaving,
    ::testing::Values(Leaving{"the master before the first question", true, When::BeforeTheFirstQuestion},
                      Leaving{"the master during a question", true, When::DuringAQuestion},
                      Leaving{"the master between moving on and naming the next question", true,
                              When::BetweenMoveOnAndNextNumber},
                      Leaving{"the master while the results are due", true, When::WhileTheResultsAreDue},
                      Leaving{"another player during a question", false, When::DuringAQuestion}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(QuizOnline, APlayerLeftAloneGetsTheFeeBackAndTheClockStops) {
  QuizOnline q(2);
  q.meet(3, 4);
  ASSERT_TRUE(q.waitForQuestion(1));
  size_t other = 1 - q.master;
  int before = test::coins(q.t[other]);
  q.t[q.master].app().rooms().leaveRoom();
  q.t.advance(0.3);
  EXPECT_TRUE(q.t[other].active("EveryoneLeftPanel"));
  EXPECT_EQ(test::coins(q.t[other]), before + 500);
  EXPECT_FALSE(q.open(other));
  q.t.advance(20);
  EXPECT_EQ(q.t[other].scene(), kScene) << "no results for a game nobody else played";
  EXPECT_TRUE(q.shows(other, 1));
}

}  // namespace
}  // namespace zx
