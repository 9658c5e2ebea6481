/*
 * Recolours a button image on update by comparing its value with the callback's answer; lacking
 * either, it changes nothing.
 */
#include "shell/menu_widgets.h"

#include "platform/ui/image.h"
#include "platform/ui/theme.h"

namespace zx {

void ChoiceHighlight::update() {
  auto* img = gameObject().getComponent<ui::Image>();
  if (!img || !chosen) return;
  bool on = chosen() == value;
  img->color = on ? theme::kPink : theme::kPurple;
  img->gradientBottom = on ? theme::kPinkDark : theme::kPurpleDark;
}

}  // namespace zx
