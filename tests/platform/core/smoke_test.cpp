#include <gtest/gtest.h>

#include "platform/core/app.h"

TEST(AppSmoke, RunsFrames) {
  zx::SceneRegistry scenes;
  zx::AppOptions o;
  o.dataDir = ":memory:";
  zx::App app(o, scenes);
  app.runFrames(3);
  EXPECT_EQ(app.time().frameCount(), 3);
}
