/*
 * Gives a test a folder whose disk can be made full, by one of two means. The constructor first
 * tries to mount a tmpfs in new namespaces; if that works, it runs the current test again in a
 * child process there and reports the child's result. If not, it registers a wrapper around
 * SQLite's default VFS as the new default, and g_full decides whether that wrapper refuses to let
 * files grow. The destructor undoes whichever kind was set up. The wrapper's state is global, so
 * only one injected disk can exist at a time.
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "support/harness.h"

namespace zx::test {

namespace {

// Holds the mounted folder in the environment of the inner run; when it is set, the constructor
// takes that folder and starts no further run.
constexpr const char* kInsideVariable = "ZX_SMALL_DISK";
constexpr const char* kFiller = "/filler";

// Inside single quotes the shell treats only the quote itself specially, so each one closes the
// string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a shell command; its exit status and everything it printed.
std::pair<int, std::string> run(const std::string& command) {
  // Standard error joins the output, so a failing inner test can be shown with all it printed.
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return {-1, ""};
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  // A command ended by a signal has no exit status and counts as -1, which no caller takes for
  // success.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Maps the user to root in a new user namespace, which is what permits the mount in the new mount
// namespace. The folder is quoted once for the inner shell and the whole script again for the
// outer one. `then` runs only if the mount succeeded, and the mount vanishes with the namespace's
// last process.
std::string mountScript(const std::string& dir, const std::string& then) {
  return "unshare -rm sh -c " + shellQuote("mount -t tmpfs -o size=2m zx-small-disk " + shellQuote(dir) + " && " + then);
}

// ---- the injected kind: SQLite's default file layer, wrapped

std::atomic<bool> g_full{false};
std::string g_folder;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_shim;

// SQLite allocates one block of szOsFile bytes per file: this struct, then the real layer's file
// right behind it, where real() points. base must stay the first member, because SQLite's
// sqlite3_file pointer is cast to ShimFile.
struct ShimFile {
  sqlite3_file base;
  bool onDisk;  // a file in the disk's folder
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
// Files outside the folder pass through the wrapper too, but never fail for lack of room.
bool failing(sqlite3_file* f) { return g_full && shim(f)->onDisk; }

const sqlite3_io_methods* realMethods(sqlite3_file* f) { return shim(f)->real()->pMethods; }

int shimClose(sqlite3_file* f) { return realMethods(f)->xClose(shim(f)->real()); }
int shimRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realMethods(f)->xRead(shim(f)->real(), b, n, o); }
// With a file of 4096 bytes on a full disk, 4096 bytes written at offset 0 end at 4096 and go
// through; the same write at offset 4096 would end at 8192 and gets SQLITE_FULL.
int shimWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  // A write past the file's end needs room the disk does not have; one inside it does not.
  sqlite3_int64 size = 0;
  realMethods(f)->xFileSize(shim(f)->real(), &size);
  if (failing(f) && o + n > size) return SQLITE_FULL;
  return realMethods(f)->xWrite(shim(f)->real(), b, n, o);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 s) { return realMethods(f)->xTruncate(shim(f)->real(), s); }
int shimSync(sqlite3_file* f, int flags) { return realMethods(f)->xSync(shim(f)->real(), flags); }
int shimFileSize(sqlite3_file* f, sqlite3_int64* s) { return realMethods(f)->xFileSize(shim(f)->real(), s); }
int shimLock(sqlite3_file* f, int l) { return realMethods(f)->xLock(shim(f)->real(), l); }
int shimUnlock(sqlite3_file* f, int l) { return realMethods(f)->xUnlock(shim(f)->real(), l); }
int shimCheckReservedLock(sqlite3_file* f, int* r) { return realMethods(f)->xCheckReservedLock(shim(f)->real(), r); }
int shimFileControl(sqlite3_file* f, int op, void* a) {
  // Growing a file ahead of its writes needs room too.
  if (failing(f) && op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_FULL;
  return realMethods(f)->xFileControl(shim(f)->real(), op, a);
}
int shimSectorSize(sqlite3_file* f) { return realMethods(f)->xSectorSize(shim(f)->real()); }
int shimDeviceCharacteristics(sqlite3_file* f) { return realMethods(f)->xDeviceCharacteristics(shim(f)->real()); }
int shimShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p) {
  return realMethods(f)->xShmMap(shim(f)->real(), i, s, e, p);
}
int shimShmLock(sqlite3_file* f, int o, int n, int fl) { return realMethods(f)->xShmLock(shim(f)->real(), o, n, fl); }
void shimShmBarrier(sqlite3_file* f) { realMethods(f)->xShmBarrier(shim(f)->real()); }
int shimShmUnmap(sqlite3_file* f, int d) { return realMethods(f)->xShmUnmap(shim(f)->real(), d); }
int shimFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return realMethods(f)->xFetch(shim(f)->real(), o, n, p); }
int shimUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return realMethods(f)->xUnfetch(shim(f)->real(), o, p); }

// Version 3 makes SQLite look at the whole table; version 2 would leave out the two fetch methods,
// and version 1 the shared-memory ones that WAL uses as well.
const sqlite3_io_methods kShimMethods = {3,
                                         shimClose,
                                         shimRead,
                                         shimWrite,
                                         shimTruncate,
                                         shimSync,
                                         shimFileSize,
                                         shimLock,
                                         shimUnlock,
                                         shimCheckReservedLock,
                                         shimFileControl,
                                         shimSectorSize,
                                         shimDeviceCharacteristics,
                                         shimShmMap,
                                         shimShmLock,
                                         shimShmBarrier,
                                         shimShmUnmap,
                                         shimFetch,
                                         shimUnfetch};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  ShimFile* s = shim(f);
  // SQLite passes no name for some temporary files; those count as lying outside the folder.
  s->onDisk = name && std::string(name).rfind(g_folder, 0) == 0;
  if (s->onDisk && g_full && (flags & SQLITE_OPEN_CREATE) && !std::filesystem::exists(name)) {
    // SQLite calls xClose after a failed open unless pMethods is null, and here no real file was
    // opened to be closed.
    s->base.pMethods = nullptr;
    return SQLITE_FULL;
  }
  int rc = g_real->xOpen(g_real, name, s->real(), flags, outFlags);
  // Follows the real layer's answer for the same reason: if it left something to close, even on an
  // error, xClose must reach it.
  s->base.pMethods = s->real()->pMethods ? &kShimMethods : nullptr;
  return rc;
}

void installShim(const std::string& folder) {
  g_folder = folder;
  // Looked up before the wrapper is registered; afterwards the default would be the wrapper
  // itself.
  g_real = sqlite3_vfs_find(nullptr);
  // The copy keeps the real layer's other functions, such as deleting and checking for files; only
  // opening is replaced. The larger szOsFile makes room for both structs.
  g_shim = *g_real;
  g_shim.zName = "zx-small-disk";
  g_shim.szOsFile = int(sizeof(ShimFile)) + g_real->szOsFile;
  g_shim.xOpen = shimOpen;
  g_shim.pNext = nullptr;
  // The 1 makes it the default, so databases opened from now on without naming a VFS go through
  // it.
  sqlite3_vfs_register(&g_shim, 1);
}

void removeShim() {
  sqlite3_vfs_unregister(&g_shim);
  // Makes the real layer the default again by name, rather than leaving the choice to SQLite's
  // list.
  sqlite3_vfs_register(g_real, 1);
  g_full = false;
}

}  // namespace

SmallDisk::SmallDisk() {
  if (const char* inside = std::getenv(kInsideVariable); inside && *inside) {
    path_ = inside;
    real_ = true;
    return;
  }
  std::string base = (std::filesystem::temp_directory_path() /
                      ("zx-small-disk-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand())))
                         .string();
  std::filesystem::create_directories(base);
  ownDir_ = base;
  // A trial mount that does nothing else shows whether this machine allows the real kind, before a
  // test failure could be mistaken for a refused mount.
  if (run(mountScript(base, "true")).first == 0) {
    // Run this very test again inside the namespaces, on the small disk.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The same binary is started again, filtered down to the running test as Suite.Name.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    auto [code, out] = run(std::string(kInsideVariable) + "=" + shellQuote(base) + " " +
                           mountScript(base, "exec " + shellQuote(self) + " --gtest_filter=" + shellQuote(filter)));
    EXPECT_EQ(code, 0) << "the test on a small tmpfs failed:\n" << out;
    // A filter that matches no test can also exit with 0, so the output must show that one test
    // did pass.
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    ranElsewhere_ = true;
    return;
  }
  path_ = base;
  installShim(path_);
}

SmallDisk::~SmallDisk() {
  // The inner process only removes the filler; the folder is the outer process's, which deletes it
  // through ownDir_.
  if (real_) {
    free();
    return;
  }
  // After a run elsewhere no wrapper was installed, so there is none to take out.
  if (!ranElsewhere_ && !path_.empty()) removeShim();
  std::error_code ec;
  if (!ownDir_.empty()) std::filesystem::remove_all(ownDir_, ec);
}

void SmallDisk::fill() {
  if (!real_) {
    g_full = true;
    return;
  }
  int fd = ::open((path_ + kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  // The size halves from 65536 down to 1, each taking what the larger one could not fit; 1 / 2
  // gives 0 and ends the loop.
  std::vector<char> block(64 * 1024, 'z');
  // Big blocks first, then single bytes, until not one more fits.
  for (size_t size = block.size(); size >= 1; size /= 2)
    while (::write(fd, block.data(), size) == ssize_t(size)) {
    }
  ::close(fd);
}

// The filler is closed by the end of fill, so unlinking it returns its space at once; if it does
// not exist, the failed unlink is ignored.
void SmallDisk::free() {
  if (!real_) {
    g_full = false;
    return;
  }
  ::unlink((path_ + kFiller).c_str());
}

}  // namespace zx::test
