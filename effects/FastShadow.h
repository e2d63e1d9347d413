#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {
class Camera;
class Material;
class Projector;
class Texture;
}  // namespace engine

namespace FastShadow {

// A projector shadow: a camera renders the casters into a texture that a projector lays on the
// ground. SetPara configures both; the component switches itself off in its first frame, and
// nothing calls SetPara on its own.
class FastShadow : public engine::ComponentOf<FastShadow> {
 public:
  float Size = 0;
  float Depth = 0;
  std::shared_ptr<engine::Texture> shadowTexture;
  std::int32_t CameraLayerMask = 0;
  std::int32_t ProjectorLayerMask = 0;
  engine::Color ShadowColor{0, 0, 0, 1};
  bool orthographic = false;

  void SetPara();
  void update() override;

  // What SetPara configured last.
  std::shared_ptr<engine::Texture> configuredTexture() const { return configured_; }

 private:
  std::shared_ptr<engine::Texture> configured_;
};

}  // namespace FastShadow
