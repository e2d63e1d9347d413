/*
 * Holds the scene state of the process and swaps the active scene. The public load calls check the
 * request and queue the work with the Engine; loadNowGuarded then runs one load at a time, and
 * loadNow does the swap: read the text, destroy the old objects, build the new ones, add them and
 * wake them. A scene that cannot be read or parsed still replaces the active one, as an empty
 * scene.
 */
#include "engine/SceneManager.h"

#include <filesystem>
#include <map>

#include "engine/BoundedJson.h"
#include "engine/Engine.h"
#include "engine/FileText.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"

namespace engine {

namespace {

struct State {
  std::vector<std::string> buildList;
  std::map<int, std::string> builtins;
  std::map<int, AssetScope> builtinAssets;  // where a bundle's scene takes its assets
  std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled", -1);
  std::unique_ptr<Scene> survivors = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  std::function<void(Scene&)> onLoaded;
  bool loading = false;
  int pending = -1;  // a load asked for while another was running (e.g. from an awake)
};

State& state() {
  // Never destroyed: objects may still be released during static destruction.
  static State* s = new State();
  return *s;
}

// Nothing and no reason when there is no file at `path` (a built-in scene may stand in).
std::optional<std::string> readFile(const std::string& path, std::string* why) {
  // `why` stays untouched when there is no file, and loadNow relies on that: an empty reason lets
  // the built-in text stand in, a reason given for an existing file does not. The error_code form
  // of exists() makes a failed check count as no file instead of throwing.
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return std::nullopt;
  // A pipe or a directory at the path is refused, instead of holding up the load.
  constexpr std::size_t kMaxSceneBytes = std::size_t{1} << 30;
  return FileText::read(path, kMaxSceneBytes, why);
}

// A path gives its file name without opening the file: "scenes/Main.json" is "Main". For an empty
// path the built-in text is parsed on each call.
std::string sceneName(int index) {
  State& s = state();
  const std::string& path = s.buildList[index];
  if (!path.empty()) return std::filesystem::path(path).stem().string();
  if (auto it = s.builtins.find(index); it != s.builtins.end()) {
    auto j = BoundedJson::parse(it->second);
    if (j.is_object() && j.contains("name") && j["name"].is_string()) return j["name"];
  }
  return {};
}

}  // namespace

void SceneManager::setBuildList(std::vector<std::string> paths) {
  state().buildList = std::move(paths);
}

const std::vector<std::string>& SceneManager::buildList() { return state().buildList; }

int SceneManager::sceneCountInBuildSettings() {
  State& s = state();
  int n = static_cast<int>(s.buildList.size());
  // The map is ordered, so rbegin is the highest index: two paths and a built-in at 4 give max(2,
  // 5) = 5.
  if (!s.builtins.empty()) n = std::max(n, s.builtins.rbegin()->first + 1);
  return n;
}

void SceneManager::registerBuiltinScene(int index, std::string json, AssetScope assets) {
  if (index < 0) return;
  State& s = state();
  s.builtins[index] = std::move(json);
  // Registering an index again without a lookup must also drop the earlier scope, or the new text
  // would take its assets from the old bundle.
  if (assets.find)
    s.builtinAssets[index] = std::move(assets);
  else
    s.builtinAssets.erase(index);
  // With two paths, index 3 grows the list to 4. The added paths are empty, so readFile finds
  // nothing and the built-in text is used.
  if (static_cast<int>(s.buildList.size()) <= index) s.buildList.resize(index + 1);
}

Scene& SceneManager::activeScene() { return *state().active; }

Scene& SceneManager::survivorsScene() { return *state().survivors; }

std::vector<Scene*> SceneManager::loadedScenes() {
  return {state().active.get(), state().survivors.get()};
}

void SceneManager::setSceneLoadedCallback(std::function<void(Scene&)> fn) {
  state().onLoaded = std::move(fn);
}

bool SceneManager::loadScene(int index) {
  if (index < 0 || index >= sceneCountInBuildSettings()) {
    Log::error("cannot load scene " + std::to_string(index) + ": not in the build list");
    return false;
  }
  // True means accepted: the result of the load itself is dropped here.
  Engine::instance().atEndOfFrame([index] { loadNowGuarded(index); });
  return true;
}

bool SceneManager::loadScene(std::string_view name) {
  for (int i = 0; i < sceneCountInBuildSettings(); ++i)
    if (sceneName(i) == name) return loadScene(i);
  Log::error("cannot load scene " + std::string(name) + ": not in the build list");
  return false;
}

// An index out of range gives an operation already done with succeeded() false, not null. The
// queued steps share ownership of `op`, so the load completes even if the caller lets go of it.
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int index) {
  auto op = std::make_shared<AsyncOperation>();
  if (index < 0 || index >= sceneCountInBuildSettings()) {
    Log::error("cannot load scene " + std::to_string(index) + ": not in the build list");
    op->done_ = true;
    return op;
  }
  // Loads at the end of the next frame, so the caller sees at least one frame of progress 0.
  Engine::instance().post([op, index] {
    op->progress_ = 0.9f;
    Engine::instance().atEndOfFrame([op, index] {
      op->succeeded_ = loadNowGuarded(index);
      op->done_ = true;
    });
  });
  return op;
}

// Keeps loads from nesting. If an awake during load 1 asks for 2 and then 3, both calls return
// true at once, 3 overwrites 2, and the outer call loads 3 and returns its result.
bool SceneManager::loadNowGuarded(int index) {
  State& s = state();
  if (s.loading) {
    s.pending = index;  // the latest request wins, as with repeated loads in one frame
    return true;
  }
  s.loading = true;
  bool ok = loadNow(index);
  while (s.pending >= 0) {
    const int next = s.pending;
    // Cleared before the load, so that a request made during it is kept for the next round.
    s.pending = -1;
    ok = loadNow(next);
  }
  s.loading = false;
  return ok;
}

bool SceneManager::loadNow(int index) {
  State& s = state();
  // The list may have changed since the request was queued; such a load leaves the active scene
  // alone.
  if (index < 0 || index >= sceneCountInBuildSettings()) return false;
  const std::string path = index < static_cast<int>(s.buildList.size()) ? s.buildList[index] : "";
  std::string unreadable;
  std::optional<std::string> text = readFile(path, &unreadable);
  std::string source = path;
  const AssetScope* assets = nullptr;
  if (!text && unreadable.empty()) {
    if (auto it = s.builtins.find(index); it != s.builtins.end()) {
      text = it->second;
      source = "built-in scene " + std::to_string(index);
      if (auto a = s.builtinAssets.find(index); a != s.builtinAssets.end()) {
        assets = &a->second;
        source += " of " + a->second.name;
      }
    }
  }
  bool ok = true;
  nlohmann::json doc;
  if (!text) {
    Log::error("cannot read scene " + std::to_string(index) + ": " +
               (unreadable.empty() ? path : unreadable));
    ok = false;
  } else {
    std::string why;
    doc = BoundedJson::parse(*text, &why);
    if (doc.is_discarded() || !doc.is_object()) {
      Log::error("scene " + source + " is not a JSON object" + (why.empty() ? "" : ": " + why));
      ok = false;
    }
  }
  std::string name = sceneName(index);
  if (ok && doc.contains("name") && doc["name"].is_string()) name = doc["name"];

  // The old scene goes first: its objects get onDisable/onDestroy before the new ones awake.
  std::unique_ptr<Scene> old = std::move(s.active);
  // In place before the old objects are destroyed: a hook that calls activeScene() would otherwise
  // dereference null.
  s.active = std::make_unique<Scene>(name, index);
  // A copy, so the loop does not depend on the scene's own list while roots are being destroyed.
  auto oldRoots = old->rootGameObjects();
  for (auto it = oldRoots.rbegin(); it != oldRoots.rend(); ++it)
    Engine::instance().destroyNow(**it);
  old.reset();

  if (ok) {
    // A copy: loading the scene may register others (a bundle loaded by an awake).
    const AssetScope scope = assets ? *assets : AssetScope{};
    auto roots = SceneBuilder::build(doc.value("objects", nlohmann::json::array()), source,
                                     assets ? &scope : nullptr);
    // All roots are added before any is woken, so the first root's awake can already find the last
    // one.
    for (auto& root : roots) s.active->addRoot(root);
    for (auto& root : roots) root->refreshActiveFromScene();
  }
  // Runs after a failed read or parse too, with the empty scene.
  if (s.onLoaded) s.onLoaded(*s.active);
  return ok;
}

void SceneManager::reset() {
  State& s = state();
  // scene_ is a plain pointer: a root still held elsewhere would be left pointing at a destroyed
  // scene.
  for (Scene* scene : {s.active.get(), s.survivors.get()}) {
    for (const auto& root : scene->roots_) root->scene_ = nullptr;
  }
  s.buildList.clear();
  s.builtins.clear();
  s.builtinAssets.clear();
  s.onLoaded = nullptr;
  s.loading = false;
  s.pending = -1;
  s.active = std::make_unique<Scene>("Untitled", -1);
  s.survivors = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

}  // namespace engine
