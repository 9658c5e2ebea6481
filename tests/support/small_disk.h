#pragma once
// A data folder on a disk that a test can fill to the last byte and empty again, for the faults a full
// disk brings.
//
// Where the machine lets an unprivileged process make its own file system, the test runs itself again in
// a user and mount namespace of its own, on a small tmpfs mounted there: everything is real, down to the
// kernel's "no space left on device". Elsewhere the folder is an ordinary one and SQLite's file layer is
// wrapped so that, while the disk is "full", its writes there fail as a full disk makes them fail.
//
//   TEST(Suite, Name) {
//     test::SmallDisk disk;
//     if (disk.ranElsewhere()) return;  // the test ran on a real small disk; its result is reported here
//     ... disk.path(), disk.fill(), disk.free() ...
//   }
#include <string>

namespace zx::test {

class SmallDisk {
 public:
  SmallDisk();
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // True in the outer process when the test body ran (and was judged) inside its own small file system.
  bool ranElsewhere() const { return ranElsewhere_; }
  // A real file system (else SQLite's writes are made to fail).
  bool real() const { return real_; }
  const std::string& path() const { return path_; }
  // Takes every free byte; gives them back.
  void fill();
  void free();

 private:
  bool ranElsewhere_ = false;
  bool real_ = false;
  std::string path_;
  std::string ownDir_;  // removed at the end (the injected kind)
};

}  // namespace zx::test
