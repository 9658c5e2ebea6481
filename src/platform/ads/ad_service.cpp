// The advertising SDK of one app: advert objects, their loads through the ad network, and what is on
// screen (see ads.h for the contract).
#include <optional>

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_views.h"
#include "platform/ads/ads.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/device/installation.h"
#include "platform/device/open_url.h"
#include "platform/http/http.h"
#include "platform/http/web_address.h"

namespace zx::ads {

const char* showResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Finished: return "finished";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Failed: return "failed";
  }
  // Reached only by a value outside the enum, since each named case has already returned; such a
  // value reads as failed.
  return "failed";
}

// What an advert object and its views share. The views may outlive the object (a full-screen advert
// stays up after a scene load); they then find `owner` empty and report only to the network.
struct AdSlot::State {
  // A load moves Idle to Loading, then to Loaded, or back to Idle when no advert comes. A
  // full-screen advert goes on through Showing to Used, while a banner steps from Loaded straight
  // to Used at its first impression. The fill stays in place in Used, so creative() still answers
  // and a hidden banner can be drawn again.
  enum class Phase { Idle, Loading, Loaded, Showing, Used };
  AdSlot* owner = nullptr;
  Phase phase = Phase::Idle;
  uint64_t generation = 0;  // a load answer for an older generation is dropped
  // The network that was asked for this fill, kept so that later reports go there even after
  // setNetwork() has put another in place.
  std::shared_ptr<AdNetwork> network;
  std::optional<AdFill> fill;
  std::string error;
  std::function<void(ShowResult)> done;
};

struct AdService::Impl {
  std::shared_ptr<AdNetwork> network;
  std::vector<std::function<void()>> waiting;  // initialize() callbacks
  Ref<FullScreenAdView> fullScreen;
  std::unique_ptr<HttpClient> probe;  // the internet check's own client: short time-outs
  // Negative means that no advert has paused the game; 0 cannot be that mark because it is a valid
  // time scale.
  double pausedFrom = -1;  // the time scale before a full-screen advert paused the game
  // Indexed by the integer value of AdFormat, so a format must stay below kAdFormatCount.
  int shown[kAdFormatCount] = {};
};

namespace {
// The pointer starts empty because AdService needs an App to be constructed; of() fills it on
// first use.
struct ServiceSlot {
  std::unique_ptr<AdService> service;
};
const Creative& emptyCreative() {
  static const Creative c;
  return c;
}
}  // namespace

AdService& AdService::of(App& app) {
  auto& slot = app.state<ServiceSlot>();
  if (!slot.service) slot.service = std::make_unique<AdService>(app);
  return *slot.service;
}

AdService::AdService(App& app) : app_(app), impl_(std::make_unique<Impl>()) {}
AdService::~AdService() = default;

void AdService::initialize(std::function<void()> done) {
  // Must come first: it makes sure impl_->network is set before the log line reads its name.
  network();
  if (!initialized_) app_.log("ads: initialised with the " + impl_->network->name() + " network");
  initialized_ = true;
  // Posted even when the SDK was ready long ago, so `done` never runs inside this call.
  if (done) app_.mainQueue().post(std::move(done));
}

void AdService::setNetwork(std::shared_ptr<AdNetwork> network) { impl_->network = std::move(network); }

AdNetwork& AdService::network() {
  // The choice is made once and kept, so a network set before first use wins and later changes to
  // the settings have no effect on it.
  if (!impl_->network) {
    const Settings& s = app_.settings();
    std::string base = s.adService.empty() ? webServiceBase(s.webServiceBase, s.roomServiceUrl) : s.adService;
    if (webServiceOff(base)) {
      impl_->network = makeNoAdNetwork(app_.mainQueue());
    } else {
      HouseAdOptions o;
      o.base = base;
      App* app = &app_;
      // Passed as a function so that the network can ask for the current state of the device, not
      // the state at the time it was made.
      o.online = [app] { return app->internetReachable(); };
      impl_->network = makeHouseAdNetwork(app_.mainQueue(), o);
    }
  }
  return *impl_->network;
}

// Built on first use and reused. The limits are 3 seconds to connect, 5 seconds in all and 65536
// bytes of body.
HttpClient& AdService::probeClient() {
  if (!impl_->probe) {
    HttpOptions o;
    o.connectTimeoutMs = 3000;
    o.timeoutMs = 5000;
    o.maxBodyBytes = 64 * 1024;
    impl_->probe = std::make_unique<HttpClient>(app_.mainQueue(), o);
  }
  return *impl_->probe;
}

bool AdService::showingFullScreen() const { return bool(impl_->fullScreen); }

int AdService::shownCount(AdFormat format) const { return impl_->shown[int(format)]; }

// ---------------------------------------------------------------- advert objects

AdSlot::AdSlot(App& app, std::string unitId, AdFormat format)
    : app_(app), state_(std::make_shared<State>()), unitId_(std::move(unitId)), format_(format) {
  state_->owner = this;
}

// Only the back pointer is cleared: callbacks of a view still on screen may hold the state, and
// they test `owner` before emitting signals.
AdSlot::~AdSlot() { state_->owner = nullptr; }

bool AdSlot::isLoading() const { return state_->phase == State::Phase::Loading; }
bool AdSlot::isLoaded() const { return state_->phase == State::Phase::Loaded; }
const Creative& AdSlot::creative() const { return state_->fill ? state_->fill->creative : emptyCreative(); }
const std::string& AdSlot::lastError() const { return state_->error; }

void AdSlot::load() {
  // The pending request keeps its generation, so its answer still counts.
  if (state_->phase == State::Phase::Loading) return;
  if (state_->phase == State::Phase::Showing) {
    // The advert on screen keeps its own state; this object starts afresh.
    state_->owner = nullptr;
    state_ = std::make_shared<State>();
    state_->owner = this;
  }
  AdService& service = AdService::of(app_);
  if (!service.initialized()) service.initialize();
  state_->phase = State::Phase::Loading;
  state_->fill.reset();
  state_->error.clear();
  // initialize() above guarantees that a network has been chosen by now.
  state_->network = service.impl_->network;
  // Each load takes a new number. If load 1 is dropped by destroy(), the counter goes to 2 and the
  // next load takes 3, so a late answer carrying 1 no longer matches.
  uint64_t generation = ++state_->generation;
  // Weak, so a pending request does not keep the state of a destroyed advert alive.
  std::weak_ptr<State> weak = state_;
  AdRequest request{unitId_, format_, installationId(app_)};
  app_.log(std::string("ads: ") + formatName(format_) + " requested for " + unitId_);
  App* app = &app_;
  std::string unit = unitId_;
  AdFormat format = format_;
  state_->network->request(request, [weak, generation, app, unit, format](AdAnswer answer) {
    auto state = weak.lock();
    if (!state || state->generation != generation || !state->owner) return;
    AdSlot* owner = state->owner;
    if (answer.fill) {
      state->fill = std::move(answer.fill);
      state->phase = State::Phase::Loaded;
      app->log(std::string("ads: ") + formatName(format) + " loaded for " + unit);
      // The hook runs before the signal, so a banner that is not hidden is already on screen when
      // listeners hear of the load.
      owner->onLoaded();
      owner->loaded.emit();
    } else {
      state->phase = State::Phase::Idle;
      state->error = answer.error.empty() ? "no fill" : answer.error;
      app->log(std::string("ads: ") + formatName(format) + " failed to load for " + unit + ": " + state->error);
      owner->failedToLoad.emit(state->error);
    }
  });
}

void AdSlot::destroy() {
  if (state_->phase == State::Phase::Showing) {
    state_->owner = nullptr;
    state_ = std::make_shared<State>();
    state_->owner = this;
  } else {
    // Makes the answer of a pending request stale; its generation check then drops it.
    ++state_->generation;
    state_->phase = State::Phase::Idle;
    state_->fill.reset();
  }
  onDestroyed();
}

// ---------------------------------------------------------------- banner

struct Banner::View {
  Ref<GameObject> root;
};

Banner::Banner(App& app, std::string unitId) : AdSlot(app, std::move(unitId), AdFormat::Banner) {}

Banner::~Banner() { removeView(); }

void Banner::removeView() {
  // Through the view's own world: the banner may go while the app's world is being torn down.
  if (view_ && view_->root) view_->root->world().destroy(view_->root.get());
  view_.reset();
}

void Banner::onLoaded() {
  // The view of the previous advert stays up during a reload and has to go first, because show()
  // does nothing while a view exists.
  removeView();
  if (!hidden_) show();
}

void Banner::onDestroyed() { removeView(); }

void Banner::hide() {
  hidden_ = true;
  removeView();
}

void Banner::show() {
  // Set before the early return, so calling show() during a load lets the banner appear when the
  // answer comes.
  hidden_ = false;
  if (!state_->fill || view_) return;
  std::shared_ptr<State> state = state_;
  App* app = &app_;
  GameObject* root = buildBannerView(app_, state_->fill->creative, [state, app] {
    // A reload empties the fill while the old view is still up; a tap in that time has no advert
    // to report.
    if (!state->fill) return;
    state->network->report(*state->fill, AdReport::Click);
    if (!state->fill->creative.clickUrl.empty()) openUrl(*app, state->fill->creative.clickUrl);
  });
  view_ = std::make_unique<View>();
  view_->root = Ref<GameObject>(root);
  // A banner counts one impression per advert loaded, the first time it is on screen.
  if (!state_->fill->adId.empty() && state_->phase == State::Phase::Loaded) {
    state_->network->report(*state_->fill, AdReport::Impression);
    // Leaving Loaded is what keeps a later hide() and show() from counting a second impression.
    state_->phase = State::Phase::Used;
    AdService::of(app_).impl_->shown[int(AdFormat::Banner)]++;
  }
}

bool Banner::visible() const { return view_ && view_->root; }

// ---------------------------------------------------------------- full-screen adverts

Interstitial::Interstitial(App& app, std::string unitId) : FullScreenAd(app, std::move(unitId), AdFormat::Interstitial) {}
RewardedVideo::RewardedVideo(App& app, std::string unitId) : FullScreenAd(app, std::move(unitId), AdFormat::Rewarded) {}

bool FullScreenAd::isShowing() const { return state_->phase == State::Phase::Showing; }

bool FullScreenAd::show(std::function<void(ShowResult)> done) {
  AdService& service = AdService::of(app_);
  if (state_->phase != State::Phase::Loaded || !state_->fill) return false;
  if (service.showingFullScreen()) {
    app_.log("ads: another full-screen advert is on screen");
    return false;
  }
  // The callbacks below hold the state strongly, so fill, network and `done` last as long as the
  // view needs them, even if this object is destroyed.
  std::shared_ptr<State> state = state_;
  state->phase = State::Phase::Showing;
  state->done = std::move(done);
  App* app = &app_;
  AdFormat format = this->format();
  FullScreenCallbacks cb;
  cb.clicked = [state, app] {
    state->network->report(*state->fill, AdReport::Click);
    if (!state->fill->creative.clickUrl.empty()) openUrl(*app, state->fill->creative.clickUrl);
  };
  cb.completed = [state, app] {
    state->network->report(*state->fill, AdReport::Completed);
    app->log("ads: rewarded video watched to its end");
    // The cast holds because the view calls `completed` only for the rewarded format, which
    // RewardedVideo alone passes to its base.
    if (state->owner) static_cast<RewardedVideo*>(state->owner)->earnedReward.emit(state->fill->reward);
  };
  cb.closed = [state, app, format](bool finished) {
    AdService& svc = AdService::of(*app);
    if (svc.impl_->pausedFrom >= 0) {
      // The old scale returns only if it is still 0. With a game at 1.5, closing restores 1.5; if
      // other code has set 1 in the meantime, 1 stays. This happens before the listeners run, so
      // they see the game's own scale.
      if (app->time().timeScale() == 0) app->time().setTimeScale(svc.impl_->pausedFrom);
      svc.impl_->pausedFrom = -1;
    }
    state->phase = State::Phase::Used;
    ShowResult result = format == AdFormat::Rewarded && !finished ? ShowResult::Skipped : ShowResult::Finished;
    app->log(std::string("ads: ") + formatName(format) + " closed (" + showResultName(result) + ")");
    // Moved out first, so it still runs, and only once, whatever a `closed` listener does to the
    // advert object.
    auto done = std::move(state->done);
    if (auto* owner = static_cast<FullScreenAd*>(state->owner)) owner->closed.emit();
    if (done) done(result);
  };
  FullScreenAdView* view = buildFullScreenView(app_, format, state->fill->creative, std::move(cb));
  service.impl_->fullScreen = Ref<FullScreenAdView>(view);
  service.impl_->shown[int(format)]++;
  // Has to be read before the next line sets the scale to 0, or closing would restore a stopped
  // game.
  service.impl_->pausedFrom = app_.time().timeScale();
  app_.time().setTimeScale(0);
  state->network->report(*state->fill, AdReport::Impression);
  app_.log(std::string("ads: ") + formatName(format) + " shown for " + unitId());
  opened.emit();
  return true;
}

// ---------------------------------------------------------------- internet check

void checkInternet(App& app, std::function<void(bool)> done) {
  if (!app.internetReachable()) {
    // Posted rather than called, so the caller gets its answer after checkInternet() has returned,
    // as on the request path.
    app.mainQueue().post([done = std::move(done)] { done(false); });
    return;
  }
  const Settings& s = app.settings();
  std::string url;
  if (!s.internetProbe.empty()) {
    url = probeUrl(s.internetProbe);
  } else {
    std::string base = webServiceBase(s.webServiceBase, s.roomServiceUrl);
    if (webServiceOff(base)) {
      app.mainQueue().post([done = std::move(done)] { done(false); });
      return;
    }
    url = base + "/healthz";
  }
  AdService::of(app).probeClient().get(url, {}, [done = std::move(done)](const HttpResponse& r) {
    // The status value itself does not matter: a 404 still proves that a server answered.
    done(r.error.empty() && r.status > 0);
  });
}

}  // namespace zx::ads
