// The automation protocol as outside tools use it: answers for every command, errors that keep the session
// going, and screenshots that are real pictures.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <vector>

#include "support/harness.h"

namespace zx {
namespace {

using nlohmann::json;
using test::Harness;

// Each bad line goes to a fresh Automation over the same app, so anything a case changed would
// carry into the next; the scene check after the loop shows the app is still where it began.
TEST(Automation, ErrorsAreAnswersAndTheSessionGoesOn) {
  Harness h;
  struct Case {
    std::string line;
    std::string error;  // part of the answer's error
  };
  const Case cases[] = {
      {"not json", "malformed command"},
      {"[1,2]", "JSON object"},
      {R"({"cmd":"fly"})", "unknown command: fly"},
      {R"({"cmd":"advance"})", "missing field: seconds"},
      {R"({"cmd":"advance","seconds":"5"})", "must be a number"},
      {R"({"cmd":"advance","seconds":-1})", "between"},
      {R"({"cmd":"tap","target":"NoSuchThing"})", "no active object named NoSuchThing"},
      {R"({"cmd":"tap","target":"NameDialog"})", "no active object"},
      {R"({"cmd":"key","key":"Hyper"})", "unknown key"},
      {R"({"cmd":"press","x":10,"y":10,"pointer":12})", "pointer must be a whole number from 0 to 9"},
      {R"({"cmd":"move","x":10,"y":10,"pointer":1.5})", "pointer must be"},
      {R"({"cmd":"type","target":"CoinsText","text":"x"})", "not an input field"},
      {R"({"cmd":"setpref","key":"coin","type":"int","value":1.5})", "whole number"},
      {R"({"cmd":"setpref","key":"coin","type":"int","value":99999999999})", "32-bit"},
      {R"({"cmd":"screenshot","path":"/nonexistent-dir/x.png"})", "screenshot failed"},
      {R"({"cmd":"screenshot","path":"/dev/full"})", "No space left on device"},
      {R"({"cmd":"screenshot","path":"/tmp/a\u0000/etc/x.png"})", "path must not contain a NUL byte"},
      {"", "empty command line"},
      {" \t ", "empty command line"},
  };
  for (const Case& c : cases) {
    auto answer = json::parse(Automation(h.app()).handle(c.line));
    EXPECT_FALSE(answer["ok"]) << c.line;
    // value() gives an empty string when the answer has no error field, so a missing message fails
    // the search instead of throwing.
    EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << c.line << " -> " << answer.dump();
  }
  EXPECT_EQ(h.scene(), "MainMenu 1");
}

TEST(Automation, GetFindPrefAndRecords) {
  Harness h;
  // Inactive objects can be read and found, not tapped.
  auto dialog = h.get("NameDialog");
  EXPECT_FALSE(dialog["active"]);
  EXPECT_EQ(dialog["path"], "DialogCanvas/NameDialog");
  auto found = h.ok({{"cmd", "find"}, {"name", "RPSPlayMode"}})["objects"];
  EXPECT_EQ(found.size(), 2u);  // the mode panel and the loading screen's picture
  h.ok({{"cmd", "setpref"}, {"key", "lang"}, {"type", "string"}, {"value", "x"}});
  auto pref = h.ok({{"cmd", "pref"}, {"key", "lang"}});
  EXPECT_EQ(pref["type"], "string");
  // Setting the type to none clears the pref: the read that follows reports none, where it
  // reported string before.
  h.ok({{"cmd", "setpref"}, {"key", "lang"}, {"type", "none"}, {"value", nullptr}});
  EXPECT_EQ(h.ok({{"cmd", "pref"}, {"key", "lang"}})["type"], "none");
  auto log = h.ok({{"cmd", "log"}, {"since", 0}})["lines"];
  ASSERT_FALSE(log.empty());
  // since is exclusive: asked with the number of the last line it returns nothing, so a reader can
  // pass the last seq it saw and get no line twice.
  uint64_t last = log.back()["seq"];
  EXPECT_TRUE(h.ok({{"cmd", "log"}, {"since", last}})["lines"].empty());
  auto adv = h.ok({{"cmd", "advance"}, {"seconds", 0.5}});
  // Half a second is 30 frames, as advance runs 60 to the second.
  EXPECT_EQ(adv["frames"], 30);
  h.ok({{"cmd", "quit"}});
  EXPECT_TRUE(h.app().quitRequested());
}

TEST(Automation, TypedTextFollowsTheFieldsRules) {
  Harness h;
  h.closeRatePanel();
  h.tap("OpenNameDialog");
  // Dropping comes before counting: without \x01 and the tab the name is
  // AnnaLongNameThatGoesOnAndOn, and its first 16 characters are Anna, Long, Name and That at 4
  // each. Counting first would leave two fewer.
  auto typed = h.ok({{"cmd", "type"}, {"target", "playerName"}, {"text", "An\x01na\tLongNameThatGoesOnAndOn"}});
  EXPECT_EQ(typed["text"], "AnnaLongNameThat");  // control characters dropped, 16 characters at most
  EXPECT_EQ(h.text("playerName"), "AnnaLongNameThat");
}

TEST(Automation, ScreenshotIsARealPictureOfTheMenu) {
  Harness h;
  test::TempDir dir;
  std::string path = dir.path() + "/menu.png";
  auto a = h.ok({{"cmd", "screenshot"}, {"path", path}});
  EXPECT_EQ(a["width"], 540);
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 540);
  EXPECT_EQ(s->h, 960);
  // Not one flat colour: count the distinct colours along the middle row.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  std::set<uint32_t> colours;
  // RGBA32 has four bytes to a pixel, so each can be read as one uint32_t; pitch is the row length
  // in bytes, hence the division by 4 in the index.
  auto* px = static_cast<uint32_t*>(rgba->pixels);
  // Samples a grid of 115 rows by 108 columns, leaving out the top 100 rows and those from 900
  // down.
  for (int y = 100; y < 900; y += 7)
    for (int x = 0; x < 540; x += 5) colours.insert(px[y * (rgba->pitch / 4) + x]);
  EXPECT_GT(colours.size(), 50u);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
}

TEST(Automation, EveryLineOfTheRealProgramGetsExactlyOneAnswer) {
  test::TempDir dir;
  // Two commands on one line count as one malformed line and get a single error, so eight lines
  // give eight answers.
  const std::vector<std::string> lines = {"",  "   ", "\t", R"({"cmd":"scene"})", "{not json",
                                          R"({"cmd":"scene"} {"cmd":"scene"})", "\r", R"({"cmd":"quit"})"};
  std::string input = dir.path() + "/commands";
  {
    // The block closes the stream and so flushes the file before the shell reads it.
    std::ofstream in(input);
    for (auto& l : lines) in << l << "\n";
  }
  std::string cmd = std::string(ZX_BIN_DIR) + "/zarnimix --headless --control stdio --data-dir " + dir.path() +
                    "/data < " + input + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<json> answers;
  // An answer must fit in 4095 characters with its newline: fgets would split a longer one, and
  // json::parse would throw on the first piece.
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) answers.push_back(json::parse(buf));
  // pclose gives the shell's exit status, so this also checks that quit ends the program with 0.
  EXPECT_EQ(pclose(p), 0);
  ASSERT_EQ(answers.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    bool good = lines[i] == R"({"cmd":"scene"})" || lines[i] == R"({"cmd":"quit"})";
    EXPECT_EQ(answers[i]["ok"], good) << "line " << i << ": " << answers[i].dump();
  }
  EXPECT_EQ(answers[3]["scene"], "MainMenu 1");
  EXPECT_NE(answers[0]["error"].get<std::string>().find("empty command line"), std::string::npos);
}

}  // namespace
}  // namespace zx
