#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "ui/MaterialTarget.h"

namespace engine {
class Material;
class Renderer;
class ReferenceResolver;
}  // namespace engine

// A renderer's own material (its copy of the first shared material, made on first use) as the
// UI components set it. A renderer without materials, or one destroyed, takes nothing.
class RendererMaterial : public MaterialTarget {
 public:
  explicit RendererMaterial(std::weak_ptr<engine::Renderer> renderer)
      : renderer_(std::move(renderer)) {}
  void setFloat(std::string_view name, float value) override;
  void setColor(std::string_view name, const engine::Color& value) override;

  // A scene file's array of renderer references as targets; false when an entry is not a
  // renderer (a null entry stays null).
  static bool readList(const nlohmann::json& j, const engine::ReferenceResolver& r,
                       std::vector<std::shared_ptr<MaterialTarget>>& out);

 private:
  std::shared_ptr<engine::Material> material();
  std::weak_ptr<engine::Renderer> renderer_;
};
