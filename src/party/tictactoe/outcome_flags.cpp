/*
 * Fetches each outcome record by its type from the app's state, as a reference callers change in
 * place.
 */
#include "party/tictactoe/outcome_flags.h"

#include "platform/app/app.h"

namespace zx {

TicTacToeSingleOutcome& ticTacToeSingleOutcome(App& app) { return app.state<TicTacToeSingleOutcome>(); }
TicTacToeTwoPlayerOutcome& ticTacToeTwoPlayerOutcome(App& app) { return app.state<TicTacToeTwoPlayerOutcome>(); }

}  // namespace zx
