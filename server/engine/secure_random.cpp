/*
 * Fills a buffer from getrandom, then writes each byte high half first, so 0x3f becomes "3f".
 */
#include "server/engine/secure_random.h"

#include <sys/random.h>

#include <vector>

namespace zx::server {

std::string secureRandomHex(size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  size_t got = 0;
  // One call may deliver fewer bytes than asked, so each round continues after those already
  // filled.
  while (got < bytes) {
    ssize_t n = getrandom(raw.data() + got, bytes - got, 0);
    if (n > 0) got += size_t(n);
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(bytes * 2);
  for (unsigned char b : raw) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

}  // namespace zx::server
