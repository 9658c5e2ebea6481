/*
 * Loads the stage rules from JSON and checks them before the game may use them. stageRecords()
 * reads the file once per app and keeps the result; parseStageRecords() walks the document and
 * hands each entry to normalRecord() or bossRecord(), whose field helpers throw BadRecord at the
 * first broken rule. The parser turns that into an error text, and stageRecords() then logs it and
 * falls back to builtInStageRecords(), so a bad file is replaced as a whole and never used in
 * part.
 */
#include "arcade/knife/stage_records.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/app/app.h"

namespace zx::knife {

namespace {

using nlohmann::json;

// Carries a broken rule from the field helpers up to parseStageRecords(), the one place that
// catches it.
struct BadRecord : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The type is tested before get(), so a missing field, a text or a fraction such as 2.5 ends as a
// BadRecord and not as an exception of the JSON library, which the parser does not catch.
int intField(const json& o, const char* name) {
  auto it = o.find(name);
  if (it == o.end() || !it->is_number_integer()) throw BadRecord(std::string(name) + " must be a whole number");
  return it->get<int>();
}

// Both ends are allowed: 0 and 1 pass, 1.01 does not. Whole numbers are accepted too.
float chanceField(const json& o, const char* name) {
  auto it = o.find(name);
  if (it == o.end() || !it->is_number()) throw BadRecord(std::string(name) + " must be a number");
  float v = it->get<float>();
  if (v < 0 || v > 1) throw BadRecord(std::string(name) + " must lie between 0 and 1");
  return v;
}

std::vector<LerpType> curvesField(const json& o) {
  auto it = o.find("LerpTypes");
  if (it == o.end() || !it->is_array() || it->empty()) throw BadRecord("LerpTypes must list at least one curve");
  std::vector<LerpType> out;
  for (auto& v : *it) {
    // An entry that is not a string takes the same path as an unknown name, and dump() puts it
    // into the message as it stands in the file.
    std::optional<LerpType> t = v.is_string() ? lerpTypeFromName(v.get<std::string>()) : std::nullopt;
    if (!t) throw BadRecord("unknown curve " + v.dump() + " in LerpTypes");
    out.push_back(*t);
  }
  return out;
}

// Equal values pass, which is how a record fixes a number.
void checkRange(int min, int max, const char* what) {
  if (max < min) throw BadRecord(std::string(what) + ": the maximum is below the minimum");
}

NormalStateConfig normalRecord(const json& o) {
  NormalStateConfig c;
  c.MinState = intField(o, "MinState");
  c.MaxState = intField(o, "MaxState");
  // Stricter than checkRange(): equal values are refused here.
  if (c.MaxState <= c.MinState) throw BadRecord("MaxState must be above MinState");
  c.MinKnifeNumber = intField(o, "MinKnifeNumber");
  c.MaxKnifeNumber = intField(o, "MaxKnifeNumber");
  checkRange(c.MinKnifeNumber, c.MaxKnifeNumber, "knives");
  if (c.MinKnifeNumber < 1) throw BadRecord("a stage needs at least one knife");
  c.MinTargetRotatingSpeed = intField(o, "MinTargetRotatingSpeed");
  c.MaxTargetRotatingSpeed = intField(o, "MaxTargetRotatingSpeed");
  checkRange(c.MinTargetRotatingSpeed, c.MaxTargetRotatingSpeed, "turning speed");
  if (c.MinTargetRotatingSpeed < 1) throw BadRecord("the target must turn (speed of at least 1)");
  c.CoinFrequency = chanceField(o, "CoinFrequency");
  c.minCoinNumber = intField(o, "minCoinNumber");
  c.maxCoinNumber = intField(o, "maxCoinNumber");
  c.StaticKnifeFrequency = chanceField(o, "StaticKnifeFrequency");
  c.minStaticKnifeNumber = intField(o, "minStaticKnifeNumber");
  c.maxStaticKnifeNumber = intField(o, "maxStaticKnifeNumber");
  c.ObstacleFrequency = chanceField(o, "ObstacleFrequency");
  c.minObstacleNumber = intField(o, "minObstacleNumber");
  c.maxObstacleNumber = intField(o, "maxObstacleNumber");
  checkRange(c.minCoinNumber, c.maxCoinNumber, "coins");
  checkRange(c.minStaticKnifeNumber, c.maxStaticKnifeNumber, "stuck knives");
  checkRange(c.minObstacleNumber, c.maxObstacleNumber, "obstacles");
  // Counts are drawn with the maximum excluded, so the most a stage can place is max - 1 of each.
  int most = std::max(c.minCoinNumber, c.maxCoinNumber - 1) + std::max(c.minStaticKnifeNumber, c.maxStaticKnifeNumber - 1) +
             std::max(c.minObstacleNumber, c.maxObstacleNumber - 1);
  // Judges the worst case and ignores the frequencies. A range of 1 to 3 coins counts as 2, while
  // 4 to 4 counts as 4, because the larger of minimum and maximum - 1 is taken.
  if (most > kRimSlots) throw BadRecord("more than 16 objects could be drawn for the rim");
  c.LerpTypes = curvesField(o);
  return c;
}

BossStateConfig bossRecord(const json& o) {
  BossStateConfig b;
  auto name = o.find("BossName");
  auto sprite = o.find("BossSprite");
  // An empty name is refused as well, whereas the sprite only has to be a string; whether such a
  // picture exists is not checked here.
  if (name == o.end() || !name->is_string() || name->get<std::string>().empty()) throw BadRecord("BossName must be a text");
  if (sprite == o.end() || !sprite->is_string()) throw BadRecord("BossSprite must be a picture name");
  b.BossName = name->get<std::string>();
  b.BossSprite = sprite->get<std::string>();
  b.FinishedState = intField(o, "FinishedState");
  if (b.FinishedState < 1) throw BadRecord("FinishedState must be a stage number (1 or more)");
  b.KnifeNumber = intField(o, "KnifeNumber");
  if (b.KnifeNumber < 1) throw BadRecord("a boss needs at least one knife");
  b.MinRotatingSpeed = intField(o, "MinRotatingSpeed");
  b.MaxRotatingSpeed = intField(o, "MaxRotatingSpeed");
  checkRange(b.MinRotatingSpeed, b.MaxRotatingSpeed, "turning speed");
  if (b.MinRotatingSpeed < 1) throw BadRecord("the target must turn (speed of at least 1)");
  b.CoinNumber = intField(o, "CoinNumber");
  b.StaticKnifeNumber = intField(o, "StaticKnifeNumber");
  b.ObstacleNumber = intField(o, "ObstacleNumber");
  if (b.CoinNumber < 0 || b.StaticKnifeNumber < 0 || b.ObstacleNumber < 0) throw BadRecord("counts cannot be negative");
  // Boss counts are fixed and not drawn from a range, so the plain sum is compared: 16 objects
  // pass, 17 do not.
  if (b.CoinNumber + b.StaticKnifeNumber + b.ObstacleNumber > kRimSlots) throw BadRecord("more than 16 objects for the rim");
  b.LerpTypes = curvesField(o);
  return b;
}

std::string assetPath(App& app) {
  // A folder given in the options wins over the one set when the program is built.
  std::string dir = app.options().assetDir.empty() ? std::string(ZX_ASSET_DIR) : app.options().assetDir;
  return dir + "/knife/stages.json";
}

// An empty optional means the stages are not loaded yet, which a bare StageRecords could not
// express.
struct RecordsSlot {
  std::optional<StageRecords> records;
};

}  // namespace

// Fills out only when the whole document passes; on failure out stays as it was and error names
// the place, as in "normalStages[2]: knives: the maximum is below the minimum". Checkpoints and
// bossStages may be absent, normalStages may not.
bool parseStageRecords(const std::string& text, StageRecords& out, std::string& error) {
  // The false turns the parser's exceptions off, so malformed text comes back as a discarded
  // value, tested next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  StageRecords r;
  std::string where;
  try {
    where = "checkpoints";
    auto cp = doc.find("checkpoints");
    if (cp != doc.end()) {
      if (!cp->is_array()) throw BadRecord("must be a list of stage numbers");
      for (auto& v : *cp) {
        if (!v.is_number_integer()) throw BadRecord("must be a list of stage numbers");
        r.checkpoints.push_back(v.get<int>());
      }
    }
    auto normals = doc.find("normalStages");
    if (normals == doc.end() || !normals->is_array() || normals->empty()) {
      where = "normalStages";
      throw BadRecord("must list at least one stage range");
    }
    // The place is updated before each record is read, so an error carries the index of the entry
    // at fault, counted from 0.
    for (size_t i = 0; i < normals->size(); ++i) {
      where = "normalStages[" + std::to_string(i) + "]";
      if (!(*normals)[i].is_object()) throw BadRecord("must be an object");
      r.normals.push_back(normalRecord((*normals)[i]));
    }
    auto bosses = doc.find("bossStages");
    if (bosses != doc.end()) {
      where = "bossStages";
      if (!bosses->is_array()) throw BadRecord("must be a list");
      for (size_t i = 0; i < bosses->size(); ++i) {
        where = "bossStages[" + std::to_string(i) + "]";
        if (!(*bosses)[i].is_object()) throw BadRecord("must be an object");
        r.bosses.push_back(bossRecord((*bosses)[i]));
      }
    }
  } catch (const BadRecord& e) {
    error = where + ": " + e.what();
    return false;
  }
  // The records are collected in a local and handed over only here, after the last check.
  out = std::move(r);
  return true;
}

// The stages used when the file cannot be read or is refused. They do not pass through
// normalRecord(), so whoever edits these numbers has to keep its rules by hand.
StageRecords builtInStageRecords() {
  StageRecords r;
  r.checkpoints = {1};
  NormalStateConfig n;
  n.MinState = 1;
  // The largest 32-bit int, so this single range goes on for as long as stage numbers do.
  n.MaxState = 2147483647;
  n.MinKnifeNumber = 5;
  n.MaxKnifeNumber = 8;
  n.MinTargetRotatingSpeed = 90;
  n.MaxTargetRotatingSpeed = 160;
  n.CoinFrequency = 0.5f;
  n.minCoinNumber = 1;
  // With the maximum excluded, this gives 1 or 2 coins.
  n.maxCoinNumber = 3;
  n.StaticKnifeFrequency = 0.5f;
  n.minStaticKnifeNumber = 1;
  n.maxStaticKnifeNumber = 3;
  n.LerpTypes = {LerpType::Liner, LerpType::EaseInOutQuad, LerpType::EaseInOutCubic};
  r.normals.push_back(n);
  return r;
}

const StageRecords& stageRecords(App& app) {
  auto& slot = app.state<RecordsSlot>();
  // The fallback is kept just like a good file, so a corrected file is not read again while this
  // slot lives.
  if (slot.records) return *slot.records;
  std::string path = assetPath(app);
  std::ifstream in(path, std::ios::binary);
  std::string error;
  StageRecords r;
  if (!in) {
    error = "cannot be read";
  } else {
    std::stringstream ss;
    ss << in.rdbuf();
    // The result can be ignored because each failure also sets error, which is tested below for
    // both kinds of failure.
    parseStageRecords(ss.str(), r, error);
  }
  if (!error.empty()) {
    app.log("knife stages: " + path + ": " + error + "; playing the built-in stages");
    // Overwrites r as a whole, so nothing of a refused file is mixed in.
    r = builtInStageRecords();
  }
  slot.records = std::move(r);
  return *slot.records;
}

}  // namespace zx::knife
