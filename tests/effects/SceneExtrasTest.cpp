/*
 * Checks small scene components from the outside: where scrolling tiles end up, which Lua
 * functions a touch reaches, which lines land in the debug draw list and which sprite a renderer
 * shows. The engine and the script environment are singletons, so the fixture rebuilds both around
 * each test. Simulated time moves through frame(), which lets positions and logged times be worked
 * out by hand. Each test follows the same order: build objects, from JSON or in code, set their
 * inputs, step frames, then read the result.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "bind/EngineTypes.h"
#include "effects/BackGroundRoll.h"
#include "effects/EffectsBindings.h"
#include "effects/EffectsComponents.h"
#include "effects/OrlDebug.h"
#include "effects/RayTest.h"
#include "effects/SpriteAnimation.h"
#include "engine/Application.h"
#include "engine/DebugDraw.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "host/LuaEnvSingleton.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class SceneExtrasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::Application::configure({{"screen", {{"width", 800}, {"height", 600}}}});
    LuaEnvSingleton::destroyEnv();
    publishEngineTypes(LuaEnvSingleton::Instance());
    // The templates below name components by string, such as "BackGroundRoll", so registration has
    // to come before the first instantiate.
    registerEffectsComponents();
  }
  void TearDown() override {
    engine::Engine::reset();
    LuaEnvSingleton::destroyEnv();
  }
  static void frame(double dt = 0.1) { engine::Engine::instance().step(dt); }
  // A script error is recorded as a failed expectation but does not stop the test. Scripts that
  // return nothing, such as those that just define functions, yield "<nil>".
  static std::string eval(const std::string& code) {
    auto r = LuaEnvSingleton::Instance().doString(code, "=test");
    EXPECT_TRUE(r.ok) << r.error;
    return r.text().value_or("<nil>");
  }
  // Queues one event with the default pointer id and frame number; the tests call frame()
  // afterwards to have it handled.
  static void touch(engine::InputEvent::Kind kind, engine::Vector2 at) {
    engine::InputEvent e;
    e.kind = kind;
    e.position = at;
    engine::Input::inject(e);
  }
};

// A row of three tiles 10 apart under a moving root, inside bounds x in [-15, 15].
struct Row {
  std::shared_ptr<GameObject> root;
  std::shared_ptr<Orl::BackGroundRoll> roll;
  // Kept in the order A, B, C, the same as the component's bgs list, so currentIndex() and
  // lastIndex() can index this vector directly.
  std::vector<std::shared_ptr<GameObject>> tiles;
};

// Builds the row from a template and sets the speed before any frame runs. The order matters: the
// front tile found at start depends on the direction, index 0 for a negative speed and 2 for a
// positive one.
Row row(Vector3 speed, bool vertical) {
  auto tile = [vertical](const char* name, float at) {
    const nlohmann::json p = vertical ? nlohmann::json{0, at, 0} : nlohmann::json{at, 0, 0};
    return nlohmann::json{{"name", name}, {"transform", {{"position", p}}}};
  };
  // The bounds are centred on 0 with size 30 on both x and y, so the same template serves
  // horizontal and vertical rows. The "$ref" paths start at the root's name and must match the
  // tile names.
  const nlohmann::json templ = {
      {"name", "Row"},
      {"children", {tile("A", -10), tile("B", 0), tile("C", 10)}},
      {"components",
       {{{"type", "BackGroundRoll"},
         {"fields",
          {{"bgs", {{{"$ref", "Row/A"}}, {{"$ref", "Row/B"}}, {{"$ref", "Row/C"}}}},
           {"bounds", {{"center", {0, 0, 0}}, {"size", {30, 30, 0}}}}}}}}}};
  Row r;
  r.root = engine::instantiate(templ);
  r.roll = r.root->getComponent<Orl::BackGroundRoll>();
  r.roll->speed = speed;
  for (const char* n : {"A", "B", "C"})
    r.tiles.push_back(r.root->transform().find(n)->gameObject()->shared());
  return r;
}

TEST_F(SceneExtrasTest, BackgroundTilesLeaveAtOneEdgeAndReturnAtTheOther) {
  struct Case {
    const char* name;
    Vector3 speed;
    bool vertical;
    int firstIndex;   // the front tile at start
    int secondIndex;  // the front tile after the first wrap
    float wrappedAt;  // where the wrapped tile is put, on the axis of movement
  };
  // Tiles listed left to right (bottom to top): the front tile is the one moving out first.
  for (const Case& c :
       {Case{"left", {-10, 0, 0}, false, 0, 1, 15}, Case{"right", {10, 0, 0}, false, 2, 1, -15},
        Case{"up", {0, 10, 0}, true, 2, 1, -15}, Case{"down", {0, -10, 0}, true, 0, 1, 15}}) {
    SCOPED_TRACE(c.name);
    Row r = row(c.speed, c.vertical);
    ASSERT_EQ(r.tiles.size(), 3u);
    frame(0.1);  // starts: the row moves 1
    EXPECT_EQ(r.roll->currentIndex(), c.firstIndex);
    // Reads the position including the root's movement, on the axis the row travels.
    auto along = [&](const GameObject& g) {
      return c.vertical ? g.transform().position().y : g.transform().position().x;
    };
    // The front tile starts 10 from the centre; after 0.5 s more it is 16 away, past 15.
    for (int i = 0; i < 5; ++i) frame(0.1);
    // The wrap falls in the last of the five frames, so the tile is still exactly on the edge. In
    // the left case it reaches -10 - 6 = -16 and is put at 15 itself; shifting it by the width of
    // 30 would give 14. One more frame would carry it a unit further.
    EXPECT_FLOAT_EQ(along(*r.tiles[static_cast<std::size_t>(c.firstIndex)]), c.wrappedAt);
    // The wrapped tile is now the tail of the queue, and the middle tile becomes the front in all
    // four cases.
    EXPECT_EQ(r.roll->lastIndex(), c.firstIndex);
    EXPECT_EQ(r.roll->currentIndex(), c.secondIndex);
    // The other coordinates stay.
    const Vector3 p = r.tiles[static_cast<std::size_t>(c.firstIndex)]->transform().position();
    EXPECT_FLOAT_EQ(c.vertical ? p.x : p.y, 0);
    // Only the front tile is looked at: the next one has not reached the edge yet.
    EXPECT_LT(std::abs(along(*r.tiles[1])), 15);
    // The next case builds a row with the same names, so this one is removed and a frame is run
    // first.
    engine::destroy(*r.root);
    frame();
  }

  // No tiles: the object still moves, nothing else happens.
  auto empty = GameObject::create("Empty")->addComponent<Orl::BackGroundRoll>();
  empty->speed = {-1, 0, 0};
  frame(0.25);
  EXPECT_FLOAT_EQ(empty->transform()->position().x, -0.25f);
}

TEST_F(SceneExtrasTest, RayTestReportsTouchesWithWhatTheyHit) {
  auto cam = GameObject::create("Main Camera");
  cam->setTag(engine::Camera::kMainCameraTag);
  // The screen point (400, 300) is the centre of 800 x 600, so its ray runs straight along z from
  // -20. It meets the unit box centred at z = 5 on the near face, z = 4.5.
  cam->transform().setPosition({0, 0, -20});
  cam->addComponent<engine::Camera>();
  auto near = GameObject::create("Near");
  near->transform().setPosition({0, 0, 5});
  near->addComponent<engine::BoxCollider>();
  GameObject::create("Touches")->addComponent<RayTest>();
  // The handlers are plain global functions. They append the id and the hit depth only when these
  // are passed, so the recorded text tells a hit from a miss; the moved handler would likewise
  // expose an unexpected second argument.
  eval(R"(
    heard = {}
    function pos(p) return string.format('%g,%g', p.x, p.y) end
    function TouchManager_on_touch_began(p, id, point)
      heard[#heard + 1] = 'began ' .. pos(p) .. (id and (' ' .. id .. string.format(' z=%.2f', point.z)) or '')
    end
    function TouchManager_on_touch_moved(p, extra)
      heard[#heard + 1] = 'moved ' .. pos(p) .. tostring(extra and ' extra' or '')
    end
    function TouchManager_on_touch_ended(p, id, point)
      heard[#heard + 1] = 'ended ' .. pos(p) .. (id and (' ' .. id .. string.format(' z=%.2f', point.z)) or '')
    end)");
  using K = engine::InputEvent::Kind;
  touch(K::TouchDown, {400, 300});
  frame();
  frame();  // held still: stationary, nothing
  touch(K::TouchMove, {10, 10});
  frame();
  // The hit belongs to the release point, not to the box touched at the start: (10, 10) misses, so
  // the ended call carries no id.
  touch(K::TouchUp, {10, 10});
  frame();
  // Out of reach: 104.5 units away, so the began call gets the position alone.
  near->transform().setPosition({0, 0, 85});
  touch(K::TouchDown, {400, 300});
  frame();
  touch(K::TouchCancel, {400, 300});  // no canceled function defined: nothing
  frame();
  const std::string id = std::to_string(near->instanceId());
  EXPECT_EQ(eval("return table.concat(heard, ' | ')"),
            "began 400,300 " + id + " z=4.50 | moved 10,10 | ended 10,10 | began 400,300");

  // Defined later, found at the next touch.
  eval("function TouchManager_on_touch_canceled(p) heard[#heard + 1] = 'canceled ' .. pos(p) end");
  touch(K::TouchDown, {400, 300});
  frame();
  // Cancelled one pixel away from the touch-down, so the record shows that the cancel event's own
  // position is passed.
  touch(K::TouchCancel, {401, 300});
  frame();
  EXPECT_EQ(eval("return heard[#heard]"), "canceled 401,300");
}

TEST_F(SceneExtrasTest, OrlDebugCastsAndDrawsItsArrows) {
  // The list is counted below, so it must start empty.
  engine::DebugDraw::clear();
  auto wall = GameObject::create("Wall");
  wall->transform().setPosition({5, 0, 0});
  wall->addComponent<engine::BoxCollider2D>();
  auto box = GameObject::create("Box");
  box->transform().setPosition({0, 5, 0});
  box->addComponent<engine::BoxCollider>();
  // This default step of 0.1 s also counts towards the 0.6 s logged at the end of the test.
  frame();

  const engine::Color red{1, 0, 0, 1};
  // ~0 sets every bit of the mask. The unit box centred at x = 5 is entered at 4.5.
  auto hit2d = Orl::OrlDebug::RayCast({0, 0}, {1, 0}, 10, ~0, red, true);
  ASSERT_TRUE(hit2d);
  EXPECT_EQ(hit2d.gameObject(), wall.get());
  EXPECT_FLOAT_EQ(hit2d.point.x, 4.5f);
  EXPECT_FALSE(Orl::OrlDebug::RayCast({0, 0}, {-1, 0}, 10, ~0, red, false));
  // The 3D cast takes a two-component direction, here up along y with z left at 0. The box begins
  // at y = 4.5, so the later cast of length 3 falls short.
  auto hit3d = Orl::OrlDebug::Raycast3D({0, 0, 0}, {0, 1}, 10, ~0, red, true);
  ASSERT_NE(hit3d.collider, nullptr);
  EXPECT_EQ(hit3d.gameObject(), box.get());
  EXPECT_EQ(Orl::OrlDebug::Raycast3D({0, 0, 0}, {0, 1}, 3, ~0, red, false).collider, nullptr);
  // Only the casts asked to draw did: direction x distance, in their colour.
  const auto& lines = engine::DebugDraw::drawn();
  ASSERT_EQ(lines.size(), 2u);
  // A drawn line covers the whole cast distance, 10, even though the wall was hit at 4.5.
  EXPECT_EQ(lines[0].end, Vector3(10, 0, 0));
  EXPECT_EQ(lines[1].end, Vector3(0, 10, 0));
  EXPECT_EQ(lines[1].color, red);

  // The arrow: the shaft and four head lines of length 0.2 at 35 degrees off the backward
  // direction, one to each side.
  engine::DebugDraw::clear();
  // The second argument is an offset whose length counts, not an end point: (1, 0, 0) plus (0, 0,
  // 2) puts the tip at (1, 0, 2).
  Orl::OrlDebug::DebugDrawArrow({1, 0, 0}, {0, 0, 2}, red);
  const auto& arrow = engine::DebugDraw::drawn();
  ASSERT_EQ(arrow.size(), 5u);
  EXPECT_EQ(arrow[0].start, Vector3(1, 0, 0));
  EXPECT_EQ(arrow[0].end, Vector3(1, 0, 2));
  const Vector3 tip{1, 0, 2};
  std::vector<Vector3> sides;
  for (std::size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(arrow[i].start, tip);
    const Vector3 d = arrow[i].end - tip;
    EXPECT_NEAR(glm::length(d), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::normalize(d), Vector3(0, 0, -1)), std::cos(glm::radians(35.0f)),
                1e-5f);
    sides.push_back(d);
  }
  EXPECT_NEAR(sides[0].x, -sides[1].x, 1e-5f);
  EXPECT_NEAR(sides[2].y, -sides[3].y, 1e-5f);
  // The sideways part of a head line is 0.2 x sin 35° = 0.115, just above the 0.1 limit. The first
  // pair opens along x and the second along y, so neither pair may collapse onto the shaft.
  EXPECT_GT(std::abs(sides[0].x), 0.1f);
  EXPECT_GT(std::abs(sides[2].y), 0.1f);
  // The gizmo head is longer and narrower.
  const auto head = Orl::OrlDebug::ArrowHead({0, 0, 0}, {0, 0, 1}, 3, 25);
  // ArrowHead returns end points, so the tip at (0, 0, 1) is subtracted before measuring.
  EXPECT_NEAR(glm::length(head[0] - Vector3(0, 0, 1)), 3, 1e-5f);

  lhtest::LogCapture log;
  frame(0.5);  // after the first frame of 0.1 s
  Orl::OrlDebug::DebugLogTime("boss spawned");
  EXPECT_TRUE(log.has("0.6 boss spawned"));
}

// The flip-book's sprites come from the scene file or from the scripts.
TEST_F(SceneExtrasTest, FlipBookSpritesAreAuthoredOrSetByScripts) {
  // The fixture publishes the engine types alone; the script below also needs Orl.SpriteAnimation.
  publishEffects(LuaEnvSingleton::Instance());
  const nlohmann::json sprite = {{"width", 16}, {"height", 16}};
  nlohmann::json sprites = nlohmann::json::array();
  for (const char* n : {"a", "b", "c"}) {
    nlohmann::json s = sprite;
    s["name"] = n;
    sprites.push_back(s);
  }
  auto coin = engine::instantiate(nlohmann::json{
      {"name", "Coin"},
      {"components",
       {{{"type", "SpriteRenderer"}},
        {{"type", "SpriteAnimation"}, {"fields", {{"sprites", sprites}, {"frameTime", 0.25}}}}}}});
  ASSERT_TRUE(coin);
  auto renderer = coin->getComponent<engine::SpriteRenderer>();
  ASSERT_EQ(coin->getComponent<Orl::SpriteAnimation>()->sprites.size(), 3u);
  std::vector<std::string> shown;
  // Shorter than the frameTime of 0.25, so the book stays on "a". Each following step lasts one
  // frameTime and turns one page: b, c, then back to a.
  frame(0.1);
  for (int i = 0; i < 3; ++i) {
    frame(0.25);
    shown.push_back(renderer->sprite ? renderer->sprite->name() : "-");
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"b", "c", "a"}));

  EXPECT_EQ(eval(R"(
    local anim = Engine.GameObject.Find("Coin"):GetComponent(Orl.SpriteAnimation)
    local before = #anim.sprites
    local rect = Engine.Rect(0, 0, 8, 8)
    anim.sprites = {Engine.Sprite.Create(nil, rect, nil, nil), Engine.Sprite.Create(nil, rect, nil, nil)}
    return before .. " " .. #anim.sprites)"),
            "3 2");
  auto anim = coin->getComponent<Orl::SpriteAnimation>();
  frame(0.25);
  // The book stood at index 0 when the script swapped the list, so this step moves it to 1, still
  // inside the two new entries. Comparing the pointers shows that the renderer took a sprite from
  // the new list.
  EXPECT_EQ(renderer->sprite, anim->sprites[anim->currentFrame()]);
}

}  // namespace
