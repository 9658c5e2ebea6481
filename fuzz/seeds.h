#pragma once
// Seed inputs for the fuzz targets: well-formed messages to start mutating from. With the environment
// variable ZX_FUZZ_WRITE_SEEDS=DIR the targets write them into DIR when they start (scripts/fuzz.sh).
#include <cstdint>
#include <string>
#include <vector>

namespace zx::fuzz {

std::vector<std::vector<uint8_t>> wireSeeds();
// Framed for the engine target: per message [connection byte][length, 2 bytes big-endian][bytes].
std::vector<std::vector<uint8_t>> engineSeeds();
void writeSeedsIfAsked(const std::vector<std::vector<uint8_t>>& seeds);

}  // namespace zx::fuzz
