#pragma once
// The ways zarnimix runs an app: in a window, headless under automation on standard input, or headless in
// real time (bots). Each returns the process exit code.
namespace zx {

class App;

int runWindow(App& app, bool controlStdio);
int runHeadlessControl(App& app);
int runHeadlessRealtime(App& app);

}  // namespace zx
