#pragma once
// The knife selection screen: CharacterHandler (the screen) and CharacterInfo (one entry of the grid). An
// entry pressed is looked at in the showcase; a locked one can be unlocked for good when the knife coin
// balance covers its price; an unlocked one can be chosen for every later stage.
#include <string>

#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace zx::knife {

class CharacterHandler;

class CharacterInfo : public Component {
 public:
  int characterSequenceNumber = 0;
  std::string characterName;  // upper case; also the key of its unlock
  int characterPrice = 0;
  bool isFree = false;
  Ref<CharacterHandler> charHandler;
  Ref<ui::Image> knifeImg, buttonImg;
  Color originalColor{255, 255, 255, 255};

  bool IsUnlocked() const;
  bool Unlock();
  void UpdateKnifeImg();
  void SetNormalColor();
  void HandleOnClick();
  void start() override;
};

class CharacterHandler : public Component {
 public:
  Color lockedColor{0, 0, 0, 255};
  Color unlockedColor{255, 255, 255, 255};
  Color selectedKnifeColor = Color::hex(0xFF4F9A);
  Ref<ui::Image> selectedKnife;
  Ref<GameObject> unlockedParticle;
  Ref<GameObject> contentGrid;
  Ref<ui::Text> totalCoinTxt, characterPriceTxt, knifeNameTxt;
  Ref<GameObject> characterPriceUI, selectBtn, unlockBtn;
  Ref<CharacterInfo> selectedCharInfo;

  void SetSelectedKnife(const std::string& picture, CharacterInfo* entry);
  void SetNormalColor();
  void UnlockBtn();
  void SelectBtn();
  void BackBtn();

  void start() override;

 private:
  void refreshCoins();
};

}  // namespace zx::knife
