#pragma once
// The process-wide DejaVu fonts shared by every renderer and canvas. SDL_ttf is initialised once and
// every use of a font happens under one lock, so apps on different threads may draw text at once.
#include <string>
#include <string_view>

struct SDL_Surface;

namespace zx::fonts {

// Font sizes in pixels are whole numbers within this range.
constexpr int kMinPx = 1;
constexpr int kMaxPx = 1024;
int clampPx(float size);

struct Metrics {
  int height = 0;    // ascent + descent of one line
  int lineSkip = 0;  // distance between baselines
  int ascent = 0;
};

// False (with a reason) when the font file cannot be opened.
bool metrics(int px, bool bold, Metrics* out, std::string* error = nullptr);
// Width in pixels of one line of UTF-8 text; 0 for a missing font.
int lineWidth(std::string_view utf8, int px, bool bold);
// How many bytes of `utf8` fit into `maxWidth` pixels, cut at a character boundary (at least one
// character when the text is not empty).
size_t fittingBytes(std::string_view utf8, int px, bool bold, int maxWidth);
// One line rendered white with anti-aliased alpha (ARGB8888); nullptr for empty text or a missing
// font. The caller frees it with SDL_FreeSurface.
SDL_Surface* renderLine(std::string_view utf8, int px, bool bold);

}  // namespace zx::fonts
