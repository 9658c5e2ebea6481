#pragma once
// The video-ad SDK the knife game's advertising layer drives (the operations its VideoAdController uses:
// initialise, is-ready and show of a placement with a result, and the banner's load, is-loaded, show and
// hide). One per app. Until the app's advertising layer serves the knife game, this stand-in plays test
// adverts: with the internet reachable and the SDK initialised every placement is ready, a shown video
// "plays" for `videoSeconds` of real time and finishes, and a banner loads on the frame after it is asked
// for. Everything it does is written to the debug log.
#include <functional>
#include <string>

namespace zx {
class App;
}

namespace zx::Quillmoor {

enum class ShowResult { Finished, Skipped, Failed };

class VideoAdSdk {
 public:
  static VideoAdSdk& of(App& app);
  explicit VideoAdSdk(App& app) : app_(app) {}

  double videoSeconds = 1.5;

  void Initialize(const std::string& gameId, bool testMode);
  bool initialized() const { return initialized_; }
  bool IsReady(const std::string& placement) const;
  // Shows the placement; `result` runs when the advert ends (at once with Failed when none is ready).
  void Show(const std::string& placement, std::function<void(ShowResult)> result = {});
  bool showing() const { return showing_; }
  double progress() const;  // of the video on screen, 0..1

  void LoadBanner(const std::string& placement);
  bool IsBannerLoaded() const { return bannerLoaded_; }
  void ShowBanner(const std::string& placement);
  void HideBanner(bool destroy);
  bool bannerShown() const { return bannerShown_; }
  int bannerLoadRequests() const { return bannerLoads_; }

  // Advances the advert on screen and pending loads (called once a frame by the controller).
  void update(double realSeconds);

 private:
  App& app_;
  bool initialized_ = false, testMode_ = false;
  bool showing_ = false;
  double shownFor_ = 0;
  std::function<void(ShowResult)> pending_;
  bool bannerRequested_ = false, bannerLoaded_ = false, bannerShown_ = false;
  int bannerLoads_ = 0;
};

}  // namespace zx::Quillmoor
