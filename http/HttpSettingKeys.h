/*
 * Declares the name, type, range and fallback of the HTTP client's settings as compile-time
 * constants, which the subsystem record then lists.
 */
#pragma once

#include "engine/SettingKey.h"

// The settings the HTTP client reads.
namespace http::keys {

using T = engine::SettingType;

// The fallback is 67108864 bytes, equal to HttpRequestManager::kDefaultMaxResponseBytes but
// written separately, so change both together. The upper limit lies below 2^53, so a whole number
// in range is exact in a double.
inline constexpr engine::SettingKey kMaxResponseBytes{
    .name = "http.maxResponseBytes",
    .type = T::Whole,
    .description =
        "The longest response body a request takes when its caller sets no bound of its own (every "
        "script request).",
    .low = 1,
    .high = 9e15,
    .fallback = 64.0 * 1024 * 1024};
inline constexpr engine::SettingKey kStallTimeout{
    .name = "http.stallTimeout",
    .type = T::Number,
    .description =
        "Seconds without a body byte after which a GET fails as a time-out (the whole-request "
        "limit of 5000 s stays).",
    .low = 0.001,
    .high = 1e6,
    .fallback = 30};
inline constexpr engine::SettingKey kPostTimeoutMs{
    .name = "http.postTimeoutMs",
    .type = T::Whole,
    .description = "A POST's connect time-out, in milliseconds.",
    .low = 1,
    .high = 999999999,
    .fallback = 5000};
inline constexpr engine::SettingKey kPostReadWriteTimeoutMs{
    .name = "http.postReadWriteTimeoutMs",
    .type = T::Whole,
    .description =
        "A POST's limit on silence while the body goes out or the reply comes in, in milliseconds.",
    .low = 1,
    .high = 999999999,
    .fallback = 15000};
// The lower limit keeps the rate above zero and its period finite: 0.001 Hz is one tick in 1000 s,
// 200 Hz one in 5 ms.
inline constexpr engine::SettingKey kTickRate{
    .name = "http.tickRate",
    .type = T::Number,
    .description = "The request queue's steady tick, in Hz.",
    .low = 0.001,
    .high = 10000,
    .fallback = 200};

}  // namespace http::keys
