#include "engine/DebugDraw.h"

#include "engine/Time.h"

namespace engine {

namespace {

// Only the newest lines are kept, so a script drawing every frame cannot grow this forever.
constexpr std::size_t kKept = 65536;

std::vector<DebugDraw::Line>& lines() {
  static std::vector<DebugDraw::Line> v;
  return v;
}

}  // namespace

void DebugDraw::drawLine(const Vector3& start, const Vector3& end, const Color& color,
                         float duration) {
  auto& v = lines();
  if (v.size() >= kKept) v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(kKept / 2));
  v.push_back({start, end, color, duration, Time::time()});
}

std::vector<DebugDraw::Line> DebugDraw::visible() {
  std::vector<Line> out;
  const double now = Time::time();
  for (const auto& l : lines())
    if (l.drawnAt == now || now < l.drawnAt + static_cast<double>(l.duration)) out.push_back(l);
  return out;
}

const std::vector<DebugDraw::Line>& DebugDraw::drawn() { return lines(); }

void DebugDraw::clear() { lines().clear(); }

}  // namespace engine
