/*
 * Empty definitions of picture groups: each accepts a list and leaves it unchanged.
 */
#include "shell/art/art_parts.h"
namespace zx::art {
void addGlyphs(PictureList&) {}
void addAvatars(PictureList&) {}
void addRps(PictureList&) {}
void addMemory(PictureList&) {}
void addBoards(PictureList&) {}
void addResults(PictureList&) {}
void addWheel(PictureList&) {}
void addBrand(PictureList&) {}
}
