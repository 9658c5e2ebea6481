/*
 * Turns the UI as drawn at the moment of a failed throw into a picture the UI can show later.
 * CreateScreenshot() draws into an off-screen renderer and saves a PNG; LoadScreenshotPicture()
 * decodes that file and registers its pixels under a fresh name. The first must run before the
 * second, because it alone sets the path; until then the loader returns an empty name.
 */
#include "arcade/knife/share_manager_ks.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/prefs/prefs.h"
#include "platform/render/picture_library.h"
#include "platform/render/renderer.h"
#include "platform/ui/event_system.h"

namespace zx::Quillmoor {

namespace {
// Uses the folder of the preferences file, or the system's temporary folder when that path is
// empty or has no parent.
std::string dataFolder(App& app) {
  std::filesystem::path p = app.prefs().path();
  if (!p.empty() && p.has_parent_path()) return p.parent_path().string();
  return std::filesystem::temp_directory_path().string();
}

struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

// Decodes a PNG into straight RGBA8; empty on failure.
std::shared_ptr<Pixels> decodePng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return nullptr;
  // On a little-endian machine this format lies in memory as the bytes R, G, B, A, the order the
  // painter below reads.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return nullptr;
  auto out = std::make_shared<Pixels>();
  out->w = rgba->w;
  out->h = rgba->h;
  out->rgba.resize(size_t(out->w) * out->h * 4);
  // Copied row by row because a surface's pitch may be larger than width * 4.
  for (int y = 0; y < out->h; ++y)
    std::memcpy(&out->rgba[size_t(y) * out->w * 4], static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                size_t(out->w) * 4);
  SDL_FreeSurface(rgba);
  return out;
}
}  // namespace

ShareManager_KS* ShareManager_KS::Instance() { return currentInstance<ShareManager_KS>(); }

void ShareManager_KS::awake() { claimSingleInstance(this, true); }

void ShareManager_KS::CreateScreenshot() {
  App& a = app();
  screenshotPath_ = (std::filesystem::path(dataFolder(a)) / screenshotName).string();
  std::unique_ptr<Renderer> r = makeOffscreenRenderer(a.screenWidth(), a.screenHeight());
  std::string error = "no off-screen renderer";
  if (r) {
    a.ui().draw(*r);
    if (r->savePng(screenshotPath_, &error)) return;
  }
  a.log("screenshot of the failed throw not saved: " + error);
}

std::string ShareManager_KS::LoadScreenshotPicture() {
  if (screenshotPath_.empty()) return "";
  std::shared_ptr<Pixels> px = decodePng(screenshotPath_);
  if (!px) {
    app().log("screenshot " + screenshotPath_ + " cannot be read");
    return "";
  }
  // Each screenshot is a picture of its own name (pictures are cached by name); the last one is
  // released.
  static std::atomic<int> counter{0};
  // The old painter's lambda shares ownership of its pixels, so an empty painter takes its place
  // under the old name.
  if (!pictureName_.empty()) registerPicture(pictureName_, [](PaintCanvas&) {});
  pictureName_ = "knife_screenshot_" + std::to_string(++counter);
  registerPicture(pictureName_, [px](PaintCanvas& c) {
    // Nearest-neighbour scaling into the size it is drawn at, rounded corners left to the frame around it.
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) {
        // With a 1080 wide screenshot drawn 400 wide, column 399 reads 399 * 1080 / 400 = 1077.
        // The limits guard the last column and a zero size.
        int sx = std::min(px->w - 1, x * px->w / std::max(1, c.width()));
        int sy = std::min(px->h - 1, y * px->h / std::max(1, c.height()));
        const uint8_t* s = &px->rgba[(size_t(sy) * px->w + sx) * 4];
        uint8_t* d = &c.pixels()[(size_t(y) * c.width() + x) * 4];
        d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
      }
  });
  return pictureName_;
}

}  // namespace zx::Quillmoor
