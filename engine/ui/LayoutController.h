#pragma once

namespace engine {

// A component that sets rectangles when a layout is rebuilt: all horizontal placing of a tree
// runs before all vertical placing, each parent before its children.
class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void setLayoutHorizontal() = 0;
  virtual void setLayoutVertical() = 0;
};

// A component with an opinion on its rectangle's size, for the layout groups above it. Values
// below zero mean no opinion. Sizes are computed bottom-up before any placing.
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  // Called children first, once per rebuild, before the size queries.
  virtual void calculateLayoutInput() {}
  virtual float minSize(int axis) const = 0;
  virtual float preferredSize(int axis) const = 0;
  virtual float flexibleSize(int axis) const = 0;
  // A source of higher priority wins over lower ones where it has an opinion.
  virtual int layoutPriority() const { return 0; }
};

}  // namespace engine
