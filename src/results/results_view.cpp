/*
 * Drives the movement and arrangement of the results screens, with components that read the
 * balance, label texts, active states or a stored decision and turn them into what is displayed.
 * SingleResultsLayout waits for arrange and then recomputes when the window's shifts change; the
 * others check or animate frame by frame in update. CoinCountUp and DelayedPop both hold while the
 * cover they are given is up, and like ConfettiRain they run on unscaled time. ConsolationBadge
 * and HideWhenEmpty take an empty label as the sign to hide their medal.
 */
#include "results/results_view.h"

#include <algorithm>
#include <cmath>

#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/core/app_core.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "shell/player_profile.h"

namespace zx {

namespace {
int balance(App& app) {
  auto* profile = PlayerFabManager::instance(app);
  return profile ? profile->GetCoins() : 0;
}

// A reference that is not set counts as gone, so a component without a cover starts at once.
bool up(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

// ---- CoinCountUp ------------------------------------------------------------------------------------------

void CoinCountUp::write(int value) {
  if (auto* t = gameObject().getComponent<ui::Text>()) t->text = std::to_string(value);
}

void CoinCountUp::start() {
  shown_ = balance(app());
  write(shown_);
}

void CoinCountUp::update() {
  int target = balance(app());
  // While held, the number stays where it was even if the balance has moved. Clearing startedAt_
  // once the number is reached makes the next change start a new count.
  if (up(holdWhileShown) || target == shown_) {
    if (target == shown_) startedAt_ = -1;
    write(shown_);
    return;
  }
  double now = app().time().unscaledTime();
  // A target that changes during a count restarts it from the number now shown, so the label does
  // not jump.
  if (startedAt_ < 0 || to_ != target) {
    from_ = shown_;
    to_ = target;
    startedAt_ = now;
  }
  double t = std::clamp((now - startedAt_) / duration, 0.0, 1.0);
  // Fast at first, then slowing: from 1000 to 2000, half way through the time e is 1 - 0.5 cubed =
  // 0.875 and the label reads 1875. A falling balance counts down the same way.
  double e = 1 - std::pow(1 - t, 3);
  shown_ = t >= 1 ? to_ : from_ + int(std::lround((to_ - from_) * e));
  if (t >= 1) startedAt_ = -1;
  write(shown_);
}

// ---- DelayedPop -------------------------------------------------------------------------------------------

void DelayedPop::onEnable() {
  startAt_ = -1;
  done_ = false;
  // Transparent from the moment it is enabled, so it is not seen at full size before its first
  // update.
  gameObject().getOrAddComponent<ui::CanvasGroup>()->alpha = 0;
}

void DelayedPop::update() {
  if (done_) return;
  auto* group = gameObject().getOrAddComponent<ui::CanvasGroup>();
  if (up(after)) {
    group->alpha = 0;
    startAt_ = -1;
    return;
  }
  double now = app().time().unscaledTime();
  // The delay starts at the first update without the cover; until it has passed, t is negative.
  if (startAt_ < 0) startAt_ = now + delay;
  double t = (now - startAt_) / duration;
  if (t < 0) {
    group->alpha = 0;
    return;
  }
  t = std::min(t, 1.0);
  double e = easeOutBack(t, 2.2);  // a little past full size, then settle
  float s = float(0.5 + 0.5 * e);
  group->alpha = float(std::min(1.0, t * 2));
  transform().localScale = {s, s, 1};
  if (t >= 1) {
    transform().localScale = {1, 1, 1};
    group->alpha = 1;
    done_ = true;
  }
}

// ---- ConfettiRain -----------------------------------------------------------------------------------------

void ConfettiRain::onEnable() {
  // Showing the confetti again reuses the pieces made the first time.
  if (!pieces_.empty()) return;
  const Color colours[] = {theme::kPink, theme::kGold, theme::kGreen, Color::hex(0x36C5F0), theme::kPurple,
                           Color::hex(0xFF7A45), theme::kCard};
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < pieces; ++i) {
    ui::Image* img = ui::image(&gameObject(), "Piece" + std::to_string(i), colours[i % 7]);
    img->raycastTarget = false;
    img->cornerRadius = (i % 3 == 0) ? 999.0f : 4.0f;
    float w = 16 + 14 * unit(random_), h = (i % 3 == 0) ? w : w * 1.7f;
    ui::place(&img->gameObject(), {0, 0, w, h});
    // The starting heights are spread over one screen height above the top, so the pieces drift in
    // over time and not as one row.
    pieces_.push_back({&img->gameObject(), unit(random_) * ui::kReferenceWidth, -unit(random_) * ui::kReferenceHeight,
                       160 + 220 * unit(random_), 20 + 50 * unit(random_), unit(random_) * 6.28f,
                       (unit(random_) - 0.5f) * 600});
  }
}

void ConfettiRain::update() {
  float dt = float(app().time().unscaledDeltaTime());
  double now = app().time().unscaledTime();
  for (auto& p : pieces_) {
    p.y += p.speed * dt;
    if (p.y > ui::kReferenceHeight + 40) p.y = -40;
    // The sway is added to the fixed p.x, so a piece swings about its own column and does not
    // wander off.
    float x = p.x + p.sway * float(std::sin(now * 2.2 + p.phase));
    auto& r = p.object->transform().rect;
    r.anchoredPosition = {x, p.y};
    if (auto* img = p.object->getComponent<ui::Image>()) img->rotation += p.spin * dt;
  }
}

// ---- ConsolationBadge -------------------------------------------------------------------------------------

void ConsolationBadge::update() {
  if (!badge || !title) return;
  // A cup that is not set counts as hidden.
  bool on = !title->text.empty() && !(cup && cup->activeSelf());
  if (badge->activeSelf() != on) badge->setActive(on);
}

// ---- SingleResultsLayout ----------------------------------------------------------------------------------

void SingleResultsLayout::arrange(const SinglePlayerDecision& d) {
  decision_ = d;
  apply();
}

void SingleResultsLayout::update() {
  if (!decision_) return;
  const ui::ScreenFrame f = ui::screenFrameOf(core());
  if (f.topShift != topShift_ || f.bottomShift != bottomShift_) apply();
}

void SingleResultsLayout::apply() {
  const SinglePlayerDecision& d = *decision_;
  // The top bar and the buttons keep to the window's edges: the room between them follows.
  const ui::ScreenFrame f = ui::screenFrameOf(core());
  topShift_ = f.topShift;
  bottomShift_ = f.bottomShift;
  const float roomTop = regionTop + f.topShift, roomBottom = regionBottom + f.bottomShift;
  const bool twoRows = d.secondShown;
  const float cardHeight = cardPadding * 2 + rows[0].height + (twoRows ? rowGap + rows[1].height : 0);
  const float rest = titleHeight - titleOverlap + cardGap + cardHeight;
  // Room to spare (a tall window, a single row) goes partly into a bigger picture over the title.
  const float room = roomBottom - roomTop;
  // With one 270 row and no window shift the card is 318 and rest is 452, so 1205 - 500 - 452 =
  // 253 is spare; 0.4 of it makes the picture 601.2 and puts the block's top at 265.9. With too
  // little room the picture keeps its 500 and the block starts at roomTop.
  const float heroSize = heroHeight + std::clamp((room - heroHeight - rest) * 0.4f, 0.0f, maxHeroGrowth);
  const float top = roomTop + std::max(0.0f, (room - heroSize - rest) / 2);
  auto moveTo = [](const Ref<GameObject>& o, float y) {
    if (o) o->transform().rect.anchoredPosition.y = y;
  };
  // The consolation medal sits where the cup would, a little lower in its taller frame, as big as the
  // picture's frame allows.
  if (!based_ && hero && consolation) {
    consolationDrop_ = consolation->transform().rect.anchoredPosition.y - hero->transform().rect.anchoredPosition.y;
    consolationSize_ = consolation->transform().rect.sizeDelta;
    based_ = true;
  }
  const float k = heroSize / heroHeight;
  if (hero) {
    auto& l = hero->transform().rect;
    l.sizeDelta = {heroSize, heroSize};
    l.anchoredPosition = {ui::kReferenceWidth / 2 - heroSize / 2, top};
  }
  if (consolation) {
    auto& l = consolation->transform().rect;
    l.sizeDelta = consolationSize_ * k;
    l.anchoredPosition = {ui::kReferenceWidth / 2 - l.sizeDelta.x / 2, top + consolationDrop_ * k};
  }
  moveTo(title, top + heroSize - titleOverlap);
  moveTo(board, top + heroSize - titleOverlap + titleHeight + cardGap);
  if (board) board->transform().rect.sizeDelta.y = cardHeight;

  const SinglePlayerSlot* slots[2] = {&d.first, &d.second};
  const bool firstPlaceTaken = !d.first.rank.empty();
  for (int i = 0; i < 2; ++i) {
    Row& r = rows[i];
    if (r.body) r.body->transform().rect.anchoredPosition.x = slots[i]->rank.empty() ? -medalWidth : 0;
    // Without a score under it, a name sits in the middle of its row.
    if (r.name) {
      auto& l = r.name->gameObject().transform().rect;
      // For the 80 tall name in the 270 row this gives 57 above a score and 95 without one.
      l.anchoredPosition.y = d.scoresShown ? r.height * 0.5f - 78 : (r.height - l.sizeDelta.y) * 0.5f;
    }
    const bool lit = i == 0 && firstPlaceTaken;
    if (r.back) r.back->color = lit ? leaderTint : plainTint;
    if (r.ring) r.ring->outlineColor = lit ? leaderRing : plainRing;
  }
}

// ---- HideWhenEmpty ----------------------------------------------------------------------------------------

void HideWhenEmpty::update() {
  if (!source || !target) return;
  bool on = !source->text.empty();
  if (target->activeSelf() != on) target->setActive(on);
}

}  // namespace zx
