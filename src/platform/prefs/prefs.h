#pragma once
// The device-local preference store: typed int, float and string values by key, kept in SQLite at
// <data-dir>/prefs.sqlite3. Reads come from memory; every write is committed at once (write-ahead log), so
// a coin credited just before a crash is not lost. Reading a key with another type than it holds answers
// the default.
//
// The store never loses a value without saying so:
// - A row it cannot read (no key, an unknown kind, a value of the wrong type) is skipped and named in the
//   opening notice; the row stays in the file untouched.
// - A damaged file, or one whose table has another layout, is moved aside (prefs.sqlite3.corrupt-N) and a
//   fresh store is started. From a damaged file it first keeps every value SQLite can still read: the rows
//   a scan of the table still yields and the rows its key index still points to.
// - A write that does not reach the disk (a full disk, say) is tried again at once; if it still fails the
//   value stays in memory, `saveTrouble` tells the app once, and every later write (and a retry every two
//   seconds of the app's time) tries again until the disk takes it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/signal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zx {

enum class PrefType { None, Int, Float, String };
const char* prefTypeName(PrefType t);  // "none", "int", "float", "string"

class Prefs {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  // Opens (or creates) the store in `dataDir`. What the opening had to mend (rows skipped, a damaged file
  // moved aside, values recovered from it) is described in *notice; a directory that cannot be created or
  // written throws FatalError. An empty dataDir keeps everything in memory only (tests).
  explicit Prefs(const std::string& dataDir, std::string* notice = nullptr);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int32_t getInt(std::string_view key, int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0) const;
  std::string getString(std::string_view key, std::string_view def = "") const;
  // Each change is held in memory at once; the result says whether it (and every change still waiting)
  // reached the disk.
  bool setInt(std::string_view key, int32_t value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key) const;
  bool deleteKey(std::string_view key);
  bool deleteAll();

  PrefType typeOf(std::string_view key) const;
  std::optional<Value> get(std::string_view key) const;
  const std::string& path() const { return path_; }
  size_t size() const { return values_.size(); }

  // ---- changes that did not reach the disk
  // True when the disk holds everything memory holds.
  bool allSaved() const { return unsaved_.empty() && !clearPending_; }
  // Why the last write failed, in words for the player ("the disk is full"); empty once all is saved.
  const std::string& saveProblem() const { return saveProblem_; }
  // Writes every change still waiting, in one transaction; true when nothing is left waiting.
  bool retryUnsaved();
  // Tries again on its own every two seconds of `now` (seconds), checked on every emit of `frames` (the
  // app's frames); both must outlive the store.
  void retryOnFrames(Signal<>* frames, std::function<double()> now);
  // Told when writes start to fail (again only after they have succeeded in between), with saveProblem().
  Signal<const std::string&> saveTrouble;

 private:
  struct Opened;
  void open(std::string* notice);
  Opened openAt();
  bool write(std::string_view key, std::optional<Value> value);
  bool stepWithRetry(sqlite3_stmt* statement);
  void bindUpsert(std::string_view key, const Value& value);
  bool flush();
  void noteFailure(int rc, const std::string& what);
  void noteSaved();
  void closeDb();
  void retryWhenDue();
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  // Keys whose memory state (a value, or none) has not reached the disk yet.
  std::set<std::string, std::less<>> unsaved_;
  bool clearPending_ = false;  // a deleteAll that has not reached the disk yet
  std::string saveProblem_;
  // The frames that drive the periodic retry, if any.
  Signal<>* frames_ = nullptr;
  Signal<>::Id frameHook_ = 0;
  std::function<double()> now_;
  double nextRetryAt_ = 0;
};

}  // namespace zx
