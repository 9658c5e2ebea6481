#include "platform/prefs/prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
// A write is tried this often before its value waits in memory for the next chance.
constexpr int kWriteAttempts = 2;
constexpr double kRetrySeconds = 2.0;
// Rows named one by one in the notice; the rest are counted.
constexpr size_t kNamedSkips = 5;

bool isCorruption(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

std::string sqliteMessage(sqlite3* db, int rc) {
  return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Why a write failed, as the player is told it.
std::string problemFor(int rc) {
  switch (rc & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return "the data folder cannot be written";
    default: return "the data folder cannot be written (" + std::string(sqlite3_errstr(rc)) + ")";
  }
}

const char* columnTypeName(int t) {
  switch (t) {
    case SQLITE_INTEGER: return "a whole number";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "bytes";
    default: return "nothing";
  }
}

// One row of the table read into a value, or why it cannot be: the rules of reading live here alone.
struct RowRead {
  std::string key;
  std::optional<Prefs::Value> value;
  std::string problem;  // set when value is empty
};

RowRead readRow(sqlite3_stmt* s) {
  RowRead r;
  int keyType = sqlite3_column_type(s, 0);
  if (keyType != SQLITE_TEXT) {
    r.problem = keyType == SQLITE_NULL ? "a row without a key" : std::string("a row whose key is ") + columnTypeName(keyType);
    return r;
  }
  r.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), size_t(sqlite3_column_bytes(s, 0)));
  auto named = [&](const std::string& why) { r.problem = "\"" + r.key.substr(0, 64) + "\" " + why; };
  int kind = sqlite3_column_type(s, 1) == SQLITE_INTEGER ? sqlite3_column_int(s, 1) : 0;
  int valueType = sqlite3_column_type(s, 2);
  switch (kind) {
    case kInt: {
      sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (valueType != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX)
        named(std::string("should hold a 32-bit whole number but holds ") +
              (valueType == SQLITE_INTEGER ? "a larger one" : columnTypeName(valueType)));
      else
        r.value = int32_t(v);
      break;
    }
    case kFloat:
      if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER)
        named(std::string("should hold a number but holds ") + columnTypeName(valueType));
      else
        r.value = float(sqlite3_column_double(s, 2));
      break;
    case kString:
      if (valueType != SQLITE_TEXT)
        named(std::string("should hold text but holds ") + columnTypeName(valueType));
      else
        r.value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                              size_t(sqlite3_column_bytes(s, 2)));
      break;
    default: named("has a kind of value this version does not know"); break;
  }
  return r;
}

// Reads the rows of a statement that yields (key, kind, value); stops at the first error and returns its code (SQLITE_DONE when every row was read).
template <class OnRow>
int readRows(sqlite3_stmt* s, OnRow&& onRow) {
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) onRow(readRow(s));
  return rc;
}

std::string describeSkips(const std::vector<std::string>& skipped) {
  std::string text = "the preference store skipped " + std::to_string(skipped.size()) +
                     (skipped.size() == 1 ? " row" : " rows") + " it cannot read (left in the file as they are): ";
  for (size_t i = 0; i < skipped.size() && i < kNamedSkips; ++i) text += (i ? "; " : "") + skipped[i];
  if (skipped.size() > kNamedSkips) text += "; and " + std::to_string(skipped.size() - kNamedSkips) + " more";
  return text;
}

// SQLite's check reports "*** in database main ***" and then one line per problem.
std::string oneLine(std::string text) {
  const std::string banner = "*** in database main ***";
  if (text.rfind(banner, 0) == 0) text.erase(0, banner.size());
  for (char& c : text)
    if (c == '\n') c = ' ';
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? "damaged" : text.substr(start);
}

std::string nextAsidePath(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string aside = path + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside)) return aside;
  }
}

// What SQLite can still read of a damaged store: every row a scan of the table yields before the damage,
// then every row its key index still points to, looked up one by one (a damaged page then costs only
// the rows on it).
std::map<std::string, Prefs::Value, std::less<>> salvage(const std::string& path) {
  std::map<std::string, Prefs::Value, std::less<>> found;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return found;
  }
  auto keep = [&](const RowRead& r) {
    if (r.value) found.emplace(r.key, *r.value);
  };
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) readRows(s, keep);
  sqlite3_finalize(s);
  s = nullptr;
  std::vector<sqlite3_int64> rowids;
  if (sqlite3_prepare_v2(db, "SELECT rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1 WHERE key IS NOT NULL", -1,
                         &s, nullptr) == SQLITE_OK)
    while (sqlite3_step(s) == SQLITE_ROW) rowids.push_back(sqlite3_column_int64(s, 0));
  sqlite3_finalize(s);
  s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs WHERE rowid = ?1", -1, &s, nullptr) == SQLITE_OK)
    for (sqlite3_int64 id : rowids) {
      sqlite3_reset(s);
      sqlite3_bind_int64(s, 1, id);
      if (sqlite3_step(s) == SQLITE_ROW) keep(readRow(s));
    }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return found;
}

}  // namespace

// The outcome of one attempt to open the file.
struct Prefs::Opened {
  enum class Kind { Ok, Damaged, Unusable } kind = Kind::Ok;
  std::string message;               // Damaged, Unusable: what SQLite said
  std::vector<std::string> skipped;  // Ok: rows that could not be read
};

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

void Prefs::retryOnFrames(Signal<>* frames, std::function<double()> now) {
  if (frames_) frames_->unsubscribe(frameHook_);
  frames_ = frames;
  now_ = std::move(now);
  if (frames_) frameHook_ = frames_->subscribe([this] { retryWhenDue(); });
}

Prefs::~Prefs() {
  if (frames_) frames_->unsubscribe(frameHook_);
  if (db_ && !allSaved() && !flush()) {
    std::string keys;
    for (auto& k : unsaved_) keys += (keys.empty() ? "" : ", ") + k;
    std::fprintf(stderr, "zarnimix: %zu preference %s could not be saved (%s)%s%s\n", unsaved_.size(),
                 unsaved_.size() == 1 ? "value" : "values", saveProblem_.c_str(), keys.empty() ? "" : ": ", keys.c_str());
  }
  closeDb();
}

void Prefs::closeDb() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

Prefs::Opened Prefs::openAt() {
  values_.clear();
  Opened out;
  auto exec = [&](const char* sql) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw rc;
  };
  try {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) throw rc;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    exec("PRAGMA journal_mode=WAL");
    // NORMAL in WAL mode: a commit survives a crash of the app; only a power cut may take the last ones.
    exec("PRAGMA synchronous=NORMAL");
    exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
    // A damaged page is found now rather than at the first write; the store is small, so this is quick.
    sqlite3_stmt* check = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr)) != SQLITE_OK) throw rc;
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                              : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) throw rc;
    if (verdict != "ok") {
      out.kind = Opened::Kind::Damaged;
      out.message = oneLine(verdict);
      return out;
    }
    sqlite3_stmt* read = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &read, nullptr)) != SQLITE_OK) throw rc;
    rc = readRows(read, [&](const RowRead& r) {
      if (r.value)
        values_[r.key] = *r.value;
      else
        out.skipped.push_back(r.problem);
    });
    sqlite3_finalize(read);
    if (rc != SQLITE_DONE) throw rc;
    if ((rc = sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                 -1, &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr)) != SQLITE_OK)
      throw rc;
    return out;
  } catch (int code) {
    out.message = sqliteMessage(db_, code);
    closeDb();
    values_.clear();
    if (isCorruption(code)) {
      out.kind = Opened::Kind::Damaged;
    } else if ((code & 0xff) == SQLITE_ERROR) {
      // The file is a database, but its table is not one this store can read or write (another column
      // layout, no unique key, a view): as unusable as a damaged file.
      out.kind = Opened::Kind::Unusable;
    } else {
      throw FatalError("cannot open the preference store " + path_ + ": " + out.message);
    }
    return out;
  }
}

void Prefs::open(std::string* notice) {
  Opened first = openAt();
  if (first.kind == Opened::Kind::Ok) {
    if (notice && !first.skipped.empty()) *notice = describeSkips(first.skipped);
    return;
  }
  closeDb();
  bool damaged = first.kind == Opened::Kind::Damaged;
  std::map<std::string, Value, std::less<>> recovered;
  if (damaged) recovered = salvage(path_);

  // Keep the file for inspection and start afresh.
  std::string aside = nextAsidePath(path_);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) throw FatalError("the preference store " + path_ + " cannot be used (" + first.message +
                     ") and cannot be moved aside: " + ec.message());
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code moved;
    fs::rename(path_ + suffix, aside + suffix, moved);
  }
  Opened fresh = openAt();
  if (fresh.kind != Opened::Kind::Ok)
    throw FatalError("cannot start a fresh preference store " + path_ + ": " + fresh.message);
  for (auto& [key, value] : recovered) write(key, value);

  std::string msg = "the preference store " + path_ + (damaged ? " was damaged (" : " has a table this version cannot use (") +
                    first.message + "); it was moved to " + aside;
  if (damaged)
    msg += recovered.empty() ? ", nothing in it could be read, and a fresh store was started"
                             : " and a fresh store was started with the " + std::to_string(recovered.size()) +
                                   (recovered.size() == 1 ? " value" : " values") + " that could still be read";
  else
    msg += " and a fresh store was started";
  if (!allSaved()) msg += "; the recovered values could not be written yet (" + saveProblem_ + ")";
  if (notice) *notice = msg;
}

// ---------------------------------------------------------------- writing

bool Prefs::stepWithRetry(sqlite3_stmt* statement) {
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
    sqlite3_reset(statement);
    rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return true;
  }
  noteFailure(rc, "write");
  return false;
}

void Prefs::bindUpsert(std::string_view key, const Value& value) {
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
}

// One change (a value, or none for a deletion): memory at once, then the disk.
bool Prefs::write(std::string_view key, std::optional<Value> value) {
  auto held = values_.find(key);
  // Screens store their settings each time they open; a value already held costs no commit. A deletion
  // always reaches the file (it also removes a row that could not be read).
  bool unchanged = value && held != values_.end() && held->second == *value;
  if (unchanged && !unsaved_.contains(key) && !clearPending_) return allSaved() || flush();
  if (value)
    values_.insert_or_assign(std::string(key), *value);
  else if (held != values_.end())
    values_.erase(held);
  if (!db_) return true;
  if (!allSaved()) {
    // Earlier changes are waiting: this one joins them, and all go in one transaction.
    unsaved_.emplace(key);
    return flush();
  }
  sqlite3_stmt* statement = remove_;
  if (value) {
    bindUpsert(key, *value);
    statement = upsert_;
  } else {
    sqlite3_reset(remove_);
    sqlite3_bind_text(remove_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
  }
  if (stepWithRetry(statement)) return true;
  unsaved_.emplace(key);
  return false;
}

bool Prefs::flush() {
  if (allSaved()) return true;
  if (!db_) return false;
  auto exec = [&](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); };
  int rc = exec("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && clearPending_) rc = exec("DELETE FROM prefs");
  for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
    auto v = values_.find(*it);
    sqlite3_stmt* statement = remove_;
    if (v != values_.end()) {
      bindUpsert(*it, v->second);
      statement = upsert_;
    } else {
      sqlite3_reset(remove_);
      sqlite3_bind_text(remove_, 1, it->data(), int(it->size()), SQLITE_TRANSIENT);
    }
    rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = exec("COMMIT");
  if (rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    noteFailure(rc, "writing the waiting changes");
    return false;
  }
  size_t written = unsaved_.size();
  unsaved_.clear();
  clearPending_ = false;
  logLine("preference store: the " + std::to_string(written) + " waiting " + (written == 1 ? "change" : "changes") +
          " reached the disk");
  noteSaved();
  return true;
}

void Prefs::noteFailure(int rc, const std::string& what) {
  bool first = saveProblem_.empty();
  saveProblem_ = problemFor(rc);
  logError("preference store: " + what + " failed (" + sqliteMessage(db_, rc) + "); the value is kept in memory and "
           "written once the disk takes it");
  if (first) saveTrouble.emit(saveProblem_);
}

void Prefs::noteSaved() { saveProblem_.clear(); }

bool Prefs::retryUnsaved() { return flush(); }

void Prefs::retryWhenDue() {
  if (allSaved() || !now_) return;
  double now = now_();
  if (now < nextRetryAt_) return;
  nextRetryAt_ = now + kRetrySeconds;
  flush();
}

// ---------------------------------------------------------------- reading and the typed front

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

bool Prefs::setInt(std::string_view key, int32_t value) { return write(key, Value(value)); }
bool Prefs::setFloat(std::string_view key, float value) { return write(key, Value(value)); }
bool Prefs::setString(std::string_view key, std::string_view value) { return write(key, Value(std::string(value))); }
bool Prefs::deleteKey(std::string_view key) { return write(key, std::nullopt); }

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool Prefs::deleteAll() {
  values_.clear();
  if (!db_) return true;
  // Whatever was waiting is gone with the rest; the clear itself is what must reach the disk.
  unsaved_.clear();
  clearPending_ = true;
  return flush();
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
