#pragma once
// The version check of the menu: when the menu starts, the app asks the maker's web service for the
// current version (POST /app_versions/get_version with the app's code and security key); an answer
// with code "200" naming another version than the installed one asks for the menu's update prompt
// (`showPromptOnce`, filled in by the app's wiring: shown once per run of the app, the flag living on the
// long-lived sound player). Failures only reach the debug log.
#include <functional>
#include <string>

#include "platform/core/object.h"

namespace zx {

// The request body exactly as the web service expects it: {"app_code": "…","security_key": "…","type": "1"}
std::string versionRequestBody(const std::string& appCode, const std::string& securityKey, int type);

// What an answer means: the version it names when its code is "200", nothing otherwise.
struct VersionAnswer {
  bool understood = false;  // JSON with code "200" and data.version
  std::string version;
};
VersionAnswer readVersionAnswer(const std::string& body);

class AppUpdateApi : public Component {
 public:
  std::string URL;  // the web service base address followed by /app_versions/get_version
  std::string appCode = "Zarn001";
  std::string securityKey;
  int type = 1;
  std::string jsonString;
  std::string getVersionFromResponse;
  std::function<void()> showPromptOnce;

  void awake() override;
  void start() override;

 private:
  Routine check();
};

}  // namespace zx
