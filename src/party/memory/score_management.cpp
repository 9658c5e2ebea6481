/*
 * Hands out a reference to the score held in the app's state, so a caller's write appears in the
 * label at the next update.
 */
#include "party/memory/score_management.h"

#include <string>

#include "platform/app/app.h"
#include "platform/ui/text.h"

namespace zx {

namespace {
struct MemoryScore {
  int scorevalue = 0;
};
}  // namespace

int& ScoreManagement::scorevalue(App& app) { return app.state<MemoryScore>().scorevalue; }
int& ScoreManagement::scorevalue() { return scorevalue(App::current()); }

void ScoreManagement::update() {
  if (score) score->text = std::to_string(scorevalue(app()));
}

}  // namespace zx
