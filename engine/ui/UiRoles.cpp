/*
 * Works out which UI parts each component type contains and where those parts lie inside the
 * object, so that callers can reach them by adding an offset. The first query on a component goes
 * through lookup, which fills a table by dynamic type and leaves a pointer to the entry in the
 * component's uiRoles_; later queries read that pointer. The object searches walk a GameObject's
 * components through the same path.
 */
#include "engine/ui/UiRoles.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct UiRolesBuilder {
  template <class T>
  static std::ptrdiff_t offsetOf(Component* c) {
    T* part = dynamic_cast<T*>(c);
    if (!part) return UiRoles::kNone;
    // The distance is in bytes and can be nonzero under multiple inheritance, which is why kNone,
    // not 0, marks an absent part.
    return reinterpret_cast<char*>(part) - reinterpret_cast<char*>(c);
  }
  static UiRoles build(Component* c) {
    UiRoles r;
    r.rect_ = offsetOf<RectTransform>(c);
    r.group_ = offsetOf<CanvasGroup>(c);
    r.graphic_ = offsetOf<Graphic>(c);
    r.raycaster_ = offsetOf<GraphicRaycaster>(c);
    r.filter_ = offsetOf<RaycastFilter>(c);
    r.source_ = offsetOf<LayoutSource>(c);
    r.controller_ = offsetOf<LayoutController>(c);
    r.layoutGroup_ = offsetOf<LayoutGroup>(c);
    r.layoutElement_ = offsetOf<LayoutElement>(c);
    for (auto o : {r.rect_, r.group_, r.graphic_, r.raycaster_, r.filter_, r.source_, r.controller_,
                   r.layoutGroup_, r.layoutElement_})
      r.any_ = r.any_ || o != UiRoles::kNone;
    return r;
  }
};

const UiRoles& UiRoles::lookup(const Component& c) {
  // Keyed by the dynamic type: every object of one type has its parts at the same offsets.
  // A small direct-mapped cache in front of the table keeps the common case to a compare.
  struct Slot {
    const std::type_info* type = nullptr;
    const UiRoles* roles = nullptr;
  };
  static std::unordered_map<const std::type_info*, UiRoles> table;
  static Slot cache[64];
  const std::type_info* type = &typeid(c);
  // Shifting drops the low four address bits and the mask picks one of 64 slots: address 0x1230
  // becomes 0x123, then slot 35. Types that share a slot replace each other there, while the table
  // keeps both.
  Slot& slot = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
  if (slot.type == type) {
    c.uiRoles_ = slot.roles;
    return *slot.roles;
  }
  auto it = table.find(type);
  if (it == table.end())
    it = table.emplace(type, UiRolesBuilder::build(const_cast<Component*>(&c))).first;
  slot = {type, &it->second};  // map nodes do not move
  c.uiRoles_ = &it->second;
  return it->second;
}

RectTransform* UiRoles::rectOf(const GameObject& go) {
  for (const auto& c : go.components())
    if (auto* r = of(*c).rect(c.get())) return r;
  return nullptr;
}

LayoutElement* UiRoles::layoutElementOf(const GameObject& go) {
  for (const auto& c : go.components())
    if (auto* e = of(*c).layoutElement(c.get())) return e;
  return nullptr;
}

}  // namespace engine
