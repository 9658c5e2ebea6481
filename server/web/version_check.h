#pragma once
// The version check (POST /app_versions/get_version): the app names its code and the security key
// agreed with the service; the answer names the current version. Decided here without I/O.
#include <string>
#include <string_view>

#include "server/web/web_settings.h"

namespace zx::server {

struct VersionCheckOutcome {
  int status = 200;
  std::string body;     // JSON
  std::string result;   // "ok", "wrong_key", "unknown_app", "bad_request", "no_key_configured"
  std::string reason;   // for the log, empty when answered
};

VersionCheckOutcome checkVersion(const WebSettings& settings, std::string_view body);

// Compares two secrets in time that does not depend on where they differ (nor on the stored one's
// length): both are hashed and the digests compared in constant time.
bool sameSecret(std::string_view given, std::string_view expected);

}  // namespace zx::server
