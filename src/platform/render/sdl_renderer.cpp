// The one renderer over SDL_Renderer, serving both the window and the off-screen software surface.
// Everything that costs pixels is cached as a texture: rounded shapes as nine-slice textures that are
// colour-modulated, gradients, painted pictures per name and size, and text per line and font size.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/render/fonts.h"
#include "platform/render/lru_cache.h"
#include "platform/render/paint_canvas.h"
#include "platform/render/picture_library.h"
#include "platform/render/renderer.h"

namespace zx {

namespace {

constexpr float kPi = 3.14159265358979f;

// An SDL stream that appends what is written to `into`.
SDL_RWops* memoryWriter(std::vector<uint8_t>& into) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  // The stream keeps a bare pointer to `into`, so the vector has to outlive the stream.
  rw->hidden.unknown.data1 = &into;
  rw->size = [](SDL_RWops* c) { return Sint64(static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1)->size()); };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    // Only "where am I" is answered: the encoder writes straight through.
    if (offset != 0 || whence == RW_SEEK_SET) return -1;
    return Sint64(static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  // SDL expects the number of objects written, not bytes: size 4 with count 10 appends 40 bytes
  // and returns 10.
  rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
    auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    v->insert(v->end(), bytes, bytes + size * count);
    return count;
  };
  // Frees the stream struct alone; the vector and the bytes in it stay with the caller.
  rw->close = [](SDL_RWops* c) {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

// Writes all of `bytes` to `path`; the reason when that fails ("" on success). A regular file left
// half-written is removed.
std::string writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // O_TRUNC empties an existing file as soon as it is opened, so the old contents are gone even if
  // a later write fails.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than offered, so the loop goes on from `done` until the whole
    // buffer is out.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal that arrives before anything was written is no failure; the same bytes are offered
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so "no space left" stands in as the reason.
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += size_t(n);
  }
  struct stat st {};
  // Asked while the descriptor is still open. The answer keeps the clean-up below from unlinking a
  // device or a pipe that was given as the path.
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // Some file systems report a failed write as late as close. An error found earlier is kept,
  // because it is nearer to the cause.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return "";
  if (regular) ::unlink(path.c_str());
  return std::strerror(error);
}

// Cache budgets per renderer.
constexpr size_t kShapeBytes = 16u << 20, kShapeEntries = 512;
// At 4 bytes a pixel the largest full-size gradient (2,600,000 pixels) takes 10.4 MB, so three of
// them come within these 33.5 MB.
constexpr size_t kGradientBytes = 32u << 20, kGradientEntries = 64;
// A picture of the greatest permitted size, 4096 x 4096, takes 64 MiB of these 96.
constexpr size_t kPictureBytes = 96u << 20, kPictureEntries = 1024;
constexpr size_t kTextBytes = 32u << 20, kTextEntries = 1024;
// Layouts are limited by number alone: each is inserted with a cost of 1 against a byte limit of
// 2^40.
constexpr size_t kLayoutEntries = 1024;
// Shared by baked shapes and tinted pictures. Their keys cannot clash by accident of size, since a
// picture key holds "|" and "*" where a shape key has neither.
constexpr size_t kBakedBytes = 64u << 20, kBakedEntries = 2048;
// Shapes, tinted pictures and coloured text are baked into textures at their final size and colour,
// because a plain 1:1 copy is by far the fastest thing a software renderer does. Baking costs CPU
// time once per size and colour; this many pixels per frame may be baked, beyond that (a panel
// growing frame by frame) the shapes are drawn from stretched nine-slice pieces instead.
constexpr long kBakePixelsPerFrame = 400000;
// A picture larger than this on either side is not painted (a layout error, not a picture).
constexpr int kMaxPictureSide = 4096;
// Gradients up to this many pixels are cached at full size (copied 1:1, dithered); larger ones as a
// one-pixel column that is stretched.
constexpr long kFullGradientPixels = 2600000;

// Owns one SDL texture and destroys it exactly once, hence no copying. Drawing code holds it
// through a TexPtr, so a texture dropped from its cache in the middle of a call lives until that
// call is done. It must be gone before its SDL_Renderer is destroyed.
struct Tex {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  int corner = 0;          // nine-slice textures: size of the corner pieces
  bool solidCenter = false;  // nine-slice textures: the middle is fully covered
  bool colored = false;      // text textures: the colour is baked in
  Tex() = default;
  Tex(const Tex&) = delete;
  Tex& operator=(const Tex&) = delete;
  ~Tex() {
    if (tex) SDL_DestroyTexture(tex);
  }
};
using TexPtr = std::shared_ptr<Tex>;

// The result of breaking a text into lines at one font size. `px` is the size really used, which
// may be smaller than the style asked for after shrinking, so lines must be rendered with it and
// not with the style's size.
struct TextLayout {
  int px = 0;
  bool bold = false;
  std::vector<std::string> lines;
  int maxWidth = 0;
  float height = 0;
  float advance = 0;  // from one line's top to the next
  // Set only when words may not be cut; fitLayout then rejects this font size.
  bool wordTooWide = false;
};

// Rounds the edges, not the size, so rectangles that share an edge meet without gap or overlap.
// With x = 10.4 and w = 5.3 the edges 10.4 and 15.7 become 10 and 16, and a neighbour starting at
// 15.7 also starts at 16.
SDL_Rect snap(RectF r) {
  int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
  int x1 = int(std::lround(r.right())), y1 = int(std::lround(r.bottom()));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

uint32_t argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

uint32_t withAlpha(uint32_t pixel, uint8_t a) { return (pixel & 0xFFFFFFu) | (uint32_t(a) << 24); }

// Used on radii and widths before they enter a cache key, so nearly equal values share a texture:
// with step 0.25, 3.1 becomes 3.0.
float quantize(float v, float step) { return std::round(v / step) * step; }

// Eight hex digits in the order r, g, b, a. The fixed length lets two colours stand side by side
// in a key without a separator: (255, 128, 0, 255) gives "ff8000ff".
std::string colorKey(Color c) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string k(8, '0');
  const uint8_t v[4] = {c.r, c.g, c.b, c.a};
  for (int i = 0; i < 4; ++i) k[i * 2] = kHex[v[i] >> 4], k[i * 2 + 1] = kHex[v[i] & 15];
  return k;
}

// Quarter-pixel sizes as whole numbers, for cache keys.
std::string quarters(float v) { return std::to_string(std::lround(v * 4)); }

// Ordered dither offsets in (-0.5, 0.5) that break up the bands of slow gradients.
float dither(int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The pattern repeats every 4 pixels both ways. Entry 0 gives -0.46875 and entry 15 gives
  // 0.46875, so rounding moves a value by less than one step.
  return (kBayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f;
}

// Colour of a vertical gradient at t (premultiplied blend, so fades to transparent keep their hue).
void gradientAt(Color top, Color bottom, float t, float out[4]) {
  // Each colour is weighted by its own alpha. Halfway from opaque red to transparent black, ta is
  // 127.5 and ba is 0, so the result is still pure red at alpha 127.5 instead of a darker red.
  float ta = top.a * (1 - t), ba = bottom.a * t;
  float a = ta + ba;
  out[3] = a;
  // With no alpha there is no colour to recover, and the divisions below would be by zero.
  if (a <= 0) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  out[0] = (top.r * ta + bottom.r * ba) / a;
  out[1] = (top.g * ta + bottom.g * ba) / a;
  out[2] = (top.b * ta + bottom.b * ba) / a;
}

// The clamp matters because dithering can push a channel below 0 or above 255, which would wrap
// around in a byte.
uint8_t toByte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

enum class Slice { Fill, Stroke, Shadow };

// How far in from the sides of its rectangle a shape's rounded or soft edge reaches.
float shapeReach(Slice kind, float radius, float extra) {
  // nineSlice takes its corner size from this and bakedShape the width of its edge band, so a
  // reach that is too small would cut off part of the curve or the falloff.
  return kind == Slice::Stroke ? std::max(radius, extra) : kind == Slice::Shadow ? radius + extra : radius;
}

// Coverage of the pixel centred at p by a shape whose rectangle has its corner at the origin and half
// extents h: the rounded rectangle itself, its outline `extra` wide inside, or a shadow fading out over
// `extra` beyond it.
float shapeCoverage(Slice kind, Vec2 p, Vec2 h, float radius, float extra) {
  // A pixel whose centre lies on the edge gets 0.5, and one half a pixel inside gets 1, so the
  // edge is smoothed over one pixel.
  if (kind == Slice::Fill) return std::clamp(0.5f - roundedBoxDistance(p, h, h, radius), 0.0f, 1.0f);
  if (kind == Slice::Stroke) {
    float d = roundedBoxDistance(p, h, h, radius);
    // Measures from the middle line of the outline, which runs extra / 2 inside the edge. With
    // extra = 4, d = -2 gives full coverage, d = 0 and d = -4 give 0.5, and d = -5 gives 0.
    return std::clamp(0.5f - (std::fabs(d + extra * 0.5f) - extra * 0.5f), 0.0f, 1.0f);
  }
  // `h` includes the falloff, so `extra` is taken off again to find the shape that casts the
  // shadow. `extra` must be above 0, since the next step divides by it; drawShadow sends smaller
  // blurs elsewhere.
  float d = roundedBoxDistance(p, h, {h.x - extra, h.y - extra}, radius);
  float t = std::clamp(d / extra, 0.0f, 1.0f);
  // Soft falloff: full at the edge, easing out to nothing `extra` pixels away.
  float s = 1 - t * t * (3 - 2 * t);
  // Squaring makes the outer part fainter: halfway out, t = 0.5 gives s = 0.5 and a coverage of
  // 0.25.
  return s * s;
}

// Draws through one SDL_Renderer. A typical method snaps its rectangle to pixels, returns early if
// nothing can show, settles the pending clear, and copies a cached texture, making it first on a
// miss. Shapes try a baked texture and fall back to nine-slice pieces once the frame's baking
// budget is spent. The clear flag, the budget and the clip stack are shared by the methods and
// start afresh in beginFrame, so drawing belongs between beginFrame and endFrame.
class SdlRenderer final : public Renderer {
 public:
  // Takes over both pointers; the destructor releases them. A non-null surface marks the
  // off-screen case throughout the class, and a null one marks a window.
  SdlRenderer(SDL_Renderer* r, SDL_Surface* surface)
      : r_(r),
        surface_(surface),
        shapes_(kShapeBytes, kShapeEntries),
        gradients_(kGradientBytes, kGradientEntries),
        pictures_(kPictureBytes, kPictureEntries),
        texts_(kTextBytes, kTextEntries),
        baked_(kBakedBytes, kBakedEntries),
        layouts_(size_t(1) << 40, kLayoutEntries),
        keepLastFrame_(surface != nullptr) {
    updateSize();
  }

  ~SdlRenderer() override {
    // Textures belong to the renderer and go first.
    shapes_.clear();
    gradients_.clear();
    pictures_.clear();
    texts_.clear();
    baked_.clear();
    pixels_.reset();
    // The software renderer draws into surface_, so it is destroyed before the surface is freed.
    SDL_DestroyRenderer(r_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  int width() const override { return w_; }
  int height() const override { return h_; }

  void beginFrame(Color clear) override {
    // A window may have changed size since the last frame, and covers() and captureWindow() depend
    // on the current one.
    updateSize();
    // Drops clips that an earlier frame pushed and did not pop, so they cannot limit this one.
    clips_.clear();
    clippedAway_ = false;
    bakeBudget_ = kBakePixelsPerFrame;
    SDL_RenderSetClipRect(r_, nullptr);
    // The clear waits for the first drawing: a frame that starts with an opaque backdrop over the whole
    // target skips it (clearing a software surface costs as much as copying the backdrop).
    clearColor_ = clear;
    clearPending_ = true;
    inFrame_ = true;
  }

  void endFrame() override {
    // A frame in which nothing was drawn must still show its clear colour.
    flushClear();
    inFrame_ = false;
    if (surface_) {
      // SDL queues its draw commands, so they have to be carried out before the surface memory is
      // read directly.
      SDL_RenderFlush(r_);
      captureSurface();
    } else {
      // The read comes before the present, because the back buffer's contents are undefined once
      // it has been presented.
      if (keepLastFrame_) captureWindow();
      SDL_RenderPresent(r_);
    }
  }

  void fillRect(RectF r, Color c) override {
    if (clippedAway_ || c.a == 0) return;
    SDL_Rect d = snap(r);
    if (d.w <= 0 || d.h <= 0) return;
    // An opaque fill over the whole target hides whatever the clear would have painted, so the
    // clear is dropped. This has to happen before flushClear.
    if (c.a == 255 && covers(d)) clearPending_ = false;
    flushClear();
    // A translucent fill would need blending arithmetic from a plain fill too, so it goes through
    // the baked copy when the budget allows; an opaque one is filled directly.
    if (c.a < 255 && blitBaked(bakedShape(Slice::Fill, d.w, d.h, 0, 0, c), d)) return;
    fillSnapped(d, c);
  }

  void fillGradient(RectF r, Color top, Color bottom) override {
    if (clippedAway_ || (top.a == 0 && bottom.a == 0)) return;
    SDL_Rect d = snap(r);
    if (d.w <= 0 || d.h <= 0) return;
    // Without a change of colour there is nothing to cache as a gradient, and the flat fill has
    // its own quick path.
    if (top == bottom) return fillRect(r, top);
    if (top.a == 255 && bottom.a == 255 && covers(d)) clearPending_ = false;
    flushClear();
    // 1920 x 1080 is 2,073,600 pixels and is kept at full size; 2560 x 1440 is 3,686,400 and
    // becomes a column one pixel wide.
    bool full = long(d.w) * d.h <= kFullGradientPixels;
    int tw = full ? d.w : 1;
    std::string key = "g" + std::to_string(tw) + "x" + std::to_string(d.h) + colorKey(top) + colorKey(bottom);
    TexPtr t = gradients_.find(key);
    if (!t) {
      std::vector<uint32_t> px(size_t(tw) * d.h);
      for (int y = 0; y < d.h; ++y) {
        float c[4];
        // Sampled at pixel centres, so both ends are treated alike: a height of 4 gives t = 0.125,
        // 0.375, 0.625 and 0.875.
        gradientAt(top, bottom, (y + 0.5f) / d.h, c);
        for (int x = 0; x < tw; ++x) {
          // A column gets no dither, since stretching it would turn each row's offset into a
          // visible stripe.
          float n = full ? dither(x, y) : 0.0f;
          px[size_t(y) * tw + x] = argb(toByte(c[0] + n), toByte(c[1] + n), toByte(c[2] + n), toByte(c[3] + n));
        }
      }
      t = upload(px.data(), tw, d.h, SDL_ScaleModeNearest);
      if (!t) return;
      gradients_.insert(key, t, size_t(tw) * d.h * 4);
    }
    bool opaque = top.a == 255 && bottom.a == 255;
    // With both ends opaque no blending is needed, and the copy can overwrite the target.
    SDL_SetTextureBlendMode(t->tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    modulate(*t, Color(255, 255, 255, 255));
    SDL_RenderCopy(r_, t->tex, nullptr, &d);
  }

  void fillRoundedRect(RectF r, float radius, Color c) override {
    // Rounded corners let the background through, so the clear is needed here even when the
    // rectangle covers the whole target.
    flushClear();
    if (clippedAway_ || c.a == 0) return;
    SDL_Rect d = snap(r);
    if (d.w <= 0 || d.h <= 0) return;
    float rad = std::clamp(radius, 0.0f, std::min(d.w, d.h) * 0.5f);
    // With a radius below half a pixel the corners look square, and fillRect needs no shape
    // texture if the colour is opaque.
    if (rad < 0.5f) return fillRect(r, c);
    // The baked texture is the first choice. It is null when the budget is spent, the shape is too
    // large or the texture cannot be made, and the nine-slice pieces below take over.
    if (blitBaked(bakedShape(Slice::Fill, d.w, d.h, rad, 0, c), d)) return;
    TexPtr t = nineSlice(Slice::Fill, rad, 0);
    if (t) drawNineSlice(*t, d, c);
  }

  void fillRoundedGradient(RectF r, float radius, Color top, Color bottom) override {
    flushClear();
    if (clippedAway_ || (top.a == 0 && bottom.a == 0)) return;
    if (top == bottom) return fillRoundedRect(r, radius, top);
    SDL_Rect d = snap(r);
    if (d.w <= 0 || d.h <= 0) return;
    // The radius is limited to half the shorter side, then rounded to quarter pixels so that the
    // texture and its key agree.
    float rad = quantize(std::clamp(radius, 0.0f, std::min(d.w, d.h) * 0.5f), 0.25f);
    if (long(d.w) * d.h > kFullGradientPixels) {  // too large to cache: a square-cornered gradient
      return fillGradient(r, top, bottom);
    }
    // The "rg" prefix keeps these apart from the plain "g" gradients in the same cache.
    std::string key = "rg" + std::to_string(d.w) + "x" + std::to_string(d.h) + "r" + quarters(rad) +
                      colorKey(top) + colorKey(bottom);
    TexPtr t = gradients_.find(key);
    if (!t) {
      std::vector<uint32_t> px(size_t(d.w) * d.h);
      float hx = d.w * 0.5f, hy = d.h * 0.5f;
      for (int y = 0; y < d.h; ++y) {
        float c[4];
        gradientAt(top, bottom, (y + 0.5f) / d.h, c);
        for (int x = 0; x < d.w; ++x) {
          float cov = shapeCoverage(Slice::Fill, {x + 0.5f, y + 0.5f}, {hx, hy}, rad, 0);
          float n = dither(x, y);
          // Coverage goes into alpha alone. The colour channels stay at full strength because the
          // texture is blended as straight alpha; scaling them too would darken the rim.
          px[size_t(y) * d.w + x] =
              cov > 0 ? argb(toByte(c[0] + n), toByte(c[1] + n), toByte(c[2] + n), toByte(c[3] * cov)) : 0;
        }
      }
      t = upload(px.data(), d.w, d.h, SDL_ScaleModeNearest);
      if (!t) return;
      gradients_.insert(key, t, size_t(d.w) * d.h * 4);
    }
    SDL_SetTextureBlendMode(t->tex, SDL_BLENDMODE_BLEND);
    modulate(*t, Color(255, 255, 255, 255));
    SDL_RenderCopy(r_, t->tex, nullptr, &d);
  }

  void strokeRoundedRect(RectF r, float radius, float thickness, Color c) override {
    flushClear();
    if (clippedAway_ || c.a == 0 || thickness <= 0) return;
    SDL_Rect d = snap(r);
    if (d.w <= 0 || d.h <= 0) return;
    // Half the shorter side, which is both the largest possible radius and the thickness at which
    // opposite edges meet.
    float shorter = std::min(d.w, d.h) * 0.5f;
    // No hole would remain, so the shape is simply filled: a 20 x 100 rectangle is solid from a
    // thickness of 10.
    if (thickness >= shorter) return fillRoundedRect(r, radius, c);
    float rad = std::clamp(radius, 0.0f, shorter);
    if (blitBaked(bakedShape(Slice::Stroke, d.w, d.h, rad, thickness, c), d)) return;
    TexPtr t = nineSlice(Slice::Stroke, rad, thickness);
    if (t) drawNineSlice(*t, d, c);
  }

  void drawShadow(RectF r, float radius, float blur, Color c) override {
    flushClear();
    if (clippedAway_ || c.a == 0) return;
    // Too little blur to see, and a blur of 0 would divide by zero in shapeCoverage.
    if (blur < 0.5f) return fillRoundedRect(r, radius, c);
    // Limited by the rectangle that casts the shadow, not by the larger one that is drawn.
    float rad = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    // The drawn rectangle includes the falloff on all four sides: 100 x 40 with a blur of 10
    // becomes 120 x 60. shapeCoverage subtracts the blur again.
    SDL_Rect d = snap({r.x - blur, r.y - blur, r.w + 2 * blur, r.h + 2 * blur});
    if (d.w <= 0 || d.h <= 0) return;
    if (blitBaked(bakedShape(Slice::Shadow, d.w, d.h, rad, blur, c), d)) return;
    TexPtr t = nineSlice(Slice::Shadow, rad, blur);
    if (t) drawNineSlice(*t, d, c);
  }

  void fillCircle(Vec2 center, float radius, Color c) override {
    flushClear();
    if (clippedAway_ || c.a == 0 || radius <= 0) return;
    // The diameter is rounded to whole pixels, so circles of nearly the same radius share a
    // texture: 3.3 gives 6.6 and then 7. Tiny circles still get one pixel.
    int size = std::max(1, int(std::lround(2 * radius)));
    SDL_Rect d{int(std::lround(center.x - size * 0.5f)), int(std::lround(center.y - size * 0.5f)), size, size};
    if (size < 2) return fillSnapped(d, c);
    // A square whose corner radius is half its side is a circle, so circles use the same textures
    // as rounded rectangles.
    if (blitBaked(bakedShape(Slice::Fill, size, size, size * 0.5f, 0, c), d)) return;
    TexPtr t = nineSlice(Slice::Fill, size * 0.5f, 0);
    if (t) drawNineSlice(*t, d, c);
  }

  void drawPicture(std::string_view name, RectF r, Color tint, float rotationDeg, const FillSpec& fill) override {
    flushClear();
    int w = int(std::lround(r.w)), h = int(std::lround(r.h));
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) return;
    if (fill.method != FillMethod::None && !(fill.amount > 0)) return;  // also catches NaN
    // Looked up before the clip and tint tests, so an unknown name is recorded even when nothing
    // of the picture would show.
    TexPtr t = picture(name, w, h);
    if (!t || clippedAway_ || tint.a == 0) return;
    if (!(tint == Color(255, 255, 255, 255))) {
      // On success the tint is already in the pixels, so it is reset to white to keep it from
      // being applied twice. Without a tinted texture the plain one is modulated instead.
      if (TexPtr tinted = tintedPicture(name, w, h, tint)) {
        t = tinted;
        tint = Color(255, 255, 255, 255);
      }
    }
    SDL_SetTextureBlendMode(t->tex, SDL_BLENDMODE_BLEND);
    modulate(*t, tint);
    float amount = std::min(fill.amount, 1.0f);
    bool partial = fill.method != FillMethod::None && amount < 1.0f;
    if (partial && fill.method == FillMethod::Radial360) return drawRadial(*t, r, tint, rotationDeg, fill, amount);

    SDL_Rect src{0, 0, w, h};
    if (partial && fill.method == FillMethod::Horizontal) {
      // An amount of 0.25 on a 200-pixel picture shows 50 columns, taken from x = 0, or from x =
      // 150 when the fill starts at the right.
      src.w = int(std::lround(amount * w));
      if (fill.origin == 1) src.x = w - src.w;
    } else if (partial && fill.method == FillMethod::Vertical) {
      src.h = int(std::lround(amount * h));
      // Texture rows run from the top, so a fill from the bottom skips the upper rows: a height of
      // 80 at 0.25 shows 20 rows starting at row 60.
      if (fill.origin != 1) src.y = h - src.h;  // 0: fills up from the bottom
    }
    // A small amount can round down to no pixels at all.
    if (src.w <= 0 || src.h <= 0) return;
    float x0 = std::round(r.x), y0 = std::round(r.y);
    if (rotationDeg == 0) {
      // The source offset is added to the destination too, so the visible part keeps its place in
      // the picture instead of sliding or stretching.
      SDL_Rect dst{int(x0) + src.x, int(y0) + src.y, src.w, src.h};
      SDL_RenderCopy(r_, t->tex, &src, &dst);
    } else {
      SDL_FRect dst{x0 + src.x, y0 + src.y, float(src.w), float(src.h)};
      // SDL measures the pivot from the corner of `dst`, but the turn is about the whole picture's
      // centre. With the right quarter of 200 pixels showing, src.x is 150 and the pivot's x is
      // 100 - 150 = -50, to the left of the visible part.
      SDL_FPoint pivot{x0 + w * 0.5f - dst.x, y0 + h * 0.5f - dst.y};
      SDL_RenderCopyExF(r_, t->tex, &src, &dst, rotationDeg, &pivot, SDL_FLIP_NONE);
    }
  }

  void drawText(std::string_view text, const TextStyle& style, RectF box, Color c, float rotationDeg) override {
    flushClear();
    if (clippedAway_ || c.a == 0 || text.empty()) return;
    std::shared_ptr<TextLayout> layout = fitLayout(text, style, box);
    if (!layout || layout->lines.empty()) return;
    float top = box.y;
    // If the text is taller than the box this offset turns negative, and the overflow is split
    // evenly above and below.
    if (style.valign == VAlign::Middle) top = box.y + (box.h - layout->height) * 0.5f;
    if (style.valign == VAlign::Bottom) top = box.bottom() - layout->height;
    // Lines turn about the centre of the box, not their own, so a rotated block keeps its shape.
    Vec2 pivot = box.center();
    for (size_t i = 0; i < layout->lines.size(); ++i) {
      TexPtr t = lineTexture(layout->lines[i], layout->px, layout->bold, c);
      // A blank line has no texture but still takes up its space, since y is worked out from the
      // index i.
      if (!t) continue;
      float x = box.x;
      if (style.halign == HAlign::Center) x = box.x + (box.w - t->w) * 0.5f;
      if (style.halign == HAlign::Right) x = box.right() - t->w;
      float y = top + layout->advance * float(i);
      // A texture with its colour baked in is drawn unchanged; a plain one takes the text colour
      // here.
      modulate(*t, t->colored ? Color(255, 255, 255, 255) : c);
      if (rotationDeg == 0) {
        SDL_Rect dst{int(std::lround(x)), int(std::lround(y)), t->w, t->h};
        SDL_RenderCopy(r_, t->tex, nullptr, &dst);
      } else {
        SDL_FRect dst{x, y, float(t->w), float(t->h)};
        // The pivot is relative to this line's corner, so the box centre is shifted by the line's
        // position.
        SDL_FPoint centre{pivot.x - x, pivot.y - y};
        SDL_RenderCopyExF(r_, t->tex, nullptr, &dst, rotationDeg, &centre, SDL_FLIP_NONE);
      }
    }
  }

  Vec2 measureText(std::string_view text, const TextStyle& style, float maxWidth) override {
    if (text.empty()) return {0, 0};
    // Rounded down here, so a maxWidth of 99.6 wraps at 99; zero means that lines end at line
    // breaks alone.
    int wrap = style.wrap && maxWidth > 0 ? int(std::floor(maxWidth)) : 0;
    // Measures at the style's own size; shrinkToFit plays no part because there is no box to fit.
    auto layout = cachedLayout(text, fonts::clampPx(style.size), style.bold, wrap, style.lineSpacing, true);
    if (!layout) return {0, 0};
    return {float(layout->maxWidth), layout->height};
  }

  void drawTriangles(const std::vector<Vertex>& vertices) override {
    flushClear();
    if (clippedAway_ || vertices.size() < 3) return;
    std::vector<SDL_Vertex> v = toSdl(vertices);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    // Vertices left over after the last full triangle are ignored: 7 vertices draw two triangles
    // from the first 6.
    SDL_RenderGeometry(r_, nullptr, v.data(), int(v.size() - v.size() % 3), nullptr, 0);
  }

  void drawPictureTriangles(std::string_view name, Vec2 paintSize, const std::vector<Vertex>& vertices) override {
    flushClear();
    int w = int(std::lround(paintSize.x)), h = int(std::lround(paintSize.y));
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide || vertices.size() < 3) return;
    // As in drawPicture, the lookup precedes the clip test so that unknown names are still noted.
    TexPtr t = picture(name, w, h);
    if (!t || clippedAway_) return;
    std::vector<SDL_Vertex> v = toSdl(vertices);
    SDL_SetTextureBlendMode(t->tex, SDL_BLENDMODE_BLEND);
    modulate(*t, Color(255, 255, 255, 255));
    SDL_RenderGeometry(r_, t->tex, v.data(), int(v.size() - v.size() % 3), nullptr, 0);
  }

  void drawPixels(const uint32_t* argb, int width, int height, RectF r) override {
    if (clippedAway_ || !argb || width <= 0 || height <= 0) return;
    SDL_Rect d = snap(r);
    if (d.w <= 0 || d.h <= 0) return;
    // The picture is copied opaque, so one that covers the target makes the clear needless.
    if (covers(d)) clearPending_ = false;
    flushClear();
    // Off screen, a picture the size of the whole target goes straight into its surface: one copy.
    if (surface_ && clips_.empty() && d.x == 0 && d.y == 0 && d.w == width && d.h == height && width == surface_->w &&
        height == surface_->h && surface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
      // Commands queued earlier must reach the surface first, or they would later be carried out
      // on top of the pixels written here.
      SDL_RenderFlush(r_);
      SDL_LockSurface(surface_);
      // Copied row by row because the surface's pitch may be larger than width * 4.
      for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch, argb + size_t(y) * size_t(width),
                    size_t(width) * 4);
      SDL_UnlockSurface(surface_);
      return;
    }
    // One streaming texture in the target's own format, refilled each frame: a plain copy.
    if (!pixels_ || pixels_->w != width || pixels_->h != height) {
      pixels_ = std::make_shared<Tex>();
      pixels_->tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
      pixels_->w = width, pixels_->h = height;
      if (!pixels_->tex) {
        pixels_.reset();
        return;
      }
      // Blending is off, so the alpha in the given words does not mix them with the target.
      SDL_SetTextureBlendMode(pixels_->tex, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(pixels_->tex, nullptr, argb, width * 4);
    SDL_RenderCopy(r_, pixels_->tex, nullptr, &d);
  }

  void pushClip(RectF r) override {
    SDL_Rect c = snap(r);
    if (!clips_.empty()) {
      SDL_Rect out;
      // Keeps an empty rectangle on the stack instead of skipping the push, so that the matching
      // popClip still removes the right entry.
      if (!SDL_IntersectRect(&clips_.back(), &c, &out)) out = SDL_Rect{c.x, c.y, 0, 0};
      c = out;
    }
    // Entries are stored already intersected, so the last one alone is the clip in force. Pushing
    // (50, 50, 100, 100) onto (0, 0, 100, 100) stores (50, 50, 50, 50).
    clips_.push_back(c);
    applyClip();
  }

  void popClip() override {
    // A pop on an empty stack does nothing except leave drawing unclipped.
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
  }

  std::vector<uint8_t> readPixels() override {
    if (last_.empty()) return {};
    std::vector<uint8_t> out(last_.size() * 4);
    for (size_t i = 0; i < last_.size(); ++i) {
      // Shifts make the byte order the same on any machine: the word 0xFF336699 becomes the bytes
      // 33, 66, 99, FF.
      uint32_t p = last_[i];
      out[i * 4] = uint8_t(p >> 16);
      out[i * 4 + 1] = uint8_t(p >> 8);
      out[i * 4 + 2] = uint8_t(p);
      out[i * 4 + 3] = uint8_t(p >> 24);
    }
    return out;
  }

  bool savePng(const std::string& path, std::string* error) override {
    auto fail = [&](std::string why) {
      if (error) *error = std::move(why);
      return false;
    };
    if (path.empty()) return fail("no file name given for the PNG");
    if (last_.empty())
      return fail(surface_ || keepLastFrame_ ? "no finished frame to save yet"
                                             : "this window does not keep its frames (setKeepLastFrame)");
    std::vector<uint8_t> rgba = readPixels();
    // The surface borrows the memory of `rgba` without copying it, so that vector must live until
    // SDL_FreeSurface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), lastW_, lastH_, 32, lastW_ * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(std::string("cannot prepare the PNG: ") + SDL_GetError());
    // Encoded in memory first, then written with every write checked: a full disk gives an error and
    // no truncated file.
    std::vector<uint8_t> png;
    SDL_RWops* out = memoryWriter(png);
    // The last argument, 0, tells SDL_image not to close the stream; it is released on the next
    // line. A stream that could not be made counts as an encoding failure.
    int rc = out ? IMG_SavePNG_RW(s, out, 0) : -1;
    if (out) SDL_FreeRW(out);
    SDL_FreeSurface(s);
    if (rc != 0) return fail(std::string("cannot encode the PNG: ") + IMG_GetError());
    std::string why = writeWholeFile(path, png);
    if (!why.empty()) return fail("cannot write PNG " + path + ": " + why);
    return true;
  }

  std::vector<std::string> takeUnknownPictures() override {
    // The set makes the names unique and sorted. Since it is emptied afterwards, a name that is
    // drawn again later is returned again.
    std::vector<std::string> out(unknown_.begin(), unknown_.end());
    unknown_.clear();
    return out;
  }

  void setKeepLastFrame(bool keep) override {
    if (surface_) return;  // the off-screen surface always keeps it
    keepLastFrame_ = keep;
    // Drops the stored frame so that readPixels returns nothing instead of an outdated picture.
    if (!keep) last_.clear();
  }

 private:
  void updateSize() {
    if (surface_) {
      w_ = surface_->w, h_ = surface_->h;
    } else {
      int w = 0, h = 0;
      // If SDL cannot tell the size, the last known one stays in force.
      if (SDL_GetRendererOutputSize(r_, &w, &h) == 0) w_ = w, h_ = h;
    }
  }

  void captureSurface() {
    lastW_ = surface_->w, lastH_ = surface_->h;
    // Rows are stored without padding, while the surface may have some, hence the copy by rows.
    last_.resize(size_t(lastW_) * lastH_);
    SDL_LockSurface(surface_);
    for (int y = 0; y < lastH_; ++y)
      std::memcpy(&last_[size_t(y) * lastW_], static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch,
                  size_t(lastW_) * 4);
    SDL_UnlockSurface(surface_);
  }

  void captureWindow() {
    int w = w_, h = h_;
    std::vector<uint32_t> px(size_t(w) * h);
    // Read into a separate buffer that replaces last_ on success, so a failed read leaves the
    // earlier frame and its size intact.
    if (w > 0 && h > 0 && SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) == 0) {
      last_ = std::move(px);
      lastW_ = w, lastH_ = h;
    }
  }

  void applyClip() {
    // Worked out afresh after each push and pop, so drawing resumes once an empty clip is removed.
    clippedAway_ = false;
    if (clips_.empty()) {
      SDL_RenderSetClipRect(r_, nullptr);
      return;
    }
    // The reference is valid just for this call, as a later push can move the vector's contents.
    const SDL_Rect& c = clips_.back();
    if (c.w <= 0 || c.h <= 0) {
      clippedAway_ = true;  // nothing can show through an empty clip
      return;
    }
    SDL_RenderSetClipRect(r_, &c);
  }

  // True when `d` covers the whole target and nothing limits drawing to less.
  bool covers(const SDL_Rect& d) const {
    return clips_.empty() && d.x <= 0 && d.y <= 0 && d.x + d.w >= w_ && d.y + d.h >= h_;
  }

  // Must run before anything is put on the target, or the late clear would wipe it.
  // SDL_RenderClear ignores the clip rectangle, so the whole target is cleared even if a clip was
  // pushed in the meantime.
  void flushClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(r_);
  }

  void fillSnapped(const SDL_Rect& d, Color c) {
    // An opaque colour replaces the pixels outright, so blending is switched off for it.
    SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r_, &d);
  }

  // Modulation is a lasting property of the texture, and cached textures are drawn many times, so
  // it is set before a copy rather than left to the previous use.
  void modulate(const Tex& t, Color c) {
    SDL_SetTextureColorMod(t.tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.tex, c.a);
  }

  // Makes a texture from tightly packed ARGB words, or returns nullptr. Callers pass nearest
  // scaling for shapes, which keeps stretched edges crisp, and linear scaling for painted
  // pictures.
  TexPtr upload(const uint32_t* argbPixels, int w, int h, SDL_ScaleMode scale) {
    SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, argbPixels, w * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, scale);
    auto t = std::make_shared<Tex>();
    t->tex = tex, t->w = w, t->h = h;
    return t;
  }

  // A white square texture of (2c+1)² pixels whose corners hold the shape's corners and whose middle
  // row and column hold the straight edges, drawn stretched into any rectangle.
  TexPtr nineSlice(Slice kind, float radius, float extra) {
    // Rounded before the key is built, so the key describes exactly the shape that is painted.
    radius = quantize(radius, 0.25f);
    extra = quantize(extra, 0.25f);
    std::string key = std::string(1, "fts"[int(kind)]) + quarters(radius) + "/" + quarters(extra);
    if (TexPtr t = shapes_.find(key)) return t;
    // At least 1, so that corner pieces exist even for square corners. A shadow with radius 8 and
    // blur 12 has c = 20 and a texture of 41 x 41.
    int c = std::max(1, int(std::ceil(shapeReach(kind, radius, extra))));
    int n = 2 * c + 1;
    Vec2 half{n * 0.5f, n * 0.5f};
    std::vector<uint32_t> px(size_t(n) * n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float a = shapeCoverage(kind, {x + 0.5f, y + 0.5f}, half, radius, extra);
        // White with the coverage in alpha: modulation can then give the one texture any colour.
        px[size_t(y) * n + x] = argb(255, 255, 255, toByte(a * 255));
      }
    TexPtr t = upload(px.data(), n, n, SDL_ScaleModeNearest);
    if (!t) return nullptr;
    t->corner = c;
    // The middle of an outline is a hole; drawNineSlice skips it on the strength of this flag.
    t->solidCenter = kind != Slice::Stroke;
    return shapes_.insert(key, t, size_t(n) * n * 4);
  }

  void drawNineSlice(const Tex& t, const SDL_Rect& d, Color c) {
    int k = t.corner, n = t.w;
    // Rectangles smaller than two corners get shortened pieces that still add up to the full
    // width. With k = 10 and a width of 15, lw is 7, rw is 8 and mw is 0; with a width of 100 they
    // are 10, 10 and 80.
    int lw = std::min(k, d.w / 2), rw = std::min(k, d.w - lw), mw = d.w - lw - rw;
    int th = std::min(k, d.h / 2), bh = std::min(k, d.h - th), mh = d.h - th - bh;
    // The right piece is taken from the texture's far end, so when it is shortened it keeps its
    // outer edge. The middle column k is one pixel wide and is stretched to mw.
    int sx[3] = {0, k, n - rw}, sw[3] = {lw, 1, rw}, dx[3] = {d.x, d.x + lw, d.x + lw + mw}, dw[3] = {lw, mw, rw};
    int sy[3] = {0, k, n - bh}, sh[3] = {th, 1, bh}, dy[3] = {d.y, d.y + th, d.y + th + mh}, dh[3] = {th, mh, bh};
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    modulate(t, c);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (dw[i] <= 0 || dh[j] <= 0) continue;
        if (i == 1 && j == 1) {
          // The middle has one even colour, so a plain fill replaces a stretched copy.
          if (t.solidCenter) fillSnapped(SDL_Rect{dx[1], dy[1], dw[1], dh[1]}, c);
          continue;
        }
        SDL_Rect src{sx[i], sy[j], sw[i], sh[j]};
        SDL_Rect dst{dx[i], dy[j], dw[i], dh[j]};
        SDL_RenderCopy(r_, t.tex, &src, &dst);
      }
  }

  TexPtr picture(std::string_view name, int w, int h) {
    std::string key = std::string(name) + "|" + std::to_string(w) + "x" + std::to_string(h);
    if (TexPtr t = pictures_.find(key)) return t;
    const PictureFn* painter = findPicture(name);
    // A name registered with an empty function is treated like an unknown one, since calling it
    // would throw.
    if (!painter || !*painter) {
      unknown_.insert(std::string(name));
      return nullptr;
    }
    // Painted in white tint, so one texture per name and size serves as the base for any tint.
    TexPtr t = paint(*painter, w, h, Color(255, 255, 255, 255));
    if (!t) return nullptr;
    return pictures_.insert(key, t, size_t(w) * h * 4);
  }

  void drawRadial(const Tex& t, RectF r, Color tint, float rotationDeg, const FillSpec& fill, float amount) {
    float x0 = std::round(r.x), y0 = std::round(r.y), w = float(t.w), h = float(t.h);
    Vec2 c{x0 + w * 0.5f, y0 + h * 0.5f};
    float hw = w * 0.5f, hh = h * 0.5f;
    // Angles clockwise from 12 o'clock; the origins are bottom, right, top, left.
    static constexpr float kOrigin[4] = {180, 90, 0, 270};
    // An origin outside 0..3 is pulled to the nearest valid one.
    float start = kOrigin[std::clamp(fill.origin, 0, 3)];
    float sweep = amount * 360.0f * (fill.clockwise ? 1.0f : -1.0f);
    // Finds where a ray from the centre leaves the rectangle: `s` is the distance to whichever
    // side is hit first. In a 100 x 60 picture, 90 degrees gives (50, 0). The 1e9 stands for a
    // side that the ray runs parallel to.
    auto boundary = [&](float deg) {
      float a = deg * kPi / 180.0f;
      float dx = std::sin(a), dy = -std::cos(a);
      float s = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
      return Vec2{dx * s, dy * s};
    };
    // The rectangle's corners that the sweep passes, so the fan follows its edges.
    float cornerAngle = std::atan2(hw, hh) * 180.0f / kPi;
    // A square has its corners at 45, 135, 225 and 315 degrees; other proportions move them in
    // mirrored pairs.
    float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
    std::vector<float> angles{start};
    std::vector<float> inner;
    // The start lies in 0..270 and the sweep within 360 either way, so the angles span -360..630.
    // The corners are tried one turn back and one turn ahead to cover that.
    for (int turn = -1; turn <= 1; ++turn)
      for (float ca : corners) {
        float a = ca + 360.0f * turn;
        if ((sweep > 0 && a > start && a < start + sweep) || (sweep < 0 && a < start && a > start + sweep)) inner.push_back(a);
      }
    std::sort(inner.begin(), inner.end());
    // The fan needs its angles in the direction of the sweep. From 90 degrees clockwise by half a
    // turn on a square they are 90, 135, 225 and 270, which makes three triangles.
    if (sweep < 0) std::reverse(inner.begin(), inner.end());
    angles.insert(angles.end(), inner.begin(), inner.end());
    angles.push_back(start + sweep);

    float rad = rotationDeg * kPi / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    auto vertex = [&](Vec2 offset) {
      SDL_Vertex v;
      v.position = SDL_FPoint{c.x + offset.x * cs - offset.y * sn, c.y + offset.x * sn + offset.y * cs};
      // SDL_RenderGeometry ignores a texture's own modulation, so the tint is carried by the
      // vertices.
      v.color = SDL_Color{tint.r, tint.g, tint.b, tint.a};
      // Taken from the offset before rotation, so the image turns together with its outline.
      v.tex_coord = SDL_FPoint{(offset.x + hw) / w, (offset.y + hh) / h};
      return v;
    };
    std::vector<SDL_Vertex> verts;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
      verts.push_back(vertex({0, 0}));
      verts.push_back(vertex(boundary(angles[i])));
      verts.push_back(vertex(boundary(angles[i + 1])));
    }
    SDL_RenderGeometry(r_, t.tex, verts.data(), int(verts.size()), nullptr, 0);
  }

  static std::vector<SDL_Vertex> toSdl(const std::vector<Vertex>& vertices) {
    std::vector<SDL_Vertex> v(vertices.size());
    for (size_t i = 0; i < v.size(); ++i) {
      const Vertex& s = vertices[i];
      v[i].position = SDL_FPoint{s.pos.x, s.pos.y};
      v[i].color = SDL_Color{s.color.r, s.color.g, s.color.b, s.color.a};
      v[i].tex_coord = SDL_FPoint{s.uv.x, s.uv.y};
    }
    return v;
  }

  // One line of text as a texture, with its colour baked in while the frame's budget allows.
  TexPtr lineTexture(const std::string& line, int px, bool bold, Color c) {
    if (line.empty()) return nullptr;
    // The plain key names a texture without colour; the baked key below puts the colour in front.
    // Both kinds live in texts_.
    std::string plainKey = std::to_string(px) + (bold ? "b|" : "r|") + line;
    std::string key = colorKey(c) + plainKey;
    if (TexPtr t = texts_.find(key)) return t;
    bool bake = bakeBudget_ > 0;
    if (!bake)
      if (TexPtr t = texts_.find(plainKey)) return t;
    SDL_Surface* colour = nullptr;
    SDL_Surface* s = fonts::renderLine(line, px, bold, &colour);
    if (!s) {
      if (colour) SDL_FreeSurface(colour);
      return nullptr;
    }
    // Glyphs in their own colours (emoji) must not take the text's colour: such a line is always baked.
    if (colour) bake = true;
    if (bake) {
      // Charged in full even if it takes the budget below zero, so an emoji line drawn late in the
      // frame also counts.
      bakeBudget_ -= long(s->w) * s->h;
      SDL_LockSurface(s);
      for (int y = 0; y < s->h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        const uint32_t* over =
            colour ? reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(colour->pixels) + y * colour->pitch)
                   : nullptr;
        for (int x = 0; x < s->w; ++x) {
          // The rendered alpha is scaled by the text's own: 128 with c.a = 128 gives 64.
          row[x] = argb(c.r, c.g, c.b, uint8_t((row[x] >> 24) * c.a / 255));
          // Where a coloured glyph has ink, its own colour replaces the text colour, and just its
          // alpha is scaled.
          if (over && (over[x] >> 24)) row[x] = withAlpha(over[x], uint8_t((over[x] >> 24) * c.a / 255));
        }
      }
      SDL_UnlockSurface(s);
    }
    if (colour) SDL_FreeSurface(colour);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, s);
    int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    auto t = std::make_shared<Tex>();
    t->tex = tex, t->w = w, t->h = h;
    // Tells drawText whether to leave the texture as it is or to modulate it.
    t->colored = bake;
    // Stored under the key that matches its content, since a plain texture filed under a coloured
    // key would be taken for a baked one.
    return texts_.insert(bake ? key : plainKey, t, size_t(w) * h * 4);
  }

  // The shape at its final size and colour, or nullptr when this frame's baking budget is spent.
  TexPtr bakedShape(Slice kind, int w, int h, float radius, float extra, Color c) {
    radius = quantize(radius, 0.25f);
    extra = quantize(extra, 0.25f);
    std::string key = std::string(1, "FTS"[int(kind)]) + std::to_string(w) + "x" + std::to_string(h) + "r" +
                      quarters(radius) + "/" + quarters(extra) + colorKey(c);
    // A shape that is already baked costs nothing, so it is returned even when the budget is
    // spent.
    if (TexPtr t = baked_.find(key)) return t;
    if (bakeBudget_ <= 0 || long(w) * h > kFullGradientPixels) return nullptr;
    // The check above asks merely for something to be left, so one shape may overdraw: with 1,000
    // left, a 200 x 100 shape leaves -19,000, and further baking waits for the next frame.
    bakeBudget_ -= long(w) * h;
    // One pixel wider than the reach, which leaves room for the smoothing at the inner rim.
    int band = int(std::ceil(shapeReach(kind, radius, extra))) + 1;
    Vec2 half{w * 0.5f, h * 0.5f};
    uint32_t inside = kind == Slice::Stroke ? 0u : argb(c.r, c.g, c.b, c.a);
    std::vector<uint32_t> px(size_t(w) * h, inside);
    // Only the band along the edges needs the distance function; the inside is constant.
    for (int y = 0; y < h; ++y) {
      bool edgeRow = y < band || y >= h - band;
      for (int x = 0; x < w; ++x) {
        if (!edgeRow && x >= band && x < w - band) {
          // Jumps over the constant middle. With w = 100 and band = 11 the loop goes from x = 11
          // to 88, and ++x carries it on to 89, where the right band begins.
          x = w - band - 1;
          continue;
        }
        float a = shapeCoverage(kind, {x + 0.5f, y + 0.5f}, half, radius, extra);
        px[size_t(y) * w + x] = argb(c.r, c.g, c.b, toByte(a * c.a));
      }
    }
    TexPtr t = upload(px.data(), w, h, SDL_ScaleModeNearest);
    if (!t) return nullptr;
    return baked_.insert(key, t, px.size() * 4);
  }

  bool blitBaked(const TexPtr& t, const SDL_Rect& d) {
    // False tells the caller to draw the shape another way.
    if (!t) return false;
    SDL_SetTextureBlendMode(t->tex, SDL_BLENDMODE_BLEND);
    modulate(*t, Color(255, 255, 255, 255));
    SDL_RenderCopy(r_, t->tex, nullptr, &d);
    return true;
  }

  // A picture with its tint multiplied in, painted anew once per tint.
  TexPtr tintedPicture(std::string_view name, int w, int h, Color tint) {
    std::string key = std::string(name) + "|" + std::to_string(w) + "x" + std::to_string(h) + "*" + colorKey(tint);
    if (TexPtr t = baked_.find(key)) return t;
    const PictureFn* painter = findPicture(name);
    // Returning nullptr here lets drawPicture fall back to modulating the plain picture.
    if (!painter || !*painter || bakeBudget_ <= 0) return nullptr;
    bakeBudget_ -= long(w) * h;
    TexPtr t = paint(*painter, w, h, tint);
    if (!t) return nullptr;
    return baked_.insert(key, t, size_t(w) * h * 4);
  }

  // A picture painted at w x h pixels with `tint` multiplied in (white: as painted).
  TexPtr paint(const PictureFn& painter, int w, int h, Color tint) {
    // The canvas has the exact size asked for, so painters that scale by unit() stay sharp at each
    // size.
    PaintCanvas canvas(w, h);
    painter(canvas);
    const std::vector<uint8_t>& p = canvas.pixels();
    std::vector<uint32_t> px(size_t(w) * h);
    for (size_t i = 0; i < px.size(); ++i)
      px[i] = argb(uint8_t(p[i * 4] * tint.r / 255), uint8_t(p[i * 4 + 1] * tint.g / 255),
                   uint8_t(p[i * 4 + 2] * tint.b / 255), uint8_t(p[i * 4 + 3] * tint.a / 255));
    return upload(px.data(), w, h, SDL_ScaleModeLinear);
  }

  // Lines of `text` at one font size, broken at spaces to `wrapWidth` (0: only at line breaks). A word
  // wider than the line is cut between characters when `breakWords`, else marked as too wide.
  std::shared_ptr<TextLayout> cachedLayout(std::string_view text, int px, bool bold, int wrapWidth, float spacing,
                                           bool breakWords) {
    // Holds everything that affects the result. The spacing enters in hundredths, since quarters
    // multiplies by 4: 1.25 * 25 * 4 = 125. The text comes last, so its own characters cannot be
    // mistaken for another part.
    std::string key = std::to_string(px) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "/" +
                      quarters(spacing * 25) + (breakWords ? "w|" : "k|") + std::string(text);
    if (auto l = layouts_.find(key)) return l;
    fonts::Metrics m;
    if (!fonts::metrics(px, bold, &m)) return nullptr;
    auto l = std::make_shared<TextLayout>();
    l->px = px;
    l->bold = bold;
    l->advance = m.lineSkip * spacing;
    auto push = [&](std::string line) {
      l->maxWidth = std::max(l->maxWidth, fonts::lineWidth(line, px, bold));
      l->lines.push_back(std::move(line));
    };
    size_t pos = 0;
    // The "<=" lets a text that ends in a line break produce a final blank line: "a\\n" gives two
    // lines.
    while (pos <= text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view para = text.substr(pos, end - pos);
      // Accepts line ends of the form CR LF without drawing the CR.
      if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
      if (wrapWidth <= 0) {
        push(std::string(para));
      } else {
        std::string cur;
        size_t wpos = 0;
        while (wpos <= para.size()) {
          size_t wend = para.find(' ', wpos);
          if (wend == std::string_view::npos) wend = para.size();
          std::string word(para.substr(wpos, wend - wpos));
          wpos = wend + 1;
          // An empty word in the middle comes from repeated spaces and is skipped, so a wrapped
          // line has single spaces between its words.
          if (word.empty() && wend != para.size()) continue;  // runs of spaces
          if (word.empty()) break;
          std::string candidate = cur.empty() ? word : cur + " " + word;
          // The joined line is measured as a whole, which takes the space into account as well.
          if (fonts::lineWidth(candidate, px, bold) <= wrapWidth) {
            cur = std::move(candidate);
            continue;
          }
          if (!cur.empty()) push(std::move(cur));
          cur.clear();
          if (fonts::lineWidth(word, px, bold) <= wrapWidth) {
            // The word did not fit behind the current line, so it starts the next one.
            cur = std::move(word);
          } else if (breakWords) {
            std::string_view rest = word;
            while (!rest.empty()) {
              size_t fit = fonts::fittingBytes(rest, px, bold, wrapWidth);
              if (fit >= rest.size()) {
                // The last piece of a cut word stays open, so the following words can continue on
                // the same line.
                cur = std::string(rest);
                break;
              }
              push(std::string(rest.substr(0, fit)));
              rest.remove_prefix(fit);
            }
          } else {
            l->wordTooWide = true;
            // The word is kept whole and may stick out; the flag tells fitLayout to try a smaller
            // size.
            cur = std::move(word);
          }
        }
        // Pushed even when empty, which is how a blank paragraph keeps its line.
        push(std::move(cur));
      }
      pos = end + 1;
    }
    // The last line adds its own height, not a full advance: three lines with a height of 20 and
    // an advance of 24 take 20 + 2 * 24 = 68.
    l->height = m.height + l->advance * float(l->lines.size() - 1);
    return layouts_.insert(key, l, 1);
  }

  std::shared_ptr<TextLayout> fitLayout(std::string_view text, const TextStyle& style, RectF box) {
    int px = fonts::clampPx(style.size);
    // Rounded to the nearest pixel, in keeping with the half pixel of tolerance in `fits`.
    int wrap = style.wrap && box.w > 0 ? int(std::floor(box.w + 0.5f)) : 0;
    if (!style.shrinkToFit) return cachedLayout(text, px, style.bold, wrap, style.lineSpacing, true);
    auto fits = [&](const TextLayout& l) {
      // A side of the box that is zero or negative sets no limit.
      return !l.wordTooWide && (box.w <= 0 || l.maxWidth <= box.w + 0.5f) && (box.h <= 0 || l.height <= box.h + 0.5f);
    };
    // Words are not cut while sizes are tried: a smaller font is preferred to a broken word.
    auto at = [&](int size) { return cachedLayout(text, size, style.bold, wrap, style.lineSpacing, false); };
    auto first = at(px);
    if (!first || fits(*first)) return first ? first : nullptr;
    // The largest size down to 40 % that fits; sizes in between are tried by halving the range.
    int lo = std::max(fonts::kMinPx, int(std::ceil(px * 0.4f))), hi = px - 1;
    std::shared_ptr<TextLayout> best;
    // For a size of 40 that does not fit, with kMinPx no higher than 16, the range is 16..39 and
    // 27 is tried first. If it fits, the search goes on in 28..39, else in 16..26.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      auto l = at(mid);
      if (l && fits(*l)) {
        best = l;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    if (best) return best;
    // Nothing fitted, so the smallest size is used with words cut where needed; the text may still
    // be taller than the box.
    return cachedLayout(text, std::max(fonts::kMinPx, int(std::ceil(px * 0.4f))), style.bold, wrap,
                        style.lineSpacing, true);
  }

  SDL_Renderer* r_;
  // Null for a window; otherwise the memory that the software renderer draws into.
  SDL_Surface* surface_;
  int w_ = 0, h_ = 0;
  LruCache<Tex> shapes_, gradients_, pictures_, texts_, baked_;
  // Pixels that may still be baked in this frame; it can be negative.
  long bakeBudget_ = kBakePixelsPerFrame;
  LruCache<TextLayout> layouts_;
  std::vector<SDL_Rect> clips_;
  // True while the clip in force is empty; the drawing methods then return without drawing.
  bool clippedAway_ = false;
  bool inFrame_ = false;
  bool clearPending_ = false;
  Color clearColor_;
  bool keepLastFrame_;
  std::set<std::string> unknown_;
  std::vector<uint32_t> last_;  // ARGB8888 of the last finished frame
  TexPtr pixels_;               // the texture drawPixels copies through
  // The size belonging to last_, kept apart from w_ and h_ because the window can be resized after
  // the frame was captured.
  int lastW_ = 0, lastH_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> makeOffscreenRenderer(int width, int height) {
  if (width <= 0 || height <= 0) {
    SDL_SetError("off-screen renderer needs a positive size, got %dx%d", width, height);
    return nullptr;
  }
  // ARGB8888 matches the words used for last_ and drawPixels, which is what allows rows to be
  // copied with memcpy.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    // The surface has no owner until SdlRenderer is built, so it is freed here.
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::make_unique<SdlRenderer>(r, s);
}

std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window) {
  if (!window) {
    SDL_SetError("no window given for the renderer");
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  // The software renderer is tried when no accelerated one can be made.
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return nullptr;
  return std::make_unique<SdlRenderer>(r, nullptr);
}

}  // namespace zx
