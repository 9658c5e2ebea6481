#pragma once
// The advertising layer: the one interface every game places its adverts through (banners,
// interstitials, rewarded videos), shaped like a mobile advertising SDK.
//
//   ads::AdService& sdk = ads::AdService::of(app);
//   sdk.initialize();                                   // once per scene start is fine
//   auto banner = std::make_unique<ads::Banner>(app, unitId);
//   banner->load();                                     // shown at the bottom of the safe area once loaded
//   auto inter = std::make_unique<ads::Interstitial>(app, unitId);
//   inter->load();
//   if (inter->isLoaded()) inter->show();               // full screen, closable after a countdown
//   auto video = std::make_unique<ads::RewardedVideo>(app, unitId);
//   video->earnedReward.subscribe([](const ads::Reward& r) { ... pay ... });
//   video->load();
//   if (video->isLoaded()) video->show([](ads::ShowResult r) { ... Finished / Skipped / Failed ... });
//
// Contract:
// - Everything is called and reports on the app's main thread, during a frame. Loading takes real time
//   (a request to the ad service on a worker thread) and can fail: `loaded` or `failedToLoad` follows
//   every load(), never both, never inside the load() call itself.
// - An advert is shown at most once: after it has been shown (or destroyed) isLoaded() is false until
//   the next load(). An operation on an advert that was never loaded behaves as for one not loaded:
//   show() returns false and shows nothing. A new load() while one is under way is ignored.
// - The advert objects belong to their caller (a component of the scene, typically): destroying one
//   removes its banner, drops its pending load and silences its callbacks. A full-screen advert that is
//   up stays up until the player closes it, even across a scene load, but reports only to an advert
//   object that still exists.
// - While a full-screen advert is up the game's time scale is 0 (the game pauses as it does behind an
//   SDK's advert activity) and the advert takes every tap; the previous time scale returns when it closes.
// - Without network (the device reports no internet, the ad service cannot be reached or is too slow)
//   loads fail with a reason; when the service has no advert for the unit the reason is "no fill".
// - Impressions, clicks and completed rewarded views are reported to the ad service, each once.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/creative.h"
#include "platform/core/signal.h"

namespace zx {
class App;
class HttpClient;
}

namespace zx::ads {

class AdNetwork;
class AdSlot;

// How a full-screen advert ended for the player.
enum class ShowResult {
  Finished,  // watched to its end (an interstitial: closed after its countdown)
  Skipped,   // a rewarded video left before its end: no reward
  Failed,    // could not be shown
};
const char* showResultName(ShowResult r);

// The app's advertising SDK: which ad network serves its adverts and what is on screen. One per app.
class AdService {
 public:
  static AdService& of(App& app);
  explicit AdService(App& app);
  ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // Readies the SDK (picks the network from the settings on first use); `done` runs on the main thread
  // in a later frame. Loads issued before it completes wait for it. Calling it again is harmless.
  void initialize(std::function<void()> done = {});
  bool initialized() const { return initialized_; }

  // The network that serves the adverts: the house adverts of the maker's web service by default
  // (settings: ad_service, else the web service), none when the settings say "none". Tests and tools
  // may put another in place; adverts loaded before keep the network they came from.
  void setNetwork(std::shared_ptr<AdNetwork> network);
  AdNetwork& network();

  // A full-screen advert is on screen.
  bool showingFullScreen() const;
  // The HTTP client of the internet check (answers within a few seconds or fails).
  HttpClient& probeClient();
  // How many adverts of each kind were put on screen in this app (automation, tests).
  int shownCount(AdFormat format) const;

 private:
  friend class AdSlot;
  friend class Banner;
  friend class FullScreenAd;
  struct Impl;
  App& app_;
  bool initialized_ = false;
  std::unique_ptr<Impl> impl_;
};

// What the three advert kinds share: load, readiness, the load callbacks and destruction.
class AdSlot {
 public:
  virtual ~AdSlot();
  AdSlot(const AdSlot&) = delete;
  AdSlot& operator=(const AdSlot&) = delete;

  const std::string& unitId() const { return unitId_; }
  AdFormat format() const { return format_; }
  // Asks the ad service for an advert of this unit.
  void load();
  bool isLoading() const;
  bool isLoaded() const;
  // Drops the advert (a banner leaves the screen); callbacks stop. The object can load again.
  void destroy();
  // The creative of the loaded or shown advert (empty id when none).
  const Creative& creative() const;
  const std::string& lastError() const;

  Signal<> loaded;
  Signal<const std::string&> failedToLoad;  // the reason, e.g. "no fill" or "no network"

 protected:
  AdSlot(App& app, std::string unitId, AdFormat format);
  App& app_;
  struct State;
  std::shared_ptr<State> state_;
  virtual void onLoaded() {}
  virtual void onDestroyed() {}

 private:
  std::string unitId_;
  AdFormat format_;
  friend class AdService;
};

// A standard-size banner placed at the bottom of the screen, inside the device's safe area. It is
// displayed as soon as it has loaded, without a separate show step (unless hidden).
class Banner : public AdSlot {
 public:
  Banner(App& app, std::string unitId);
  ~Banner() override;
  void hide();  // off the screen, kept loaded
  void show();  // back on the screen once loaded
  bool visible() const;

 private:
  void onLoaded() override;
  void onDestroyed() override;
  void removeView();
  struct View;
  std::unique_ptr<View> view_;
  bool hidden_ = false;
};

// Shared by the two full-screen kinds.
class FullScreenAd : public AdSlot {
 public:
  // Puts the loaded advert on screen; false (and nothing shown) when none is loaded or another
  // full-screen advert is up. `done` runs when the player has closed it.
  bool show(std::function<void(ShowResult)> done = {});
  bool isShowing() const;

  Signal<> opened;  // on screen
  Signal<> closed;  // closed by the player (whether a video was watched to the end or not)

 protected:
  using AdSlot::AdSlot;
};

// A full-screen advert that the player can close after a short countdown.
class Interstitial : public FullScreenAd {
 public:
  Interstitial(App& app, std::string unitId);
};

// A full-screen animated advert with a countdown; the player may skip it (no reward) or watch it to
// the end, which earns the reward (`earnedReward`, before `closed`).
class RewardedVideo : public FullScreenAd {
 public:
  RewardedVideo(App& app, std::string unitId);
  Signal<const Reward&> earnedReward;
};

// The internet check of the advertising objects: a GET of the probe address of the settings (by
// default the web service's /healthz). Any answer counts as online, an error of any kind (or a device
// without internet) as offline. `done` runs on the main thread in a later frame.
void checkInternet(App& app, std::function<void(bool online)> done);

}  // namespace zx::ads
