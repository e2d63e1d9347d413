/*
 * Answers ray, capsule and box casts against the 3D Bullet world. Each query passes through
 * prepare, which checks and normalises it and brings the world up to date, so it has to succeed
 * before Bullet is searched. The layer mask and trigger choice become a Filter carried by the
 * Bullet callback. Single-hit casts search on broadphase bits alone and repeat with component
 * checks only when the nearest hit is stale; raycastAll checks components from the start. A miss
 * leaves the caller's hit untouched.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <limits>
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

bool finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The direction made unit, and the distance made finite; false when nothing can be hit.
bool prepare(const Vector3& origin, const Vector3& direction, float& maxDistance, Vector3& unit) {
  const float len =
      std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // Negated comparisons also refuse NaN, which fails every ordering test. A direction of (0, 3, 4)
  // gives len 5 and the unit (0, 0.6, 0.8).
  if (!(len > 0) || !std::isfinite(len) || !(maxDistance >= 0) || !finite(origin)) return false;
  unit = direction / len;
  // An infinite distance has to be capped before it scales the unit vector: along (1, 0, 0) the
  // end point would otherwise get 0 * infinity, a NaN, in y and z. The callers use the same capped
  // value to turn fractions into distances.
  maxDistance = std::min(maxDistance, Physics::kMaxDistance);
  PhysicsWorld::instance().syncIfNeeded();
  return true;
}

// Needs a non-null user pointer and a collider already held by a shared_ptr, as shared_from_this
// requires.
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
    // Bullet lets two proxies meet only when each one's group shares a bit with the other's mask.
    // The query's group says which kinds it may meet and its mask which layers: with ~(1 << 2), a
    // proxy whose only group bit is 2 is passed over.
    this->m_collisionFilterGroup = f.triggers ? kSolidBit | kTriggerBit : kSolidBit;
    this->m_collisionFilterMask = f.layerMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!Base::needsCollision(proxy)) return false;
    return !strict || filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
};
// Bullet's ray test meets round shapes by iteration, a few thousandths of a unit (and a degree
// or more in the normal) off the surface; spheres and capsules are met exactly instead, in
// double precision in the shape's own frame.
enum class Round { No, Hit, Miss };

// The nearer crossing t >= 0 of p + t d with the sphere of radius r about c, if any.
bool sphereEntry(const glm::dvec3& p, const glm::dvec3& d, const glm::dvec3& c, double r,
                 double& t) {
  // Solves a t^2 + 2 b t + k = 0 for the smaller root. From p = (-5, 0, 0) with d = (10, 0, 0) and
  // r = 1 about the origin, a = 100, b = -50, k = 24 and disc = 100, so t = (50 - 10) / 100 = 0.4,
  // which is x = -1.
  const glm::dvec3 m = p - c;
  const double a = glm::dot(d, d), b = glm::dot(m, d), k = glm::dot(m, m) - r * r;
  const double disc = b * b - a * k;
  // a is 0 for a direction of no length, which a ray along a capsule's axis becomes once
  // flattened; it counts as no crossing and avoids the division.
  if (!(a > 0) || disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  // A start inside the sphere puts the smaller root behind it, so t is negative and no hit is
  // reported.
  return t >= 0;
}

Round exactRound(const btCollisionObject* o, const btVector3& from, const btVector3& to,
                 btScalar& fraction, btVector3& normal) {
  const btCollisionShape* shape = o->getCollisionShape();
  const int type = shape->getShapeType();
  if (type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) return Round::No;
  // Into the shape's frame: local = basis^T (world - origin).
  const btTransform& xf = o->getWorldTransform();
  const btMatrix3x3& basis = xf.getBasis();
  const btVector3& at = xf.getOrigin();
  auto local = [&](const btVector3& w) {
    // The origin is subtracted in double before turning, which limits rounding for shapes far from
    // the world origin.
    const glm::dvec3 v(double(w.x()) - at.x(), double(w.y()) - at.y(), double(w.z()) - at.z());
    glm::dvec3 out;
    for (int i = 0; i < 3; ++i) out[i] = basis[0][i] * v.x + basis[1][i] * v.y + basis[2][i] * v.z;
    return out;
  };
  // d spans the whole ray and is not made unit, so a crossing t is directly Bullet's hit fraction,
  // 0 at from and 1 at to.
  const glm::dvec3 p = local(from), d = local(to) - p;
  double best = std::numeric_limits<double>::infinity();
  glm::dvec3 n(0);
  if (type == SPHERE_SHAPE_PROXYTYPE) {
    const double r = static_cast<const btSphereShape*>(shape)->getRadius();
    if (double t; sphereEntry(p, d, glm::dvec3(0), r, t)) {
      best = t;
      n = (p + t * d) / r;
    }
  } else {
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    const int up = capsule->getUpAxis();
    const double r = capsule->getRadius(), h = capsule->getHalfHeight();
    // The side: the cylinder about the axis, between the caps' centres.
    glm::dvec3 pf = p, df = d;
    pf[up] = 0;
    df[up] = 0;
    if (double t; sphereEntry(pf, df, glm::dvec3(0), r, t)) {
      const double along = p[up] + t * d[up];
      // The flattened test knows no ends, so a crossing beyond the caps' centres is left to the
      // caps. With h = 1, a crossing at 1.2 along the axis is dropped here.
      if (along >= -h && along <= h) {
        best = t;
        n = (pf + t * df) / r;
      }
    }
    // The caps: each half sphere beyond its end of the axis.
    for (const double side : {-1.0, 1.0}) {
      glm::dvec3 c(0);
      c[up] = side * h;
      if (double t; sphereEntry(p, d, c, r, t) && t < best) {
        const glm::dvec3 q = p + t * d;
        // Keeps only the outer half of the cap's sphere. The inner half lies within the capsule,
        // and taking it would give a hit to a ray that starts inside.
        if (side * (q[up] - c[up]) >= 0) {
          best = t;
          n = (q - c) / r;
        }
      }
    }
  }
  // best is still infinite when nothing was met, and above 1 when the surface lies past the ray's
  // end; both fail this test.
  if (!(best <= 1)) return Round::Miss;
  fraction = static_cast<btScalar>(best);
  const glm::dvec3 world(basis[0][0] * n.x + basis[0][1] * n.y + basis[0][2] * n.z,
                         basis[1][0] * n.x + basis[1][1] * n.y + basis[1][2] * n.z,
                         basis[2][0] * n.x + basis[2][1] * n.y + basis[2][2] * n.z);
  normal = btVector3(static_cast<btScalar>(world.x), static_cast<btScalar>(world.y),
                     static_cast<btScalar>(world.z));
  return Round::Hit;
}

// A ray callback whose hits on round shapes are made exact before `Base` weighs them.
template <class Base>
struct ExactRound : Base {
  using Base::Base;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btScalar fraction;
    btVector3 normal;
    switch (exactRound(r.m_collisionObject, this->m_rayFromWorld, this->m_rayToWorld, fraction,
                       normal)) {
      case Round::Miss:
        return this->m_closestHitFraction;  // a graze that the exact surface does not meet
      case Round::Hit:
        // The exact surface can lie farther than Bullet's estimate, and so behind a hit already
        // kept; Bullet's closest-hit callback asserts that a new hit is no farther than the last.
        if (fraction > this->m_closestHitFraction) return this->m_closestHitFraction;
        r.m_hitFraction = fraction;
        r.m_hitNormalLocal = normal;
        // exactRound has already turned the normal into the world, so Base must not turn it a
        // second time.
        normalInWorldSpace = true;
        break;
      case Round::No:
        break;
    }
    return Base::addSingleResult(r, normalInWorldSpace);
  }
};

using ClosestRay = Filtered<ExactRound<btCollisionWorld::ClosestRayResultCallback>>;
using ClosestSweep = Filtered<btCollisionWorld::ClosestConvexResultCallback>;

bool usable(const btCollisionObject* o) {
  const auto* c = static_cast<const Collider*>(o->getUserPointer());
  return c && c->isActiveAndEnabled();
}

// The nearest hit on each collider the ray passes through.
struct AllRayBase : btCollisionWorld::RayResultCallback {
  AllRayBase(const btVector3& from, const btVector3& to) : m_rayFromWorld(from), m_rayToWorld(to) {}
  btVector3 m_rayFromWorld, m_rayToWorld;
  // Keyed by object because one shape may report several hits, such as the triangles of a mesh.
  std::map<const btCollisionObject*, std::pair<btScalar, btVector3>> best;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() *
                                                 r.m_hitNormalLocal;
    auto it = best.find(r.m_collisionObject);
    if (it == best.end() || r.m_hitFraction < it->second.first)
      best[r.m_collisionObject] = {r.m_hitFraction, n};
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep looking past this hit
  }
};
using AllRay = Filtered<ExactRound<AllRayBase>>;

// A cast's outcome; Stale: the nearest hit is a collider whose object went away.
enum class Cast { Miss, Hit, Stale };

Cast sweepOnce(const btConvexShape& shape, const btTransform& from, const btTransform& to,
               float maxDistance, const Filter& filter, bool strict, RaycastHit& hit) {
  ClosestSweep cb(filter, strict, from.getOrigin(), to.getOrigin());
  PhysicsWorld::instance().world().convexSweepTest(&shape, from, to, cb);
  if (!cb.hasHit() || !cb.m_hitCollisionObject) return Cast::Miss;
  // Only the nearest hit needs this check: if it is live, a stale collider farther on cannot
  // change the answer.
  if (!usable(cb.m_hitCollisionObject)) return Cast::Stale;
  hit.collider = owner(cb.m_hitCollisionObject);
  hit.point = fromBt(cb.m_hitPointWorld);
  hit.normal = fromBt(cb.m_hitNormalWorld.length2() > 0 ? cb.m_hitNormalWorld.normalized()
                                                        : cb.m_hitNormalWorld);
  hit.distance = static_cast<float>(cb.m_closestHitFraction) * maxDistance;
  return Cast::Hit;
}

bool sweep(const btConvexShape& shape, const btTransform& from, const Vector3& unit,
           float maxDistance, const Filter& filter, RaycastHit& hit) {
  btTransform to = from;
  to.setOrigin(from.getOrigin() + toBt(unit * maxDistance));
  Cast c = sweepOnce(shape, from, to, maxDistance, filter, false, hit);
  // The strict pass skips the stale collider in the broadphase, so a live one behind it can be
  // found.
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
  if (!prepare(origin, direction, maxDistance, unit)) return false;
  const btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
  const Filter filter = makeFilter(layerMask, triggers);
  // Without asking the components first; a hit on a collider that is gone asks them.
  Cast c = rayOnce(from, to, maxDistance, filter, false, hit);
  if (c == Cast::Stale) c = rayOnce(from, to, maxDistance, filter, true, hit);
  return c == Cast::Hit;
}

std::vector<RaycastHit> Physics::raycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  Vector3 unit;
  if (!prepare(origin, direction, maxDistance, unit)) return out;
  const btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
  // Strict from the start: each collider found is returned, so a single stale one would reach the
  // caller.
  AllRay cb(makeFilter(layerMask, triggers), true, from, to);
  PhysicsWorld::instance().world().rayTest(from, to, cb);
  for (const auto& [object, result] : cb.best) {
    RaycastHit h;
    h.collider = owner(object);
    h.distance = static_cast<float>(result.first) * maxDistance;
    h.point = origin + unit * h.distance;
    h.normal = fromBt(result.second.normalized());
    out.push_back(std::move(h));
  }
  std::sort(out.begin(), out.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

bool Physics::capsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance,
                          int layerMask, QueryTriggerInteraction triggers) {
  Vector3 unit;
  if (!(radius > 0 && radius <= kWorldLimit) || !finite(point2) ||
      !prepare(point1, direction, maxDistance, unit))
    return false;
  const Vector3 axis = point2 - point1;
  const float length = glm::length(axis);
  if (!(length <= kWorldLimit)) return false;
  // A capsule along y, turned onto the axis between the two centres.
  Quaternion turn(1, 0, 0, 0);
  // Equal centres leave the turn as identity and length 0, which makes the capsule a sphere;
  // sphereCast relies on this.
  if (length > 0) {
    const Vector3 a = axis / length;
    const Vector3 cross = glm::cross(Vector3(0, 1, 0), a);
    // For an axis along x the cross product is (0, 0, -1) with sin 1 and a.y 0, so the turn is 90
    // degrees about -z and takes y to x. Parallel to y the cross product vanishes and gives no
    // turning axis: pointing up needs no turn, pointing down gets a half turn about x.
    const float sin = glm::length(cross);
    if (sin > 1e-6f)
      turn = glm::angleAxis(std::atan2(sin, a.y), cross / sin);
    else if (a.y < 0)
      turn = glm::angleAxis(glm::pi<float>(), Vector3(1, 0, 0));
  }
  // Bullet's capsule height is the distance between the sphere centres, not the full height, and
  // its origin is the middle between them.
  const btCapsuleShape shape(radius, length);
  const btTransform from(toBt(turn), toBt((point1 + point2) * 0.5f));
  return sweep(shape, from, unit, maxDistance, makeFilter(layerMask, triggers), hit);
}

bool Physics::boxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  Vector3 unit;
  // Negative half sizes count as their absolute value, and one positive side is enough, so a flat
  // box can be cast.
  const Vector3 half = glm::abs(halfExtents);
  if (!(half.x > 0 || half.y > 0 || half.z > 0) ||
      !(std::max({half.x, half.y, half.z}) <= kWorldLimit) ||
      !prepare(center, direction, maxDistance, unit))
    return false;
  const Quaternion turn = glm::normalize(orientation);
  if (!std::isfinite(turn.x) || !std::isfinite(turn.y) || !std::isfinite(turn.z) ||
      !std::isfinite(turn.w))
    return false;
  btBoxShape shape(toBt(half));
  shape.setMargin(0);
  const btTransform from(toBt(turn), toBt(center));
  return sweep(shape, from, unit, maxDistance, makeFilter(layerMask, triggers), hit);
}

// Syncs even if a query already did so this frame, so transforms moved since then count.
void Physics::syncTransforms() { PhysicsWorld::instance().syncAll(); }

}  // namespace engine
