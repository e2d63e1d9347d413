/*
 * Reads a whole file, pipe or device into a string, within a size limit and, for input that makes
 * it wait, a time limit. The type and size are checked on the open descriptor, not the path, so
 * both describe what is then read.
 */
#include "engine/FileText.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Closes the descriptor on each return path of read(), including the early failures.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Exact multiples only: 8388608 gives "8 MiB", while 1000 gives "1000 bytes".
std::string mib(std::size_t bytes) {
  return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                 : std::to_string(bytes) + " bytes";
}

std::string duration(std::chrono::milliseconds wait) {
  return wait.count() % 1000 == 0 ? std::to_string(wait.count() / 1000) + " s"
                                  : std::to_string(wait.count()) + " ms";
}

}  // namespace

std::optional<std::string> FileText::read(const std::string& path, std::size_t maxBytes,
                                          std::string* error, std::chrono::milliseconds wait) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  Descriptor d{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (d.fd < 0) return fail("cannot read " + path + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(d.fd, &st) != 0) return fail("cannot read " + path + ": " + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail(path + " is a directory");
  const bool regular = S_ISREG(st.st_mode);
  const std::string tooBig = path + ": larger than " + mib(maxBytes);
  if (regular && static_cast<std::size_t>(st.st_size) > maxBytes) return fail(tooBig);

  // One deadline for the whole read, not for each chunk: a writer that sends a byte every second
  // still fails after the default ten.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::string out;
  bool got = false;
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(d.fd, chunk, sizeof chunk);
    if (n > 0) {
      got = true;
      // Repeats the size test because a pipe has no useful st_size and a regular file may grow
      // after fstat. With a limit of 100 and 90 held, 20 more fail, but exactly 10 pass.
      if (out.size() + static_cast<std::size_t>(n) > maxBytes) return fail(tooBig);
      out.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) {
      // End of data at once on a FIFO: nobody has it open for writing.
      if (!got && S_ISFIFO(st.st_mode)) return fail(path + " is a pipe with no writer");
      return out;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
      return fail("cannot read " + path + ": " + std::strerror(errno));
    // A writer that has not written (or finished) yet.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return fail(path + ": no end of data within " + duration(wait));
    // The result of poll is not needed: the next read tells data, end and a further wait apart.
    pollfd p{d.fd, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(left.count()));
  }
}

}  // namespace engine
