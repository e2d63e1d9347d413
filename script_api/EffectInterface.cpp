/*
 * Applies one sorting value to all the renderers an effect refers to. Both setters go through the
 * same walk, which visits the particle systems first and then the sprites, and differ just in the
 * renderer field they write.
 */
#include "script_api/EffectInterface.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace Wraper {

namespace {

// A particle system draws through the renderer on its own object.
template <class F>
void eachRenderer(const EffectInterface& e, F&& f) {
  // Expired entries are skipped, as are particle systems without an object or renderer, so the
  // lists may hold pieces that are already gone.
  for (const auto& weak : e.particles)
    if (auto ps = weak.lock(); ps && ps->gameObject())
      if (auto r = ps->gameObject()->getComponent<engine::Renderer>()) f(*r);
  for (const auto& weak : e.sprites)
    if (auto r = weak.lock()) f(*r);
}

}  // namespace

void EffectInterface::setOrder(std::int32_t order) {
  eachRenderer(*this, [order](engine::Renderer& r) { r.sortingOrder = order; });
}

void EffectInterface::setLayer(std::int32_t layer) {
  eachRenderer(*this, [layer](engine::Renderer& r) { r.sortingLayerID = layer; });
}

void EffectInterface::registerType() {
  engine::ComponentRegistry::instance()
      .add<EffectInterface>()
      .field("particles", &EffectInterface::particles)
      .field("sprites", &EffectInterface::sprites);
}

}  // namespace Wraper
