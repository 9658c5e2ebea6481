// The scene "Character": the knife selection. A grid of every knife (a black silhouette while locked),
// the large knife of the entry looked at with its price, and the buttons to unlock it with knife coins or
// to throw it from now on; back returns to the game.
#include "arcade/knife/character_handler.h"

#include "arcade/knife/character_manager_ks.h"
#include "arcade/knife/coin_manager_ks.h"
#include "arcade/knife/knife_effects.h"
#include "arcade/knife/knife_scenes.h"
#include "arcade/knife/knife_widgets.h"
#include "arcade/knife/sound_manager_ks.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/ui/builder.h"
#include "shell/scene_names.h"
#include "shell/screen_components.h"

namespace zx::knife {

using namespace ui;

namespace {
void ensureKnifeServices(App& app) {
  if (instanceOf<CharacterManager_KS>(app) && instanceOf<Quillmoor::CoinManager_KS>(app)) return;
  // Reached without the game first (a test, a saved start): the services the selection needs.
  GameObject* o = app.world().create("QuillmoorSelectionServices");
  if (!instanceOf<CharacterManager_KS>(app)) o->addComponent<CharacterManager_KS>();
  if (!instanceOf<Quillmoor::CoinManager_KS>(app)) o->addComponent<Quillmoor::CoinManager_KS>();
  if (!instanceOf<Quillmoor::SoundManager_KS>(app)) o->addComponent<Quillmoor::SoundManager_KS>();
}
}  // namespace

void buildCharacterScene(App& app) {
  World& w = app.world();
  ensureKnifeServices(app);
  w.create("QuitOnEscapeOrBack")->addComponent<QuitOnEscapeOrBack>();
  GameObject* root = canvas(w, "Canvas", 0);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();
  auto* h = root->addComponent<CharacterHandler>();

  Text* title = label(screen, "Title", "KNIVES", 88, theme::kTextOnDark, true);
  title->shadowColor = theme::kTextShadow;
  anchorAt(&title->gameObject(), {0.5f, 0}, {700, 120}, {0, 110});
  Button* back = onClick(iconButton(screen, "BackBtn", "glyph_back"), [h] { h->BackBtn(); });
  place(&back->gameObject(), {40, 50, 130, 130});
  Text* coins = coinCounter(screen, "Coins", "totalCoinTxt");
  anchorAt(coins->gameObject().parent(), {0.5f, 0}, {300, 96}, {0, 225});
  h->totalCoinTxt = Ref<Text>(coins);

  // The knife looked at, on a lit stage.
  Image* stage = card(screen, "Showcase", Color(255, 255, 255, 36), 60);
  stage->shadowColor = Color(0, 0, 0, 0);
  stage->raycastTarget = false;
  anchorAt(&stage->gameObject(), {0.5f, 0}, {980, 560}, {0, 570});
  Image* big = knifePicture(&stage->gameObject(), "selectedKnife", "knife_classic");
  big->raycastTarget = false;
  anchorAt(&big->gameObject(), {0.5f, 0.5f}, {110, 440}, {-160, 0});
  big->rotation = 35;
  h->selectedKnife = Ref<Image>(big);
  Text* name = label(&stage->gameObject(), "KnifeName", "", 64, theme::kTextOnDark, true);
  place(&name->gameObject(), {430, 90, 520, 90});
  h->knifeNameTxt = Ref<Text>(name);
  Image* priceUI = image(&stage->gameObject(), "characterPriceUI", Color(20, 8, 60, 120));
  priceUI->cornerRadius = theme::kPillRadius;
  priceUI->raycastTarget = false;
  place(&priceUI->gameObject(), {480, 200, 300, 100});
  Image* coin = picture(&priceUI->gameObject(), "Coin", "coin");
  pinToSide(&coin->gameObject(), 0, 6, 88, 6);
  Text* price = label(&priceUI->gameObject(), "characterPriceTxt", "0", theme::kHeadingSize, theme::kGold, true);
  stretch(&price->gameObject(), 100, 4, 30, 4);
  h->characterPriceUI = Ref<GameObject>(&priceUI->gameObject());
  h->characterPriceTxt = Ref<Text>(price);
  Button* unlock = onClick(button(&stage->gameObject(), "unlockBtn", "UNLOCK", ButtonStyle::gold(), "glyph_lock"),
                           [h] { h->UnlockBtn(); });
  place(&unlock->gameObject(), {430, 350, 460, 140});
  Button* select = onClick(button(&stage->gameObject(), "selectBtn", "SELECT", ButtonStyle::green(), "glyph_check"),
                           [h] { h->SelectBtn(); });
  place(&select->gameObject(), {430, 350, 460, 140});
  h->unlockBtn = Ref<GameObject>(&unlock->gameObject());
  h->selectBtn = Ref<GameObject>(&select->gameObject());

  // The unlock effect: a burst of glitter over the showcase.
  Text* unlocked = label(&stage->gameObject(), "unlockedParticle", "UNLOCKED!", 70, theme::kGold, true);
  unlocked->shadowColor = theme::kTextShadow;
  place(&unlocked->gameObject(), {0, 20, 980, 100});
  h->unlockedParticle = Ref<GameObject>(&unlocked->gameObject());

  // The grid of knives.
  Image* gridCard = card(screen, "GridCard", Color(255, 255, 255, 28), 60);
  gridCard->shadowColor = Color(0, 0, 0, 0);
  gridCard->raycastTarget = false;
  anchorAt(&gridCard->gameObject(), {0.5f, 0}, {980, 800}, {0, 1370});
  GameObject* grid = node(&gridCard->gameObject(), "contentGrid");
  stretch(grid, 30, 30, 30, 30);
  auto* layout = grid->addComponent<GridLayout>();
  layout->cellSize = {200, 220};
  layout->spacing = {30, 24};
  layout->columns = 4;
  h->contentGrid = Ref<GameObject>(grid);
}

}  // namespace zx::knife
