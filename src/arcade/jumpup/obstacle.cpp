/*
 * Moves a bar and lets the bars produce one another, with the rules deciding when and the game
 * manager making the new bar. InitOBstacle must run first, since update works from the speed and
 * sizes it stores. The flags createdNew and createdNewLine record what a bar has already done or
 * handed on, and the shared lineNumber sets the next row's direction.
 */
#include "arcade/jumpup/obstacle.h"

#include "arcade/jumpup/game_manager.h"
#include "arcade/jumpup/jumpup_look.h"
#include "arcade/jumpup/jumpup_rules.h"
#include "platform/app/app.h"
#include "platform/physics2d/physics2d.h"

namespace zx::jumpup {

using namespace physics2d;

void Obstacle::InitOBstacle(Vec2 position, float speed, Color c, float sw, float sh, float minG, float maxG, float vGap,
                            float h, float w, bool newLine) {
  setWorldPose(gameObject(), position, 0);
  obstacleSpeed = speed;
  color = c;
  if (auto* look = gameObject().getComponent<BarLook>()) look->color = c;
  screenWidth = sw;
  screenHeight = sh;
  minGap = minG;
  maxGap = maxG;
  verticalGap = vGap;
  height = h;
  width = w;
  createdNewLine = newLine;
  transform().localScale = {w, h, 1};
  // A collider takes its object's scale when it enters the world: set again, it takes the bar's size.
  if (auto* box = gameObject().getComponent<BoxCollider2D>()) box->setSize(box->size());
  if (!obstacleBody2D) obstacleBody2D = Ref<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>());
}

void Obstacle::update() {
  GameManager* gm = gameManager.get();
  // A bar marked for destruction may still be updated; stopping here keeps it from making further
  // bars.
  if (!gm || gameObject().isPendingDestroy()) return;
  if (obstacleBody2D) obstacleBody2D->setVelocity({obstacleSpeed, 0});
  Vec2 at = worldPosition(gameObject());
  float camY = gm->cameraY();
  if (!createdNewLine && rowDue(at.y, camY, screenHeight)) NewLine();
  if (!createdNew && needsFollower(at.x, obstacleSpeed, screenWidth)) NewObstacle();
  if (leftTheScreen(at.x, obstacleSpeed, width, screenWidth) || belowTheView(at.y, height, camY, screenHeight))
    world().destroy(&gameObject());
}

void Obstacle::NewObstacle() {
  GameManager* gm = gameManager.get();
  if (!gm) return;
  Random& r = app().random();
  float w = r.range(gm->bars.minObstacleWidth, gm->bars.maxObstacleWidth);
  float g = r.range(minGap, maxGap);
  Vec2 at = worldPosition(gameObject());
  createdNew = true;
  // The follower inherits createdNewLine: false passes on the duty of making the row above, true
  // tells it that the row is already made.
  if (Obstacle* next = gm->makeBar({followerX(at.x, obstacleSpeed, width, w, g), at.y}, obstacleSpeed, w, createdNewLine))
    nextObstacle = Ref<GameObject>(&next->gameObject());
}

void Obstacle::NewLine() {
  createdNewLine = true;
  if (createdNew) return;  // the follower makes the row
  GameManager* gm = gameManager.get();
  if (!gm) return;
  Random& r = app().random();
  float w = r.range(gm->bars.minObstacleWidth, gm->bars.maxObstacleWidth);
  // lineNumber is read before it is raised. At 1 the new row slides left and the count becomes 2,
  // so the row after it slides right.
  SpeedRange range = nextRowSpeed(gm->lineNumber, gm->bars);
  float speed = r.range(range.min, range.max);
  gm->makeBar({0, nextRowY(worldPosition(gameObject()).y, gm->bars)}, speed, w, false);
  gm->lineNumber += 1;
}

void Obstacle::onCollisionEnter2D(const Collision2D& c) {
  GameManager* gm = gameManager.get();
  // Contacts with anything but the player are ignored.
  if (!gm || !c.other || !gm->player || &c.other->gameObject() != gm->player.get()) return;
  if (standsOn(c.normal)) gm->landed(color);
}

}  // namespace zx::jumpup
