// The preference store keeps every write across a crash, answers reads of another type with the default,
// and never takes the app down with a damaged file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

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

// Runs SQL on a store file as another program (or a damaged disk) might have left it.
void runSql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << "\n" << sql;
  sqlite3_free(err);
  sqlite3_close(db);
}

TEST(Prefs, RowsThatCannotBeReadAreSkippedAndNamedAndTheRestIsKept) {
  struct Case {
    const char* what;
    std::string sql;     // run on a store holding coin = 12345
    std::string notice;  // part of the opening notice
  };
  const Case cases[] = {
      {"a row without a key", "INSERT INTO prefs VALUES (NULL, 1, 7)", "a row without a key"},
      {"a key that is not text", "INSERT INTO prefs VALUES (x'00ff', 1, 7)", "a row whose key is bytes"},
      {"an unknown kind", "INSERT INTO prefs VALUES ('later', 9, 'x')", "\"later\" has a kind of value this version does not know"},
      {"text under an int", "INSERT INTO prefs VALUES ('HighScore', 1, 'lots')", "\"HighScore\" should hold a 32-bit whole number but holds text"},
      {"an int beyond 32 bits", "INSERT INTO prefs VALUES ('big', 1, 99999999999)", "holds a larger one"},
      {"no value for a string", "INSERT INTO prefs VALUES ('NewName', 3, NULL)", "\"NewName\" should hold text but holds nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    Prefs(dir.path()).setInt("coin", 12345);
    runSql(dir.path() + "/prefs.sqlite3", c.sql);
    std::string notice;
    Prefs p(dir.path(), &notice);
    EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
    EXPECT_NE(notice.find("skipped 1 row"), std::string::npos) << notice;
    EXPECT_EQ(p.getInt("coin"), 12345);
    EXPECT_EQ(p.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/prefs.sqlite3.corrupt-1")) << "the file stays where it is";
    // A value written over the odd row replaces it.
    EXPECT_TRUE(p.setInt("HighScore", 3));
  }
}

TEST(Prefs, ATableOfAnotherLayoutIsMovedAsideLikeADamagedFile) {
  const char* layouts[] = {
      "DROP TABLE prefs; CREATE TABLE prefs (name TEXT, data)",                          // no column kind
      "DROP TABLE prefs; CREATE TABLE prefs (key TEXT, kind INTEGER, value)",             // no unique key
      "DROP TABLE prefs; CREATE TABLE other (x); CREATE VIEW prefs AS SELECT 'k' AS key, 1 AS kind, 2 AS value",
  };
  for (const char* sql : layouts) {
    SCOPED_TRACE(sql);
    test::TempDir dir;
    Prefs(dir.path()).setInt("coin", 12345);
    runSql(dir.path() + "/prefs.sqlite3", sql);
    std::string notice;
    {
      Prefs p(dir.path(), &notice);
      EXPECT_NE(notice.find("cannot use"), std::string::npos) << notice;
      EXPECT_NE(notice.find("moved to " + dir.path() + "/prefs.sqlite3.corrupt-1"), std::string::npos) << notice;
      EXPECT_TRUE(p.setInt("coin", 2000));
    }
    EXPECT_EQ(Prefs(dir.path()).getInt("coin"), 2000);
  }
}

// The page numbers of a table's leaves (or an index's), from SQLite's own page statistics.
std::vector<int> leafPages(const std::string& file, const std::string& name) {
  std::vector<int> pages;
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY pageno", -1, &s, nullptr);
  sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(s) == SQLITE_ROW) pages.push_back(sqlite3_column_int(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return pages;
}

void overwritePage(const std::string& file, int page) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(std::streamoff(page - 1) * 4096);
  std::string garbage(4096, '\xAA');
  f.write(garbage.data(), std::streamsize(garbage.size()));
}

TEST(Prefs, ADamagedPageCostsOnlyTheValuesOnIt) {
  struct Case {
    const char* what;
    std::string object;  // whose leaf page is damaged
    int leaf;            // which of its leaves (by page order)
    size_t lost;         // values that cannot come back
  };
  const Case cases[] = {
      {"a page of the key index", "sqlite_autoindex_prefs_1", 0, 0},
      {"a page of the table itself", "prefs", 1, 0},  // lost: counted below, the page's rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    std::string file = dir.path() + "/prefs.sqlite3";
    constexpr int kLevels = 300;
    {
      Prefs p(dir.path());
      p.setInt("coin", 12345);  // the first row: on the first leaf of the table
      for (int i = 0; i < kLevels; ++i) p.setString("Level" + std::to_string(1000 + i), std::string(40, 'x'));
    }
    auto pages = leafPages(file, c.object);
    ASSERT_GT(pages.size(), size_t(c.leaf));
    overwritePage(file, pages[size_t(c.leaf)]);

    std::string notice;
    Prefs p(dir.path(), &notice);
    EXPECT_NE(notice.find("was damaged"), std::string::npos) << notice;
    EXPECT_TRUE(std::filesystem::exists(file + ".corrupt-1"));
    EXPECT_EQ(p.getInt("coin"), 12345) << "the coins were not on the damaged page";
    size_t kept = p.size();
    if (c.object == "prefs") {
      EXPECT_LT(kept, size_t(kLevels + 1)) << "the damaged page's rows are gone";
      EXPECT_GT(kept, size_t(kLevels / 2)) << "the rows after the damaged page came back through the key index";
    } else {
      EXPECT_EQ(kept, size_t(kLevels + 1));
    }
    EXPECT_NE(notice.find("with the " + std::to_string(kept) + " values that could still be read"), std::string::npos)
        << notice;
    // The recovered values are in the fresh file, not only in memory.
    EXPECT_EQ(Prefs(dir.path()).size(), kept);
  }
}

TEST(Prefs, AnUnusableDataDirectoryIsAFatalError) {
  test::TempDir dir;
  std::string blocker = dir.path() + "/file";
  std::ofstream(blocker) << "x";
  EXPECT_THROW(Prefs(blocker + "/data"), FatalError);
}

}  // namespace
}  // namespace zx
