#pragma once
// Random identifiers nobody can predict from the ones they have seen: bytes from the operating system's
// secure source, written as lowercase hexadecimal.
#include <cstddef>
#include <string>

namespace zx::server {

// `bytes` random bytes as 2 × `bytes` hexadecimal digits.
std::string secureRandomHex(size_t bytes);

}  // namespace zx::server
