#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;

// Settings for a whole UI subtree: its alpha multiplies the graphics' alpha, and it can make the
// selectables below not interactable or let pointers pass through. A group with
// ignoreParentGroups stops the walk to the groups above it.
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The product of the alphas of the enabled groups on `go` and above it.
  static float effectiveAlpha(const GameObject& go);
  static bool allowsInteraction(const GameObject& go);
  static bool allowsRaycasts(const GameObject& go);

  static void registerType();
};

}  // namespace engine
