#include "party/tictactoe/tictactoe_art.h"

#include <algorithm>

#include <mutex>

#include "platform/render/picture_library.h"
#include "shell/art/shell_art.h"

namespace zx {

namespace {

// A horizontal stroke across the picture with round ends: a soft glow, a bold core in `core` shading to
// `edge` at its lower side, and a light streak along its top. Turned and stretched, it covers every line.
void paintWinLine(PaintCanvas& c, Color core, Color edge, Color glow) {
  const float w = float(c.width()), h = float(c.height());
  const float thick = h * 0.36f;
  const float y = h * 0.5f;
  const Vec2 a{h * 0.5f, y}, b{std::max(h * 0.5f, w - h * 0.5f), y};
  PaintCanvas halo(c.width(), c.height());
  halo.line(a, b, thick * 1.9f, Paint::solid(glow));
  halo.blur(std::max(1, int(h * 0.14f)));
  c.draw(halo);
  // A dark rim keeps the stroke readable over marks of any colour.
  c.line(a, b, thick + h * 0.07f, Paint::solid(Color(40, 10, 70, 170)));
  c.line(a, b, thick, Paint::linear({0, y - thick * 0.5f}, core, {0, y + thick * 0.5f}, edge));
  c.line({a.x + thick * 0.2f, y - thick * 0.2f}, {b.x - thick * 0.2f, y - thick * 0.2f}, thick * 0.26f,
         Paint::solid(Color(255, 255, 255, 170)));
}

}  // namespace

void registerTicTacToePictures() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerPicture(kCrossWinLinePicture, [](PaintCanvas& c) {
      paintWinLine(c, Color::hex(0xFFE27A), Color::hex(0xF2A51A), Color(255, 200, 60, 170));
    });
    registerPicture(kCircleWinLinePicture, [](PaintCanvas& c) {
      paintWinLine(c, Color::hex(0xFF8A8E), Color::hex(0xD63A40), Color(255, 90, 95, 170));
    });
    addToArtSet(art::ticTacToeSetPictures());
  });
}

}  // namespace zx
