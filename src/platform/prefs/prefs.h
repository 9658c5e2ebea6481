#pragma once
// The device-local preference store: typed int, float and string values by key, kept in SQLite at
// <data-dir>/prefs.sqlite3. Reads come from memory; every write is committed at once (write-ahead log), so
// a coin credited just before a crash is not lost. Reading a key with another type than it holds answers
// the default.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace zx {

enum class PrefType { None, Int, Float, String };
const char* prefTypeName(PrefType t);  // "none", "int", "float", "string"

class Prefs {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  // Opens (or creates) the store in `dataDir`. A corrupt store is moved aside (prefs.sqlite3.corrupt-N)
  // with a message in *notice and a fresh one is started; a directory that cannot be created or written
  // throws FatalError. An empty dataDir keeps everything in memory only (tests).
  explicit Prefs(const std::string& dataDir, std::string* notice = nullptr);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int32_t getInt(std::string_view key, int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0) const;
  std::string getString(std::string_view key, std::string_view def = "") const;
  void setInt(std::string_view key, int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  PrefType typeOf(std::string_view key) const;
  std::optional<Value> get(std::string_view key) const;
  const std::string& path() const { return path_; }
  size_t size() const { return values_.size(); }

 private:
  void open(std::string* notice);
  void write(std::string_view key, const Value& value);
  void exec(const char* sql);
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  // Keys whose last write did not reach the store; written again even when the value is unchanged.
  std::set<std::string, std::less<>> unsaved_;
};

}  // namespace zx
