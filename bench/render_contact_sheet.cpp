// Draws every picture of the app's set onto contact sheets: each picture at 160 px and at 48 px on the
// app's backdrop, its name underneath. For looking at the art, not for timing.
//
//   bench_render_contact_sheet [OUT_PREFIX] [--large N] [--only NAME,NAME]
// writes OUT_PREFIX-1.png, OUT_PREFIX-2.png, ... (default /tmp/zarnimix-contact); with --large the
// pictures are drawn at N px instead, a few per sheet.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_modules.h"
#include "platform/render/renderer.h"
#include "shell/art/shell_art.h"

int main(int argc, char** argv) {
  std::string prefix = "/tmp/zarnimix-contact";
  int large = 0;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--large" && i + 1 < argc) {
      large = std::atoi(argv[++i]);
    } else if (a == "--only" && i + 1 < argc) {
      std::stringstream ss(argv[++i]);
      for (std::string n; std::getline(ss, n, ',');) only.push_back(n);
    } else {
      prefix = a;
    }
  }
  zx::registerGameModules();
  std::vector<std::string> names = only.empty() ? zx::shellArtNames() : only;

  const int big = large > 0 ? large : 160, small = large > 0 ? 0 : 48;
  const int cellW = big + (small ? small + 30 : 20), cellH = big + 46;
  const int cols = large > 0 ? std::max(1, 1800 / cellW) : 6, rows = large > 0 ? std::max(1, 1400 / cellH) : 4;
  const int perSheet = cols * rows;
  zx::TextStyle label;
  label.size = 15;
  label.bold = true;
  int sheets = 0;
  for (size_t first = 0; first < names.size(); first += perSheet) {
    size_t count = std::min(names.size() - first, size_t(perSheet));
    int usedRows = int((count + cols - 1) / cols);
    auto r = zx::makeOffscreenRenderer(cols * cellW + 20, usedRows * cellH + 20);
    if (!r) {
      std::fprintf(stderr, "cannot make the off-screen renderer\n");
      return 1;
    }
    r->beginFrame(zx::Color(0, 0, 0));
    r->fillGradient({0, 0, float(r->width()), float(r->height())}, zx::Color::hex(0x3a1c8c), zx::Color::hex(0x1e4fd8));
    for (size_t i = 0; i < count; ++i) {
      const std::string& name = names[first + i];
      float x = 10.0f + float(i % cols) * cellW, y = 10.0f + float(i / cols) * cellH;
      r->fillRoundedRect({x + 4, y + 4, float(cellW - 8), float(cellH - 8)}, 14, zx::Color(255, 255, 255, 28));
      // Wide pictures (button faces, the track, the logo) are shown at their natural proportions.
      bool wide = name.rfind("button_", 0) == 0 || name == "loading_track" || name == "logo";
      float bw = float(big), bh = wide ? big * (name == "logo" ? 0.45f : 0.32f) : float(big);
      r->drawPicture(name, {x + 10, y + 10 + (big - bh) / 2, bw, bh}, zx::Color(255, 255, 255));
      if (small) {
        float sh = wide ? small * 0.45f : float(small);
        float sw = wide ? small * 1.6f : float(small);
        r->drawPicture(name, {x + 20 + big, y + 10 + (big - sh) / 2, std::min(sw, float(small + 10)), sh},
                       zx::Color(255, 255, 255));
      }
      r->drawText(name, label, {x, y + big + 14, float(cellW), 26}, zx::Color(255, 255, 255));
    }
    r->endFrame();
    std::string path = prefix + "-" + std::to_string(++sheets) + ".png";
    std::string error;
    if (!r->savePng(path, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
    for (const std::string& unknown : r->takeUnknownPictures()) std::fprintf(stderr, "no painter: %s\n", unknown.c_str());
  }
  return 0;
}
