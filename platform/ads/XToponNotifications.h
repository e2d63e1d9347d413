#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/ads/XToponCallbackObj.h"

// The script functions the ad notifications go to: resolved on the main thread, copied into
// each entry by the SDK's threads.
struct XToponCallbackFields {
  XToponCallback reward_loaded_callback;
  XToponCallback_2 reward_loadfail_callback;
  XToponCallback reward_callback;
  XToponCallback reward_click_callback;
  XToponRewardCloseCallback reward_close_callback;
  XToponCallback inter_loaded_callback;
  XToponCallback_2 inter_loadfail_callback;
  XToponCallback inter_close_callback;
  XToponCallback inter_click_callback;
};

// What the ad SDK's threads share with the main thread: the notification queue, the two flags
// the notifications set, and the callback fields. Each lock is held for one queue operation or
// one field copy, never across a call into the scripts.
class XToponNotifications {
 public:
  std::atomic<bool> isLoadingVidio{false};
  std::atomic<bool> isBannerOK{false};

  // Appends `entry`; when that fails the error goes to the log after `errorMessage` and the
  // notification is lost.
  void add(XToponCallbackObj entry, const char* errorMessage);
  std::optional<XToponCallbackObj> take();
  // Replaces the queue by an empty one; the dropped entries are released outside the lock.
  void clear();
  std::size_t size() const;

  template <class F>
  F copy(F XToponCallbackFields::*field) const {
    std::lock_guard lock(fieldsMutex_);
    return fields_.*field;
  }
  template <class F>
  bool isEmpty(F XToponCallbackFields::*field) const {
    std::lock_guard lock(fieldsMutex_);
    return !(fields_.*field);
  }
  // Stores `value` only while the field is still empty: the first function named stays.
  template <class F>
  void setIfEmpty(F XToponCallbackFields::*field, F value) {
    if (!value) return;
    std::lock_guard lock(fieldsMutex_);
    if (!(fields_.*field)) fields_.*field = std::move(value);
  }
  void clearFields();

 private:
  mutable std::mutex queueMutex_;
  std::deque<XToponCallbackObj> callback_queue;
  mutable std::mutex fieldsMutex_;
  XToponCallbackFields fields_;
};
