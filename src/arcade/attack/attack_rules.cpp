/*
 * Computes lanes, milestones, speed-ups and volumes from the arguments alone; no state is kept
 * between calls, and random draws come in through drawBelow.
 */
#include "arcade/attack/attack_rules.h"

#include <algorithm>

namespace zx::attack {

std::vector<float> laneOffsets(int n) {
  std::vector<float> out;
  // With n = 5 this gives -5, -3, -1, 1, 3, 5.
  for (int i = -n; i <= n; i += 2) out.push_back(float(i));
  return out;
}

bool atMilestone(int score, int every) { return score != 0 && every > 0 && score % every == 0; }

float intervalAfterSwing(float interval, float decrease) {
  // With a decrease of 1, an interval of 3 becomes 2, then 1, and stays there.
  float next = interval - decrease;
  return next <= 1 ? 1 : next;
}

Thresholds afterSwing(Thresholds t, int groundIncrease, int cameraIncrease) {
  if (t.raised) return t;
  t.scoreToScaleGround += groundIncrease;
  t.scoreToRotateCamera += cameraIncrease;
  t.raised = true;
  return t;
}

int itemLane(int obstacleLane, int lanes, const std::function<int(int)>& drawBelow) {
  // With one lane no other can be drawn, and the loop below would not end.
  if (lanes < 2) return obstacleLane;
  int c = obstacleLane;
  while (c == obstacleLane) c = drawBelow(lanes);
  return c;
}

bool acceptsPlay(int playing, int maxSimultaneous) { return playing < maxSimultaneous; }

float playVolume(int count, bool autoScale, float maxScale) {
  return autoScale && count > 0 ? maxScale / float(count) : maxScale;
}

}  // namespace zx::attack
