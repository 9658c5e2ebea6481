#pragma once
// The resident code of a shared library the process needs only now and then. llvmpipe uses LLVM to
// compile each shader variant once, on the frames where a new one first appears; between those frames
// LLVM's code pages (about 47 MB of a 3D game's resident memory) lie unused. They are clean copies of the
// library file, so they can be handed back to the kernel without loss: a later compile reads them in
// again. Only executable mappings are touched: the library's relocated data stays as it is.
#include <cstddef>
#include <string_view>

namespace zx::render3d {

// Hands back the resident pages of the executable mappings of every loaded library whose path contains
// `library`; false when no such mapping is loaded.
bool releaseLibraryCode(std::string_view library);

// Kilobytes resident in those mappings (from /proc/self/smaps).
size_t residentLibraryCodeKb(std::string_view library);

}  // namespace zx::render3d
