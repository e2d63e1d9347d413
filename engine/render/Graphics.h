#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "engine/render/ShaderProperties.h"

namespace engine {

class Material;
class RenderTexture;

// One copy of a picture through a material pass, as it happened.
struct BlitRecord {
  long long frame = 0;
  std::shared_ptr<RenderTexture> source;       // null: none
  std::shared_ptr<RenderTexture> destination;  // null: the screen
  std::shared_ptr<Material> material;          // null: a plain copy
  int pass = -1;                               // -1: every pass
  ShaderProperties properties;                 // the material's values at the time of the blit
  std::string camera;                          // the camera being rendered, if any
};

// Drawing commands of the headless renderer. Nothing is drawn; each command is kept (the last
// kRecordLimit of them) so that tests and scripts can see what would have been.
class Graphics {
 public:
  static constexpr std::size_t kRecordLimit = 4096;

  static void blit(const std::shared_ptr<RenderTexture>& source,
                   const std::shared_ptr<RenderTexture>& destination);
  // A pass outside the material's shader is refused with an error line.
  static void blit(const std::shared_ptr<RenderTexture>& source,
                   const std::shared_ptr<RenderTexture>& destination,
                   const std::shared_ptr<Material>& material, int pass = -1);

  static const std::deque<BlitRecord>& blits();
  static void clearRecords();

  // Drawing with front and back faces swapped (for mirrored projections).
  static bool invertCulling();
  static void setInvertCulling(bool on);

  // The camera whose render is running (set by the render pass), for the records.
  static void setCurrentCamera(std::string name);

  // Clears the records, the texture pool, the found shaders and the global properties.
  static void reset();
};

}  // namespace engine
