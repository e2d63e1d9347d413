#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace snapshot {

// The frames of a run that get a picture: every Nth frame (N, 2N, ...) or a list of frames.
class SnapshotSchedule {
 public:
  static constexpr long long kDefaultEvery = 30;

  static SnapshotSchedule every(long long n);
  // "F1,F2,...": positive whole frame numbers; nullopt with `error` otherwise.
  static std::optional<SnapshotSchedule> parseList(const std::string& text, std::string* error);

  bool due(long long frame) const;
  // The last listed frame; nullopt for an every-N schedule.
  std::optional<long long> lastFrame() const;
  // The listed frames after `frame`, in order; none for an every-N schedule.
  std::vector<long long> listedAfter(long long frame) const;

 private:
  long long every_ = 0;
  std::set<long long> frames_;
};

}  // namespace snapshot
