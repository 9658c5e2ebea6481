#pragma once
// The app's secrets, never in the settings file and never logged: each comes from the file the settings
// name (its first line), else from the environment variable they name.
// - The web service's security key (web_key_file, web_key_env = ZARNIMIX_WEB_KEY). With neither, an app
//   that uses its embedded web service makes a key of its own once and keeps it beside its data
//   (readable by the user only), so the embedded service and the app agree without a key built into
//   the program.
// - The mail relay's password (mail_password_file, mail_password_env = ZARNIMIX_MAIL_PASSWORD).
#include <string>

namespace zx {

struct Settings;

struct WebKey {
  std::string key;    // empty: none known
  std::string error;  // why a named file could not be read
};
// A secret from `file` (its first line) or, when no file is named, the variable `envName`.
WebKey secretFrom(const std::string& file, const std::string& envName, const char* what);
WebKey mailRelayPassword(const Settings& settings);

// `dataDir` is the app's data folder (empty: it keeps nothing on disk); `embedded`: the app uses its
// embedded web service.
WebKey webSecurityKey(const Settings& settings, const std::string& dataDir, bool embedded);

}  // namespace zx
