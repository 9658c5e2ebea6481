// The preference store keeps every write across a crash, answers reads of another type with the default,
// and never takes the app down with a damaged file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/app/app.h"
#include "platform/prefs/prefs.h"
#include "support/harness.h"

namespace zx {
namespace {

TEST(Prefs, ValuesAndTypesSurviveReopening) {
  test::TempDir dir;
  {
    Prefs p(dir.path());
    p.setInt("coin", 2000);
    p.setFloat("TimePerQuestion", 10.5f);
    p.setString("NewName", "Zoë");
    p.setInt("gone", 1);
    p.deleteKey("gone");
  }
  Prefs p(dir.path());
  EXPECT_EQ(p.getInt("coin"), 2000);
  EXPECT_FLOAT_EQ(p.getFloat("TimePerQuestion"), 10.5f);
  EXPECT_EQ(p.getString("NewName"), "Zoë");
  EXPECT_FALSE(p.hasKey("gone"));
  EXPECT_EQ(p.typeOf("coin"), PrefType::Int);
}

TEST(Prefs, ReadingAnotherTypeAnswersTheDefault) {
  Prefs p("");
  p.setString("HighScore", "12");
  p.setFloat("lang", 1.0f);
  EXPECT_EQ(p.getInt("HighScore", -1), -1);
  EXPECT_EQ(p.getString("lang", "none"), "none");
  EXPECT_EQ(p.getInt("missing"), 0);
  p.setInt("HighScore", 7);  // a write may change the type
  EXPECT_EQ(p.getInt("HighScore"), 7);
  p.deleteAll();
  EXPECT_EQ(p.size(), 0u);
}

TEST(Prefs, AWriteIsKeptWhenTheProcessDiesRightAfterIt) {
  test::TempDir dir;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto* p = new Prefs(dir.path());  // never closed: the process ends abruptly
    p->setInt("coin", 1500);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Prefs p(dir.path());
  EXPECT_EQ(p.getInt("coin"), 1500);
}

TEST(Prefs, ADamagedStoreIsMovedAsideAndAFreshOneStarts) {
  test::TempDir dir;
  std::string file = dir.path() + "/prefs.sqlite3";
  std::ofstream(file) << "this is not a database, just some bytes that got here somehow ..........";
  std::string notice;
  Prefs p(dir.path(), &notice);
  EXPECT_NE(notice.find("moved to"), std::string::npos) << notice;
  EXPECT_TRUE(std::filesystem::exists(file + ".corrupt-1"));
  p.setInt("coin", 5);
  Prefs again(dir.path());
  EXPECT_EQ(again.getInt("coin"), 5);
}

TEST(Prefs, AnUnusableDataDirectoryIsAFatalError) {
  test::TempDir dir;
  std::string blocker = dir.path() + "/file";
  std::ofstream(blocker) << "x";
  EXPECT_THROW(Prefs(blocker + "/data"), FatalError);
}

}  // namespace
}  // namespace zx
