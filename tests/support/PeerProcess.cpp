/*
 * Spawns a child with its output on a pipe, hands out that output line by line, and ends the child
 * in the destructor. Bytes read but not yet returned wait in pending_ between calls. A failed pipe
 * or spawn leaves pid_ at -1.
 */
#include "tests/support/PeerProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace lhtest {

PeerProcess::PeerProcess(std::vector<std::string> argv, Output output) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  if (output == Output::StdoutAndStderr) posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
  // The parent's copy of the write end is closed next; while it stayed open, read would not see
  // end of file after the child's exit.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  out_ = fds[0];
}

PeerProcess::~PeerProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    // waitpid blocks until the child has exited and reaps it, so no zombie remains.
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (out_ >= 0) ::close(out_);
}

std::string PeerProcess::waitForLine(const std::string& fragment,
                                     std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    for (auto nl = pending_.find('\n'); nl != std::string::npos; nl = pending_.find('\n')) {
      std::string line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      // Lines passed over are dropped for good, while text after the match stays in pending_ for
      // the next call.
      if (line.find(fragment) != std::string::npos) return line;
    }
    // Rounded up, so a short time-out still waits instead of becoming no wait at all.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || out_ < 0) return {};
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return {};
    char buf[512];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    // End of file or an error: an unfinished last line is not returned.
    if (n <= 0) return {};
    pending_.append(buf, static_cast<std::size_t>(n));
  }
}

void PeerProcess::closeOutput() {
  if (out_ >= 0) ::close(out_);
  out_ = -1;
}

}  // namespace lhtest
