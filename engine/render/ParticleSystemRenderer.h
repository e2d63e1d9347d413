#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemRenderMode {
  Billboard = 0,
  Stretch = 1,
  HorizontalBillboard = 2,
  VerticalBillboard = 3,
  Mesh = 4,
  None = 5
};

// Draws the particles of the system on the same object, each as a billboard or a mesh. Its
// bounds follow the live particles.
class ParticleSystemRenderer : public ComponentOf<ParticleSystemRenderer, Renderer> {
 public:
  ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
  // The mesh drawn per particle in Mesh mode, by name.
  std::string mesh;
  // Largest and smallest particle on screen, as a fraction of the viewport height.
  float maxParticleSize = 0.5f;
  float minParticleSize = 0;
  // Stretch mode: length along the velocity.
  float lengthScale = 2;
  float velocityScale = 0;
  // Shifts the system in the sort order of transparent objects.
  float sortingFudge = 0;
};

}  // namespace engine
