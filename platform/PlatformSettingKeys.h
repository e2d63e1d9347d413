#pragma once

#include <span>

#include "engine/SettingKey.h"

// The settings the platform's stand-ins read. Their readers look keys up inside their own
// objects (by the last part of the name); the boot checks the whole document against these.
namespace platform::keys {

using T = engine::SettingType;

// A day at most: a typo should not park a report forever.
inline constexpr double kMostLatencyMs = 86400000;

inline constexpr engine::SettingKey kAdsLoadLatencyMs{
    .name = "ads.loadLatencyMs",
    .type = T::Whole,
    .description = "Milliseconds of game time an ad takes to load.",
    .low = 0,
    .high = kMostLatencyMs,
    .fallback = 300};
inline constexpr engine::SettingKey kAdsShowLatencyMs{
    .name = "ads.showLatencyMs",
    .type = T::Whole,
    .description = "Milliseconds an ad plays before it ends.",
    .low = 0,
    .high = kMostLatencyMs,
    .fallback = 1000};
inline constexpr engine::SettingKey kPlacementLoadLatencyMs{
    .name = "ads.placements.*.loadLatencyMs",
    .type = T::Whole,
    .description = "ads.loadLatencyMs for one placement.",
    .low = 0,
    .high = kMostLatencyMs,
    .fallback = 300};
inline constexpr engine::SettingKey kPlacementShowLatencyMs{
    .name = "ads.placements.*.showLatencyMs",
    .type = T::Whole,
    .description = "ads.showLatencyMs for one placement.",
    .low = 0,
    .high = kMostLatencyMs,
    .fallback = 1000};
inline constexpr engine::SettingKey kTaptapLatencyMs{
    .name = "taptap.latencyMs",
    .type = T::Whole,
    .description = "Milliseconds a login answer takes.",
    .low = 0,
    .high = kMostLatencyMs,
    .fallback = 200};
inline constexpr engine::SettingKey kAntiDelayMs{
    .name = "taptap.anti[].delayMs",
    .type = T::Whole,
    .description = "Play time in milliseconds before this anti-addiction report.",
    .low = 0,
    .high = kMostLatencyMs,
    .fallback = 0};
inline constexpr engine::SettingKey kGameCenterLatencyMs{
    .name = "gameCenter.latencyMs",
    .type = T::Whole,
    .description = "Milliseconds a game-center answer takes.",
    .low = 0,
    .high = kMostLatencyMs,
    .fallback = 100};

// Every key the stand-ins read, in the table's order.
std::span<const engine::SettingKey> all();

}  // namespace platform::keys
