#pragma once
namespace zx {

class App;

// Builds "Tic tac toe Game single Player": the board against the computer, its side panel and music.
void buildTicTacToeSingleScene(App& app);
}  // namespace zx
