// The advertising layer against an in-process network: loads that answer in a later frame, the banner
// in the safe area, the full-screen adverts' countdowns, skip, close and reward, the paused game, and
// advert objects that go away while their advert loads or is on screen.
#include <gtest/gtest.h>

#include "platform/ads/ad_network.h"
#include "platform/ads/ads.h"
#include "platform/ui/layout.h"
#include "support/harness.h"

namespace zx {
namespace {

using ads::AdFormat;
using ads::ShowResult;

// The three times differ so that each countdown can be told apart: an interstitial may be closed
// after 3 s, a rewarded video may be skipped after 4 s, and it runs for 10 s.
ads::Creative sampleCreative() {
  ads::Creative c;
  c.id = "knife-hit";
  c.headline = "Knife Hit";
  c.body = "Throw, stick, win!";
  c.cta = "Play";
  c.picture = "icon_knife";
  c.durationSeconds = 10;
  c.skipAfterSeconds = 4;
  c.closeAfterSeconds = 3;
  c.shots = {{"Aim", "icon_knife", ads::Motion::Spin}, {"Win", "coin", ads::Motion::Pulse}};
  return c;
}

// Members are built in declaration order and lean on one another: the harness owns the app, the
// scope makes that app current for the whole test, and the network needs the app's main queue.
// Keep that order when adding members.
struct AdLayer : ::testing::Test {
  test::Harness h{[] {
    test::HarnessOptions o;
    o.safeArea = RectI{0, 60, 540, 870};
    return o;
  }()};
  App& app = h.app();
  CurrentAppScope scope{app};
  std::shared_ptr<ads::LocalAdNetwork> network =
      std::make_shared<ads::LocalAdNetwork>(app.mainQueue(), std::vector<ads::Creative>{sampleCreative()});
  AdLayer() { ads::AdService::of(app).setNetwork(network); }
  // Counts in the network the fixture's member points to, not in whichever one the service holds.
  // A test that swaps networks has to reassign the member too if it wants the new one's reports
  // counted.
  int reports(ads::AdReport what) {
    int n = 0;
    for (auto& r : network->reports()) n += r.what == what;
    return n;
  }
};

TEST_F(AdLayer, ABannerLoadsInALaterFrameAndSitsAtTheBottomOfTheSafeArea) {
  ads::Banner banner(app, "banner-unit");
  int loaded = 0;
  banner.loaded.subscribe([&] { ++loaded; });
  banner.load();
  EXPECT_TRUE(banner.isLoading());
  EXPECT_EQ(loaded, 0) << "never inside load()";
  // One short frame is enough for the queued answer to be delivered.
  h.advance(0.02);
  EXPECT_EQ(loaded, 1);
  ASSERT_TRUE(banner.visible());
  GameObject* view = app.world().findActive("BannerAd");
  ASSERT_NE(view, nullptr);
  RectF r = ui::rectOf(*view);
  // The safe area ends at 60 + 870 = 930, which is 1860 in the layout's units, two to one; the
  // extra 0.01 absorbs float rounding.
  EXPECT_LE(r.bottom(), 1860.01f) << "above the home bar";
  EXPECT_GT(r.y, 1600) << "at the bottom";
  EXPECT_EQ(reports(ads::AdReport::Impression), 1);
  banner.hide();
  EXPECT_FALSE(banner.visible());
  banner.show();
  EXPECT_TRUE(banner.visible());
  EXPECT_EQ(reports(ads::AdReport::Impression), 1) << "one impression per advert loaded";
  banner.destroy();
  // The view is looked up a frame after destroy(), so the test does not require it to vanish
  // inside the call.
  h.advance(0.02);
  EXPECT_EQ(app.world().findActive("BannerAd"), nullptr);
}

TEST_F(AdLayer, AnInterstitialPausesTheGameAndClosesOnlyAfterItsCountdown) {
  ads::Interstitial ad(app, "inter-unit");
  EXPECT_FALSE(ad.show()) << "never loaded: nothing to show";
  ad.load();
  h.advance(0.02);
  ASSERT_TRUE(ad.isLoaded());
  std::vector<std::string> order;
  ad.opened.subscribe([&] { order.push_back("opened"); });
  ad.closed.subscribe([&] { order.push_back("closed"); });
  std::optional<ShowResult> result;
  // A scale other than the usual 1 shows that closing restores the value found at show() instead
  // of resetting it.
  app.time().setTimeScale(1.5);
  ASSERT_TRUE(ad.show([&](ShowResult r) { result = r; }));
  EXPECT_FALSE(ad.isLoaded()) << "an advert is shown once";
  EXPECT_EQ(app.time().timeScale(), 0);
  h.advance(0.1);
  EXPECT_TRUE(h.active("InterstitialAd"));
  // With 2.9 s left the label reads 3, so it rounds up. The count goes on although the time scale
  // is 0, so it cannot depend on scaled time.
  EXPECT_EQ(h.text("AdCountdown"), "3");
  EXPECT_FALSE(h.active("CloseAd"));
  // Brings the total to 3.1 s, just past the 3 s after which closing is allowed.
  h.advance(3.0);
  ASSERT_TRUE(h.active("CloseAd"));
  h.tap("CloseAd");
  h.advance(0.02);
  EXPECT_EQ(result, ShowResult::Finished);
  EXPECT_EQ(order, (std::vector<std::string>{"opened", "closed"}));
  EXPECT_EQ(app.time().timeScale(), 1.5);
  EXPECT_EQ(app.world().findActive("AdOverlay"), nullptr);
  EXPECT_EQ(reports(ads::AdReport::Impression), 1);
  EXPECT_FALSE(ad.show()) << "used up until loaded again";
}

TEST_F(AdLayer, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
  struct Case {
    const char* why;
    double watch;  // seconds before the player acts
    const char* button;
    ShowResult result;
    int rewards;
  };
  // Each wait ends 0.1 s past its threshold: 4 s for the skip button, 10 s for the full length.
  const Case cases[] = {
      {"skipped as soon as skipping is offered", 4.1, "SkipAd", ShowResult::Skipped, 0},
      {"watched to the end, then closed", 10.1, "CloseAd", ShowResult::Finished, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ads::RewardedVideo video(app, "video-unit");
    std::vector<std::string> order;
    video.earnedReward.subscribe([&](const ads::Reward& r) { order.push_back("reward " + std::to_string(r.amount)); });
    video.closed.subscribe([&] { order.push_back("closed"); });
    video.load();
    h.advance(0.02);
    std::optional<ShowResult> result;
    ASSERT_TRUE(video.show([&](ShowResult r) { result = r; }));
    h.advance(1.0);
    EXPECT_FALSE(h.active("SkipAd")) << "no skip in the first seconds";
    EXPECT_EQ(h.text("AdCountdown"), "Reward in 9 s");
    // One second has already passed since show(), so the rest is 3.1 s for the skipped case and
    // 9.1 s for the watched one.
    h.advance(c.watch - 1.0);
    h.tap(c.button);
    h.advance(0.02);
    EXPECT_EQ(result, c.result);
    std::vector<std::string> expected;
    if (c.rewards) expected.push_back("reward 500");
    expected.push_back("closed");
    EXPECT_EQ(order, expected) << "the reward comes before the close";
    EXPECT_EQ(reports(ads::AdReport::Completed), c.rewards);
    // A new network starts the next case with no reports, so its Completed count stands alone. The
    // member and the service are both switched, since reports() reads the member.
    network = std::make_shared<ads::LocalAdNetwork>(app.mainQueue(), std::vector<ads::Creative>{sampleCreative()});
    ads::AdService::of(app).setNetwork(network);
  }
}

TEST_F(AdLayer, NoFillAndGoneObjectsEndQuietly) {
  // A network without creatives has nothing to answer with, which produces the "no fill" failure.
  // The fixture's member still holds the original network, to be put back below.
  ads::AdService::of(app).setNetwork(std::make_shared<ads::LocalAdNetwork>(app.mainQueue(), std::vector<ads::Creative>{}));
  ads::Interstitial empty(app, "inter-unit");
  std::string reason;
  empty.failedToLoad.subscribe([&](const std::string& r) { reason = r; });
  empty.load();
  h.advance(0.02);
  EXPECT_EQ(reason, "no fill");
  EXPECT_FALSE(empty.isLoaded());

  // Gone while loading: the answer finds nobody.
  ads::AdService::of(app).setNetwork(network);
  auto gone = std::make_unique<ads::RewardedVideo>(app, "video-unit");
  gone->load();
  gone.reset();
  // Runs the queued answer after its object is destroyed; getting through this frame is the whole
  // check.
  h.advance(0.02);

  // Gone while on screen: the video stays up until closed and reports only to the network.
  auto shown = std::make_unique<ads::RewardedVideo>(app, "video-unit");
  shown->load();
  h.advance(0.02);
  ASSERT_TRUE(shown->show());
  shown.reset();
  // Past the 10 s length, so completion is reported even though the object that showed the video
  // no longer exists.
  h.advance(10.5);
  EXPECT_EQ(reports(ads::AdReport::Completed), 1);
  h.tap("CloseAd");
  h.advance(0.02);
  // Closing must still release the screen and the paused clock without the owner, or the game
  // would stay frozen.
  EXPECT_FALSE(ads::AdService::of(app).showingFullScreen());
  EXPECT_EQ(app.time().timeScale(), 1);
}

}  // namespace
}  // namespace zx
