#include "hotupdate/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "resource/FileUtil.h"

namespace HotUpdate {

using Core::Resource::FileUtil;

namespace {

void logErrno(const std::string& what, const std::string& path) {
  engine::Log::error(what + " " + path + ": " + std::strerror(errno));
}

bool writeAll(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    logErrno("cannot create", path);
    return false;
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      logErrno("cannot write", path);
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    logErrno("cannot write", path);
    return false;
  }
  return true;
}

}  // namespace

bool AtomicFile::replace(std::string_view name, std::string_view bytes,
                         std::string_view scratchDir) {
  if (!FileUtil::checkWritableName("AtomicFile.replace", name) ||
      !FileUtil::checkWritableName("AtomicFile.replace", scratchDir))
    return false;
  static std::atomic<unsigned long> counter{0};
  const std::string target = FileUtil::GetWritePath(name);
  const std::string scratch =
      FileUtil::GetWritePath(std::string(scratchDir) + "/" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1, std::memory_order_relaxed)));
  if (!FileUtil::CreateFolderByFile(target) || !FileUtil::CreateFolderByFile(scratch)) return false;
  if (!writeAll(scratch, bytes)) {
    ::unlink(scratch.c_str());
    return false;
  }
  if (std::rename(scratch.c_str(), target.c_str()) != 0) {
    logErrno("cannot rename into", target);
    ::unlink(scratch.c_str());
    return false;
  }
  return true;
}

}  // namespace HotUpdate
