#include "engine/ui/TextAnchor.h"

namespace engine {

namespace {

constexpr const char* kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                  "MiddleLeft", "MiddleCenter", "MiddleRight",
                                  "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

const char* textAnchorName(TextAnchor a) {
  const auto i = static_cast<int>(a);
  return i >= 0 && i < 9 ? kNames[i] : "UpperLeft";
}

std::optional<TextAnchor> textAnchorFromName(std::string_view name) {
  for (int i = 0; i < 9; ++i)
    if (name == kNames[i]) return static_cast<TextAnchor>(i);
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '8')
    return static_cast<TextAnchor>(name[0] - '0');
  return std::nullopt;
}

}  // namespace engine
