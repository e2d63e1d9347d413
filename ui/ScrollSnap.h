#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Values.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"

enum class SnapType : std::int32_t { Direction = 0, Nearst = 1 };

// Turns the scroll area on its object into paging along its one axis: when a drag ends it
// picks a child (by the drag's direction or by distance to the centre) and tweens the content
// so that child sits at this object's position, then tells its listeners the new index. It can
// scale the children by their distance every frame.
class ScrollSnap : public engine::ComponentOf<ScrollSnap>,
                   public engine::BeginDragHandler,
                   public engine::EndDragHandler {
 public:
  using SnapCallback = std::function<void(std::int32_t)>;
  static constexpr float kInf = std::numeric_limits<float>::infinity();

  SnapType mType = SnapType::Direction;
  bool mZoom = true;
  float tween_time = 0.3f;
  float snap_threshold = 10;
  std::int32_t zoom_index_range = 1;
  std::optional<std::vector<SnapCallback>> snap_callbacks;
  std::weak_ptr<engine::ScrollRect> _scrollrect;
  bool _initial = false;
  std::int32_t _snapIndex = -1;
  engine::Vector2 _drag_start_pos{0, 0};
  engine::Vector2 _child_dis{kInf, kInf};

  virtual SnapType type() const { return mType; }
  virtual bool zoom() const { return mZoom; }
  virtual void setZoom(bool z) { mZoom = z; }
  virtual std::int32_t index() const { return _snapIndex; }
  virtual void setIndex(std::int32_t i) { _snapIndex = i; }
  std::shared_ptr<engine::ScrollRect> scrollRect();
  bool _snap_horizontal();
  bool _snap_vertical();

  void onBeginDrag(engine::PointerEventData& data) override { OnBeginDrag(data); }
  void onEndDrag(engine::PointerEventData& data) override { OnEndDrag(data); }
  virtual void OnBeginDrag(engine::PointerEventData& data);
  virtual void OnEndDrag(engine::PointerEventData& data);
  virtual void Initial();
  virtual void InitialChild();
  virtual void CaculateIndex(const engine::Vector2& pointer);
  virtual void Snap_Index_ByDir(const engine::Vector2& pointer);
  virtual void Snap_Index_ByDis();
  // |child - this| along the snap axis, or the largest float without an axis.
  virtual float GetDis_ChildToCenter(engine::Transform& child);
  virtual engine::Vector3 GetPos_ContentChild(std::int32_t i);
  virtual void SnapTo(std::int32_t i);
  virtual void SnapTo(engine::Transform& child);
  // Moves the content by `offset` along the axis over `time` seconds (-1: tween_time; 0: now).
  virtual void MoveTo(const engine::Vector3& offset, float time);
  virtual void SetChildScale();
  virtual void SetScrollEnable(bool on);
  virtual engine::Vector2 GetChildDis();
  virtual void ExtrudeSnapCB();
  // The handle is the 1-based position in the list: its new length.
  virtual std::int32_t AddSnapListener(SnapCallback cb);
  virtual void RemoveSnapListener(std::int32_t handle);
  virtual void RemoveSnapListener();
  virtual std::int32_t GetCountChildActive();

  void start() override;
  void update() override;

  static void registerType();

 private:
  engine::Transform* content();
  engine::Transform* child(std::int32_t i);
  engine::Routine initialLater(double delay);

  std::weak_ptr<engine::Tween> move_;
};
