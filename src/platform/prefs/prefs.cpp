#include "platform/prefs/prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/fatal_error.h"
#include "platform/core/log.h"

namespace zx {

namespace fs = std::filesystem;

const char* prefTypeName(PrefType t) {
  switch (t) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
    case PrefType::None: break;
  }
  return "none";
}

namespace {
// Stored type tags: the column `kind` of the table.
constexpr int kInt = 1, kFloat = 2, kString = 3;

bool isCorruption(int rc) { return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB; }

std::string sqliteMessage(sqlite3* db, int rc) {
  return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}
}  // namespace

Prefs::Prefs(const std::string& dataDir, std::string* notice) {
  if (dataDir.empty()) return;  // memory only
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) throw FatalError("cannot create the data directory " + dataDir + ": " + ec.message());
  if (::access(dataDir.c_str(), W_OK | X_OK) != 0)
    throw FatalError("the data directory " + dataDir + " is not writable: " + std::strerror(errno));
  path_ = (fs::path(dataDir) / "prefs.sqlite3").string();
  open(notice);
}

Prefs::~Prefs() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  if (db_) sqlite3_close(db_);
}

void Prefs::exec(const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc != SQLITE_OK) throw rc;
}

void Prefs::open(std::string* notice) {
  // Two tries: the second after a corrupt file has been moved aside.
  for (int attempt = 0; attempt < 2; ++attempt) {
    values_.clear();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
      if (rc != SQLITE_OK) throw rc;
      sqlite3_busy_timeout(db_, 2000);
      exec("PRAGMA journal_mode=WAL");
      // NORMAL in WAL mode: a commit survives a crash of the app; only a power cut may take the last ones.
      exec("PRAGMA synchronous=NORMAL");
      exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
      sqlite3_stmt* read = nullptr;
      rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &read, nullptr);
      if (rc != SQLITE_OK) throw rc;
      while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
        switch (sqlite3_column_int(read, 1)) {
          case kInt: values_[key] = int32_t(sqlite3_column_int(read, 2)); break;
          case kFloat: values_[key] = float(sqlite3_column_double(read, 2)); break;
          case kString: {
            auto* t = sqlite3_column_text(read, 2);
            values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
            break;
          }
          default: break;  // a row this version does not know is left alone
        }
      }
      sqlite3_finalize(read);
      if (rc != SQLITE_DONE) throw rc;
      if (sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                  "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                             -1, &upsert_, nullptr) != SQLITE_OK ||
          sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK)
        throw sqlite3_errcode(db_);
      return;
    } catch (int code) {
      std::string message = sqliteMessage(db_, code);
      sqlite3_finalize(upsert_);
      sqlite3_finalize(remove_);
      upsert_ = remove_ = nullptr;
      sqlite3_close(db_);
      db_ = nullptr;
      if (!isCorruption(code) || attempt > 0)
        throw FatalError("cannot open the preference store " + path_ + ": " + message);
      // Keep the damaged file for inspection and start afresh.
      std::string aside;
      for (int n = 1;; ++n) {
        aside = path_ + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside)) break;
      }
      std::error_code ec;
      fs::rename(path_, aside, ec);
      if (ec) throw FatalError("the preference store " + path_ + " is damaged and cannot be moved aside: " + ec.message());
      fs::remove(path_ + "-wal", ec);
      fs::remove(path_ + "-shm", ec);
      std::string msg = "the preference store " + path_ + " was damaged (" + message + "); it was moved to " +
                        aside + " and a fresh store was started";
      if (notice) *notice = msg;
    }
  }
}

void Prefs::write(std::string_view key, const Value& value) {
  // Screens store their settings each time they open; a value already held costs no commit.
  auto held = values_.find(key);
  if (held != values_.end() && held->second == value && !unsaved_.contains(key)) return;
  values_.insert_or_assign(std::string(key), value);
  if (!db_) return;
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
  if (auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(upsert_, 2, kInt);
    sqlite3_bind_int(upsert_, 3, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(upsert_, 2, kFloat);
    sqlite3_bind_double(upsert_, 3, double(*f));
  } else {
    auto& s = std::get<std::string>(value);
    sqlite3_bind_int(upsert_, 2, kString);
    sqlite3_bind_text(upsert_, 3, s.data(), int(s.size()), SQLITE_TRANSIENT);
  }
  int rc = sqlite3_step(upsert_);
  if (rc == SQLITE_DONE) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    return;
  }
  unsaved_.emplace(key);
  logError("preference write failed for " + std::string(key) + ": " + sqlite3_errmsg(db_));
}

int32_t Prefs::getInt(std::string_view key, int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

void Prefs::setInt(std::string_view key, int32_t value) { write(key, value); }
void Prefs::setFloat(std::string_view key, float value) { write(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  if (!db_) return;
  sqlite3_reset(remove_);
  sqlite3_bind_text(remove_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(remove_) != SQLITE_DONE)
    logError("preference delete failed for " + std::string(key) + ": " + sqlite3_errmsg(db_));
}

void Prefs::deleteAll() {
  values_.clear();
  if (!db_) return;
  char* err = nullptr;
  if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, &err) != SQLITE_OK) {
    logError(std::string("clearing the preference store failed: ") + (err ? err : "?"));
    sqlite3_free(err);
  }
}

PrefType Prefs::typeOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return PrefType::None;
  switch (it->second.index()) {
    case 0: return PrefType::Int;
    case 1: return PrefType::Float;
    default: return PrefType::String;
  }
}

std::optional<Prefs::Value> Prefs::get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace zx
