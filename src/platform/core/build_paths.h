#pragma once
// Folders the build knows about: the shipped data files, the programs, the source tree. They are
// compiled into one generated file rather than passed to every compile, so the compiler cache serves
// checkouts in other folders too. The macros keep the usual spelling at the places that use them.
namespace zx::build {
const char* assetDir();
const char* binDir();
const char* sourceDir();
}  // namespace zx::build

#define ZX_ASSET_DIR (::zx::build::assetDir())
#define ZX_BIN_DIR (::zx::build::binDir())
#define ZX_SOURCE_DIR (::zx::build::sourceDir())
