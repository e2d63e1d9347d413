/*
 * Ties a 2D collider's life to Physics2DWorld: enabling adds it, disabling or destroying removes
 * it.
 */
#include "engine/physics/Collider2D.h"

#include <glm/common.hpp>

#include "engine/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DWorld.h"

namespace engine {

// body_ is not copied and stays null, so a copy gets its own body when it is enabled.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other), isTrigger(other.isTrigger), offset(other.offset) {}

Collider2D::~Collider2D() { Physics2DWorld::instance().remove(*this); }

void Collider2D::onEnable() { Physics2DWorld::instance().add(*this); }
void Collider2D::onDisable() { Physics2DWorld::instance().remove(*this); }

Vector2 BoxCollider2D::halfExtents(const Vector2& scale) const {
  return glm::abs(size * scale) * 0.5f;
}

GameObject* RaycastHit2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }

}  // namespace engine
