#pragma once
namespace zx {

// Registers the shell's pictures and sounds and every game module, once (later calls do nothing). The
// program does it while it starts; callers that need the tables filled may call it again.
void registerGameModules();

}  // namespace zx
