/*
 * Builds the hidden message panel, with its label and icon, for the advertising objects to fill in
 * and show.
 */
#include "ads/ad_message_panel.h"

#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"

namespace zx {

using namespace ui;

GameObject* buildAdMessagePanel(App& app) {
  BuildBatch batch(app.world());
  GameObject* root = canvas(app.world(), "AdMessageCanvas", 950);
  Image* panel = image(root, "internetPanel", Color(24, 10, 60, 235));
  panel->cornerRadius = 60;
  panel->outlineColor = Color(255, 255, 255, 50);
  panel->outlineWidth = 4;
  panel->shadowColor = theme::kCardShadow;
  panel->shadowBlur = 30;
  panel->raycastTarget = false;
  anchorAt(&panel->gameObject(), {0.5f, 0.5f}, {880, 300}, {0, 0});
  GameObject* p = &panel->gameObject();
  p->addComponent<Appear>();
  // Created before the icon so that it is child 0, where AdsObject::showMessage() looks for the
  // text.
  Text* message = label(p, "Message", "", theme::kBodySize, theme::kTextOnDark, true);
  place(&message->gameObject(), {60, 150, 760, 120});
  Image* icon = picture(p, "Icon", "glyph_info", theme::kGold);
  // Centred across the 880 wide panel: (880 - 110) / 2 = 385. It ends at 36 + 110 = 146, just
  // above the label at 150.
  place(&icon->gameObject(), {385, 36, 110, 110});
  p->setActive(false);
  return p;
}

}  // namespace zx
