// The quiz in the app's picture set: its icon, a question mark in a speech bubble.
#include "party/quiz/quiz_art.h"
#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"
#include "shell/art/art_pieces.h"

namespace zx::art {

namespace {

// Black at low opacity (80 of 255), so the tile's purple still shows through the shadow.
const Color kShade(20, 0, 50, 80);

void paintQuizIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0x7b5cff));
  Shape bubble = box({d(18), d(18), d(64), d(52)}, d(20)) | polygon({d(30, 62), d(46, 66), d(26, 84)});
  // The last argument blends the joint between box and tail, so the tail flows out of the bubble
  // without a hard corner.
  bubble = smoothUnion(box({d(18), d(18), d(64), d(52)}, d(20)), polygon({d(30, 60), d(48, 66), d(25, 84)}), d(4));
  dropShadow(c, bubble, {0, d(2.5f)}, d(3), kShade);
  fill(c, bubble, Color::hex(0xd9d2ff));
  // Shrinking the bubble by 2 units leaves a rim of the darker lilac just filled around the
  // lighter face, so the face must be painted after it.
  Shape face = bubble.grow(-d(2));
  fill(c, face, vertical(face, Color(255, 255, 255), Color::hex(0xece6ff)));
  outlinedText(c, "?", d(50, 44), d(44), vertical(box({0, d(26), 1, d(38)}), Color::hex(0xffc21a), Color::hex(0xff8a00)),
               Color::hex(0x8a4d00), d(2));
}

}  // namespace

PictureList quizSetPictures() { return {{"icon_quiz", paintQuizIcon}}; }

}  // namespace zx::art
