/*
 * Checks that scene JSON and templates turn into live object hierarchies, and that a load takes
 * effect at the right moment. Static initializers register the component types under their JSON
 * names before a test body runs. The tests hand JSON to SceneManager as builtin scenes or files,
 * load it, then look objects up by name or path and read the fields back, while a log capture
 * shows what was refused. A plain load asked for outside a frame is finished when the call
 * returns; one asked for inside a frame is finished when that frame ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "EngineFixture.h"
#include "engine/ComponentRegistry.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::SceneManager;
using enginetest::EngineTest;

namespace {

// Carries one string, and serves both as the target of Panel's component reference and as a probe
// for whether a copy got its own component.
class Label : public engine::ComponentOf<Label> {
 public:
  std::string text;
};

// A component with one field of each kind the registry reads.
class Panel : public engine::ComponentOf<Panel> {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string title;
  // The scene gives only x and z, as {"x": 1, "z": 3}, and the test expects (1, 0, 3): an axis
  // left out stays at 0.
  engine::Vector3 offset{0, 0, 0};
  // Three numbers are enough in JSON: [1, 0, 0] is expected to load with alpha 1.
  engine::Color tint;
  std::vector<int> steps;
  std::weak_ptr<engine::GameObject> target;
  // The JSON reference is a path to an object, but the field ends up holding the Label component
  // on that object.
  std::weak_ptr<Label> label;
  // What awake saw: fields are set before any awake.
  std::string titleAtAwake;
  bool labelAtAwake = false;
  // Records the state at this moment because a check made after the load could not tell whether
  // the fields were set before or after awake.
  void awake() override {
    titleAtAwake = title;
    labelAtAwake = !label.expired();
  }
};

// The initializer's side effect is what matters: it ties each JSON key to a member pointer, whose
// type decides which values are accepted. Tests that need the registration assert this constant
// first.
const bool kRegistered = [] {
  auto& r = engine::ComponentRegistry::instance();
  r.add<Label>().field("text", &Label::text);
  r.add<Panel>()
      .field("flag", &Panel::flag)
      .field("count", &Panel::count)
      .field("speed", &Panel::speed)
      .field("title", &Panel::title)
      .field("offset", &Panel::offset)
      .field("tint", &Panel::tint)
      .field("steps", &Panel::steps)
      .field("target", &Panel::target)
      .field("label", &Panel::label);
  return true;
}();

// Panel on Canvas refers to objects that appear later in the text, and both lie at or below the
// inactive UpdateGO. Loading it therefore shows that references resolve against the whole tree and
// reach inactive objects, which GameObject::find does not.
const char* kUpdateScene = R"({
  "name": "Update",
  "objects": [
    {"name": "Canvas", "layer": 5, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"type": "Panel", "fields": {
        "flag": true, "count": 7, "speed": 2.5, "title": "更新", "offset": {"x": 1, "z": 3},
        "tint": [1, 0, 0], "steps": [1, 2, 3],
        "target": {"$ref": "Canvas/UpdateGO"}, "label": {"$ref": "Canvas/UpdateGO/Text"}}}],
     "children": [
       {"name": "UpdateGO", "active": false, "tag": "Player",
        "children": [{"name": "Text", "components": [{"type": "Label", "fields": {"text": "hi"}}]}]}
     ]},
    {"name": "Second"}
  ]})";

}  // namespace

TEST_F(EngineTest, SceneFileBuildsObjectsWithFieldsAndReferences) {
  ASSERT_TRUE(kRegistered);
  SceneManager::registerBuiltinScene(1, kUpdateScene);
  ASSERT_TRUE(SceneManager::loadScene(1));  // outside a frame: at once
  EXPECT_EQ(SceneManager::activeScene().name(), "Update");
  EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
  ASSERT_EQ(SceneManager::activeScene().rootCount(), 2u);

  auto canvas = engine::GameObject::find("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->layer(), 5);
  EXPECT_NEAR(canvas->transform().localPosition().y, 2.0f, 1e-6f);
  // A 90 degree turn about y carries the z axis onto x, so forward is (1, 0, 0) up to rounding.
  EXPECT_NEAR(canvas->transform().forward().x, 1.0f, 1e-5f);
  auto panel = canvas->getComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->flag);
  EXPECT_EQ(panel->count, 7);
  EXPECT_FLOAT_EQ(panel->speed, 2.5f);
  EXPECT_EQ(panel->title, "更新");
  EXPECT_EQ(panel->offset, engine::Vector3(1, 0, 3));
  EXPECT_EQ(panel->tint, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(panel->steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(panel->titleAtAwake, "更新");
  // The reference was already live at awake although its Label had not awoken, as the last check
  // shows: being resolved and being awake are separate states.
  EXPECT_TRUE(panel->labelAtAwake);

  auto updateGo = panel->target.lock();
  ASSERT_NE(updateGo, nullptr);
  EXPECT_EQ(updateGo->name(), "UpdateGO");
  EXPECT_FALSE(updateGo->activeSelf());
  EXPECT_EQ(updateGo->tag(), "Player");
  EXPECT_EQ(engine::GameObject::find("UpdateGO"), nullptr) << "find skips inactive objects";
  auto label = panel->label.lock();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "hi");
  EXPECT_FALSE(label->awoken()) << "under an inactive parent it has not awoken yet";
}

TEST_F(EngineTest, BadEntriesAreLoggedAndSkipped) {
  lhtest::LogCapture log;
  // Each entry is wrong in its own way. On A, two component entries have no usable type, one is
  // not an object, and the last is a real Panel with a mix of bad and good fields. The second
  // object has wrong types for name, active and layer, plus a child that is a number.
  SceneManager::registerBuiltinScene(0, R"({"objects": [
    {"name": "A", "components": [{"type": "NoSuchType"}, {"type": 3}, "junk",
       {"type": "Panel", "enabled": "no",
        "fields": {"count": "seven", "nope": 1, "target": {"$ref": "Missing"}, "title": "kept"}}]},
    {"name": 12, "active": "yes", "layer": 1.5, "children": [7, {"name": "Child"}]}
  ]})");
  ASSERT_TRUE(SceneManager::loadScene(0));
  auto a = engine::GameObject::find("A");
  ASSERT_NE(a, nullptr);
  auto panel = a->getComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  // "no" is not a boolean, so enabled keeps its default of true.
  EXPECT_TRUE(panel->enabled());
  EXPECT_EQ(panel->title, "kept") << "the good fields of a component still load";
  // Two defaults are proved at once: the name 12 became "GameObject", and "yes" left the object
  // active, since find would skip an inactive one.
  EXPECT_NE(engine::GameObject::find("GameObject/Child"), nullptr) << "wrong types take defaults";
  EXPECT_TRUE(log.contains("\"name\" has the wrong type: 12"));
  EXPECT_TRUE(log.contains("unknown component type \"NoSuchType\""));
  EXPECT_TRUE(log.contains("bad value for Panel.count"));
  EXPECT_TRUE(log.contains("has no field \"nope\""));
  EXPECT_TRUE(log.contains("bad value for Panel.target"));

  EXPECT_FALSE(SceneManager::loadScene(7));
  SceneManager::registerBuiltinScene(2, "{not json");
  // A true result does not mean that content was built. Index 7 has no scene and returns false,
  // while index 2 is known, so its broken text still returns true and leaves an empty active
  // scene.
  EXPECT_TRUE(SceneManager::loadScene(2));
  EXPECT_EQ(SceneManager::activeScene().rootCount(), 0u);
  EXPECT_TRUE(log.contains("is not a JSON object"));
}

// A misspelt type or field names the nearest known one; a full name ("Game.Panel") is the
// type's own; a path or asset that is not there says so.
TEST_F(EngineTest, MisspeltNamesAndMissingTargetsAreRefusedSayingWhat) {
  lhtest::LogCapture log;
  SceneManager::registerBuiltinScene(0, R"({"objects": [
    {"name": "A", "components": [{"type": "Panle"}, {"type": "Game.Panel",
       "fields": {"titel": "x", "title": "full name", "target": {"$ref": "A/Nowhere"},
                  "count": {"$asset": "icons/coin"}}}]}
  ]})");
  ASSERT_TRUE(SceneManager::loadScene(0));
  auto a = engine::GameObject::find("A");
  ASSERT_NE(a, nullptr);
  auto panel = a->getComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->title, "full name");
  // The nearest name is only a hint in the log. Had "Panle" been corrected to "Panel", there would
  // be two panels here.
  EXPECT_EQ(a->getComponents<Panel>().size(), 1u) << "the misspelt type adds nothing";
  EXPECT_TRUE(log.contains("unknown component type \"Panle\" on A (nearest: \"Panel\")"));
  EXPECT_TRUE(log.contains("Panel has no field \"titel\" (nearest: \"title\")"));
  EXPECT_TRUE(
      log.contains("bad value for Panel.target: {\"$ref\":\"A/Nowhere\"}: \"$ref\" path "
                   "\"A/Nowhere\" names no object"));
  EXPECT_TRUE(log.contains("bad value for Panel.count"));
  // A name far from every known one gets no guess.
  log.clear();
  SceneManager::registerBuiltinScene(0, R"({"objects": [{"name": "B", "components": [
    {"type": "Zzzzzzzzzzzz"}]}]})");
  ASSERT_TRUE(SceneManager::loadScene(0));
  EXPECT_TRUE(log.contains("unknown component type \"Zzzzzzzzzzzz\" on B"));
  // This holds only because the log was cleared above; the first load had already logged two
  // "nearest" hints.
  EXPECT_FALSE(log.contains("nearest"));
}

TEST_F(EngineTest, LoadingReplacesObjectsExceptSurvivorsAndPrefersTheFile) {
  lhtest::TempDir dir;
  const std::string file = dir.root() + "Game.json";
  std::ofstream(file) << R"({"objects": [{"name": "FromFile"}]})";
  // The position in the list is the build index, so the file takes index 2, where a builtin scene
  // is registered as well. The load by name below uses the file's name without its extension.
  SceneManager::setBuildList({"", "", file});
  SceneManager::registerBuiltinScene(1, kUpdateScene);
  SceneManager::registerBuiltinScene(2, R"({"objects": [{"name": "FromBuiltin"}]})");
  ASSERT_TRUE(SceneManager::loadScene(1));

  auto keeper = engine::GameObject::create("Keeper");
  auto keptChild = engine::GameObject::create("KeptChild");
  keptChild->transform().setParent(&keeper->transform());
  engine::dontDestroyOnLoad(*keptChild);  // keeps its root
  auto plain = engine::GameObject::create("Plain");
  plain->addComponent<enginetest::Recorder>();
  // Held weakly so that the test does not keep Canvas alive; the expired check later then proves
  // that the load released it. Plain is held strongly instead, so it can still be asked whether it
  // was destroyed.
  std::weak_ptr<engine::GameObject> canvas = engine::GameObject::find("Canvas");
  enginetest::Recorder::journal().clear();

  // Asked for during a frame: done at its end.
  bool asked = false;
  // The hook stays installed and would ask again in each later frame, so the flag limits it to one
  // request.
  engine::Engine::instance().addHook(engine::FramePhase::AfterUpdate, [&] {
    if (!asked) SceneManager::loadScene(std::string_view("Game"));
    asked = true;
  });
  frame();
  EXPECT_EQ(SceneManager::activeScene().name(), "Game");
  EXPECT_NE(engine::GameObject::find("FromFile"), nullptr);
  // Both sources exist for index 2, and the file won.
  EXPECT_EQ(engine::GameObject::find("FromBuiltin"), nullptr);
  EXPECT_TRUE(canvas.expired());
  EXPECT_TRUE(plain->isDestroyed());
  const auto& j = enginetest::Recorder::journal();
  EXPECT_NE(std::find(j.begin(), j.end(), "Plain.onDestroy"), j.end());
  EXPECT_FALSE(keeper->isDestroyed());
  EXPECT_EQ(engine::GameObject::find("Keeper/KeptChild"), keptChild);
  // Only the child was marked to survive, yet its root moved to the survivors' scene with it, so
  // the path Keeper/KeptChild still resolves.
  EXPECT_EQ(keeper->scene(), &SceneManager::survivorsScene());
}

TEST_F(EngineTest, AScenePathThatIsAPipeOrADirectoryFailsTheLoadAtOnce) {
  lhtest::TempDir dir;
  const std::string fifo = dir.root() + "Update.json";
  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here. A
  // loader that opened the path before checking its kind would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  SceneManager::registerBuiltinScene(0, R"({"objects": [{"name": "FromBuiltin"}]})");
  for (const std::string& path : {fifo, dir.path().string()}) {
    lhtest::LogCapture log;
    SceneManager::setBuildList({path});
    SceneManager::loadScene(0);  // outside a frame: at once
    // The expected text stops after "is a" so that one check fits both the pipe and the directory.
    EXPECT_TRUE(log.contains("cannot read scene 0: " + path + " is a")) << path;
    EXPECT_EQ(engine::GameObject::find("FromBuiltin"), nullptr);  // no stand-in for a bad file
  }
}

TEST_F(EngineTest, AsyncLoadReportsProgressAndCompletes) {
  SceneManager::registerBuiltinScene(1, kUpdateScene);
  auto op = SceneManager::loadSceneAsync(1);
  // Unlike loadScene, the async call leaves the work for the next frame even when made outside
  // one.
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(op->progress(), 0.0f);
  frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->succeeded());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_NE(engine::GameObject::find("Canvas"), nullptr);
  // An unknown index yields an operation that is already done, so code waiting on it does not wait
  // forever.
  EXPECT_TRUE(SceneManager::loadSceneAsync(9)->isDone());
}

TEST_F(EngineTest, InstantiateFromTemplateAndFromObject) {
  auto parent = engine::GameObject::create("Parent");
  auto made =
      engine::instantiate(std::string_view(R"({"name": "Item", "components": [{"type": "Label",
        "fields": {"text": "x"}}], "children": [{"name": "Icon"}]})"),
                          &parent->transform());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform().parent(), &parent->transform());
  EXPECT_EQ(made->getComponent<Label>()->text, "x");
  EXPECT_TRUE(made->getComponent<Label>()->awoken());

  // Changed after creation so that the copy shows where its values come from: "changed" means the
  // live object, "x" would mean the template.
  made->getComponent<Label>()->text = "changed";
  auto copy = engine::instantiate(*made);
  EXPECT_EQ(copy->name(), "Item(Clone)");
  EXPECT_EQ(copy->getComponent<Label>()->text, "changed");
  EXPECT_NE(copy->getComponent<Label>(), made->getComponent<Label>());
  EXPECT_NE(copy->transform().find("Icon"), nullptr);
  // No parent was passed, so the copy goes to the root even though its source sits under Parent.
  EXPECT_EQ(copy->transform().parent(), nullptr);

  lhtest::LogCapture log;
  EXPECT_EQ(engine::instantiate(std::string_view("[1,")), nullptr);
  EXPECT_TRUE(log.contains("not valid JSON"));
  EXPECT_NE(parent->addComponent("Label"), nullptr);
  EXPECT_EQ(parent->addComponent("Nope"), nullptr);
}

namespace {

// Asks for another scene from its awake, i.e. while a scene is being activated.
class Launcher : public engine::ComponentOf<Launcher> {
 public:
  int next = 1;
  // Runs inside the outer loadScene call, so this request has to wait until that load has
  // finished.
  void awake() override { SceneManager::loadScene(next); }
};

const bool kLauncherRegistered = [] {
  engine::ComponentRegistry::instance().add<Launcher>().field("next", &Launcher::next);
  return true;
}();

}  // namespace

TEST_F(EngineTest, LoadAskedForDuringALoadRunsAfterIt) {
  ASSERT_TRUE(kLauncherRegistered);
  SceneManager::registerBuiltinScene(
      0, R"({"name": "Launcher", "objects": [{"name": "Boot", "components": [{"type": "Launcher",
            "fields": {"next": 1}}]}]})");
  SceneManager::registerBuiltinScene(1, kUpdateScene);
  // One call performs two loads: scene 0 is built, Boot's awake asks for scene 1, scene 0
  // finishes, then scene 1 replaces it. When the call returns, Boot is already gone.
  ASSERT_TRUE(SceneManager::loadScene(0));
  EXPECT_EQ(SceneManager::activeScene().name(), "Update");
  EXPECT_EQ(engine::GameObject::find("Boot"), nullptr);
  EXPECT_NE(engine::GameObject::find("Canvas"), nullptr);
}

TEST_F(EngineTest, FindObjectsOfTypeSeesActiveEnabledComponentsInAllLoadedScenes) {
  auto a = engine::GameObject::create("A");
  auto b = engine::GameObject::create("B");
  auto c = engine::GameObject::create("C");
  auto la = a->addComponent<Label>();
  auto lb = b->addComponent<Label>();
  auto lc = c->addComponent<Label>();
  engine::dontDestroyOnLoad(*c);
  b->setActive(false);
  EXPECT_EQ(engine::findObjectOfType<Label>(), la);
  // B is left out because its object is inactive. C is found although it has moved to the
  // survivors' scene, and it comes after A from the active scene.
  EXPECT_EQ(engine::findObjectsOfType<Label>(), (std::vector<std::shared_ptr<Label>>{la, lc}));
  la->setEnabled(false);
  EXPECT_EQ(engine::findObjectOfType<Label>(), lc);
  EXPECT_EQ(engine::findObjectOfType<Panel>(), nullptr);
}

TEST_F(EngineTest, CopiedReferencesPointIntoTheCopyWhenTheirTargetWasCopied) {
  auto outside = engine::GameObject::create("Outside");
  auto item = engine::GameObject::create("Item");
  auto icon = engine::GameObject::create("Icon");
  icon->transform().setParent(&item->transform());
  auto iconLabel = icon->addComponent<Label>();
  auto panel = item->addComponent<Panel>();
  panel->target = icon;
  panel->label = iconLabel;
  auto other = outside->addComponent<Panel>();
  other->target = outside;

  auto copy = engine::instantiate(*item);
  ASSERT_NE(copy, nullptr);
  auto copyPanel = copy->getComponent<Panel>();
  ASSERT_NE(copyPanel, nullptr);
  auto copyIcon = copy->transform().find("Icon");
  ASSERT_NE(copyIcon, nullptr);
  // The original reference led to Icon inside Item, so the copy's reference must lead to the
  // copied Icon. Were it left as it was, changing the copy through it would alter the original.
  EXPECT_EQ(copyPanel->target.lock().get(), copyIcon->gameObject());
  EXPECT_EQ(copyPanel->label.lock(), copyIcon->gameObject()->getComponent<Label>());
  EXPECT_NE(copyPanel->label.lock(), iconLabel);

  // A reference to something outside the copied hierarchy is kept as it is.
  icon->transform().setParent(nullptr);
  // Icon is now at the root, so copying Item no longer copies it. The same field that was
  // redirected in the first copy must keep pointing at the original Icon.
  auto copy2 = engine::instantiate(*item);
  ASSERT_NE(copy2, nullptr);
  auto copy2Panel = copy2->getComponent<Panel>();
  ASSERT_NE(copy2Panel, nullptr);
  EXPECT_EQ(copy2Panel->target.lock(), icon);
}
