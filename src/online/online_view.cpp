/*
 * Drives the look of the online waiting screens by recomputing it on every update from label
 * texts, the current room and the unscaled clock. The controllers' labels are the input here: the
 * countdown, the player places and the avatars read text that other code writes, and turn it into
 * fill, colour, scale and sprites. Room state comes from app().rooms(), and a failed join arrives
 * as a signal that is kept as a flag until the next update. Several components remember the last
 * state they applied, so they touch their objects only when it changes.
 */
#include "online/online_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "online/join_failure.h"
#include "platform/app/app.h"
#include "platform/net/room_client.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "shell/main_menu.h"

namespace zx {

namespace {

constexpr double kTau = 6.283185307179586;

// Null references are skipped, so a screen may leave out parts it doesn't have. Comparing first
// means setActive runs only on a real change, although callers ask every frame.
void showOnly(const Ref<GameObject>& o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

}  // namespace

std::string avatarFor(const std::string& nickname, const std::string& localNickname) {
  if (nickname == localNickname) return "avatar_guest";
  uint32_t h = 2166136261u;  // FNV-1a: the same name gives the same face on every device
  // The bytes are taken as unsigned because plain char is signed on some platforms, and a
  // non-ASCII name would then hash differently there.
  for (unsigned char c : nickname) h = (h ^ c) * 16777619u;
  // Mixed again, so names that differ only in their last digits still spread over the faces.
  h ^= h >> 16;
  // Unsigned multiplication wraps at 32 bits, which the hash relies on. Changing any of these
  // constants or shifts would give players different faces from one build to another.
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  // The remainder is 0 to 9, so the sprites avatar_0 to avatar_9 must exist.
  return "avatar_" + std::to_string(h % 10);
}

// ---- AvatarOf ---------------------------------------------------------------------------------------------

void AvatarOf::update() {
  if (!name || !avatar || name->text.empty()) return;
  avatar->sprite = avatarFor(name->text, app().rooms().nickname());
}

// ---- CountdownRing ----------------------------------------------------------------------------------------

void CountdownRing::update() {
  if (!source) return;
  // Text that isn't a number parses as 0, so it reads as a countdown that has run out.
  float value = std::max(0.0f, std::strtof(source->text.c_str(), nullptr));
  float fraction = full > 0 ? std::clamp(value / full, 0.0f, 1.0f) : 0.0f;
  // The small subtraction absorbs float error: 0.13 / 0.01 may land just above 13, and ceil alone
  // would show 14. A real fraction still rounds up, so 0.125 shows 13.
  int seconds = perSecond > 0 ? int(std::ceil(value / perSecond - 1e-3f)) : 0;
  const net::Room* room = app().rooms().currentRoom();
  // From here on `full` is about the room and hides the member of that name, so the fraction above
  // must be computed first. A room reporting no maximum never counts as full.
  bool full = room && room->maxPlayers() > 0 && room->playerCount() >= room->maxPlayers();
  if (caption) caption->text = full ? "starting!" : "seconds";
  if (full) {
    if (ring) {
      ring->fill.amount = 1;
      ring->color = Color(255, 255, 255);
    }
    if (number) {
      number->text = "GO";
      number->color = theme::kTextOnDark;
      number->transform().localScale = {1, 1, 1};
    }
    return;
  }
  bool hurry = seconds <= 5;
  if (ring) {
    ring->fill.amount = fraction;
    ring->color = hurry ? Color::hex(0xFF6A6A) : Color(255, 255, 255);
  }
  double now = app().time().unscaledTime();
  if (number) {
    number->text = std::to_string(std::max(0, seconds));
    number->color = hurry ? Color::hex(0xFFD0D0) : theme::kTextOnDark;
    // A beat starts when the shown second changes within the last five. lastSeconds_ is -1 until
    // the first countdown frame has run, which keeps that frame from beating.
    if (seconds != lastSeconds_ && lastSeconds_ >= 0 && hurry) beatAt_ = now;
    float s = 1;
    if (beatAt_ >= 0) {
      // Half a sine wave over 0.3 seconds: the scale rises to 1.18 at the middle and is back at 1
      // when the beat is cleared.
      double t = (now - beatAt_) / 0.3;
      if (t >= 1) beatAt_ = -1;
      else s = float(1 + 0.18 * std::sin(t * 3.14159265));
    }
    number->transform().localScale = {s, s, 1};
  }
  lastSeconds_ = seconds;
}

// ---- Ripple -----------------------------------------------------------------------------------------------

void Ripple::update() {
  // With the default values, 1.23 seconds into a period t is 0.5125, which the steps lower to 0.5.
  // That gives scale 0.935 and alpha 46. Both period and steps are divisors and must not be zero.
  double t = std::fmod(app().time().unscaledTime() / period + phase, 1.0);
  // In a fixed number of steps, so the few sizes and shades drawn are kept and reused.
  t = std::floor(t * steps) / steps;
  float s = float(from + (to - from) * t);
  transform().localScale = {s, s, 1};
  uint8_t a = uint8_t(std::clamp(255.0 * opacity * std::pow(1 - t, 1.6), 0.0, 255.0));
  if (auto* img = gameObject().getComponent<ui::Image>()) (img->sprite.empty() ? img->outlineColor.a : img->color.a) = a;
}

// ---- PlayerPlace ------------------------------------------------------------------------------------------

void PlayerPlace::update() {
  if (!name) return;
  bool taken = local || (!name->text.empty() && name->text != placeholder);
  double now = app().time().unscaledTime();
  // first_ forces one pass even if nothing changed, so the objects match the state from the start.
  // A place already taken on that pass appears without the pop.
  if (taken != taken_ || first_) {
    if (taken && !first_) poppedAt_ = now;
    taken_ = taken;
    first_ = false;
    showOnly(disc, taken);
    showOnly(free, !taken);
    showOnly(tag, taken);
    name->color = taken ? theme::kTextOnDark : Color(255, 255, 255, 150);
  }
  // Set on every frame, not just on arrival, so a place whose name changes while taken gets the
  // new face.
  if (taken && avatar) avatar->sprite = local ? "avatar_guest" : avatarFor(name->text, app().rooms().nickname());
  // A free place breathes softly; a new arrival pops in with a bounce.
  if (!taken && free) {
    // Eight shades only, so the faded pictures are made once and reused.
    float b = 0.6f + 0.4f * std::round(float(0.5 + 0.5 * std::sin(now * 3.0)) * 8) / 8;
    if (auto* g = free->getComponent<ui::CanvasGroup>()) g->alpha = b;
  }
  if (disc) {
    float s = 1;
    if (poppedAt_ >= 0) {
      // The pop lasts 0.35 seconds, growing from 0.4 past full size and settling at 1. Clamping t
      // makes a late frame end exactly there.
      double t = std::clamp((now - poppedAt_) / 0.35, 0.0, 1.0);
      s = float(0.4 + 0.6 * easeOutBack(t, 2.4));
      if (t >= 1) poppedAt_ = -1;
    }
    disc->transform().localScale = {s, s, 1};
  }
}

// ---- MirrorText -------------------------------------------------------------------------------------------

void MirrorText::update() {
  auto* t = gameObject().getComponent<ui::Text>();
  if (t && source) t->text = source->text;
}

// ---- RoomHeadcount ----------------------------------------------------------------------------------------

void RoomHeadcount::update() {
  auto* t = gameObject().getComponent<ui::Text>();
  if (!t) return;
  const net::Room* room = app().rooms().currentRoom();
  if (!room) {
    t->text = waitingText;
    return;
  }
  // Capped at `players`, so the text never reads "3 of 2".
  int n = std::min(room->playerCount(), players);
  t->text = n >= players ? "Everybody is here!"
                         : std::to_string(n) + " of " + std::to_string(players) + " players here";
}

// ---- FriendRoomHints --------------------------------------------------------------------------------------

void FriendRoomHints::onEnable() {
  // Reopening the screen forgets an earlier failure. The handler reads the typed code when the
  // failure arrives, so later edits to the field don't alter the message.
  failed_ = false;
  joinFailedSub_ = app().rooms().joinRoomFailed.connect([this](const net::Failure& f) {
    failed_ = true;
    JoinFailureText text = joinFailureText(f.code, codeInput ? codeInput->text : std::string());
    if (failedTitle) failedTitle->text = text.title;
    if (failedLine) failedLine->text = text.line;
  });
}

// The handler captures `this`, so the subscription lasts only while the component is enabled.
void FriendRoomHints::onDisable() { joinFailedSub_.reset(); }

void FriendRoomHints::update() {
  bool inRoom = app().rooms().inRoom();
  if (inRoom) failed_ = false;
  // Exactly one of host, joining, failed and joined holds at a time: being in a room leaves host
  // or joined, being outside leaves joining or failed.
  bool host = codeDisplay && codeDisplay->activeSelf() && inRoom;
  bool failed = !host && !inRoom && failed_;
  showOnly(hostHint, host);
  showOnly(joining, !host && !inRoom && !failed_);
  showOnly(failedCard, failed);
  showOnly(joined, !host && inRoom);
  showOnly(waitingArea, !failed);
  showOnly(retry, failed);
  if (title) title->text = failed ? "Couldn't join" : waitingTitle;
  if (const net::Room* room = app().rooms().currentRoom()) {
    if (joinedTitle) joinedTitle->text = "You're in room " + room->name() + "!";
    if (joinedLine)
      joinedLine->text = room->playerCount() >= players ? "Everybody is here: the game is starting!"
                                                         : "The game starts when everybody is here.";
  }
}

// ---- HideWhileCovered -------------------------------------------------------------------------------------

void HideWhileCovered::update() {
  GameObject* t = target ? target.get() : &gameObject();
  if (!t) return;
  bool covered = false;
  for (auto& p : pages) covered = covered || (p && p->activeInHierarchy());
  // covered_ starts at -1, which equals neither 0 nor 1, so the first update always applies the
  // alpha.
  if (int(covered) == covered_) return;
  covered_ = covered;
  auto* g = t->getOrAddComponent<ui::CanvasGroup>();
  g->alpha = covered ? 0 : 1;
}

// ---- PotPreview -------------------------------------------------------------------------------------------

void PotPreview::update() {
  auto* t = gameObject().getComponent<ui::Text>();
  if (!t) return;
  // A fixed count wins over the menu's choice, and 2 is used without either. After the clamp the
  // text runs from "Win 1000" to "Win 2000"; three players give 1500.
  int n = fixedPlayers > 0 ? fixedPlayers : (menu ? menu->TotalNumberOfPlayers : 2);
  n = std::clamp(n, 2, 4);
  t->text = "Win " + std::to_string(500 * n);
}

// ---- ReadyLook --------------------------------------------------------------------------------------------

void ReadyLook::update() {
  if (!face) return;
  const net::Room* room = app().rooms().currentRoom();
  int wanted = menu ? menu->TotalNumberOfPlayers : 2;
  // Requiring a positive count keeps a menu value of 0 from turning the button green in any room.
  int ready = room && wanted > 0 && room->playerCount() >= wanted ? 1 : 0;
  if (ready == ready_) return;
  ready_ = ready;
  face->color = ready ? theme::kGreen : theme::kGrey;
  face->gradientBottom = ready ? theme::kGreenDark : theme::kGreyDark;
}

}  // namespace zx
