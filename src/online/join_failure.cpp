/*
 * Turns a failed join into a title and a line of advice for the player, choosing by error code
 * and, for a code that matches no room, by whether anything was typed.
 */
#include "online/join_failure.h"

#include "platform/net/wire/protocol.h"

namespace zx {

JoinFailureText joinFailureText(int code, const std::string& typedCode) {
  using wire::ErrorCode;
  const std::string room = "room " + typedCode;
  switch (ErrorCode(code)) {
    case ErrorCode::RoomNotFound:
    case ErrorCode::InvalidArgument:
      // An empty input can arrive under either code, so it is told apart here: "" asks for a code,
      // while "1234" is quoted back as unknown.
      if (typedCode.empty()) return {"No code typed", "Type the four-digit code your friend got, then join."};
      return {"No such room", "No room has the code " + typedCode + ". Check the code with your friend and try again."};
    case ErrorCode::RoomFull:
      return {"Room is full", "Everybody is already in " + room + ". Ask your friend for a new room."};
    case ErrorCode::RoomClosed:
      return {"Game has started", "The game in " + room + " began without you. Ask your friend for a new room."};
    case ErrorCode::NotReady:
      return {"Not connected", "The game service could not be reached. Check your connection and try again."};
    // Also catches numbers that match no listed code, so some text is always returned.
    default:
      return {"Could not join", "Joining " + room + " did not work. Try again in a moment."};
  }
}

}  // namespace zx
