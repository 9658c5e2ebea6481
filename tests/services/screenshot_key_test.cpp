// The screenshot key: Space saves the frame under the local time's name in the data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "services/take_ss.h"
#include "support/harness.h"

namespace zx {
namespace {

TEST(ScreenshotKey, SpaceSavesTheFrameNamedAfterTheTime) {
  EXPECT_EQ(screenshotTimeText(*Clock::parse("2026-12-03T09:05:07")), "12-03-26 (09-05-07)");
  test::TempDir dir;
  test::HarnessOptions o;
  o.dataDir = dir.path();
  o.clock = "2026-12-23T18:30:00";
  test::Harness h(o);
  h.ok({{"cmd", "key"}, {"key", "Space"}, {"action", "tap"}});
  EXPECT_TRUE(h.logged("A screenshot was taken!"));
  bool found = false;
  for (auto& f : std::filesystem::directory_iterator(dir.path()))
    found |= f.path().filename().string().rfind("12-23-26 (18-30-", 0) == 0 &&
             f.path().filename().string().find(")screenshot.png") != std::string::npos;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace zx
