/*
 * Guards the notification queue and the callback fields with two separate mutexes. Entries go in
 * at the back through add and come out at the front through take, so delivery follows arrival
 * order.
 */
#include "platform/ads/XToponNotifications.h"

#include <exception>
#include <string>
#include <utility>

#include "host/XDebug.h"

void XToponNotifications::add(XToponCallbackObj entry, const char* errorMessage) {
  try {
    std::lock_guard lock(queueMutex_);
    callback_queue.push_back(std::move(entry));
  } catch (const std::exception& e) {
    XDebug::LogError(std::string(errorMessage) + e.what());
  }
}

std::optional<XToponCallbackObj> XToponNotifications::take() {
  std::lock_guard lock(queueMutex_);
  // An empty queue gives nullopt at once; the caller never waits for an entry.
  if (callback_queue.empty()) return std::nullopt;
  XToponCallbackObj entry = std::move(callback_queue.front());
  callback_queue.pop_front();
  return entry;
}

void XToponNotifications::clear() {
  // Declared before the lock so that it is destroyed after it.
  std::deque<XToponCallbackObj> dropped;
  std::lock_guard lock(queueMutex_);
  dropped.swap(callback_queue);
}

std::size_t XToponNotifications::size() const {
  std::lock_guard lock(queueMutex_);
  return callback_queue.size();
}

void XToponNotifications::clearFields() {
  // The same declaration order as in clear: the old functions are destroyed once the mutex is
  // free.
  XToponCallbackFields dropped;
  std::lock_guard lock(fieldsMutex_);
  std::swap(dropped, fields_);
}
