#pragma once
// Deployment settings: where the services are and who the app is to them. They come from
// $XDG_CONFIG_HOME/zarnimix/zarnimix.toml, overridable on the command line. Secrets are never kept here in
// the clear: a setting names the environment variable or the file that holds them.
#include <string>

namespace zx {

struct Settings {
  std::string webServiceBase = "http://127.0.0.1:7751";  // the maker's web API (version check, question bank)
  std::string roomServiceUrl;                             // empty: the embedded default
  std::string appId = "de.tovar.zarnimix";
  std::string region;  // empty: whatever region the room service serves
  std::string appLink = "market://details?id=de.tovar.zarnimix";  // the app's store page
  std::string storeId = "de.tovar.zarnimix";
  std::string internetProbe = "127.0.0.1:7750";  // host:port that counts as "the internet is reachable"
  std::string bannerAdUnit, interstitialAdUnit, rewardedAdUnit;
  std::string mailRelayHost, mailRelayUser, mailTo;
  int mailRelayPort = 587;
  std::string mailPasswordEnv = "ZARNIMIX_MAIL_PASSWORD";  // name of the variable holding the relay password
  std::string mailPasswordFile;                            // or a file holding it
  std::string webKeyEnv = "ZARNIMIX_WEB_KEY";              // the web service security key, likewise
  std::string webKeyFile;
};

}  // namespace zx
