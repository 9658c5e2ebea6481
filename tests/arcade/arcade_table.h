#pragma once
// One app in an arcade game, reached from the menu as a player gets there (the arcade page, the game's
// card, the loading screen), with the raw pointer commands the arcade games take and a look at the
// scene's components for the checks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "shell/scene_names.h"
#include "support/harness.h"

namespace zx::test {

class ArcadeTable {
 public:
  ArcadeTable(const std::string& cardButton, const std::string& scene, uint32_t seed = 1,
              const std::string& dataDir = "")
      : h(options(seed, dataDir)) {
    h.closeRatePanel();
    h.tap("SelectYourMood(2)");
    h.tap(cardButton);
    for (int i = 0; i < 40 && h.scene() != scene; ++i) h.advance(0.25);
    EXPECT_EQ(h.scene(), scene);
    frames(1);  // the scene's objects start before their first frame
  }

  Harness h;

  void frames(int n) { h.ok({{"cmd", "frames"}, {"count", n}}); }
  void press(float x, float y, int pointer = 0) {
    h.ok({{"cmd", "press"}, {"x", x}, {"y", y}, {"pointer", pointer}});
  }
  void move(float x, float y, int pointer = 0) { h.ok({{"cmd", "move"}, {"x", x}, {"y", y}, {"pointer", pointer}}); }
  void release(float x, float y, int pointer = 0) {
    h.ok({{"cmd", "release"}, {"x", x}, {"y", y}, {"pointer", pointer}});
  }
  // A short tap on the world (away from every button).
  void tapAt(float x, float y) {
    press(x, y);
    release(x, y);
  }
  bool heard(const std::string& sound) {
    for (auto& s : h.sounds())
      if (s == sound) return true;
    return false;
  }
  std::vector<std::string> events() {
    std::vector<std::string> out;
    nlohmann::json answer = h.ok({{"cmd", "events"}, {"since", 0}});
    for (auto& l : answer["lines"]) out.push_back(l["text"]);
    return out;
  }
  // The first component T of the scene (for checks of what the screen does not show).
  template <class T>
  T& find() {
    T* t = h.app().world().findComponent<T>(true);
    if (!t) throw std::runtime_error(std::string("no component ") + typeid(T).name() + " in the scene");
    return *t;
  }

 private:
  static HarnessOptions options(uint32_t seed, const std::string& dataDir) {
    HarnessOptions o;
    o.seed = seed;
    o.dataDir = dataDir;
    return o;
  }
};

}  // namespace zx::test
