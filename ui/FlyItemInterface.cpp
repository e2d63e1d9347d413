/*
 * Applies a colour index to a set of renderers and objects, and hides another set when a script
 * function says so. The script function is one slot shared by every instance, while the lists are
 * per component and come from scene data.
 */
#include "ui/FlyItemInterface.h"

#include "engine/ComponentRegistry.h"
#include "ui/RendererMaterial.h"

script::FunctionRef& FlyItemInterface::luaGlobalFun() {
  static script::FunctionRef f;
  return f;
}

void FlyItemInterface::HideFlyItemObjsByQuality() {
  auto& fn = luaGlobalFun();
  if (!fn) return;
  auto r = fn.call();
  // Only a true first result hides anything; objects already destroyed are skipped.
  if (!r.boolean(0)) return;
  for (const auto& w : hideObjs)
    if (auto go = w.lock()) go->setActive(false);
}

// With three colours and three objs, index 1 uses colors[1] and leaves only objs[1] active; index
// 5 or -1 uses colors[2] and deactivates all three. With no colours the tint is left alone.
void FlyItemInterface::setColor(std::int32_t index) {
  const bool inColors = index >= 0 && static_cast<std::size_t>(index) < colors.size();
  if (!colors.empty()) {
    const engine::Color c = inColors ? colors[static_cast<std::size_t>(index)] : colors.back();
    for (const auto& r : renders)
      if (r) r->setColor("_TintColor", c);
  }
  for (std::size_t i = 0; i < objs.size(); ++i)
    if (auto go = objs[i].lock()) go->setActive(index >= 0 && static_cast<std::size_t>(index) == i);
}

void FlyItemInterface::registerType() {
  engine::ComponentRegistry::instance()
      .add<FlyItemInterface>()
      .field("colors", &FlyItemInterface::colors)
      .field("objs", &FlyItemInterface::objs)
      .field("hideObjs", &FlyItemInterface::hideObjs)
      .custom(
          "renders",
          [](engine::Component& c, const nlohmann::json& j, const engine::ReferenceResolver& r) {
            return RendererMaterial::readList(j, r, static_cast<FlyItemInterface&>(c).renders);
          },
          "[{\"$ref\": \"Root/Child\", \"component\": RENDERER}, ...]");
}
