/*
 * Gives tests a private directory and whole-file reads and writes in it. The members check that a
 * path is relative and then pass the joined path to the free functions, which also work on their
 * own.
 */
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace lhtest {

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "lhtest-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// An absolute path would silently leave the directory.
void TempDir::write(const std::filesystem::path& relative, std::string_view bytes) const {
  if (relative.is_absolute()) {
    ADD_FAILURE() << relative << " is not relative to the temporary directory";
    return;
  }
  writeFile(path_ / relative, bytes);
}

std::string TempDir::read(const std::filesystem::path& relative) const {
  if (relative.is_absolute()) {
    ADD_FAILURE() << relative << " is not relative to the temporary directory";
    return {};
  }
  return readFile(path_ / relative);
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so an error that shows up that late still reaches the check below.
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace lhtest
