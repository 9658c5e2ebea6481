#pragma once
// What a game's bot rule sees of the screen: the bot plays like a person, by names the automation knows
// (tap, look), with the app's seeded random generator. Each game module brings its own rule (its
// descriptor's bot entry, see game_registry.h); the bot's driver (src/app/bot.cpp) implements this.
#include <string>

namespace zx {

class App;
class Random;

class BotPlayer {
 public:
  virtual ~BotPlayer() = default;
  virtual App& app() = 0;
  virtual Random& random() = 0;
  // Taps the first active object of that name; false when there is none.
  virtual bool tap(const std::string& target) = 0;
  virtual bool active(const std::string& target) = 0;
  // Active and taking taps.
  virtual bool interactable(const std::string& target) = 0;
  // The object's own text (or its first child label's); empty when there is none.
  virtual std::string text(const std::string& target) = 0;
  // The name of the picture it shows; empty when none.
  virtual std::string sprite(const std::string& target) = 0;
  // A line on standard error, prefixed "bot: ".
  virtual void say(const std::string& line) = 0;
};

}  // namespace zx
