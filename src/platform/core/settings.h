#pragma once
// Deployment settings: where the services are and who the app is to them. They come from
// $XDG_CONFIG_HOME/zarnimix/zarnimix.toml, overridable on the command line. Secrets are never kept here in
// the clear: a setting names the environment variable or the file that holds them.
//
// Adding a setting is a field in Settings and one row in settingKeys(); a secret is a SecretSource field,
// which the file fills from the keys NAME_env and NAME_file. The file may hold only the keys listed
// there, each of its type; a key that looks like a secret is refused by name wherever it stands.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zx {

// Where a secret is found: a file (when named), else an environment variable.
struct SecretSource {
  std::string env;   // name of the environment variable
  std::string file;  // a file whose content (less a final line break) is the secret
};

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
  SecretSource mailPassword{"ZARNIMIX_MAIL_PASSWORD", ""};  // the mail relay's password
  SecretSource webKey{"ZARNIMIX_WEB_KEY", ""};              // the web service's security key
  // Desktop notifications: the bus (empty: the session bus; "none": off) and the folder of the user's
  // service manager units (empty: $XDG_CONFIG_HOME/systemd/user).
  std::string notificationBus;
  std::string reminderUnitDir;
};

// One key of the settings file and the field it fills.
struct SettingKey {
  using Field = std::variant<std::string Settings::*, int Settings::*, SecretSource Settings::*>;
  const char* name;  // for a secret: the stem of its two keys, NAME_env and NAME_file
  Field field;
  int minimum = 0, maximum = 0;  // the range of a whole-number setting
};

// Every setting the file may hold.
inline const std::vector<SettingKey>& settingKeys() {
  static const std::vector<SettingKey> keys = {
      {"web_service_base", &Settings::webServiceBase},
      {"room_service_url", &Settings::roomServiceUrl},
      {"app_id", &Settings::appId},
      {"region", &Settings::region},
      {"app_link", &Settings::appLink},
      {"store_id", &Settings::storeId},
      {"internet_probe", &Settings::internetProbe},
      {"ad_service", &Settings::adService},
      {"analytics_collector", &Settings::analyticsCollector},
      {"banner_ad_unit", &Settings::bannerAdUnit},
      {"interstitial_ad_unit", &Settings::interstitialAdUnit},
      {"rewarded_ad_unit", &Settings::rewardedAdUnit},
      {"mail_relay_host", &Settings::mailRelayHost},
      {"mail_relay_user", &Settings::mailRelayUser},
      {"mail_to", &Settings::mailTo},
      {"mail_from", &Settings::mailFrom},
      {"mail_ca_file", &Settings::mailCaFile},
      {"mail_relay_port", &Settings::mailRelayPort, 1, 65535},
      {"mail_password", &Settings::mailPassword},
      {"web_key", &Settings::webKey},
      {"notification_bus", &Settings::notificationBus},
      {"reminder_unit_dir", &Settings::reminderUnitDir},
  };
  return keys;
}

// Whether a key's name says it holds a secret (a password, secret, token, credential or key), so that a
// secret under an unexpected name is refused as one rather than merely as unknown. The keys that name
// where a secret is (NAME_env, NAME_file) do not.
bool looksLikeSecret(std::string_view key);

// Reads a secret; nullopt when it is not set, or cannot be read (the reason in *error, never the secret).
std::optional<std::string> readSecret(const SecretSource& source, std::string* error = nullptr);

}  // namespace zx
