/*
 * Builds the object trees for adverts and runs the full-screen ones over time. A banner is a
 * static tree whose taps go straight to the caller's function. A full-screen tree carries a
 * FullScreenAdView on its root: the builder fills in its creative, callbacks and object
 * references, then update() adds up unscaled time and derives from it which buttons show, what the
 * countdown says and how the shots move. Closing and skipping meet in finish(), which destroys the
 * tree and reports once. All motion uses unscaled time because the game's time scale is 0 while
 * such an advert is up.
 */
#include "platform/ads/ad_views.h"

#include <algorithm>
#include <cmath>

#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/event_system.h"
#include "platform/ui/motion.h"

namespace zx::ads {

namespace {

using namespace ui;

// Scales the three colour channels and keeps alpha, cutting off fractions: 255 at 0.55 gives 140.
// `f` must stay between 0 and 1, since a product above 255 does not fit the byte.
Color shade(Color c, float f) { return Color(uint8_t(c.r * f), uint8_t(c.g * f), uint8_t(c.b * f), c.a); }

// Anchors `o` to the device's safe area (the UI is letterboxed into the screen).
void fitToSafeArea(App& app, GameObject* o) {
  RectI safe = app.safeArea();
  ScreenMapping m = app.ui().mapping();
  Vec2 lo = m.toReference({float(safe.x), float(safe.y)});
  Vec2 hi = m.toReference({float(safe.x + safe.w), float(safe.y + safe.h)});
  auto frac = [](float v, float total) { return std::clamp(v / total, 0.0f, 1.0f); };
  auto& l = o->transform().rect;
  l.anchorMin = {frac(lo.x, kReferenceWidth), frac(lo.y, kReferenceHeight)};
  l.anchorMax = {frac(hi.x, kReferenceWidth), frac(hi.y, kReferenceHeight)};
  l.anchoredPosition = {0, 0};
  l.sizeDelta = {0, 0};
  l.pivot = {0.5f, 0.5f};
}

// The small gold "Ad" tag every advert carries.
void adBadge(GameObject* parent, RectF where) {
  Image* tag = image(parent, "AdBadge", theme::kGold);
  tag->gradientBottom = theme::kGoldDark;
  tag->cornerRadius = theme::kPillRadius;
  // Lets a tap pass to what lies behind, so the tag does not block the banner's own button.
  tag->raycastTarget = false;
  place(&tag->gameObject(), where);
  Text* t = label(&tag->gameObject(), "Text", "Ad", where.h * 0.62f, theme::kTextDark, true);
  stretch(&t->gameObject());
}

// A rounded tile in the creative's colour holding its picture.
void pictureTile(GameObject* parent, const std::string& name, const Creative& c, RectF where) {
  Image* tile = image(parent, name, c.accent);
  tile->gradientBottom = shade(c.accent, 0.72f);
  tile->cornerRadius = where.w * 0.26f;
  tile->raycastTarget = false;
  place(&tile->gameObject(), where);
  Image* pic = picture(&tile->gameObject(), "Picture", c.picture);
  // A tenth of the tile is left free on each side: the banner's tile of 124 units holds a picture
  // of 99.2.
  stretch(&pic->gameObject(), where.w * 0.1f, where.h * 0.1f, where.w * 0.1f, where.h * 0.1f);
}

Button* ctaButton(GameObject* parent, const Creative& c, const std::string& caption, float fontSize) {
  ButtonStyle style = ButtonStyle::accent(c.accent);
  style.fontSize = fontSize;
  return button(parent, "AdCallToAction", caption, style, "glyph_play");
}

// Fast at first, then slowing: 0.5 gives 1 - 0.125 = 0.875. The clamp holds the result at 1 once
// the time is over, so callers can pass a growing time.
float easeOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return 1 - (1 - t) * (1 - t) * (1 - t);
}

// Slowly turns its object (the glow behind an advert's picture), in unscaled time.
class AdSpin : public Component {
 public:
  float speed = 20;
  // `speed` is the angle added per second, so the default of 20 takes 18 seconds for a full 360.
  void update() override { transform().localEulerAngles.z += float(speed * app().time().unscaledDeltaTime()); }
};

// Breathes its object in and out a little (the call to action), in unscaled time.
class AdPulse : public Component {
 public:
  void update() override {
    t_ += app().time().unscaledDeltaTime();
    // The scale swings between 0.96 and 1.04, one breath in about 1.57 seconds.
    float s = 1.0f + 0.04f * float(std::sin(t_ * 4.0));
    transform().localScale = {s, s, 1};
  }

 private:
  double t_ = 0;
};

// Bubbles rising through the video frame.
class AdBubbles : public Component {
 public:
  std::vector<Ref<GameObject>> bubbles;
  // Must match the height of the frame the bubbles move in, as the wrap-around is computed from
  // it.
  float height = 1000;
  void update() override {
    t_ += app().time().unscaledDeltaTime();
    for (size_t i = 0; i < bubbles.size(); ++i) {
      if (!bubbles[i]) continue;
      // Four speeds, 60, 95, 130 and 165 units a second, keep neighbouring bubbles from moving in
      // step.
      float speed = 60.0f + float(i % 4) * 35.0f;
      // Multiplying the index by 397 spreads the starting points without random numbers. With a
      // height of 1250, bubble 1 starts 0.397 * 1450 = 575.65 units along its way.
      float start = float((i * 397) % 1000) / 1000.0f * (height + 200);
      float y = std::fmod(start + float(t_) * speed, height + 200);
      auto& l = bubbles[i]->transform().rect;
      // The way runs from 100 units below the frame to 100 above it, so the jump back to the
      // bottom happens out of sight. Bubble 1 in a frame of 1250 begins at 1350 - 575.65 = 774.35.
      l.anchoredPosition.y = height + 100 - y;
      l.anchoredPosition.x = float((i * 173) % 900) + 50 + 18 * float(std::sin(t_ * 1.3 + double(i)));
    }
  }

 private:
  double t_ = 0;
};

}  // namespace

GameObject* buildBannerView(App& app, const Creative& c, std::function<void()> onClick) {
  BuildBatch batch(app.world());
  GameObject* root = canvas(app.world(), "AdBannerCanvas", kBannerSortingOrder);
  GameObject* safe = node(root, "AdSafeArea");
  fitToSafeArea(app, safe);
  Image* face = card(safe, "BannerAd", theme::kCard, 34);
  auto& l = face->gameObject().transform().rect;
  // Spans the bottom edge of the safe area. The pivot on the card's lower edge and the offset of
  // -10 lift it 10 units, and the width of -28 leaves 14 on either side. A safe area of 1080 gives
  // a card of 1052 by 148.
  l.anchorMin = {0, 1};
  l.anchorMax = {1, 1};
  l.pivot = {0.5f, 1};
  l.anchoredPosition = {0, -10};
  l.sizeDelta = {-28, kBannerHeight - 20};
  face->shadowBlur = 20;
  face->shadowOffset = {0, 6};
  face->outlineColor = shade(c.accent, 0.95f).withAlpha(120);
  face->outlineWidth = 4;
  GameObject* b = &face->gameObject();
  Button* tap = b->addComponent<Button>();
  tap->pressScale = false;
  tap->onClick.subscribe(onClick);
  // Has to equal the card height set above. The tile ends at 14 + 124 = 138, and the texts start
  // at 148 + 6 = 154.
  float h = kBannerHeight - 20;
  pictureTile(b, "AdPicture", c, {14, 12, h - 24, h - 24});
  Text* head = label(b, "AdHeadline", c.headline, 42, theme::kTextDark, true);
  place(&head->gameObject(), {h + 6, 14, 560, 62});
  head->halign = HAlign::Left;
  Text* body = label(b, "AdBody", c.body, 28, theme::kTextMuted);
  place(&body->gameObject(), {h + 6, 72, 560, 66});
  body->halign = HAlign::Left;
  body->valign = VAlign::Top;
  Button* cta = ctaButton(b, c, c.cta, 34);
  auto& cl = cta->gameObject().transform().rect;
  // Tied to the right edge, so the button follows the card's width while the tile and texts keep
  // fixed places from the left.
  cl.anchorMin = {1, 0.5f};
  cl.anchorMax = {1, 0.5f};
  cl.pivot = {1, 0.5f};
  cl.anchoredPosition = {-16, 0};
  cl.sizeDelta = {250, 96};
  cta->gameObject().find("Icon")->setActive(false);
  // With the icon switched off, the caption takes the whole button apart from its margins.
  stretch(cta->gameObject().find("Text"), 16, 6, 16, 6);
  cta->gameObject().find("Text")->getComponent<Text>()->wrap = false;  // one line, shrunk to fit
  // The same function as on the card, so a tap on either one counts as a click on the advert.
  cta->onClick.subscribe(onClick);
  adBadge(b, {h - 40, 6, 62, 38});
  return root;
}

FullScreenAdView* buildFullScreenView(App& app, AdFormat format, const Creative& c, FullScreenCallbacks callbacks) {
  World& world = app.world();
  BuildBatch batch(world);
  GameObject* root = canvas(world, "AdOverlay", kFullScreenSortingOrder);
  // Needed because the time scale comes back only through the `closed` callback: if a scene load
  // removed the advert, the game would stay paused.
  world.keepAcrossLoads(root);
  bool video = format == AdFormat::Rewarded;
  Image* back = image(root, video ? "RewardedVideoAd" : "InterstitialAd", c.backgroundTop);
  back->gradientBottom = c.backgroundBottom;  // and it swallows every tap meant for the game below
  GameObject* screen = node(&back->gameObject(), "AdSafeArea");
  fitToSafeArea(app, screen);
  // Sits on the root, so destroying its own object in finish() takes the whole advert away.
  auto* view = root->addComponent<FullScreenAdView>();
  view->format = format;
  // The view keeps its own copy, and update() and animateShots() read it for as long as the advert
  // is up.
  view->creative = c;
  view->callbacks = std::move(callbacks);

  // The top bar: the tag, the countdown, and the close button that takes the countdown's place.
  Image* disc = image(screen, "AdCountdownDisc", Color(255, 255, 255, 55));
  disc->cornerRadius = theme::kPillRadius;
  disc->raycastTarget = false;
  Text* count = label(&disc->gameObject(), "AdCountdown", "", 40, theme::kTextOnDark, true);
  stretch(&count->gameObject(), 10, 0, 10, 0);
  count->wrap = false;
  view->countdown = Ref<Text>(count);
  // Capturing the raw pointer works because the button is a descendant of the object that holds
  // the view, and goes when it goes.
  Button* close = onClick(iconButton(screen, "CloseAd", "glyph_close", Color(20, 8, 50, 150)), [view] { view->close(); });
  place(&close->gameObject(), {950, 36, 100, 100});
  // Hidden until update() finds it due; the same holds for the skip button and the reward badge.
  close->gameObject().setActive(false);
  view->closeButton = Ref<GameObject>(&close->gameObject());

  if (!video) {
    // The same rectangle as the close button: update() shows one or the other, never both.
    place(&disc->gameObject(), {950, 36, 100, 100});
    adBadge(screen, {40, 50, 96, 60});
    Image* glow = picture(screen, "AdGlow", "spark", Color(255, 255, 255, 110));
    placeCentred(&glow->gameObject(), {90, 160, 900, 900});
    glow->gameObject().addComponent<AdSpin>();
    Image* hero = picture(screen, "AdPicture", c.picture);
    placeCentred(&hero->gameObject(), {265, 340, 550, 550});
    hero->gameObject().addComponent<Bob>()->amplitude = 14;
    Image* face = card(screen, "AdCard", theme::kCard, 64);
    place(&face->gameObject(), {70, 980, 940, 800});
    GameObject* f = &face->gameObject();
    Image* band = image(f, "AdAccent", c.accent);
    band->cornerRadius = theme::kPillRadius;
    band->raycastTarget = false;
    place(&band->gameObject(), {390, 44, 160, 14});
    Text* head = label(f, "AdHeadline", c.headline, 80, theme::kTextDark, true);
    place(&head->gameObject(), {50, 80, 840, 120});
    Text* body = label(f, "AdBody", c.body, 46, theme::kTextMuted);
    place(&body->gameObject(), {70, 210, 800, 200});
    Button* cta = onClick(ctaButton(f, c, c.cta, theme::kHeadingSize), [view] { view->clickThrough(); });
    placeCentred(&cta->gameObject(), {120, 450, 700, 160});
    cta->gameObject().addComponent<AdPulse>();
    view->cta = Ref<GameObject>(&cta->gameObject());
    Text* note = label(f, "AdNote", "Sponsored", theme::kSmallSize, theme::kTextMuted);
    place(&note->gameObject(), {70, 680, 800, 60});
    return view;
  }

  // The rewarded video: a framed, animated clip with its progress bar, the reward countdown, skip.
  place(&disc->gameObject(), {620, 40, 310, 92});
  Button* skip = onClick(button(screen, "SkipAd", "Skip", {Color(255, 255, 255, 70), Color(255, 255, 255, 40)}),
                         [view] { view->skip(); });
  place(&skip->gameObject(), {40, 40, 220, 92});
  skip->gameObject().find("Text")->getComponent<Text>()->fontSize = 40;
  skip->gameObject().setActive(false);
  view->skipButton = Ref<GameObject>(&skip->gameObject());
  Image* earned = image(screen, "RewardEarned", theme::kGold);
  earned->gradientBottom = theme::kGoldDark;
  earned->cornerRadius = theme::kPillRadius;
  earned->raycastTarget = false;
  place(&earned->gameObject(), {300, 40, 620, 92});
  Image* tick = picture(&earned->gameObject(), "Icon", "glyph_check", theme::kTextDark);
  place(&tick->gameObject(), {20, 12, 68, 68});
  Text* earnedText = label(&earned->gameObject(), "Text", "Reward earned!", 42, theme::kTextDark, true);
  stretch(&earnedText->gameObject(), 90, 0, 20, 0);
  earned->gameObject().setActive(false);
  view->rewardBadge = Ref<GameObject>(&earned->gameObject());

  Image* frame = image(screen, "VideoFrame", shade(c.backgroundTop, 0.55f));
  frame->gradientBottom = shade(c.accent, 0.55f);
  frame->cornerRadius = 56;
  frame->outlineColor = Color(255, 255, 255, 60);
  frame->outlineWidth = 6;
  frame->raycastTarget = false;
  place(&frame->gameObject(), {40, 170, 1000, 1250});
  GameObject* fr = &frame->gameObject();
  // Clips the bubbles, which travel 100 units past the frame at the top and bottom.
  fr->addComponent<RectMask>();
  auto* bubbles = fr->addComponent<AdBubbles>();
  bubbles->height = 1250;
  for (int i = 0; i < 12; ++i) {
    float d = 40.0f + float((i * 37) % 90);
    Image* bub = image(fr, "Bubble" + std::to_string(i), Color(255, 255, 255, uint8_t(28 + (i % 3) * 14)));
    bub->cornerRadius = theme::kPillRadius;
    bub->raycastTarget = false;
    // Only the size matters here; AdBubbles sets the position on each update.
    placeCentred(&bub->gameObject(), {0, 0, d, d});
    bubbles->bubbles.push_back(Ref<GameObject>(&bub->gameObject()));
  }
  for (size_t i = 0; i < c.shots.size(); ++i) {
    const CreativeShot& s = c.shots[i];
    GameObject* shot = node(fr, "Shot" + std::to_string(i));
    // The shots lie on top of each other and animateShots() picks the visible one through alpha,
    // so only the first starts opaque.
    shot->addComponent<CanvasGroup>()->alpha = i == 0 ? 1 : 0;
    Image* glow = picture(shot, "Glow", "spark", Color(255, 255, 255, 120));
    placeCentred(&glow->gameObject(), {150, 180, 700, 700});
    glow->gameObject().addComponent<AdSpin>()->speed = 35;
    Image* hero = picture(shot, "Picture", s.picture);
    // The centre lies at 280 + 250 = 530, which animateShots() uses as its resting height; change
    // the two together.
    placeCentred(&hero->gameObject(), {250, 280, 500, 500});
    Text* cap = label(shot, "Caption", s.caption, 66, theme::kTextOnDark, true);
    place(&cap->gameObject(), {50, 950, 900, 220});
    cap->shadowColor = theme::kTextShadow;
    // `shots`, `heroes` and the creative's own list share one index in animateShots(), so each
    // pass must add one entry to both vectors.
    view->shots.push_back(Ref<GameObject>(shot));
    view->heroes.push_back(Ref<GameObject>(&hero->gameObject()));
  }
  adBadge(fr, {30, 30, 96, 60});

  Image* track = image(screen, "AdProgressTrack", Color(255, 255, 255, 50));
  track->cornerRadius = theme::kPillRadius;
  track->raycastTarget = false;
  place(&track->gameObject(), {60, 1465, 960, 26});
  Image* bar = image(&track->gameObject(), "AdProgress", theme::kGold);
  bar->gradientBottom = theme::kGoldDark;
  bar->cornerRadius = theme::kPillRadius;
  bar->raycastTarget = false;
  bar->fill = {FillMethod::Horizontal, 0, 0};
  stretch(&bar->gameObject(), 4, 4, 4, 4);
  view->progress = Ref<Image>(bar);

  Image* info = card(screen, "AdCard", theme::kCard, 48);
  place(&info->gameObject(), {40, 1560, 1000, 250});
  GameObject* in = &info->gameObject();
  pictureTile(in, "AdPicture", c, {26, 26, 198, 198});
  Text* head = label(in, "AdHeadline", c.headline, 52, theme::kTextDark, true);
  place(&head->gameObject(), {250, 30, 420, 80});
  head->halign = HAlign::Left;
  Text* body = label(in, "AdBody", c.body, 30, theme::kTextMuted);
  place(&body->gameObject(), {250, 112, 420, 110});
  body->halign = HAlign::Left;
  body->valign = VAlign::Top;
  Button* cta = onClick(ctaButton(in, c, c.cta, 40), [view] { view->clickThrough(); });
  placeCentred(&cta->gameObject(), {690, 70, 286, 110});
  cta->gameObject().find("Icon")->setActive(false);
  stretch(cta->gameObject().find("Text"), 16, 6, 16, 6);
  cta->gameObject().find("Text")->getComponent<Text>()->wrap = false;
  cta->gameObject().addComponent<AdPulse>();
  view->cta = Ref<GameObject>(&cta->gameObject());
  return view;
}

// Fills in the countdown, which the builder left empty, and sets the buttons without waiting for
// the next update.
void FullScreenAdView::start() { update(); }

void FullScreenAdView::update() {
  // Stops the clock once the advert is closed, so a skipped video cannot still reach its end and
  // earn the reward.
  if (closedOnce_) return;
  elapsed_ += app().time().unscaledDeltaTime();
  if (format == AdFormat::Interstitial) {
    double left = creative.closeAfterSeconds - elapsed_;
    // Rounded up, so the number reaches zero only when time is up: with 5 seconds to wait and 2.3
    // gone, 2.7 are left and it reads 3.
    if (countdown) countdown->text = left > 0 ? std::to_string(int(std::ceil(left))) : "";
    bool due = left <= 0;
    // The parent is the disc behind the number; hiding it hides both.
    if (countdown) show(Ref<GameObject>(countdown->gameObject().parent()), !due);
    show(closeButton, due);
    return;
  }
  double duration = creative.durationSeconds;
  double left = duration - elapsed_;
  if (!completed_ && left <= 0) {
    // Set before the callback so that the end is reported once, however many updates follow while
    // the advert stays open.
    completed_ = true;
    if (callbacks.completed) callbacks.completed();
  }
  if (countdown) countdown->text = "Reward in " + std::to_string(int(std::ceil(std::max(left, 0.0)))) + " s";
  if (countdown) show(Ref<GameObject>(countdown->gameObject().parent()), !completed_);
  show(rewardBadge, completed_);
  show(closeButton, completed_);
  // Skipping is offered only between the two times: with a skip time of 5 and a duration of 15,
  // the button shows from second 5 until the reward is earned.
  show(skipButton, !completed_ && elapsed_ >= creative.skipAfterSeconds);
  if (progress) progress->fill.amount = float(std::clamp(elapsed_ / duration, 0.0, 1.0));
  animateShots();
}

void FullScreenAdView::animateShots() {
  if (shots.empty()) return;
  double per = creative.durationSeconds / double(shots.size());
  double t = std::min(elapsed_, creative.durationSeconds);
  // Three shots in 15 seconds get 5 each: at 12 seconds the index is 2. At 15 the division gives
  // 3, and the limit keeps the last shot on screen.
  size_t current = std::min(shots.size() - 1, size_t(t / per));
  for (size_t i = 0; i < shots.size(); ++i) {
    if (!shots[i]) continue;
    double local = t - double(i) * per;  // seconds into shot i
    float alpha = 0;
    // A new shot fades in over 0.35 seconds, so 0.14 seconds in it stands at 0.4. The shot before
    // it disappears at once, and the first one needs no fade.
    if (i == current) alpha = i == 0 ? 1.0f : float(std::clamp(local / 0.35, 0.0, 1.0));
    shots[i]->getComponent<CanvasGroup>()->alpha = alpha;
    if (i != current || !heroes[i]) continue;
    auto& tr = heroes[i]->transform();
    auto& rect = tr.rect;
    float base = 280 + 250;  // the picture's centre
    // Uses the unlimited time, unlike `local`, so the last picture keeps moving after the video
    // has ended.
    float tt = float(elapsed_ - double(i) * per);
    // Back to the resting pose first, because each motion below sets only the values it changes.
    tr.localEulerAngles.z = 0;
    tr.localScale = {1, 1, 1};
    rect.anchoredPosition.y = base;
    switch (creative.shots[i].motion) {
      case Motion::Float: rect.anchoredPosition.y = base + 26 * std::sin(tt * 2.2f); break;
      case Motion::Spin: tr.localEulerAngles.z = tt * 140; break;
      case Motion::Pulse: {
        float s = 1 + 0.1f * std::sin(tt * 5);
        tr.localScale = {s, s, 1};
        break;
      }
      case Motion::Swing: tr.localEulerAngles.z = 16 * std::sin(tt * 3); break;
      case Motion::Rise: {
        // Comes up from 320 units below while growing from 0.6 to full size in 0.9 seconds.
        // Halfway, at 0.45, `e` is 0.875: 40 units to go at a scale of 0.95.
        float e = easeOut(tt / 0.9f);
        rect.anchoredPosition.y = base + (1 - e) * 320;
        tr.localScale = {0.6f + 0.4f * e, 0.6f + 0.4f * e, 1};
        break;
      }
    }
  }
}

void FullScreenAdView::close() {
  // Closing a video before its end counts as a skip, whichever way close() was called, so it
  // cannot pass for a finished view.
  if (format == AdFormat::Rewarded && !completed_) return skip();
  finish(true);
}

// Does not check the time itself; the skip time only decides when update() shows the button.
void FullScreenAdView::skip() { finish(false); }

void FullScreenAdView::clickThrough() {
  if (callbacks.clicked) callbacks.clicked();
}

void FullScreenAdView::finish(bool finished) {
  // A second tap or call after the first does nothing, so `closed` is reported once.
  if (closedOnce_) return;
  closedOnce_ = true;
  // Copied to a local first, because destroying the object may take this component and its
  // callbacks with it. No member is touched after that call.
  auto closed = callbacks.closed;
  world().destroy(&gameObject());
  if (closed) closed(finished);
}

}  // namespace zx::ads
