/*
 * Builds small scenes from JSON, lets script chunks query and change them through the published
 * types, and checks the text returned or the state found on the host side. The fixture resets the
 * engine and graphics state, registers the component types that the JSON names, and publishes the
 * script types. Frames have a fixed length, so particle counts and trail points can be worked out
 * by hand. Cases in a list run in order in one runtime and often rely on globals or changes left
 * by earlier ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "bind/EngineTypes.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "script/Runtime.h"
#include "util/UtilBindings.h"

namespace {

// A scene of colliders, renderers and particle systems that scripts reach through the
// published types.
class SceneTypesTest : public ::testing::Test {
 protected:
  // The component registrations must come before a test adds a scene, because the JSON refers to
  // components by type name.
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::Graphics::reset();
    // Front is second in this list and reads back as sorting layer 2; an unknown layer name falls
    // back to 0.
    engine::Application::configure(
        nlohmann::json::parse(R"({"render": {"sortingLayers": ["Back", "Front"]}})"));
    engine::registerRenderComponents();
    engine::registerPhysicsComponents();
    publishEngineTypes(rt);
    publishUtil(rt);
  }
  void TearDown() override {
    // Recorded blits and temporary render textures are reached through static calls, so they would
    // otherwise carry over into the next test.
    engine::Graphics::reset();
    engine::Engine::reset();
  }

  static std::shared_ptr<engine::GameObject> add(std::string_view json) {
    auto go = engine::instantiate(json);
    // Shows the JSON when it cannot be instantiated. The expectation does not end the test, and
    // the null pointer is still returned.
    EXPECT_TRUE(go) << json;
    return go;
  }
  std::string eval(const std::string& code) {
    auto r = rt.doString(code, "=test");
    EXPECT_TRUE(r.ok) << r.error << "\n" << code;
    return r.text().value_or("<nil>");
  }
  // A quarter of a second is exact in binary, so times add up without rounding: two frames are
  // exactly 0.5 s.
  static void frame() { engine::Engine::instance().step(0.25); }

  struct Case {
    const char* code;
    const char* expected;
  };
  // Runs the cases in the order given, all in the same runtime. Moving a case may break a later
  // one that uses its globals or its changes to the scene.
  void expectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(eval(c.code), c.expected) << c.code;
  }

  script::Runtime rt;
};

TEST_F(SceneTypesTest, ScriptRayCastsHitTheScenesColliders) {
  // One unit thick and centred on 0, so its top is at y = 0.5. It reaches 50 units from the centre
  // along x and z, and sits alone on layer 10.
  add(R"({"name": "Ground", "layer": 10, "transform": {"position": [0, 0, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]})");
  // Its front face is at z = 5 - 0.5 = 4.5. The last group of cases makes it 5 deep, which moves
  // that face to 2.5, and a ray from z = -5 then hits after 7.5.
  add(R"({"name": "Crate", "transform": {"position": [0, 2, 5]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})");
  // A trigger in front of the crate, with its near side at z = 2 - 0.5 = 1.5. Whether a ray stops
  // here or goes on to the crate shows how triggers are treated.
  add(R"({"name": "Sensor", "transform": {"position": [0, 2, 2]}, "components": [
      {"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": true}}]})");
  // A 2D collider covering x from 2.5 to 3.5 and y from -1 to 1. A 2D ray from the origin along x
  // hits at 2.5 and misses when limited to 2, while the point (3, 0.9) lies inside.
  add(R"({"name": "Wall", "transform": {"position": [3, 0, 0]}, "components": [
      {"type": "BoxCollider2D", "fields": {"size": [1, 2]}}]})");
  // The capsule's lower end is at y = 1.6 - 1 = 0.6, which is 0.1 above the ground, so there is a
  // short way to fall before it lands.
  add(R"({"name": "Player", "transform": {"position": [10, 1.6, 0]}, "components": [
      {"type": "CharacterController", "fields": {"radius": 0.5, "height": 2}}]})");
  frame();
  // Raycast returns a flag and a hit. The helper turns them into one line with the object's name,
  // the distance and the z of the hit point, or into "false nil" for a miss. P, V and cast are
  // globals, as the cases below use them.
  rt.doString(
      "P = Engine.Physics V = Engine.Vector3 "
      "function cast(...) local ok, hit = P.Raycast(...) "
      "  if not ok then return tostring(ok) .. ' ' .. tostring(hit) end "
      "  return hit.gameObject.name .. string.format(' %.2f %.2f', hit.distance, "
      "hit.point.z) end",
      "=setup");
  // Rays start at z = -5, so the sensor is 6.5 away and the crate 9.5. Triggers count as hits
  // unless Ignore is passed. The direction (0, 0, 3) still gives 9.5, so distances do not depend
  // on its length. A limit of 8 ends before the crate, and mask 1 << 10 leaves just the ground,
  // which this ray passes above. Without a mask the ray downwards does reach layer 10. A terrain
  // height is 0.5 on the ground and 20 at x = 500, beyond its edge.
  expectAll({
      {"return cast(V(0, 2, -5), V.forward, 100, 1)", "Sensor 6.50 1.50"},
      {"return cast(V(0, 2, -5), V.forward, 100, 1, Engine.QueryTriggerInteraction.Ignore)",
       "Crate 9.50 4.50"},
      {"return cast(Engine.Ray(V(0, 2, -5), V(0, 0, 3)), 100, Engine.LayerMask.GetMask('Default'), "
       "Engine.QueryTriggerInteraction.Ignore)",
       "Crate 9.50 4.50"},
      {"return cast(V(0, 2, -5), V.forward, 8, 1, Engine.QueryTriggerInteraction.Ignore)",
       "false nil"},
      {"return cast(V(0, 2, -5), V.forward, 100, 1 << 10)", "false nil"},
      {"return cast(V(0, 20, 0), V(0, -1, 0))", "Ground 19.50 0.00"},
      {"local ok, hit = P.Raycast(V(0, 2, -5), V.forward) "
       "return tostring(hit.collider.isTrigger) .. ' ' .. tostring(hit.normal)",
       "true (0.00, 0.00, -1.00)"},
      {"local all = P.RaycastAll(V(0, 2, -5), V.forward, 100) "
       "return all.Length .. ' ' .. all[0].gameObject.name .. ' ' .. all[1].gameObject.name",
       "2 Sensor Crate"},
      {"local ok, hit = P.SphereCast(V(0, 2, -5), 0.25, V.forward, 100, 1, "
       "Engine.QueryTriggerInteraction.Ignore) return hit.transform.gameObject.name",
       "Crate"},
      {"return string.format('%.2f %.2f', Core.Util.Utils.GetTerrainHeight(3, 4), "
       "Core.Util.Utils.GetTerrainHeight(500, 0))",
       "0.50 20.00"},
  });

  // 2D: the hit of a miss has no collider.
  expectAll({
      {"local h = Engine.Physics2D.Raycast(Engine.Vector2(0, 0), Engine.Vector2(1, 0)) "
       "return h.gameObject.name .. string.format(' %.2f %.2f', h.distance, h.point.x)",
       "Wall 2.50 2.50"},
      {"local h = Engine.Physics2D.Raycast(Engine.Vector2(0, 0), Engine.Vector2(-1, 0)) "
       "return tostring(h.collider)",
       "nil"},
      {"local h = Engine.Physics2D.Raycast(Engine.Vector2(0, 0), Engine.Vector2(1, 0), 2) "
       "return tostring(h.collider)",
       "nil"},
      {"return Engine.Physics2D.OverlapPoint(Engine.Vector2(3, 0.9)).gameObject.name", "Wall"},
  });

  // Asked to go down by 1, the controller stops on the ground and reports Below. It ends at y =
  // 1.58, so its lower end stays 0.08 above the ground's top. The ray then meets its side at z =
  // -0.5, the radius away from its centre.
  expectAll({
      {"local cc = Engine.GameObject.Find('Player'):GetComponent(Engine.CharacterController) "
       "local flags = cc:Move(V(0, -1, 0)) "
       "return tostring(flags == Engine.CollisionFlags.Below) .. ' ' .. tostring(cc.isGrounded) "
       ".. string.format(' %.2f', cc.transform.position.y)",
       "true true 1.58"},
      {"return cast(V(10, 1.5, -5), V.forward, 100)", "Player 4.50 -0.50"},
  });

  // Colliders follow changes made from scripts.
  expectAll({
      {"local c = Engine.GameObject.Find('Crate'):GetComponent(Engine.BoxCollider) "
       "c.size = V(1, 1, 5) P.SyncTransforms() return cast(V(0, 2, -5), V.forward, 100, 1, "
       "Engine.QueryTriggerInteraction.Ignore)",
       "Crate 7.50 2.50"},
      {"Engine.GameObject.Find('Crate'):GetComponent(Engine.BoxCollider).enabled = false "
       "return cast(V(0, 2, -5), V.forward, 100, 1, Engine.QueryTriggerInteraction.Ignore)",
       "false nil"},
  });
}

TEST_F(SceneTypesTest, MaterialValuesSetFromScriptsAreWhatTheBlitCarries) {
  auto hero = add(R"({"name": "Hero", "components": [{"type": "MeshRenderer", "fields": {
      "materials": [{"shader": "Standard", "name": "Stone", "floats": {"_Cutoff": 0.5}}]}}]})");
  auto renderer = hero->getComponent<engine::MeshRenderer>();
  // Taken before any script reads the renderer's material. That read puts a copy in the renderer's
  // slot, after which sharedMaterial returns the copy and the asset could no longer be reached
  // this way.
  const auto shared = renderer->sharedMaterial();
  // The first case sets the values and then blits, so the record has to contain them. It leaves r,
  // m and src as globals for later chunks. The last case copies m and sets the copy's _Cutoff to
  // 0.75, which leaves m at 0.25 while the copy keeps _Glow.
  expectAll({
      {"r = Engine.GameObject.Find('Hero'):GetComponent(Engine.MeshRenderer) "
       "m = r.material m:SetFloat('_Cutoff', 0.25) m:SetColor('_Color', Engine.Color(1, 0, 0, 1)) "
       "m.mainTextureOffset = Engine.Vector2(0.5, 0.25) m:SetFloat(Engine.Shader.PropertyToID("
       "'_Glow'), 2) m.mainTexture = Engine.Texture2D(16, 8) "
       "src = Engine.RenderTexture.GetTemporary(64, 32) "
       "Engine.Graphics.Blit(src, nil, m, 0) "
       "return m.name .. ' ' .. m:GetFloat('_Cutoff')",
       "Stone (Instance) 0.25"},
      // The copy takes the asset's slot, as later reads of either property show.
      {"return tostring(r.material == m) .. ' ' .. tostring(r.sharedMaterial == m)", "true true"},
      {"return tostring(Engine.Shader.Find('Nope')) .. ' ' .. "
       "tostring(Engine.Material(Engine.Shader.Find('Standard')).shader == "
       "Engine.Shader.Find('Standard'))",
       "nil true"},
      {"local c = Engine.Material(m) c:SetFloat('_Cutoff', 0.75) "
       "return m:GetFloat('_Cutoff') .. ' ' .. c:GetFloat('_Cutoff') .. ' ' .. "
       "tostring(c:HasProperty('_Glow'))",
       "0.25 0.75 true"},
  });
  // Calling back() on an empty container is undefined, so the test ends here if nothing was
  // recorded.
  ASSERT_FALSE(engine::Graphics::blits().empty());
  const engine::BlitRecord& blit = engine::Graphics::blits().back();
  // Reading material again gives the instance that the script made, not a second copy.
  EXPECT_EQ(blit.material, renderer->material());
  EXPECT_NE(blit.material, shared);
  EXPECT_EQ(blit.pass, 0);
  // A nil destination in the script arrives as a null pointer.
  EXPECT_EQ(blit.destination, nullptr);
  ASSERT_TRUE(blit.source);
  EXPECT_EQ(blit.source->width(), 64);
  EXPECT_FLOAT_EQ(blit.properties.getFloat("_Cutoff"), 0.25f);
  // Set through the id from PropertyToID and read by name, so both lead to the same property.
  EXPECT_FLOAT_EQ(blit.properties.getFloat("_Glow"), 2);
  EXPECT_EQ(blit.properties.getColor("_Color"), (engine::Color{1, 0, 0, 1}));
  // Scale comes first and offset second: the untouched scale of (1, 1), then the script's offset
  // of (0.5, 0.25).
  EXPECT_EQ(blit.properties.getVector("_MainTex_ST"), engine::Vector4(1, 1, 0.5f, 0.25f));
  ASSERT_TRUE(blit.properties.getTexture("_MainTex"));
  EXPECT_EQ(blit.properties.getTexture("_MainTex")->width(), 16);
  EXPECT_FLOAT_EQ(shared->getFloat("_Cutoff"), 0.5f) << "the asset is untouched";

  // Uses src from the first case. Releasing it here is what brings the count of temporaries back
  // to zero below.
  eval(
      "Engine.Shader.SetGlobalFloat('_Wind', 3) "
      "Engine.Shader.SetGlobalVector('_Sun', Engine.Vector4(0, 1, 0, 0)) "
      "Engine.RenderTexture.ReleaseTemporary(src)");
  EXPECT_FLOAT_EQ(engine::Shader::getGlobalFloat("_Wind"), 3);
  EXPECT_EQ(engine::Shader::getGlobalVector("_Sun"), engine::Vector4(0, 1, 0, 0));
  EXPECT_EQ(engine::RenderTexture::temporariesInUse(), 0u);
  // The script passed the integer 3, but the value is kept as a float and prints as "3.0".
  EXPECT_EQ(eval("return Engine.Shader.GetGlobalFloat('_Wind')"), "3.0");
}

TEST_F(SceneTypesTest, RenderersAndParticleSystemsFromScripts) {
  // The sorting order of 2 is a starting value that the script replaces with 9. The sprite's rect
  // is smaller than its texture, so a height of 64 and a width of 256 show which of the two is
  // being read.
  add(R"({"name": "Hero", "components": [
      {"type": "SpriteRenderer", "fields": {"sortingOrder": 2,
        "sprite": {"name": "hero_0", "texture": {"name": "atlas", "width": 256, "height": 256},
                   "rect": [0, 0, 32, 64], "pixelsPerUnit": 32}}},
      {"type": "LineRenderer"}]})");
  // The parent emits 8 particles a second and the child 4. With a lifetime of 1 s, none has
  // expired after the half second that the test lets pass.
  add(R"({"name": "Fx", "components": [
      {"type": "ParticleSystem", "fields": {"emissionRate": 8, "startLifetime": 1}},
      {"type": "ParticleSystemRenderer", "fields": {"sortingOrder": 1}}],
    "children": [{"name": "Sparks", "components": [
      {"type": "ParticleSystem", "fields": {"emissionRate": 4, "startLifetime": 1}},
      {"type": "ParticleSystemRenderer"}]}]})");
  // Each later move is 1 unit, well above this minimum distance, so every move adds a point.
  add(R"({"name": "Mover", "components": [{"type": "TrailRenderer",
      "fields": {"minVertexDistance": 0.1}}]})");
  add(R"({"name": "Blob", "components": [{"type": "Projector", "fields": {
      "orthographic": true, "material": {"shader": "Standard", "name": "Shadow"}}}]})");

  // SetPositions leaves two points. The count is raised to 3 before index 2 is written, and the
  // point at index 1 has to survive that growth.
  eval(
      "hero = Engine.GameObject.Find('Hero') sr = hero:GetComponent(Engine.SpriteRenderer) "
      "sr.sortingLayerName = 'Front' sr.sortingOrder = 9 sr.flipX = true "
      "line = hero:GetComponent(Engine.LineRenderer) "
      "line:SetPositions({Engine.Vector3(0, 0, 0), Engine.Vector3(1, 2, 3)}) "
      "line.positionCount = 3 line:SetPosition(2, Engine.Vector3(4, 0, 0))");
  auto hero = engine::GameObject::find("Hero");
  auto sprite = hero->getComponent<engine::SpriteRenderer>();
  EXPECT_EQ(sprite->sortingLayerID, 2);
  EXPECT_EQ(sprite->sortingOrder, 9);
  EXPECT_TRUE(sprite->flipX);
  auto line = hero->getComponent<engine::LineRenderer>();
  // Stops the test before points are read from a line that is too short.
  ASSERT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->getPosition(1), engine::Vector3(1, 2, 3));
  EXPECT_EQ(line->getPosition(2), engine::Vector3(4, 0, 0));
  // Lenient results for bad input: an unknown layer name sets id 0, and reading point 7 of a line
  // with three gives the zero vector and no error.
  expectAll({
      {"return sr.sortingLayerName .. ' ' .. sr.sortingLayerID .. ' ' .. sr.sprite.name .. ' ' .. "
       "sr.sprite.rect.height .. ' ' .. sr.sprite.texture.width",
       "Front 2 hero_0 64.0 256"},
      {"sr.sortingLayerName = 'Nowhere' return sr.sortingLayerID", "0"},
      {"return tostring(line:GetPosition(7)) .. ' ' .. line:GetPositions().Length",
       "(0.00, 0.00, 0.00) 3"},
      {"local p = Engine.GameObject.Find('Blob'):GetComponent(Engine.Projector) "
       "return p.material.name .. ' ' .. tostring(p.orthographic)",
       "Shadow true"},
  });

  // Particle systems: Play reaches the child, counts grow on the game clock, and the renderer
  // of each is reachable as sorting code needs it.
  eval(
      "fx = Engine.GameObject.Find('Fx'):GetComponent(Engine.ParticleSystem) "
      "sparks = Engine.GameObject.Find('Fx/Sparks'):GetComponent(Engine.ParticleSystem) "
      "fx:Play()");
  // Two frames are 0.5 s, so the parent has 8 * 0.5 = 4 particles and the child 4 * 0.5 = 2.
  frame();
  frame();
  // No frame is stepped between these cases, so counts change through the calls alone. Stop(false)
  // leaves the child playing, and the parent stays alive because its 4 particles still exist.
  // Clear(true) empties both systems. StopEmittingAndClear with true stops the child as well, and
  // Emit(3) adds particles even to a stopped system.
  expectAll({
      {"return fx.particleCount .. ' ' .. sparks.particleCount .. ' ' .. tostring(fx.isPlaying)",
       "4 2 true"},
      {"fx:Stop(false) return tostring(fx.isPlaying) .. ' ' .. tostring(sparks.isPlaying) .. ' ' "
       ".. tostring(fx:IsAlive(false))",
       "false true true"},
      {"fx:Clear(true) return fx.particleCount .. ' ' .. sparks.particleCount", "0 0"},
      {"fx:Stop(true, Engine.ParticleSystemStopBehavior.StopEmittingAndClear) "
       "return tostring(fx:IsAlive()) .. ' ' .. tostring(sparks.isStopped)",
       "false true"},
      {"fx:Emit(3) return fx.particleCount", "3"},
      {"for _, go in ipairs({'Fx', 'Fx/Sparks'}) do "
       "  Engine.GameObject.Find(go):GetComponent(Engine.ParticleSystemRenderer).sortingOrder = 6 "
       "end "
       "local r = Engine.GameObject.Find('Fx/Sparks'):GetComponent(Engine.ParticleSystemRenderer) "
       "return r.sortingOrder .. ' ' .. r.renderMode",
       "6 0"},
  });

  // A trail cleared from a script starts again from where its object is.
  auto mover = engine::GameObject::find("Mover");
  // The object moves before each frame, so the trail sees three new positions: x = 1, 2 and 3.
  for (int i = 1; i <= 3; ++i) {
    mover->transform().setPosition({static_cast<float>(i), 0, 0});
    frame();
  }
  expectAll({
      {"trail = Engine.GameObject.Find('Mover'):GetComponent(Engine.TrailRenderer) "
       "return trail.positionCount",
       "4"},  // where it started, and the three moves
      {"trail:Clear() return trail.positionCount", "0"},
  });
}

// Pure value checks that need no scene; the edges of the boxes and unknown layer names are the
// cases to watch.
TEST_F(SceneTypesTest, RaysBoundsAndLayerMasks) {
  // A ray normalizes its direction both when built and when assigned: from x = 1 with direction
  // (3, 0, 0), GetPoint(2) is x = 3. Bounds include their surface, so (1, 1, 1) is inside a box of
  // size 2. Expand(2) adds 2 to the whole size, so the second box starts at 2 - 1.5 = 0.5, where
  // the first ends, and touching counts as intersecting. Default and Water give 1 + 16 = 17, UI
  // gives 32, and an unknown name adds nothing. LayerMask(6) holds the mask value 6, not layer 6.
  expectAll({
      {"return tostring(Engine.Ray(Engine.Vector3.zero, Engine.Vector3(0, 0, 2)))",
       "Origin: (0.00, 0.00, 0.00), Dir: (0.00, 0.00, 1.00)"},
      {"local r = Engine.Ray(Engine.Vector3(1, 0, 0), Engine.Vector3.up) "
       "r.direction = Engine.Vector3(3, 0, 0) return tostring(r:GetPoint(2))",
       "(3.00, 0.00, 0.00)"},
      {"return tostring(Engine.Ray2D(Engine.Vector2(1, 1), Engine.Vector2(0, -5)):GetPoint(2))",
       "(1.00, -1.00)"},
      {"local b = Engine.Bounds(Engine.Vector3.zero, Engine.Vector3(2, 2, 2)) "
       "return tostring(b:Contains(Engine.Vector3(1, 1, 1))) .. ' ' .. "
       "tostring(b:Contains(Engine.Vector3(1.01, 0, 0)))",
       "true false"},
      {"local b = Engine.Bounds(Engine.Vector3.zero, Engine.Vector3(2, 2, 2)) "
       "b:Encapsulate(Engine.Vector3(3, 0, 0)) return tostring(b.min) .. ' ' .. tostring(b.size)",
       "(-1.00, -1.00, -1.00) (4.00, 2.00, 2.00)"},
      {"local a = Engine.Bounds(Engine.Vector3.zero, Engine.Vector3.one) "
       "local b = Engine.Bounds(Engine.Vector3(2, 0, 0), Engine.Vector3.one) "
       "local t = tostring(a:Intersects(b)) b:Expand(2) return t .. ' ' .. "
       "tostring(a:Intersects(b))",
       "false true"},
      {"local a = Engine.BoundsArray(2) a[1] = Engine.Bounds(Engine.Vector3.one, "
       "Engine.Vector3.one) "
       "local rays = Engine.RayArray(1) rays[0] = Engine.Ray(Engine.Vector3.one, "
       "Engine.Vector3.up) "
       "local r2 = Engine.Ray2DArray(1) "
       "return tostring(a[1].center) .. ' ' .. tostring(rays[0].direction) .. ' ' .. "
       "tostring(r2[0].direction)",
       "(1.00, 1.00, 1.00) (0.00, 1.00, 0.00) (1.00, 0.00)"},
      {"local L = Engine.LayerMask return L.NameToLayer('Water') .. ' ' .. L.NameToLayer('Nope') "
       ".. ' ' .. L.LayerToName(5) .. ' ' .. L.GetMask('Default', 'Water') .. ' ' .. "
       "L.GetMask({'UI', 'Nope'}) .. ' ' .. L(6).value",
       "4 -1 UI 17 32 6"},
  });
}

}  // namespace
