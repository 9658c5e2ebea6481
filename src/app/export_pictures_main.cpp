// zarnimix-pictures: paints named pictures of the app's set into PNG files, for what is shipped beside
// the program (the desktop icon in its sizes). Usage: zarnimix-pictures NAME SIZE OUT.png [SIZE OUT.png]…
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_modules.h"
#include "platform/render/paint_canvas.h"
#include "platform/render/picture_library.h"

namespace {

bool writePng(const zx::PaintCanvas& canvas, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(canvas.pixels().data()), canvas.width(),
                                                      canvas.height(), 32, canvas.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (argc - 2) % 2 != 0) {
    std::fprintf(stderr, "usage: zarnimix-pictures NAME SIZE OUT.png [SIZE OUT.png]...\n");
    return 2;
  }
  zx::registerGameModules();
  const zx::PictureFn* painter = zx::findPicture(argv[1]);
  if (!painter) {
    std::fprintf(stderr, "zarnimix-pictures: no picture is named \"%s\"\n", argv[1]);
    return 2;
  }
  for (int i = 2; i + 1 < argc; i += 2) {
    int size = std::atoi(argv[i]);
    if (size < 1 || size > 4096) {
      std::fprintf(stderr, "zarnimix-pictures: %s is not a size from 1 to 4096\n", argv[i]);
      return 2;
    }
    zx::PaintCanvas canvas(size, size);
    (*painter)(canvas);
    if (!writePng(canvas, argv[i + 1])) {
      std::fprintf(stderr, "zarnimix-pictures: cannot write %s: %s\n", argv[i + 1], IMG_GetError());
      return 1;
    }
  }
  return 0;
}
