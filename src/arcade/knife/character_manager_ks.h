#pragma once
// CharacterManager_KS: the knives a player can throw (`characters`, in list order) and the stored choice
// ("QUILLMOOR_CURRENT_CHARACTER"). Each knife's unlock is stored under its upper-case name (1 = unlocked);
// free knives need no unlock. Read by the knife scene at every stage and by the selection scene.
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace zx::knife {

struct KnifeEntry {
  std::string characterName;  // as shown; its upper-case form is the preference key of its unlock
  int characterPrice = 0;     // in knife coins
  bool isFree = false;
  std::string picture;        // the knife's picture (blade up)
};

// The knives of the game, in list order (scene content of the selection screen).
const std::vector<KnifeEntry>& knifeCatalog();
std::string upperCase(std::string s);

class CharacterManager_KS : public Component {
 public:
  static constexpr const char* Selected_Character_Key = "QUILLMOOR_CURRENT_CHARACTER";
  static CharacterManager_KS* Instance();

  std::vector<KnifeEntry> characters = knifeCatalog();

  int SelectedIndex() const;
  void setSelectedIndex(int index);
  bool IsUnlocked(int index) const;
  // The picture of the chosen knife (the first knife's when the stored index is out of range).
  std::string selectedPicture() const;

  void awake() override;
};

}  // namespace zx::knife
