#pragma once
// The security key the app shows the maker's web service (the version check). It is never in the
// settings file: it comes from the file the settings name (web_key_file, its first line), else from the
// environment variable they name (web_key_env, ZARNIMIX_WEB_KEY by default). With neither, an app that
// uses its embedded web service makes a key of its own once and keeps it beside its data (readable by
// the user only), so the embedded service and the app agree without a key built into the program.
#include <string>

namespace zx {

struct Settings;

struct WebKey {
  std::string key;    // empty: none known
  std::string error;  // why a named file could not be read
};

// `dataDir` is the app's data folder (empty: it keeps nothing on disk); `embedded`: the app uses its
// embedded web service.
WebKey webSecurityKey(const Settings& settings, const std::string& dataDir, bool embedded);

}  // namespace zx
