/*
 * Mirrors each added 2D collider as a static Box2D body and works out which trigger pairs overlap.
 * add and remove keep the list of bodies, sync copies transform, size and offset into one, and
 * updateTriggers, run by an engine hook, compares the present pairs with the last ones to send
 * exit, stay and enter events. Nothing here steps the Box2D world, so bodies move only through
 * sync. A query has to go through syncIfNeeded first, or it may see old positions.
 */
#include "engine/physics/Physics2DWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics2D.h"

namespace engine {

namespace {

Collider2D* ownerOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Each listener on `self`'s object hears about `other`.
template <class Fn>
void tell(Collider2D& self, Collider2D& other, const char* what, Fn&& fn) {
  GameObject* go = self.gameObject();
  if (!go) return;
  const auto components = go->components();  // a listener may add or remove components
  for (const auto& c : components) {
    auto* l = dynamic_cast<TriggerListener2D*>(c.get());
    if (!l || !c->isActiveAndEnabled()) continue;
    // An exception ends only the call that threw it; the remaining listeners still hear the event.
    try {
      fn(*l, other);
    } catch (const std::exception& e) {
      Log::error(std::string(what) + " on " + go->name() + " failed: " + e.what());
    } catch (...) {
      Log::error(std::string(what) + " on " + go->name() + " failed");
    }
  }
}

}  // namespace

Physics2DWorld& Physics2DWorld::instance() {
  // Never deleted, so colliders destroyed while the program exits can still remove themselves.
  static Physics2DWorld* w = new Physics2DWorld();
  return *w;
}

Physics2DWorld::Physics2DWorld() : world_(b2Vec2(0, 0)) {}

void Physics2DWorld::ensureHook() {
  Engine& e = Engine::instance();
  if (hook_ != 0 && e.hasHook(hook_)) return;
  contacts_.clear();  // contacts of an engine that was reset are gone with it
  hook_ = e.onUpdateDone([this] { updateTriggers(); });
}

void Physics2DWorld::add(Collider2D& c) {
  if (c.body_) return;
  auto body = std::make_unique<Collider2D::Body>();
  body->owner = &c;
  b2BodyDef def;
  def.type = b2_staticBody;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  body->body = world_.CreateBody(&def);
  c.body_ = body.get();
  // The collider keeps a plain pointer to the Body. It stays good when bodies_ grows because the
  // vector moves the unique_ptr, not the Body.
  bodies_.push_back(std::move(body));
  changed_ = true;
  ensureHook();
}

void Physics2DWorld::remove(Collider2D& c) {
  if (!c.body_) return;
  Collider2D::Body* b = c.body_;
  // Destroying the body takes its fixture along. contacts_ is left alone, so the next
  // updateTriggers finds the pair gone and sends the exit if both colliders are still alive.
  world_.DestroyBody(b->body);
  c.body_ = nullptr;
  auto it = std::find_if(bodies_.begin(), bodies_.end(),
                         [b](const std::unique_ptr<Collider2D::Body>& p) { return p.get() == b; });
  if (it != bodies_.end()) {
    std::swap(*it, bodies_.back());
    bodies_.pop_back();
  }
  changed_ = true;
}

void Physics2DWorld::sync(Collider2D::Body& b) {
  const Transform* t = b.owner->transform();
  if (!t) return;
  const Vector3 p3 = t->position();
  const Vector3 s3 = t->lossyScale();
  const Vector2 scale(std::abs(s3.x), std::abs(s3.y));
  const Vector2 half = b.owner->halfExtents(scale);
  // The offset keeps the sign of the scale while the half size uses its absolute value: at scale x
  // -2, an offset of 1 becomes -2, so a mirrored object has its box on the other side.
  const Vector2 offset = b.owner->offset * Vector2(s3.x, s3.y);
  // The turn about z of the object's rotation.
  const Vector3 right = t->rotation() * Vector3(1, 0, 0);
  const float angle = std::atan2(right.y, right.x);
  const Vector2 position(p3.x, p3.y);
  // NaN, infinite or huge values would put NaN boxes into the broadphase, which every query
  // then meets: such a body leaves the broadphase until its values are usable again.
  constexpr float limit = Physics2D::kWorldLimit;
  // Bounds the box at every angle without turning it: offset (3, 4) with half (1, 2) gives 10,
  // while the farthest corner is less than 7.3 from the object's position.
  const float reach = std::abs(offset.x) + std::abs(offset.y) + half.x + half.y;
  if (!(std::abs(position.x) + reach <= limit && std::abs(position.y) + reach <= limit) ||
      !std::isfinite(angle)) {
    if (b.body->IsEnabled()) b.body->SetEnabled(false);
    b.fresh = true;
    if (!b.warned) {
      const GameObject* go = b.owner->gameObject();
      Log::warning(std::string(b.owner->typeName()) + " on " +
                   (go ? go->name() : std::string("?")) +
                   " is left out of the 2D physics world: its position, rotation or size is not "
                   "finite or reaches beyond " +
                   std::to_string(static_cast<long long>(limit)));
    }
    b.warned = true;
    return;
  }
  b.warned = false;
  if (b.fresh || half != b.half || offset != b.offset) {
    if (b.fixture) b.body->DestroyFixture(b.fixture);
    b.fixture = nullptr;
    b.half = half;
    b.offset = offset;
    b.fresh = false;
    if (half.x > 0 && half.y > 0) {
      b2PolygonShape box;
      box.SetAsBox(half.x, half.y, b2Vec2(offset.x, offset.y), 0);
      b2FixtureDef def;
      def.shape = &box;
      def.isSensor = b.owner->isTrigger;
      def.userData.pointer = reinterpret_cast<uintptr_t>(b.owner);
      b.fixture = b.body->CreateFixture(&def);
    }
    b.position = {NAN, NAN};  // place it below
  }
  if (position != b.position || angle != b.angle) {
    b.body->SetTransform(b2Vec2(position.x, position.y), angle);
    b.position = position;
    b.angle = angle;
  }
  // Back in the broadphase where it now is.
  if (!b.body->IsEnabled()) b.body->SetEnabled(true);
}

void Physics2DWorld::syncAll() {
  for (auto& b : bodies_) sync(*b);
  syncedFrame_ = Time::frameCount();
  changed_ = false;
}

void Physics2DWorld::syncIfNeeded() {
  // A transform moved after the first query of a frame is not seen by later queries of that frame,
  // unless a body is added or removed or syncAll is called.
  if (changed_ || syncedFrame_ != Time::frameCount()) syncAll();
}

void Physics2DWorld::updateTriggers() {
  syncAll();
  // Overlapping pairs with a trigger among them.
  std::map<Key, Contact> now;
  for (const auto& body : bodies_) {
    Collider2D* self = body->owner;
    // The enabled test has to come before GetAABB below: a disabled body has no broadphase entries
    // to ask.
    if (!body->fixture || !body->body->IsEnabled() || !self->isTrigger ||
        !self->isActiveAndEnabled())
      continue;
    struct Query : b2QueryCallback {
      b2Fixture* mine;
      std::vector<b2Fixture*> found;
      bool ReportFixture(b2Fixture* f) override {
        if (f != mine) found.push_back(f);
        return true;
      }
    } q;
    q.mine = body->fixture;
    world_.QueryAABB(&q, body->fixture->GetAABB(0));
    for (b2Fixture* f : q.found) {
      Collider2D* other = ownerOf(f);
      if (!other || !other->isActiveAndEnabled()) continue;
      // QueryAABB compares upright boxes, which for turned colliders can meet when the shapes do
      // not.
      if (!b2TestOverlap(body->fixture->GetShape(), 0, f->GetShape(), 0,
                         body->fixture->GetBody()->GetTransform(), f->GetBody()->GetTransform()))
        continue;
      // Two triggers find each other from both sides. Ordering by id gives one key: 7 meeting 3
      // and 3 meeting 7 are both stored under {3, 7}.
      Collider2D* a = self->instanceId() < other->instanceId() ? self : other;
      Collider2D* b = a == self ? other : self;
      now[{a->instanceId(), b->instanceId()}] = {
          std::static_pointer_cast<Collider2D>(a->shared_from_this()),
          std::static_pointer_cast<Collider2D>(b->shared_from_this())};
    }
  }
  std::map<Key, Contact> before = std::move(contacts_);
  // Stored before events go out, and the loops walk local maps, so a listener that calls
  // updateTriggers does not disturb them.
  contacts_ = now;
  for (auto& [key, c] : before) {
    if (now.count(key)) continue;
    // Locking keeps both colliders alive through the two calls; a pair with one end already freed
    // gets no event.
    auto a = c.a.lock(), b = c.b.lock();
    if (!a || !b) continue;
    tell(*a, *b, "OnTriggerExit2D",
         [](TriggerListener2D& l, Collider2D& o) { l.onTriggerExit2D(o); });
    tell(*b, *a, "OnTriggerExit2D",
         [](TriggerListener2D& l, Collider2D& o) { l.onTriggerExit2D(o); });
  }
  for (auto& [key, c] : now) {
    auto a = c.a.lock(), b = c.b.lock();
    if (!a || !b) continue;
    // A pair that overlaps in two updates and has parted by the third gets enter, stay, exit.
    if (before.count(key)) {
      tell(*a, *b, "OnTriggerStay2D",
           [](TriggerListener2D& l, Collider2D& o) { l.onTriggerStay2D(o); });
      tell(*b, *a, "OnTriggerStay2D",
           [](TriggerListener2D& l, Collider2D& o) { l.onTriggerStay2D(o); });
    } else {
      tell(*a, *b, "OnTriggerEnter2D",
           [](TriggerListener2D& l, Collider2D& o) { l.onTriggerEnter2D(o); });
      tell(*b, *a, "OnTriggerEnter2D",
           [](TriggerListener2D& l, Collider2D& o) { l.onTriggerEnter2D(o); });
    }
  }
}

}  // namespace engine
