/*
 * Checks the helpers that search a scene by name or path, find a camera and measure ground height.
 * The fixture builds a small tree with two objects named Panel and two named Button, one of each
 * in an inactive branch, so a search must choose between candidates. Expected results are the
 * exact objects, compared by pointer. The camera and height tests add their own objects to the
 * same engine, which is reset around each test.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "util/Utils.h"

namespace {

using Core::Util::Utils;

// An empty component that gives Find a type to look for. Objects without it, such as UI, must not
// be returned even when their name fits.
class Marker : public engine::ComponentOf<Marker> {};

// Root
//   UI
//     Panel          (Marker)
//       Button       (Marker)
//   World
//     Panel          (Marker, inactive)
//       Deep
//         Button     (Marker)
class UtilsSceneTest : public ::testing::Test {
 protected:
  // The reset comes first so that the tree is built in an engine holding nothing from an earlier
  // test.
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    root = engine::GameObject::create("Root");
    auto ui = child(root, "UI");
    uiPanel = child(ui, "Panel");
    uiButton = child(uiPanel, "Button");
    auto world = child(root, "World");
    worldPanel = child(world, "Panel");
    auto deep = child(worldPanel, "Deep");
    deepButton = child(deep, "Button");
    for (auto& go : {uiPanel, uiButton, worldPanel, deepButton}) go->addComponent<Marker>();
    // Switching off this one object also makes Deep and its Button inactive in the hierarchy,
    // though their own flags stay on.
    worldPanel->setActive(false);
  }
  void TearDown() override { engine::Engine::reset(); }

  static std::shared_ptr<engine::GameObject> child(const std::shared_ptr<engine::GameObject>& p,
                                                   const char* name) {
    auto go = engine::GameObject::create(name);
    go->transform().setParent(&p->transform());
    return go;
  }
  // Maps a missing component to a null object, so a failed search shows up as a pointer mismatch
  // instead of a crash.
  static engine::GameObject* objectOf(const std::shared_ptr<Marker>& m) {
    return m ? m->gameObject() : nullptr;
  }

  // These keep the objects owned by the fixture, so the raw pointers taken from them for
  // comparison stay valid through the test body.
  std::shared_ptr<engine::GameObject> root, uiPanel, uiButton, worldPanel, deepButton;
};

TEST_F(UtilsSceneTest, PathChecks) {
  const engine::Transform* deep = &deepButton->transform();
  struct Case {
    std::vector<std::string> names;
    bool strong, weak;
  };
  // Both checks match the last name with the node itself and work towards the root. The strong one
  // allows no gap between names, the weak one may skip ancestors, and in both the order counts and
  // each name must find a node.
  const Case cases[] = {
      {{"Button"}, true, true},
      {{"Deep", "Button"}, true, true},
      {{"Panel", "Button"}, false, true},  // skips Deep
      {{"Root", "World", "Panel", "Deep", "Button"}, true, true},
      {{"UI", "Button"}, false, false},
      {{"Extra", "Root", "World", "Panel", "Deep", "Button"}, false, false},  // nodes run out
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::StrongFindPathCheck(deep, c.names), c.strong) << c.names.front();
    EXPECT_EQ(Utils::WeakFindPathCheck(deep, c.names), c.weak) << c.names.front();
  }
}

TEST_F(UtilsSceneTest, FindPrefersExactPathsAndSeesInactiveObjects) {
  EXPECT_EQ(objectOf(Utils::Find<Marker>(*root, "Button")), uiButton.get());  // depth first
  // deepButton also has a Panel above it, but with Deep in between; uiButton is the direct match.
  EXPECT_EQ(objectOf(Utils::Find<Marker>(*root, "Panel/Button")), uiButton.get());
  EXPECT_EQ(objectOf(Utils::Find<Marker>(*root, "Deep/Button")), deepButton.get());
  // No Button sits directly under World, so only the match that skips Panel and Deep is left.
  EXPECT_EQ(objectOf(Utils::Find<Marker>(*root, "World/Button")), deepButton.get());  // loose
  EXPECT_EQ(objectOf(Utils::Find<Marker>(*root, "World/Panel")), worldPanel.get());   // inactive
  EXPECT_EQ(Utils::Find<Marker>(*root, "Nowhere/Button"), nullptr);
  EXPECT_EQ(Utils::Find<Marker>(*root, ""), nullptr);
  EXPECT_EQ(Utils::Find<Marker>(*root, "UI"), nullptr);  // no such component there
}

TEST_F(UtilsSceneTest, ChildByNameSkipsInactiveAndPathsRunFromTheTop) {
  // The start node itself takes part in this search, as the "Root" case below shows.
  EXPECT_EQ(Utils::GetChildTransformByName(&root->transform(), "Button"), &uiButton->transform());
  EXPECT_EQ(Utils::GetChildTransformByName(&root->transform(), "Deep"), nullptr);  // inactive
  EXPECT_EQ(Utils::GetChildTransformByName(&root->transform(), "Root"), &root->transform());
  EXPECT_EQ(Utils::GetChildTransformByName(nullptr, "Root"), nullptr);
  EXPECT_EQ(Utils::GetAbsulotePath(*deepButton), "Root/World/Panel/Deep/Button");
  EXPECT_EQ(Utils::GetAbsulotePath(*root), "Root");
}

TEST_F(UtilsSceneTest, CameraByObjectName) {
  auto camGo = engine::GameObject::create("MainCamera");
  auto cam = camGo->addComponent<engine::Camera>();
  EXPECT_EQ(Utils::FindCameraForName("MainCamera"), cam);
  EXPECT_EQ(Utils::FindCameraForName("Root"), nullptr);  // an object without a camera
  EXPECT_EQ(Utils::FindCameraForName("NoSuchObject"), nullptr);
}

TEST_F(UtilsSceneTest, TerrainHeightComesFromLayerTenOnly) {
  auto ground = engine::GameObject::create("Terrain");
  ground->setLayer(10);
  ground->transform().setPosition({0, 2, 0});
  // The box is 2 high and centred at y = 2, so it reaches from 1 to 3, and it covers x and z from
  // -10 to 10.
  ground->addComponent<engine::BoxCollider>()->size = {20, 2, 20};  // top at y = 3
  auto roof = engine::GameObject::create("Roof");
  roof->transform().setPosition({0, 50, 0});
  // This box hangs over the origin with its top at 50.5, so a height near 50 there would mean that
  // the layer was ignored.
  roof->addComponent<engine::BoxCollider>()->size = {4, 1, 4};  // layer 0: not seen
  struct Case {
    float x, z, height;
  };
  // The third point, x = 30, lies beyond the ground's edge at 10, where the answer is the fallback
  // height 20.
  for (const Case c : {Case{0, 0, 3}, Case{9, -9, 3}, Case{30, 0, 20}})
    EXPECT_NEAR(Utils::GetTerrainHeight(c.x, c.z), c.height, 1e-4f) << c.x << "," << c.z;
  // A ground above the ray's start is not found either.
  ground->transform().setPosition({0, 150, 0});
  engine::Engine::instance().step(0.1);  // colliders follow their transforms from the next frame
  // With the ground now at 150 the result is the same 20 as for a point with no ground at all.
  EXPECT_NEAR(Utils::GetTerrainHeight(0, 0), 20, 1e-4f);
}

}  // namespace
