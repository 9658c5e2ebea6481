#pragma once
// What a friend who typed a room code reads when joining fails, by the service's reason: no room has
// that code, the room is full, its game has already started, or the service could not be reached.
#include <string>

namespace zx {

struct JoinFailureText {
  std::string title;
  std::string line;
};

// `code` is the failure's wire::ErrorCode, `typedCode` the code the friend typed.
JoinFailureText joinFailureText(int code, const std::string& typedCode);

}  // namespace zx
