#pragma once
// A development aid of a scene: pressing Space saves a screen capture named after the local time,
// "MM-dd-yy (HH-mm-ss)screenshot.png", in the app's data folder (else the working folder), and writes
// "A screenshot was taken!" to the debug log.
#include <string>

#include "platform/core/object.h"

namespace zx {

class TakeSS : public Component {
 public:
  std::string fileName;  // the name of the next capture, kept current every frame
  void update() override;
};

// "MM-dd-yy (HH-mm-ss)" of a local date-time.
std::string screenshotTimeText(int64_t localSeconds);

}  // namespace zx
