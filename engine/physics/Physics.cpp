/*
 * Answers ray, capsule and box casts against the Bullet world held by PhysicsWorld. Each public
 * cast checks and normalizes its direction in prepare, which also syncs the world, then turns the
 * layer mask and trigger choice into a Filter and runs a Bullet query through a Filtered callback.
 * Casts for a single hit first trust the broadphase bits alone and repeat with component checks
 * only if the nearest hit is unusable; raycastAll checks components from the start. Casts passing
 * UseGlobal share one trigger default.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>

#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

bool hitTriggersDefault = true;

// Which colliders a query may hit.
struct Filter {
  int layerMask;
  bool triggers;

  bool accepts(const btCollisionObject* o) const {
    const auto* c = static_cast<const Collider*>(o->getUserPointer());
    if (!c || !c->isActiveAndEnabled()) return false;
    if (c->isTrigger && !triggers) return false;
    return LayerMask::contains(layerMask, c->gameObject()->layer());
  }
};

Filter makeFilter(int layerMask, QueryTriggerInteraction q) {
  const bool triggers = q == QueryTriggerInteraction::UseGlobal
                            ? hitTriggersDefault
                            : q == QueryTriggerInteraction::Collide;
  return {layerMask, triggers};
}

// The direction made unit, and the distance made finite; false when nothing can be hit.
bool prepare(const Vector3& direction, float& maxDistance, Vector3& unit) {
  const float len =
      std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // Written as !(len > 0) so that a NaN length is refused too. The finite test catches overflow: a
  // component of 1e20 squares past the float range and gives an infinite length.
  if (!(len > 0) || !std::isfinite(len) || !(maxDistance >= 0)) return false;
  unit = direction / len;
  // Callers see the capped value through the reference and must use it to scale hit fractions.
  // Without the cap, an infinite distance times a zero direction component would make the end
  // point NaN.
  maxDistance = std::min(maxDistance, Physics::kMaxDistance);
  PhysicsWorld::instance().syncIfNeeded();
  return true;
}

// The user pointer is used without a null check, so call this only for objects that passed usable
// or a strict filter.
std::shared_ptr<Collider> owner(const btCollisionObject* o) {
  auto* c = static_cast<Collider*>(o->getUserPointer());
  return std::static_pointer_cast<Collider>(c->shared_from_this());
}

// The broadphase fields do the filtering; `strict` also asks the components, for the rare
// case of a collider left in the world after its object went away.
template <class Base>
struct Filtered : Base {
  Filter filter;
  bool strict;
  template <class... A>
  Filtered(Filter f, bool s, A&&... args) : Base(std::forward<A>(args)...), filter(f), strict(s) {
    // Bullet accepts a proxy only if its group meets this mask and its mask meets this group.
    // Layer bits are therefore matched against the proxy's group, and the solid and trigger bits
    // against the proxy's mask.
    this->m_collisionFilterGroup = f.triggers ? kSolidBit | kTriggerBit : kSolidBit;
    this->m_collisionFilterMask = f.layerMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!Base::needsCollision(proxy)) return false;
    return !strict || filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
};
using ClosestRay = Filtered<btCollisionWorld::ClosestRayResultCallback>;
using ClosestSweep = Filtered<btCollisionWorld::ClosestConvexResultCallback>;

bool usable(const btCollisionObject* o) {
  const auto* c = static_cast<const Collider*>(o->getUserPointer());
  return c && c->isActiveAndEnabled();
}

// The nearest hit on each collider the ray passes through.
struct AllRayBase : btCollisionWorld::RayResultCallback {
  std::map<const btCollisionObject*, std::pair<btScalar, btVector3>> best;
  // Bullet may report several hits on one object, for instance on different triangles of a mesh.
  // Only the smallest fraction stays: after 0.6 and then 0.3, a later 0.5 changes nothing.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() *
                                                 r.m_hitNormalLocal;
    auto it = best.find(r.m_collisionObject);
    if (it == best.end() || r.m_hitFraction < it->second.first)
      best[r.m_collisionObject] = {r.m_hitFraction, n};
    // hasHit() looks at this pointer, so it is set even though the results are kept in `best`.
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep looking past this hit
  }
};
using AllRay = Filtered<AllRayBase>;

// A cast's outcome; Stale: the nearest hit is a collider whose object went away.
enum class Cast { Miss, Hit, Stale };

Cast sweepOnce(const btConvexShape& shape, const btTransform& from, const btTransform& to,
               float maxDistance, const Filter& filter, bool strict, RaycastHit& hit) {
  ClosestSweep cb(filter, strict, from.getOrigin(), to.getOrigin());
  PhysicsWorld::instance().world().convexSweepTest(&shape, from, to, cb);
  if (!cb.hasHit() || !cb.m_hitCollisionObject) return Cast::Miss;
  // `hit` is written only after this check, so a stale result leaves the caller's value untouched.
  if (!usable(cb.m_hitCollisionObject)) return Cast::Stale;
  hit.collider = owner(cb.m_hitCollisionObject);
  hit.point = fromBt(cb.m_hitPointWorld);
  // A zero normal is passed on as it is, since normalizing it would divide by zero.
  hit.normal = fromBt(cb.m_hitNormalWorld.length2() > 0 ? cb.m_hitNormalWorld.normalized()
                                                        : cb.m_hitNormalWorld);
  // The fraction is relative to the whole sweep: 0.25 of a 40 unit cast is a distance of 10.
  hit.distance = static_cast<float>(cb.m_closestHitFraction) * maxDistance;
  return Cast::Hit;
}

bool sweep(const btConvexShape& shape, const btTransform& from, const Vector3& unit,
           float maxDistance, const Filter& filter, RaycastHit& hit) {
  btTransform to = from;
  to.setOrigin(from.getOrigin() + toBt(unit * maxDistance));
  Cast c = sweepOnce(shape, from, to, maxDistance, filter, false, hit);
  // The first pass shortens the sweep at the stale collider and can hide a live one behind it. The
  // strict pass skips the stale one in needsCollision, so the live one can be found.
  if (c == Cast::Stale) c = sweepOnce(shape, from, to, maxDistance, filter, true, hit);
  return c == Cast::Hit;
}

Cast rayOnce(const btVector3& from, const btVector3& to, float maxDistance, const Filter& filter,
             bool strict, RaycastHit& hit) {
  ClosestRay cb(filter, strict, from, to);
  PhysicsWorld::instance().world().rayTest(from, to, cb);
  if (!cb.hasHit()) return Cast::Miss;
  if (!usable(cb.m_collisionObject)) return Cast::Stale;
  hit.collider = owner(cb.m_collisionObject);
  hit.point = fromBt(cb.m_hitPointWorld);
  hit.normal = fromBt(cb.m_hitNormalWorld.normalized());
  hit.distance = static_cast<float>(cb.m_closestHitFraction) * maxDistance;
  return Cast::Hit;
}

}  // namespace

bool Physics::queriesHitTriggers() { return hitTriggersDefault; }
void Physics::setQueriesHitTriggers(bool on) { hitTriggersDefault = on; }

bool Physics::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  Vector3 unit;
  if (!prepare(direction, maxDistance, unit)) return false;
  const btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
  const Filter filter = makeFilter(layerMask, triggers);
  // Without asking the components first; a hit on a collider that is gone asks them.
  Cast c = rayOnce(from, to, maxDistance, filter, false, hit);
  // Same second pass as in sweep: the strict filter looks past the stale collider.
  if (c == Cast::Stale) c = rayOnce(from, to, maxDistance, filter, true, hit);
  return c == Cast::Hit;
}

std::vector<RaycastHit> Physics::raycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  Vector3 unit;
  if (!prepare(direction, maxDistance, unit)) return out;
  const btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
  // Strict from the start, because every entry of `best` goes to owner without a usable check.
  AllRay cb(makeFilter(layerMask, triggers), true);
  PhysicsWorld::instance().world().rayTest(from, to, cb);
  for (const auto& [object, result] : cb.best) {
    RaycastHit h;
    h.collider = owner(object);
    h.distance = static_cast<float>(result.first) * maxDistance;
    h.point = origin + unit * h.distance;
    h.normal = fromBt(result.second.normalized());
    out.push_back(std::move(h));
  }
  // The map is ordered by object address, which says nothing about distance.
  std::sort(out.begin(), out.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

bool Physics::capsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance,
                          int layerMask, QueryTriggerInteraction triggers) {
  Vector3 unit;
  // The radius is tested first, so a bad one returns before any sync. The negated form also
  // refuses NaN.
  if (!(radius > 0) || !prepare(direction, maxDistance, unit)) return false;
  const Vector3 axis = point2 - point1;
  const float length = glm::length(axis);
  // A capsule along y, turned onto the axis between the two centres.
  Quaternion turn(1, 0, 0, 0);
  // Equal centres, as sphereCast passes them, keep the identity turn and give a capsule of length
  // 0, which is a sphere.
  if (length > 0) {
    const Vector3 a = axis / length;
    const Vector3 cross = glm::cross(Vector3(0, 1, 0), a);
    const float sin = glm::length(cross);
    // The cross product's length is the sine of the angle between y and the axis, and a.y is its
    // cosine. For the axis (1, 0, 0) the cross product is (0, 0, -1), giving a quarter turn about
    // -z that takes y to x. Near-parallel axes give no usable turn axis: pointing up needs no
    // turn, pointing down takes a half turn about x.
    if (sin > 1e-6f)
      turn = glm::angleAxis(std::atan2(sin, a.y), cross / sin);
    else if (a.y < 0)
      turn = glm::angleAxis(glm::pi<float>(), Vector3(1, 0, 0));
  }
  // Bullet's capsule height is the distance between the sphere centres, so the whole shape is
  // length + 2 * radius long.
  const btCapsuleShape shape(radius, length);
  const btTransform from(toBt(turn), toBt((point1 + point2) * 0.5f));
  return sweep(shape, from, unit, maxDistance, makeFilter(layerMask, triggers), hit);
}

bool Physics::boxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  Vector3 unit;
  const Vector3 half = glm::abs(halfExtents);
  // One positive half extent is enough, so flat boxes can be cast; only a box with no size at all
  // is refused.
  if (!(half.x > 0 || half.y > 0 || half.z > 0) || !prepare(direction, maxDistance, unit))
    return false;
  btBoxShape shape(toBt(half));
  shape.setMargin(0);
  // A rotation needs a unit quaternion, and the caller's may have drifted from length 1.
  const btTransform from(toBt(glm::normalize(orientation)), toBt(center));
  return sweep(shape, from, unit, maxDistance, makeFilter(layerMask, triggers), hit);
}

void Physics::syncTransforms() { PhysicsWorld::instance().syncAll(); }

}  // namespace engine
