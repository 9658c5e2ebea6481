/*
 * Asks the web service for the current version and calls the prompt callback when it differs from
 * the running build. awake() prepares the address and key, then start() launches check(), which
 * posts the request, waits for the answer and compares. An empty address, a failed request or an
 * answer that is not understood ends the check without a prompt.
 */
#include "services/app_update_api.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>

#include "version/version.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/http/http.h"
#include "platform/http/web_address.h"
#include "platform/prefs/prefs.h"
#include "services/secrets.h"

namespace zx {

std::string versionRequestBody(const std::string& appCode, const std::string& securityKey, int type) {
  using nlohmann::json;
  // Each value goes through json::dump() so quotes and backslashes are escaped; the number is
  // turned into a string first, so 1 is sent as "1".
  return "{\"app_code\": " + json(appCode).dump() + ",\"security_key\": " + json(securityKey).dump() +
         ",\"type\": " + json(std::to_string(type)).dump() + "}";
}

VersionAnswer readVersionAnswer(const std::string& body) {
  // With exceptions off, malformed JSON gives a discarded value, which fails the is_object() test
  // below.
  auto j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object() || !j.contains("code")) return {};
  const auto& code = j["code"];
  // The code may be a string or a number: 200 and "200" both pass, while 200.0 dumps as "200.0"
  // and is rejected.
  std::string text = code.is_string() ? code.get<std::string>() : code.is_number() ? code.dump() : "";
  if (text != "200" || !j.contains("data") || !j["data"].is_object() || !j["data"].contains("version")) return {};
  const auto& v = j["data"]["version"];
  return {true, v.is_string() ? v.get<std::string>() : v.dump()};
}

void AppUpdateApi::awake() {
  const Settings& s = app().settings();
  std::string base = webServiceBase(s.webServiceBase, s.roomServiceUrl);
  URL = webServiceOff(base) ? "" : base + "/app_versions/get_version";
  const std::string& store = app().prefs().path();
  std::string dataDir = store.empty() ? "" : std::filesystem::path(store).parent_path().string();
  WebKey key = webSecurityKey(s, dataDir, base == kEmbeddedWebBase);
  if (!key.error.empty()) logError("version check: " + key.error);
  securityKey = key.key;
}

void AppUpdateApi::start() { startRoutine(check()); }

namespace {
struct Pending {
  bool done = false;
  HttpResponse response;
};
}  // namespace

Routine AppUpdateApi::check() {
  if (URL.empty()) co_return;
  // Shared with the HTTP callback, so an answer arriving after this routine has ended still writes
  // to live memory.
  auto pending = std::make_shared<Pending>();
  app().http().post(URL, {{"Accept", "application/json"}, {"Content-Type", "application/json"}},
                    versionRequestBody(appCode, securityKey, type), [pending](const HttpResponse& r) {
                      pending->response = r;
                      pending->done = true;
                    });
  const Pending* p = pending.get();
  co_await waitUntil([p] { return p->done; });
  const HttpResponse& r = pending->response;
  if (!r.error.empty() || r.status < 200 || r.status >= 300) {
    logLine("version check: " + (r.error.empty() ? "HTTP " + std::to_string(r.status) + " " + r.body.substr(0, 200) : r.error));
    co_return;
  }
  jsonString = r.body;
  VersionAnswer answer = readVersionAnswer(jsonString);
  if (!answer.understood) co_return;
  getVersionFromResponse = answer.version;
  // This is plain string inequality, not an ordering: with 1.3 installed, an answer of 1.2 prompts
  // too.
  if (getVersionFromResponse == build::version()) {
    logLine("You are already used updated version");
    co_return;
  }
  if (showPromptOnce) showPromptOnce();
}

}  // namespace zx
