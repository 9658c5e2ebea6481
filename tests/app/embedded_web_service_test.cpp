// The embedded default also answers the maker's web API: the question bank, house adverts, the version
// check with the app's own version and key, and the analytics collector into the app's data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/embedded_room_service.h"
#include "server/socket_support.h"

namespace zx {
namespace {

TEST(EmbeddedWebService, TheEmbeddedServiceServesTheWebApiOfTheApp) {
  auto dir = test::makeTempDir("zx-embedded-web-");
  EmbeddedWebService web;
  web.questionBankFile = std::string(ZX_SOURCE_DIR) + "/assets/quiz/JSONTextEnglish.txt";
  web.creativesFile = std::string(ZX_SOURCE_DIR) + "/assets/ads/house_ads.json";
  web.analyticsDir = (dir / "collector").string();
  web.currentVersion = "0.1";
  web.securityKey = "kept-by-the-app";
  setEmbeddedWebService(web);
  uint16_t port = test::freeLoopbackPort();
  std::string error;
  ASSERT_TRUE(startEmbeddedRoomService({"127.0.0.1", port, "", ""}, error)) << error;
  std::string bank = test::httpGet(port, "/party-game-questions/JSONTextEnglish.txt");
  EXPECT_NE(bank.find(" 200 "), std::string::npos);
  EXPECT_GT(bank.size(), 1000u);
  std::string ad = test::httpGet(port, "/ads/v1/request?unit=zarnimix-interstitial");
  EXPECT_NE(ad.find("\"fill\":true"), std::string::npos) << ad;
  EXPECT_TRUE(std::filesystem::exists(dir / "collector" / "events.jsonl"));
  std::string metrics = test::httpGet(port, "/metrics");
  EXPECT_NE(metrics.find("zarnimix_ad_requests_total{unit=\"zarnimix-interstitial\",result=\"fill\"} 1"), std::string::npos);
  setEmbeddedWebService({});
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zx
