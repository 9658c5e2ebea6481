#pragma once
// Scenes by name. A registry maps each scene name to a builder that creates the scene's objects; a load
// requested during a frame happens at its end: every object that does not survive loads is destroyed,
// the builder runs, and the new objects are enabled and start before their first frame.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/signal.h"

namespace zx {

class App;
class AppCore;
class World;

using SceneBuilder = std::function<void(App&)>;

class SceneRegistry {
 public:
  void add(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }
  const SceneBuilder* find(std::string_view name) const {
    auto it = builders_.find(std::string(name));
    return it == builders_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [n, b] : builders_) out.push_back(n);
    return out;
  }

 private:
  std::map<std::string, SceneBuilder, std::less<>> builders_;
};

class SceneManager {
 public:
  SceneManager(AppCore& core, const SceneRegistry& registry) : core_(core), registry_(registry) {}

  // Asks for `name` to be loaded at the end of this frame. An unknown name logs
  // "scene not found: NAME" and changes nothing. Returns whether the load was accepted.
  bool load(std::string_view name);
  // Loads at once (the app's first scene, tests).
  bool loadNow(std::string_view name);
  bool has(std::string_view name) const { return registry_.find(name) != nullptr; }

  const std::string& activeScene() const { return active_; }
  bool loadPending() const { return pending_.has_value(); }
  const std::optional<std::string>& pendingScene() const { return pending_; }

  // Called by the app at the end of the frame.
  void processPendingLoad();

  // Fired after a scene's builder ran (argument: the scene name).
  Signal<const std::string&> loaded;

 private:
  void perform(const std::string& name);
  AppCore& core_;
  const SceneRegistry& registry_;
  std::string active_;
  std::optional<std::string> pending_;
};

}  // namespace zx
