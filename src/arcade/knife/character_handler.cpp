/*
 * Runs the knife selection screen. CharacterHandler::start() makes one button with a CharacterInfo
 * for each knife of the manager and links both ways through Refs. A press goes from the entry to
 * SetSelectedKnife(), which fills the showcase and decides which button is offered; UnlockBtn()
 * and SelectBtn() then act on selectedCharInfo. Unlocks and the chosen index live in the
 * preferences, the balance in the coin manager, so the screen itself stores nothing lasting.
 */
#include "arcade/knife/character_handler.h"

#include "arcade/knife/character_manager_ks.h"
#include "arcade/knife/coin_manager_ks.h"
#include "arcade/knife/knife_widgets.h"
#include "arcade/knife/sound_manager_ks.h"
#include "platform/app/app.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/builder.h"
#include "shell/scene_names.h"

namespace zx::knife {

using namespace ui;

namespace {
// Takes a pointer to the member, so a caller can name a sound without having the manager; with no
// manager nothing plays.
void playSound(Quillmoor::Sound Quillmoor::SoundManager_KS::*slot) {
  if (auto* s = Quillmoor::SoundManager_KS::Instance()) s->PlaySound(s->*slot, true, 1);
}
}  // namespace

// ---- one entry ------------------------------------------------------------------------------------------

bool CharacterInfo::IsUnlocked() const { return isFree || app().prefs().getInt(characterName, 0) == 1; }

// True means the knife is usable afterwards, including one already owned, which costs nothing. A
// balance equal to the price is enough; with 39 coins for a price of 40 it returns false and
// changes nothing.
bool CharacterInfo::Unlock() {
  if (IsUnlocked()) return true;
  auto* coins = Quillmoor::CoinManager_KS::Instance();
  if (!coins || coins->Coins() < characterPrice) return false;
  app().prefs().setInt(characterName, 1);
  coins->RemoveCoins(characterPrice);
  return true;
}

// Black as the picture's colour leaves only a silhouette of a locked knife.
void CharacterInfo::UpdateKnifeImg() {
  if (knifeImg) knifeImg->color = IsUnlocked() ? Color(255, 255, 255) : Color(0, 0, 0);
}

void CharacterInfo::SetNormalColor() {
  if (buttonImg) buttonImg->color = originalColor;
}

void CharacterInfo::start() {
  // Must be read before the highlight below is applied, or SetNormalColor() would bring back the
  // highlight instead of the button's own colour.
  originalColor = buttonImg ? buttonImg->color : Color(255, 255, 255);
  UpdateKnifeImg();
  auto* mgr = CharacterManager_KS::Instance();
  if (mgr && mgr->SelectedIndex() == characterSequenceNumber && buttonImg && charHandler)
    buttonImg->color = charHandler->selectedKnifeColor;
}

void CharacterInfo::HandleOnClick() {
  playSound(&Quillmoor::SoundManager_KS::button);
  CharacterHandler* h = charHandler.get();
  if (!h) return;
  h->SetSelectedKnife(knifeImg ? knifeImg->sprite : "", this);
  // Resets every entry in the grid, this one too, so the highlight has to come after it.
  h->SetNormalColor();
  if (buttonImg) buttonImg->color = h->selectedKnifeColor;
}

// ---- the screen -----------------------------------------------------------------------------------------

void CharacterHandler::start() {
  auto* mgr = CharacterManager_KS::Instance();
  GameObject* grid = contentGrid.get();
  if (!mgr || !grid) return;
  int selected = mgr->SelectedIndex();
  for (size_t i = 0; i < mgr->characters.size(); ++i) {
    const KnifeEntry& k = mgr->characters[i];
    Button* b = ui::button(grid, "characters[" + std::to_string(i) + "]", "", ButtonStyle::purple());
    b->gameObject().getComponent<Image>()->cornerRadius = 40;
    b->gameObject().getComponent<Image>()->gradientBottom.reset();
    auto* info = b->gameObject().addComponent<CharacterInfo>();
    info->characterSequenceNumber = int(i);
    // The key of the unlock in the preferences: "Hunter" is stored under "HUNTER".
    // CharacterManager_KS::IsUnlocked() builds the same key, so both must change together.
    info->characterName = upperCase(k.characterName);
    info->characterPrice = k.characterPrice;
    info->isFree = k.isFree;
    info->charHandler = Ref<CharacterHandler>(this);
    info->buttonImg = Ref<Image>(b->gameObject().getComponent<Image>());
    Image* knife = knifePicture(&b->gameObject(), "Knife", k.picture);
    knife->raycastTarget = false;
    anchorAt(&knife->gameObject(), {0.5f, 0.5f}, {44, 178}, {0, -14});
    knife->rotation = 30;
    info->knifeImg = Ref<Image>(knife);
    // A padlock on a locked knife, its price below it.
    if (!info->IsUnlocked()) {
      Text* price = label(&b->gameObject(), "Price", std::to_string(k.characterPrice), 34, theme::kGold, true);
      price->shadowColor = theme::kTextShadow;
      anchorAt(&price->gameObject(), {0.5f, 1}, {180, 44}, {0, -26});
    }
    onClick(b, [info] { info->HandleOnClick(); });
    if (int(i) == selected) selectedCharInfo = Ref<CharacterInfo>(info);
  }
  // Opens the showcase on the stored choice, which also sets the price and the buttons.
  if (CharacterInfo* s = selectedCharInfo.get()) SetSelectedKnife(mgr->characters[size_t(s->characterSequenceNumber)].picture, s);
  refreshCoins();
  show(unlockedParticle, false);
}

void CharacterHandler::refreshCoins() {
  if (totalCoinTxt)
    if (auto* coins = Quillmoor::CoinManager_KS::Instance()) totalCoinTxt->text = std::to_string(coins->Coins());
}

void CharacterHandler::SetNormalColor() {
  if (GameObject* grid = contentGrid.get())
    for (auto* info : grid->getComponentsInChildren<CharacterInfo>()) info->SetNormalColor();
}

// Shows an entry in the showcase without storing it as the choice; SelectBtn() does that. A null
// entry clears the selection and leaves the showcase as it was.
void CharacterHandler::SetSelectedKnife(const std::string& picture, CharacterInfo* entry) {
  selectedCharInfo = Ref<CharacterInfo>(entry);
  if (!entry) return;
  if (selectedKnife) selectedKnife->sprite = picture;
  if (knifeNameTxt) knifeNameTxt->text = entry->characterName;
  bool unlocked = entry->IsUnlocked();
  if (selectedKnife) selectedKnife->color = unlocked ? unlockedColor : lockedColor;
  show(characterPriceUI, true);
  if (characterPriceTxt) characterPriceTxt->text = std::to_string(entry->characterPrice);
  auto* coins = Quillmoor::CoinManager_KS::Instance();
  // Both buttons occupy the same place on the showcase, and these conditions exclude each other. A
  // locked knife that costs more than the balance shows neither.
  show(unlockBtn, !unlocked && coins && coins->Coins() >= entry->characterPrice);
  show(selectBtn, unlocked);
}

void CharacterHandler::UnlockBtn() {
  CharacterInfo* entry = selectedCharInfo.get();
  if (!entry || !entry->Unlock()) return;
  playSound(&Quillmoor::SoundManager_KS::unlock);
  show(unlockedParticle, true);
  invoke([this] { show(unlockedParticle, false); }, 1.2);
  // Runs again with the same picture because the entry is now unlocked: the tint changes and
  // SELECT takes the place of UNLOCK.
  SetSelectedKnife(selectedKnife ? selectedKnife->sprite : "", entry);
  entry->UpdateKnifeImg();
  // Only entries that were locked when the grid was built have a price label.
  if (GameObject* price = entry->gameObject().find("Price")) price->setActive(false);
  refreshCoins();
}

void CharacterHandler::SelectBtn() {
  playSound(&Quillmoor::SoundManager_KS::button);
  if (CharacterInfo* entry = selectedCharInfo.get())
    if (auto* mgr = CharacterManager_KS::Instance()) mgr->setSelectedIndex(entry->characterSequenceNumber);
  // Leaves for the knife scene, after the new index has been stored.
  BackBtn();
}

void CharacterHandler::BackBtn() {
  playSound(&Quillmoor::SoundManager_KS::button);
  app().scenes().load(scene::kKnifeShoot);
}

}  // namespace zx::knife
