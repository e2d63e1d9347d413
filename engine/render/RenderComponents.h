#pragma once

#include <memory>
#include <nlohmann/json.hpp>

namespace engine {

class Material;
class RenderTexture;

// Registers the camera, the renderers and the projector, so that scene and template files can
// name them and set their fields. Materials are written
//   {"shader": "Standard", "name": "Glow", "floats": {"_Cutoff": 0.5},
//    "colors": {"_Color": [1, 0, 0, 1]}, "vectors": {...},
//    "textures": {"_MainTex": {"name": "wall", "width": 256, "height": 256}},
//    "offsets": {"_MainTex": [0, 0]}, "scales": {"_MainTex": [1, 1]}}
// and render textures {"width": 512, "height": 512, "depth": 16, "format": "ARGB32"}.
void registerRenderComponents();
// The particle system and its renderer alone (registerRenderComponents includes them).
void registerParticleComponents();

// Null when the description is not an object (or names an unknown format).
std::shared_ptr<Material> materialFromJson(const nlohmann::json& j);
std::shared_ptr<RenderTexture> renderTextureFromJson(const nlohmann::json& j);

}  // namespace engine
