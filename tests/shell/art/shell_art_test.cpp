/*
 * Paints the registered shell pictures onto canvases in memory and checks their pixels, with no
 * window and no stored reference images. Most checks go through paint, which looks a picture up by
 * name and runs it, and some pass the canvas on to inkOf, which reduces it to a few numbers. The
 * pictures live in a registry shared by the whole program, so each test registers the set first
 * and can run alone or in any order. The limits are loose on purpose of the drawing: a picture may
 * change its look as long as it stays visible, tintable, stretchable or distinct where that is
 * needed.
 */
#include "shell/art/shell_art.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/render/paint_canvas.h"
#include "platform/render/picture_library.h"

namespace zx {
namespace {

struct Ink {
  double coverage = 0;   // share of the canvas with paint on it
  double whiteness = 1;  // lowest channel among solid pixels, 0..1 (1: all white)
  bool anyNonWhite = false;
};

// Walks the pixels as groups of four bytes, red, green, blue and alpha. Alpha above 16 counts as
// paint, while only alpha above 200 counts for the whiteness, which leaves soft edges out of it.
Ink inkOf(const PaintCanvas& c) {
  Ink ink;
  long covered = 0;
  // Starts at the top value, so a picture without a single solid pixel reports a whiteness of 1.
  int lowest = 255;
  const auto& p = c.pixels();
  for (size_t i = 0; i < p.size(); i += 4) {
    if (p[i + 3] > 16) ++covered;
    if (p[i + 3] > 200) lowest = std::min({lowest, int(p[i]), int(p[i + 1]), int(p[i + 2])});
  }
  // On a 48 by 48 canvas there are 2304 pixels, so the test's limit of 0.04 asks for at least 93
  // painted ones.
  ink.coverage = double(covered) / (p.size() / 4);
  ink.whiteness = lowest / 255.0;
  return ink;
}

// An unknown name is no error here: the canvas comes back as it was constructed. A test that needs
// the picture to exist has to check that itself.
PaintCanvas paint(const std::string& name, int w, int h) {
  PaintCanvas c(w, h);
  const PictureFn* f = findPicture(name);
  if (f) (*f)(c);
  return c;
}

TEST(ShellArt, RegistersEveryNamedPictureOnce) {
  // Registers twice on purpose: the second call must not add the names to the list again.
  registerShellArt();
  registerShellArt();
  const auto& names = shellArtNames();
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size()) << "no name twice";
  // These names have to be present, but the set may hold more. The loops below add the ten
  // numbered avatars and the 26 letter cards.
  std::vector<std::string> expected = {
      "coin", "coin_stack", "gem", "icon_rps", "icon_memory", "icon_quiz", "icon_bingo", "icon_tictactoe",
      "icon_flybird", "icon_jumpup", "icon_colorhelix", "icon_attack", "icon_stackball", "icon_knife",
      "glyph_back", "glyph_close", "glyph_settings", "glyph_sound_on", "glyph_sound_off", "glyph_music",
      "glyph_play", "glyph_user", "glyph_edit", "glyph_star", "glyph_trophy", "glyph_crown", "glyph_wifi_off",
      "glyph_lock", "glyph_share", "glyph_home", "glyph_refresh", "glyph_check", "glyph_info", "glyph_robot",
      "glyph_globe", "glyph_friends", "glyph_wheel", "glyph_gift", "avatar_guest", "hand_rock", "hand_paper",
      "hand_scissors", "result_win", "result_lose", "result_draw", "round_empty", "round_done", "button_pink",
      "button_purple", "button_green", "button_gold", "button_grey", "card_back", "bingo_ball", "bingo_cross",
      "bingo_cell", "mark_x", "mark_o", "ttt_board", "winner_cup", "confetti", "medal_1", "medal_2", "medal_3",
      "medal_4", "wheel", "wheel_pointer", "logo", "loading_track", "spark"};
  for (int i = 0; i < 10; ++i) expected.push_back("avatar_" + std::to_string(i));
  for (char ch = 'a'; ch <= 'z'; ++ch) expected.push_back(std::string(1, ch));
  for (const std::string& name : expected) {
    EXPECT_TRUE(unique.count(name)) << name << " missing from the set";
    EXPECT_TRUE(hasPicture(name)) << name << " not registered";
  }
}

TEST(ShellArt, EveryPicturePaintsInsideItsCanvasAtSmallAndLargeSizes) {
  registerShellArt();
  // Goes through the registered names and not a fixed list, so a newly added picture is covered
  // without a change here.
  for (const std::string& name : shellArtNames()) {
    for (int size : {48, 200}) {
      PaintCanvas c = paint(name, size, size);
      Ink ink = inkOf(c);
      EXPECT_GT(ink.coverage, 0.04) << name << " at " << size << " px is nearly empty";
      // Nothing is cut off by the canvas edge: the outermost rows and columns stay mostly clear.
      long edge = 0;
      // Counts solid pixels in the top row and the left column. At 48 px that makes 96 samples, of
      // which fewer than 24 may be solid; at 200 px fewer than 100 of 400.
      for (int i = 0; i < size; ++i)
        edge += (c.pixels()[(size_t(0) * size + i) * 4 + 3] > 200) + (c.pixels()[(size_t(i) * size) * 4 + 3] > 200);
      // Bands (hills, ground, glowing edges) fill their canvas to meet the copy beside them.
      bool fillsItsCanvas = name.rfind("button_", 0) == 0 || name == "loading_track" || name == "bingo_cell" ||
                            name.ends_with("_band");
      if (!fillsItsCanvas) {
        EXPECT_LT(edge, size / 2) << name << " at " << size << " px touches the canvas edge";
      }
    }
  }
}

// Tinting multiplies the colour, so a darker channel would shift the result.
TEST(ShellArt, GlyphsAreWhiteSoTheyCanBeTinted) {
  registerShellArt();
  for (const std::string& name : shellArtNames()) {
    if (name.rfind("glyph_", 0) != 0) continue;
    Ink ink = inkOf(paint(name, 96, 96));
    // A lowest channel of 250 gives 250 / 255 = 0.9804 and passes, while 249 gives 0.976 and
    // fails.
    EXPECT_GE(ink.whiteness, 0.98) << name;
  }
}

// Paints at 400 by 80, five times as wide as high, where a face that was merely scaled would have
// its round ends pulled out of shape.
TEST(ShellArt, ButtonFacesStretchWithoutLosingTheirRoundEnds) {
  registerShellArt();
  for (const char* name : {"button_pink", "button_purple", "button_green", "button_gold", "button_grey"}) {
    PaintCanvas wide = paint(name, 400, 80);
    const auto& p = wide.pixels();
    // Gives the alpha byte at x, y. For (12, 40) that is (40 * 400 + 12) * 4 + 3 = 64051. The
    // factor 400 has to match the canvas width above.
    auto alpha = [&](int x, int y) { return p[(size_t(y) * 400 + x) * 4 + 3]; };
    EXPECT_GT(alpha(200, 40), 250) << name << " middle";
    EXPECT_GT(alpha(12, 40), 250) << name << " reaches its left end";
    EXPECT_GT(alpha(388, 40), 250) << name << " reaches its right end";
    EXPECT_LT(alpha(2, 2), 10) << name << " corner is round";
    // The opposite corner, as far from its edges as (2, 2) is from the first: 399 - 2 = 397 and 79
    // - 2 = 77.
    EXPECT_LT(alpha(397, 77), 10) << name << " corner is round";
  }
}

TEST(ShellArt, LetterCardsEachHaveTheirOwnColour) {
  registerShellArt();
  std::set<uint32_t> colours;
  for (char ch = 'a'; ch <= 'z'; ++ch) {
    PaintCanvas c = paint(std::string(1, ch), 64, 64);
    // The card's rim colour, sampled on the left edge halfway down.
    const uint8_t* px = &c.pixels()[(size_t(30) * 64 + 3) * 4];
    // Packs the three channels into one number, so the set keeps exact colours apart. Two cards
    // with the same rim would leave fewer than 26 entries.
    colours.insert((uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2]);
  }
  EXPECT_EQ(colours.size(), 26u);
}

// Paints each picture twice and compares every byte, so a drawing that took its scatter from a
// running random state or from the time would fail.
TEST(ShellArt, PaintingIsAPureFunctionOfNameAndSize) {
  registerShellArt();
  for (const char* name : {"confetti", "avatar_4", "wheel"})
    EXPECT_EQ(paint(name, 90, 90).pixels(), paint(name, 90, 90).pixels()) << name;
}

}  // namespace
}  // namespace zx
