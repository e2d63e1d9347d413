#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lhtest {

// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path as text with a trailing "/".
  std::string root() const { return path_.string() + "/"; }

  // writeFile and readFile for a path relative to the directory.
  void write(const std::filesystem::path& relative, std::string_view bytes) const;
  std::string read(const std::filesystem::path& relative) const;

 private:
  std::filesystem::path path_;
};

// The whole of a file. writeFile replaces it and makes the folders it needs; a write that fails
// fails the test. readFile gives "" for a file that is not there.
void writeFile(const std::filesystem::path& file, std::string_view bytes);
std::string readFile(const std::filesystem::path& file);

}  // namespace lhtest
