#pragma once
// Quillmoor::ShareManager_KS: the picture of the failed throw. CreateScreenshot() draws the frame as it is
// into a PNG file in the app's data folder (ScreenshotPath); the game-over screen shows it later as the
// picture named by LoadScreenshotPicture().
#include <string>

#include "platform/core/object.h"

namespace zx::Quillmoor {

class ShareManager_KS : public Component {
 public:
  static ShareManager_KS* Instance();

  std::string screenshotName = "screenshot.png";
  const std::string& ScreenshotPath() const { return screenshotPath_; }

  // Writes the current frame to ScreenshotPath; a failure is logged and leaves no picture.
  void CreateScreenshot();
  // Reads the PNG back and registers it as a picture; returns its name (empty when there is none).
  std::string LoadScreenshotPicture();

  void awake() override;

 private:
  std::string screenshotPath_;
  std::string pictureName_;
};

}  // namespace zx::Quillmoor
