#include "engine/LayerMask.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/EngineSettingKeys.h"

namespace engine {

namespace {

std::array<std::string, LayerMask::kLayerCount> layerNames() {
  std::array<std::string, LayerMask::kLayerCount> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  const nlohmann::json configured = Application::settings().get(keys::kLayers.name);
  if (configured.is_array()) {
    for (std::size_t i = 0; i < configured.size() && i < names.size(); ++i)
      if (configured[i].is_string() && !configured[i].get<std::string>().empty())
        names[i] = configured[i].get<std::string>();
  } else if (configured.is_object()) {
    for (const auto& [key, value] : configured.items()) {
      if (!value.is_string()) continue;
      int index = -1;
      try {
        index = std::stoi(key);
      } catch (const std::exception&) {
        continue;
      }
      if (index >= 0 && index < LayerMask::kLayerCount) names[index] = value.get<std::string>();
    }
  }
  return names;
}

}  // namespace

int LayerMask::nameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto names = layerNames();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerMask::layerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return layerNames()[layer];
}

int LayerMask::getMask(std::initializer_list<std::string_view> names) {
  // Unsigned, so that layer 31 can take the top bit. With the built-in names, "Default" and "UI"
  // give 1 | 32 = 33.
  unsigned mask = 0;
  for (std::string_view n : names)
    if (const int layer = nameToLayer(n); layer >= 0) mask |= 1u << layer;
  return static_cast<int>(mask);
}

}  // namespace engine
