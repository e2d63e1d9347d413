#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/PointerInputModule.h"

namespace engine {

class GameObject;

// The UI's event system: the selected object and, each frame, the pointer events of the input
// (through its PointerInputModule), an update-selected event for the selection and a submit
// event when the Submit button goes down. The one enabled last is the current one.
class EventSystem : public ComponentOf<EventSystem> {
 public:
  // Pixels a pointer must move from where it went down before a drag begins.
  int pixelDragThreshold = 10;
  bool sendNavigationEvents = true;

  EventSystem() = default;
  // A copy carries the settings, not the selection or the pointers.
  EventSystem(const EventSystem& other)
      : ComponentOf<EventSystem>(other),
        pixelDragThreshold(other.pixelDragThreshold),
        sendNavigationEvents(other.sendNavigationEvents) {}
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* current();

  const std::shared_ptr<GameObject>& currentSelectedGameObject() const { return selected_; }
  // Deselects the old selection, then selects `go` (null: nothing selected); ignored (with an
  // error line) when called from inside a select or deselect handler.
  void setSelectedGameObject(std::shared_ptr<GameObject> go, BaseEventData* data = nullptr);
  bool alreadySelecting() const { return selecting_; }

  // Every hit of every enabled raycaster at the point, front-most first (canvas sorting order,
  // then drawing order).
  std::vector<RaycastResult> raycastAll(const Vector2& screenPoint);
  // Any pointer (no argument), or that pointer (a finger id, or -1 for the mouse), is over a UI
  // object now.
  bool isPointerOverGameObject() const { return module_.anyPointerOverGameObject(); }
  bool isPointerOverGameObject(int pointerId) const {
    return module_.isPointerOverGameObject(pointerId);
  }
  PointerInputModule& inputModule() { return module_; }

  void onEnable() override;
  void onDisable() override;
  void update() override;

  static void registerType();

 private:
  std::shared_ptr<GameObject> selected_;
  bool selecting_ = false;
  PointerInputModule module_;
};

}  // namespace engine
