/*
 * Draws the court, walls, balls, chaser and portals, and sets off the bursts, sounds, shake and
 * flash that go with a ball or a chaser. The looks change no game state: they read heading and
 * player number from PlayerMovement, and target and countdown from the EnemyManager instance, and
 * they still draw when these are absent. Ball, chaser and portal sizes are world units, turned
 * into pixels while drawing. Inside a draw2D the order of calls is the stacking order, back to
 * front.
 */
#include "arcade/arena/arena_look.h"

#include <cmath>
#include <vector>

#include "arcade/arena/arena_rules.h"
#include "arcade/arena/enemy.h"
#include "arcade/arena/enemy_manager.h"
#include "arcade/arena/player_movement.h"
#include "arcade/kit2d/arcade_screens.h"
#include "platform/app/app.h"
#include "platform/audio/audio.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/renderer.h"

namespace zx::arena {

using namespace physics2d;

namespace {
constexpr float kPi = 3.14159265358979f;

// A ring from radius r0 to r1 around `c` (screen pixels), from 12 o'clock clockwise over `sweep` degrees.
void appendRing(std::vector<Vertex>& v, Vec2 c, float r0, float r1, float sweep, Color color, int segments = 40) {
  // The piece count follows the sweep, so 90 degrees of 40 segments gives 10. The minimum of 1
  // keeps a sweep too short for one whole piece visible.
  int n = std::max(1, int(float(segments) * sweep / 360));
  for (int i = 0; i < n; ++i) {
    // Screen y points down, so -90 degrees is the top and growing angles run clockwise.
    float a0 = (float(i) / n * sweep - 90) * kPi / 180, a1 = (float(i + 1) / n * sweep - 90) * kPi / 180;
    Vec2 p0{c.x + std::cos(a0) * r0, c.y + std::sin(a0) * r0}, p1{c.x + std::cos(a0) * r1, c.y + std::sin(a0) * r1};
    Vec2 q0{c.x + std::cos(a1) * r0, c.y + std::sin(a1) * r0}, q1{c.x + std::cos(a1) * r1, c.y + std::sin(a1) * r1};
    // Two triangles share the diagonal from p0 to q1, six vertices for each piece.
    v.insert(v.end(),
             {{p0, color, {}}, {p1, color, {}}, {q1, color, {}}, {p0, color, {}}, {q1, color, {}}, {q0, color, {}}});
  }
}
}  // namespace

std::string ballPicture(int index) { return "arena_ball_" + std::to_string(index); }

void CourtLook::draw2D(const WorldDrawContext& ctx) {
  RectF view = ctx.ui.screenRect();
  float a = ctx.ui.alpha;
  ctx.renderer.fillGradient(view, Color::hex(0x24106A), Color::hex(0x112E72));
  Color line(255, 255, 255, uint8_t(16 * a));
  float w = std::max(1.0f, ctx.ui.mapping.scale * 3);
  // The grid is tied to world units, not to the screen: from the view's two corners, only whole
  // coordinates inside it get a line. A view from x -4.5 to 4.5 gives lines at -4 to 4, and they
  // shift with the camera.
  Vec2 lo = ctx.camera.viewportToWorld({0, 0}), hi = ctx.camera.viewportToWorld({1, 1});
  for (float x = std::ceil(lo.x); x <= hi.x; x += 1) {
    float sx = ctx.toScreen({x, 0}).x;
    ctx.renderer.fillRect({sx - w / 2, view.y, w, view.h}, line);
  }
  for (float y = std::ceil(lo.y); y <= hi.y; y += 1) {
    float sy = ctx.toScreen({0, y}).y;
    ctx.renderer.fillRect({view.x, sy - w / 2, view.w, w}, line);
  }
  // The centre line and circle of the court.
  Color mark(255, 255, 255, uint8_t(40 * a));
  Vec2 c = ctx.toScreen({0, 0});
  ctx.renderer.fillRect({view.x, c.y - w, view.w, 2 * w}, mark);
  std::vector<Vertex> v;
  float r = ctx.toScreenLength(1.6f);
  appendRing(v, c, r - w, r + w, 360, mark, 64);
  ctx.renderer.drawTriangles(v);
}

void WallLook::draw2D(const WorldDrawContext& ctx) {
  RectF r = kit2d::scaledRect(ctx, gameObject());
  float w = r.w, h = r.h, a = ctx.ui.alpha;
  // Half the shorter side makes the ends full half circles. With a bar 100 pixels thick the radius
  // is 50, the inset 22, the inner bar 56 thick and its radius 28, so the inner bar has round ends
  // too and an even rim.
  float rad = std::min(w, h) / 2;
  ctx.renderer.fillRoundedRect(r, rad, lerp(color, Color(0, 0, 0), 0.35f).scaledAlpha(a));
  float inset = std::min(w, h) * 0.22f;
  RectF inner{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
  ctx.renderer.fillRoundedRect(inner, rad - inset, lerp(color, Color(255, 255, 255), 0.25f).scaledAlpha(a));
}

void BallLook::draw2D(const WorldDrawContext& ctx) {
  Vec2 at = worldPosition(gameObject());
  Vec2 c = ctx.toScreen(at);
  float r = ctx.toScreenLength(radius), a = ctx.ui.alpha;
  // This may be null; the ball is then drawn facing up, with no ring and no tag.
  PlayerMovement* m = ball.get();
  ctx.renderer.fillCircle({c.x, c.y + r * 0.3f}, r * 1.1f, Color(8, 0, 30, uint8_t(70 * a)));
  // The white disc goes under the picture, so just its outer 18 percent shows as the player's
  // ring.
  if (m && m->playerNumber > 0) ctx.renderer.fillCircle(c, r * 1.18f, Color(255, 255, 255, uint8_t(230 * a)));
  kit2d::drawQuad(ctx, ballPicture(pictureIndex), at, {radius * 2, radius * 2});
  // The eyes look where the ball is turned.
  float angle = m ? m->angle() : 0;
  // The side vector is up turned a quarter clockwise: up (0, 1) gives (1, 0).
  Vec2 up = upOf(angle), side{up.y, -up.x};
  for (float s : {-1.0f, 1.0f}) {
    Vec2 eye = at + up * (radius * 0.32f) + side * (s * radius * 0.34f);
    Vec2 e = ctx.toScreen(eye);
    ctx.renderer.fillCircle(e, r * 0.26f, Color(255, 255, 255, uint8_t(255 * a)));
    // The pupil moves 0.1 of the radius forward and is 0.14 wide from its middle, which reaches
    // 0.24 and stays within the white's 0.26.
    Vec2 pupil = ctx.toScreen(eye + up * (radius * 0.1f));
    ctx.renderer.fillCircle(pupil, r * 0.14f, Color::hex(0x2A1650).scaledAlpha(a));
  }
  if (m && m->playerNumber > 0) {
    TextStyle style;
    style.size = r * 0.9f;
    style.bold = true;
    // The offset is along the world's up, not the ball's, so the tag stays upright above a turning
    // ball.
    Vec2 tag = ctx.toScreen(at + Vec2{0, radius + 0.42f});
    RectF box{tag.x - r * 1.5f, tag.y - r * 0.55f, r * 3, r * 1.1f};
    ctx.renderer.drawText("P" + std::to_string(m->playerNumber), style, box,
                          Color(255, 255, 255, uint8_t(240 * a)));
  }
}

void ChaserLook::draw2D(const WorldDrawContext& ctx) {
  Vec2 at = worldPosition(gameObject());
  float a = ctx.ui.alpha;
  double t = core().time().time();
  // A dotted aim towards the ball it is after.
  auto* enemy = gameObject().getComponent<Enemy>();
  EnemyManager* em = EnemyManager::instance(app());
  if (enemy && em)
    if (PlayerMovement* target = em->ball(enemy->targetnumber)) {
      Vec2 to = worldPosition(target->gameObject()) - at;
      float len = length(to);
      std::vector<Vertex> dots;
      // Dots start clear of the chaser and stop short of the ball. At a distance of 3 they fall at
      // 0.9, 1.35, 1.8 and 2.25; at 1.5 or less there are none, so a zero direction is never
      // normalised.
      for (float d = 0.9f; d < len - 0.6f; d += 0.45f) {
        float f = 1 - d / std::max(len, 1.0f);
        kit2d::appendDisc(dots, ctx.toScreen(at + normalized(to) * d), ctx.toScreenLength(0.06f),
                          target->color.scaledAlpha(0.7f * f * a), target->color.scaledAlpha(0.3f * f * a), 8);
      }
      ctx.renderer.drawTriangles(dots);
    }
  kit2d::drawGlow(ctx, at, radius * 2, Color(255, 60, 90, 150));
  // The remainder is taken in double before narrowing, so the spin stays smooth as the clock
  // grows. At 240 degrees a second one turn takes 1.5 seconds.
  float spin = float(std::fmod(t * 240, 360));
  kit2d::drawQuad(ctx, "arena_chaser", at, {radius * 2.3f, radius * 2.3f}, spin);
  // The eyes follow the object's own angle and not the spin, so they show its heading while the
  // spikes whirl.
  float angle = transform().localEulerAngles.z;
  Vec2 up = upOf(angle), side{up.y, -up.x};
  float r = ctx.toScreenLength(radius);
  for (float s : {-1.0f, 1.0f}) {
    Vec2 eye = ctx.toScreen(at + up * (radius * 0.25f) + side * (s * radius * 0.3f));
    ctx.renderer.fillCircle(eye, r * 0.2f, Color::hex(0xFF4757).scaledAlpha(a));
    ctx.renderer.fillCircle(eye, r * 0.09f, Color(255, 230, 230, uint8_t(255 * a)));
  }
}

void SpawnLook::draw2D(const WorldDrawContext& ctx) {
  Vec2 c = ctx.toScreen(worldPosition(gameObject()));
  float a = ctx.ui.alpha;
  float r = ctx.toScreenLength(0.75f);
  // Discs of fixed sizes: each colour is drawn from one cached piece.
  kit2d::drawGlow(ctx, worldPosition(gameObject()), 0.75f * 1.9f, color.scaledAlpha(0.6f));
  ctx.renderer.fillCircle(c, r, color.scaledAlpha(a));
  ctx.renderer.fillCircle(c, r * 0.8f, Color(16, 8, 50, uint8_t(240 * a)));
  // The countdown to the next chaser fills a thin ring around the portal.
  EnemyManager* em = EnemyManager::instance(app());
  // The ring appears only while no chaser is out, and the test of maxTime also guards the division
  // below.
  if (em && !em->enemy && em->maxTime > 0 && em->isonChangeColor) {
    // With 1 second left of 4 this is 0.75, a sweep of 270 degrees. The clamp holds the ring
    // within one full turn if setTime leaves its range.
    float done = std::clamp(1 - em->setTime / em->maxTime, 0.0f, 1.0f);
    std::vector<Vertex> v;
    appendRing(v, c, r * 1.12f, r * 1.24f, 360 * done, Color(255, 255, 255, uint8_t(200 * a)), 48);
    ctx.renderer.drawTriangles(v);
  }
}

// Each effect is skipped if its reference is empty, but the sound is played regardless. The flash
// takes the ball's colour with its own low alpha.
void ArenaEffects::ballOut(Vec2 at, Color color) {
  if (particles) {
    particles->burst(at, {.count = 42, .color = color, .colorB = Color(255, 255, 255), .speedMin = 2.5f,
        .speedMax = 8, .sizeMin = 0.08f, .sizeMax = 0.2f, .life = 0.9f, .drag = 2.2f, .gravity = {0, 0}});
  }
  if (shake) shake->shake(0.35f, 0.45);
  if (flash) flash->flash(Color(color.r, color.g, color.b, 70), 0.3);
  app().audio().play("ArenaOut", 0.9f);
}

void ArenaEffects::chaserIn(Vec2 at) {
  if (particles) {
    particles->burst(at, {.count = 18, .color = Color::hex(0xFF4757), .colorB = Color::hex(0x3A1C8C),
        .speedMin = 1.5f, .speedMax = 4, .sizeMin = 0.06f, .sizeMax = 0.14f, .life = 0.5f, .gravity = {0, 0}});
  }
  app().audio().play("Whoosh", 0.7f);
}

}  // namespace zx::arena
