/*
 * Dresses the ranking board and the rematch dialogs from what other code writes into their labels.
 * OnlineRankingLook::update() takes a snapshot of the labels, nickname, cover and screen shifts,
 * and calls restyle() only when it differs from the last one drawn. restyle() lays out the rows,
 * works out the places, styles each listed slot and then words the outcome. popRows() runs on
 * every update because it animates. The two dialog components work on their own: one names the
 * opponent, the other empties a time bar.
 */
#include "results/results_multi_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "online/online_view.h"
#include "platform/app/app.h"
#include "platform/net/room_client.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace zx {

namespace {

// Tells coins won from other label text: "500" passes, while "Lost", "+500" and an empty string do
// not. The unsigned char matters because isdigit is undefined for negative values.
bool isAmount(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool up(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// Calls setActive only on a real change, so repeating a state costs nothing. A null reference is
// skipped.
void showOnly(const Ref<GameObject>& o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

// A slot counts as listed once the controller has written a name into it.
bool listed(const RankingSlotParts& s) { return s.row && s.row->activeSelf() && s.name && !s.name->text.empty(); }

}  // namespace

// ---- OnlineRankingLook ------------------------------------------------------------------------------------

void OnlineRankingLook::layout(int n) {
  if (board) {
    auto& l = board->transform().rect;
    // Three rows of 152 with gaps of 14 need 484 plus the padding at both ends. An empty list gets
    // a fixed height that leaves room for the waiting line.
    float h = n > 0 ? padding * 2 + n * rowHeight + (n - 1) * rowGap : 220.0f;
    l.sizeDelta.y = h;
    // Just above the buttons, which keep to the window's bottom edge (and the heading below the top bar,
    // which keeps to its top edge).
    const float shiftDown = drawn_ ? drawn_->bottomShift : 0, shiftUp = drawn_ ? drawn_->topShift : 0;
    // The bottom edge stays put and the top moves. With a region from 764 to 1504, a board 500
    // high starts at 1004, plus the shift.
    const float top = regionTop + regionHeight - h + shiftDown;
    l.anchoredPosition.y = top;
    // The starting positions are saved once, before the first move. Saving them again later would
    // add each move to the one before. A null part stores 0 to keep the indexes in step.
    if (headingBase_.empty())
      for (auto& part : heading) headingBase_.push_back(part ? part->transform().rect.anchoredPosition.y : 0);
    if (!heading.empty()) {
      // Centres the heading in the space above the board. With no shift, a board top of 1004, a
      // space top of 190 and a span of 596, half the spare room is 109, so the heading starts at
      // 299. When there is no spare room it starts at the space top and goes no higher.
      const float at = spaceTop + shiftUp + std::max(0.0f, (top - spaceTop - shiftUp - headingSpan) / 2);
      const float by = at - headingTop;
      for (size_t i = 0; i < heading.size(); ++i)
        if (heading[i]) heading[i]->transform().rect.anchoredPosition.y = headingBase_[i] + by;
    }
  }
  // Counts listed slots only, so a hidden slot leaves no hole between rows.
  int row = 0;
  for (auto& s : slots) {
    if (!listed(s)) continue;
    auto& l = s.row->transform().rect;
    // The row is positioned by its centre, hence the added half height.
    l.anchoredPosition.y = padding + row * (rowHeight + rowGap) + rowHeight / 2;
    ++row;
  }
  showOnly(waiting, n == 0);
}

void OnlineRankingLook::styleSlot(RankingSlotParts& s, int rank, bool local) {
  if (s.medal) s.medal->sprite = "medal_" + std::to_string(std::clamp(rank, 1, 4));
  if (s.avatar && s.name) s.avatar->sprite = avatarFor(s.name->text, app().rooms().nickname());
  showOnly(s.youTag, local);
  // Any visible text counts as a score line here, whereas ranking in restyle() also needs it to be
  // all digits.
  bool scored = s.score && s.score->gameObject().activeSelf() && !s.score->text.empty();
  showOnly(s.star, scored);
  // Without a score line (tic-tac-toe) the name sits in the middle of the row.
  if (s.name && s.row) {
    auto& l = s.name->transform().rect;
    // The name is positioned by its top edge: a label 74 high in a row of 152 goes to 39.
    l.anchoredPosition.y = scored ? nameTop : (rowHeight - l.sizeDelta.y) / 2;
  }
  if (!s.coins || !s.coinPill) return;
  const std::string& c = s.coins->text;
  if (isAmount(c)) {
    s.coinPill->color = theme::kGold;
    s.coinPill->gradientBottom = theme::kGoldDark;
    s.coins->color = theme::kTextOnDark;
    s.coins->shadowColor = theme::kTextShadow;
  } else {
    // Other text gets a faint pill and an empty label none. The gradient and shadow are cleared
    // too, since the slot may have been gold before.
    s.coinPill->color = c.empty() ? Color(0, 0, 0, 0) : Color(42, 20, 88, 26);
    s.coinPill->gradientBottom.reset();
    s.coins->color = theme::kTextMuted;
    s.coins->shadowColor = Color(0, 0, 0, 0);
  }
}

void OnlineRankingLook::popRows() {
  double now = app().time().unscaledTime();
  bool covered = up(cover);
  int row = 0;
  for (int i = 0; i < 4; ++i) {
    RankingSlotParts& s = slots[i];
    if (!s.row) continue;
    ui::CanvasGroup* g = s.row->getOrAddComponent<ui::CanvasGroup>();
    bool on = listed(s);
    // While the cover is up, rows stay invisible and their start time is dropped, so the pop-in
    // plays once the cover has gone.
    if (!on || covered) {
      g->alpha = 0;
      if (!on) wasListed_[i] = false;
      shownAt_[i] = -1;
      continue;
    }
    // Each row starts 0.12 seconds after the one above, so the third waits 0.24.
    if (!wasListed_[i] || shownAt_[i] < 0) shownAt_[i] = now + 0.12 * row;
    wasListed_[i] = true;
    double t = std::clamp((now - shownAt_[i]) / 0.35, 0.0, 1.0);
    double e = t <= 0 ? 0 : easeOutBack(t, 2.2);  // a little past full size, then settle
    float scale = float(0.6 + 0.4 * e);
    // Fully opaque halfway through the growth, after 0.175 seconds.
    g->alpha = float(std::min(1.0, t * 2));
    s.row->transform().localScale = {scale, scale, 1};
    ++row;
  }
}

void OnlineRankingLook::describeOutcome(int localSlot) {
  // The title's exact wording decides the outcome, so a change to the controller's texts must be
  // matched here and below.
  bool won = title && (title->text == "Congratulations" || title->text == "Cogratulations");
  showOnly(confetti, won && !up(cover));
  if (!subtitle) return;
  if (!title || title->text.empty()) {
    subtitle->text = "";
    return;
  }
  std::string coins = localSlot >= 0 && slots[localSlot].coins ? slots[localSlot].coins->text : "";
  // More than one slot with a coin amount means that the pot was split.
  int amounts = 0;
  for (auto& s : slots)
    if (listed(s) && s.coins && isAmount(s.coins->text)) ++amounts;
  if (title->text == "Draw")
    subtitle->text = isAmount(coins) ? "A tie! Your " + coins + " coins come back" : "A tie!";
  else if (title->text == "Everyone else left")
    subtitle->text = isAmount(coins) ? "Your entry fee comes back: +" + coins + " coins" : "";
  else if (won && isAmount(coins))
    subtitle->text = amounts > 1 ? "You share the pot: +" + coins + " coins" : "You win the pot: +" + coins + " coins";
  else
    subtitle->text = "Better luck next time!";
}

// Collects the values restyle() depends on. A new one must be added here as well, or a change to
// it will not redraw the board.
OnlineRankingLook::Inputs OnlineRankingLook::read() const {
  Inputs in;
  for (int i = 0; i < 4; ++i) {
    const RankingSlotParts& s = slots[i];
    Inputs::Slot& r = in.slots[i];
    r.listed = listed(s);
    if (s.name) r.name = s.name->text;
    if (s.score) {
      r.score = s.score->text;
      r.scoreShown = s.score->gameObject().activeSelf();
    }
    if (s.coins) r.coins = s.coins->text;
  }
  if (title) in.title = title->text;
  in.nickname = app().rooms().nickname();
  // Part of the snapshot so that lifting the cover triggers a restyle, which starts the confetti.
  in.covered = up(cover);
  const ui::ScreenFrame f = ui::screenFrameOf(core());
  in.topShift = f.topShift;
  in.bottomShift = f.bottomShift;
  return in;
}

void OnlineRankingLook::update() {
  Inputs now = read();
  if (!drawn_ || !(*drawn_ == now)) {
    // Stored before restyle() because layout() reads the screen shifts from it.
    drawn_ = std::move(now);
    restyle();
  }
  popRows();
}

void OnlineRankingLook::restyle() {
  int n = 0;
  for (auto& s : slots)
    if (listed(s)) ++n;
  layout(n);
  // Places: tied scores share a medal. Without scores (tic-tac-toe hides them) the slots that won coins
  // share the first place.
  const std::string& me = app().rooms().nickname();
  int localSlot = -1;
  for (int i = 0; i < 4; ++i) {
    RankingSlotParts& s = slots[i];
    if (!listed(s)) continue;
    bool scored = s.score && s.score->gameObject().activeSelf() && isAmount(s.score->text);
    // One plus the number of strictly higher scores: 30, 30 and 10 give places 1, 1 and 3.
    int rank = 1;
    if (scored) {
      long mine = std::strtol(s.score->text.c_str(), nullptr, 10);
      for (auto& o : slots)
        if (listed(o) && o.score && isAmount(o.score->text) && std::strtol(o.score->text.c_str(), nullptr, 10) > mine)
          ++rank;
    } else {
      rank = s.coins && isAmount(s.coins->text) ? 1 : i + 1;
    }
    // Only the first slot bearing the local nickname is marked, even if another player has the
    // same name.
    bool local = s.name->text == me && localSlot < 0;
    if (local) {
      localSlot = i;
      localRank_ = rank;
    }
    styleSlot(s, rank, local);
  }
  describeOutcome(localSlot);
  // Never below 2, so the consolation picture is not the gold medal even when the local player
  // ties for first.
  if (consolation && localRank_ > 0) consolation->sprite = "medal_" + std::to_string(std::clamp(localRank_, 2, 4));
  // The one player left in the room has no place to show, only the fee coming back.
  if (consolation && title && title->text == "Everyone else left") consolation->sprite = "coin_stack";
}

// ---- OpponentOnDialog -------------------------------------------------------------------------------------

void OpponentOnDialog::update() {
  net::RoomClient& rooms = app().rooms();
  const net::Player* other = rooms.nextPlayer(rooms.localActorNumber());
  // With nobody else in the room the dialog keeps the last face and name.
  if (!other) return;
  if (avatar) avatar->sprite = avatarFor(other->nickname, rooms.nickname());
  if (name) {
    // Works on a copy, so the placeholder is still in the format for the next update.
    std::string text = format;
    size_t at = text.find("{}");
    if (at != std::string::npos) text.replace(at, 2, other->nickname);
    name->text = text;
  }
}

// ---- DrainBar ---------------------------------------------------------------------------------------------

void DrainBar::onEnable() { shownAt_ = app().time().unscaledTime(); }

void DrainBar::update() {
  if (!fill || shownAt_ < 0) return;
  // Share of the time left: 4 seconds into 10 gives 0.6. This only draws the bar; it does not
  // close the dialog.
  double left = 1 - (app().time().unscaledTime() - shownAt_) / seconds;
  fill->fill.amount = float(std::clamp(left, 0.0, 1.0));
}

}  // namespace zx
