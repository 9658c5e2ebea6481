/*
 * Turns the configured addresses into the base that web requests start from. An explicit setting
 * wins over the room service's address, and the embedded default applies only when both are empty.
 */
#include "platform/http/web_address.h"

namespace zx {

namespace {
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '/' || s.back() == ' ')) s.pop_back();
  // A setting of nothing but slashes and spaces ends up empty, which webServiceOff counts as off
  // too.
  return s;
}
}  // namespace

std::string webServiceBase(const std::string& configured, const std::string& roomServiceUrl) {
  if (!configured.empty()) return configured == "none" ? "none" : trimmed(configured);
  if (roomServiceUrl.empty()) return kEmbeddedWebBase;
  std::string scheme;
  size_t rest = 0;
  if (roomServiceUrl.rfind("ws://", 0) == 0) {
    scheme = "http://";
    rest = 5;
  } else if (roomServiceUrl.rfind("wss://", 0) == 0) {
    scheme = "https://";
    rest = 6;
  } else {
    return "none";  // the in-memory transport of tests, or something unknown: no web service behind it
  }
  size_t end = roomServiceUrl.find_first_of("/?#", rest);
  std::string host = roomServiceUrl.substr(rest, end == std::string::npos ? std::string::npos : end - rest);
  if (host.empty()) return "none";
  return scheme + host;
}

std::string probeUrl(const std::string& probe) {
  if (probe.find("://") != std::string::npos) return probe;
  return "http://" + probe + "/";
}

}  // namespace zx
