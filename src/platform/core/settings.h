#pragma once
// Deployment settings: where the services are and who the app is to them. They come from
// $XDG_CONFIG_HOME/zarnimix/zarnimix.toml, overridable on the command line. Secrets are never kept here in
// the clear: a setting names the environment variable or the file that holds them.
#include <string>

namespace zx {

struct Settings {
  // The maker's web API (version check, question bank, house adverts, analytics collector). Empty: the
  // server of the room service (the embedded one by default); "none": no web service at all.
  std::string webServiceBase;
  std::string roomServiceUrl;                             // empty: the embedded default
  std::string appId = "de.tovar.zarnimix";
  std::string region;  // empty: whatever region the room service serves
  std::string appLink = "market://details?id=de.tovar.zarnimix";  // the app's store page
  std::string storeId = "de.tovar.zarnimix";
  // Address whose answer counts as "the internet is reachable" (host:port or a URL); empty: the web
  // service's /healthz.
  std::string internetProbe;
  std::string adService;           // house adverts; empty: the web service; "none": no adverts
  std::string analyticsCollector;  // empty: the web service; "none": events stay on the device
  std::string bannerAdUnit = "zarnimix-banner";
  std::string interstitialAdUnit = "zarnimix-interstitial";
  std::string rewardedAdUnit = "zarnimix-rewarded";
  std::string mailRelayHost, mailRelayUser, mailTo;
  std::string mailFrom;    // the feedback mail's sender address
  std::string mailCaFile;  // trust this certificate file for the relay (empty: the system's)
  int mailRelayPort = 587;
  std::string mailPasswordEnv = "ZARNIMIX_MAIL_PASSWORD";  // name of the variable holding the relay password
  std::string mailPasswordFile;                            // or a file holding it
  std::string webKeyEnv = "ZARNIMIX_WEB_KEY";              // the web service security key, likewise
  std::string webKeyFile;
  // Desktop notifications: the bus (empty: the session bus; "none": off) and the folder of the user's service
  // manager units (empty: $XDG_CONFIG_HOME/systemd/user).
  std::string notificationBus;
  std::string reminderUnitDir;
};

}  // namespace zx
