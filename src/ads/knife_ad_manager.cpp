/*
 * Decides when the knife game shows banners, interstitials and rewarded videos, and hands the
 * result of a rewarded video back to the game. VideoAdController advances the SDK once a frame and
 * runs each delayed show as a routine. A finished rewarded video sets two flags on AdManager, and
 * AdManager::update turns them into one of the game hooks on its own next update.
 * IsRewardedVideoAdReady also records the network that ShowRewardedVideoAd will use, so it is
 * meant to be asked first. The controllers are found through per-app slots that may be empty, so
 * callers test for null.
 */
#include "ads/knife_ad_manager.h"

#include <algorithm>

#include "ads/knife_ad_rules.h"
#include "ads/knife_video_sdk.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"

namespace zx::Quillmoor {

namespace {
// The template makes a distinct slot type for each controller class, so the two networks never
// share a slot.
template <class T>
struct HolderSlot {
  Ref<T> instance;
};

// "The first one created keeps the slot and clears it when destroyed."
template <class T>
void takeSlot(T* self) {
  // The template keyword is required because the type of app() depends on T.
  auto& s = self->app().template state<HolderSlot<T>>();
  if (!s.instance) s.instance = Ref<T>(self);
}
template <class T>
void leaveSlot(T* self) {
  auto& s = self->app().template state<HolderSlot<T>>();
  // Only the holder clears the slot; destroying a duplicate leaves the first one in place.
  if (s.instance.get() == self) s.instance.reset();
}
template <class T>
T* slotOf() {
  App* a = App::currentOrNull();
  // Null when no app is current or nobody holds the slot.
  return a ? a->state<HolderSlot<T>>().instance.get() : nullptr;
}
}  // namespace

// ---- the video-ad network -------------------------------------------------------------------------------

VideoAdController* VideoAdController::Instance() { return slotOf<VideoAdController>(); }
void VideoAdController::awake() { takeSlot(this); }
void VideoAdController::onDestroy() { leaveSlot(this); }

// Before this call no placement is ready, and a requested banner stays pending in the SDK.
void VideoAdController::start() { VideoAdSdk::of(app()).Initialize(gameId, testMode); }

void VideoAdController::update() {
  VideoAdSdk& sdk = VideoAdSdk::of(app());
  // Unscaled time keeps the video running when the game's own time is slowed or stopped. The
  // rewarded result callback can run inside this call.
  sdk.update(app().time().unscaledDeltaTime());
  // Read after the SDK has advanced, so the overlay goes away in the same frame the video ends.
  show(videoOverlay, sdk.showing());
  if (onProgress && sdk.showing()) onProgress(float(sdk.progress()));
}

void VideoAdController::ShowBanner(float delay) { startRoutine(bannerRoutine(delay)); }

// Polls once a frame until the banner is loaded, shows it and ends. While nothing loads, the
// request is repeated every 5 seconds of game time.
Routine VideoAdController::bannerRoutine(float delay) {
  co_await waitSeconds(delay);
  VideoAdSdk& sdk = VideoAdSdk::of(app());
  float timer = 0;
  while (true) {
    if (sdk.IsBannerLoaded()) {
      sdk.ShowBanner(bannerPlacement);
      co_return;
    }
    timer += float(app().time().deltaTime());
    // The zero-requests test sends the very first load at once instead of after 5 seconds.
    if (timer >= 5 || sdk.bannerLoadRequests() == 0) {
      timer = 0;
      sdk.LoadBanner(bannerPlacement);
    }
    co_await nextFrame();
  }
}

void VideoAdController::HideBanner(bool destroyBanner) { VideoAdSdk::of(app()).HideBanner(destroyBanner); }

bool VideoAdController::IsInterstitialReady() const { return VideoAdSdk::of(app()).IsReady(interstitialPlacement); }
bool VideoAdController::IsRewardedVideoReady() const { return VideoAdSdk::of(app()).IsReady(rewardedPlacement); }

void VideoAdController::ShowInterstitial(float delay) { startRoutine(interstitialRoutine(delay)); }

Routine VideoAdController::interstitialRoutine(float delay) {
  co_await waitSeconds(delay);
  VideoAdSdk& sdk = VideoAdSdk::of(app());
  // Checked after the delay, because another video may have started or the connection may have
  // dropped meanwhile. If so, the interstitial is dropped silently.
  if (sdk.IsReady(interstitialPlacement)) sdk.Show(interstitialPlacement);
}

void VideoAdController::ShowRewardedVideo(float delay) { startRoutine(rewardedRoutine(delay)); }

Routine VideoAdController::rewardedRoutine(float delay) {
  co_await waitSeconds(delay);
  // No readiness test is needed here: Show answers Failed at once when it cannot play, and the
  // callback ignores that.
  VideoAdSdk::of(app()).Show(rewardedPlacement, [this](ShowResult r) {
    // Only a finished video reports back; a skipped or failed one leaves the game where it is.
    if (r != ShowResult::Finished) return;
    // Only flags are set here, so the game's hooks run from AdManager::update and not from inside
    // the SDK's update.
    if (AdManager* m = AdManager::Instance()) {
      m->isCalledback = true;
      m->isRewarded = true;
    }
  });
}

// ---- the second network ---------------------------------------------------------------------------------

BannerAdController* BannerAdController::Instance() { return slotOf<BannerAdController>(); }
void BannerAdController::awake() { takeSlot(this); }
void BannerAdController::onDestroy() { leaveSlot(this); }
void BannerAdController::LoadAndShowBanner(float delay) { startRoutine(wait(delay, false)); }
void BannerAdController::ShowInterstitial(float delay) { startRoutine(wait(delay, false)); }
void BannerAdController::ShowRewardedVideo(float delay) { startRoutine(wait(delay, true)); }

// Lets the delay pass and ends without further action. Only the rewarded path counts real time,
// which runs on even if game time stands still.
Routine BannerAdController::wait(float delay, bool realTime) {
  if (realTime) co_await waitRealSeconds(delay);
  else co_await waitSeconds(delay);
}

// ---- the layer ------------------------------------------------------------------------------------------

AdManager* AdManager::Instance() { return currentInstance<AdManager>(); }

void AdManager::awake() { claimSingleInstance(this, true); }

void AdManager::onDestroy() {
  Ref<AdManager>& slot = instanceOf<AdManager>(app());
  // A duplicate that is destroyed must not empty a slot held by another instance.
  if (slot.get() == this) slot.reset();
}

void AdManager::start() {
  // A repeated start would append a second set of countdowns and ask for the banner again.
  if (started_) return;
  started_ = true;
  // One countdown per rule at the same index; onGameStateChanged relies on the two lists staying
  // parallel.
  for (auto& rule : listShowInterstitialAdConfig) listShowAdCount.push_back(rule.GameStateCountForShowingAd);
  if (bannerAdType == BannerAdType::VideoAd) {
    if (auto* v = VideoAdController::Instance()) v->ShowBanner(showingBannerAdDelay);
  } else if (bannerAdType == BannerAdType::BannerAd) {
    if (auto* b = BannerAdController::Instance()) b->LoadAndShowBanner(showingBannerAdDelay);
  }
  auto* second = BannerAdController::Instance();
  // The second network is asked to prepare an advert only if some rule or the rewarded list names
  // it.
  bool anyNetwork1 = std::any_of(listShowInterstitialAdConfig.begin(), listShowInterstitialAdConfig.end(), [](auto& r) {
    return std::find(r.ListInterstitialAdType.begin(), r.ListInterstitialAdType.end(), InterstitialAdType::BannerAd) !=
           r.ListInterstitialAdType.end();
  });
  if (second && anyNetwork1) second->RequestInterstitial();
  if (second && std::find(listRewardedAdType.begin(), listRewardedAdType.end(), RewardedAdType::BannerAd) != listRewardedAdType.end())
    second->RequestRewardedVideo();
}

// Each rule counts down on its own state. With a count of 3 the countdown goes 3, 2, 1, and the
// third matching state brings it to 0, tries an advert and sets it back to 3.
void AdManager::onGameStateChanged(int state) {
  for (size_t i = 0; i < listShowInterstitialAdConfig.size() && i < listShowAdCount.size(); ++i) {
    const ShowAdConfig& rule = listShowInterstitialAdConfig[i];
    if (state != rule.GameStateForShowingAd) continue;
    if (--listShowAdCount[i] >= 1) continue;
    // Reset before knowing whether a video is ready, so a turn without one is skipped and the full
    // count starts again.
    listShowAdCount[i] = rule.GameStateCountForShowingAd;
    VideoAdController* video = VideoAdController::Instance();
    // List order is the order of preference, and the first ready entry ends the search so that one
    // rule schedules at most one advert.
    for (InterstitialAdType t : rule.ListInterstitialAdType) {
      if (t == InterstitialAdType::VideoAd && video && video->IsInterstitialReady()) {
        video->ShowInterstitial(rule.ShowingAdDelay);
        ++interstitials_;
        break;
      }
    }
  }
}

bool AdManager::IsRewardedVideoAdReady() {
  VideoAdController* video = VideoAdController::Instance();
  for (RewardedAdType t : listRewardedAdType)
    if (t == RewardedAdType::VideoAd && video && video->IsRewardedVideoReady()) {
      // Remembered for ShowRewardedVideoAd; when nothing is ready the earlier choice stays.
      readyAdType = RewardedAdType::VideoAd;
      return true;
    }
  return false;
}

void AdManager::ShowRewardedVideoAd() {
  if (readyAdType == RewardedAdType::BannerAd) {
    if (auto* b = BannerAdController::Instance()) b->ShowRewardedVideo(showingRewardedVideoAdDelay);
  } else if (auto* v = VideoAdController::Instance()) {
    v->ShowRewardedVideo(showingRewardedVideoAdDelay);
  }
}

// Reports a result directly, including an unfinished video, which can lead to game over if the
// player wanted to continue.
void AdManager::OnRewardedVideoClosed(bool isFinishedVideo) {
  isCalledback = true;
  isRewarded = isFinishedVideo;
}

void AdManager::update() {
  if (!isCalledback) return;
  // Cleared before the hooks run, so each report is handled once and a report made by a hook is
  // kept for the next update.
  isCalledback = false;
  // Asked when the report is handled, not when the video was requested. An unset hook counts as
  // no, which makes a finished video pay coins.
  bool wants = hooks.wantsContinue && hooks.wantsContinue();
  switch (decideRewarded(isRewarded, wants)) {
    case RewardedOutcome::Continue:
      if (hooks.continueGame) hooks.continueGame();
      break;
    case RewardedOutcome::Coins:
      if (hooks.rewardCoins) hooks.rewardCoins(drawRewardedCoins(app().random(), minRewardedCoins, maxRewardedCoins), rewardDelay);
      break;
    case RewardedOutcome::GameOver:
      if (hooks.gameOver) hooks.gameOver();
      break;
    case RewardedOutcome::Nothing: break;
  }
}

}  // namespace zx::Quillmoor
