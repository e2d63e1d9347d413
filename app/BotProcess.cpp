/*
 * Starts child processes with their output sent to files, and collects ended ones without
 * blocking. `spawn` hands the pid to the caller, and `reap` later reports whichever child has
 * ended, so the caller matches the two by pid.
 */
#include "app/BotProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

extern char** environ;

bool BotProcess::spawn(const std::string& exe, const std::vector<std::string>& args,
                       const std::string& outPath, const std::string& errPath, pid_t* pid,
                       std::string* error) {
  // The pointers lead into `exe` and `args`, which outlive the call. The closing null marks the
  // end of the list.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // A bot reads nothing from the terminal: its Enter must not go to the swarm's input.
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // posix_spawn returns the error number instead of setting errno, so `rc` is what strerror gets.
  // `exe` is taken as a path; PATH is not searched.
  const int rc = posix_spawn(pid, exe.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    *error = "cannot start " + exe + ": " + std::strerror(rc);
    return false;
  }
  return true;
}

std::optional<BotProcess::Exit> BotProcess::reap() {
  int status = 0;
  rusage usage{};
  pid_t pid;
  do {
    // -1 matches any child of this process, not just bots. With WNOHANG a result of 0 means
    // children are still running, and a negative one that there are none; both end as nothing. One
    // call collects at most one child.
    pid = wait4(-1, &status, WNOHANG, &usage);
  } while (pid < 0 && errno == EINTR);
  if (pid <= 0) return std::nullopt;
  Exit e;
  e.pid = pid;
  if (WIFEXITED(status)) {
    e.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    e.signal = WTERMSIG(status);
    // A child ended by SIGKILL (9) reports 137.
    e.exitCode = 128 + e.signal;
  }
  e.peakRssKiB = usage.ru_maxrss;  // KiB on Linux
  return e;
}

std::string BotProcess::selfExecutable() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}
