/*
 * Holds the knife list and answers which knife is chosen and which are unlocked. Both answers are
 * read from the preferences on every call, so a change made on the selection screen shows at the
 * next query.
 */
#include "arcade/knife/character_manager_ks.h"

#include <algorithm>
#include <cctype>

#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/prefs/prefs.h"

namespace zx::knife {

// Position and name are both tied to stored data: the choice is saved as an index and an unlock
// under the upper-case name. Reordering changes which knife a saved index means, and renaming
// loses the unlock.
const std::vector<KnifeEntry>& knifeCatalog() {
  static const std::vector<KnifeEntry> list = {
      {"Classic", 0, true, "knife_classic"},   {"Ocean", 0, true, "knife_ocean"},
      {"Hunter", 40, false, "knife_hunter"},   {"Candy", 60, false, "knife_candy"},
      {"Jade", 80, false, "knife_jade"},       {"Ember", 100, false, "knife_ember"},
      {"Frost", 150, false, "knife_frost"},    {"Royal", 200, false, "knife_royal"},
      {"Cleaver", 250, false, "knife_cleaver"}, {"Shadow", 300, false, "knife_shadow"},
      {"Katana", 400, false, "knife_katana"},  {"Golden", 500, false, "knife_golden"},
  };
  return list;
}

std::string upperCase(std::string s) {
  // toupper() needs a value in the unsigned char range; a negative char would be undefined.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

CharacterManager_KS* CharacterManager_KS::Instance() { return currentInstance<CharacterManager_KS>(); }

void CharacterManager_KS::awake() {
  Ref<CharacterManager_KS>& slot = instanceOf<CharacterManager_KS>(app());
  // The first instance keeps the slot; a later one leaves it alone.
  if (!slot) slot = Ref<CharacterManager_KS>(this);
}

int CharacterManager_KS::SelectedIndex() const { return app().prefs().getInt(Selected_Character_Key, 0); }

void CharacterManager_KS::setSelectedIndex(int index) { app().prefs().setInt(Selected_Character_Key, index); }

bool CharacterManager_KS::IsUnlocked(int index) const {
  if (index < 0 || index >= int(characters.size())) return false;
  const KnifeEntry& k = characters[size_t(index)];
  return k.isFree || app().prefs().getInt(upperCase(k.characterName), 0) == 1;
}

std::string CharacterManager_KS::selectedPicture() const {
  int i = SelectedIndex();
  if (i < 0 || i >= int(characters.size())) i = 0;
  return characters.empty() ? "knife_classic" : characters[size_t(i)].picture;
}

}  // namespace zx::knife
