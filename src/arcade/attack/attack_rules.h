#pragma once
// Attack ball's rules as pure functions: the six lanes, when the end tiles shrink and the camera swings,
// how each swing speeds things up, where an item goes beside its obstacle, and the sound player's limit.
#include <functional>
#include <vector>

namespace zx::attack {

// Lane offsets along the strip: from -numberOfGround to +numberOfGround in steps of 2 (six with 5).
std::vector<float> laneOffsets(int numberOfGround);

// The score is a non-zero multiple of `every`.
bool atMilestone(int score, int every);

// The obstacle interval after a camera swing: less by `decrease`, but never below 1 s.
float intervalAfterSwing(float interval, float decrease);

// The score thresholds: raised once, at the first swing (15 -> 30 for the ground, 20 -> 40 for the camera).
struct Thresholds {
  int scoreToScaleGround = 15;
  int scoreToRotateCamera = 20;
  bool raised = false;
};
Thresholds afterSwing(Thresholds t, int groundIncrease = 15, int cameraIncrease = 20);

// A lane for the item that comes with an obstacle on lane `obstacleLane`: drawn until it differs.
int itemLane(int obstacleLane, int lanes, const std::function<int(int)>& drawBelow);

// The sound player: a request beyond `maxSimultaneous` overlapping plays of one sound is dropped; the
// others play at maxScale / their number when scaled.
bool acceptsPlay(int playing, int maxSimultaneous);
float playVolume(int playingIncludingThis, bool autoScale, float maxScale);

}  // namespace zx::attack
