#include "platform/render/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

#ifndef ZX_FALLBACK_FONTS
#define ZX_FALLBACK_FONTS ""
#endif

namespace zx::fonts {

namespace {

// Open faces are kept per (font, size, weight); the least recently used is closed when too many are
// open, since shrink-to-fit text asks for many sizes.
constexpr size_t kMaxOpenFonts = 48;
// The size the fallback faces are asked at whether they have a character (coverage does not depend on it).
constexpr int kProbePx = 16;

// One font of the chain.
struct Face {
  std::string path;
  bool colour = false;        // a colour bitmap font (emoji): drawn at its own size, then scaled
  bool syntheticBold = false;  // no bold cut of its own: SDL_ttf emboldens it
};

struct Registry {
  std::mutex mutex;
  bool initTried = false;
  bool initOk = false;
  std::string initError;
  std::vector<Face> chain[2];  // by weight (0 regular, 1 bold); [0] is DejaVu
  std::list<long> order;        // keys, most recent first
  struct Entry {
    TTF_Font* font;
    std::list<long>::iterator pos;
  };
  std::unordered_map<long, Entry> open;
  std::unordered_map<long, std::string> failures;
  // Which face of the chain draws a character: by weight, then code point (-1: drop it).
  std::unordered_map<uint32_t, int> faceOf[2];

  ~Registry() {
    for (auto& [key, e] : open) TTF_CloseFont(e.font);
    // TTF_Quit is left to process exit: other static objects may still hold surfaces.
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

std::vector<std::string> splitPaths(std::string_view list) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t end = list.find('|', pos);
    if (end == std::string_view::npos) end = list.size();
    if (end > pos) out.emplace_back(list.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

// The chain for one weight: DejaVu, then every fallback that exists here. A CJK font's bold cut is
// used where there is one ("-Regular" -> "-Bold"), else it is emboldened.
std::vector<Face> buildChain(bool bold) {
  std::vector<Face> chain;
  chain.push_back({std::string(ZX_FONT_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf")});
  std::error_code ec;
  for (const std::string& path : splitPaths(ZX_FALLBACK_FONTS)) {
    if (!std::filesystem::exists(path, ec)) continue;
    Face f{path};
    f.colour = path.find("Color") != std::string::npos || path.find("Colour") != std::string::npos;
    if (bold && !f.colour) {
      std::string boldPath = path;
      if (size_t at = boldPath.find("-Regular"); at != std::string::npos) boldPath.replace(at, 8, "-Bold");
      if (boldPath != path && std::filesystem::exists(boldPath, ec))
        f.path = boldPath;
      else
        f.syntheticBold = true;
    }
    chain.push_back(f);
  }
  return chain;
}

bool initLocked(Registry& r) {
  if (!r.initTried) {
    r.initTried = true;
    r.initOk = TTF_WasInit() || TTF_Init() == 0;
    if (!r.initOk) r.initError = std::string("cannot start the font engine: ") + TTF_GetError();
    r.chain[0] = buildChain(false);
    r.chain[1] = buildChain(true);
  }
  return r.initOk;
}

// Caller holds the lock. A colour font is opened once at its own size, whatever `px` is.
TTF_Font* fontLocked(Registry& r, size_t face, int px, bool bold, std::string* error) {
  if (!initLocked(r)) {
    if (error) *error = r.initError;
    return nullptr;
  }
  const std::vector<Face>& chain = r.chain[bold ? 1 : 0];
  if (face >= chain.size()) return nullptr;
  const Face& f = chain[face];
  if (f.colour) px = 0;
  const long key = (long(face) * (kMaxPx + 1) + px) * 2 + (bold ? 1 : 0);
  if (auto it = r.open.find(key); it != r.open.end()) {
    r.order.splice(r.order.begin(), r.order, it->second.pos);
    return it->second.font;
  }
  if (auto fail = r.failures.find(key); fail != r.failures.end()) {
    if (error) *error = fail->second;
    return nullptr;
  }
  // A colour font has fixed bitmap sizes: any size asked opens its strike. The file is opened so that it
  // is closed in programs the app starts (a font stays open while it is in use).
  FILE* file = std::fopen(f.path.c_str(), "rbe");
  SDL_RWops* rw = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
  if (file && !rw) std::fclose(file);
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, f.colour ? 109 : px) : nullptr;
  if (!font) {
    std::string why = "cannot open font " + f.path + ": " + (file ? TTF_GetError() : std::strerror(errno));
    r.failures[key] = why;
    if (error) *error = why;
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (f.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (r.open.size() >= kMaxOpenFonts) {
    long victim = r.order.back();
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

// The code point at s[i] (U+FFFD for a malformed sequence) and its length in bytes.
uint32_t decode(std::string_view s, size_t i, size_t* length) {
  const auto lead = static_cast<unsigned char>(s[i]);
  size_t n = std::min(utf8CharLength(lead), s.size() - i);
  *length = n;
  if (n == 1) return lead < 0x80 ? lead : 0xFFFD;
  uint32_t cp = lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      *length = k;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  return cp;
}

// Characters that only steer how their neighbours look (variation selectors, joiners): no font
// needs to draw them, and one without them would show a box.
bool invisibleSteering(uint32_t cp) {
  return (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x200B && cp <= 0x200D) || cp == 0x2060 ||
         (cp >= 0xE0020 && cp <= 0xE007F);
}

// Pictographs beyond the basic plane (faces, hands, animals, food…) are emoji first: a colour font
// draws them where there is one, even where DejaVu has a black-and-white glyph.
bool emojiFirst(uint32_t cp) { return cp >= 0x1F000 && cp <= 0x1FAFF; }

// Caller holds the lock. The face that draws `cp`: the first of the chain that has it (a colour face
// first for emoji, or when `asEmoji` because a variation selector asks for the emoji look), DejaVu when
// none does (it shows its box), -1 for a character to leave out.
int faceFor(Registry& r, uint32_t cp, bool bold, bool asEmoji) {
  if (cp < 0x250) return 0;  // Latin and the basics: DejaVu has them all
  asEmoji = asEmoji || emojiFirst(cp);
  auto& cache = r.faceOf[bold ? 1 : 0];
  const uint32_t key = cp | (asEmoji ? 0x80000000u : 0);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  int chosen = invisibleSteering(cp) ? -1 : 0;
  if (chosen == 0) {
    const std::vector<Face>& chain = r.chain[bold ? 1 : 0];
    int found = -1, colour = -1;
    for (size_t f = 0; f < chain.size() && (found < 0 || (asEmoji && colour < 0)); ++f) {
      TTF_Font* font = fontLocked(r, f, kProbePx, bold, nullptr);
      if (!font || !TTF_GlyphIsProvided32(font, cp)) continue;
      if (found < 0) found = int(f);
      if (chain[f].colour && colour < 0) colour = int(f);
    }
    chosen = asEmoji && colour >= 0 ? colour : std::max(found, 0);
  }
  cache[key] = chosen;
  return chosen;
}

// A stretch of a line drawn with one face.
struct Run {
  int face;
  std::string text;
};

// Caller holds the lock. Empty when the whole line is DejaVu's (the common case, drawn as before).
std::vector<Run> runsLocked(Registry& r, std::string_view s, bool bold) {
  std::vector<Run> runs;
  bool mixed = false;
  for (size_t i = 0; i < s.size();) {
    size_t n;
    const uint32_t cp = decode(s, i, &n);
    size_t nextLength = 0;
    const bool asEmoji = i + n < s.size() && decode(s, i + n, &nextLength) == 0xFE0F;
    int face = static_cast<unsigned char>(s[i]) < 0x80 ? 0 : faceFor(r, cp, bold, asEmoji);
    if (face != 0) mixed = true;
    if (face >= 0) {
      // Spaces and marks keep the face of what they follow, so a phrase stays one run.
      const bool neutral = cp == ' ' || (cp >= 0x300 && cp <= 0x36F);
      if (neutral && !runs.empty()) face = runs.back().face;
      if (runs.empty() || runs.back().face != face) runs.push_back({face, ""});
      runs.back().text.append(s.substr(i, n));
    }
    i += n;
  }
  if (!mixed) runs.clear();
  return runs;
}

// The primary face's line box: every run keeps to it.
struct LineBox {
  int height = 0, ascent = 0;
};

// Caller holds the lock. Width of one run; a colour run is scaled to `box.height`.
int runWidthLocked(Registry& r, const Run& run, int px, bool bold, const LineBox& box) {
  TTF_Font* f = fontLocked(r, size_t(run.face), px, bold, nullptr);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, run.text.c_str(), &w, &h) != 0) return 0;
  if (r.chain[bold ? 1 : 0][size_t(run.face)].colour) {
    const int native = std::max(1, TTF_FontHeight(f));
    return int(std::lround(double(w) * box.height / native));
  }
  return w;
}

bool lineBoxLocked(Registry& r, int px, bool bold, LineBox* box) {
  TTF_Font* primary = fontLocked(r, 0, px, bold, nullptr);
  if (!primary) return false;
  box->height = TTF_FontHeight(primary);
  box->ascent = TTF_FontAscent(primary);
  return true;
}

int lineWidthLocked(Registry& r, std::string_view utf8, int px, bool bold) {
  if (utf8.empty()) return 0;
  std::vector<Run> runs = runsLocked(r, utf8, bold);
  if (runs.empty()) {
    std::string s(utf8);
    TTF_Font* f = fontLocked(r, 0, px, bold, nullptr);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
  }
  LineBox box;
  if (!lineBoxLocked(r, px, bold, &box)) return 0;
  int total = 0;
  for (const Run& run : runs) total += runWidthLocked(r, run, px, bold, box);
  return total;
}

// White glyphs of `src` (alpha only) into `dst` at (x, y), keeping the stronger coverage where they meet.
void blitCoverage(SDL_Surface* src, SDL_Surface* dst, int x0, int y0) {
  for (int y = 0; y < src->h; ++y) {
    const int dy = y0 + y;
    if (dy < 0 || dy >= dst->h) continue;
    const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
    auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
    for (int x = 0; x < src->w; ++x) {
      const int dx = x0 + x;
      if (dx < 0 || dx >= dst->w) continue;
      const uint32_t a = std::max(s[x] >> 24, d[dx] >> 24);
      d[dx] = (a << 24) | 0xFFFFFFu;
    }
  }
}

// Coloured pixels of `src` over `dst` at (x, y) (straight alpha).
void blitOver(SDL_Surface* src, SDL_Surface* dst, int x0, int y0) {
  for (int y = 0; y < src->h; ++y) {
    const int dy = y0 + y;
    if (dy < 0 || dy >= dst->h) continue;
    const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
    auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
    for (int x = 0; x < src->w; ++x) {
      const int dx = x0 + x;
      if (dx < 0 || dx >= dst->w || (s[x] >> 24) == 0) continue;
      if ((d[dx] >> 24) == 0 || (s[x] >> 24) == 255) {
        d[dx] = s[x];
        continue;
      }
      const float sa = float(s[x] >> 24) / 255, da = float(d[dx] >> 24) / 255, oa = sa + da * (1 - sa);
      auto channel = [&](int shift) {
        const float sc = float((s[x] >> shift) & 255), dc = float((d[dx] >> shift) & 255);
        return uint32_t(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) << shift;
      };
      d[dx] = (uint32_t(std::lround(oa * 255)) << 24) | channel(16) | channel(8) | channel(0);
    }
  }
}

SDL_Surface* toArgb(SDL_Surface* s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return converted;
}

SDL_Surface* blankLine(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0);
  return s;
}

// Caller holds the lock. The runs of a mixed line side by side on DejaVu's baseline.
SDL_Surface* renderRunsLocked(Registry& r, const std::vector<Run>& runs, int px, bool bold, SDL_Surface** colourLayer) {
  LineBox box;
  if (!lineBoxLocked(r, px, bold, &box)) return nullptr;
  std::vector<int> widths;
  int total = 0;
  for (const Run& run : runs) {
    widths.push_back(runWidthLocked(r, run, px, bold, box));
    total += widths.back();
  }
  SDL_Surface* line = blankLine(total, box.height);
  SDL_Surface* colour = nullptr;
  if (!line) return nullptr;
  int x = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const Run& run = runs[i];
    TTF_Font* f = fontLocked(r, size_t(run.face), px, bold, nullptr);
    SDL_Surface* glyphs =
        f ? toArgb(TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255})) : nullptr;
    if (glyphs) {
      if (r.chain[bold ? 1 : 0][size_t(run.face)].colour) {
        // Drawn at the font's own size, then scaled into the line box.
        SDL_Surface* scaled = blankLine(widths[i], box.height);
        if (scaled && SDL_SoftStretchLinear(glyphs, nullptr, scaled, nullptr) == 0) {
          if (colourLayer) {
            if (!colour) colour = blankLine(total, box.height);
            if (colour) blitOver(scaled, colour, x, 0);
          } else {
            blitCoverage(scaled, line, x, 0);
          }
        }
        if (scaled) SDL_FreeSurface(scaled);
      } else {
        blitCoverage(glyphs, line, x, box.ascent - TTF_FontAscent(f));
      }
      SDL_FreeSurface(glyphs);
    }
    x += widths[i];
  }
  if (colourLayer) *colourLayer = colour;
  return line;
}

}  // namespace

int clampPx(float size) {
  if (!(size == size)) return kMinPx;  // NaN
  return int(std::clamp(std::lround(size), long(kMinPx), long(kMaxPx)));
}

bool metrics(int px, bool bold, Metrics* out, std::string* error) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  TTF_Font* f = fontLocked(r, 0, px, bold, error);
  if (!f) return false;
  out->height = TTF_FontHeight(f);
  out->lineSkip = TTF_FontLineSkip(f);
  out->ascent = TTF_FontAscent(f);
  return true;
}

int lineWidth(std::string_view utf8, int px, bool bold) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  return lineWidthLocked(r, utf8, px, bold);
}

size_t fittingBytes(std::string_view utf8, int px, bool bold, int maxWidth) {
  if (utf8.empty()) return 0;
  std::string s(utf8);
  size_t first = std::min(utf8CharLength(static_cast<unsigned char>(s[0])), s.size());
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  if (!runsLocked(r, s, bold).empty()) {
    // A mixed line: the longest prefix of whole characters that fits, found by halving.
    std::vector<size_t> ends;
    for (size_t i = 0; i < s.size();) {
      size_t n;
      decode(s, i, &n);
      i += n;
      ends.push_back(i);
    }
    size_t lo = 0, hi = ends.size();
    while (lo < hi) {
      size_t mid = (lo + hi + 1) / 2;
      if (lineWidthLocked(r, std::string_view(s).substr(0, ends[mid - 1]), px, bold) <= maxWidth)
        lo = mid;
      else
        hi = mid - 1;
    }
    return lo == 0 ? first : ends[lo - 1];
  }
  TTF_Font* f = fontLocked(r, 0, px, bold, nullptr);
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

SDL_Surface* renderLine(std::string_view utf8, int px, bool bold, SDL_Surface** colourLayer) {
  if (colourLayer) *colourLayer = nullptr;
  if (utf8.empty()) return nullptr;
  std::string s(utf8);
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::vector<Run> runs = runsLocked(r, s, bold);
  if (!runs.empty()) return renderRunsLocked(r, runs, px, bold, colourLayer);
  TTF_Font* f = fontLocked(r, 0, px, bold, nullptr);
  if (!f) return nullptr;
  return toArgb(TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255}));
}

std::string chainDescription(bool bold) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  initLocked(r);
  std::string out;
  for (const Face& f : r.chain[bold ? 1 : 0]) out += (out.empty() ? "" : " > ") + f.path;
  return out;
}

}  // namespace zx::fonts
