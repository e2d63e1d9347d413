#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {
class Material;
class SkinnedMeshRenderer;
}  // namespace engine

// Feeds a motion-trail shader the object's recent positions: every updateFrame frames each
// vector named in offsetNames gets (one past position - now), the oldest in the first name.
class Ghost : public engine::ComponentOf<Ghost> {
 public:
  std::vector<engine::Vector3> offsets;
  std::vector<std::weak_ptr<engine::SkinnedMeshRenderer>> renders;
  std::vector<std::shared_ptr<engine::Material>> mats;
  std::vector<std::string> offsetNames;
  std::int32_t updateFrame = 1;
  std::int32_t currentUpdateFrame = 0;

  void start() override;
  void onEnable() override;
  void update() override;
};
