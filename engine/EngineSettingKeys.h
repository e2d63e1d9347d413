/*
 * Declares each setting as a compile-time constant: a name to look it up by, a value type, a
 * description and, where there is one, a default. Numbers carry a range and a numeric fallback,
 * and flags only the fallback. Text, list and table settings have no range, and at most a default
 * worded for display. Code that reads one setting names its constant, while code that needs the
 * whole set calls all(). A new key therefore has to be added both here and to the table behind
 * all().
 */
#pragma once

#include <span>

#include "engine/SettingKey.h"

// The settings the engine reads: facts about the device and the screen, and the engine's own
// knobs. Its readers name these; the host gathers them into the settings schema.
namespace engine::keys {

using T = SettingType;

// The fields are designated initializers, which C++ accepts only in the order the struct declares
// them, so a new key must list its fields in the same sequence as these.
inline constexpr SettingKey kVersion{
    .name = "version",
    .type = T::Text,
    .description = "The app version the engine reports (appVersion wins).",
    .shownDefault = "1.0.0"};
inline constexpr SettingKey kPlatform{.name = "platform",
                                      .type = T::Text,
                                      .description = "The platform name the engine reports.",
                                      .shownDefault = "Android"};
// No default is given here, unlike the version and the platform, so nothing in this entry tells a
// user what an unset id looks like.
inline constexpr SettingKey kDeviceUniqueIdentifier{
    .name = "deviceUniqueIdentifier",
    .type = T::Text,
    .description = "The device id the engine reports (deviceId wins)."};
inline constexpr SettingKey kSystemLanguage{
    .name = "systemLanguage",
    .type = T::Text,
    .description = "The system language by name (English, ChineseSimplified, ...)."};
// The lower bound is -1 rather than 0 so that the "unknown" value, which is also the fallback,
// lies inside the range. Raising it to 0 would put the default out of bounds.
inline constexpr SettingKey kBatteryLevel{
    .name = "batteryLevel",
    .type = T::Number,
    .description = "The battery level from 0 to 1; -1 for unknown.",
    .low = -1,
    .high = 1,
    .fallback = -1};
// The type is plain text, so the entry itself does not limit the value to the three names. They
// are spelled out only in the description, which has to change along with whatever names the
// reader accepts.
inline constexpr SettingKey kInternetReachability{
    .name = "internetReachability",
    .type = T::Text,
    .description = "NotReachable, ReachableViaCarrierDataNetwork or ReachableViaLocalAreaNetwork.",
    .shownDefault = "ReachableViaLocalAreaNetwork"};
// As with the battery level, -1 is a marker and not a quantity, and the range starts there to
// admit it.
inline constexpr SettingKey kTargetFrameRate{
    .name = "targetFrameRate",
    .type = T::Whole,
    .description = "The frame rate the engine reports as its target; -1 for the platform's.",
    .low = -1,
    .high = 1000,
    .fallback = -1};
inline constexpr SettingKey kPersistentDataPath{
    .name = "persistentDataPath",
    .type = T::Text,
    .description = "The writable directory, when the command line names none."};
inline constexpr SettingKey kStreamingAssetsPath{
    .name = "streamingAssetsPath",
    .type = T::Text,
    .description = "The packaged files' directory, when the command line names none."};
// Has a twin in screen.width, which it overrides when both are set. Keep the range and the
// fallback of 1334 equal in the two, or the default would depend on which one a reader consults.
inline constexpr SettingKey kScreenWidth{
    .name = "screenWidth",
    .type = T::Whole,
    .description = "The screen's width in pixels (wins over screen.width).",
    .low = 1,
    .high = 16384,
    .fallback = 1334};
// The twin of screen.height, under the same rule. The fallbacks 1334 and 750 together describe a
// landscape screen, in line with the default orientation of LandscapeLeft.
inline constexpr SettingKey kScreenHeight{
    .name = "screenHeight",
    .type = T::Whole,
    .description = "The screen's height in pixels (wins over screen.height).",
    .low = 1,
    .high = 16384,
    .fallback = 750};
// The default is given in words because it follows the screen's size: for the fallback screen of
// 1334 by 750 it amounts to [0, 0, 1334, 750].
inline constexpr SettingKey kSafeArea{
    .name = "safeArea",
    .type = T::List,
    .description = "The safe area: [x, y, width, height] in pixels (wins over screen.safeArea).",
    .shownDefault = "the whole screen"};
// The dotted spelling gives way to screenWidth. With screenWidth at 1920 and this at 1280, the
// width is 1920.
inline constexpr SettingKey kScreenWidthNested{.name = "screen.width",
                                               .type = T::Whole,
                                               .description = "The screen's width in pixels.",
                                               .low = 1,
                                               .high = 16384,
                                               .fallback = 1334};
inline constexpr SettingKey kScreenHeightNested{.name = "screen.height",
                                                .type = T::Whole,
                                                .description = "The screen's height in pixels.",
                                                .low = 1,
                                                .high = 16384,
                                                .fallback = 750};
// A Number and not a Whole, so a fractional density is a matching value. The lower bound of 1
// keeps zero out, which matters to code that divides by it.
inline constexpr SettingKey kScreenDpi{.name = "screen.dpi",
                                       .type = T::Number,
                                       .description = "The screen's dots per inch.",
                                       .low = 1,
                                       .high = 10000,
                                       .fallback = 320};
// A flag keeps its default in the same numeric field as the numbers do, so 1 here means on.
inline constexpr SettingKey kScreenFullScreen{.name = "screen.fullScreen",
                                              .type = T::Flag,
                                              .description = "Whether the game fills the screen.",
                                              .fallback = 1};
// Gives way to the flat safeArea, as the nested width and height give way to theirs.
inline constexpr SettingKey kScreenSafeArea{
    .name = "screen.safeArea",
    .type = T::List,
    .description = "The safe area: [x, y, width, height] in pixels.",
    .shownDefault = "the whole screen"};
inline constexpr SettingKey kScreenOrientation{
    .name = "screen.orientation",
    .type = T::Text,
    .description = "The screen's orientation, by its name (\"Portrait\", \"LandscapeLeft\", ...).",
    .shownDefault = "LandscapeLeft"};
// The number of names sets which values of quality.level have a meaning, so the limit of 64 here
// and the upper bound of 63 there belong together.
inline constexpr SettingKey kQualityNames{.name = "quality.names",
                                          .type = T::Texts,
                                          .description = "The quality levels' names (1 to 64).",
                                          .shownDefault = "the engine's six"};
// Counts from zero, so 63 is the last of 64 possible levels. The range cannot know how many names
// are configured: with the default six, the levels that have a name are 0 to 5.
inline constexpr SettingKey kQualityLevel{.name = "quality.level",
                                          .type = T::Whole,
                                          .description = "The quality level at start.",
                                          .low = 0,
                                          .high = 63,
                                          .fallback = 0};
// Typed as a table and not a list because it takes two shapes. A list names layers from index 0
// on, while an object can name a single index, such as 8, and leave the others out.
inline constexpr SettingKey kLayers{
    .name = "layers",
    .type = T::Table,
    .description = "Layer names: a list by index, or an object from index to name.",
    .shownDefault = "the built-in layers"};
// Default is not part of the list: the names given here come after it, so the first entry is the
// second sorting layer.
inline constexpr SettingKey kSortingLayers{
    .name = "render.sortingLayers",
    .type = T::List,
    .description = "Sorting layers after Default: names, or objects with a name."};
// Adds to the built-in shaders and does not replace them, so leaving it unset still leaves those
// available.
inline constexpr SettingKey kShaders{
    .name = "render.shaders",
    .type = T::List,
    .description = "Shaders beyond the built-in ones: names, or objects with a name and passes."};
inline constexpr SettingKey kDeviceModel{.name = "systemInfo.deviceModel",
                                         .type = T::Text,
                                         .description = "The device model reported.",
                                         .shownDefault = "luahost headless"};
inline constexpr SettingKey kDeviceName{.name = "systemInfo.deviceName",
                                        .type = T::Text,
                                        .description = "The device name reported.",
                                        .shownDefault = "luahost"};
inline constexpr SettingKey kGraphicsDeviceName{.name = "systemInfo.graphicsDeviceName",
                                                .type = T::Text,
                                                .description = "The graphics device reported.",
                                                .shownDefault = "luahost headless renderer"};
inline constexpr SettingKey kOperatingSystem{.name = "systemInfo.operatingSystem",
                                             .type = T::Text,
                                             .description = "The operating system reported.",
                                             .shownDefault = "Linux"};
// On by default, like the render texture flag below, so a run has to set it to 0 or false to
// appear without the feature.
inline constexpr SettingKey kSupportsImageEffects{
    .name = "systemInfo.supportsImageEffects",
    .type = T::Flag,
    .description = "Whether image effects are supported.",
    .fallback = 1};
inline constexpr SettingKey kSupportsRenderTextures{
    .name = "systemInfo.supportsRenderTextures",
    .type = T::Flag,
    .description = "Whether render textures are supported.",
    .fallback = 1};
// The default "all" is wording for the reader, not a format name. Setting the list narrows what is
// reported as supported.
inline constexpr SettingKey kRenderTextureFormats{
    .name = "systemInfo.renderTextureFormats",
    .type = T::Texts,
    .description = "The render texture formats supported, by name.",
    .shownDefault = "all"};
// The upper bound is the largest signed 32-bit integer, so a value within the range fits an int.
// The unit is MB, which makes the fallback of 1024 one gigabyte.
inline constexpr SettingKey kGraphicsMemorySize{.name = "systemInfo.graphicsMemorySize",
                                                .type = T::Whole,
                                                .description = "Graphics memory reported, in MB.",
                                                .low = 0,
                                                .high = 2147483647,
                                                .fallback = 1024};
inline constexpr SettingKey kSystemMemorySize{.name = "systemInfo.systemMemorySize",
                                              .type = T::Whole,
                                              .description = "System memory reported, in MB.",
                                              .low = 0,
                                              .high = 2147483647,
                                              .fallback = 4096};
// The fallback is a constant 4 and not a count taken from the machine. Zero is out of range, so
// code may divide work by the reported number.
inline constexpr SettingKey kProcessorCount{.name = "systemInfo.processorCount",
                                            .type = T::Whole,
                                            .description = "Processors reported.",
                                            .low = 1,
                                            .high = 65536,
                                            .fallback = 4};
inline constexpr SettingKey kGraphicsShaderLevel{.name = "systemInfo.graphicsShaderLevel",
                                                 .type = T::Whole,
                                                 .description = "Shader level reported.",
                                                 .low = 0,
                                                 .high = 1000,
                                                 .fallback = 45};
// Samples per second for each channel: at the fallback of 44100, ten seconds of sound take 441000
// samples per channel.
inline constexpr SettingKey kAudioSampleRate{
    .name = "audio.sampleRate",
    .type = T::Whole,
    .description = "The sample rate of a recorded mix, in Hz.",
    .low = 8000,
    .high = 192000,
    .fallback = 44100};
// Counted in frames and not in seconds, so that a deterministic run can deliver a result at the
// same frame however long the work really took. The minimum of 1 rules out delivery with no delay.
inline constexpr SettingKey kLocalWorkFrames{
    .name = "engine.localWorkFrames",
    .type = T::Whole,
    .description =
        "With --deterministic: frames after which local work (bundle loads, file reads) reaches "
        "the scripts.",
    .low = 1,
    .high = 1000000,
    .fallback = 1};
// Separate from the local count, so a run can hold back network results by 30 frames, say, while
// bundle loads still arrive after 1.
inline constexpr SettingKey kPeerWorkFrames{
    .name = "engine.peerWorkFrames",
    .type = T::Whole,
    .description =
        "With --deterministic: frames after which outside work (HTTP requests, socket connects) "
        "reaches the scripts.",
    .low = 1,
    .high = 1000000,
    .fallback = 1};
// The fallback of 1 applies to a deterministic run that sets no seed; an ordinary run without one
// gets a random seed instead. The upper bound is the largest unsigned 32-bit value, written as a
// floating literal that a double holds exactly.
inline constexpr SettingKey kRandomSeed{
    .name = "engine.randomSeed",
    .type = T::Whole,
    .description = "The run's random seed (set, or a deterministic run: fixed; else random).",
    .low = 0,
    .high = 4294967295.0,
    .fallback = 1};
// The upper bound is 2^43 - 1, the most MiB whose byte count still fits a signed 64-bit integer:
// one more would make 2^63 bytes. The fallback of 512 is 536870912 bytes.
inline constexpr SettingKey kBundleMaxInflatedMiB{
    .name = "bundle.maxInflatedMiB",
    .type = T::Whole,
    .description =
        "The most one bundle may inflate, its distinct entries summed; a bundle that would inflate "
        "more fails to load.",
    .low = 1,
    .high = 8796093022207.0,
    .fallback = 512};

// Every key above, in the table's order.
std::span<const SettingKey> all();

}  // namespace engine::keys
