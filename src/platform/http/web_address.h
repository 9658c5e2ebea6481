#pragma once
// Where the maker's web service is (version check, question bank, house adverts, analytics collector).
// It lives on the same port as the room service, so with nothing configured the app uses the server it
// plays on: the configured room service (http for ws://, https for wss://, same host and port), else the
// embedded default on 127.0.0.1:7750. "none" switches the web service off (no requests at all).
#include <string>

namespace zx {

constexpr const char* kEmbeddedWebBase = "http://127.0.0.1:7750";

// The base address (no trailing slash), or "none".
std::string webServiceBase(const std::string& configured, const std::string& roomServiceUrl);
inline bool webServiceOff(const std::string& base) { return base.empty() || base == "none"; }

// "host:port" or a URL, as given for a probe address, made a URL ("http://host:port/").
std::string probeUrl(const std::string& probe);

}  // namespace zx
