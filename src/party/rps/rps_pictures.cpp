// Rock-paper-scissors in the app's picture set: its icon, the three hands, the turn result badges and the turn
// markers.
#include "party/rps/rps_art.h"

#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"
#include "shell/art/art_pieces.h"

namespace zx::art {

namespace {

// The tile goes first and the hand over it, a little smaller than in the hand pictures and tilted.
void paintRpsIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, palette::orange);
  // The scissors hand, the most recognisable of the three.
  paintHand(c, d, HandPose::Scissors, {50, 54}, 0.78f, -12);
}


// A round badge on a starburst, a symbol in the middle and a ribbon with the word across its foot.
void paintBadge(PaintCanvas& c, Color col, const char* word, int symbol) {
  // Painted from back to front: burst, disc, symbol, ribbon tails, ribbon, word. The burst and
  // disc are centred at height 44, not 50, to leave room for the ribbon.
  Box d(c);
  Shape burst = star(d(50, 44), d(44), d(36), 16).grow(d(1));
  dropShadow(c, burst, {0, d(2)}, d(3), Color(20, 0, 50, 90));
  fill(c, burst, vertical(burst, Color::hex(0xffe27a), Color::hex(0xf5a300)));
  Shape disc = circle(d(50, 44), d(31));
  glossy(c, d, disc, col, Gloss{3, 0, 0.9f, 0.3f, 0.2f, 0.35f});
  Shape mark;
  // `symbol` picks the mark: 0 check, 1 cross, 2 equal; another value leaves the shape empty. The
  // check's two strokes meet at (46, 55), and the cross and the bars are centred on the disc at
  // (50, 44).
  if (symbol == 0) mark = capsule(d(36, 45), d(46, 55), d(5)) | capsule(d(46, 55), d(66, 33), d(5));  // check
  if (symbol == 1) mark = capsule(d(38, 32), d(62, 56), d(5)) | capsule(d(62, 32), d(38, 56), d(5));  // cross
  if (symbol == 2) mark = capsule(d(37, 37), d(63, 37), d(4.5f)) | capsule(d(37, 51), d(63, 51), d(4.5f));  // equal
  // A faint copy 1.5 units lower goes under the white mark as its shadow.
  fill(c, mark.moved({0, d(1.5f)}), Color(0, 0, 0, 60));
  fill(c, mark, Color(255, 255, 255));
  // The ribbon, its ends folded back behind it.
  Color band = darker(col, 0.15f);
  // Each tail is 14 units wide with a notch 6 deep in its outer edge. The ribbon, spanning 12 to
  // 88, is painted later and covers the inner 6 units of both.
  Shape tails = polygon({d(4, 70), d(18, 70), d(18, 88), d(4, 88), d(10, 79)}) |
                polygon({d(96, 70), d(82, 70), d(82, 88), d(96, 88), d(90, 79)});
  fill(c, tails, darker(col, 0.45f));
  Shape ribbon = box({d(12), d(66), d(76), d(20)}, d(3));
  dropShadow(c, ribbon, {0, d(1.5f)}, d(2), Color(20, 0, 50, 80));
  fill(c, ribbon, vertical(ribbon, lighter(band, 0.2f), darker(band, 0.1f)));
  // Height 76 is the middle of the ribbon, which runs from 66 to 86.
  outlinedText(c, word, d(50, 76), d(14), Paint::solid(Color(255, 255, 255)), darker(col, 0.5f), d(1.3f));
}

void paintRoundEmpty(PaintCanvas& c) {
  Box d(c);
  Shape slot = circle(d(50, 50), d(40));
  fill(c, slot, Color(20, 8, 60, 110));
  fill(c, slot.outline(d(6)).moved({0, 0}), Color(255, 255, 255, 150));
  // One disc minus the same disc 6 units lower leaves a crescent along the top edge, which makes
  // the slot look sunken.
  fill(c, (circle(d(50, 50), d(37)) - circle(d(50, 56), d(37))), Color(0, 0, 0, 50));
}

// Shares the centre of the empty slot and is slightly larger, radius 42 against 40.
void paintRoundDone(PaintCanvas& c) {
  Box d(c);
  Shape disc = circle(d(50, 50), d(42));
  glossy(c, d, disc, palette::gold, Gloss{4, 1, 1, 0.3f, 0.15f, 0.35f});
  Shape st = star(d(50, 52), d(24), d(11), 5).grow(d(1.5f));
  fill(c, st.moved({0, d(2)}), Color(150, 80, 0, 120));
  fill(c, st, Color(255, 255, 255));
}

}  // namespace

// The names are the keys by which scenes and look components ask for a picture, so renaming one
// here means changing those strings too, such as "result_win" in TurnResultLook.
PictureList rpsSetPictures() {
  PictureList out;
  out.push_back({"icon_rps", paintRpsIcon});
  // The lambdas fix the pose or the badge's arguments, so that every entry is a painter taking
  // only the canvas.
  out.push_back({"hand_rock", [](PaintCanvas& c) { paintHand(c, Box(c), HandPose::Rock, {50, 52}, 0.96f, 0); }});
  out.push_back({"hand_paper", [](PaintCanvas& c) { paintHand(c, Box(c), HandPose::Paper, {52, 50}, 0.96f, 0); }});
  out.push_back({"hand_scissors", [](PaintCanvas& c) { paintHand(c, Box(c), HandPose::Scissors, {50, 50}, 0.96f, 0); }});
  out.push_back({"result_win", [](PaintCanvas& c) { paintBadge(c, palette::green, "WIN", 0); }});
  out.push_back({"result_lose", [](PaintCanvas& c) { paintBadge(c, Color::hex(0xff4757), "LOSE", 1); }});
  out.push_back({"result_draw", [](PaintCanvas& c) { paintBadge(c, Color::hex(0x4c8bff), "DRAW", 2); }});
  out.push_back({"round_empty", paintRoundEmpty});
  out.push_back({"round_done", paintRoundDone});
  return out;
}

}  // namespace zx::art
