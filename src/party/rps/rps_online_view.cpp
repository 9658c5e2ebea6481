/*
 * Turns the state of the online game into what the player sees. Apart from the result banner,
 * which is styled once when it is enabled, the components poll in update(): they read the
 * controller, its turn manager and the current room, or a widget the controller writes, and then
 * set captions, colours, scale and visibility. Nothing is written back to the game, so a component
 * can skip a frame without harm. The little state they keep serves to notice a change, such as the
 * moment the picks are revealed.
 */
#include "party/rps/rps_online_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "party/rps/rps_online_game.h"
#include "platform/app/app.h"
#include "platform/net/room_client.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace zx {

namespace {
// Calls setActive only on a real change, since the callers run every frame; a null object is
// ignored.
void showOnly(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

// Moves 22% of the way to black, so a channel of 200 becomes 156; used as the lower end of a
// gradient.
Color darkerColor(Color c) { return lerp(c, Color(0, 0, 0), 0.22f); }
}  // namespace

// ---- OpponentStatus ---------------------------------------------------------------------------------------

void OpponentStatus::update() {
  RpsOnlineGame* g = game.get();
  GameObject* tagObject = tag ? &tag->gameObject() : nullptr;
  // The index is checked here because opponent(index) is called further down. A missing tag gives
  // a null tagObject, which showOnly accepts.
  if (!g || !g->turnManager || !tag || !text || opponent >= g->opponentCount()) {
    showOnly(tagObject, false);
    return;
  }
  // Keeps the last look while the room cannot be read; going on could find no player and wrongly
  // announce "Left the game".
  if (g->roomUnreadable()) return;
  const net::Room* room = app().rooms().currentRoom();
  TurnManager* tm = g->turnManager;
  int turn = tm->Turn();
  double now = app().time().unscaledTime();
  const RpsOpponent& them = g->opponent(opponent);
  ui::Image* hand = them.selectionImage.get();

  bool completed = turn > 0 && tm->IsCompletedByAll();
  // Starts the pop only on the frame the turn becomes complete. revealed_ drops back once the next
  // turn is open, which arms it again.
  if (completed && !revealed_) revealedAt_ = now;
  revealed_ = completed;

  std::string caption;
  Color colour = theme::kPurple;
  bool thinking = false;
  const net::Player* p = room ? room->player(them.actor) : nullptr;
  // Tested first, so a departure shows between turns and during results too, when the caption is
  // otherwise empty.
  if (!p || g->isGone(them)) {
    caption = "Left the game";
    colour = theme::kGrey;
  } else if (turn > 0 && !g->IsShowingResults && !completed) {
    // Being away outranks having picked: an inactive opponent who has finished still reads "Away".
    if (p->inactive) {
      caption = "Away";
      colour = theme::kGrey;
    } else if (tm->GetPlayerFinished(them.actor)) {
      caption = "Ready!";
      colour = theme::kGreen;
    } else {
      // Adds a dot every third of a second and starts over after three: at 10.5 s, int(31.5) % 4
      // gives 3 dots.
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
  // The rotation is set from the resting angle each time, not added to, so the sway cannot drift.
  if (hand) {
    // A thinking hand sways; a revealed one pops.
    hand->rotation = restingRotation + (thinking ? 7.0f * float(std::sin(now * 3.2)) : 0.0f);
    // The pop lasts 0.35 s and peaks at scale 1.22 halfway. The last pass writes exactly 1 and
    // clears the time, after which the scale is left alone.
    if (revealedAt_ >= 0) {
      double t = (now - revealedAt_) / 0.35;
      float s = t >= 1 ? 1.0f : float(1 + 0.22 * std::sin(t * 3.14159265));
      if (t >= 1) revealedAt_ = -1;
      hand->transform().localScale = {s, s, 1};
    }
  }
}

// ---- OpponentCardLook -------------------------------------------------------------------------------------

void OpponentCardLook::update() {
  RpsOnlineGame* g = game.get();
  // A slot whose actor is still zero has no player yet, so its card stays as built.
  if (!g || opponent >= g->opponentCount() || !g->opponent(opponent).actor) return;
  int gone = g->isGone(g->opponent(opponent)) ? 1 : 0;
  // gone_ starts at -1, which matches neither state, so the first pass always applies the look;
  // later passes act only on a change.
  if (gone == gone_) return;
  gone_ = gone;
  gameObject().getOrAddComponent<ui::CanvasGroup>()->alpha = gone ? 0.45f : 1.0f;
  if (caption) caption->text = gone ? "LEFT THE GAME" : captionText;
}

// ---- PickPrompt -------------------------------------------------------------------------------------------

void PickPrompt::update() {
  RpsOnlineGame* g = game.get();
  if (!g || !prompt || g->roomUnreadable()) return;
  const net::Room* room = app().rooms().currentRoom();
  TurnManager* tm = g->turnManager;
  // A pick is awaited only in an open turn, before a hand is chosen or the move is finished, and
  // with somebody else in the room.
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
    // anchorMax.x is the share of time used. At 0.25 the colour is halfway from green to gold, at
    // 0.75 halfway from gold to red, and both halves meet in gold at 0.5.
    float used = std::clamp(fill->transform().rect.anchorMax.x, 0.0f, 1.0f);
    Color c = used < 0.5f ? lerp(theme::kGreen, theme::kGold, used * 2) : lerp(theme::kGold, theme::kRed, (used - 0.5f) * 2);
    fill->color = c;
    fill->gradientBottom = darkerColor(c);
  }
  if (time) {
    // Reads the leading number, so "4.8 SECONDS" gives 4.8. Text without one gives 0, which counts
    // as no hurry, as does time that has run out.
    float remaining = std::strtof(time->text.c_str(), nullptr);
    bool hurry = remaining > 0 && remaining <= 5;
    time->color = hurry ? Color::hex(0xFF8A8A) : theme::kGold;
    float s = hurry ? 1.0f + 0.06f * float(std::fabs(std::sin(app().time().unscaledTime() * 6.0))) : 1.0f;
    time->transform().localScale = {s, s, 1};
  }
}

// ---- TurnResultLook ---------------------------------------------------------------------------------------

// The line under the result, for the hands this device judged the turn against.
std::string turnResultLine(ResultType result, Hand local, const std::vector<Hand>& others) {
  bool one = others.size() == 1;
  // True for an empty list as well: if every opponent has left, a win reads "Nobody else picked in
  // time".
  bool nobodyElsePicked = std::all_of(others.begin(), others.end(), [](Hand h) { return h == Hand::None; });
  switch (result) {
    case ResultType::LocalWin:
      if (nobodyElsePicked) return one ? "Your opponent ran out of time. +100" : "Nobody else picked in time. +100";
      return "+100 points";
    case ResultType::LocalLoss:
      if (local == Hand::None) return "Time's up! Pick faster next turn";
      return one ? "Your opponent takes this turn" : "Your hand was beaten this turn";
    default:
      if (local == Hand::None && nobodyElsePicked) return "Nobody picked in time";
      // In a draw one differing hand is enough to prove three values, because judgeTurnAmong never
      // draws on exactly two. Rock against paper and a missing pick lands here.
      for (Hand h : others)
        if (h != local) return "Three different picks: nobody scores";
      return "Same hands: nobody scores";
  }
}

// Runs when the panel is shown and is not repeated while it stays up, so later changes to the
// result do not reach it.
void TurnResultLook::onEnable() {
  RpsOnlineGame* g = game.get();
  if (!g) return;
  Color c = theme::kGold;
  std::string picture = "result_draw";
  if (g->result == ResultType::LocalWin) {
    c = theme::kGreen;
    picture = "result_win";
  } else if (g->result == ResultType::LocalLoss) {
    c = theme::kRed;
    picture = "result_lose";
  }
  // Opponents who have left are skipped, so their old hands affect neither the wording nor the
  // choice between one opponent and several.
  std::vector<Hand> others;
  for (int i = 0; i < g->opponentCount(); ++i)
    if (!g->isGone(g->opponent(i))) others.push_back(g->opponent(i).selection);
  if (band) {
    band->color = c;
    band->gradientBottom = darkerColor(c);
  }
  if (badge) badge->sprite = picture;
  if (line) line->text = turnResultLine(g->result, g->localSelection, others);
}

// ---- PickedMark -------------------------------------------------------------------------------------------

void PickedMark::update() {
  if (!face || !mark) return;
  // Compares picture names, so the tick also disappears by itself when the face is set back.
  showOnly(mark.get(), face->sprite == chosenSprite);
}

}  // namespace zx
