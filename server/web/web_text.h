#pragma once
// Small text helpers of the web service: query strings, JSON error answers.
#include <map>
#include <string>
#include <string_view>

#include "server/transport/http_handler.h"

namespace zx::server {

// "a=1&b=x%20y" -> {a: "1", b: "x y"}; '+' is a space; a name given twice keeps its last value.
std::map<std::string, std::string> parseQuery(std::string_view query);
// {"error": message} with the status.
HttpAnswer jsonError(int status, const std::string& message);

}  // namespace zx::server
