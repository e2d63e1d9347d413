#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "host/PersistentSingleton.h"

namespace Core::Resource {

// Loads a scene kept in its own bundle ("<abName lower case>.ab"), then switches the engine to
// it, reporting progress each frame from the call until the scene is active. One load at a time.
class ScenesManager : public Core::PersistentSingleton<ScenesManager> {
 public:
  using Params = std::vector<std::shared_ptr<engine::Object>>;

  std::shared_ptr<engine::AsyncOperation> async_operation;
  std::function<void(const Params&)> onloaded;
  std::function<void(double)> onProgress;
  Params ActionParams;
  bool isLoadingScene = false;

  void CreateScene(const std::string& abName, const std::string& sceneName,
                   std::function<void(const Params&)> loadedCallback,
                   std::function<void(double)> progressCallback, Params actionParams);

  void update() override;

 private:
  engine::Routine loadScene(std::string sceneName);
  void fail(const std::string& why);

  bool progressStarted_ = false;  // the load's first report (always 0) is made
};

}  // namespace Core::Resource
