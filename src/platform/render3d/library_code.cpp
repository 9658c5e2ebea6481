/*
 * Walks the process's own mapping list in /proc and picks out the executable mappings of a
 * library, to give their pages back to the kernel or to add up their resident size. Both public
 * functions run each mapping line through parseMapping and then isCodeOf, so they select by the
 * same test. Nothing is kept between calls.
 */
#include "platform/render3d/library_code.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <cctype>
#include <string>

namespace zx::render3d {

namespace {

// One line of /proc/self/maps or a mapping header of /proc/self/smaps:
// "start-end perms offset dev inode path".
struct Mapping {
  uintptr_t start = 0, end = 0;
  std::string perms, path;
};

bool parseMapping(const std::string& line, Mapping& m) {
  unsigned long long start = 0, end = 0;
  char perms[8] = {};
  int pathAt = 0;
  // The skipped %*s fields and %n don't count in the result, so a full match returns 3. %n records
  // where the path starts.
  if (std::sscanf(line.c_str(), "%llx-%llx %7s %*s %*s %*s %n", &start, &end, perms, &pathAt) < 3) return false;
  m.start = uintptr_t(start), m.end = uintptr_t(end);
  m.perms = perms;
  m.path = pathAt > 0 && size_t(pathAt) <= line.size() ? line.substr(size_t(pathAt)) : std::string();
  return true;
}

bool isCodeOf(const Mapping& m, std::string_view library) {
  return m.perms.size() >= 3 && m.perms[2] == 'x' && m.path.find(library) != std::string::npos;
}

}  // namespace

bool releaseLibraryCode(std::string_view library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  bool found = false;
  while (std::getline(maps, line)) {
    Mapping m;
    if (!parseMapping(line, m) || !isCodeOf(m, library) || m.end <= m.start) continue;
    found = true;
    // Private, never written: dropping the pages loses nothing; the next use faults them in from the file.
    madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED);
  }
  return found;
}

size_t residentLibraryCodeKb(std::string_view library) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  size_t kb = 0;
  while (std::getline(smaps, line)) {
    Mapping m;
    // An Rss line belongs to the last header read, so `inside` must persist across lines. Field
    // names such as "AnonHugePages" also start with a hex digit, hence the further header tests
    // below.
    if (line.rfind("Rss:", 0) == 0) {
      if (inside) kb += size_t(std::stoull(line.substr(4)));
    } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') != std::string::npos &&
               parseMapping(line, m)) {
      inside = isCodeOf(m, library);
    }
  }
  return kb;
}

}  // namespace zx::render3d
