#pragma once

#include <memory>

namespace bind {

// The script handle of an engine object: weak, so it reads as released once destroyed.
template <class T>
std::weak_ptr<T> weakOf(T* p) {
  if (!p) return {};
  return std::static_pointer_cast<T>(p->shared_from_this());
}

}  // namespace bind
