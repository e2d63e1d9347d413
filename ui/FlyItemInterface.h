#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Values.h"
#include "script/FunctionRef.h"
#include "ui/MaterialTarget.h"

// Tints and switches the parts of a flying item.
class FlyItemInterface : public engine::ComponentOf<FlyItemInterface> {
 public:
  std::vector<engine::Color> colors;
  std::vector<std::shared_ptr<MaterialTarget>> renders;
  std::vector<std::weak_ptr<engine::GameObject>> objs;
  std::vector<std::weak_ptr<engine::GameObject>> hideObjs;
  // Set by scripts: answers whether the quality asks to hide `hideObjs`.
  static script::FunctionRef& luaGlobalFun();

  void HideFlyItemObjsByQuality();
  // Colour `index` (the last one when out of range) on every renderer, and only objs[index]
  // active.
  void setColor(std::int32_t index);

  static void registerType();
};
