// A whole seeded quiz against the clock, played headless through the automation commands in-process:
// from the menu through the loading screen and ten questions (right, wrong and one left to time out) to
// the filled results screen. Goal: 50 ms or less of wall time for the whole game, however many game
// seconds it spans. Run: build/bin/bench_quiz_single_game
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <map>
#include <stdexcept>

#include "party/quiz/question_bank.h"
#include "platform/render/renderer.h"
#include "support/game_driver.h"

namespace {

using nlohmann::json;
using zx::bench::GameDriver;

// Question text -> the number of the option holding its answer, from the shipped bank.
const std::map<std::string, int>& answers() {
  static const std::map<std::string, int> table = [] {
    std::map<std::string, int> t;
    std::ifstream in(std::string(ZX_ASSET_DIR) + "/quiz/JSONTextEnglish.txt");
    json bank = json::parse(in);
    for (auto& r : bank["questionInJson"])
      for (int k = 1; k <= 4; ++k)
        if (r["Option" + std::to_string(k)] == r["TheAnswer"]) t[r["TheQuestion"]] = k;
    return t;
  }();
  return table;
}

// The results screen filled in (it shows its slots 2 s after it starts); returns the game time then.
double waitForResults(GameDriver& a) {
  if (a.scene() != "WinnersSinglePlayer") throw std::runtime_error("no results screen");
  while (true) {
    json r = a.advance(0.25);
    if (!a.text("Winner1NameText").empty()) return r["time"];
  }
}

// Plays one game; returns the game seconds it took.
double playOneGame(GameDriver& a) {
  a.closeRatePanel();
  a.playVsComputer("OnQuizButtonClicked");
  while (a.scene() != "QuizGameSinglePlayer") a.advance(0.25);
  a.advance(0.5);
  double t = 0;
  for (int i = 0; i < 10; ++i) {
    std::string shown = a.get("QuestionView")["text"];
    std::string question = shown.substr(shown.find(": ") + 2);
    int right = answers().at(question);
    if (i != 5) {  // the sixth is left to time out
      int k = i % 3 == 1 ? right % 4 + 1 : right;
      a.tap("Option" + std::to_string(k));
    }
    // Wait for the next question (or, after the last, for the hand-over).
    while (true) {
      t = a.advance(0.5)["time"];
      if (a.cmd({{"cmd", "pref"}, {"key", "PlayerScore"}})["type"] != "none") return waitForResults(a);
      if (a.get("QuestionView")["text"] != shown) break;
    }
  }
  return t;
}

void BM_QuizSingleGameMenuToResults(benchmark::State& state) {
  answers();
  double gameSeconds = 0;
  for (auto _ : state) {
    GameDriver a(zx::bench::headlessOptions(1));
    auto begin = std::chrono::steady_clock::now();
    gameSeconds = playOneGame(a);
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
  }
  state.counters["game_s"] = gameSeconds;
  state.counters["frames"] = gameSeconds * 60;
}
BENCHMARK(BM_QuizSingleGameMenuToResults)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with the app's start (menu built, first frame) counted in.
void BM_QuizSingleGameFromAppStart(benchmark::State& state) {
  answers();
  for (auto _ : state) {
    GameDriver a(zx::bench::headlessOptions(1));
    benchmark::DoNotOptimize(playOneGame(a));
  }
}
BENCHMARK(BM_QuizSingleGameFromAppStart)->Unit(benchmark::kMillisecond);

// One frame of the quiz board drawn by the software renderer at 540x960, a question up and the timer running.
void BM_SoftwareRenderedQuizFrame(benchmark::State& state) {
  zx::AppOptions o;
  o.headless = true;
  o.seed = 1;
  o.dataDir = ":memory:";
  o.firstScene = "QuizGameSinglePlayer";
  auto app = zx::createApp(o);
  auto renderer = zx::makeOffscreenRenderer(540, 960);
  app->setRenderer(renderer.get());
  app->runFrames(60);
  app->draw();  // paint and cache the pictures once, as the first frame on screen does
  for (auto _ : state) {
    app->frame(1.0 / 60.0);
    app->draw();
  }
}
BENCHMARK(BM_SoftwareRenderedQuizFrame)->Unit(benchmark::kMillisecond);

// What a quiz scene would pay at its start if the bank were parsed each time instead of once a process.
void BM_QuestionBankParse(benchmark::State& state) {
  std::ifstream in(std::string(ZX_ASSET_DIR) + "/quiz/JSONTextEnglish.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) benchmark::DoNotOptimize(zx::parseQuestionBank(text, 71));
}
BENCHMARK(BM_QuestionBankParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
