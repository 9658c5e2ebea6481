// Time of one software-rendered menu frame at 540x960, the size of the default window: the backdrop
// gradient, 15 rounded cards and pills with shadows, 12 pictures and 30 text labels. Caches are warm,
// as they are from the second frame of a screen on. Goal: 5 ms or less.
//
// BM_MenuFrameCold repaints everything from empty caches (the first frame of a new renderer).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/game_modules.h"
#include "platform/render/renderer.h"
#include "shell/art/shell_art.h"

namespace {

using zx::Color;

void drawMenu(zx::Renderer& r, int frame) {
  const float w = 540, h = 960;
  r.beginFrame(Color(0, 0, 0));
  r.fillGradient({0, 0, w, h}, Color::hex(0x3a1c8c), Color::hex(0x1e4fd8));
  zx::TextStyle title, body, small, button;
  title.size = 34, title.bold = true;
  body.size = 22;
  small.size = 16;
  button.size = 24, button.bold = true;

  // Top bar: player, coin pill, settings.
  r.drawShadow({16, 20, 230, 64}, 32, 10, Color(10, 0, 40, 90));
  r.fillRoundedRect({16, 20, 230, 64}, 32, Color(255, 255, 255, 235));
  r.drawPicture("avatar_3", {22, 26, 52, 52}, Color(255, 255, 255));
  r.drawText("Guest4821", body, {82, 26, 160, 28}, Color::hex(0x2a1650));
  r.drawText("Level 7", small, {82, 54, 160, 22}, Color::hex(0x7a6aa0));
  r.drawShadow({300, 28, 150, 48}, 24, 8, Color(10, 0, 40, 90));
  r.fillRoundedRect({300, 28, 150, 48}, 24, Color(20, 10, 60, 170));
  r.drawPicture("coin", {304, 30, 44, 44}, Color(255, 255, 255));
  // A counter that changes every frame, as the coin count does while it counts up.
  r.drawText(std::to_string(2000 + frame % 8), button, {350, 28, 96, 48}, Color(255, 255, 255));
  r.drawPicture("glyph_settings", {470, 30, 44, 44}, Color(255, 255, 255));

  r.drawText("Party Games", title, {0, 100, w, 50}, Color(255, 255, 255));
  // Five game cards.
  const char* icons[] = {"icon_rps", "icon_memory", "icon_quiz", "icon_bingo", "icon_tictactoe"};
  const char* names[] = {"Rock Paper Scissors", "Memory", "Quiz", "Bingo", "Tic Tac Toe"};
  for (int i = 0; i < 5; ++i) {
    float y = 160 + i * 118.0f;
    zx::RectF card{24, y, w - 48, 104};
    r.drawShadow({card.x, card.y + 6, card.w, card.h}, 28, 14, Color(10, 0, 40, 100));
    r.fillRoundedGradient(card, 28, Color(255, 255, 255), Color::hex(0xefeaff));
    r.drawPicture(icons[i], {card.x + 12, card.y + 10, 84, 84}, Color(255, 255, 255));
    r.drawText(names[i], body, {card.x + 110, card.y + 14, 250, 34}, Color::hex(0x2a1650));
    r.drawText("2-4 players  ·  500 coins", small, {card.x + 110, card.y + 50, 250, 24}, Color::hex(0x7a6aa0));
    r.fillRoundedRect({card.right() - 118, card.y + 30, 100, 44}, 22, Color::hex(0x8a4dff));
    r.drawText("Play", button, {card.right() - 118, card.y + 30, 100, 44}, Color(255, 255, 255));
  }
  // Mode pills and the bottom bar.
  const char* modes[] = {"Computer", "Online", "Friends"};
  const char* faces[] = {"button_pink", "button_purple", "button_purple"};
  for (int i = 0; i < 3; ++i) {
    zx::RectF pill{24 + i * 168.0f, 760, 156, 56};
    r.drawShadow({pill.x, pill.y + 4, pill.w, pill.h}, 28, 8, Color(10, 0, 40, 90));
    r.drawPicture(faces[i], pill, Color(255, 255, 255));
    r.drawText(modes[i], button, pill, Color(255, 255, 255));
  }
  r.drawShadow({0, 850, w, 110}, 0, 12, Color(10, 0, 40, 80));
  r.fillRect({0, 850, w, 110}, Color(255, 255, 255, 240));
  const char* tabs[] = {"glyph_home", "glyph_wheel", "glyph_trophy", "glyph_user"};
  const char* tabNames[] = {"Home", "Spin", "Ranks", "Profile"};
  for (int i = 0; i < 4; ++i) {
    float x = 20 + i * 130.0f;
    r.drawPicture(tabs[i], {x + 33, 862, 44, 44}, Color::hex(i == 0 ? 0xff4f9a : 0x8a4dff));
    r.drawText(tabNames[i], small, {x, 910, 110, 24}, Color::hex(0x2a1650));
  }
  r.drawText("Daily spin ready!", small, {0, 822, w, 24}, Color(255, 255, 255));
  r.endFrame();
}

void BM_MenuFrameWarm(benchmark::State& state) {
  zx::registerGameModules();
  auto r = zx::makeOffscreenRenderer(540, 960);
  int frame = 0;
  for (int i = 0; i < 10; ++i) drawMenu(*r, frame++);  // fill the caches
  for (auto _ : state) drawMenu(*r, frame++);
  // ZX_FRAME_PNG=path keeps the last frame, to look at what was timed.
  if (const char* path = std::getenv("ZX_FRAME_PNG")) r->savePng(path, nullptr);
  state.counters["ms_per_frame"] = benchmark::Counter(double(state.iterations()) * 1e-3,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MenuFrameWarm)->Unit(benchmark::kMillisecond);

void BM_MenuFrameCold(benchmark::State& state) {
  zx::registerGameModules();
  for (auto _ : state) {
    auto r = zx::makeOffscreenRenderer(540, 960);
    drawMenu(*r, 0);
  }
}
BENCHMARK(BM_MenuFrameCold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
