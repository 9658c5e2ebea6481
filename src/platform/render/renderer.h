#pragma once
// The drawing interface the UI and the 3D scenes draw through. Two back ends implement it with the same
// code path: an SDL window, and an off-screen software surface that needs no display (screenshots, tests).
// Coordinates are output pixels, y down.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

struct SDL_Window;

namespace zx {

// How an image is cut when it shows only part of itself (a loading bar, a timer, a cooldown ring).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Where a partial fill starts: for Horizontal 0 = left, 1 = right; for Vertical 0 = bottom, 1 = top;
// for Radial360 0 = bottom, 1 = right, 2 = top, 3 = left, turning clockwise.
struct FillSpec {
  FillMethod method = FillMethod::None;
  float amount = 1.0f;  // 0..1
  int origin = 0;
  bool clockwise = true;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 40;        // font size in output pixels
  bool bold = false;
  HAlign halign = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = true;       // break lines at the box width
  bool shrinkToFit = true;  // make the font smaller (down to 40 %) rather than overflow the box
  float lineSpacing = 1.0f;
};

// A vertex of a coloured (optionally textured) triangle, for meshes and gradients.
struct Vertex {
  Vec2 pos;
  Color color;
  Vec2 uv;  // used only by drawPictureTriangles
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;

  virtual void beginFrame(Color clear) = 0;
  // Window: shows the frame. Off-screen: keeps it for savePng / pixels.
  virtual void endFrame() = 0;

  virtual void fillRect(RectF r, Color c) = 0;
  // Vertical gradient from `top` to `bottom`.
  virtual void fillGradient(RectF r, Color top, Color bottom) = 0;
  // Anti-aliased rounded rectangle; radius is clamped to half the shorter side.
  virtual void fillRoundedRect(RectF r, float radius, Color c) = 0;
  // Vertical-gradient rounded rectangle.
  virtual void fillRoundedGradient(RectF r, float radius, Color top, Color bottom) = 0;
  // Anti-aliased outline of a rounded rectangle, `thickness` pixels wide, drawn inside r.
  virtual void strokeRoundedRect(RectF r, float radius, float thickness, Color c) = 0;
  // Soft shadow around a rounded rectangle: `blur` pixels of falloff outside r.
  virtual void drawShadow(RectF r, float radius, float blur, Color c) = 0;
  // Anti-aliased filled circle.
  virtual void fillCircle(Vec2 center, float radius, Color c) = 0;

  // Draws the named picture (see picture_library.h; painted at the exact pixel size of r, then cached)
  // stretched into r, tinted by `tint` (multiplied), rotated by `rotationDeg`
  // clockwise about the centre of r, partially filled per `fill`. An unknown name draws nothing and
  // is reported once to the debug log by the caller.
  virtual void drawPicture(std::string_view name, RectF r, Color tint, float rotationDeg = 0,
                           const FillSpec& fill = {}) = 0;

  // Text in DejaVu Sans (bold: DejaVu Sans Bold), UTF-8, laid out in `box`.
  virtual void drawText(std::string_view text, const TextStyle& style, RectF box, Color c,
                        float rotationDeg = 0) = 0;
  // Size the text would take (after wrapping to maxWidth when > 0), in pixels.
  virtual Vec2 measureText(std::string_view text, const TextStyle& style, float maxWidth = 0) = 0;

  // Vertex-coloured triangles (3 vertices each), for meshes projected on the CPU.
  virtual void drawTriangles(const std::vector<Vertex>& vertices) = 0;
  // Triangles textured with the named picture, painted at `paintSize` pixels; each vertex's uv (0..1
  // across the picture) picks the texel and its colour multiplies it.
  virtual void drawPictureTriangles(std::string_view name, Vec2 paintSize, const std::vector<Vertex>& vertices) {
    drawTriangles(vertices);
  }

  // A picture made elsewhere (the 3D view): ARGB words (0xAARRGGBB), rows from the top, copied opaque into
  // r (stretched when the sizes differ).
  virtual void drawPixels(const uint32_t* argb, int width, int height, RectF r) = 0;

  // Clipping: drawing is limited to the intersection of the pushed rectangles.
  virtual void pushClip(RectF r) = 0;
  virtual void popClip() = 0;

  // Pixels of the last finished frame, RGBA8, row-major; empty for a back end that cannot read back.
  virtual std::vector<uint8_t> readPixels() = 0;
  // The window back end reads a frame back only when asked to (reading from the display costs time);
  // the off-screen one always keeps its last frame.
  virtual void setKeepLastFrame(bool keep) {}
  // Writes the last finished frame as PNG; false with a reason in *error on failure.
  virtual bool savePng(const std::string& path, std::string* error) = 0;

  // Pictures painted in this frame that no painter exists for (to be logged once by the caller).
  virtual std::vector<std::string> takeUnknownPictures() = 0;
};

// Off-screen software renderer: the same pictures with no display. Needs no video subsystem.
// nullptr when a size is not positive or the surface cannot be made (SDL_GetError() tells why).
std::unique_ptr<Renderer> makeOffscreenRenderer(int width, int height);

// Renderer for an SDL window that the caller created and owns (accelerated when the system offers it,
// else software). nullptr when no renderer can be made (SDL_GetError() tells why).
std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window);

}  // namespace zx
