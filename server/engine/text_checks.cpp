/*
 * Screens client text and makes it printable. The two checks return a reason built from the
 * caller's label, or an empty string for acceptance, and stop at the first problem they meet.
 */
#include "server/engine/text_checks.h"

#include <cstdio>

#include "platform/net/wire/utf8.h"

namespace zx::server {

std::string checkName(std::string_view s, size_t maxBytes, const char* what, bool allowEmpty) {
  if (s.empty()) return allowEmpty ? "" : std::string(what) + " is empty";
  if (s.size() > maxBytes) return std::string(what) + " is longer than " + std::to_string(maxBytes) + " bytes";
  if (!wire::validUtf8(s)) return std::string(what) + " is not valid UTF-8";
  // The cast matters where char is signed: bytes of multi-byte characters, 0x80 and up, would be
  // negative and count as control characters.
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::string(what) + " contains a control character";
  return "";
}

std::string checkText(const wire::Value& v, const char* what) {
  using T = wire::Value::Type;
  switch (v.type()) {
    case T::String:
      return wire::validUtf8(v.asString()) ? "" : std::string(what) + ": a string is not valid UTF-8";
    case T::Array:
      // Recursion goes depth first and passes the first inner reason up unchanged.
      for (auto& e : v.asArray())
        if (auto p = checkText(e, what); !p.empty()) return p;
      return "";
    case T::Table:
      for (auto& [k, e] : v.asTable()) {
        if (!wire::validUtf8(k)) return std::string(what) + ": a table key is not valid UTF-8";
        if (auto p = checkText(e, what); !p.empty()) return p;
      }
      return "";
    default: return "";
  }
}

std::string quoted(std::string_view s) {
  std::string out = "\"";
  size_t n = 0;
  for (char c : s) {
    // The limit counts input bytes, before escaping: byte 201 becomes "...", while 200 newlines,
    // each written as \x0a, still give 800 characters.
    if (++n > 200) {
      out += "...";
      break;
    }
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", unsigned(u));
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace zx::server
