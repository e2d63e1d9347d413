/*
 * Decides which frames get a picture, in one of two modes told apart by every_: above zero it is
 * an interval, at zero the set of listed frames counts.
 */
#include "snapshot/SnapshotSchedule.h"

#include <cstdint>

#include "util/IntegerText.h"

namespace snapshot {

SnapshotSchedule SnapshotSchedule::every(long long n) {
  SnapshotSchedule s;
  s.every_ = n > 0 ? n : kDefaultEvery;
  return s;
}

std::optional<SnapshotSchedule> SnapshotSchedule::parseList(const std::string& text,
                                                            std::string* error) {
  SnapshotSchedule s;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // At the last part comma is npos, and substr stops at the end of the text: "30,60" yields
    // "30", then "60".
    const std::string part = text.substr(start, comma - start);
    const auto v = Core::Util::IntegerText::read<std::int64_t>(part);
    if (!v || *v < 1) {
      if (error) *error = "frame numbers are whole numbers from 1, not '" + part + "'";
      return std::nullopt;
    }
    s.frames_.insert(*v);
    if (comma == std::string::npos) return s;
    start = comma + 1;
  }
}

bool SnapshotSchedule::due(long long frame) const {
  if (every_ > 0) return frame > 0 && frame % every_ == 0;
  return frames_.count(frame) > 0;
}

std::optional<long long> SnapshotSchedule::lastFrame() const {
  if (every_ > 0 || frames_.empty()) return std::nullopt;
  // The set is ordered and drops duplicates, so "60,30,60" still gives 60.
  return *frames_.rbegin();
}

std::vector<long long> SnapshotSchedule::listedAfter(long long frame) const {
  return {frames_.upper_bound(frame), frames_.end()};
}

}  // namespace snapshot
