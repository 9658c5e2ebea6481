// Fuzz target: the decoder of the room service's messages and values must turn any input into either
// a message or an error, and what it accepts must encode and decode again to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "fuzz/seeds.h"
#include "platform/net/wire/codec.h"

using namespace zx::wire;

namespace {
template <class Decode>
void checkRoundTrip(std::span<const uint8_t> in, Decode decode) {
  auto first = decode(in);
  if (!first) {
    if (first.error.empty()) std::abort();  // every refusal says why
    return;
  }
  auto bytes = encode(*first.message);
  auto second = decode(std::span<const uint8_t>(bytes));
  if (!second || encode(*second.message) != bytes) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zx::fuzz::writeSeedsIfAsked(zx::fuzz::wireSeeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  checkRoundTrip(in, [](std::span<const uint8_t> b) { return decodeClientMessage(b); });
  checkRoundTrip(in, [](std::span<const uint8_t> b) { return decodeServerMessage(b); });
  auto v = decodeValue(in);
  if (v) {
    auto bytes = encodeValue(*v.message);
    if (bytes.size() != encodedSize(*v.message)) std::abort();
    auto again = decodeValue(bytes);
    if (!again || encodeValue(*again.message) != bytes) std::abort();
  }
  return 0;
}
