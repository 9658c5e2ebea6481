#pragma once
// The automation protocol: one JSON object per line in, one JSON line out ({"ok":true,...} or
// {"ok":false,"error":"..."}). Tests drive apps in-process through the same entry point that
// `zarnimix --headless --control stdio` uses.
#include <memory>
#include <string>

namespace zx {

class App;
class Renderer;

class Automation {
 public:
  explicit Automation(App& app);
  ~Automation();
  Automation(const Automation&) = delete;
  Automation& operator=(const Automation&) = delete;

  // Runs one command line and returns the answer line (without a newline). Never throws.
  std::string handle(const std::string& line);
  // True once a `quit` command was handled (or the app asked to quit).
  bool finished() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zx
