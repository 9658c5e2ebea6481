// The maker's web service without sockets: the version check's rules, house adverts (fill rate,
// frequency cap, reports counted once), and the analytics collector's store (nothing doubled, nothing
// acknowledged before it is on disk, the numbers kept across a restart and a rotation, a torn line cut).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>

#include "server/socket_support.h"
#include "server/web/analytics_collector.h"
#include "server/web/house_ads.h"
#include "server/web/version_check.h"
#include "server/web/web_service.h"

namespace zx::server {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Drives the services as plain objects: a string or an HttpRequest goes in, and the tests compare
// the status, the JSON body, the counters and the stored files. Time comes from lambdas, so the
// advert tests jump hours by changing `now`, while the collector and the router stay at one fixed
// instant. Those two answer through a callback, so their helpers wait on a promise; each request
// is therefore answered before the next is sent or the files are read.
std::string versionBody(const std::string& code, const std::string& key, const std::string& type = "\"1\"") {
  return "{\"app_code\": \"" + code + "\",\"security_key\": \"" + key + "\",\"type\": " + type + "}";
}

TEST(VersionCheckRules, AnswersTheCurrentVersionOnlyToTheRightAppAndKey) {
  WebSettings s;
  s.securityKey = "k3y-of-the-maker";
  s.currentVersion = "0.2";
  struct Case {
    const char* why;
    std::string body;
    int status;
    const char* result;
  };
  // The type is passed as raw JSON text, which is how one row sends the string "1" and another the
  // number 1. The two wrong keys catch a comparison that stops early: one differs only at the end,
  // the other is a mere prefix.
  const Case cases[] = {
      {"the app's own request", versionBody("Zarn001", "k3y-of-the-maker"), 200, "ok"},
      {"a key that differs in its last letter", versionBody("Zarn001", "k3y-of-the-makes"), 403, "wrong_key"},
      {"a key that is the right one's start", versionBody("Zarn001", "k3y"), 403, "wrong_key"},
      {"another app", versionBody("Other01", "k3y-of-the-maker"), 404, "unknown_app"},
      {"the type as a number is taken", versionBody("Zarn001", "k3y-of-the-maker", "1"), 200, "ok"},
      {"another request type", versionBody("Zarn001", "k3y-of-the-maker", "\"2\""), 400, "bad_request"},
      {"no key at all", "{\"app_code\": \"Zarn001\",\"type\": \"1\"}", 400, "bad_request"},
      {"not JSON", "app_code=Zarn001", 400, "bad_request"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.why);
    auto o = checkVersion(s, c.body);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.result, c.result);
    // Refusals are parsed too, so each must be JSON that repeats its HTTP status as a string, such
    // as "403".
    auto j = json::parse(o.body);
    EXPECT_EQ(j["code"], std::to_string(c.status));
    if (c.status == 200) {
      EXPECT_EQ(j["data"]["version"], "0.2");
    }
  }
  s.securityKey.clear();
  EXPECT_EQ(checkVersion(s, versionBody("Zarn001", "")).result, "no_key_configured")
      << "a service without a key answers nobody, not everybody";
}

// The draw is an argument, so nothing here is random. An advert fills when the draw is strictly
// below the rate: 0.49 fills at 0.5, while 0.5 does not, and a rate of 0.0 refuses even a draw of
// 0.0. A cap of 0 means no cap, as the first row fills after 99 shown; with a cap of 3, the count
// 2 still fills and 3 is capped.
TEST(HouseAdRules, FillRateAndFrequencyCapDecide) {
  struct Case {
    const char* why;
    AdUnitSettings unit;
    int shown;
    double draw;
    AdDecision decision;
  };
  const Case cases[] = {
      {"always filled", {"banner", 1.0, 0, 0}, 99, 0.999, AdDecision::Fill},
      {"half filled: a low draw fills", {"banner", 0.5, 0, 0}, 0, 0.49, AdDecision::Fill},
      {"half filled: a high draw does not", {"banner", 0.5, 0, 0}, 0, 0.5, AdDecision::NoFill},
      {"never filled", {"banner", 0.0, 0, 0}, 0, 0.0, AdDecision::NoFill},
      {"under the cap", {"interstitial", 1.0, 3, 0}, 2, 0.1, AdDecision::Fill},
      {"at the cap", {"interstitial", 1.0, 3, 0}, 3, 0.1, AdDecision::Capped},
  };
  for (auto& c : cases) EXPECT_EQ(decideAd(c.unit, c.shown, c.draw), c.decision) << c.why;
}

struct HouseAdServing : ::testing::Test {
  int64_t now = 1'000'000'000;
  WebSettings settings = [] {
    WebSettings s;
    s.adUnits["capped"] = {"interstitial", 1.0, 2, 0};
    return s;
  }();
  // Declared after `now` and `settings` because members are built in that order. The clock lambda
  // reads `now` through `this`, so a test that changes `now` moves the time the service sees.
  HouseAds ads{settings, [this] { return now; }};
  void SetUp() override {
    std::ifstream in(std::string(ZX_SOURCE_DIR) + "/assets/ads/house_ads.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty string means the creatives loaded. A fatal failure in SetUp keeps the test body
    // from running without them.
    ASSERT_EQ(ads.loadCreatives(text), "");
  }
  // A request that gets no advert still answers 200; the "fill" field tells the two apart, so
  // callers must check it before they read a creative.
  json fill(const std::string& query) {
    HttpAnswer a = ads.request(query, "127.0.0.1:5000");
    EXPECT_EQ(a.status, 200) << a.body;
    return json::parse(a.body);
  }
};

TEST_F(HouseAdServing, ARequestGetsACreativeOfItsUnitsFormatAndEachReportCountsOnce) {
  json a = fill("unit=zarnimix-rewarded&format=rewarded&install=abc12345");
  // Fatal, because the lines below read the creative and the id of this advert.
  ASSERT_TRUE(a["fill"]);
  EXPECT_EQ(a["format"], "rewarded");
  EXPECT_EQ(a["reward"]["amount"], 500);
  EXPECT_FALSE(a["creative"]["shots"].empty());
  EXPECT_FALSE(a["creative"].contains("formats")) << "the serving details stay on the server";
  std::string report = json{{"ad_id", a["ad_id"]}, {"event", "impression"}}.dump();
  EXPECT_EQ(ads.report(report).body, "{\"counted\":true}");
  EXPECT_EQ(ads.report(report).body, "{\"counted\":false,\"reason\":\"duplicate\"}");
  EXPECT_EQ(ads.report(json{{"ad_id", a["ad_id"]}, {"event", "completed"}}.dump()).status, 200);
  const auto* c = ads.counters("zarnimix-rewarded");
  // One fill and two impression reports leave a single impression, so the duplicate was answered
  // but not counted.
  EXPECT_EQ(c->fills, 1u);
  EXPECT_EQ(c->impressions, 1u);
  EXPECT_EQ(c->completions, 1u);
  EXPECT_NE(ads.metrics().find("zarnimix_ad_rewarded_completions_total{unit=\"zarnimix-rewarded\"} 1"), std::string::npos);

  // This id gets 400 first, which shows the server knows it; after the clock moves, the same id
  // gets 404 like the made-up one.
  json banner = fill("unit=zarnimix-banner&install=abc12345");
  EXPECT_EQ(ads.report(json{{"ad_id", banner["ad_id"]}, {"event", "completed"}}.dump()).status, 400)
      << "only a rewarded advert is completed";
  EXPECT_EQ(ads.report(json{{"ad_id", "made-up"}, {"event", "click"}}.dump()).status, 404);
  // The clock is in milliseconds, so this is two hours.
  now += 2 * 3600 * 1000;
  EXPECT_EQ(ads.report(json{{"ad_id", banner["ad_id"]}, {"event", "click"}}.dump()).status, 404) << "too late";
}

// The unit's cap is 2, so the third request of the same installation within the hour is refused
// with a reason.
TEST_F(HouseAdServing, TheCapCountsPerInstallationAndHourAndUnknownUnitsAreRefused) {
  EXPECT_TRUE(fill("unit=capped&install=aaaaaaaa")["fill"]);
  EXPECT_TRUE(fill("unit=capped&install=aaaaaaaa")["fill"]);
  json third = fill("unit=capped&install=aaaaaaaa");
  EXPECT_FALSE(third["fill"]);
  EXPECT_EQ(third["reason"], "frequency_cap");
  EXPECT_TRUE(fill("unit=capped&install=bbbbbbbb")["fill"]) << "another installation has its own count";
  now += 3600 * 1000;
  EXPECT_TRUE(fill("unit=capped&install=aaaaaaaa")["fill"]) << "a new hour";
  EXPECT_EQ(ads.request("unit=nope", "p:1").status, 404);
  // The unit exists but its format does not match, which is a 400 and not the 404 of an unknown
  // unit.
  EXPECT_EQ(ads.request("unit=zarnimix-banner&format=rewarded", "p:1").status, 400);
  // Of the five requests to this unit only the third met the cap.
  EXPECT_EQ(ads.counters("capped")->capped, 1u);
}

// A collector on a folder of its own; replies are waited for (they come from the store's writer).
struct Collector {
  fs::path dir = test::makeTempDir("zx-analytics-");
  WebSettings settings;
  std::unique_ptr<AnalyticsCollector> c;
  // The default is 64 MiB, far above what these tests write, so files rotate by size only when a
  // test passes a small limit.
  explicit Collector(uint64_t rotateBytes = 64ull << 20) {
    settings.analyticsDir = dir.string();
    settings.rotateBytes = rotateBytes;
    restart();
  }
  // The collector goes first, so that it no longer works in the folder when the folder is removed.
  ~Collector() {
    c.reset();
    fs::remove_all(dir);
  }
  // The old collector is destroyed before the new one is built; a plain assignment would have both
  // alive on the same folder for a moment. What the new one knows must then come from the files.
  void restart() {
    c.reset();
    c = std::make_unique<AnalyticsCollector>(settings, [] { return int64_t(1'800'000'000'000); });
    EXPECT_EQ(c->open(), "");
  }
  // Blocks until the callback runs, which is why the lambda may capture the local promise by
  // reference. The callback must come exactly once: a second set_value would throw, and none at
  // all would hang the test.
  HttpAnswer post(const std::string& body) {
    std::promise<HttpAnswer> p;
    HttpRequest r;
    r.method = "POST";
    r.body = body;
    c->handle(r, [&](HttpAnswer a) { p.set_value(std::move(a)); });
    return p.get_future().get();
  }
  // Both ends are included: 1 to 5 gives five events, with times 1001 to 1005.
  static std::string batch(const std::string& install, int64_t from, int64_t to) {
    json events = json::array();
    for (int64_t s = from; s <= to; ++s) events.push_back({{"seq", s}, {"name", "RPS_SinglePlayer"}, {"time_ms", 1000 + s}});
    return json{{"installation_id", install}, {"app_version", "0.1"}, {"events", events}}.dump();
  }
  // Every stored line, from every file of the folder.
  std::vector<json> stored() const {
    std::vector<json> out;
    // The directory order is unspecified, so with several files the lines need not come in the
    // order they were stored. A broken line makes json::parse throw, so reading also checks that
    // each line is whole.
    for (auto& f : fs::directory_iterator(dir)) {
      if (f.path().extension() != ".jsonl") continue;
      std::ifstream in(f.path());
      for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    }
    return out;
  }
};

TEST(AnalyticsCollector, ABatchSentAgainIsAcknowledgedButNotStoredTwice) {
  Collector col;
  auto first = json::parse(col.post(Collector::batch("install-1", 1, 5)).body);
  EXPECT_EQ(first["accepted"], 5);
  EXPECT_EQ(first["acknowledged_through"], 5);
  // The answer was lost; the app sends the same events and a few more.
  auto again = json::parse(col.post(Collector::batch("install-1", 1, 8)).body);
  // 1 to 5 are stored already, so of 1 to 8 only 6, 7 and 8 are new.
  EXPECT_EQ(again["accepted"], 3);
  EXPECT_EQ(again["duplicates"], 5);
  EXPECT_EQ(col.stored().size(), 8u);
  EXPECT_EQ(json::parse(col.post(Collector::batch("install-2", 1, 2)).body)["accepted"], 2)
      << "numbers are per installation";
  // A restart rebuilds what each installation has stored.
  col.restart();
  // 6 to 8 are known from the files and only 9 is new, which makes 8 + 2 + 1 = 11 lines in all.
  EXPECT_EQ(json::parse(col.post(Collector::batch("install-1", 6, 9)).body)["accepted"], 1);
  EXPECT_EQ(col.stored().size(), 11u);
  auto line = col.stored().front();
  EXPECT_EQ(line["installation_id"], "install-1");
  EXPECT_EQ(line["name"], "RPS_SinglePlayer");
  EXPECT_TRUE(line.contains("received_ms") && line.contains("time_ms") && line.contains("app_version"));
}

TEST(AnalyticsCollector, RotatedFilesKeepTheirEventsAndTheNumbersSurviveARestart) {
  // A limit of 4096 bytes makes a hundred events, sent in ten batches, spread over at least three
  // files.
  Collector col(4096);
  for (int i = 0; i < 10; ++i) col.post(Collector::batch("install-r", i * 10 + 1, i * 10 + 10));
  int files = 0;
  for (auto& f : fs::directory_iterator(col.dir)) files += f.path().extension() == ".jsonl";
  EXPECT_GT(files, 2) << "rotated by size";
  EXPECT_EQ(col.stored().size(), 100u);
  col.restart();
  auto answer = json::parse(col.post(Collector::batch("install-r", 91, 100)).body);
  EXPECT_EQ(answer["accepted"], 0) << "the events of rotated files are still known after a restart";
  EXPECT_EQ(answer["duplicates"], 10);
}

TEST(AnalyticsCollector, ATornLastLineIsCutAndBadBatchesAreRefused) {
  Collector col;
  col.post(Collector::batch("install-t", 1, 3));
  // Closes the collector before the test writes to its file. The appended text has neither a
  // closing brace nor a newline, like a write that was interrupted.
  col.c.reset();
  std::ofstream(col.dir / "events.jsonl", std::ios::app) << "{\"received_ms\":1,\"installation_id\":\"inst";
  col.restart();
  // Had the fragment stayed, parsing it would throw here.
  EXPECT_EQ(col.stored().size(), 3u);
  EXPECT_EQ(json::parse(col.post(Collector::batch("install-t", 4, 4)).body)["accepted"], 1);
  EXPECT_EQ(col.stored().size(), 4u) << "the new line did not join the torn one";

  struct Case {
    const char* why;
    std::string body;
  };
  // The batches that name the installation use numbers above the stored 4, so they cannot pass as
  // duplicates and must be refused for their own fault.
  const Case bad[] = {
      {"not JSON", "events"},
      {"no installation", json{{"app_version", "0.1"}, {"events", json::array({{{"seq", 1}, {"name", "x"}, {"time_ms", 1}}})}}.dump()},
      {"falling numbers", json{{"installation_id", "install-t"}, {"app_version", "0.1"},
                                {"events", json::array({{{"seq", 5}, {"name", "a"}, {"time_ms", 1}},
                                                        {{"seq", 4}, {"name", "b"}, {"time_ms", 1}}})}}.dump()},
      {"a name with a quote", json{{"installation_id", "install-t"}, {"app_version", "0.1"},
                                    {"events", json::array({{{"seq", 9}, {"name", "a\"b"}, {"time_ms", 1}}})}}.dump()},
      {"no events", json{{"installation_id", "install-t"}, {"app_version", "0.1"}, {"events", json::array()}}.dump()},
  };
  for (auto& c : bad) EXPECT_EQ(col.post(c.body).status, 400) << c.why;
  // A bad batch is refused whole: in the falling pair, event 5 comes first and is new, yet it is
  // not stored.
  EXPECT_EQ(col.stored().size(), 4u);
}

TEST(WebRouter, RoutesByPathAndMethodAndCountsEveryAnswer) {
  auto dir = test::makeTempDir("zx-web-");
  WebSettings s;
  s.analyticsDir = (dir / "a").string();
  s.securityKey = "key";
  s.questionBankFile = std::string(ZX_SOURCE_DIR) + "/assets/quiz/JSONTextEnglish.txt";
  s.creativesFile = std::string(ZX_SOURCE_DIR) + "/assets/ads/house_ads.json";
  WebService web(s, [] { return int64_t(1'800'000'000'000); });
  ASSERT_EQ(web.start(), "");
  // Splits the target as a server would: "/ads/v1/request?unit=zarnimix-banner" becomes the path
  // "/ads/v1/request" and the query "unit=zarnimix-banner". Without a question mark, substr takes
  // the whole path and the query stays empty.
  auto call = [&](const std::string& method, const std::string& path, const std::string& body = "") {
    HttpRequest r;
    r.method = method;
    size_t q = path.find('?');
    r.path = path.substr(0, q);
    if (q != std::string::npos) r.query = path.substr(q + 1);
    r.body = body;
    std::promise<HttpAnswer> p;
    web.handle(r, [&](HttpAnswer a) { p.set_value(std::move(a)); });
    return p.get_future().get();
  };
  EXPECT_EQ(call("POST", "/app_versions/get_version", versionBody("Zarn001", "key")).status, 200);
  // A known path with the wrong method is 405; only a path that no endpoint has is 404.
  EXPECT_EQ(call("GET", "/app_versions/get_version").status, 405);
  HttpAnswer bank = call("GET", "/party-game-questions/JSONTextEnglish.txt");
  EXPECT_EQ(bank.status, 200);
  EXPECT_GT(bank.body.size(), 1000u);
  EXPECT_EQ(call("GET", "/ads/v1/request?unit=zarnimix-banner").status, 200);
  EXPECT_EQ(call("GET", "/analytics/v1/events").status, 405);
  EXPECT_EQ(call("GET", "/nothing-here").status, 404);
  std::string m = web.metrics();
  // The refused GET is still counted under its endpoint, while a path that matches nothing goes
  // under the label "unknown" and not under its own text.
  EXPECT_NE(m.find("zarnimix_web_requests_total{endpoint=\"version_check\",status=\"405\"} 1"), std::string::npos) << m;
  EXPECT_NE(m.find("zarnimix_version_checks_total{result=\"ok\"} 1"), std::string::npos);
  EXPECT_NE(m.find("zarnimix_web_requests_total{endpoint=\"unknown\",status=\"404\"} 1"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zx::server
