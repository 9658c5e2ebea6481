#pragma once
// The process-wide fonts shared by every renderer and canvas: DejaVu Sans first, then a chain of
// fallback fonts for what DejaVu has no glyph for (CJK from Noto Sans CJK or Droid Sans Fallback, emoji
// from Noto Color Emoji; see ZX_FALLBACK_FONTS). A line is cut into runs by the first font of the chain
// that has each character, and every run is drawn with its own font on DejaVu's baseline and line
// height, so a name in any script lays out like a Latin one. SDL_ttf is initialised once and every use
// of a font happens under one lock, so apps on different threads may draw text at once.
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

// False (with a reason) when the font file cannot be opened. The metrics are DejaVu's: fallback runs
// keep to them.
bool metrics(int px, bool bold, Metrics* out, std::string* error = nullptr);
// Width in pixels of one line of UTF-8 text; 0 for a missing font.
int lineWidth(std::string_view utf8, int px, bool bold);
// How many bytes of `utf8` fit into `maxWidth` pixels, cut at a character boundary (at least one
// character when the text is not empty).
size_t fittingBytes(std::string_view utf8, int px, bool bold, int maxWidth);
// One line rendered white with anti-aliased alpha (ARGB8888); nullptr for empty text or a missing
// font. The caller frees it with SDL_FreeSurface. Glyphs that come in colour (emoji) go to
// `*colourLayer` when it is given: a surface of the same size with those glyphs in their own colours,
// left out of the white one (nullptr when the line has none). Without it, they are part of the white
// line as silhouettes.
SDL_Surface* renderLine(std::string_view utf8, int px, bool bold, SDL_Surface** colourLayer = nullptr);

// The font files of the chain that exist on this machine, DejaVu first (for logs and tests).
std::string chainDescription(bool bold);

}  // namespace zx::fonts
