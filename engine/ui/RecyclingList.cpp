/*
 * Shows a long list with few objects by working out, on each late update, which item indices the
 * scroll offset brings into view. Cells outside that range go back to the pool, and missing ones
 * are filled from the pool or, when it is empty, by copying the template. offsetOf() is the shared
 * measure: it sizes the content, places the cells and gives the scroll targets. The list works
 * through a ScrollRect on the same object and its content; without them nothing is laid out or
 * shown.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// More than any screen shows; a bad item size cannot make the list build without end.
constexpr int kMaxShown = 512;

}  // namespace

// Only the settings are carried over. Cells, pool and callback stay behind, so two lists never
// hand out the same item objects.
RecyclingList::RecyclingList(const RecyclingList& other)
    : ComponentOf<RecyclingList>(other),
      itemTemplate(other.itemTemplate),
      itemSize(other.itemSize),
      spacing(other.spacing),
      paddingStart(other.paddingStart),
      totalCount_(other.totalCount_) {}

ScrollRect* RecyclingList::scroll() const {
  GameObject* go = gameObject();
  return go ? go->getComponent<ScrollRect>().get() : nullptr;
}

// Vertical wins when the ScrollRect allows both axes, and is assumed when there is none.
bool RecyclingList::vertical() const {
  ScrollRect* s = scroll();
  return !s || s->vertical;
}

// A negative count becomes 0. Only the content length changes here; the cells follow at the next
// updateCells(), and items that stay in view get no new callback.
void RecyclingList::setTotalCount(int count) {
  totalCount_ = std::max(0, count);
  layoutContent();
}

void RecyclingList::layoutContent() {
  ScrollRect* s = scroll();
  auto content = s ? s->content.lock() : nullptr;
  if (!content) return;
  // The spacing after the last item is taken off and the padding repeated at the end. Ten items of
  // 100 with spacing 10 and padding 5 give 1105 - 10 + 5 = 1100.
  const float length =
      totalCount_ > 0 ? offsetOf(totalCount_) - spacing + paddingStart : 2 * paddingStart;
  const int axis = vertical() ? 1 : 0;
  content->setSizeWithCurrentAnchors(
      axis == 1 ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal, length);
}

float RecyclingList::scrollOffset() const {
  ScrollRect* s = scroll();
  auto content = s ? s->content.lock() : nullptr;
  if (!content) return 0;
  // Vertical lists run downwards (content moving up); horizontal ones to the right.
  return vertical() ? content->anchoredPosition().y : -content->anchoredPosition().x;
}

void RecyclingList::setScrollOffset(float offset) {
  ScrollRect* s = scroll();
  auto content = s ? s->content.lock() : nullptr;
  if (!content) return;
  Vector2 p = content->anchoredPosition();
  if (vertical())
    p.y = offset;
  else
    p.x = -offset;
  content->setAnchoredPosition(p);
}

void RecyclingList::show(Cell& cell) {
  ScrollRect* s = scroll();
  auto content = s ? s->content.lock() : nullptr;
  if (!content || !cell.object) return;
  auto rt = RectTransform::of(*cell.object);
  const float at = offsetOf(cell.index);
  // The item is stretched across the list and hung from its start edge, with the pivot on that
  // edge. With size 100, spacing 10 and padding 5, item 3 starts at 335, so a vertical list puts
  // it at y = -335.
  if (vertical()) {
    rt->setAnchorMin({0, 1});
    rt->setAnchorMax({1, 1});
    rt->setPivot({0.5f, 1});
    rt->setSizeDelta({0, itemSize});
    rt->setAnchoredPosition({0, -at});
  } else {
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 1});
    rt->setPivot({0, 0.5f});
    rt->setSizeDelta({itemSize, 0});
    rt->setAnchoredPosition({at, 0});
  }
  cell.object->setActive(true);
  if (!callback_) return;
  // A callback that throws is logged and its cell stays shown, so the remaining cells are still
  // filled.
  try {
    callback_(cell.object->transform(), cell.index);
  } catch (const std::exception& e) {
    Log::error(std::string("RecyclingList item callback failed: ") + e.what());
  } catch (...) {
    Log::error("RecyclingList item callback failed");
  }
}

void RecyclingList::updateCells() {
  ScrollRect* s = scroll();
  auto content = s ? s->content.lock() : nullptr;
  GameObject* go = gameObject();
  if (!content || !go) return;
  auto view = s->viewport.lock();
  if (!view) view = RectTransform::of(*go);
  const float viewLength = vertical() ? view->rect().height : view->rect().width;
  const float step = itemSize + spacing;
  // This empty range stays when there are no items or the step is not positive, and then every
  // cell is taken away below.
  int first = 0, last = -1;
  if (totalCount_ > 0 && step > 0) {
    const float offset = scrollOffset();
    // One item more is kept on either side. With step 110, padding 5, offset 250 and a view of
    // 400, the floors are 2 and 5, so items 1 to 6 are shown.
    first = std::max(0, static_cast<int>(std::floor((offset - paddingStart) / step)) - 1);
    last = std::min(totalCount_ - 1,
                    static_cast<int>(std::floor((offset + viewLength - paddingStart) / step)) + 1);
    last = std::min(last, first + kMaxShown - 1);
  }
  // Out of sight: back to the pool.
  std::erase_if(cells_, [&](Cell& c) {
    // Returning cells before filling lets the same pass reuse their objects. A destroyed object is
    // dropped instead of pooled, and its index, if still in range, is filled again below.
    if (c.index >= first && c.index <= last && c.object && !c.object->isDestroyed()) return false;
    if (c.object && !c.object->isDestroyed()) {
      c.object->setActive(false);
      pool_.push_back(c.object);
    }
    return true;
  });
  auto templ = itemTemplate.lock();
  for (int i = first; i <= last; ++i) {
    // An item already shown is left alone, so its callback does not run again while it stays in
    // view.
    if (std::any_of(cells_.begin(), cells_.end(), [i](const Cell& c) { return c.index == i; }))
      continue;
    std::shared_ptr<GameObject> object;
    // Destroyed objects may sit in the pool; they are thrown away until a live one turns up.
    while (!pool_.empty() && !object) {
      object = pool_.back();
      pool_.pop_back();
      if (object->isDestroyed()) object.reset();
    }
    if (!object) {
      if (!templ) return;
      object = instantiate(*templ, content->transform());
      if (!object) return;
      ++copiesMade_;
    }
    cells_.push_back({i, object});
    show(cells_.back());
  }
  // New cells are appended, so scrolling back puts lower indices at the end. Sorting restores the
  // order that shownIndices() reports.
  std::sort(cells_.begin(), cells_.end(),
            [](const Cell& a, const Cell& b) { return a.index < b.index; });
}

void RecyclingList::refreshCells() {
  // The loop runs over a copy, so a callback may change cells_ without upsetting it.
  const auto cells = cells_;
  for (auto c : cells) show(c);
}

void RecyclingList::refillCells(int startIndex) {
  // Clearing first makes every item come in as new and get its callback, even one that was already
  // in view.
  clearCells();
  layoutContent();
  startIndex = std::clamp(startIndex, 0, std::max(0, totalCount_ - 1));
  scrolling_ = false;
  // Taking the padding off leaves index times step, so item 0 means offset 0 with its padding
  // visible.
  setScrollOffset(totalCount_ > 0 ? offsetOf(startIndex) - paddingStart : 0);
  if (ScrollRect* s = scroll()) s->stopMovement();
  updateCells();
}

void RecyclingList::clearCells() {
  for (auto& c : cells_) {
    if (!c.object || c.object->isDestroyed()) continue;
    c.object->setActive(false);
    pool_.push_back(c.object);
  }
  cells_.clear();
}

void RecyclingList::scrollToCell(int index, float speed) {
  if (totalCount_ <= 0) return;
  index = std::clamp(index, 0, totalCount_ - 1);
  const float target = offsetOf(index) - paddingStart;
  // Leftover inertia would otherwise carry the content away from the target.
  if (ScrollRect* s = scroll()) s->stopMovement();
  // Written this way round, the test also sends a NaN speed to the immediate jump.
  if (!(speed > 0)) {
    scrolling_ = false;
    setScrollOffset(target);
    updateCells();
    return;
  }
  scrollTarget_ = target;
  scrollSpeed_ = speed;
  scrolling_ = true;
}

std::vector<int> RecyclingList::shownIndices() const {
  std::vector<int> out;
  for (const auto& c : cells_) out.push_back(c.index);
  return out;
}

void RecyclingList::lateUpdate() {
  if (scrolling_) {
    ScrollRect* s = scroll();
    if (s && s->isDragging()) {
      scrolling_ = false;  // a finger takes over
    } else {
      const float now = scrollOffset();
      const float stepBy = scrollSpeed_ * static_cast<float>(Time::unscaledDeltaTime());
      const float d = scrollTarget_ - now;
      // Landing exactly on the target when it is within one step prevents swinging around it. At
      // speed 600 and a frame of 0.02 seconds the step is 12, so a remaining distance of 10 ends
      // the scroll.
      if (std::abs(d) <= stepBy) {
        setScrollOffset(scrollTarget_);
        scrolling_ = false;
      } else {
        setScrollOffset(now + (d > 0 ? stepBy : -stepBy));
      }
      if (s) s->stopMovement();
    }
  }
  // Runs whether or not a scroll is under way, since dragging and inertia move the content too.
  updateCells();
}

void RecyclingList::registerType() {
  ComponentRegistry::instance()
      .add<RecyclingList>()
      .field("itemTemplate", &RecyclingList::itemTemplate)
      .field("itemSize", &RecyclingList::itemSize)
      .field("spacing", &RecyclingList::spacing)
      .field("paddingStart", &RecyclingList::paddingStart)
      .setter<int>("totalCount", [](RecyclingList& l, int n) { l.setTotalCount(n); });
}

}  // namespace engine
