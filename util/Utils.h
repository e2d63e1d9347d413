#pragma once

#include <chrono>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>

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
};

}  // namespace Core::Util
