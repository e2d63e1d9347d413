/*
 * Checks 2D ray and point queries against box colliders, and the enter, stay and exit calls that
 * trigger contacts produce. Tests place boxes through one helper, then query Physics2D directly or
 * step a frame to run the trigger pass. Contacts writes what it is told into one list shared by
 * the program, so a test compares that list after each frame and clears it in between. A transform
 * changed after a query is followed here by syncTransforms or a frame before the next check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/LogCapture.h"

using engine::BoxCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Vector2;

namespace {

// The list is static and outlives each test, which is why SetUp empties it.
std::vector<std::string>& events() {
  static std::vector<std::string> e;
  return e;
}

// Notes each contact as "<self>.<kind>:<other's tag>".
class Contacts : public engine::ComponentOf<Contacts>, public engine::TriggerListener2D {
 public:
  void onTriggerEnter2D(Collider2D& o) override { note("enter", o); }
  void onTriggerStay2D(Collider2D& o) override { note("stay", o); }
  void onTriggerExit2D(Collider2D& o) override { note("exit", o); }

 private:
  // Uses the name for the object told and the tag for the other one, so both sides of a contact
  // can be told apart in the log.
  void note(const char* kind, Collider2D& o) {
    events().push_back(gameObject()->name() + "." + kind + ":" + o.gameObject()->tag());
  }
};

class Physics2DTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    events().clear();
  }
  // The size is the full width and height: a box of size 2 at x = 5 spans 4 to 6.
  static std::shared_ptr<BoxCollider2D> box(const char* name, Vector2 at, Vector2 size = {1, 1},
                                            int layer = 0) {
    auto go = GameObject::create(name);
    go->setLayer(layer);
    go->transform().setPosition({at.x, at.y, 0});
    auto c = go->addComponent<BoxCollider2D>();
    c->size = size;
    return c;
  }
};

TEST_F(Physics2DTest, RaysHitTheNearestBoxOnTheMask) {
  box("A", {5, 0}, {2, 2}, 8);
  box("B", {10, 0});
  auto hit = Physics2D::raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject()->name(), "A");
  // A's near face is at 5 - 1 = 4, and the normal there points back toward the ray's origin.
  EXPECT_NEAR(hit.distance, 4, 1e-4f);
  EXPECT_NEAR(hit.point.x, 4, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  // The mask holds layer 0 only, so the ray passes A on layer 8 and reaches B. The direction need
  // not have length 1.
  hit = Physics2D::raycast({0, 0}, {3, 0}, 100, 1 << 0);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject()->name(), "B");
  // A reach of 3.9 stops just short of A's face at 4; a zero direction, tried below, hits nothing.
  EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 3.9f));
  EXPECT_FALSE(Physics2D::raycast({0, 0}, {-1, 0}));
  EXPECT_FALSE(Physics2D::raycast({0, 0}, {0, 0}));

  const auto all = Physics2D::raycastAll({0, 0}, {1, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].gameObject()->name(), "B");

  // Starting inside a box hits it at once.
  hit = Physics2D::raycast({5, 0.5f}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject()->name(), "A");
  EXPECT_EQ(hit.distance, 0);
  EXPECT_EQ(Physics2D::overlapPoint({10.4f, 0.4f})->gameObject()->name(), "B");
  // x = 7.5 lies in the gap between A, which ends at 6, and B, which starts at 9.5.
  EXPECT_EQ(Physics2D::overlapPoint({7.5f, 0}), nullptr);

  // Turned 45 degrees about z, A's corner reaches sqrt(2) from its centre.
  GameObject::find("A")->transform().setEulerAngles({0, 0, 45});
  // Makes the new rotation visible to the queries without stepping a frame. The corner then meets
  // the ray at 5 - 1.414, about 3.586.
  Physics2D::syncTransforms();
  EXPECT_NEAR(Physics2D::raycast({0, 0}, {1, 0}).distance, 5 - std::sqrt(2.0f), 1e-3f);
}

TEST_F(Physics2DTest, CollidersWithUnusableValuesAreNeverMet) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  box("Target", {10, 0});
  // Capturing starts before the bad boxes exist, so a warning given as early as their creation is
  // counted too.
  lhtest::LogCapture log;
  // Each would lie across the ray toward the target, or around the origin, if it were usable.
  auto atNaN = box("AtNaN", {nan, nan});
  auto turned = box("TurnedByNaN", {5, 0});
  turned->transform()->setEulerAngles({0, 0, nan});
  auto far = box("Far", {1e38f, 0});
  auto wide = box("Wide", {5, 0}, {inf, 2});
  auto shifted = box("Shifted", {5, 0});
  shifted->offset = {nan, 0};
  auto trigger = box("Trigger", {nan, 0});
  trigger->isTrigger = true;
  const std::vector<std::shared_ptr<BoxCollider2D>> bad = {atNaN, turned,  far,
                                                           wide,  shifted, trigger};
  // Several frames are run so that a warning repeated in each frame or query would break the count
  // of one below.
  for (int f = 0; f < 3; ++f) {
    frame();  // the trigger pass skips them too
    const auto hit = Physics2D::raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), "Target");
    EXPECT_EQ(Physics2D::raycastAll({-100, 0}, {1, 0}, 1000).size(), 1u);
    EXPECT_EQ(Physics2D::overlapPoint({nan, nan}), nullptr);
    EXPECT_EQ(Physics2D::overlapPoint({5, 0}), nullptr);
    EXPECT_FALSE(Physics2D::raycast({nan, 0}, {1, 0}));
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {nan, 0}));
  }
  for (const auto& c : bad) {
    const auto lines = log.texts(engine::LogLevel::Warning);
    // The object's name is part of the text searched for, so each bad collider must have its own
    // warning.
    const std::string what = " on " + c->gameObject()->name() + " is left out";
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [&](const std::string& l) { return l.find(what) != std::string::npos; }),
        1)
        << what;
  }
  // Mended, they are met again where they now are.
  atNaN->transform()->setPosition({3, 0, 0});
  turned->transform()->setEulerAngles({0, 0, 0});
  Physics2D::syncTransforms();
  const auto all = Physics2D::raycastAll({0, 0}, {1, 0});
  // The two mended boxes and Target are met; the other four stay left out. AtNaN now sits at x =
  // 3, so its face is at 2.5.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject()->name(), "AtNaN");
  EXPECT_NEAR(all[0].distance, 2.5f, 1e-4f);
  EXPECT_EQ(all[1].gameObject()->name(), "TurnedByNaN");
  EXPECT_EQ(Physics2D::overlapPoint({5, 0})->gameObject()->name(), "TurnedByNaN");
}

TEST_F(Physics2DTest, TriggerContactsEnterStayAndExit) {
  auto zone = box("Zone", {0, 0}, {2, 2});
  zone->isTrigger = true;
  zone->gameObject()->setTag("Zone");
  zone->gameObject()->addComponent<Contacts>();
  auto coin = box("Coin", {5, 0});
  coin->gameObject()->setTag("Player");
  coin->gameObject()->addComponent<Contacts>();
  frame();
  EXPECT_TRUE(events().empty());

  // The coin's left side is at 1.2 - 0.5 = 0.7, inside the zone.
  coin->transform()->setPosition({1.2f, 0, 0});  // overlaps the zone's edge at x = 1
  frame();
  EXPECT_EQ(events(), (std::vector<std::string>{"Zone.enter:Player", "Coin.enter:Zone"}));
  events().clear();
  frame();
  EXPECT_EQ(events(), (std::vector<std::string>{"Zone.stay:Player", "Coin.stay:Zone"}));
  events().clear();
  coin->transform()->setPosition({3, 0, 0});
  frame();
  EXPECT_EQ(events(), (std::vector<std::string>{"Zone.exit:Player", "Coin.exit:Zone"}));

  // Switching one off ends the contact as well.
  coin->transform()->setPosition({0, 0, 0});
  frame();
  // Drops the enter calls of the renewed overlap, so that only the exit caused by switching off is
  // compared.
  events().clear();
  coin->setEnabled(false);
  frame();
  EXPECT_EQ(events(), (std::vector<std::string>{"Zone.exit:Player", "Coin.exit:Zone"}));
  events().clear();
  frame();
  EXPECT_TRUE(events().empty());

  // Two solid boxes make no trigger contact.
  zone->isTrigger = false;
  coin->setEnabled(true);
  frame();
  EXPECT_TRUE(events().empty());
}

TEST_F(Physics2DTest, AThrowingListenerDoesNotStopTheOthers) {
  struct Thrower : engine::ComponentOf<Thrower>, engine::TriggerListener2D {
    void onTriggerEnter2D(Collider2D&) override { throw std::runtime_error("bad script"); }
  };
  auto zone = box("Zone", {0, 0});
  zone->isTrigger = true;
  // Added ahead of Contacts on the same object, so the exception must not keep the second listener
  // from its call.
  zone->gameObject()->addComponent<Thrower>();
  zone->gameObject()->addComponent<Contacts>();
  box("Other", {0.5f, 0});
  lhtest::LogCapture log;
  frame();
  EXPECT_TRUE(log.contains("OnTriggerEnter2D on Zone failed: bad script"));
  // Other has no listener of its own and keeps the default tag, so a single entry is expected.
  EXPECT_EQ(events(), (std::vector<std::string>{"Zone.enter:Untagged"}));
}

}  // namespace
