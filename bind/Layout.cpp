/*
 * Registers the UI layout components with the script runtime: the per-object size overrides, the
 * row and grid groups with their shared LayoutGroup base, and the aspect-ratio fitter. Fields of
 * the element and the groups go through dirtying, so a script's assignment both stores the value
 * and marks the component for a new layout. The fitter instead uses the engine's own accessor
 * pairs. LayoutGroup is registered ahead of the row and the grid, which name it as their base.
 */
#include "bind/ComponentClasses.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "script/Class.h"

namespace bind {

namespace {

// obj.name for a plain field of a layout component whose change must lay it out again.
template <class T, class V, class Cls>
void dirtying(Cls& cls, const char* name, V T::*member, const char* doc) {
  // T is deduced from the member pointer, so it is the class that declares the field, which can be
  // a base of the published class; setDirty must be reachable from that T. Both closures copy the
  // member pointer, so they stay usable after this call returns.
  cls.property(
      name, [member](T& t) { return t.*member; },
      [member](T& t, V v) {
        // The value is stored first, so whatever setDirty does already sees it. There is no
        // comparison with the old value: writing the same number again still marks the component
        // dirty.
        t.*member = v;
        t.setDirty();
      },
      doc);
}

}  // namespace

void publishLayout(script::Runtime& rt) {
  using engine::LayoutElement;
  auto element = ComponentClasses::publish<LayoutElement>(
      rt, "Engine.UI.LayoutElement", "Overrides the sizes a layout group gives its object.");
  dirtying(element, "ignoreLayout", &LayoutElement::ignoreLayout, "Layout groups skip it.");
  // In the size properties -1 is the mark for not set, so 0 is a real size. The setter passes on
  // what it is given without a range check.
  dirtying(element, "minWidth", &LayoutElement::minWidth, "Smallest width (-1: not set).");
  dirtying(element, "minHeight", &LayoutElement::minHeight, "Smallest height (-1: not set).");
  dirtying(element, "preferredWidth", &LayoutElement::preferredWidth,
           "Wanted width (-1: not set).");
  dirtying(element, "preferredHeight", &LayoutElement::preferredHeight,
           "Wanted height (-1: not set).");
  dirtying(element, "flexibleWidth", &LayoutElement::flexibleWidth,
           "Share of spare width (-1: not set).");
  dirtying(element, "flexibleHeight", &LayoutElement::flexibleHeight,
           "Share of spare height (-1: not set).");

  using engine::LayoutGroup;
  // Registered directly through script::Class with Component as its base, while the concrete
  // components here go through ComponentClasses. SetDirty lets a script ask for the layout that
  // the property setters request by themselves.
  script::Class<LayoutGroup>(rt, "Engine.UI.LayoutGroup", "Places its child rectangles.")
      .base<engine::Component>()
      .method(
          "SetDirty", [](LayoutGroup& g) { g.setDirty(); },
          "Lays its children out again at the end of the frame.");
  using engine::HorizontalLayoutGroup;
  auto row = ComponentClasses::publish<HorizontalLayoutGroup, LayoutGroup>(
      rt, "Engine.UI.HorizontalLayoutGroup", "Places its children side by side.");
  dirtying(row, "spacing", &HorizontalLayoutGroup::spacing, "Gap between children.");
  dirtying(row, "childControlWidth", &HorizontalLayoutGroup::childControlWidth,
           "It sets the children's widths.");
  dirtying(row, "childControlHeight", &HorizontalLayoutGroup::childControlHeight,
           "It sets the children's heights.");
  dirtying(row, "childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth,
           "Children share the spare width.");
  dirtying(row, "childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight,
           "Children fill the height.");
  using engine::GridLayoutGroup;
  auto grid = ComponentClasses::publish<GridLayoutGroup, LayoutGroup>(
      rt, "Engine.UI.GridLayoutGroup", "Places its children in a grid.");
  dirtying(grid, "cellSize", &GridLayoutGroup::cellSize, "Size of each cell.");
  dirtying(grid, "spacing", &GridLayoutGroup::spacing, "Gaps between cells.");
  dirtying(grid, "constraintCount", &GridLayoutGroup::constraintCount,
           "Columns or rows of a fixed constraint.");

  using engine::AspectRatioFitter;
  // With a ratio of 2, WidthControlsHeight turns a width of 200 into a height of 100. In a 100 by
  // 100 parent, FitInParent gives 100 by 50 and EnvelopeParent gives 200 by 100.
  script::Enum<AspectRatioFitter::AspectMode>(rt, "Engine.UI.AspectRatioFitter.AspectMode",
                                              "Which side an aspect-ratio fitter drives.")
      .value("None", AspectRatioFitter::AspectMode::None, "Off.")
      .value("WidthControlsHeight", AspectRatioFitter::AspectMode::WidthControlsHeight,
             "The height follows the width.")
      .value("HeightControlsWidth", AspectRatioFitter::AspectMode::HeightControlsWidth,
             "The width follows the height.")
      .value("FitInParent", AspectRatioFitter::AspectMode::FitInParent,
             "As large as fits inside the parent.")
      .value("EnvelopeParent", AspectRatioFitter::AspectMode::EnvelopeParent,
             "As small as covers the parent.");
  // Mode and ratio are reached through member functions, so dirtying, which needs a pointer to a
  // data member, does not apply. Any new layout after a change is up to setAspectMode and
  // setAspectRatio.
  ComponentClasses::publish<AspectRatioFitter>(rt, "Engine.UI.AspectRatioFitter",
                                               "Keeps its rectangle at an aspect ratio.")
      .property(
          "aspectMode", [](AspectRatioFitter& f) { return f.aspectMode(); },
          [](AspectRatioFitter& f, AspectRatioFitter::AspectMode m) { f.setAspectMode(m); },
          "Which side it drives.")
      .property(
          "aspectRatio", [](AspectRatioFitter& f) { return f.aspectRatio(); },
          [](AspectRatioFitter& f, float r) { f.setAspectRatio(r); }, "Width over height.");
}

}  // namespace bind
