/*
 * Drives the app in three ways: answering control lines without a window, running frames at a
 * fixed pace without a window, or running an SDL window. The window loop turns SDL events into
 * queued input, answers waiting control lines, then runs one frame with the measured time. The two
 * frame loops share a stop flag set by SIGINT and SIGTERM and also end when the app asks to quit.
 */
#include "app/run_loops.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/app/app.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"

namespace zx {

namespace {

// The handler only sets this flag. The loops test it between frames, so a signal lets the current
// frame finish and the normal cleanup run.
std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop = true; }

void installSignalHandlers() {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
}

// The flush matters when stdout is a pipe: the line would otherwise sit in the buffer while the
// controlling tool waits for it.
void answer(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Letters and digits are mapped by offset, so Key must keep A to Z and Num0 to Num9 contiguous and
// in order: SDLK_c is SDLK_a + 2 and becomes Key::A + 2. Keys not listed become Key::Unknown.
Key keyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_DELETE: return Key::Delete;
    default: return Key::Unknown;
  }
}

// Reads control lines on a thread of its own, so the window keeps drawing while none arrive.
class StdinLines {
 public:
  StdinLines() {
    thread_ = std::thread([this] {
      std::string line;
      while (std::getline(std::cin, line)) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
      }
      eof_ = true;
    });
    thread_.detach();  // blocked in a read; it ends with the process
  }
  // Hands over the waiting lines in arrival order and leaves the list empty, so each line is taken
  // once. It doesn't wait for input, and the lock is held only for the swap.
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }
  bool eof() const { return eof_; }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::atomic<bool> eof_{false};
};

}  // namespace

// Blocks on standard input between commands and runs no frames of its own. The finished test comes
// before the read, so a command that ends the session isn't followed by a wait for another line.
// End of input also ends the loop.
int runHeadlessControl(App& app) {
  Automation automation(app);
  std::string line;
  // Every line gets exactly one answer, a blank one included (an error), so a tool counting answers
  // stays in step.
  while (!automation.finished() && std::getline(std::cin, line)) answer(automation.handle(line));
  return 0;
}

// `beforeFrame` is optional. It gets the real seconds since the start, and returning false ends
// the run before the next frame.
int runHeadlessRealtime(App& app, const std::function<bool(double now)>& beforeFrame) {
  installSignalHandlers();
  using clock = std::chrono::steady_clock;
  auto step = std::chrono::duration<double>(app.options().frameTime);
  const auto start = clock::now();
  auto next = start;
  while (!g_stop && !app.quitRequested()) {
    if (beforeFrame && !beforeFrame(std::chrono::duration<double>(clock::now() - start).count())) return 0;
    app.frame(app.options().frameTime);
    // Deadlines are counted from the previous deadline, not from now, so small oversleeps don't
    // add up. At a frame time of 1/60 s, a lag of half a second is made up by about 30 frames
    // without sleep, while a lag above one second is dropped.
    next += std::chrono::duration_cast<clock::duration>(step);
    std::this_thread::sleep_until(next);
    if (clock::now() - next > std::chrono::seconds(1)) next = clock::now();  // fell behind: don't race
  }
  return 0;
}

int runWindow(App& app, bool controlStdio) {
  installSignalHandlers();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "zarnimix: cannot open a window: %s\n(no display? try --headless)\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Zarnimix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        app.screenWidth(), app.screenHeight(), SDL_WINDOW_RESIZABLE);
  if (!window) {
    std::fprintf(stderr, "zarnimix: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  std::unique_ptr<Renderer> renderer = makeWindowRenderer(window);
  if (!renderer) {
    std::fprintf(stderr, "zarnimix: cannot draw into the window: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  // The app works in renderer pixels, so its size comes from the renderer and not from the size
  // asked for the window.
  app.setScreenSize(renderer->width(), renderer->height());
  app.setRenderer(renderer.get());
  app.drawEveryFrame = true;
  SDL_StartTextInput();

  std::unique_ptr<StdinLines> stdinLines;
  std::unique_ptr<Automation> automation;
  if (controlStdio) {
    stdinLines = std::make_unique<StdinLines>();
    automation = std::make_unique<Automation>(app);
  }

  int winW = app.screenWidth(), winH = app.screenHeight();
  // The lower bound of 1 keeps a zero window size from causing a division by zero.
  auto toScreen = [&](int x, int y) {
    // Window coordinates to renderer pixels (they differ on high-density displays).
    return Vec2{float(x) * float(app.screenWidth()) / float(std::max(winW, 1)),
                float(y) * float(app.screenHeight()) / float(std::max(winH, 1))};
  };
  FingerIds fingers;
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  while (running && !g_stop && !app.quitRequested()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: running = false; break;
        // The mouse is the primary pointer. Fingers come as finger events (each its own pointer); the
        // mouse events the system makes from them are left out, or the first finger would count twice.
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            app.input().queuePointer(PointerAction::Down, toScreen(e.button.x, e.button.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            app.input().queuePointer(PointerAction::Up, toScreen(e.button.x, e.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID) app.input().queuePointer(PointerAction::Move, toScreen(e.motion.x, e.motion.y));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // SDL gives finger positions as fractions of the window, so they are scaled directly
          // without toScreen: 0.5 on a screen 800 wide is 400.
          Vec2 at{e.tfinger.x * float(app.screenWidth()), e.tfinger.y * float(app.screenHeight())};
          std::optional<int> id = e.type == SDL_FINGERDOWN ? std::optional<int>(fingers.down(e.tfinger.fingerId))
                                  : e.type == SDL_FINGERUP ? fingers.up(e.tfinger.fingerId)
                                                           : fingers.find(e.tfinger.fingerId);
          PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                                 : e.type == SDL_FINGERUP ? PointerAction::Up
                                                          : PointerAction::Move;
          // A move or release without a known id is dropped.
          if (id) app.input().queuePointer(action, at, *id);
          break;
        }
        case SDL_KEYDOWN:
          // Held keys count once, except Backspace, whose repeats pass through so that holding it
          // keeps deleting.
          if (!e.key.repeat) app.input().queueKey(keyFromSdl(e.key.keysym.sym), true);
          else if (e.key.keysym.sym == SDLK_BACKSPACE) app.input().queueKey(Key::Backspace, true);
          break;
        case SDL_KEYUP: app.input().queueKey(keyFromSdl(e.key.keysym.sym), false); break;
        case SDL_TEXTINPUT: app.input().queueText(e.text.text); break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Both sizes are refreshed together because toScreen needs their ratio: a window 400
            // units wide drawn at 800 pixels turns x 100 into 200.
            SDL_GetWindowSize(window, &winW, &winH);
            app.setScreenSize(renderer->width(), renderer->height());
          }
          break;
        default: break;
      }
    }
    // Control lines are handled after the SDL events and before the frame, so that frame already
    // sees what they changed. A finishing command leaves the loop without another frame.
    if (automation) {
      for (auto& line : stdinLines->take()) answer(automation->handle(line));
      if (automation->finished()) break;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    // Seconds since the previous pass, whatever the counter's frequency.
    double delta = double(now - last) / double(SDL_GetPerformanceFrequency());
    last = now;
    app.frame(delta);
    // 1/240 s is about 4.2 ms: a pass measured at 3 ms gets the delay, while one paced by a 60 Hz
    // display at about 16.7 ms doesn't.
    if (delta < 1.0 / 240) SDL_Delay(2);  // no vsync: don't spin
  }
  // Order matters: the app lets go of the renderer before it is destroyed, and the renderer goes
  // before the window it draws into.
  app.setRenderer(nullptr);
  renderer.reset();
  SDL_DestroyWindow(window);
  // SDL itself is shut down with the process, after the app (and its sound output) is gone.
  return 0;
}

}  // namespace zx
