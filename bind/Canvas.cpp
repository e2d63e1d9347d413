/*
 * Publishes the classes that set up a UI tree: the canvas, the group that affects a subtree, the
 * scaler that sizes the canvas and the raycaster that finds graphics under a pointer. Each
 * registration stands on its own, and the scaler's mode enum is registered just before the scaler
 * whose field uses it.
 */
#include "engine/ui/Canvas.h"

#include "bind/ComponentClasses.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "script/Class.h"

namespace bind {

void publishCanvas(script::Runtime& rt) {
  using engine::Canvas;
  using engine::CanvasGroup;
  using engine::CanvasScaler;
  // scaleFactor is written through setScaleFactor and isRootCanvas has no setter.
  // ForceUpdateCanvases is a plain function without a canvas argument, as it works on all of them.
  ComponentClasses::publish<Canvas>(rt, "Engine.UI.Canvas",
                                    "The root of a UI drawn over the screen.")
      .field("sortingOrder", &Canvas::sortingOrder, "Canvases with higher orders are in front.")
      .property(
          "scaleFactor", [](Canvas& c) { return c.scaleFactor(); },
          [](Canvas& c, float f) { c.setScaleFactor(f); }, "Screen pixels per canvas unit.")
      .property(
          "isRootCanvas", [](Canvas& c) { return c.isRootCanvas(); }, "No canvas above it.")
      .function(
          "ForceUpdateCanvases", [] { Canvas::forceUpdateCanvases(); },
          "Lays out and rebuilds every canvas now.");
  // The settings are plain fields, so a script's write changes just the member and calls no
  // setter. Alpha multiplies: a group at 0.5 over a graphic at 0.8 gives 0.4.
  ComponentClasses::publish<CanvasGroup>(rt, "Engine.UI.CanvasGroup",
                                         "Alpha and interaction settings for a whole UI subtree.")
      .field("alpha", &CanvasGroup::alpha, "Multiplies the alpha of the graphics below.")
      .field("interactable", &CanvasGroup::interactable, "The selectables below take input.")
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts,
             "The graphics below can be hit by pointers.")
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups,
             "The groups above do not count.");
  // Registers the names a script uses for uiScaleMode, so it need not write bare numbers.
  script::Enum<CanvasScaler::ScaleMode>(rt, "Engine.UI.CanvasScaler.ScaleMode",
                                        "How a canvas scaler sizes its canvas.")
      .value("ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize, "A fixed factor.")
      .value("ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize,
             "Scaled from a reference resolution.")
      .value("ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize,
             "The same size in inches on every screen.");
  // The fields matter by mode: scaleFactor belongs to ConstantPixelSize, while referenceResolution
  // and matchWidthOrHeight describe scaling from a reference resolution. This scaleFactor is the
  // scaler's own setting and distinct from the canvas property of the same name.
  ComponentClasses::publish<CanvasScaler>(rt, "Engine.UI.CanvasScaler",
                                          "Sets a canvas's scale from the screen.")
      .field("uiScaleMode", &CanvasScaler::uiScaleMode, "How the scale is found.")
      .field("scaleFactor", &CanvasScaler::scaleFactor, "The factor of ConstantPixelSize.")
      .field("referenceResolution", &CanvasScaler::referenceResolution,
             "The resolution the UI was designed for.")
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight,
             "0 follows the width, 1 the height, between mixes them.");
  // Registered without members of its own; publishing the type is what makes it known to scripts
  // by name.
  ComponentClasses::publish<engine::GraphicRaycaster>(
      rt, "Engine.UI.GraphicRaycaster", "Finds the graphics of its canvas under a pointer.");
}

}  // namespace bind
