/*
 * Holds the game's decisions as functions of their arguments alone, with no state kept between
 * calls. Positions are centres, screen sizes are distances from the view's centre to its edge, and
 * a negative speed means leftward.
 */
#include "arcade/jumpup/jumpup_rules.h"

#include <algorithm>
#include <cstdio>

namespace zx::jumpup {

SpeedRange nextRowSpeed(int lineNumber, const BarSettings& s) {
  // Negating swaps the bounds, so the lower one still comes first: 1 to 3 becomes -3 to -1.
  if (lineNumber % 2 != 0) return {-s.maxHorizontalSpeed, -s.minHorizontalSpeed};
  return {s.minHorizontalSpeed, s.maxHorizontalSpeed};
}

float nextRowY(float barY, const BarSettings& s) { return barY + s.obstacleHeight + s.verticalGapBetweenLines; }

bool needsFollower(float x, float speed, float screenWidth) {
  return speed < 0 ? x < screenWidth : x > -screenWidth;
}

float followerX(float x, float speed, float width, float followerWidth, float gap) {
  // Centre to centre: a gap of 1.5 between bars 2 and 1 wide gives 3.
  float behind = gap + width / 2 + followerWidth / 2;
  return speed < 0 ? x + behind : x - behind;
}

bool leftTheScreen(float x, float speed, float width, float screenWidth) {
  return speed < 0 ? x + width / 2 < -screenWidth : x - width / 2 > screenWidth;
}

bool belowTheView(float y, float height, float cameraY, float screenHeight) {
  return y + height / 2 < cameraY - screenHeight;
}

bool rowDue(float y, float cameraY, float screenHeight) { return y < cameraY + screenHeight; }

HeldAction heldAction(bool held, bool started, bool inAir) {
  if (!held) return HeldAction::None;
  if (!started) return HeldAction::StartRun;
  return inAir ? HeldAction::None : HeldAction::Jump;
}

// For a unit normal, 0.5 accepts contacts within 60 degrees of upright.
bool standsOn(Vec2 normalFromBarToBall) { return normalFromBarToBall.y > 0.5f; }

Loss lossOf(Vec2 ball, float cameraY, Vec2 screenSize) {
  if (ball.y < cameraY - screenSize.y) return Loss::Below;
  if (ball.x > screenSize.x || ball.x < -screenSize.x) return Loss::OffSide;
  return Loss::None;
}

float followCameraY(float cameraY, float ballY, float yOffset, float interpolation) {
  float target = ballY + yOffset;
  if (cameraY >= target) return cameraY;
  // From 0 towards a target of 5 with a share of 0.1, the camera moves to 0.5.
  return cameraY + (target - cameraY) * std::min(1.0f, interpolation);
}

std::string scoreText(float score) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", double(score));
  return buf;
}

StoredBest bestFromStore(const std::optional<StoredValue>& stored) {
  if (!stored) return {0, true};
  if (auto* f = std::get_if<float>(&*stored)) return {*f, false};
  if (auto* i = std::get_if<int32_t>(&*stored)) return {float(*i), false};
  // A value of another type counts as 0 but still as stored, unlike an empty store.
  return {0, false};
}

}  // namespace zx::jumpup
