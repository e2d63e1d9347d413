#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Ray.h"
#include "engine/Values.h"
#include "script/Class.h"

namespace bind {

namespace {

// Engine.<T>Array: a host array of a value type, made by scripts or handed out by the host,
// read and written element by element (a[i], a[i] = v) without a copy of the whole array.
template <class T>
void publishArray(script::Runtime& rt, const std::string& element) {
  using View = script::ArrayView<T>;
  script::Class<View> c(rt, "Engine." + element + "Array", "An array of " + element + ", 0-based.");
  c.factory(
       [](std::int64_t length) {
         if (length < 0 || length > (1 << 24)) throw std::out_of_range("array length out of range");
         return View(std::make_shared<std::vector<T>>(static_cast<std::size_t>(length)));
       },
       {"An array of this many default values.", {"length"}})
      .factory([](std::vector<T> items) { return View(std::make_shared<std::vector<T>>(items)); },
               {"An array holding the values of a 1-based table.", {"items"}});
  View::publishMembers(c);
}

}  // namespace

void publishValueArrays(script::Runtime& rt) {
  publishArray<engine::Vector2>(rt, "Vector2");
  publishArray<engine::Vector3>(rt, "Vector3");
  publishArray<engine::Vector4>(rt, "Vector4");
  publishArray<engine::Quaternion>(rt, "Quaternion");
  publishArray<engine::Color>(rt, "Color");
  publishArray<engine::Ray>(rt, "Ray");
  publishArray<engine::Ray2D>(rt, "Ray2D");
  publishArray<engine::Bounds>(rt, "Bounds");
}

}  // namespace bind
