#pragma once
// The knife game's stage records, shipped in assets/knife/stages.json: the checkpoint stages, the normal
// stage ranges (first match wins) and the bosses in their order. Read once per app and kept; a file that
// cannot be read or holds a bad record is reported in the debug log with the reason, and the game plays
// on a small built-in table instead, so a broken install still starts.
#include <string>
#include <vector>

#include "arcade/knife/knife_rules.h"

namespace zx {
class App;
}

namespace zx::knife {

struct StageRecords {
  std::vector<int> checkpoints;  // listSavedState
  std::vector<NormalStateConfig> normals;
  std::vector<BossStateConfig> bosses;
};

// Parses the records; false with the reason (the record and field at fault) in `error`.
bool parseStageRecords(const std::string& jsonText, StageRecords& out, std::string& error);
// The app's records: the shipped file, read on first use.
const StageRecords& stageRecords(App& app);
// The table used when the shipped file is unusable.
StageRecords builtInStageRecords();

}  // namespace zx::knife
