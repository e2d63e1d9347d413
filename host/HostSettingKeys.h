#pragma once

#include "engine/SettingKey.h"

// The settings the host and the boot read.
namespace host::keys {

using T = engine::SettingType;

inline constexpr engine::SettingKey kPk{
    .name = "pk",
    .type = T::Text,
    .description =
        "The script-signature public key, 200 characters (from luahost keygen); required."};
inline constexpr engine::SettingKey kAppId{
    .name = "appId",
    .type = T::Text,
    .description =
        "The app's name in the default writable directory: one plain name (no /, not . or ..); by "
        "default the app directory's name."};
inline constexpr engine::SettingKey kLogDevices{
    .name = "logDevices",
    .type = T::Texts,
    .description = "Device identifiers on which the debug log is always on."};
inline constexpr engine::SettingKey kAppVersion{
    .name = "appVersion",
    .type = T::Text,
    .description = "The app's version (the engine reports it as version)."};
inline constexpr engine::SettingKey kDeviceId{
    .name = "deviceId",
    .type = T::Text,
    .description = "The device id (the engine reports it as deviceUniqueIdentifier)."};
inline constexpr engine::SettingKey kPrivacyUrl{
    .name = "privacyUrl",
    .type = T::Text,
    .description = "The privacy-policy page (the consent panel's two page buttons print it)."};

}  // namespace host::keys
