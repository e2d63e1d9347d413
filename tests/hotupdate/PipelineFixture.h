#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "host/AppConst.h"
#include "hotupdate/ContentPublisher.h"
#include "hotupdate/UpdateMgr.h"
#include "platform/Activity.h"
#include "platform/DesktopActivity.h"
#include "resource/FileUtil.h"
#include "resource/Utils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NginxPeer.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TempDir.h"

namespace hotupdatetest {

using HotUpdate::PROGRESS_TAG;
using HotUpdate::UpdateMgr;

// What one run reported.
struct Reports {
  std::vector<std::pair<PROGRESS_TAG, UpdateMgr::ProgressPayload>> progress;
  std::vector<PROGRESS_TAG> completions;
  std::function<void(PROGRESS_TAG, const UpdateMgr::ProgressPayload&)> onProgress;

  std::size_t count(PROGRESS_TAG tag) const {
    return static_cast<std::size_t>(std::count_if(progress.begin(), progress.end(),
                                                  [tag](const auto& p) { return p.first == tag; }));
  }
};

// One nginx for the suite, serving a root in which every test has its own folder (its
// update server base address). A packaged directory, a writable directory and a deterministic
// engine per test; frames are stepped with a short real sleep while transfers run.
class PipelineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 200;

  static void SetUpTestSuite() {
    serverRoot_ = new lhtest::TempDir();
    nginxWork_ = new lhtest::TempDir();
    nginx_ = new NginxPeer(serverRoot_->path(), nginxWork_->path());
  }
  static void TearDownTestSuite() {
    delete nginx_;
    delete nginxWork_;
    delete serverRoot_;
    nginx_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(nginx_ && nginx_->started()) << "nginx did not start (is nginx-light installed?)";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    prefix_ = "/" + name + "/";
    server_ = serverRoot_->path() / name;
    std::filesystem::remove_all(server_);
    std::filesystem::create_directories(server_);
    fresh("1.0.0");
  }
  void TearDown() override {
    mgr.reset();
    engine::Engine::reset();
    platform::Activity::setCurrent(nullptr);
    AppConst::reset();
    Core::Resource::FileUtil::SetReadOnlyDirectory("");
    Core::Resource::FileUtil::SetWriteDirectory("");
  }

  // A new process, as far as the update is concerned: engine, settings, managers.
  void fresh(const std::string& appVersion, const std::string& buildCode = "7") {
    mgr.reset();
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::Application::configure({{"version", appVersion}});
    platform::Activity::setCurrent(std::make_shared<platform::DesktopActivity>(
        nlohmann::json{{"bundleVersionCode", buildCode}}));
    AppConst::reset();
    AppConst::isCanLog = true;
    AppConst::UpdateResUrl = nginx_->url(prefix_);
    AppConst::UpdateResUrl_mvd = nginx_->url(prefix_);
    Core::Resource::FileUtil::SetReadOnlyDirectory(app.root());
    Core::Resource::FileUtil::SetWriteDirectory(data.root());
    mgr = UpdateMgr::Instance();
  }

  // Publishes `files` as `version` to this test's server folder (and as the shipped content
  // when `ship`).
  void publish(std::int32_t version, const std::map<std::string, std::string>& files,
               const std::string& minVersion = "1.0.0.0", bool ship = false) {
    lhtest::TempDir content;
    for (const auto& [name, bytes] : files) content.write(name, bytes);
    HotUpdate::PublishOptions options;
    options.content = content.path();
    options.out = server_;
    options.version = version;
    options.minVersion = minVersion;
    if (ship) options.app = app.path();
    std::ostringstream log;
    std::string error;
    ASSERT_EQ(HotUpdate::ContentPublisher::publish(options, log, &error), 0) << error;
  }

  Reports& start(Reports& r) {
    mgr->startUpdate(
        [&r](PROGRESS_TAG tag, UpdateMgr::ProgressPayload payload) {
          r.progress.emplace_back(tag, payload);
          if (r.onProgress) r.onProgress(tag, payload);
        },
        [&r](PROGRESS_TAG tag) { r.completions.push_back(tag); });
    return r;
  }

  // Steps frames until the run has ended.
  bool finish() {
    return pumpUntil([this] { return !mgr->running(); });
  }
  static bool pumpUntil(const std::function<bool()>& done) {
    return lhtest::pumpUntil(done, kFrame);
  }

  // This test's requests to the server, relative to its base address.
  std::vector<std::string> requests() const {
    std::vector<std::string> out;
    for (const auto& path : nginx_->requests())
      if (path.rfind(prefix_, 0) == 0) out.push_back(path.substr(prefix_.size()));
    return out;
  }
  // Requests for files of the list (not the manifest or a list), by entry name + digest.
  std::vector<std::string> fileRequests() const {
    std::vector<std::string> out;
    for (const auto& path : requests())
      if (path != "v4/m_v_d" && path.rfind("info/vjbin", 0) != 0) out.push_back(path);
    return out;
  }

  // The writable list, decoded; empty when absent.
  HotUpdate::VersionList localList() const {
    const auto text = data.read("info/vjbin");
    if (text.empty()) return {};
    auto payload = UpdateMgr::binToString(text);
    if (!payload) return {};
    return HotUpdate::VersionList::fromJson(*payload).value_or(HotUpdate::VersionList{});
  }
  std::string localManifest() const {
    auto payload = UpdateMgr::binToString(data.read("v4/m_v_d"));
    return payload.value_or("");
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(data.path() / name); }

  static std::string md5(const std::string& bytes) { return Core::Resource::Utils::Md5(bytes); }

  static inline lhtest::TempDir* serverRoot_ = nullptr;
  static inline lhtest::TempDir* nginxWork_ = nullptr;
  static inline NginxPeer* nginx_ = nullptr;

  std::string prefix_;
  std::filesystem::path server_;
  lhtest::TempDir app;
  lhtest::TempDir data;
  std::shared_ptr<UpdateMgr> mgr;
};

}  // namespace hotupdatetest
