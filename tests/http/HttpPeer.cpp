/*
 * Spawns a Python HTTP server as a child process, learns its port from a pipe tied to the child's
 * standard output, and terminates and reaps the child on destruction. When the constructor gives
 * up early it leaves the port unassigned, and the destructor still cleans up whatever pid and
 * descriptor were recorded.
 */
#include "HttpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "tests/support/LoopbackPort.h"

extern char** environ;

namespace httptest {

HttpPeer::HttpPeer() {
  int fds[2];
  if (::pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> argv = {"python3", LH_HTTP_PEER, "--lifetime", "120"};
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  // posix_spawnp finds the end of the arguments by this null; the other pointers stay valid
  // because argv outlives the call unchanged.
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // With the parent's write end closed, a child that dies gives end of file here.
  out_ = fds[0];
  if (pid_ <= 0) return;

  // The first line is "PORT <n>".
  std::string line;
  // One deadline covers the whole line, so output arriving in pieces cannot extend the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return;
    char buf[64];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return;
    line.append(buf, static_cast<std::size_t>(n));
  }
  // "PORT 8123\n" gives 8123, as stoi stops at the newline.
  if (line.rfind("PORT ", 0) == 0) port_ = std::stoi(line.substr(5));
}

HttpPeer::~HttpPeer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (out_ >= 0) ::close(out_);
}

int HttpPeer::closedPort() { return lhtest::unusedLoopbackPort(); }

}  // namespace httptest
