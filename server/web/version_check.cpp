/*
 * Decides a version request in a fixed order: JSON shape, the three required members, a configured
 * key, the app code, the key, the request type. The first step that fails answers through
 * refuse(), so each later step can rely on the earlier ones, and only a body that passes them all
 * gets the current version. Nothing is kept between calls.
 */
#include "server/web/version_check.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace zx::server {

namespace {

VersionCheckOutcome refuse(int status, const char* result, std::string message) {
  VersionCheckOutcome o;
  o.status = status;
  o.result = result;
  o.reason = message;
  o.body = nlohmann::json{{"code", std::to_string(status)}, {"message", message}}.dump();
  return o;
}

// A member that must be text; the app sends the type as the text "1", a number is taken as well.
bool textMember(const nlohmann::json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (it->is_string()) out = it->get<std::string>();
  else if (it->is_number_integer()) out = std::to_string(it->get<int64_t>());
  else return false;
  return true;
}

}  // namespace

bool sameSecret(std::string_view given, std::string_view expected) {
  unsigned char a[EVP_MAX_MD_SIZE], b[EVP_MAX_MD_SIZE];
  unsigned int na = 0, nb = 0;
  // Digests are equally long whatever the inputs' lengths, so one length serves the comparison; a
  // digest that fails counts as a mismatch.
  if (!EVP_Digest(given.data(), given.size(), a, &na, EVP_sha256(), nullptr) ||
      !EVP_Digest(expected.data(), expected.size(), b, &nb, EVP_sha256(), nullptr) || na != nb)
    return false;
  return CRYPTO_memcmp(a, b, na) == 0;
}

VersionCheckOutcome checkVersion(const WebSettings& s, std::string_view body) {
  // With exceptions off, malformed text gives a discarded value, which is no object, so it too
  // ends in the 400 below.
  auto j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object()) return refuse(400, "bad_request", "the body must be a JSON object");
  std::string code, key, type;
  if (!textMember(j, "app_code", code) || !textMember(j, "security_key", key) || !textMember(j, "type", type))
    return refuse(400, "bad_request", "app_code, security_key and type are required, as text");
  // Must come before the comparison: an empty configured key would match an empty security_key.
  if (s.securityKey.empty()) return refuse(503, "no_key_configured", "the service has no security key configured");
  if (code != s.appCode) return refuse(404, "unknown_app", "unknown app code");
  if (!sameSecret(key, s.securityKey)) return refuse(403, "wrong_key", "wrong security key");
  if (type != "1") return refuse(400, "bad_request", "unknown request type");
  VersionCheckOutcome o;
  o.result = "ok";
  o.body = nlohmann::json{{"code", "200"}, {"data", {{"version", s.currentVersion}}}}.dump();
  return o;
}

}  // namespace zx::server
