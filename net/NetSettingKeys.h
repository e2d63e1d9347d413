/*
 * Bounds and defaults for the limits on queued packets, on delivery per frame, on inflated bodies
 * and on the reply wait. The queue limits hold per socket while the frame limits are shared by the
 * sockets, so a backlog drains over several frames: 4096 waiting packets at 256 a frame need at
 * least 16.
 */
#pragma once

#include "engine/SettingKey.h"

// The settings the game-server sockets read.
namespace Core::Net::keys {

using T = engine::SettingType;

// The upper bound 9e15 lies just below 2^53, so each whole number in the range is exact as a
// double.
inline constexpr engine::SettingKey kQueueBytes{
    .name = "socket.queueBytes",
    .type = T::Whole,
    .description =
        "Bytes of received packets (header plus inflated body) one game-server socket may hold for "
        "the scripts before it stops reading.",
    .low = 1,
    .high = 9e15,
    .fallback = 8.0 * 1024 * 1024};
inline constexpr engine::SettingKey kQueuePackets{
    .name = "socket.queuePackets",
    .type = T::Whole,
    .description = "Received packets one socket may hold before it stops reading.",
    .low = 1,
    .high = 9e15,
    .fallback = 4096};
inline constexpr engine::SettingKey kFrameBytes{
    .name = "socket.frameBytes",
    .type = T::Whole,
    .description =
        "Bytes of packets one frame hands to the scripts, over all sockets; the rest waits for the "
        "next frame, in order.",
    .low = 1,
    .high = 9e15,
    .fallback = 2.0 * 1024 * 1024};
inline constexpr engine::SettingKey kFramePackets{
    .name = "socket.framePackets",
    .type = T::Whole,
    .description = "Packets one frame hands to the scripts, over all sockets.",
    .low = 1,
    .high = 9e15,
    .fallback = 256};
// Twice the default of kQueueBytes. Room is asked for before a packet is cut, so one large body
// can carry a queue past its byte limit.
inline constexpr engine::SettingKey kMaxInflatedBytes{
    .name = "socket.maxInflatedBytes",
    .type = T::Whole,
    .description =
        "The largest inflated gzip body a received packet may have; a larger one fails the "
        "connection with on_error.",
    .low = 1,
    .high = 9e15,
    .fallback = 16.0 * 1024 * 1024};
// Zero is allowed here, unlike in the settings above.
inline constexpr engine::SettingKey kReplyWaitMs{
    .name = "socket.replyWaitMs",
    .type = T::Number,
    .description =
        "With --deterministic: milliseconds a frame after one in which a script sent waits for the "
        "replies.",
    .low = 0,
    .high = 1e7,
    .fallback = 200};

}  // namespace Core::Net::keys
