#pragma once
// Core lists in taskset form ("0", "4-11", "4,5,6", "0-3,8"), as the measuring tools take them.
#include <string>
#include <vector>

namespace zx::load {

// The cores a list names; empty text means no pinning. False with the reason for a malformed list or a
// core this machine does not have.
bool parseCores(const std::string& text, std::vector<int>& cores, std::string& error);

}  // namespace zx::load
