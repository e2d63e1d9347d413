#pragma once

#include <chrono>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {
class Camera;
}

namespace Core::Util {

// Time, geometry, naming and identifier helpers for host code and scripts.
class Utils {
 public:
  // 100-nanosecond ticks on the local (zone-less) calendar.
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  using DateTime = std::chrono::local_time<Ticks>;

  // 1970-01-01 00:00:00, no time zone.
  static constexpr DateTime startTime{};

  // Whole seconds from startTime to the local wall-clock time now: UTC epoch
  // seconds shifted by the device's UTC offset.
  static std::int64_t GetTimeSeconds();
  // startTime + seconds in the current locale's date and short time; empty (and
  // logged) outside years 1..9999.
  static std::string GetDateStringBySecond(std::int64_t seconds);
  // startTime + seconds; nothing (and logged) outside years 1..9999.
  static std::optional<DateTime> GetDateObject(std::int64_t seconds);

  // Horizontal (x, z) speed; -1 when deltaTime <= 0.
  static float CalculateActorSpeed(const glm::vec3& p1, const glm::vec3& p2, float deltaTime);
  // The point on p1..p2 that stops reduceDistance short of p2, never before p1.
  // p1 when the two points coincide.
  static glm::vec3 GetLerp(const glm::vec3& p1, const glm::vec3& p2, float reduceDistance);

  // MD5 of the text's bytes as 32 upper-case hexadecimal digits.
  static std::string MD5(std::string_view text);
  // The text between the last "/" and the last "."; nothing for an empty path.
  // Without a "." after the last "/", the whole text after the last "/".
  static std::optional<std::string> GetFileNameByPath(std::string_view path);
  // 1000000 on the first call, one more on each later call.
  static std::int32_t GenID();
  // True when the text holds a character in A..Z.
  static bool StringContainUpper(std::string_view text);

  // Scene lookups.
  // Depth first over `parent` and its active descendants (parent first): the first named
  // `name`; null when none.
  static engine::Transform* GetChildTransformByName(engine::Transform* parent,
                                                    std::string_view name);
  // The names, last first, match the node and its ancestors one level at a time.
  static bool StrongFindPathCheck(const engine::Transform* node,
                                  const std::vector<std::string>& names);
  // The names, last first, are found in order among the node and its ancestors, others skipped.
  static bool WeakFindPathCheck(const engine::Transform* node,
                                const std::vector<std::string>& names);
  // The component T of the object at `path` ("a/b/c") below `root` (inactive ones included):
  // an exact path match first, then a looser one; null when none.
  template <class T>
  static std::shared_ptr<T> Find(const engine::GameObject& root, std::string_view path);
  // The camera of the object of that name; null when there is no such object or camera.
  static std::shared_ptr<engine::Camera> FindCameraForName(std::string_view name);
  // The ground height at (x, z): a ray from (x, 100, z) straight down, at most 1000 long, on
  // layer 10 only; 20 when it meets nothing.
  static float GetTerrainHeight(float x, float z);
  // Names from the top-level ancestor down to the object, joined with "/".
  static std::string GetAbsulotePath(const engine::GameObject& go);

 private:
  static std::vector<std::string> splitPath(std::string_view path);
};

template <class T>
std::shared_ptr<T> Utils::Find(const engine::GameObject& root, std::string_view path) {
  if (path.empty()) return nullptr;
  const auto found = root.getComponentsInChildren<T>(true);
  const auto names = splitPath(path);
  const std::string& last = names.back();
  auto named = [&](const std::shared_ptr<T>& c) {
    return c->gameObject() && c->gameObject()->name() == last;
  };
  if (names.size() == 1) {
    for (const auto& c : found)
      if (named(c)) return c;
    return nullptr;
  }
  for (const auto& c : found)
    if (named(c) && StrongFindPathCheck(&c->gameObject()->transform(), names)) return c;
  for (const auto& c : found)
    if (named(c) && WeakFindPathCheck(&c->gameObject()->transform(), names)) return c;
  return nullptr;
}

}  // namespace Core::Util
