#pragma once
// The menu scene is the hub, and other parts of the app add their own pieces to it (the online half of
// the menu and the lobby controller, the coin wheel, the version check). They register a contribution
// once at start-up; the menu scene calls every contribution after it has built its own content.
#include <functional>
#include <map>
#include <string>

namespace zx {

class App;
class GameObject;
class MainMenu1;

struct MenuSceneParts {
  MainMenu1* menu = nullptr;
  GameObject* controllers = nullptr;   // the object carrying the menu's controllers
  GameObject* screen = nullptr;        // the safe-area content of the main canvas
  GameObject* gamePlayMode = nullptr;  // the mode-choice screen
  GameObject* dialogs = nullptr;       // the canvas of dialogs above the screen
  GameObject* loading = nullptr;       // the loading screen panel
  std::map<std::string, GameObject*> modePanels;  // by game key ("RPS", "Memory", …)
};

using MenuContribution = std::function<void(App&, MenuSceneParts&)>;

void addMenuContribution(std::string key, MenuContribution contribution);
void runMenuContributions(App& app, MenuSceneParts& parts);

}  // namespace zx
