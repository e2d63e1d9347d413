#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"

namespace engine {

class GameObject;
class RectTransform;
class ScrollRect;
class Transform;

// An endless-looking list on a scroll view: of `totalCount` items, only those in sight (and
// one beyond each edge) exist, as copies of the item template placed in the content; an item
// scrolled out of sight goes back to a pool and comes out again for the next one scrolled in.
// Each time a copy shows an item, the item callback gets its transform and the item's index.
// Runs in the late update, after the scroll view moved.
class RecyclingList : public ComponentOf<RecyclingList> {
 public:
  using ItemCallback = std::function<void(Transform&, int)>;

  std::weak_ptr<GameObject> itemTemplate;
  float itemSize = 100;  // along the scroll axis
  float spacing = 0;
  float paddingStart = 0;

  RecyclingList() = default;
  RecyclingList(const RecyclingList& other);
  RecyclingList& operator=(const RecyclingList&) = delete;

  int totalCount() const { return totalCount_; }
  void setTotalCount(int count);
  void setItemCallback(ItemCallback fn) { callback_ = std::move(fn); }
  // The callback again for every item shown.
  void refreshCells();
  // Drops what is shown and shows the items from `startIndex` at the start of the view.
  void refillCells(int startIndex = 0);
  // Every copy back to the pool; nothing shown.
  void clearCells();
  // Moves the content so that item `index` comes to the start of the view, at `speed` pixels a
  // second (0 or less: at once).
  void scrollToCell(int index, float speed);

  // Item indices shown, in order.
  std::vector<int> shownIndices() const;
  std::size_t pooledCount() const { return pool_.size(); }
  // Copies made so far.
  int copiesMade() const { return copiesMade_; }
  bool isScrolling() const { return scrolling_; }

  void lateUpdate() override;

  static void registerType();

 private:
  struct Cell {
    int index;
    std::shared_ptr<GameObject> object;
  };
  ScrollRect* scroll() const;
  bool vertical() const;
  void layoutContent();
  void updateCells();
  // The scroll offset (pixels from the start) at which item `index` starts.
  float offsetOf(int index) const { return paddingStart + float(index) * (itemSize + spacing); }
  float scrollOffset() const;
  void setScrollOffset(float offset);
  void show(Cell& cell);

  int totalCount_ = 0;
  ItemCallback callback_;
  std::vector<Cell> cells_;
  std::vector<std::shared_ptr<GameObject>> pool_;
  int copiesMade_ = 0;
  bool scrolling_ = false;
  float scrollTarget_ = 0;
  float scrollSpeed_ = 0;
};

}  // namespace engine
