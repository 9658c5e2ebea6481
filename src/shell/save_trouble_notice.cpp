#include "shell/save_trouble_notice.h"

#include "platform/app/app.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/builder.h"
#include "shell/menu_contributions.h"

namespace zx {

namespace {

// Lives as long as the app: hears the store even while no menu is up.
struct SaveTroubleState {
  bool listening = false;
  bool pending = false;  // a trouble began and the player has not been told yet
};

SaveTroubleState& stateOf(App& app) {
  SaveTroubleState& st = app.state<SaveTroubleState>();
  if (!st.listening) {
    st.listening = true;
    st.pending = !app.prefs().allSaved();
    // The state outlives the store (both belong to the app, the store goes first).
    app.prefs().saveTrouble.subscribe([&st](const std::string&) { st.pending = true; });
  }
  return st;
}

void contribute(App& app, MenuSceneParts& parts) {
  using namespace ui;
  stateOf(app);
  Image* c = dialog(parts.dialogs, "SaveTroublePanel", 700, "Progress not saved");
  GameObject* panel = c->gameObject().parent();
  Image* disc = image(&c->gameObject(), "Badge", theme::kRed);
  disc->cornerRadius = 70;
  place(&disc->gameObject(), {380, 140, 140, 140});
  Image* icon = picture(&disc->gameObject(), "Icon", "glyph_info");
  stretch(&icon->gameObject(), 30, 30, 30, 30);
  Text* msg = label(&c->gameObject(), "Message", saveTroubleMessage("the disk is full"), theme::kBodySize,
                    theme::kTextDark, true);
  place(&msg->gameObject(), {50, 300, 800, 110});
  Text* hint = label(&c->gameObject(), "Hint", "Free some space on the device: your coins are saved as soon as there is room.",
                     36, theme::kTextMuted);
  place(&hint->gameObject(), {60, 410, 780, 100});
  Button* ok = button(&c->gameObject(), "CloseSaveTroublePanel", "OK", ButtonStyle::green());
  place(&ok->gameObject(), {250, 530, 400, 130});
  ok->onClick.subscribe([panel] { panel->setActive(false); });
  panel->setActive(false);

  auto* notice = parts.controllers->addComponent<SaveTroubleNotice>();
  notice->SaveTroublePanel = Ref<GameObject>(panel);
  notice->Message = Ref<Text>(msg);
}

}  // namespace

std::string saveTroubleMessage(const std::string& problem) { return "Your progress cannot be saved: " + problem; }

void SaveTroubleNotice::update() {
  SaveTroubleState& st = stateOf(app());
  if (!st.pending) return;
  st.pending = false;
  const std::string& problem = app().prefs().saveProblem();
  if (problem.empty() || !SaveTroublePanel) return;  // saved meanwhile: nothing to tell
  if (Message) Message->text = saveTroubleMessage(problem);
  SaveTroublePanel->setActive(true);
}

void registerSaveTroubleNotice() { addMenuContribution("save-trouble", contribute); }

}  // namespace zx
