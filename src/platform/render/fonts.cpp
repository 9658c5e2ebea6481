#include "platform/render/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <unordered_map>

namespace zx::fonts {

namespace {

// Open faces are kept per (size, weight); the least recently used is closed when too many are open,
// since shrink-to-fit text asks for many sizes.
constexpr size_t kMaxOpenFonts = 48;

struct Registry {
  std::mutex mutex;
  bool initTried = false;
  bool initOk = false;
  std::string initError;
  std::list<int> order;  // keys, most recent first
  struct Entry {
    TTF_Font* font;
    std::list<int>::iterator pos;
  };
  std::unordered_map<int, Entry> open;
  std::unordered_map<int, std::string> failures;

  ~Registry() {
    for (auto& [key, e] : open) TTF_CloseFont(e.font);
    // TTF_Quit is left to process exit: other static objects may still hold surfaces.
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

std::string fontPath(bool bold) {
  return std::string(ZX_FONT_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

// Caller holds the lock.
TTF_Font* fontLocked(Registry& r, int px, bool bold, std::string* error) {
  if (!r.initTried) {
    r.initTried = true;
    r.initOk = TTF_WasInit() || TTF_Init() == 0;
    if (!r.initOk) r.initError = std::string("cannot start the font engine: ") + TTF_GetError();
  }
  if (!r.initOk) {
    if (error) *error = r.initError;
    return nullptr;
  }
  int key = px * 2 + (bold ? 1 : 0);
  if (auto it = r.open.find(key); it != r.open.end()) {
    r.order.splice(r.order.begin(), r.order, it->second.pos);
    return it->second.font;
  }
  if (auto f = r.failures.find(key); f != r.failures.end()) {
    if (error) *error = f->second;
    return nullptr;
  }
  std::string path = fontPath(bold);
  TTF_Font* font = TTF_OpenFont(path.c_str(), px);
  if (!font) {
    std::string why = "cannot open font " + path + ": " + TTF_GetError();
    r.failures[key] = why;
    if (error) *error = why;
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (r.open.size() >= kMaxOpenFonts) {
    int victim = r.order.back();
    r.order.pop_back();
    TTF_CloseFont(r.open[victim].font);
    r.open.erase(victim);
  }
  r.order.push_front(key);
  r.open[key] = Registry::Entry{font, r.order.begin()};
  return font;
}

size_t utf8CharLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

}  // namespace

int clampPx(float size) {
  if (!(size == size)) return kMinPx;  // NaN
  return int(std::clamp(std::lround(size), long(kMinPx), long(kMaxPx)));
}

bool metrics(int px, bool bold, Metrics* out, std::string* error) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  TTF_Font* f = fontLocked(r, px, bold, error);
  if (!f) return false;
  out->height = TTF_FontHeight(f);
  out->lineSkip = TTF_FontLineSkip(f);
  out->ascent = TTF_FontAscent(f);
  return true;
}

int lineWidth(std::string_view utf8, int px, bool bold) {
  if (utf8.empty()) return 0;
  std::string s(utf8);
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  TTF_Font* f = fontLocked(r, px, bold, nullptr);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

size_t fittingBytes(std::string_view utf8, int px, bool bold, int maxWidth) {
  if (utf8.empty()) return 0;
  std::string s(utf8);
  size_t first = std::min(utf8CharLength(static_cast<unsigned char>(s[0])), s.size());
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  TTF_Font* f = fontLocked(r, px, bold, nullptr);
  if (!f) return s.size();
  int extent = 0, count = 0;
  if (TTF_MeasureUTF8(f, s.c_str(), maxWidth, &extent, &count) != 0) return first;
  // count is in characters; walk them to a byte offset.
  size_t fit = 0;
  for (int i = 0; i < count && fit < s.size(); ++i)
    fit = std::min(fit + utf8CharLength(static_cast<unsigned char>(s[fit])), s.size());
  fit = std::max(fit, first);
  return fit;
}

SDL_Surface* renderLine(std::string_view utf8, int px, bool bold) {
  if (utf8.empty()) return nullptr;
  std::string s(utf8);
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  TTF_Font* f = fontLocked(r, px, bold, nullptr);
  if (!f) return nullptr;
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) return nullptr;
  if (glyphs->format->format == SDL_PIXELFORMAT_ARGB8888) return glyphs;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyphs);
  return converted;
}

}  // namespace zx::fonts
