/*
 * Gives scripts the 3D queries: ray, sphere, capsule and box casts, plus the hit record they
 * return. Script arguments such as distance, layer mask and trigger handling are optional, and the
 * wrappers fill in the engine's defaults before calling Physics. Single casts pass through one
 * helper that turns the engine's bool and output parameter into a pair of results, while the
 * RaycastAll forms return the engine's result directly. The helpers are copied into the registered
 * closures, which are called long after publishPhysics has returned.
 */
#include "engine/physics/Physics.h"

#include <optional>
#include <tuple>
#include <vector>

#include "bind/Handles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "script/Class.h"

namespace bind {

// 3D casts and where they hit. A cast answers (true, hit) or (false, nil).
void publishPhysics(script::Runtime& rt) {
  using engine::Physics;
  using engine::Quaternion;
  using engine::QueryTriggerInteraction;
  using engine::RaycastHit;
  using engine::Vector3;
  using Result = std::tuple<bool, std::optional<RaycastHit>>;
  using Dist = std::optional<float>;
  using Mask = std::optional<int>;
  using Triggers = std::optional<QueryTriggerInteraction>;
  script::Enum<QueryTriggerInteraction>(rt, "Engine.QueryTriggerInteraction",
                                        "Whether a cast hits trigger colliders.")
      .value("UseGlobal", QueryTriggerInteraction::UseGlobal)
      .value("Ignore", QueryTriggerInteraction::Ignore)
      .value("Collide", QueryTriggerInteraction::Collide);

  // The collider is handed out as a weak pointer, so the handle a script gets from it does not
  // keep the collider alive. Transform and gameObject are worked out from the hit at each read and
  // are not stored as fields of their own. Point, normal and distance are plain values and stay as
  // they were at the time of the cast.
  script::Class<RaycastHit>(rt, "Engine.RaycastHit", "Where a cast met a collider.")
      .property(
          "collider", [](RaycastHit& h) { return std::weak_ptr<engine::Collider>(h.collider); },
          "The collider hit.")
      .field("point", &RaycastHit::point, "World point of the hit.")
      .field("normal", &RaycastHit::normal, "Surface normal at the hit.")
      .field("distance", &RaycastHit::distance, "From the cast's origin to the hit.")
      .property(
          "transform", [](RaycastHit& h) { return weakOf(h.transform()); },
          "The transform of the object hit.")
      .property(
          "gameObject", [](RaycastHit& h) { return weakOf(h.gameObject()); }, "The object hit.");

  // Shared by the single casts so that they answer alike.
  const auto answer = [](bool hit, const RaycastHit& h) -> Result {
    // On a miss the hit record is dropped, whatever it contains, so a script cannot take its
    // contents for a hit at some point.
    return hit ? Result{true, h} : Result{false, std::nullopt};
  };
  // The common body of both Raycast overloads. It holds a copy of answer, not a reference, because
  // the local variable is gone by the time a script calls.
  const auto ray = [answer](const Vector3& origin, const Vector3& direction, Dist d, Mask m,
                            Triggers t) {
    RaycastHit h;
    // Only a missing argument is replaced: a distance of 0 stays 0 and a mask of 0 stays 0,
    // neither turns into the default. UseGlobal leaves the trigger question to the
    // queriesHitTriggers setting.
    const bool hit = Physics::raycast(origin, direction, h, d.value_or(Physics::kInfinity),
                                      m.value_or(Physics::kDefaultRaycastLayers),
                                      t.value_or(QueryTriggerInteraction::UseGlobal));
    return answer(hit, h);
  };
  // Raycast and RaycastAll are each registered twice, told apart by the first argument: a Vector3
  // origin followed by a direction, or one Ray that holds both. Layer values are bit masks, not
  // layer numbers: 1 << 2 is 4, the bit of layer 2, and adding layer 0 to it gives 4 | 1 = 5.
  script::Class<Physics>(rt, "Engine.Physics", "Casts into the 3D collision world.")
      .value("DefaultRaycastLayers", Physics::kDefaultRaycastLayers,
             "Every layer but Ignore Raycast.")
      .value("AllLayers", Physics::kAllLayers, "Every layer.")
      .value("IgnoreRaycastLayer", 1 << 2, "The Ignore Raycast layer's bit.")
      .staticProperty("queriesHitTriggers", &Physics::queriesHitTriggers,
                      &Physics::setQueriesHitTriggers,
                      "Whether casts that do not say hit triggers.")
      .function("Raycast", ray,
                {"The nearest hit along the ray on the masked layers.",
                 {"origin", "direction", "maxDistance", "layerMask", "queryTriggerInteraction"}})
      .function("Raycast",
                [ray](const engine::Ray& r, Dist d, Mask m, Triggers t) {
                  // Unpacks the ray and reuses the other overload's closure, so the defaults and
                  // the shape of the answer cannot drift apart.
                  return ray(r.origin, r.direction, d, m, t);
                },
                {"The nearest hit along the ray on the masked layers.",
                 {"ray", "maxDistance", "layerMask", "queryTriggerInteraction"}})
      .function("RaycastAll",
                [](const Vector3& origin, const Vector3& direction, Dist d, Mask m, Triggers t) {
                  // No bool comes with this result, since it holds any number of hits. The
                  // defaults are the same as for Raycast and must be kept in step by hand, here
                  // and in the Ray form below.
                  return Physics::raycastAll(origin, direction, d.value_or(Physics::kInfinity),
                                             m.value_or(Physics::kDefaultRaycastLayers),
                                             t.value_or(QueryTriggerInteraction::UseGlobal));
                },
                {"Every collider along the ray, nearest first.",
                 {"origin", "direction", "maxDistance", "layerMask", "queryTriggerInteraction"}})
      .function("RaycastAll",
                [](const engine::Ray& r, Dist d, Mask m, Triggers t) {
                  return Physics::raycastAll(r.origin, r.direction, d.value_or(Physics::kInfinity),
                                             m.value_or(Physics::kDefaultRaycastLayers),
                                             t.value_or(QueryTriggerInteraction::UseGlobal));
                },
                {"Every collider along the ray, nearest first.",
                 {"ray", "maxDistance", "layerMask", "queryTriggerInteraction"}})
      .function("SphereCast",
                [answer](const Vector3& origin, float radius, const Vector3& direction, Dist d,
                         Mask m, Triggers t) {
                  RaycastHit h;
                  // The engine takes the hit as an output parameter after the direction, whereas
                  // the script passes no hit and gets it back as a result.
                  const bool hit = Physics::sphereCast(
                      origin, radius, direction, h, d.value_or(Physics::kInfinity),
                      m.value_or(Physics::kDefaultRaycastLayers),
                      t.value_or(QueryTriggerInteraction::UseGlobal));
                  return answer(hit, h);
                },
                {"The first hit of a sphere swept along the direction.",
                 {"origin", "radius", "direction", "maxDistance", "layerMask",
                  "queryTriggerInteraction"}})
      .function("CapsuleCast",
                [answer](const Vector3& p1, const Vector3& p2, float radius,
                         const Vector3& direction, Dist d, Mask m, Triggers t) {
                  RaycastHit h;
                  // The two points are sphere centres, not the ends of the capsule, so the radius
                  // reaches beyond them: centres at heights 0.5 and 1.5 with a radius of 0.5 span
                  // 0 to 2.
                  const bool hit = Physics::capsuleCast(
                      p1, p2, radius, direction, h, d.value_or(Physics::kInfinity),
                      m.value_or(Physics::kDefaultRaycastLayers),
                      t.value_or(QueryTriggerInteraction::UseGlobal));
                  return answer(hit, h);
                },
                {"The first hit of a capsule (sphere centres point1, point2) swept along the "
                 "direction.",
                 {"point1", "point2", "radius", "direction", "maxDistance", "layerMask",
                  "queryTriggerInteraction"}})
      .function(
          "BoxCast",
          [answer](const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                   std::optional<Quaternion> orientation, Dist d, Mask m, Triggers t) {
            RaycastHit h;
            // Quaternion takes w first, so (1, 0, 0, 0) is no rotation and a box without an
            // orientation stays aligned to the axes. The script passes the orientation right after
            // the direction, the engine takes it after the hit. Half extents of (1, 1, 1) describe
            // a box 2 units wide on each axis.
            const bool hit = Physics::boxCast(
                center, halfExtents, direction, h, orientation.value_or(Quaternion(1, 0, 0, 0)),
                d.value_or(Physics::kInfinity), m.value_or(Physics::kDefaultRaycastLayers),
                t.value_or(QueryTriggerInteraction::UseGlobal));
            return answer(hit, h);
          },
          {"The first hit of a box swept along the direction.",
           {"center", "halfExtents", "direction", "orientation", "maxDistance", "layerMask",
            "queryTriggerInteraction"}})
      .function("SyncTransforms", &Physics::syncTransforms,
                "Reads every collider's transform now.");
}

}  // namespace bind
