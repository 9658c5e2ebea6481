#pragma once
// The bingo scenes by name.
namespace zx {

class App;

// "BingoGameSinglePlayer": bingo against the computer.
void buildBingoGameSinglePlayerScene(App& app);
}  // namespace zx
