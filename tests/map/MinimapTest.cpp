/*
 * Checks how world positions become places on a minimap panel, and how markers, the scale and the
 * focus zoom follow from that, called from C++ and from a script. The tests go through the static
 * calls of MinimapWaper and read the outcome from the transforms and from the records behind
 * Minimap::Instance(). Panel and parameters are set before the first refresh, because centre and
 * rotation stay as they were once the logic exists. That state is shared, so the engine is reset
 * around each test that uses it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bind/EngineTypes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "map/MapBindings.h"
#include "map/minimap/Map.h"
#include "map/minimap/Minimap.h"
#include "map/minimap/MinimapUI.h"
#include "map/minimap/MinimapWaper.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Vector3;
using XMiniMap::FreshState;
using XMiniMap::MapMailData;
using XMiniMap::Minimap;

// The tolerance is for turns by 90 degrees and finished tweens, which need not come out exact in
// float.
void expectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(MinimapProjectionTest, WorkedProjections) {
  struct Case {
    Vector3 centre;
    float ratio;
    Vector3 rot;
    Vector3 world;
    Vector3 want;
  };
  // The centre is subtracted before the turn. The last case goes from (1, 0, 2) to (0, 0, 2),
  // turns to (2, 0, 0) and scales to (6, 0, 0); turning first would give (3, 0, -3).
  const std::vector<Case> cases{
      // Panel (4, -6): x = 2 (12 - 10), vertical = z = 2 (7 - 10).
      {{10, 0, 10}, 2, {0, 0, 0}, {12, 5, 7}, {4, 10, -6}},
      // Ratio 0: neither centred nor scaled.
      {{10, 0, 10}, 0, {0, 0, 0}, {12, 5, 7}, {12, 5, 7}},
      // A quarter turn about y takes world +x to -z (left-handed, y up).
      {{0, 0, 0}, 1, {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {{1, 0, 0}, 3, {0, 90, 0}, {1, 0, 2}, {6, 0, 0}},
  };
  for (const auto& c : cases) {
    XMiniMap::Map m;
    m.MapCenter = c.centre;
    m.ratio_coordinate = c.ratio;
    m.mapRotEuler = c.rot;
    expectNear(m.PosTransform(c.world), c.want);
  }
}

class MinimapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::registerUiComponents();
    auto canvas = engine::GameObject::create("Canvas");
    canvas->addComponent<engine::Canvas>();
    panel = engine::GameObject::create("Panel");
    panel->transform().setParent(&canvas->transform(), false);
    MinimapWaper::SetMinimapUIRect(engine::RectTransform::of(*panel));
    // World (x, y, z) now lands at (2 (x - 10), 2 (z - 10)) on the panel, from which the expected
    // places below follow.
    MinimapWaper::SetParams({10, 0, 10}, 2, {0, 0, 0});
  }
  void TearDown() override { engine::Engine::reset(); }

  std::shared_ptr<engine::GameObject> marker(const char* name) {
    auto go = engine::GameObject::create(name);
    go->transform().setParent(&panel->transform(), false);
    // Called for its effect: placed() looks the RectTransform up with getComponent, so the marker
    // has to have one by then.
    engine::RectTransform::of(*go);
    return go;
  }
  static engine::Vector2 placed(engine::GameObject& go) {
    return go.getComponent<engine::RectTransform>()->anchoredPosition();
  }
  static std::size_t records() { return Minimap::Instance()->logic().pointsData->size(); }

  std::shared_ptr<engine::GameObject> panel;
};

TEST_F(MinimapTest, MarkersArePlacedRotatedShownAndHidden) {
  auto a = marker("A");
  MinimapWaper::Fresh({MapMailData(a, {12, 5, 7}, {0, 30, 0}, FreshState::Create)});
  EXPECT_EQ(placed(*a), engine::Vector2(4, -6));
  EXPECT_NEAR(a->transform().localEulerAngles().z, 330, 1e-3);  // -30 degrees
  EXPECT_EQ(records(), 1u);

  // Hidden, it keeps its last position; shown again it moves in the same refresh.
  MinimapWaper::Fresh({MapMailData(a, {20, 0, 20}, {0, 0, 0}, FreshState::InVisible)});
  EXPECT_FALSE(a->activeSelf());
  // The (20, 0, 20) sent along with InVisible is not stored: the record keeps the position of the
  // create.
  EXPECT_EQ(Minimap::Instance()->logic().pointsData->at(0)->worldPos, Vector3(12, 5, 7));
  MinimapWaper::Fresh({MapMailData(a, {11, 0, 10}, {0, 0, 0}, FreshState::Visible)});
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(placed(*a), engine::Vector2(2, 0));

  // An update moves it without touching its active flag.
  a->setActive(false);
  MinimapWaper::Fresh({MapMailData(a, {10, 0, 11}, {0, 0, 0}, FreshState::Update)});
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(placed(*a), engine::Vector2(0, 2));
}

TEST_F(MinimapTest, DeleteDropsTheRecordAndDuplicatesAndEmptyRefreshesAreRefused) {
  auto a = marker("A");
  auto b = marker("B");
  MinimapWaper::Fresh({MapMailData(a, {10, 0, 10}, {}, FreshState::Create),
                       MapMailData(b, {12, 0, 10}, {}, FreshState::Create)});
  {
    lhtest::LogCapture log;
    // If this second create were taken, world (0, 0, 0) would move the marker to (-20, -20).
    MinimapWaper::Fresh({MapMailData(a, {0, 0, 0}, {}, FreshState::Create)});
    EXPECT_TRUE(log.has("地图点对象：A已经存在"));
    EXPECT_EQ(placed(*a), engine::Vector2(0, 0));  // the record is untouched
    MinimapWaper::Fresh({});
    EXPECT_TRUE(log.has("需要更新的地图数据为空"));
  }
  // Updates for objects without a record are ignored.
  auto stranger = marker("C");
  MinimapWaper::Fresh({MapMailData(stranger, {0, 0, 0}, {}, FreshState::Update)});
  EXPECT_EQ(records(), 2u);

  MinimapWaper::Fresh({MapMailData(a, {}, {}, FreshState::Delete)});
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(records(), 1u);
  // The record of b has moved up to the front; it refers to its marker through a weak pointer and
  // does not keep it alive.
  EXPECT_EQ(Minimap::Instance()->logic().pointsData->at(0)->renderObj.lock(), b);
  // A later create makes a new record.
  MinimapWaper::Fresh({MapMailData(a, {14, 0, 10}, {}, FreshState::Create)});
  EXPECT_EQ(records(), 2u);
  EXPECT_EQ(placed(*a), engine::Vector2(8, 0));
}

TEST_F(MinimapTest, TheScaleFollowsSetParamsAndDisposeStartsAfresh) {
  auto a = marker("A");
  MinimapWaper::Fresh({MapMailData(a, {12, 0, 10}, {}, FreshState::Create)});
  EXPECT_EQ(placed(*a), engine::Vector2(4, 0));
  // Once the logic exists only the scale changes, applied by the next refresh.
  MinimapWaper::SetParams({0, 0, 0}, 3, {0, 90, 0});
  MinimapWaper::Fresh({MapMailData(a, {12, 0, 10}, {}, FreshState::Update)});
  EXPECT_EQ(placed(*a), engine::Vector2(6, 0));

  MinimapWaper::Dispose();
  engine::Engine::instance().step(1.0 / 30);
  auto fresh = Minimap::Instance();
  // Scale 0 and no records: after Dispose the parameters have to be set again before positions are
  // centred and scaled.
  EXPECT_EQ(fresh->ScaleBar, 0);
  EXPECT_EQ(fresh->logic().pointsData->size(), 0u);
}

TEST_F(MinimapTest, FocusZoomsThePanelOntoAWorldPositionOverOneSecond) {
  MinimapWaper::FocusOn({12, 5, 7}, 2);  // panel (4, -6)
  auto& tr = panel->transform();
  // Half of the one second passes here, so the scale has to lie strictly between 1 and 2; checking
  // bounds leaves the easing curve open.
  for (int i = 0; i < 5; ++i) engine::Engine::instance().step(0.1);
  const float midScale = tr.localScale().x;
  EXPECT_GT(midScale, 1);
  EXPECT_LT(midScale, 2);
  // A second focus stops the first where it is and runs from there.
  MinimapWaper::CancleFocus();
  EXPECT_EQ(tr.localScale().x, midScale);
  engine::Engine::instance().step(0.1);
  EXPECT_LT(tr.localScale().x, midScale);
  for (int i = 0; i < 12; ++i) engine::Engine::instance().step(0.1);
  expectNear(tr.localScale(), {1, 1, 1});
  expectNear(tr.localPosition(), {0, 0, 0});

  MinimapWaper::FocusOn({12, 5, 7}, 2);
  for (int i = 0; i < 12; ++i) engine::Engine::instance().step(0.1);
  expectNear(tr.localScale(), {2, 2, 2});
  // The panel moves by the negative of the scaled point: -2 (4, -6) gives (-8, 12), which brings
  // the focused point to where the panel's own origin was.
  expectNear(tr.localPosition(), {-8, 12, 0});
  EXPECT_EQ(XMiniMap::MinimapUI::Instance()->tweenerScale, nullptr);  // cleared on completion
  EXPECT_EQ(XMiniMap::MinimapUI::Instance()->tweenerPos, nullptr);
}

// A script's list with holes: every update in it is applied, in index order.
TEST_F(MinimapTest, ScriptListsWithHolesApplyEachUpdate) {
  script::Runtime rt;
  publishEngineTypes(rt);
  publishMap(rt);
  auto a = marker("A");
  auto b = marker("B");
  // Both lists have gaps, at index 2 in the first and at 2 and 3 in the second. Reading only up to
  // the first gap would leave b without a record.
  auto r = rt.doString(R"(
    local V = Engine.Vector3
    local C = XMiniMap.FreshState.Create
    local a = Engine.GameObject.Find("Canvas/Panel/A")
    local b = Engine.GameObject.Find("Canvas/Panel/B")
    MinimapWaper.Fresh({XMiniMap.MapMailData(a, V(12, 0, 10), V(0, 0, 0), C), nil,
                        XMiniMap.MapMailData(b, V(10, 0, 12), V(0, 0, 0), C)})
    local sparse = {}
    sparse[1] = XMiniMap.MapMailData(a, V(14, 0, 10), V(0, 0, 0), XMiniMap.FreshState.Update)
    sparse[4] = XMiniMap.MapMailData(b, V(10, 0, 14), V(0, 0, 0), XMiniMap.FreshState.Update)
    MinimapWaper.Fresh(sparse))",
                       "=test");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(records(), 2u);
  EXPECT_EQ(placed(*a), engine::Vector2(8, 0));
  EXPECT_EQ(placed(*b), engine::Vector2(0, 8));
  lhtest::LogCapture log;
  // A list of nothing but nil counts as empty and is refused with the same message as an empty
  // one.
  ASSERT_TRUE(rt.doString("MinimapWaper.Fresh({nil, nil})", "=test").ok);
  EXPECT_TRUE(log.has("需要更新的地图数据为空"));
}

}  // namespace
