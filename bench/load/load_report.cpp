#include "bench/load/load_report.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

namespace zx::load {

uint64_t serverResidentBytes(const std::string& host, uint16_t port) {
  addrinfo hints{}, *res = nullptr;
  hints.ai_socktype = SOCK_STREAM;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0 || !res) return 0;
  int fd = socket(res->ai_family, SOCK_STREAM, 0);
  bool ok = fd >= 0 && connect(fd, res->ai_addr, res->ai_addrlen) == 0;
  freeaddrinfo(res);
  if (!ok) {
    if (fd >= 0) close(fd);
    return 0;
  }
  std::string req = "GET /metrics HTTP/1.0\r\nHost: " + host + "\r\n\r\n";
  (void)!write(fd, req.data(), req.size());
  std::string page;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) page.append(buf, size_t(n));
  close(fd);
  auto at = page.find("\nprocess_resident_memory_bytes ");
  if (at == std::string::npos) return 0;
  return std::stoull(page.substr(at + 31));
}

std::string describe(const Histogram& h) {
  char buf[256];
  auto ms = [](int64_t us) { return double(us) / 1000.0; };
  std::snprintf(buf, sizeof buf, "p50 %.2f ms  p90 %.2f ms  p99 %.2f ms  p99.9 %.2f ms  max %.2f ms  (n %llu)",
                ms(h.quantileUs(0.5)), ms(h.quantileUs(0.9)), ms(h.quantileUs(0.99)), ms(h.quantileUs(0.999)),
                ms(h.maxUs()), (unsigned long long)h.count());
  return buf;
}

}  // namespace zx::load
