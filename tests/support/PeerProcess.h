#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace lhtest {

// A loopback peer process started by a test or a benchmark: its output is read line by line,
// and it is terminated when the object goes.
class PeerProcess {
 public:
  enum class Output { StdoutAndStderr, Stdout };  // Stdout: stderr stays the caller's
  explicit PeerProcess(std::vector<std::string> argv, Output output = Output::StdoutAndStderr);
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The first output line containing `fragment`; empty on time-out or exit.
  std::string waitForLine(const std::string& fragment,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Stops reading: the peer's later output goes nowhere.
  void closeOutput();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
};

}  // namespace lhtest
