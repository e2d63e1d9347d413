/*
 * Writes a file under a scratch name and renames it over the target on commit. An open descriptor
 * in fd_ means the scratch file is still owned here, and the destructor then closes and removes
 * it.
 */
#include "hotupdate/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"
#include "resource/FileUtil.h"

namespace HotUpdate {

using Core::Resource::FileUtil;

namespace {

void logErrno(const std::string& what, const std::string& path) {
  engine::Log::error(what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

AtomicFile::AtomicFile(std::string_view name, std::string_view scratchDir) {
  if (!FileUtil::checkWritableName("AtomicFile.replace", name) ||
      !FileUtil::checkWritableName("AtomicFile.replace", scratchDir))
    return;
  // Process id plus counter keeps scratch names apart between running processes and between
  // threads. Relaxed order is enough, as only distinct values matter.
  static std::atomic<unsigned long> counter{0};
  target_ = FileUtil::GetWritePath(name);
  scratch_ =
      FileUtil::GetWritePath(std::string(scratchDir) + "/" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1, std::memory_order_relaxed)));
  if (!FileUtil::CreateFolderByFile(scratch_)) return;
  fd_ = ::open(scratch_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) logErrno("cannot create", scratch_);
}

AtomicFile::~AtomicFile() { drop(); }

void AtomicFile::drop() {
  if (fd_ >= 0) {
    ::close(fd_);
    // Marks the file as gone, so a second drop() does nothing.
    fd_ = -1;
    ::unlink(scratch_.c_str());
  }
}

bool AtomicFile::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // write() may take fewer bytes than asked, so the loop goes on from where it stopped; EINTR
    // means a signal came first, and the call is repeated.
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      logErrno("cannot write", scratch_);
      drop();
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFile::commit() {
  if (fd_ < 0) return false;
  const int fd = fd_;
  // Given up before closing, so the destructor cannot close the descriptor again. From here ok()
  // is false, even after a successful commit.
  fd_ = -1;
  // Some write errors show up only at close, so it is checked before the rename.
  if (::close(fd) != 0) {
    logErrno("cannot write", scratch_);
    ::unlink(scratch_.c_str());
    return false;
  }
  if (!FileUtil::CreateFolderByFile(target_)) {
    ::unlink(scratch_.c_str());
    return false;
  }
  if (std::rename(scratch_.c_str(), target_.c_str()) != 0) {
    logErrno("cannot rename into", target_);
    ::unlink(scratch_.c_str());
    return false;
  }
  return true;
}

bool AtomicFile::replace(std::string_view name, std::string_view bytes,
                         std::string_view scratchDir) {
  AtomicFile file(name, scratchDir);
  return file.write(bytes) && file.commit();
}

}  // namespace HotUpdate
