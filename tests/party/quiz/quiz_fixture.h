#pragma once
// A whole app for the quiz tests, driven through the automation protocol, with its own data folder and,
// where a test needs one, its own asset folder (a broken or short question bank).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>

#include "app/app_setup.h"
#include "party/quiz/quiz_game_single_player.h"
#include "party/quiz/quiz_rules.h"
#include "platform/automation/automation.h"
#include "platform/app/app.h"
#include "platform/prefs/prefs.h"
#include "support/harness.h"

namespace zx::test {

struct QuizAppOptions {
  uint32_t seed = 7;
  std::string assetDir;  // empty: the shipped assets
  std::string webServiceBase;  // empty: the default setting
};

class QuizApp {
 public:
  explicit QuizApp(QuizAppOptions o = {}) {
    AppOptions opts;
    opts.headless = true;
    opts.seed = o.seed;
    opts.clockStart = Clock::parse("2026-12-23T10:00:00");
    opts.dataDir = data_.path();
    opts.assetDir = o.assetDir;
    opts.settings.webServiceBase = o.webServiceBase.empty() ? "none" : o.webServiceBase;
    // Only the question bank is asked of a test's web server.
    opts.settings.adService = opts.settings.analyticsCollector = "none";
    opts.settings.notificationBus = "none";
    app_ = createApp(opts);
    automation_ = std::make_unique<Automation>(*app_);
  }
  ~QuizApp() {
    automation_.reset();
    app_.reset();
  }

  App& app() { return *app_; }
  const std::string& dataDir() const { return data_.path(); }

  nlohmann::json cmd(const nlohmann::json& c) { return nlohmann::json::parse(automation_->handle(c.dump())); }
  nlohmann::json ok(const nlohmann::json& c) {
    auto a = cmd(c);
    EXPECT_TRUE(a.value("ok", false)) << c.dump() << " -> " << a.dump();
    return a;
  }
  nlohmann::json tap(const std::string& target) { return ok({{"cmd", "tap"}, {"target", target}}); }
  nlohmann::json get(const std::string& target) { return ok({{"cmd", "get"}, {"target", target}}); }
  std::string text(const std::string& target) { return get(target).value("text", ""); }
  std::string sprite(const std::string& target) {
    auto s = get(target)["sprite"];
    return s.is_string() ? s.get<std::string>() : "";
  }
  bool active(const std::string& target) { return get(target).value("active", false); }
  bool interactable(const std::string& target) { return get(target).value("interactable", false); }
  void advance(double seconds) { ok({{"cmd", "advance"}, {"seconds", seconds}}); }
  std::string scene() { return ok({{"cmd", "scene"}})["scene"]; }
  bool logged(const std::string& line) { return app_->debugLog().contains(line); }
  int soundCount(const std::string& name) {
    int n = 0;
    for (auto& l : app_->soundLog().since(0)) n += l.text == name;
    return n;
  }
  Prefs& prefs() { return app_->prefs(); }

  QuizGameSinglePlayer* quiz() { return app_->world().findComponent<QuizGameSinglePlayer>(true); }

  // From the menu to the quiz, as a player: party games, quiz, against the computer, the loading screen.
  void startFromMenu() {
    if (active("rateasObj")) tap("ClickOnLaterBtn");
    tap("SelectYourMood(1)");
    tap("OnQuizButtonClicked");
    tap("OnClickVsComputer");
    for (int i = 0; i < 100 && scene() != "QuizGameSinglePlayer"; ++i) advance(0.1);
    ASSERT_EQ(scene(), "QuizGameSinglePlayer");
  }
  // Waits until the first question is up (0.3 s after the scene started).
  void waitForFirstQuestion() {
    for (int i = 0; i < 60 && !(quiz() && quiz()->IsGameStarted); ++i) advance(1.0 / 60);
    ASSERT_TRUE(quiz() && quiz()->IsGameStarted);
  }
  // The option (1-4) holding the current question's answer.
  int correctOption() {
    QuizGameSinglePlayer* q = quiz();
    return correctOptionOf(q->QuestionList.at(q->CurrentQuestionIndex));
  }

 private:
  TempDir data_;
  std::unique_ptr<App> app_;
  std::unique_ptr<Automation> automation_;
};

// An asset folder holding a question bank file with the given text (or none).
class BankFolder {
 public:
  explicit BankFolder(const std::string* text) {
    std::filesystem::create_directories(dir_.path() + "/quiz");
    if (text) std::ofstream(dir_.path() + "/quiz/JSONTextEnglish.txt", std::ios::binary) << *text;
  }
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

// A bank of `n` made-up records: question "Question p?" with the answer at a position that varies.
inline std::string syntheticBank(int n) {
  nlohmann::json list = nlohmann::json::array();
  for (int p = 1; p <= n; ++p) {
    std::string answer = "Right " + std::to_string(p);
    nlohmann::json r = {{"QuestionNumber", std::to_string(p)}, {"TheQuestion", "Question " + std::to_string(p) + "?"}};
    for (int k = 1; k <= 4; ++k)
      r["Option" + std::to_string(k)] = k == (p % 4) + 1 ? answer : "Wrong " + std::to_string(p) + "." + std::to_string(k);
    r["TheAnswer"] = answer;
    list.push_back(r);
  }
  return nlohmann::json{{"questionInJson", list}}.dump();
}

}  // namespace zx::test
