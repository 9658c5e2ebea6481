#include "app/menu_services.h"

#include "platform/app/app.h"
#include "services/app_update_api.h"
#include "services/mobile_notification.h"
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

}  // namespace

void registerMenuServices() {
  addMenuContribution("version-check", addVersionCheck);
  addMenuContribution("reminder", addReminder);
}

}  // namespace zx
