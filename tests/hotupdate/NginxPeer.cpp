/*
 * Runs the nginx helper script as a child process and learns its port from the first line it
 * prints. The constructor waits until that port accepts connections, and on any failure the port
 * stays 0, which is what started() tests. The destructor stops the child, and the access log in
 * the work directory supplies the request history.
 */
#include "NginxPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/LoopbackPort.h"

extern char** environ;

namespace hotupdatetest {

namespace {

bool listening(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

NginxPeer::NginxPeer(std::filesystem::path root, std::filesystem::path work)
    : work_(std::move(work)) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> argv = {"python3",     LH_NGINX_HELPER, "--root",
                                   root.string(), "--dir",         work_.string()};
  // These pointers lead into the strings of `argv`, which must stay unchanged until the spawn call
  // returns.
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
  // The parent's write end is closed too; otherwise a helper that dies early would never show as
  // end of file on the pipe.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  const int out = fds[0];
  std::string line;
  // One ten-second limit covers both waiting for the port line and waiting for the server to
  // accept.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The line may arrive in pieces, so reading goes on until a newline is seen.
  while (pid_ > 0 && line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    pollfd p{out, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buf[64];
    const ssize_t n = ::read(out, buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out);
  if (line.rfind("PORT ", 0) != 0) return;
  // For "PORT 8080" the number starts at index 5, and stoi stops at the newline.
  const int port = std::stoi(line.substr(5));
  while (std::chrono::steady_clock::now() < deadline) {
    if (listening(port)) {
      port_ = port;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

NginxPeer::~NginxPeer() {
  // The guard matters: kill with -1 would signal every process this user may signal.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

std::vector<std::string> NginxPeer::requests() const {
  std::vector<std::string> out;
  std::ifstream in(work_ / "access.log");
  std::string line;
  while (std::getline(in, line)) {
    const auto q = line.find('"');
    if (q == std::string::npos) continue;
    const auto sp = line.find(' ', q);
    if (sp == std::string::npos) continue;
    // A line holding "GET /a/b?v=1 HTTP/1.1" in quotes yields /a/b, since the path ends at the
    // first space or question mark.
    const auto end = line.find_first_of(" ?", sp + 1);
    out.push_back(line.substr(sp + 1, end == std::string::npos ? end : end - sp - 1));
  }
  return out;
}

int NginxPeer::closedPort() { return lhtest::unusedLoopbackPort(); }

}  // namespace hotupdatetest
