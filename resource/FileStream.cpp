/*
 * Works on one file through POSIX descriptor calls and turns their failures into std::system_error
 * built from errno. The descriptor also serves as the open flag: at -1, position and length answer
 * 0, while reads, writes and seeks throw EBADF. Reading, writing and seeking share the kernel's
 * file offset, so each carries on where the last one stopped.
 */
#include "resource/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace Core::Resource {

namespace {

// Takes the error code from errno, so a caller that has no failed system call behind it must set
// errno first.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + " '" + path + "'");
}

}  // namespace

FileStream::FileStream(const std::string& path, Mode mode) : path_(path), mode_(mode) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Read:
      flags |= O_RDONLY;
      break;
    case Mode::Write:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case Mode::ReadWrite:
      flags |= O_RDWR | O_CREAT;
      break;
  }
  fd_ = ::open(path.c_str(), flags, 0644);
  if (fd_ < 0) fail("could not open file", path);
  struct stat info {};
  // Opening a directory read-only succeeds, so it is turned away here. The destructor does not run
  // when a constructor throws, which is why the descriptor is closed by hand; errno is set after
  // that because close may change it.
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    errno = EISDIR;
    fail("could not open file", path);
  }
}

FileStream::~FileStream() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileStream::canRead() const { return fd_ >= 0 && mode_ != Mode::Write; }

bool FileStream::canWrite() const { return fd_ >= 0 && mode_ != Mode::Read; }

std::int64_t FileStream::position() const {
  if (fd_ < 0) return 0;
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  return at < 0 ? 0 : static_cast<std::int64_t>(at);
}

std::int64_t FileStream::length() const {
  if (fd_ < 0) return 0;
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return 0;
  return static_cast<std::int64_t>(info.st_size);
}

void FileStream::setPosition(std::int64_t offset) {
  if (offset < 0) throw std::out_of_range("FileStream: negative position");
  if (fd_ < 0) {
    errno = EBADF;
    fail("could not seek in file", path_);
  }
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) fail("could not seek in file", path_);
}

std::size_t FileStream::read(std::span<std::uint8_t> buffer) {
  if (!canRead()) {
    errno = EBADF;
    fail("could not read file", path_);
  }
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got = ::read(fd_, buffer.data() + done, buffer.size() - done);
    if (got < 0) {
      // A signal arrived before any byte was moved; the same call is simply tried again.
      if (errno == EINTR) continue;
      fail("could not read file", path_);
    }
    // Zero means end of file, so the caller gets a count smaller than the buffer, not an error.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void FileStream::write(std::span<const std::uint8_t> bytes) {
  if (!canWrite()) {
    errno = EBADF;
    fail("could not write file", path_);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      fail("could not write file", path_);
    }
    // The system may take fewer bytes than offered: if 4 of 10 go out, the next round offers the 6
    // that start at offset 4.
    done += static_cast<std::size_t>(put);
  }
}

void FileStream::close() {
  if (fd_ < 0) return;
  const int result = ::close(fd_);
  // Cleared before the result is looked at, so that even when this throws the destructor does not
  // close the same number again, which by then may belong to another file.
  fd_ = -1;
  if (result != 0 && errno != EINTR) fail("could not close file", path_);
}

}  // namespace Core::Resource
