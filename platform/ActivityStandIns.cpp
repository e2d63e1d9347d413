#include "platform/ActivityStandIns.h"

#include <algorithm>
#include <utility>

#include "host/Subsystems.h"

namespace platform {

namespace {
std::vector<ActivityStandIns::Entry>& entries() {
  static std::vector<ActivityStandIns::Entry> e;
  return e;
}
}  // namespace

void ActivityStandIns::add(Entry entry) {
  // A repeated name replaces its entry in place, so the list order stays.
  auto& e = entries();
  auto it = std::find_if(e.begin(), e.end(), [&](const Entry& x) { return x.name == entry.name; });
  if (it != e.end())
    *it = std::move(entry);
  else
    e.push_back(std::move(entry));
}

const std::vector<ActivityStandIns::Entry>& ActivityStandIns::all() {
  Subsystems::linked().start();
  return entries();
}

}  // namespace platform
