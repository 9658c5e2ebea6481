/*
 * Loads and shows banners, interstitials and rewarded videos for the scenes. awake() settles the
 * ad unit ids, start() initializes the ad service and loads the first adverts, and the show
 * methods use only what is already loaded. The rewarded paths go through checkInternet() first,
 * then either start the video or show a message whose timer ends in RemoveInterNeterrorPanel().
 * AdManager stands apart from AdsObject and reloads its interstitial from update().
 */
#include "ads/ads_demo.h"

#include "ads/ad_message_panel.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "platform/ui/text.h"

namespace zx {

namespace {
// The scenes whose names the advertising objects act on.
constexpr const char* kMenuScene = "MainMenu 1";
constexpr const char* kResultsScenes[] = {"WinnersSinglePlayer", "WinnersMultiPlayer"};

const std::string& activeScene(App& app) { return app.scenes().activeScene(); }

// An id already set on the object wins; the app's setting only fills an empty one.
std::string unitOr(const std::string& unit, const std::string& setting) { return unit.empty() ? setting : unit; }
}  // namespace

// ---------------------------------------------------------------- shared part

void AdsObject::awake() {
  const Settings& s = app().settings();
  adUnitIdForinterstitial = unitOr(adUnitIdForinterstitial, s.interstitialAdUnit);
  adUnitIdForRewardID = unitOr(adUnitIdForRewardID, s.rewardedAdUnit);
  if (!internetPanel) internetPanel = Ref<GameObject>(buildAdMessagePanel(app()));
}

void AdsObject::update() {
  // Retired videos are freed here once they are off the screen.
  std::erase_if(retired_, [](const auto& v) { return !v->isShowing(); });
}

void AdsObject::RequestInterstitial() {
  if (interstitial) interstitial->destroy();
  interstitial = std::make_unique<ads::Interstitial>(app(), adUnitIdForinterstitial);
  interstitial->load();
}

void AdsObject::ShowInterstitialAd() {
  if (interstitial && interstitial->isLoaded()) interstitial->show();
  else logLine("ads: no interstitial loaded");
}

void AdsObject::retire(std::unique_ptr<ads::RewardedVideo> video) {
  // Only a video on screen is kept; any other is freed when the parameter goes out of scope.
  if (video && video->isShowing()) retired_.push_back(std::move(video));
}

void AdsObject::RequestRewardAd() {
  // Must come before the assignment below, which would otherwise destroy a video that is still
  // playing.
  retire(std::move(rewardedAd));
  rewardedAd = std::make_unique<ads::RewardedVideo>(app(), adUnitIdForRewardID);
  rewardedAd->load();
}

void AdsObject::showMessage(const std::string& text, std::function<void()> then) {
  // Without a panel the text still reaches the log and `then` still runs after the wait.
  if (GameObject* panel = internetPanel.get()) {
    if (auto* label = panel->child(0) ? panel->child(0)->getComponent<ui::Text>() : nullptr) label->text = text;
    panel->setActive(true);
  }
  logLine(text);
  // Real seconds: the message stays 2 s whatever the game's time scale.
  startRoutine([](std::function<void()> then) -> Routine {
    // `then` is a parameter and not a capture: parameters are kept in the coroutine's frame, while
    // captures would be gone with the temporary lambda before the wait ends.
    co_await waitRealSeconds(2);
    then();
  }(std::move(then)));
}

void AdsObject::hideMessage() { show(internetPanel, false); }

void AdsObject::checkInternet(std::function<void(bool)> then) {
  // The answer may arrive after this object is gone; `then` is dropped in that case, so callers
  // can capture `this` in it.
  Ref<AdsObject> self(this);
  ads::checkInternet(app(), [self, then = std::move(then)](bool online) {
    if (self) then(online);
  });
}

// ---------------------------------------------------------------- AdsDemo

void AdsDemo::awake() {
  AdsObject::awake();
  adUnitIdForBanner = unitOr(adUnitIdForBanner, app().settings().bannerAdUnit);
}

void AdsDemo::start() {
  ads::AdService::of(app()).initialize();
  bool results = false;
  for (const char* name : kResultsScenes) results = results || activeScene(app()) == name;
  // The results scenes get no banner, only the interstitial.
  if (!results) RequestBanner();
  RequestInterstitial();
}

void AdsDemo::RequestBanner() {
  if (bannerView) bannerView->destroy();
  bannerView = std::make_unique<ads::Banner>(app(), adUnitIdForBanner);
  bannerView->load();
}

void AdsDemo::HideBanner() {
  if (bannerView) bannerView->destroy();
  // Leaves bannerView null, so bannerShown() is false and a second call does no harm.
  bannerView.reset();
  logLine("ads: banner hidden");
}

void AdsDemo::ShowRewardedAd() {
  checkInternet([this](bool online) {
    if (!online) return showMessage(ads_text::kNoInternet, [this] { RemoveInterNeterrorPanel(); });
    if (rewardedAd && rewardedAd->isLoaded()) {
      rewardedAd->show();
      // Clears a message that an earlier attempt may have left up.
      hideMessage();
      // The paid spin starts as the video starts, not when it ends; the wheel asks for the next video.
      if (activeScene(app()) == kMenuScene && turnWheel) turnWheel();
      return;
    }
    showMessage(ads_text::kNoAds, [this] { RemoveInterNeterrorPanel(); });
  });
}

void AdsDemo::RemoveInterNeterrorPanel() {
  hideMessage();
  // In the menu the whole scene is loaded again, so its objects are set up anew; in other scenes
  // hiding the message is all that happens.
  if (activeScene(app()) == kMenuScene) app().scenes().load(kMenuScene);
}

// ---------------------------------------------------------------- Ads_ForGameOver

void Ads_ForGameOver::start() {
  ads::AdService::of(app()).initialize();
  RequestInterstitial();
}

void Ads_ForGameOver::ShowRewardedAd() {
  // Hidden before the check, so the button cannot be pressed again while the answer is pending.
  // Both failure paths bring it back through RemoveInterNeterrorPanel() after the message's 2 s.
  show(rewardadObj, false);
  checkInternet([this](bool online) {
    if (!online) return showMessage(ads_text::kNoInternet, [this] { RemoveInterNeterrorPanel(); });
    if (rewardedAd && rewardedAd->isLoaded()) {
      hideMessage();
      // Paid when the video closes, watched to the end or not; the button stays hidden, so one video
      // is paid per visit to the screen.
      rewardedAd->closed.subscribe([this] {
        if (payReward) payReward(kRewardCoins);
      });
      rewardedAd->show();
      return;
    }
    // start() loads only the interstitial, so this requests a video that a later press may find
    // loaded.
    RequestRewardAd();
    showMessage(ads_text::kNoAds, [this] { RemoveInterNeterrorPanel(); });
  });
}

void Ads_ForGameOver::RemoveInterNeterrorPanel() {
  hideMessage();
  if (rewardadObj && !rewardadObj->activeSelf()) rewardadObj->setActive(true);
}

// ---------------------------------------------------------------- AdManager

AdManager* AdManager::instance() {
  // The manager registered by awake() comes first, then a search of the world; null when there is
  // no app or no manager in it.
  if (auto* m = currentInstance<AdManager>()) return m;
  App* app = App::currentOrNull();
  return app ? app->world().findComponent<AdManager>(true) : nullptr;
}

void AdManager::awake() {
  instanceOf<AdManager>(app()) = Ref<AdManager>(this);
  const Settings& s = app().settings();
  adUnitIdForBanner = unitOr(adUnitIdForBanner, s.bannerAdUnit);
  adUnitIdForinterstitial = unitOr(adUnitIdForinterstitial, s.interstitialAdUnit);
}

void AdManager::start() {
  ads::AdService::of(app()).initialize();
  loadInterstitial();
}

void AdManager::loadInterstitial() {
  interstitial = std::make_unique<ads::Interstitial>(app(), adUnitIdForinterstitial);
  // Each closed interstitial is replaced by a fresh one (next frame: not while it reports its close).
  interstitial->closed.subscribe([this] { reloadInterstitial_ = true; });
  interstitial->load();
}

void AdManager::update() {
  if (!reloadInterstitial_) return;
  // Cleared before loading, so each close leads to one reload.
  reloadInterstitial_ = false;
  loadInterstitial();
}

void AdManager::ShowInterstitial() {
  if (interstitial && interstitial->isLoaded()) interstitial->show();
  else logLine("Interstitial is not ready yet.");
}

void AdManager::RequestBanner() {
  if (bannerView) bannerView->destroy();
  bannerView = std::make_unique<ads::Banner>(app(), adUnitIdForBanner);
  bannerView->load();
}

void AdManager::HideBannerAd() {
  if (bannerView) bannerView->hide();
  // The banner is destroyed as well as hidden, so showing one again takes a new RequestBanner().
  DestroyBanner();
}

void AdManager::DestroyBanner() {
  if (bannerView) bannerView->destroy();
  bannerView.reset();
}

void AdManager::onDestroy() {
  if (interstitial) interstitial->destroy();
}

}  // namespace zx
