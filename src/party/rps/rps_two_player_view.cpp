/*
 * Turns the state of the online game, its turn manager and the room into what the arena shows:
 * tag, hand motion, prompt, clock colours and result banner. Most of it is polled in update, so
 * changes appear on the next frame without the game having to announce them; the result banner is
 * instead dressed once, when its panel is enabled. The components keep no state in common and
 * write to texts, images and objects, not to the game.
 */
#include "party/rps/rps_two_player_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "party/rps/rps_two_player.h"
#include "platform/app/app.h"
#include "platform/net/room_client.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace zx {

namespace {
// Accepts null and calls setActive just when the state differs, so it can run each frame without
// switching an object that is already right.
void showOnly(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

// Mixes 22 % black into a colour for the lower end of a gradient, so a channel of 200 becomes
// about 156.
Color darkerColor(Color c) { return lerp(c, Color(0, 0, 0), 0.22f); }
}  // namespace

// ---- OpponentStatus ---------------------------------------------------------------------------------------

void OpponentStatus::update() {
  RPSGameTwoPlayer* g = game.get();
  GameObject* tagObject = tag ? &tag->gameObject() : nullptr;
  // The turn manager can still be unset while the scene is up; the tag then stays hidden.
  // tagObject may itself be null here, which showOnly allows.
  if (!g || !g->turnManager || !tag || !text) {
    showOnly(tagObject, false);
    return;
  }
  net::RoomClient& rooms = app().rooms();
  const net::Room* room = rooms.currentRoom();
  TurnManager* tm = g->turnManager;
  int turn = tm->Turn();
  double now = app().time().unscaledTime();
  ui::Image* hand = g->remoteSelectionImage.get();

  // The turn must be above 0, so nothing counts as a reveal before the first turn has begun.
  bool completed = turn > 0 && tm->IsCompletedByAll();
  // Stamps the time just on the frame where completion first appears. revealed_ drops back when
  // the next turn opens, which arms the pop again.
  if (completed && !revealed_) revealedAt_ = now;
  revealed_ = completed;

  std::string caption;
  Color colour = theme::kPurple;
  bool thinking = false;
  // The order of these cases sets their priority: a missing opponent wins over any turn state. If
  // no case applies, as before the first turn, during results or after both have finished, the
  // caption stays empty and the tag is hidden.
  if (!room || room->playerCount() < 2) {
    caption = "Left the game";
    colour = theme::kGrey;
  } else if (turn > 0 && !g->IsShowingResults && !completed) {
    const net::Player* next = rooms.nextPlayer(rooms.localActorNumber());
    // Tested before the finished check, so an opponent who picked and then went inactive shows as
    // "Away", not "Ready!".
    if (next && next->inactive) {
      caption = "Away";
      colour = theme::kGrey;
    } else if (next && tm->GetPlayerFinished(next->actorNumber)) {
      caption = "Ready!";
      colour = theme::kGreen;
    } else {
      // Steps three times a second through 0 to 3 dots: at 2.1 s, int(6.3) is 6 and 6 % 4 gives
      // two dots.
      int dots = int(now * 3) % 4;
      caption = "Thinking" + std::string(size_t(dots), '.');
      thinking = true;
    }
  }
  showOnly(tagObject, !caption.empty());
  if (!caption.empty()) {
    text->text = caption;
    tag->color = colour;
    tag->gradientBottom = darkerColor(colour);
  }
  if (hand) {
    // A thinking hand sways; a revealed one pops.
    hand->rotation = 180 + (thinking ? 7.0f * float(std::sin(now * 3.2)) : 0.0f);
    // The pop lasts 0.35 s and peaks at scale 1.22 halfway through. At its end the scale is set to
    // exactly 1 and the stamp to -1, after which this code leaves the scale alone until the next
    // reveal.
    if (revealedAt_ >= 0) {
      double t = (now - revealedAt_) / 0.35;
      float s = t >= 1 ? 1.0f : float(1 + 0.22 * std::sin(t * 3.14159265));
      if (t >= 1) revealedAt_ = -1;
      hand->transform().localScale = {s, s, 1};
    }
  }
}

// ---- PickPrompt -------------------------------------------------------------------------------------------

void PickPrompt::update() {
  RPSGameTwoPlayer* g = game.get();
  if (!g || !prompt) return;
  const net::Room* room = app().rooms().currentRoom();
  TurnManager* tm = g->turnManager;
  // Needs an open turn, no local pick yet and someone else in the room, so the prompt disappears
  // as soon as one of these fails.
  bool waiting = tm && tm->Turn() > 0 && !g->IsShowingResults && g->localSelection == Hand::None &&
                 !tm->IsFinishedByMe() && room && room->playerCount() > 1;
  showOnly(prompt.get(), waiting);
  if (waiting) {
    float beat = 1.0f + 0.05f * float(std::sin(app().time().unscaledTime() * 5.0));
    prompt->transform().localScale = {beat, beat, 1};
  }
}

// ---- TurnClockLook ----------------------------------------------------------------------------------------

void TurnClockLook::update() {
  if (fill) {
    // The used share of the turn is read back from the fill bar's right anchor, so the colour
    // follows whatever moves the bar.
    float used = std::clamp(fill->transform().rect.anchorMax.x, 0.0f, 1.0f);
    // Two blends that meet at gold: 0.25 used is halfway from green to gold, 0.75 halfway from
    // gold to red.
    Color c = used < 0.5f ? lerp(theme::kGreen, theme::kGold, used * 2) : lerp(theme::kGold, theme::kRed, (used - 0.5f) * 2);
    fill->color = c;
    fill->gradientBottom = darkerColor(c);
  }
  if (time) {
    // Parses the number shown on the clock. Text that does not start with a number gives 0, which
    // counts as no hurry.
    float remaining = std::strtof(time->text.c_str(), nullptr);
    bool hurry = remaining > 0 && remaining <= 5;
    time->color = hurry ? Color::hex(0xFF8A8A) : theme::kGold;
    // The absolute sine keeps the pulse between 1 and 1.06, never below normal size; outside the
    // last five seconds the scale returns to 1.
    float s = hurry ? 1.0f + 0.06f * float(std::fabs(std::sin(app().time().unscaledTime() * 6.0))) : 1.0f;
    time->transform().localScale = {s, s, 1};
  }
}

// ---- TurnResultLook ---------------------------------------------------------------------------------------

void TurnResultLook::onEnable() {
  // Runs when the panel is shown, so the result and both selections must be set before it is
  // activated; later changes are not picked up until it is enabled again.
  RPSGameTwoPlayer* g = game.get();
  if (!g) return;
  Color c = theme::kGold;
  std::string picture = "result_draw", words;
  switch (g->result) {
    case ResultType::LocalWin:
      c = theme::kGreen;
      picture = "result_win";
      words = g->remoteSelection == Hand::None ? "Your opponent ran out of time. +100" : "+100 points";
      break;
    case ResultType::LocalLoss:
      c = theme::kRed;
      picture = "result_lose";
      words = g->localSelection == Hand::None ? "Time's up! Pick faster next turn" : "Your opponent takes this turn";
      break;
    // Any result other than a win or a loss keeps the gold colour and draw picture chosen above.
    default:
      words = g->localSelection == Hand::None ? "Nobody picked in time" : "Same hands: nobody scores";
      break;
  }
  if (band) {
    band->color = c;
    band->gradientBottom = darkerColor(c);
  }
  if (badge) badge->sprite = picture;
  if (line) line->text = words;
}

// ---- PickedMark -------------------------------------------------------------------------------------------

void PickedMark::update() {
  if (!face || !mark) return;
  // Compares sprite names, so the mark follows the button's current picture and needs no call when
  // the pick changes.
  showOnly(mark.get(), face->sprite == chosenSprite);
}

}  // namespace zx
