/*
 * Runs Lua snippets against the ray cast and camera bindings and compares the strings they return.
 * Each test gets a newly built scene of three boxes and a main camera, and a runtime of its own.
 * Globals set by one snippet, such as `V`, `cam` or `hero`, stay in that runtime for the later
 * snippets of the same test. The follow camera is steered from Lua but checked from C++.
 */
#include <gtest/gtest.h>

#include <string>

#include "bind/EngineTypes.h"
#include "effects/CameraFollow.h"
#include "effects/EffectsBindings.h"
#include "effects/MirrorCamera.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "script/Runtime.h"
#include "script_api/ScriptApiBindings.h"

namespace {

// Scripts cast rays into a scene of boxes and steer the follow camera.
class RaycastWaperTest : public ::testing::Test {
 protected:
  // The engine is shared by the whole process, so it is reset before anything is configured or
  // created in it.
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    // This size makes (400, 300) the centre pixel that the screen ray test aims through.
    engine::Application::configure({{"screen", {{"width", 800}, {"height", 600}}}});
    publishEngineTypes(rt);
    publishEffects(rt);
    publishScriptUtilities(rt);
    // Unit boxes: "Front" at z = 5 and "Back" at z = -5 on layer 0, "Side" at x = 5 on layer 3.
    box("Front", {0, 0, 5}, 0);
    box("Back", {0, 0, -5}, 0);
    box("Side", {5, 0, 0}, 3);
    auto cam = engine::GameObject::create("Main Camera");
    cam->setTag(engine::Camera::kMainCameraTag);
    // With no rotation set, the camera looks along positive z, so it meets "Back" at z = -5 before
    // "Front" at z = 5.
    cam->transform().setPosition({0, 0, -20});
    cam->addComponent<engine::Camera>();
    engine::Engine::instance().step(0.1);
  }
  void TearDown() override { engine::Engine::reset(); }
  static void box(const char* name, engine::Vector3 at, int layer) {
    auto go = engine::GameObject::create(name);
    go->setLayer(layer);
    go->transform().setPosition(at);
    go->addComponent<engine::BoxCollider>();
  }
  // A snippet that returns nothing yields "<nil>", which differs from the "nil" that `tostring`
  // gives for a missed cast. A script error fails the test but does not stop it, so later snippets
  // still run.
  std::string eval(const std::string& code) {
    auto r = rt.doString(code, "=test");
    EXPECT_TRUE(r.ok) << code << ": " << r.error;
    return r.text().value_or("<nil>");
  }
  // Destroyed after `TearDown`, so Lua variables naming scene objects outlive the scene.
  script::Runtime rt;
};

TEST_F(RaycastWaperTest, RaycastLooksAlongMinusDirectionAndReusesItsArray) {
  eval("V = Engine.Vector3");
  struct Case {
    std::string code, expected;
  };
  // In the result array, index 0 is the object, 1 the surface normal and 2 the hit point: the face
  // of "Back" lies at -5 + 0.5 = -4.5 and its normal points to positive z. The last argument is a
  // layer mask: -1 takes all layers, 1 only layer 0, and 8 = 1 << 3 only layer 3, where "Side" is.
  // A reach of 4 falls short of "Front", whose face is 4.5 away. `rawequal` and the use as a table
  // key prove one Lua object, where `==` alone could be satisfied by an equality operator.
  const Case cases[] = {
      // Direction (0, 0, 1) looks toward negative z: the back box, its near face at z = -4.5.
      {"local r = RaycastWaper.Raycast(V(0, 0, 0), V(0, 0, 1), 100, -1) "
       "return r[0].name .. ' ' .. r[1].z .. ' ' .. r[2].z",
       "Back 1.0 -4.5"},
      {"local r = RaycastWaper.Raycast(V(0, 0, 0), V(0, 0, -1), 100, -1) return r[0].name",
       "Front"},
      // Out of reach, off the mask, or empty space: nil.
      {"return tostring(RaycastWaper.Raycast(V(0, 0, 0), V(0, 0, -1), 4, -1))", "nil"},
      {"return tostring(RaycastWaper.Raycast(V(0, 0, 0), V(-1, 0, 0), 100, 1))", "nil"},
      {"return RaycastWaper.Raycast(V(0, 0, 0), V(-1, 0, 0), 100, 8)[0].name", "Side"},
      {"return tostring(RaycastWaper.Raycast(V(0, 0, 0), V(0, -1, 0), 100, -1))", "nil"},
      // Two hits in a row: the first result now holds the second hit.
      {"local a = RaycastWaper.Raycast(V(0, 0, 0), V(0, 0, 1), 100, -1) "
       "local b = RaycastWaper.Raycast(V(0, 0, 0), V(0, 0, -1), 100, -1) "
       "return a[0].name .. ' ' .. b[0].name .. ' ' .. RaycastWaper.returnValues[0].name .. ' ' "
       ".. a.Length",
       "Front Front Front 3"},
      // ... and is the very same array object, the one returnValues names.
      {"local a = RaycastWaper.Raycast(V(0, 0, 0), V(0, 0, 1), 100, -1) "
       "local b = RaycastWaper.Raycast(V(0, 0, 0), V(0, 0, -1), 100, -1) "
       "local seen = {[a] = true} "
       "return tostring(a == b) .. ' ' .. tostring(rawequal(a, RaycastWaper.returnValues)) .. "
       "' ' .. tostring(seen[b])",
       "true true true"},
      {"return RaycastWaper.CapsuleCast(V(0, 0.5, 0), V(0, -0.5, 0), 0.5, V(0, 0, 1), 100, "
       "-1).name",
       "Front"},
      {"return tostring(RaycastWaper.CapsuleCast(V(0, 0.5, 0), V(0, -0.5, 0), 0.5, V(0, 0, 1), "
       "3, -1))",
       "nil"},
      {"return RaycastWaper.BoxCast(V(0, 0, 0), V(0.2, 0.2, 0.2), V(1, 0, 0), "
       "Engine.Quaternion.identity, 100, -1).name",
       "Side"},
  };
  // The capsule and box casts, unlike `Raycast`, take their direction as given: (0, 0, 1) finds
  // "Front". The capsule's radius of 0.5 means it touches after 4.5 - 0.5 = 4 units, so a reach of
  // 3 misses.
  for (const Case& c : cases) EXPECT_EQ(eval(c.code), c.expected) << c.code;
}

TEST_F(RaycastWaperTest, ScreenRaysThroughTheCamera) {
  eval("V = Engine.Vector3 cam = Engine.Camera.main");
  struct Case {
    std::string code, expected;
  };
  const Case cases[] = {
      // The centre pixel sees the back box's near face (z = -5.5).
      {"local p = RaycastWaper.ScreenPointToRay(cam, Engine.Vector2(400, 300), 100, -1, "
       "V(9, 9, 9)) return string.format('%.3f', p.z)",
       "-5.500"},
      {"return RaycastWaper.ScreenPointToRayObj(cam, Engine.Vector2(400, 300), 100, -1).name",
       "Back"},
      {"return tostring(RaycastWaper.ScreenPointToRayNormal(cam, Engine.Vector2(400, 300), 100, "
       "-1).z)",
       "-1.0"},
      // A corner pixel, or too short a ray: startPos unchanged, nil, and (0, 0, 0).
      {"local p = RaycastWaper.ScreenPointToRay(cam, Engine.Vector2(0, 0), 100, -1, V(9, 8, 7)) "
       "return p.x .. p.y .. p.z",
       "9.08.07.0"},
      {"return tostring(RaycastWaper.ScreenPointToRayObj(cam, Engine.Vector2(400, 300), 10, -1))",
       "nil"},
      {"local n = RaycastWaper.ScreenPointToRayNormal(cam, Engine.Vector2(0, 0), 100, -1) "
       "return n.x .. n.y .. n.z",
       "0.00.00.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.code), c.expected) << c.code;
}

TEST_F(RaycastWaperTest, CameraWaperSteersTheFollowCamera) {
  eval(R"(
    V = Engine.Vector3
    hero = Engine.GameObject("Hero").transform
    hero.position = V(25, 1, -30)
    XCamera.CameraWaper.SetCameraClamp(-10, 10, 10, -10)
    XCamera.CameraWaper.SetFollowTargetAndOffset(hero, V(0, 5, 2))
  )");
  auto follow = CameraFollow::Instance();
  // The offset is added first and the sum then clamped: (25, 1, -30) + (0, 5, 2) = (25, 6, -28),
  // which becomes (10, 6, -10). Clamping the hero's position first would give z = -8. Height is
  // not limited, and the camera moves during the call, without a frame in between.
  EXPECT_EQ(follow->transform()->position(), engine::Vector3(10, 6, -10));
  EXPECT_EQ(eval("local o = XCamera.CameraWaper.GetFollowOffset() return o.y .. o.z"), "5.02.0");
  eval("hero.position = V(1, 0, 1) XCamera.CameraWaper.SetFollowTarget(hero)");
  // `SetFollowTarget` keeps the earlier offset: (1, 0, 1) + (0, 5, 2) = (1, 5, 3), within the
  // limits.
  EXPECT_EQ(follow->transform()->position(), engine::Vector3(1, 5, 3));
  eval("XCamera.CameraWaper.RemoveTarget() hero.position = V(-5, 0, 0)");
  // Gives the follow camera a frame in which it would move if it still had its target.
  engine::Engine::instance().step(0.1);
  EXPECT_EQ(follow->transform()->position(), engine::Vector3(1, 5, 3));

  eval("XCamera.CameraWaper.Mirror(Engine.Camera.main)");
  EXPECT_NE(engine::Camera::main()->gameObject()->getComponent<MirrorCamera>(), nullptr);
}

}  // namespace
