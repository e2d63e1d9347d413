#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Component.h"

namespace engine {

class CanvasGroup;
class Graphic;
class GraphicRaycaster;
class GameObject;
class LayoutController;
class LayoutElement;
class LayoutGroup;
class LayoutSource;
class RaycastFilter;
class RectTransform;

// What a component is to the UI, found once per component type and then read from a table:
// the hit test and the layout ask every component of every rectangle each time, where a
// dynamic_cast per question costs more than the rest of the walk.
class UiRoles {
 public:
  static const UiRoles& of(const Component& c) {
    return c.uiRoles_ ? *static_cast<const UiRoles*>(c.uiRoles_) : lookup(c);
  }

  RectTransform* rect(Component* c) const { return cast<RectTransform>(c, rect_); }
  CanvasGroup* group(Component* c) const { return cast<CanvasGroup>(c, group_); }
  Graphic* graphic(Component* c) const { return cast<Graphic>(c, graphic_); }
  GraphicRaycaster* raycaster(Component* c) const { return cast<GraphicRaycaster>(c, raycaster_); }
  RaycastFilter* filter(Component* c) const { return cast<RaycastFilter>(c, filter_); }
  LayoutSource* layoutSource(Component* c) const { return cast<LayoutSource>(c, source_); }
  LayoutController* layoutController(Component* c) const {
    return cast<LayoutController>(c, controller_);
  }
  LayoutGroup* layoutGroup(Component* c) const { return cast<LayoutGroup>(c, layoutGroup_); }
  LayoutElement* layoutElement(Component* c) const {
    return cast<LayoutElement>(c, layoutElement_);
  }
  // The object's rectangle or layout element, or null (the first of its components that is one).
  static RectTransform* rectOf(const GameObject& go);
  static LayoutElement* layoutElementOf(const GameObject& go);
  bool any() const { return any_; }

 private:
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  static const UiRoles& lookup(const Component& c);
  // Where the part of type T sits from the start of the component, for its dynamic type.
  template <class T>
  static T* cast(Component* c, std::ptrdiff_t offset) {
    if (offset == kNone) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  }
  friend struct UiRolesBuilder;

  std::ptrdiff_t rect_ = kNone, group_ = kNone, graphic_ = kNone, raycaster_ = kNone,
                 filter_ = kNone, source_ = kNone, controller_ = kNone, layoutGroup_ = kNone,
                 layoutElement_ = kNone;
  bool any_ = false;
};

}  // namespace engine
