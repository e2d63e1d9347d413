// Runs one update without a screen, as the host would at launch, and exits with its outcome:
//   update_driver --app APP_DIR --data DATA_DIR --url BASE [--fps N]
// 0 UpdateOk, 3 NotNetwork (run ended), 4 ReInstall, 5 UploadLua, 2 bad arguments. One line per
// report on stdout. And the server side:
//   update_driver publish CONTENT_DIR SERVER_DIR VERSION [APP_DIR]
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "host/AppConst.h"
#include "hotupdate/ContentPublisher.h"
#include "hotupdate/UpdateMgr.h"
#include "platform/Activity.h"
#include "platform/DesktopActivity.h"
#include "resource/FileUtil.h"

using HotUpdate::PROGRESS_TAG;
using HotUpdate::UpdateMgr;

namespace {

// argv[1] is the word "publish", so the operands start at 2; three required ones make argc at
// least 5, and a sixth entry is APP_DIR. The publisher's log and the error text both go to stderr.
int publish(int argc, char** argv) {
  if (argc < 5) return 2;
  HotUpdate::PublishOptions options;
  options.content = argv[2];
  options.out = argv[3];
  options.version = std::stoi(argv[4]);
  options.minVersion = "1.0.0.0";
  if (argc > 5) options.app = argv[5];
  std::string error;
  const int rc = HotUpdate::ContentPublisher::publish(options, std::cerr, &error);
  if (rc != 0) std::cerr << error << "\n";
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "publish") return publish(argc, argv);
  std::string app, data, url;
  int fps = 30;
  // Arguments are taken in pairs. A last key without a value is never read past the end of argv; a
  // trailing "--url" leaves url empty and ends in the usage text.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const std::string value = argv[i + 1];
    if (key == "--app")
      app = value;
    else if (key == "--data")
      data = value;
    else if (key == "--url")
      url = value;
    else if (key == "--fps")
      fps = std::stoi(value);
    else
      return 2;
  }
  if (app.empty() || data.empty() || url.empty()) {
    std::cerr << "usage: update_driver --app APP_DIR --data DATA_DIR --url BASE [--fps N]\n";
    return 2;
  }
  engine::Application::configure({{"version", "1.0.0"}, {"targetFrameRate", fps}}, {data, app});
  platform::Activity::setCurrent(
      std::make_shared<platform::DesktopActivity>(nlohmann::json{{"bundleVersionCode", "1"}}));
  Core::Resource::FileUtil::SetReadOnlyDirectory(app + "/");
  Core::Resource::FileUtil::SetWriteDirectory(data + "/");
  // One base address serves both the resources and the manifest.
  AppConst::UpdateResUrl = url;
  AppConst::UpdateResUrl_mvd = url;

  // -1 means no outcome yet. The callbacks replace it, and the first value of 0 or more asks the
  // loop to quit.
  int code = -1;
  auto mgr = UpdateMgr::Instance();
  mgr->startUpdate(
      [&code, &mgr](PROGRESS_TAG tag, UpdateMgr::ProgressPayload payload) {
        std::printf("progress %d", static_cast<int>(tag));
        if (payload)
          std::printf(" %lld %lld", static_cast<long long>((*payload)[0]),
                      static_cast<long long>((*payload)[1]));
        std::printf("\n");
        if (tag == PROGRESS_TAG::ReInstall) code = 4;
        if (tag == PROGRESS_TAG::UploadLua) code = 5;
        // NotNetwork can also be reported while the run goes on, so it counts as the outcome only
        // once the manager has stopped.
        if (tag == PROGRESS_TAG::NotNetwork && !mgr->running()) code = 3;
        if (code >= 0) engine::Engine::instance().requestQuit();
      },
      [&code](PROGRESS_TAG) {
        std::printf("UpdateOk\n");
        code = 0;
        engine::Engine::instance().requestQuit();
      });
  engine::Engine::instance().run();
  std::fflush(stdout);
  // The callbacks refer to code and mgr on this stack frame, so both must last until run() has
  // returned.
  mgr.reset();
  engine::Engine::reset();
  // A loop that ends without an outcome exits with 1, which none of the update results uses.
  return code < 0 ? 1 : code;
}
