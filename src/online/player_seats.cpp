/*
 * Turns the seat views a game supplies into card contents and animates them. buildPlayerSeats
 * creates the hidden cards and records references to their parts in seats; show shares the row's
 * width among the cards in use and rewrites those whose view differs from the copy in views_.
 * update pulls views from source and passes them through show, so pulled and pushed views take the
 * same path. poppedAt_ carries score changes from show to update, a negative time meaning no pop.
 */
#include "online/player_seats.h"

#include <algorithm>
#include <cmath>

#include "online/online_view.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"

namespace zx {

using namespace ui;

namespace {
constexpr float kGap = 16;
constexpr double kPopSeconds = 0.35;
// Indexed by seat while the cards are built, so both lists need at least PlayerSeats::kSeats
// entries.
const char* const kPanelNames[] = {"Player", "Player1", "Player2", "Player3"};
const char* const kLabelNames[] = {"Player_text", "Player1_text", "Player2_text", "Player3_text"};
}  // namespace

// Sorts and drops duplicates, then walks from the first actor above local to the end and wraps
// round to the start. For actors {7, 2, 5, 2} and local 5 the sorted list is {2, 5, 7} and the
// result {5, 7, 2}.
std::vector<int> seatOrder(std::vector<int> actors, int local) {
  std::sort(actors.begin(), actors.end());
  actors.erase(std::unique(actors.begin(), actors.end()), actors.end());
  std::vector<int> order{local};
  auto after = std::upper_bound(actors.begin(), actors.end(), local);
  for (auto it = after; it != actors.end(); ++it) order.push_back(*it);
  // This stretch includes local when it is in the list, so it is skipped here or it would appear
  // twice.
  for (auto it = actors.begin(); it != after; ++it)
    if (*it != local) order.push_back(*it);
  return order;
}

// Cards are placed again only when the count changes, so area has to be set before the first call.
// With a width of 1000 and four cards, each is (1000 - 3 * 16) / 4 = 238 wide and the next starts
// 254 further on.
void PlayerSeats::layout(int count) {
  if (count == laidOut_) return;
  laidOut_ = count;
  if (count <= 0) return;
  float w = (area.w - kGap * float(count - 1)) / float(count);
  for (int i = 0; i < count && i < int(seats.size()); ++i)
    if (seats[size_t(i)].panel) placeCentred(seats[size_t(i)].panel.get(), {area.x + float(i) * (w + kGap), area.y, w, area.h});
}

void PlayerSeats::show(const std::vector<SeatView>& views) {
  int count = std::min(int(views.size()), kSeats);
  layout(count);
  poppedAt_.resize(seats.size(), -1);
  double now = app().time().unscaledTime();
  for (int i = 0; i < int(seats.size()); ++i) {
    Seat& s = seats[size_t(i)];
    if (s.panel && s.panel->activeSelf() != (i < count)) s.panel->setActive(i < count);
    if (i >= count) continue;
    const SeatView& v = views[size_t(i)];
    const SeatView* was = i < int(views_.size()) ? &views_[size_t(i)] : nullptr;
    // Compares every field of SeatView: a field added there must be added here too, or a change in
    // it alone would not reach the card.
    if (was && was->name == v.name && was->score == v.score && was->onTurn == v.onTurn && was->status == v.status &&
        was->gone == v.gone && was->local == v.local)
      continue;  // nothing changed
    if (was && was->score != v.score) poppedAt_[size_t(i)] = now;
    if (s.name) s.name->text = v.name;
    if (s.score) s.score->text = std::to_string(v.score);
    if (s.avatar && !v.name.empty()) s.avatar->sprite = v.local ? "avatar_guest" : avatarFor(v.name, "");
    // A gone player's tag reads "Left" whatever status the game gave. The call below is qualified
    // because the member show hides the free function of that name.
    std::string status = v.gone ? "Left" : v.status;
    ::zx::show(s.statusTag, !status.empty());
    if (s.status) s.status->text = status;
    if (s.statusTag)
      if (auto* tag = s.statusTag->getComponent<Image>()) {
        Color c = v.gone ? theme::kGrey : v.onTurn ? theme::kPink : theme::kGreen;
        tag->color = c;
        tag->gradientBottom = lerp(c, Color(0, 0, 0), 0.2f);
      }
    ::zx::show(s.youTag, v.local);
    if (s.group) s.group->alpha = v.gone ? 0.45f : 1.0f;
    if (s.rim) s.rim->gameObject().setActive(v.onTurn && !v.gone);
  }
  // Only the shown seats are kept, so a seat that returns after being hidden is written in full
  // and its score does not pop.
  views_.assign(views.begin(), views.begin() + count);
}

void PlayerSeats::update() {
  double now = app().time().unscaledTime();
  // refreshAt_ starts at -1, so the first update asks at once. Refreshing before the animation
  // lets a changed score start its pop in the same frame.
  if (source && now >= refreshAt_) {
    refreshAt_ = now + kRefreshSeconds;
    show(source());
  }
  for (int i = 0; i < int(views_.size()) && i < int(seats.size()); ++i) {
    Seat& s = seats[size_t(i)];
    if (s.rim && views_[size_t(i)].onTurn) {
      // The rim of the player on turn breathes.
      float beat = 0.5f + 0.5f * float(std::sin(now * 4.0));
      s.rim->outlineColor = lerp(accent, theme::kGold, beat);
    }
    if (s.score && i < int(poppedAt_.size()) && poppedAt_[size_t(i)] >= 0) {
      double t = (now - poppedAt_[size_t(i)]) / kPopSeconds;
      // Half a sine wave: at t = 0.5, 0.175 s after the change, the scale is 1.35. From t = 1 it
      // is exactly 1, written once before the marker is cleared so the text does not stay
      // enlarged.
      float k = t >= 1 ? 1.0f : float(1 + 0.35 * std::sin(t * 3.14159265));
      if (t >= 1) poppedAt_[size_t(i)] = -1;
      s.score->transform().localScale = {k, k, 1};
    }
  }
}

PlayerSeats* buildPlayerSeats(GameObject* parent, RectF where, Color accent) {
  GameObject* row = node(parent, "PlayerSeats");
  auto* seats = row->addComponent<PlayerSeats>();
  seats->area = where;
  seats->accent = accent;
  for (int i = 0; i < PlayerSeats::kSeats; ++i) {
    PlayerSeats::Seat s;
    Image* card = pillShape(row, kPanelNames[i], Color(255, 255, 255, 46));
    card->cornerRadius = 40;
    GameObject* c = &card->gameObject();
    // A provisional place over the whole row; layout narrows the card once the number of players
    // is known.
    placeCentred(c, {where.x, where.y, where.w, where.h});
    s.group = Ref<CanvasGroup>(c->addComponent<CanvasGroup>());
    // The rim round the card of the player on turn.
    Image* rim = decor(c, "TurnRim", Color(0, 0, 0, 0));
    rim->cornerRadius = 40;
    rim->outlineColor = accent;
    rim->outlineWidth = 8;
    stretch(&rim->gameObject(), -6, -6, -6, -6);
    rim->gameObject().setActive(false);
    // The face in a white disc, centred at the top.
    Image* disc = pillShape(c, "AvatarDisc", Color(255, 255, 255, 235));
    anchorAt(&disc->gameObject(), {0.5f, 0}, {96, 96}, {0, 62});
    Image* face = picture(&disc->gameObject(), "Avatar", "avatar_guest");
    stretch(&face->gameObject(), 6, 6, 6, 6);
    Image* you = pillShape(c, "YouTag", theme::kPink);
    you->gradientBottom = theme::kPinkDark;
    anchorAt(&you->gameObject(), {0.5f, 0}, {86, 34}, {0, 112});
    label(&you->gameObject(), "Text", "YOU", 24, theme::kTextOnDark, true);
    you->gameObject().setActive(false);
    Text* name = label(c, kLabelNames[i], "", 34, theme::kTextOnDark, true);
    name->wrap = false;
    name->shadowColor = theme::kTextShadow;
    GameObject* n = &name->gameObject();
    n->transform().rect.anchorMin = {0, 0};
    n->transform().rect.anchorMax = {1, 0};
    n->transform().rect.pivot = {0.5f, 0};
    n->transform().rect.anchoredPosition = {0, 130};
    // The anchors span the card, so the name stays 20 narrower than whatever width layout sets.
    n->transform().rect.sizeDelta = {-20, 46};
    // The score: a star and the points.
    Image* pill = pillShape(c, "ScorePill", theme::kShade);
    anchorAt(&pill->gameObject(), {0.5f, 0}, {150, 48}, {0, 204});
    Image* star = picture(&pill->gameObject(), "Star", "glyph_star", theme::kGold);
    place(&star->gameObject(), {8, 6, 36, 36});
    Text* score = label(&pill->gameObject(), "Score", "0", 34, theme::kGold, true);
    place(&score->gameObject(), {44, 0, 98, 48});
    score->wrap = false;
    // The status tag, hanging over the card's top edge.
    Image* tag = pillShape(c, "StatusTag", theme::kGreen);
    anchorAt(&tag->gameObject(), {1, 0}, {150, 40}, {-70, 4});
    Text* status = label(&tag->gameObject(), "Text", "", 24, theme::kTextOnDark, true);
    status->wrap = false;
    tag->gameObject().setActive(false);

    s.panel = Ref<GameObject>(c);
    s.card = Ref<Image>(card);
    s.avatar = Ref<Image>(face);
    s.rim = Ref<Image>(rim);
    s.name = Ref<Text>(name);
    s.score = Ref<Text>(score);
    s.status = Ref<Text>(status);
    s.statusTag = Ref<GameObject>(&tag->gameObject());
    s.youTag = Ref<GameObject>(&you->gameObject());
    seats->seats.push_back(s);
    c->setActive(false);
  }
  return seats;
}

}  // namespace zx
