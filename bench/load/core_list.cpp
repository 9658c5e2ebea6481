/*
 * Turns a core list into core numbers. The text is split at commas, each item is read as one
 * number or an inclusive range, and the collected numbers are then compared with the processors
 * configured on this machine. On failure `error` holds the reason, and `cores` may already hold
 * the items before the bad one.
 */
#include "bench/load/core_list.h"

#include <sched.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

namespace zx::load {

bool parseCores(const std::string& text, std::vector<int>& cores, std::string& error) {
  cores.clear();
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    if (part.empty()) {
      error = "empty item in core list \"" + text + "\"";
      return false;
    }
    auto dash = part.find('-');
    try {
      size_t used = 0;
      int first = std::stoi(part.substr(0, dash), &used);
      // std::stoi stops at the first character it cannot use, so "4x" gives 4 with `used` at 1 of
      // 2 characters and is refused here.
      if (used != part.substr(0, dash).size()) throw std::invalid_argument(part);
      int last = first;
      if (dash != std::string::npos) {
        std::string tail = part.substr(dash + 1);
        last = std::stoi(tail, &used);
        if (used != tail.size()) throw std::invalid_argument(part);
      }
      if (first < 0 || last < first || last >= CPU_SETSIZE) {
        error = "bad core range \"" + part + "\"";
        return false;
      }
      for (int c = first; c <= last; c++) cores.push_back(c);
    } catch (const std::exception&) {
      error = "bad core item \"" + part + "\" (taskset form: 0, 4-11 or 4,5,6)";
      return false;
    }
  }
  long online = sysconf(_SC_NPROCESSORS_CONF);
  for (int c : cores)
    if (c >= online) {
      error = "core " + std::to_string(c) + " does not exist here (" + std::to_string(online) + " cores)";
      return false;
    }
  return true;
}

}  // namespace zx::load
