#pragma once
// The small coins of a win: a handful of coins that pop out of one object and fly, one after another on
// a gentle arc, into another (the wheel's prize into the panel's counter), then vanish.
namespace zx {

class App;
class GameObject;

// Starts `count` coins from the centre of `from` to the centre of `to`, above every screen.
void launchCoinFlight(App& app, const GameObject& from, const GameObject& to, int count);

}  // namespace zx
