#pragma once

#include "engine/Component.h"

// The launcher scene's one component: when it starts it loads the update scene (build
// index 1).
class LoadUpdateScene : public engine::ComponentOf<LoadUpdateScene> {
 public:
  void start() override;

  static void registerType();
};
