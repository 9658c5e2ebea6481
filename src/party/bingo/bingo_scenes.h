#pragma once
// The bingo scenes by name.
namespace zx {

class App;

// "BingoGameSinglePlayer": bingo against the computer.
void buildBingoGameSinglePlayerScene(App& app);
// "BingoGameMultiPlayer": bingo for two to four players online.
void buildBingoGameMultiPlayerScene(App& app);
}  // namespace zx
