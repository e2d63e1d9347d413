/*
 * Gives scripts the 2D queries: ray casts, a point test and the hit record. Unlike the 3D casts,
 * Raycast returns the hit record itself with no bool beside it, so a script tells a miss by the
 * nil collider. Optional distance and mask arguments are filled in here before the call to
 * Physics2D.
 */
#include "engine/physics/Physics2D.h"

#include <limits>
#include <optional>

#include "bind/Handles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "script/Class.h"

namespace bind {

// 2D ray casts and their hits. A hit that met nothing has a nil collider.
void publishPhysics2D(script::Runtime& rt) {
  using engine::Physics2D;
  using engine::RaycastHit2D;
  using engine::Vector2;
  using Dist = std::optional<float>;
  using Mask = std::optional<int>;
  // Stands in for a missing distance. value_or binds a reference to it, so the lambdas that use it
  // have to capture it; their [=] stores a copy that lasts beyond this function.
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Since a miss also produces a record, the collider and the objects derived from it can be nil,
  // and a script should test the collider before using point or distance. A hit at distance 5 on a
  // ray of length 20 has a fraction of 0.25.
  script::Class<RaycastHit2D>(rt, "Engine.RaycastHit2D", "Where a 2D ray met a collider.")
      .property(
          "collider", [](RaycastHit2D& h) { return std::weak_ptr<engine::Collider2D>(h.collider); },
          "The collider hit; nil when the ray met nothing.")
      .field("point", &RaycastHit2D::point, "World point of the hit.")
      .field("normal", &RaycastHit2D::normal, "Surface normal at the hit.")
      .field("distance", &RaycastHit2D::distance, "From the ray's origin to the hit.")
      .field("fraction", &RaycastHit2D::fraction, "The distance as a part of the ray's length.")
      .property(
          "transform",
          [](RaycastHit2D& h) {
            // A miss has no game object. The pointer is tested before transform() is called on it,
            // and a null pointer is passed to weakOf instead.
            engine::GameObject* go = h.gameObject();
            return weakOf(go ? &go->transform() : nullptr);
          },
          "The transform of the object hit, or nil.")
      .property(
          "gameObject", [](RaycastHit2D& h) { return weakOf(h.gameObject()); },
          "The object hit, or nil.");

  // AllLayers is -1 because that int has every bit set, so it matches whichever layer bit it is
  // combined with.
  script::Class<Physics2D>(rt, "Engine.Physics2D", "Queries of the 2D world.")
      .value("DefaultRaycastLayers", Physics2D::kDefaultRaycastLayers,
             "Every layer but Ignore Raycast.")
      .value("AllLayers", -1, "Every layer.")
      .staticProperty("queriesHitTriggers", &Physics2D::queriesHitTriggers,
                      &Physics2D::setQueriesHitTriggers, "Whether rays hit trigger colliders.")
      .function("Raycast",
                [=](const Vector2& origin, const Vector2& direction, Dist d, Mask m) {
                  // A distance of 0 given by the script is kept; only a missing one becomes
                  // infinite.
                  return Physics2D::raycast(origin, direction, d.value_or(kInfinity),
                                            m.value_or(Physics2D::kDefaultRaycastLayers));
                },
                {"The nearest collider along the ray on the masked layers.",
                 {"origin", "direction", "distance", "layerMask"}})
      .function("RaycastAll",
                [=](const Vector2& origin, const Vector2& direction, Dist d, Mask m) {
                  return Physics2D::raycastAll(origin, direction, d.value_or(kInfinity),
                                               m.value_or(Physics2D::kDefaultRaycastLayers));
                },
                {"Every collider along the ray, nearest first.",
                 {"origin", "direction", "distance", "layerMask"}})
      .function("OverlapPoint",
                [](const Vector2& point, Mask m) {
                  // The result is turned into a weak pointer, so the script's handle does not own
                  // the collider it found.
                  return std::weak_ptr<engine::Collider2D>(
                      Physics2D::overlapPoint(point, m.value_or(Physics2D::kDefaultRaycastLayers)));
                },
                {"The first collider whose shape holds the point, or nil.", {"point", "layerMask"}})
      .function("SyncTransforms", &Physics2D::syncTransforms,
                "Reads every collider's transform now.");
}

}  // namespace bind
