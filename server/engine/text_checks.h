#pragma once
// Checks of the names clients send (room names, nicknames, property keys, scene names) and safe
// quoting of client text in log lines.
#include <string>
#include <string_view>

#include "platform/net/wire/value.h"

namespace zx::server {

// Empty when `s` is an acceptable name of at most maxBytes bytes, else why not ("room name is longer
// than 64 bytes"). Names are UTF-8 without control characters; `allowEmpty` for optional names.
std::string checkName(std::string_view s, size_t maxBytes, const char* what, bool allowEmpty = false);
// Empty when every string inside the value (nested ones and table keys included) is valid UTF-8, else
// why not ("event content: a string is not valid UTF-8").
std::string checkText(const wire::Value& v, const char* what);
// The text in double quotes with control characters, quotes and backslashes escaped, cut at 200 bytes.
std::string quoted(std::string_view s);

}  // namespace zx::server
