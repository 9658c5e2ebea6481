#pragma once
// A bot player that looks at and taps an app's screen through the automation commands, as a person or a
// test would (see shell/bot_player.h): the online bot drives one, and the benchmarks of whole online
// games play every player with one through the game's own move rule.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "platform/app/app.h"
#include "platform/automation/automation.h"
#include "shell/bot_player.h"

namespace zx {

class AutomationBotPlayer : public BotPlayer {
 public:
  explicit AutomationBotPlayer(App& app) : app_(app), automation_(app) {}

  nlohmann::json cmd(const nlohmann::json& c) { return nlohmann::json::parse(automation_.handle(c.dump())); }
  bool ok(const nlohmann::json& c) { return cmd(c).value("ok", false); }
  nlohmann::json get(const std::string& target) { return cmd({{"cmd", "get"}, {"target", target}}); }

  App& app() override { return app_; }
  Random& random() override { return app_.random(); }
  bool tap(const std::string& target) override { return ok({{"cmd", "tap"}, {"target", target}}); }
  bool active(const std::string& target) override { return get(target).value("active", false); }
  bool interactable(const std::string& target) override {
    nlohmann::json g = get(target);
    return g.value("active", false) && g.value("interactable", false);
  }
  std::string text(const std::string& target) override { return get(target).value("text", ""); }
  std::string sprite(const std::string& target) override { return get(target).value("sprite", ""); }
  void say(const std::string& line) override { std::fprintf(stderr, "bot: %s\n", line.c_str()); }

 protected:
  App& app_;
  Automation automation_;
};

}  // namespace zx
