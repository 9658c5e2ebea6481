#include "services/secrets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/settings.h"
#include "platform/device/installation.h"

namespace zx {

namespace {
std::string firstLine(const std::string& path, bool& ok) {
  std::ifstream in(path);
  ok = bool(in);
  std::string line;
  if (ok) std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}
}  // namespace

WebKey secretFrom(const std::string& file, const std::string& envName, const char* what) {
  std::string error;
  std::optional<std::string> value = readSecret(SecretSource{envName, file}, &error);
  // A file that was named and cannot be read is an error; an unset variable only means no secret.
  if (!value && !file.empty()) return {"", std::string("the ") + what + ": " + error};
  return {value.value_or(""), ""};
}

WebKey mailRelayPassword(const Settings& s) { return secretFrom(s.mailPassword.file, s.mailPassword.env, "mail password"); }

WebKey webSecurityKey(const Settings& s, const std::string& dataDir, bool embedded) {
  WebKey named = secretFrom(s.webKey.file, s.webKey.env, "web key");
  if (!named.key.empty() || !named.error.empty() || !embedded || dataDir.empty()) return named;
  std::string path = (std::filesystem::path(dataDir) / "embedded-web-key").string();
  bool ok = false;
  std::string key = firstLine(path, ok);
  if (ok && !key.empty()) return {key, ""};
  key = randomHexId() + randomHexId();
  // Created readable by the user only, and written whole before anyone reads it.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return {key, ""};  // kept for this run only
  std::string line = key + "\n";
  bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (written) ::rename(tmp.c_str(), path.c_str());
  return {key, ""};
}

}  // namespace zx
