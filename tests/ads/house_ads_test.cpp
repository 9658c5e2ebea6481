// The app's adverts against a spawned zarnimix-server serving house adverts: the results screen's
// interstitial and its video for 500 coins, the wheel's paid spin, the counts in /metrics, and the
// failure paths (no network, no fill, an ad service that does not answer).
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "ads/ads_demo.h"
#include "platform/prefs/prefs.h"
#include "rewards/fortune_wheel_manager.h"
#include "shell/player_profile.h"
#include "server/socket_support.h"
#include "support/harness.h"

namespace zx {
namespace {

std::string base(const test::ServerProcess& s) { return "http://127.0.0.1:" + std::to_string(s.port()); }

// The number a /metrics line ends with, -1 when the line is missing.
long metric(const test::ServerProcess& s, const std::string& line) {
  std::string m = test::httpGet(s.port(), "/metrics");
  size_t at = m.find(line + " ");
  return at == std::string::npos ? -1 : std::stol(m.substr(at + line.size() + 1));
}

void openSingleResults(test::Harness& h) {
  h.closeRatePanel();
  Prefs& prefs = h.app().prefs();
  prefs.setString("GameName", "Memory");
  prefs.setInt("PlayerScore", 9);
  prefs.setInt("coin", 1500);
  h.app().scenes().load("WinnersSinglePlayer");
  h.advance(0.02);
}

// Whether an object of that name is on screen (adverts come and go, so it may not exist at all).
bool shown(test::Harness& h, const std::string& name) {
  auto a = h.cmd({{"cmd", "get"}, {"target", name}});
  return a.value("ok", false) && a.value("active", false);
}

Ads_ForGameOver& gameOverAds(test::Harness& h) { return *h.app().world().findComponent<Ads_ForGameOver>(); }

TEST(HouseAdverts, AResultsScreenShowsItsInterstitialAndPaysFiveHundredCoinsForAVideo) {
  test::ServerProcess server;
  ASSERT_TRUE(server.running());
  test::HarnessOptions o;
  o.webService = base(server);
  test::Harness h(o);
  openSingleResults(h);
  Ads_ForGameOver& ads = gameOverAds(h);
  ASSERT_TRUE(h.advanceUntil([&] { return ads.interstitial && ads.interstitial->isLoaded(); }));
  EXPECT_FALSE(shown(h, "BannerAd")) << "no banner on a results screen";
  h.advance(1.5);  // the cover shows its interstitial 1.5 s in
  ASSERT_TRUE(shown(h, "InterstitialAd"));
  h.advance(5.1);
  h.tap("CloseAd");
  // The cover lifts once its bar is full and asks for the video; the button pops in.
  ASSERT_TRUE(h.advanceUntil([&] { return ads.rewardedAd && ads.rewardedAd->isLoaded() && h.active("rewardadObj"); }));
  int before = h.app().prefs().getInt("coin");
  h.tap("rewardadObj");
  EXPECT_FALSE(h.active("rewardadObj"));
  ASSERT_TRUE(h.advanceUntil([&] { return shown(h, "RewardedVideoAd"); })) << "the internet check, then the video";
  h.advance(5.5);
  h.tap("SkipAd");  // skipped: paid all the same, when it closes
  h.advance(0.05);
  EXPECT_EQ(h.app().prefs().getInt("coin"), before + 500);
  h.advance(3);
  EXPECT_FALSE(h.active("rewardadObj")) << "one video per visit";
  EXPECT_EQ(h.text("CoinsText"), std::to_string(before + 500));
  EXPECT_TRUE(h.advanceUntil([&] {
    return metric(server, "zarnimix_ad_impressions_total{unit=\"zarnimix-rewarded\"}") == 1 &&
           metric(server, "zarnimix_ad_impressions_total{unit=\"zarnimix-interstitial\"}") == 1;
  })) << test::httpGet(server.port(), "/metrics");
  EXPECT_EQ(metric(server, "zarnimix_ad_rewarded_completions_total{unit=\"zarnimix-rewarded\"}"), 0) << "skipped";
}

TEST(HouseAdverts, ThePaidSpinStartsTheWheelAsTheVideoStartsAndBannersSitOnTheMenu) {
  test::ServerProcess server;
  ASSERT_TRUE(server.running());
  test::HarnessOptions o;
  o.webService = base(server);
  test::Harness h(o);
  h.closeRatePanel();
  EXPECT_TRUE(h.advanceUntil([&] { return shown(h, "BannerAd"); })) << "the menu's banner";
  // Today's free spin first; it asks for the video of the next, paid one.
  h.tap("OpenspinnerObj");
  h.tap("TurnButton");
  h.advance(4.6);
  ASSERT_TRUE(h.active("WatchAdButton"));
  AdsDemo& ads = *h.app().world().findComponent<AdsDemo>();
  ASSERT_TRUE(h.advanceUntil([&] { return ads.rewardedAd && ads.rewardedAd->isLoaded(); }));
  int before = h.app().prefs().getInt("coin");
  h.tap("WatchAdButton");
  ASSERT_TRUE(h.advanceUntil([&] { return shown(h, "RewardedVideoAd"); }));
  auto& wheel = *h.app().world().findComponent<FortuneWheelManager>(true);
  EXPECT_TRUE(wheel._isStarted) << "the spin starts as the video starts";
  int prize = wheel::prizeForRestingAngle(wheel::restingAngle(wheel._finalAngle));
  h.advance(15.2);
  EXPECT_TRUE(shown(h, "RewardEarned"));
  h.tap("CloseAd");
  h.advance(4.7);  // the wheel, paused behind the video, turns and counts
  EXPECT_EQ(h.app().prefs().getInt("coin"), before + prize);
  EXPECT_TRUE(h.advanceUntil(
      [&] { return metric(server, "zarnimix_ad_rewarded_completions_total{unit=\"zarnimix-rewarded\"}") == 1; }));
  EXPECT_GE(metric(server, "zarnimix_ad_impressions_total{unit=\"zarnimix-banner\"}"), 1);
}

// A port that takes connections and never answers: an ad service too slow to serve.
class SilentService {
 public:
  SilentService() : port_(test::freeLoopbackPort()) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port_);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
  }
  ~SilentService() { ::close(fd_); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  uint16_t port_;
  int fd_;
};

TEST(HouseAdverts, WithoutNetworkFillOrAnAnsweringServiceTheVideoButtonSaysWhyAndComesBack) {
  test::ServerProcess server;
  ASSERT_TRUE(server.running());
  auto dir = test::makeTempDir("zx-ads-");
  std::ofstream(dir / "nofill.toml") << "[ads.units.zarnimix-rewarded]\nformat = \"rewarded\"\nfill_rate = 0.0\n"
                                        "[ads.units.zarnimix-interstitial]\nformat = \"interstitial\"\nfill_rate = 0.0\n";
  test::ServerProcess noFill({"--config", (dir / "nofill.toml").string()});
  ASSERT_TRUE(noFill.running()) << noFill.log();
  SilentService silent;
  struct Case {
    const char* why;
    bool internet;
    std::string web, adService;
    const char* message;
  };
  const Case cases[] = {
      {"the device has no internet", false, base(server), "", "Please connect your internet!"},
      {"the service has no advert for the unit", true, base(noFill), "", "Sorry, No Ads Available!"},
      {"the ad service does not answer in time", true, base(server), silent.url(), "Sorry, No Ads Available!"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.why);
    test::HarnessOptions o;
    o.webService = c.web;
    o.internet = c.internet;
    std::string adService = c.adService;
    o.settings = [adService](Settings& s) { s.adService = adService; };
    test::Harness h(o);
    openSingleResults(h);
    Ads_ForGameOver& ads = gameOverAds(h);
    ASSERT_TRUE(h.advanceUntil([&] { return h.active("rewardadObj"); }, 15000));
    // Wait until the video's load has ended one way or the other.
    ASSERT_TRUE(h.advanceUntil([&] { return ads.rewardedAd && !ads.rewardedAd->isLoading(); }, 15000));
    h.tap("rewardadObj");
    ASSERT_TRUE(h.advanceUntil([&] { return h.active("internetPanel"); }, 10000));
    EXPECT_EQ(h.text("internetPanel"), c.message);
    EXPECT_FALSE(shown(h, "RewardedVideoAd"));
    h.advance(2.1);
    EXPECT_FALSE(h.active("internetPanel")) << "shown for 2 s";
    EXPECT_TRUE(h.active("rewardadObj")) << "offered again";
    EXPECT_EQ(h.app().prefs().getInt("coin"), 1500);
  }
  std::filesystem::remove_all(dir);
}

TEST(HouseAdverts, NoVideoForTheWheelSaysSoAndReloadsTheMenu) {
  auto dir = test::makeTempDir("zx-ads-");
  std::ofstream(dir / "nofill.toml") << "[ads.units.zarnimix-rewarded]\nformat = \"rewarded\"\nfill_rate = 0.0\n";
  test::ServerProcess server({"--config", (dir / "nofill.toml").string()});
  ASSERT_TRUE(server.running()) << server.log();
  test::HarnessOptions o;
  o.webService = base(server);
  test::Harness h(o);
  h.closeRatePanel();
  h.app().prefs().setInt("UsedFreeWheel", 1);
  h.tap("OpenspinnerObj");
  {
    CurrentAppScope scope(h.app());
    PlayerFabManager::instance(h.app())->isUsedFreeWheel = true;
  }
  h.tap("ClosespinnerObj");
  h.tap("OpenspinnerObj");
  AdsDemo& ads = *h.app().world().findComponent<AdsDemo>();
  ASSERT_TRUE(h.advanceUntil([&] { return ads.rewardedAd && !ads.rewardedAd->isLoading(); }));
  h.tap("WatchAdButton");
  ASSERT_TRUE(h.advanceUntil([&] { return h.active("internetPanel"); }));
  EXPECT_EQ(h.text("internetPanel"), "Sorry, No Ads Available!");
  h.advance(2.1);
  EXPECT_FALSE(h.active("spinnerObj")) << "the menu scene was loaded again";
  EXPECT_TRUE(h.logged("ads: rewarded failed to load for zarnimix-rewarded: no fill"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zx
