/*
 * Simulates a video-ad network with one video and one banner at a time. Show and LoadBanner only
 * record a request; update, called with elapsed real seconds, completes it and delivers the
 * result.
 */
#include "ads/knife_video_sdk.h"

#include <algorithm>
#include <memory>

#include "platform/app/app.h"

namespace zx::Quillmoor {

namespace {
struct SdkSlot {
  std::unique_ptr<VideoAdSdk> sdk;
};
}  // namespace

VideoAdSdk& VideoAdSdk::of(App& app) {
  auto& slot = app.state<SdkSlot>();
  // Created on first use and owned by the app's state.
  if (!slot.sdk) slot.sdk = std::make_unique<VideoAdSdk>(app);
  return *slot.sdk;
}

void VideoAdSdk::Initialize(const std::string& gameId, bool testMode) {
  // Logged on the first call only, though later calls still replace the test mode.
  if (!initialized_) app_.log("ads: video SDK initialised for game " + gameId + (testMode ? " (test mode)" : ""));
  initialized_ = true;
  testMode_ = testMode;
}

// The placement name plays no part; a video already on screen makes every placement unready.
bool VideoAdSdk::IsReady(const std::string&) const { return initialized_ && !showing_ && app_.internetReachable(); }

void VideoAdSdk::Show(const std::string& placement, std::function<void(ShowResult)> result) {
  if (!IsReady(placement)) {
    app_.log("ads: video placement " + placement + " is not ready");
    if (result) result(ShowResult::Failed);
    return;
  }
  app_.log("ads: video placement " + placement + " shown");
  showing_ = true;
  shownFor_ = 0;
  pending_ = std::move(result);
}

// With the default 1.5 seconds, 0.75 seconds shown gives 0.5. The lower bound prevents division by
// zero.
double VideoAdSdk::progress() const { return showing_ ? std::min(1.0, shownFor_ / std::max(videoSeconds, 1e-3)) : 0; }

void VideoAdSdk::LoadBanner(const std::string& placement) {
  ++bannerLoads_;
  bannerRequested_ = true;
  app_.log("ads: banner placement " + placement + " requested");
}

void VideoAdSdk::ShowBanner(const std::string& placement) {
  if (!bannerLoaded_) return;
  bannerShown_ = true;
  app_.log("ads: banner placement " + placement + " shown");
}

void VideoAdSdk::HideBanner(bool destroy) {
  bannerShown_ = false;
  // Without destroy the banner stays loaded and can be shown again without a new request.
  if (destroy) bannerLoaded_ = false;
}

void VideoAdSdk::update(double realSeconds) {
  // A request made offline or before Initialize stays pending until both conditions hold.
  if (bannerRequested_ && initialized_ && app_.internetReachable()) {
    bannerRequested_ = false;
    bannerLoaded_ = true;
  }
  if (!showing_) return;
  shownFor_ += realSeconds;
  if (shownFor_ < videoSeconds) return;
  showing_ = false;
  // State is cleared and the callback moved out before it runs, so it may start another video
  // without its own callback being overwritten.
  auto done = std::move(pending_);
  pending_ = {};
  app_.log("ads: video finished");
  if (done) done(ShowResult::Finished);
}

}  // namespace zx::Quillmoor
