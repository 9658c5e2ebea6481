#pragma once
namespace zx {

class App;

// Builds the scene "Tic tac toe Game twoplayers": tic-tac-toe for two players online.
void buildTicTacToeTwoPlayersScene(App& app);

}  // namespace zx
