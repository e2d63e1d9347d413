/*
 * Limits and fallbacks for the update's two tunables; UpdateMgr.cpp static_asserts each fallback
 * equal to UpdateMgr's own default, so change both together.
 */
#pragma once

#include "engine/SettingKey.h"

// The settings the hot update reads.
namespace HotUpdate::keys {

using T = engine::SettingType;

// A longer list ends the run with NotNetwork; 9e15 stays below 2^53, so a double holds the whole
// number exactly.
inline constexpr engine::SettingKey kMaxListBytes{
    .name = "hotupdate.maxListBytes",
    .type = T::Whole,
    .description = "The longest remote file list the update reads.",
    .low = 1,
    .high = 9e15,
    .fallback = 64.0 * 1024 * 1024};
// Waited in real time after a failed or refused manifest.
inline constexpr engine::SettingKey kManifestRetryDelay{
    .name = "hotupdate.manifestRetryDelay",
    .type = T::Number,
    .description = "Seconds between manifest requests.",
    .low = 1,
    .high = 1e6,
    .fallback = 1};

}  // namespace HotUpdate::keys
