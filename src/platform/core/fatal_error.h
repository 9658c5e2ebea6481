#pragma once
#include <stdexcept>

namespace zx {

// A failure that ends the app with a message (an unwritable data directory, say).
struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace zx
