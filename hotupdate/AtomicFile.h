#pragma once

#include <string>
#include <string_view>

namespace HotUpdate {

// Replaces a file of the writable directory as a whole: the bytes go to a file in a side
// directory first and are renamed over the target, so an interrupted write never leaves a
// half-written file under the target's name.
//
//   AtomicFile file("res/a.ab", "_tmp");
//   file.write(part1); file.write(part2);
//   file.commit();  // or let it go: the scratch file is removed
class AtomicFile {
 public:
  // `name` relative to the writable directory (refused, logged, when it would leave it);
  // `scratchDir` a directory of the writable directory on the same file system. A file that
  // could not be started is !ok() from the outset (logged).
  AtomicFile(std::string_view name, std::string_view scratchDir);
  // Removes the scratch file unless it was committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // False once anything failed (logged); nothing is renamed then.
  bool ok() const { return fd_ >= 0; }
  // Appends to the scratch file.
  bool write(std::string_view bytes);
  // Closes the scratch file and renames it over the target; false, logged, when that failed,
  // and the target keeps its old content.
  bool commit();

  // The whole replacement in one call.
  static bool replace(std::string_view name, std::string_view bytes, std::string_view scratchDir);

 private:
  void drop();

  std::string target_;
  std::string scratch_;
  int fd_ = -1;
};

}  // namespace HotUpdate
