/*
 * Hooks four services into the menu scene. Each is registered under a name with a function that
 * takes the App and the scene's parts and attaches a component or panel to them. The version check
 * also gets a callback that opens the menu's update prompt.
 */
#include "app/menu_services.h"

#include "platform/app/app.h"
#include "services/app_update_api.h"
#include "services/mobile_notification.h"
#include "services/rating_panel.h"
#include "services/take_ss.h"
#include "shell/audio_manager.h"
#include "shell/main_menu.h"
#include "shell/menu_contributions.h"

namespace zx {

namespace {

void addVersionCheck(App& app, MenuSceneParts& parts) {
  auto* api = parts.controllers->world().create("AppUpdateApi")->addComponent<AppUpdateApi>();
  MainMenu1* menu = parts.menu;
  Ref<GameObject> prompt = menu->inAppUpdateObj;
  App* a = &app;
  // The flag lives in AudioManager and is raised before the prompt shows, so further calls return
  // early while it stays set. With no AudioManager the prompt is not shown.
  api->showPromptOnce = [a, prompt] {
    AudioManager* audio = AudioManager::instance(*a);
    if (!audio || audio->inappupdatePopupOn) return;
    audio->inappupdatePopupOn = true;
    show(prompt, true);
  };
}

void addReminder(App&, MenuSceneParts& parts) {
  parts.controllers->world().create("MobileNotification")->addComponent<MobileNotification>();
}

void addRatingPanel(App&, MenuSceneParts& parts) { buildRatingPanel(parts.dialogs, parts.controllers); }

void addScreenshotKey(App&, MenuSceneParts& parts) { parts.controllers->addComponent<TakeSS>(); }

}  // namespace

void registerMenuServices() {
  addMenuContribution("version-check", addVersionCheck);
  addMenuContribution("reminder", addReminder);
  addMenuContribution("rating", addRatingPanel);
  addMenuContribution("screenshot-key", addScreenshotKey);
}

}  // namespace zx
