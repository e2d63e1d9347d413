/*
 * Passes named values to a renderer's material, fetching it anew for each write, and reads lists
 * of such targets from scene data. A renderer that has expired or is marked destroyed makes the
 * write do nothing.
 */
#include "ui/RendererMaterial.h"

#include "engine/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

std::shared_ptr<engine::Material> RendererMaterial::material() {
  auto r = renderer_.lock();
  return r && !r->isDestroyed() ? r->material() : nullptr;
}

void RendererMaterial::setFloat(std::string_view name, float value) {
  if (auto m = material()) m->setFloat(name, value);
}

void RendererMaterial::setColor(std::string_view name, const engine::Color& value) {
  if (auto m = material()) m->setColor(name, value);
}

bool RendererMaterial::readList(const nlohmann::json& j, const engine::ReferenceResolver& r,
                                std::vector<std::shared_ptr<MaterialTarget>>& out) {
  if (!j.is_array()) return false;
  // Filled aside and moved at the end, so a bad entry leaves out untouched.
  std::vector<std::shared_ptr<MaterialTarget>> list;
  for (const auto& item : j) {
    std::weak_ptr<engine::Renderer> renderer;
    if (!engine::field::read(item, r, renderer)) return false;
    list.push_back(renderer.expired() ? nullptr : std::make_shared<RendererMaterial>(renderer));
  }
  out = std::move(list);
  return true;
}
