/*
 * Works out dates, distances, names and scene lookups for the host. The date functions read
 * seconds as local calendar time and check their range before any arithmetic, while the path
 * functions climb from a transform through its parents. The header's Find splits its path here,
 * then tries the strong check before the weak one. Apart from the id counter, nothing is kept
 * between calls.
 */
#include "util/Utils.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "engine/Log.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "util/Md5Digest.h"

namespace Core::Util {

namespace {

using namespace std::chrono;

// The calendar range of a date-time value: 0001-01-01 .. 9999-12-31 23:59:59.
constexpr std::int64_t kMinSeconds = -62135596800LL;
constexpr std::int64_t kMaxSeconds = 253402300799LL;

// Wrap-around, as a 32-bit counter would; atomic so a stray off-thread caller
// cannot hand out the same id twice.
std::atomic<std::int32_t> genID{1000000};

// Callers must stop on false: within these limits seconds times 10,000,000 stays near 2.5e18 at
// most, which fits 64 bits.
bool inRange(std::int64_t seconds, std::string_view what) {
  if (seconds < kMinSeconds || seconds > kMaxSeconds) {
    engine::Log::error(std::string(what) + ": " + std::to_string(seconds) +
                       " seconds is outside years 1..9999");
    return false;
  }
  return true;
}

// The locale that dates are written in, chosen the POSIX way (LC_ALL, then
// LC_TIME, then LANG). Empty optional: the neutral C locale.
std::optional<std::locale> dateLocale() {
  const char* name = nullptr;
  // The first variable that is set and not empty decides alone; if its locale cannot be loaded,
  // the later ones are not tried.
  for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != 0) {
      name = v;
      break;
    }
  }
  const std::string_view n = name == nullptr ? "C" : name;
  if (n == "C" || n == "POSIX" || n.starts_with("C.")) {
    return std::nullopt;
  }
  try {
    return std::locale(std::string(n));
  } catch (const std::runtime_error&) {
    return std::nullopt;  // not installed here
  }
}

}  // namespace

std::int64_t Utils::GetTimeSeconds() {
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto utcSeconds = duration_cast<seconds>(now.time_since_epoch()).count();
  // Two hours east of UTC, tm_gmtoff is 7200, so 12:00 UTC is counted as 14:00.
  return utcSeconds + local.tm_gmtoff;
}

std::optional<Utils::DateTime> Utils::GetDateObject(std::int64_t secs) {
  if (!inRange(secs, "GetDateObject")) {
    return std::nullopt;
  }
  return startTime + Ticks(secs * 10'000'000);
}

std::string Utils::GetDateStringBySecond(std::int64_t secs) {
  if (!inRange(secs, "GetDateStringBySecond")) {
    return {};
  }
  const local_seconds when{seconds(secs)};
  // Rounds down, not toward zero, so times before 1970 keep a positive time of day: -1 becomes
  // 1969-12-31 23:59:59.
  const local_days day = floor<days>(when);
  const year_month_day ymd{day};
  const hh_mm_ss hms{when - day};
  std::tm tm{};
  tm.tm_year = static_cast<int>(ymd.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
  tm.tm_hour = static_cast<int>(hms.hours().count());
  tm.tm_min = static_cast<int>(hms.minutes().count());
  tm.tm_sec = static_cast<int>(hms.seconds().count());
  // A locale's %x may print the weekday, and put_time does not derive it from the date.
  tm.tm_wday = static_cast<int>(weekday{day}.c_encoding());

  std::ostringstream text;
  // The neutral locale's own date form has a two-digit year; it gets the
  // invariant general pattern (month/day/year, 24-hour time) instead.
  const std::optional<std::locale> loc = dateLocale();
  if (loc) {
    text.imbue(*loc);
    text << std::put_time(&tm, "%x %H:%M");
  } else {
    text << std::put_time(&tm, "%m/%d/%Y %H:%M");
  }
  return text.str();
}

float Utils::CalculateActorSpeed(const glm::vec3& p1, const glm::vec3& p2, float deltaTime) {
  if (deltaTime <= 0.0f) {
    return -1.0f;
  }
  const float dx = p1.x - p2.x;
  const float dz = p1.z - p2.z;
  return std::sqrt(dx * dx + dz * dz) / deltaTime;
}

glm::vec3 Utils::GetLerp(const glm::vec3& p1, const glm::vec3& p2, float reduceDistance) {
  const glm::vec3 delta = p2 - p1;
  const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  // The negated test also catches a NaN distance, and keeps zero out of the division below.
  if (!(d > 0.0f)) {
    return p1;
  }
  // With d = 10, a reduceDistance of 3 gives t = 0.7, while 12 gives -0.2, clamped to 0, which is
  // p1.
  const float t = std::clamp((d - reduceDistance) / d, 0.0f, 1.0f);
  return p1 + delta * t;
}

std::string Utils::MD5(std::string_view text) {
  try {
    return Core::Util::Md5Digest::of(text, Core::Util::Md5Digest::Digits::Upper);
  } catch (const std::exception&) {
    engine::Log::error("MD5: digest failed");
    return {};
  }
}

std::optional<std::string> Utils::GetFileNameByPath(std::string_view path) {
  if (path.empty()) {
    return std::nullopt;
  }
  const std::size_t slash = path.rfind('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // A dot in a folder name does not count: "a.b/c" gives "c". Only the last dot cuts, so
  // "x/b.tar.gz" gives "b.tar" and "x/.cfg" an empty string.
  if (dot == std::string_view::npos || dot < start) {
    return std::string(path.substr(start));
  }
  return std::string(path.substr(start, dot - start));
}

// Relaxed order is enough, since the number guards no other data.
std::int32_t Utils::GenID() { return genID.fetch_add(1, std::memory_order_relaxed); }

bool Utils::StringContainUpper(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

engine::Transform* Utils::GetChildTransformByName(engine::Transform* parent,
                                                  std::string_view name) {
  if (!parent) return nullptr;
  engine::GameObject* go = parent->gameObject();
  if (!go) return nullptr;
  engine::Transform* hit = nullptr;
  go->visit(false, [&](const engine::GameObject& node) {
    if (node.name() == name) {
      // A later match would overwrite hit, so getting the first one depends on visit ending its
      // walk when the callback returns true.
      hit = &node.transform();
      return true;
    }
    return false;
  });
  return hit;
}

// Stops once the names run out, so the path may begin below the top: a/b/c passes for {"b", "c"}.
// Running out of ancestors first fails.
bool Utils::StrongFindPathCheck(const engine::Transform* node,
                                const std::vector<std::string>& names) {
  std::size_t i = names.size();
  while (i > 0 && node) {
    const engine::GameObject* go = node->gameObject();
    if (!go || go->name() != names[i - 1]) return false;
    --i;
    node = node->parent();
  }
  return i == 0;
}

// A name is used up only on a match, so c under x under a passes for {"a", "c"}. The node itself
// may be skipped too; Find compares its name beforehand.
bool Utils::WeakFindPathCheck(const engine::Transform* node,
                              const std::vector<std::string>& names) {
  std::size_t i = names.size();
  while (i > 0 && node) {
    const engine::GameObject* go = node->gameObject();
    if (go && go->name() == names[i - 1]) --i;
    node = node->parent();
  }
  return i == 0;
}

float Utils::GetTerrainHeight(float x, float z) {
  engine::RaycastHit hit;
  // The ray covers heights from 100 down to -900, so ground above 100 is not found. The fallback
  // of 20 cannot be told from a real height of 20.
  if (engine::Physics::raycast({x, 100, z}, {0, -1, 0}, hit, 1000, 1024)) return hit.point.y;
  return 20;
}

std::shared_ptr<engine::Camera> Utils::FindCameraForName(std::string_view name) {
  auto go = engine::GameObject::find(name);
  return go ? go->getComponent<engine::Camera>() : nullptr;
}

std::string Utils::GetAbsulotePath(const engine::GameObject& go) {
  std::vector<std::string> names;
  for (const engine::Transform* t = &go.transform(); t; t = t->parent())
    if (t->gameObject()) names.push_back(t->gameObject()->name());
  std::string path;
  // The names were gathered from the object upwards, so they are joined in reverse.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += *it;
  }
  return path;
}

std::vector<std::string> Utils::splitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = path.find('/', start);
    // Empty pieces are kept: "a//b" gives "a", "", "b", and an empty path gives one empty part.
    // The result therefore has at least one element, which Find needs for names.back().
    parts.emplace_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace Core::Util
