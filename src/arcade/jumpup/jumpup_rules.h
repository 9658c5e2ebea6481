#pragma once
// Jump up's rules as pure functions: the rows of sliding bars (where a bar's follower goes, which way and
// how fast the next row slides, when a bar leaves), when a held finger jumps, when the ball is lost, how
// the camera follows, and how the best score is read from the store. The scene's components act on them.
#include <optional>
#include <string>
#include <variant>

#include "platform/core/math.h"

namespace zx::jumpup {

// The bars' tuning, with the game's defaults (world units and units per second).
struct BarSettings {
  float obstacleHeight = 0.2f;
  float minObstacleWidth = 0.75f, maxObstacleWidth = 2;
  float verticalGapBetweenLines = 2;
  float minHorizontalGap = 1, maxHorizontalGap = 2;
  float minHorizontalSpeed = 1.5f, maxHorizontalSpeed = 2.5f;
};

struct SpeedRange {
  float min, max;
};

// The speed range of the next row: rows alternate, row 0 sliding right, so after `lineNumber` rows an
// odd count slides left (negative speeds) and an even one right.
SpeedRange nextRowSpeed(int lineNumber, const BarSettings& s);
// The height of the row above a bar's row.
float nextRowY(float barY, const BarSettings& s);

// A bar moving with `speed` needs its follower once it has come far enough onto the screen: a bar moving
// left once its x is left of the right edge, one moving right once it is right of the left edge.
bool needsFollower(float x, float speed, float screenWidth);
// Where the follower (`followerWidth` wide, `gap` behind) goes: behind the bar, on the side it came from.
float followerX(float x, float speed, float width, float followerWidth, float gap);
// A bar has left when it is wholly past the edge it moves towards.
bool leftTheScreen(float x, float speed, float width, float screenWidth);
// A bar wholly below the view is gone for good (the camera never moves down).
bool belowTheView(float y, float height, float cameraY, float screenHeight);
// A row makes the next one once it comes within the view's top.
bool rowDue(float y, float cameraY, float screenHeight);

// What a held finger does this frame.
enum class HeldAction {
  None,      // nothing to do (not held, or the ball is in the air)
  StartRun,  // the first press of a run: the run starts, the ball jumps on a later frame
  Jump,      // the ball stands on something: it jumps
};
HeldAction heldAction(bool held, bool started, bool inAir);

// Whether a touch between a bar and the ball means the ball stands on the bar: the normal from the bar
// to the ball points up (a bump from below or a brush against a bar's end does not count).
bool standsOn(Vec2 normalFromBarToBall);

enum class Loss { None, Below, OffSide };
// The ball is lost below the view or beyond either side of it. `screenSize` is the view's top-right
// corner as seen at the start (half width, half height).
Loss lossOf(Vec2 ball, float cameraY, Vec2 screenSize);

// The camera's height after a frame: it eases up towards the ball (plus its offset) by `interpolation`
// of the distance, and never moves down.
float followCameraY(float cameraY, float ballY, float yOffset, float interpolation);

// A score as shown: one decimal.
std::string scoreText(float score);

// The best score as jump up reads it from the store's "HighScore", which the colour helix and the stack
// ball keep as a whole number under the same key. A float is jump up's own; a whole number counts as that
// many points (so a lower jump-up score never overwrites a better one of theirs); nothing (or a text)
// counts as 0, and a missing key is to be stored as 0.0.
struct StoredBest {
  float value = 0;
  bool storeZero = false;  // the key is missing: store 0.0 under it
};
using StoredValue = std::variant<int32_t, float, std::string>;
StoredBest bestFromStore(const std::optional<StoredValue>& stored);

}  // namespace zx::jumpup
