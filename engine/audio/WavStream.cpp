/*
 * Writes a sound file under a temporary name and renames it once it is whole. open() makes the
 * temporary file and hands its descriptor to libsndfile, write() appends frames, and finish()
 * closes, syncs and renames. Failures in write() and finish() go through fail(), which keeps the
 * reason and calls abandon(), so finish() can still report a write that failed much earlier.
 */
#include "engine/audio/WavStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/audio/SndfileLibrary.h"

namespace engine {

namespace fs = std::filesystem;

WavStream::~WavStream() { abandon(); }

bool WavStream::open(const std::string& path, int rate, int channels, std::string* error) {
  abandon();
  failure_.reset();
  auto refuse = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  const fs::path target(path);
  // A path ending in a slash, such as "out/", has no filename part and is refused here.
  if (path.empty() || !target.has_filename()) return refuse("not a file name");
  std::error_code ec;
  if (fs::is_directory(target, ec)) return refuse("is a directory");
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // Beside the target, so that the rename at the end stays on one file system.
  std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  // mkstemp replaces the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return refuse(std::strerror(errno));
  ::fchmod(fd, 0644);  // mkstemp's 0600 is for the temporary name only
  temp_.assign(name.data());
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // SF_FALSE leaves the descriptor open when libsndfile closes its handle; finish() still needs it
  // for fsync.
  file_ = sndfileApi().open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  if (!file_) {
    const std::string why = sndfileApi().strerror(nullptr);
    ::close(fd);
    ::unlink(temp_.c_str());
    temp_.clear();
    return refuse(why);
  }
  fd_ = fd;
  path_ = path;
  // Loud mixes are clipped rather than wrapped around.
  sndfileApi().command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  return true;
}

bool WavStream::write(const float* samples, long long frames) {
  if (!file_) return false;
  if (frames <= 0) return true;
  const sf_count_t wrote =
      sndfileApi().writef_float(file_, samples, static_cast<sf_count_t>(frames));
  if (wrote == static_cast<sf_count_t>(frames)) return true;
  // The message is built before fail() runs, because abandon() closes the handle it is read from.
  fail(std::string("could not write every sample: ") + sndfileApi().strerror(file_));
  return false;
}

void WavStream::fail(const std::string& why) {
  if (!failure_) failure_ = path_ + ": " + why;
  abandon();
}

bool WavStream::finish(std::string* error) {
  if (file_) {
    // Closing writes the header's final sizes; the data must reach the disk before the file
    // takes its name.
    const int closed = sndfileApi().close(file_);
    // Cleared before fail() can be reached, or abandon() would close the handle twice. The
    // std::exchange below does the same for fd_, even when that close reports an error.
    file_ = nullptr;
    if (closed != 0) {
      fail(std::string("could not complete the file: ") + sndfileApi().error_number(closed));
    } else if (::fsync(fd_) != 0 || ::close(std::exchange(fd_, -1)) != 0) {
      fail(std::string("could not complete the file: ") + std::strerror(errno));
    } else if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
      fail(std::string("could not name the file: ") + std::strerror(errno));
    } else {
      // The temporary name is gone after the rename; with temp_ empty, a later abandon() has
      // nothing to unlink.
      temp_.clear();
      return true;
    }
  }
  if (error) *error = failure_ ? *failure_ : std::string("no recording was made");
  return false;
}

void WavStream::abandon() {
  if (file_) sndfileApi().close(file_);
  file_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace engine
