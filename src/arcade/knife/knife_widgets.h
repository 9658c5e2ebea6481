#pragma once
#include <string>

// The knife game's screens (built for the scene "KnifeShoot"); see knife_widgets.cpp.
namespace zx {
class App;
class GameObject;
namespace ui {
class Image;
}
}  // namespace zx

namespace zx::knife {

class UIManager_KS;

struct KnifeScreens {
  UIManager_KS* ui = nullptr;
  GameObject* videoOverlay = nullptr;  // the panel a video advert plays on
  ui::Image* videoFill = nullptr;      // its progress bar
};

KnifeScreens buildKnifeScreens(App& app);

// A knife picture in the UI, stretched to its tall rectangle (pictures are squared by default).
ui::Image* knifePicture(GameObject* parent, const char* name, const std::string& sprite);

}  // namespace zx::knife
