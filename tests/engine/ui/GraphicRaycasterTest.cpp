#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

namespace {

using uitest::Place;
using uitest::UiTest;

// Two images over the screen's centre on a 1334 × 750 canvas, "Back" then "Front", and an
// empty "Holder" beside them. The raycaster has answered once before each change, so that what
// it answers after shows whether its flattened list followed the change.
class GraphicRaycasterTest : public UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    root = canvas();
    caster = root->addComponent<engine::GraphicRaycaster>();
    back = rect("Back", *root, Place{.size = {200, 200}});
    back->addComponent<engine::Image>();
    front = rect("Front", *root, Place{.size = {100, 100}});
    front->addComponent<engine::Image>();
    holder = rect("Holder", *root, Place{.position = {400, 0}});
    frame();
  }
  // Names of the hits at the centre, front-most first.
  std::vector<std::string> hits(engine::Vector2 at = {667, 375}) {
    std::vector<engine::RaycastResult> results;
    caster->raycast(at, results);
    std::vector<std::string> names;
    for (const auto& r : results) names.push_back(r.gameObject->name());
    return names;
  }

  std::shared_ptr<engine::GameObject> root, back, front, holder;
  std::shared_ptr<engine::GraphicRaycaster> caster;
};

using Names = std::vector<std::string>;

TEST_F(GraphicRaycasterTest, FollowsEveryChangeMadeAfterAnEarlierEvent) {
  struct Case {
    const char* name;
    std::function<void(GraphicRaycasterTest&)> change;
    Names expected;
  };
  const std::vector<Case> cases{
      {"front sent to the back",
       [](GraphicRaycasterTest& t) { t.front->transform().setAsFirstSibling(); },
       {"Back", "Front"}},
      {"back moved under front",
       [](GraphicRaycasterTest& t) { t.back->transform().setParent(&t.front->transform(), false); },
       {"Back", "Front"}},
      {"front deactivated", [](GraphicRaycasterTest& t) { t.front->setActive(false); }, {"Back"}},
      {"front's image disabled",
       [](GraphicRaycasterTest& t) { t.front->getComponent<engine::Image>()->setEnabled(false); },
       {"Back"}},
      {"front destroyed",
       [](GraphicRaycasterTest& t) {
         engine::destroy(t.front);
         t.frame();
       },
       {"Back"}},
      {"a new image in front",
       [](GraphicRaycasterTest& t) {
         t.rect("New", *t.root, Place{})->addComponent<engine::Image>();
       },
       {"New", "Front", "Back"}},
      {"an image added to an empty object moved over the centre",
       [](GraphicRaycasterTest& t) {
         t.holder->addComponent<engine::Image>();
         t.rt(*t.holder).setAnchoredPosition({0, 0});
       },
       {"Holder", "Front", "Back"}},
      {"front moved away",
       [](GraphicRaycasterTest& t) {
         t.rt(*t.front).setAnchoredPosition({300, 0});
       },
       {"Back"}},
      {"front scaled to nothing",
       [](GraphicRaycasterTest& t) {
         t.front->transform().setLocalScale({0, 1, 1});
       },
       {"Back"}},
      {"front no raycast target",
       [](GraphicRaycasterTest& t) {
         t.front->getComponent<engine::Image>()->raycastTarget = false;
       },
       {"Back"}},
      {"a group over front lets the pointer through",
       [](GraphicRaycasterTest& t) {
         t.front->addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
       },
       {"Back"}},
      {"front under a canvas with its own raycaster",
       [](GraphicRaycasterTest& t) {
         auto nested = t.rect("Nested", *t.root, Place{});
         nested->addComponent<engine::Canvas>();
         nested->addComponent<engine::GraphicRaycaster>();
         t.front->transform().setParent(&nested->transform(), false);
       },
       {"Back"}},
  };
  for (const auto& c : cases) {
    SetUp();
    ASSERT_EQ(hits(), (Names{"Front", "Back"})) << c.name;
    c.change(*this);
    EXPECT_EQ(hits(), c.expected) << c.name;
    TearDown();
  }
}

TEST_F(GraphicRaycasterTest, ReadsGroupFlagsAtEachEventAndFlattensOnlyAfterTheTreeMoved) {
  auto group = front->addComponent<engine::CanvasGroup>();
  EXPECT_EQ(hits(), (Names{"Front", "Back"}));
  const std::size_t builds = caster->graphicList().builds();
  // Flags written straight into the group move nothing in the tree, and are still seen.
  group->blocksRaycasts = false;
  EXPECT_EQ(hits(), (Names{"Back"}));
  group->blocksRaycasts = true;
  EXPECT_EQ(hits(), (Names{"Front", "Back"}));
  // A group on the canvas lets the pointer through everything below it.
  auto canvasGroup = root->addComponent<engine::CanvasGroup>();
  canvasGroup->blocksRaycasts = false;
  EXPECT_TRUE(hits().empty());
  canvasGroup->blocksRaycasts = true;
  EXPECT_EQ(hits(), (Names{"Front", "Back"}));
  // Adding the canvas's group moved the tree once; the other answers came from the same list.
  EXPECT_EQ(caster->graphicList().builds(), builds + 1);
}

}  // namespace
