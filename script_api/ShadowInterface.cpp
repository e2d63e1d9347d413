/*
 * Takes the light's direction once in start, then writes it with the object's current position and
 * the shadow settings to each renderer's material in update.
 */
#include "script_api/ShadowInterface.h"

#include <glm/geometric.hpp>

#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Wraper {

void ShadowInterface::start() {
  if (auto l = light.lock()) lightDir = l->forward();
  const float length = glm::length(lightDir);
  // A length of 0.00001 or less gives a zero vector instead of a division by almost nothing; the
  // default direction already has length 1.
  lightDir = length > 0.00001f ? lightDir / length : engine::Vector3(0);
}

void ShadowInterface::update() {
  const engine::Vector3 p = transform()->position();
  for (auto& weak : renders) {
    auto r = weak.lock();
    if (!r) continue;
    auto m = r->material();
    if (!m) continue;
    m->setVector("_WorldPos", {p.x, p.y, p.z, 0});
    m->setVector("_ShadowProjDir", {lightDir.x, lightDir.y, lightDir.z, 0});
    m->setVector("_ShadowPlane", shadowPlane);
    m->setVector("_ShadowFadeParams", shadowFadeParams);
    m->setFloat("_ShadowFalloff", shadowFalloff);
  }
}

}  // namespace Wraper
