#pragma once
// The ways zarnimix runs an app: in a window, headless under automation on standard input, or headless in
// real time (bots). Each returns the process exit code.
#include <functional>

namespace zx {

class App;

int runWindow(App& app, bool controlStdio);
int runHeadlessControl(App& app);
// Frames of the app's frame time, paced to the wall clock, until the app quits or the process is asked to
// stop (SIGINT, SIGTERM). `beforeFrame`, if given, runs before each frame with the seconds since the start;
// when it answers false the run ends there.
int runHeadlessRealtime(App& app, const std::function<bool(double now)>& beforeFrame = {});

}  // namespace zx
