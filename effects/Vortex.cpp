/*
 * Hands the twist's angle, centre and radius to the shader and draws the picture through it in one
 * blit; without a material it copies the picture, as at angle 0.
 */
#include "effects/Vortex.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"

void Vortex::start() { setUpMaterial(kShaderName); }

void Vortex::onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                           const std::shared_ptr<engine::RenderTexture>& destination) {
  auto material = _material;
  if (!material || angle == 0) {
    engine::Graphics::blit(source, destination);
    return;
  }
  material->setFloat("_Angle", angle);
  material->setVector("_CenterRadius", {center.x, center.y, radius.x, radius.y});
  engine::Graphics::blit(source, destination, material, 0);
}
