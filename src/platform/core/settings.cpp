/*
 * Judges from a key's name whether it holds a secret, and fetches secrets from the file or
 * environment variable that a SecretSource names.
 */
#include "platform/core/settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace zx {

bool looksLikeSecret(std::string_view key) {
  // Words that mark a secret wherever they stand ("relaypassword", "AuthToken"), and short ones that do
  // only as a word of their own ("web_key", not "monkey").
  static const std::string_view anywhere[] = {"password", "passwd", "passphrase", "secret", "token", "credential",
                                              "apikey", "privatekey"};
  static const std::string_view asWord[] = {"key", "pwd", "pass"};
  std::vector<std::string> words;
  std::string word;
  char previous = 0;
  for (char c : key) {
    bool upper = std::isupper(static_cast<unsigned char>(c));
    // A capital starts a new word only after a small letter or digit: "webKey" gives "web" and
    // "key", while "APIKey" stays one word, "apikey".
    bool startsCamelWord = upper && (std::islower(static_cast<unsigned char>(previous)) ||
                                     std::isdigit(static_cast<unsigned char>(previous)));
    if (c == '_' || c == '-' || c == '.' || c == ' ' || startsCamelWord)
      if (!word.empty()) words.push_back(std::exchange(word, {}));
    if (std::isalnum(static_cast<unsigned char>(c))) word += char(std::tolower(static_cast<unsigned char>(c)));
    previous = c;
  }
  if (!word.empty()) words.push_back(word);
  // NAME_env and NAME_file say where a secret is, not what it is.
  if (!words.empty() && (words.back() == "env" || words.back() == "file")) return false;
  // The words are joined without separators to catch terms that span them: "api_keys" has no word
  // "key", but "apikeys" contains "apikey".
  std::string joined;
  for (auto& w : words) {
    joined += w;
    for (auto s : asWord)
      if (w == s) return true;
  }
  for (auto s : anywhere)
    if (joined.find(s) != std::string::npos) return true;
  return false;
}

std::optional<std::string> readSecret(const SecretSource& source, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // A named file decides alone: if it is unreadable or empty, the call fails and does not fall
  // back to the environment variable.
  if (!source.file.empty()) {
    std::ifstream in(source.file, std::ios::binary);
    if (!in) return fail("the secret file " + source.file + " cannot be read: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    // Every line break at the end is dropped, so "abc\r\n\n" gives "abc"; spaces are kept. A file
    // of line breaks alone counts as empty.
    std::string secret = text.str();
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    if (secret.empty()) return fail("the secret file " + source.file + " is empty");
    return secret;
  }
  if (source.env.empty()) return fail("no environment variable or file is named for the secret");
  const char* value = std::getenv(source.env.c_str());
  // A variable that is set but empty counts as not set.
  if (!value || !*value) return fail("the environment variable " + source.env + " is not set");
  return std::string(value);
}

}  // namespace zx
