/*
 * Draws the quiz's pictures from shapes measured against the canvas, so one paint function serves
 * different sizes. The three answer plates share paintPlate for their body, and the two marked
 * ones add a disc placed by markCentre. The painters are local to this unit: registerQuizArt hands
 * them to the picture library under the header's names, so it has to run before a picture is
 * looked up by name.
 */
#include "party/quiz/quiz_art.h"

#include <mutex>

#include "platform/render/picture_library.h"
#include "shell/art/shell_art.h"

namespace zx {

namespace {

// A chunky rounded answer plate: a darker lip under a lighter face, so it reads as something to press.
void paintPlate(PaintCanvas& c, Color faceTop, Color faceBottom, Color lip) {
  float w = float(c.width()), h = float(c.height());
  float lipH = h * 0.075f;
  float radius = h * 0.34f;
  // Lip and face have the same size, with the lip lipH lower, so just that strip shows. At height
  // 100 the face spans 1 to 91.5 and the lip 8.5 to 99. The lip goes first, or it would cover the
  // face.
  RectF face{1, 1, w - 2, h - lipH - 2};
  c.fillRoundedRect({1, 1 + lipH, w - 2, h - lipH - 2}, radius, Paint::solid(lip));
  c.fillRoundedRect(face, radius, Paint::linear({0, face.y}, faceTop, {0, face.bottom()}, faceBottom));
  // A soft highlight along the top of the face.
  c.fillRoundedRect({face.x + h * 0.18f, face.y + h * 0.07f, face.w - h * 0.36f, h * 0.12f}, h * 0.06f,
                    Paint::solid(Color(255, 255, 255, 60)));
}

// The disc at the right end of a marked plate that carries its check or cross.
Vec2 markCentre(const PaintCanvas& c) {
  float h = float(c.height());
  // The lip's 7.5 percent is taken off before halving, which centres the mark on the face: at
  // height 100 it sits 50 from the right edge and 46.25 from the top.
  return {float(c.width()) - h * 0.5f, (h - h * 0.075f) * 0.5f};
}

void paintNormal(PaintCanvas& c) {
  paintPlate(c, Color::hex(0xFFFFFF), Color::hex(0xF1EBFF), Color::hex(0xC9B8F2));
  float w = float(c.width()), h = float(c.height());
  // The outline lies 1.5 inside the face's edge. Its width is 2 percent of the height, held at 1.5
  // for plates lower than 75.
  c.strokeRoundedRect({2.5f, 2.5f, w - 5, h - h * 0.075f - 5}, h * 0.33f, std::max(1.5f, h * 0.02f),
                      Paint::solid(Color::hex(0xDCD0FA)));
}

void paintCorrect(PaintCanvas& c) {
  paintPlate(c, Color::hex(0x4BE391), Color::hex(0x1DB864), Color::hex(0x118546));
  float h = float(c.height());
  Vec2 m = markCentre(c);
  float r = h * 0.27f;
  c.fillCircle(m, r, Paint::solid(Color::hex(0xFFFFFF)));
  c.strokePolyline({{m.x - r * 0.48f, m.y + r * 0.02f}, {m.x - r * 0.12f, m.y + r * 0.38f}, {m.x + r * 0.52f, m.y - r * 0.36f}},
                   r * 0.24f, Paint::solid(Color::hex(0x17A85B)));
}

void paintWrong(PaintCanvas& c) {
  paintPlate(c, Color::hex(0xFF767A), Color::hex(0xE8464D), Color::hex(0xB02A31));
  float h = float(c.height());
  Vec2 m = markCentre(c);
  float r = h * 0.27f;
  float d = r * 0.38f;
  c.fillCircle(m, r, Paint::solid(Color::hex(0xFFFFFF)));
  Paint red = Paint::solid(Color::hex(0xD63A40));
  c.line({m.x - d, m.y - d}, {m.x + d, m.y + d}, r * 0.24f, red);
  c.line({m.x - d, m.y + d}, {m.x + d, m.y - d}, r * 0.24f, red);
}

// A stopwatch: a white dial with a purple rim, a crown on top and one hand.
void paintStopwatch(PaintCanvas& c) {
  float u = c.unit();
  Vec2 m{c.width() * 0.5f, c.height() * 0.5f + 5 * u};
  Color rim = Color::hex(0x6430D6);
  c.fillRoundedRect({m.x - 9 * u, m.y - 47 * u, 18 * u, 10 * u}, 3 * u, Paint::solid(Color::hex(0xFFC23D)));
  // The stem ends 34 units above the centre, inside the 38-unit rim disc painted after it, so the
  // disc hides the joint.
  c.fillRoundedRect({m.x - 4 * u, m.y - 40 * u, 8 * u, 6 * u}, 1.5f * u, Paint::solid(rim));
  c.line({m.x + 27 * u, m.y - 30 * u}, {m.x + 33 * u, m.y - 36 * u}, 6 * u, Paint::solid(rim));
  c.fillCircle(m, 38 * u, Paint::solid(rim));
  c.fillCircle(m, 31 * u, Paint::linear({0, m.y - 31 * u}, Color::hex(0xFFFFFF), {0, m.y + 31 * u}, Color::hex(0xEDE6FF)));
  for (int i = 0; i < 12; ++i) {
    float a = float(i) * 3.14159265f / 6.0f;
    // Angle 0 points up and grows clockwise, since y runs downwards: i = 3 gives (1, 0), three
    // o'clock. The marks at 12, 3, 6 and 9 are twice as long as the others.
    Vec2 dir{std::sin(a), -std::cos(a)};
    float len = i % 3 == 0 ? 6 * u : 3 * u;
    c.line(m + dir * (27 * u - len), m + dir * (27 * u), 2.2f * u, Paint::solid(Color::hex(0xB9A6F2)));
  }
  // The quarter already gone, in the alarm colour.
  c.fillPie(m, 22 * u, 0, 100, Paint::solid(Color(255, 90, 95, 200)));
  c.line(m, {m.x + 14 * u, m.y - 17 * u}, 4.5f * u, Paint::solid(Color::hex(0x2A1458)));
  c.fillCircle(m, 4.5f * u, Paint::solid(Color::hex(0x2A1458)));
}

// Faint question marks scattered over the backdrop, in a fixed pattern.
void paintBackdropMarks(PaintCanvas& c) {
  struct Mark {
    float x, y, size;
    uint8_t alpha;
  };
  static const Mark marks[] = {
      {0.08f, 0.07f, 0.10f, 26}, {0.86f, 0.12f, 0.14f, 22}, {0.52f, 0.04f, 0.06f, 20}, {0.20f, 0.30f, 0.07f, 18},
      {0.93f, 0.38f, 0.09f, 20}, {0.05f, 0.55f, 0.12f, 18}, {0.72f, 0.58f, 0.06f, 16}, {0.30f, 0.66f, 0.05f, 16},
      {0.95f, 0.80f, 0.11f, 20}, {0.12f, 0.90f, 0.08f, 18}, {0.58f, 0.95f, 0.10f, 16}, {0.42f, 0.22f, 0.05f, 14},
  };
  // Positions are shares of width and height, sizes shares of the height alone: on a 1000 by 2000
  // canvas the first mark is placed at (80, 140) with size 200.
  float w = float(c.width()), h = float(c.height());
  for (const Mark& m : marks) c.drawText("?", {m.x * w, m.y * h}, m.size * h, true, Color(255, 255, 255, m.alpha));
}

}  // namespace

void registerQuizArt() {
  static std::once_flag once;
  // A second thread arriving during the first call waits here until the registration is complete.
  std::call_once(once, [] {
    registerPicture(kQuizOptionNormal, paintNormal);
    registerPicture(kQuizOptionCorrect, paintCorrect);
    registerPicture(kQuizOptionWrong, paintWrong);
    registerPicture(kQuizStopwatch, paintStopwatch);
    registerPicture(kQuizBackdropMarks, paintBackdropMarks);
    addToArtSet(art::quizSetPictures());
  });
}

}  // namespace zx
