/*
 * Draws the UI once more and saves that picture, instead of reading back whatever was last shown.
 */
#include "platform/device/screen_capture.h"

#include <memory>

#include "platform/app/app.h"
#include "platform/render/renderer.h"
#include "platform/ui/event_system.h"

namespace zx {

bool saveScreenCapture(App& app, const std::string& path, std::string* error) {
  Renderer* r = app.renderer();
  std::unique_ptr<Renderer> own;
  // A window renderer whose size differs from the screen's is passed over too, so the picture has
  // the screen's size.
  if (!r || r->width() != app.screenWidth() || r->height() != app.screenHeight()) {
    own = makeOffscreenRenderer(app.screenWidth(), app.screenHeight());
    if (!own) {
      if (error) *error = "no renderer is available for screen captures";
      return false;
    }
    r = own.get();
  }
  r->setKeepLastFrame(true);  // a window reads its frame back only when asked to
  app.ui().draw(*r);
  bool saved = r->savePng(path, error);
  r->setKeepLastFrame(false);
  return saved;
}

}  // namespace zx
