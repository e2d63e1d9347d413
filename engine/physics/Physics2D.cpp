/*
 * Answers ray and point queries against the 2D Box2D world. The world is synced first, then the
 * colliders containing the start point are gathered; a ray of some length is then walked and its
 * hits are merged with those by distance. Both steps pass each fixture through the same component
 * check, which keeps out inactive colliders, unwanted layers and, by one flag shared by all
 * queries, triggers.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/physics/Physics2DWorld.h"

namespace engine {

namespace {

bool hitTriggers = true;

Collider2D* ownerOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

bool accepts(const Collider2D* c, int layerMask) {
  if (!c || !c->isActiveAndEnabled()) return false;
  if (c->isTrigger && !hitTriggers) return false;
  return LayerMask::contains(layerMask, c->gameObject()->layer());
}

std::shared_ptr<Collider2D> shared(Collider2D* c) {
  return std::static_pointer_cast<Collider2D>(c->shared_from_this());
}

struct RayHits : b2RayCastCallback {
  int mask;
  bool all;
  std::vector<RaycastHit2D> hits;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    Collider2D* c = ownerOf(f);
    if (!accepts(c, mask)) return -1;  // as if it were not there
    RaycastHit2D h;
    h.collider = shared(c);
    h.point = {p.x, p.y};
    h.normal = {n.x, n.y};
    h.fraction = fraction;
    if (all) {
      hits.push_back(std::move(h));
      // Box2D reads the returned value as the new length limit of the ray: 1 leaves it whole, so
      // farther colliders are still reported.
      return 1;
    }
    // Fixtures come in no order of distance. Replacing is right because the ray has been cut at
    // the last hit, so a later report is not farther.
    hits.assign(1, std::move(h));
    return fraction;  // only nearer ones from now on
  }
};

// The accepted colliders whose shape contains the point.
std::vector<Collider2D*> containing(const Vector2& point, int mask) {
  // Box tests with NaN pass for every box.
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return {};
  struct Query : b2QueryCallback {
    b2Vec2 p;
    int mask;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
      if (accepts(ownerOf(f), mask) && f->TestPoint(p)) found.push_back(ownerOf(f));
      return true;
    }
  } q;
  q.p = b2Vec2(point.x, point.y);
  q.mask = mask;
  b2AABB box;
  // The small box is the coarse search; TestPoint then decides on the true, turned shape.
  box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
  Physics2DWorld::instance().world().QueryAABB(&q, box);
  return q.found;
}

// Rays report colliders they start in, at distance 0, facing back along the ray.
std::vector<RaycastHit2D> cast(const Vector2& origin, const Vector2& direction, float distance,
                               int mask, bool all) {
  std::vector<RaycastHit2D> out;
  const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (!(len > 0) || !std::isfinite(len) || !(distance >= 0) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y))
    return out;
  // Keeps the end point finite: along (1, 0), an infinite distance would make y 0 * infinity, a
  // NaN.
  distance = std::min(distance, Physics2D::kMaxDistance);
  const Vector2 unit = direction / len;
  Physics2DWorld& w = Physics2DWorld::instance();
  w.syncIfNeeded();
  for (Collider2D* c : containing(origin, mask)) {
    RaycastHit2D h;
    h.collider = shared(c);
    h.point = origin;
    h.normal = -unit;
    out.push_back(std::move(h));
    // Nothing can be nearer than distance 0, so a single-hit query ends with the first containing
    // collider reported.
    if (!all) return out;
  }
  // Box2D's ray walk asserts a segment of non-zero length, so a query of distance 0 is a pure
  // point test.
  if (distance > 0) {
    RayHits cb;
    cb.mask = mask;
    cb.all = all;
    const Vector2 end = origin + unit * distance;
    w.world().RayCast(&cb, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    for (auto& h : cb.hits) {
      // A start on the very edge can count as inside and also be crossed by the ray; the entry at
      // distance 0 stands.
      const bool dup = std::any_of(out.begin(), out.end(),
                                   [&](const RaycastHit2D& o) { return o.collider == h.collider; });
      if (dup) continue;
      // Fraction 0.25 of a 40 unit ray gives distance 10.
      h.distance = h.fraction * distance;
      out.push_back(std::move(h));
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.distance < b.distance;
  });
  return out;
}

}  // namespace

bool Physics2D::queriesHitTriggers() { return hitTriggers; }
void Physics2D::setQueriesHitTriggers(bool on) { hitTriggers = on; }

RaycastHit2D Physics2D::raycast(const Vector2& origin, const Vector2& direction, float distance,
                                int layerMask) {
  auto hits = cast(origin, direction, distance, layerMask, false);
  return hits.empty() ? RaycastHit2D{} : std::move(hits.front());
}

std::vector<RaycastHit2D> Physics2D::raycastAll(const Vector2& origin, const Vector2& direction,
                                                float distance, int layerMask) {
  return cast(origin, direction, distance, layerMask, true);
}

std::shared_ptr<Collider2D> Physics2D::overlapPoint(const Vector2& point, int layerMask) {
  // containing does not sync by itself, so its callers have to do it first.
  Physics2DWorld::instance().syncIfNeeded();
  const auto found = containing(point, layerMask);
  return found.empty() ? nullptr : shared(found.front());
}

void Physics2D::syncTransforms() { Physics2DWorld::instance().syncAll(); }
void Physics2D::updateTriggers() { Physics2DWorld::instance().updateTriggers(); }

}  // namespace engine
