#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "host/AppConst.h"
#include "hotupdate/UpdateMgr.h"
#include "resource/FileUtil.h"
#include "tests/support/TempDir.h"

namespace hotupdatetest {

// A packaged directory `app`, a writable directory `data`, and a clean engine stepping
// frames deterministically.
class LocalStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    AppConst::reset();
    Core::Resource::FileUtil::SetReadOnlyDirectory(app.root());
    Core::Resource::FileUtil::SetWriteDirectory(data.root());
    mgr = HotUpdate::UpdateMgr::Instance();
  }
  void TearDown() override {
    mgr.reset();
    engine::Engine::reset();
    AppConst::reset();
    Core::Resource::FileUtil::SetReadOnlyDirectory("");
    Core::Resource::FileUtil::SetWriteDirectory("");
  }

  static void write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Steps frames until `done` holds (the reads finish on worker threads); false after ~10 s.
  static bool runUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 10000; ++i) {
      engine::Engine::instance().step(1.0 / 30);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  lhtest::TempDir app;
  lhtest::TempDir data;
  std::shared_ptr<HotUpdate::UpdateMgr> mgr;
};

}  // namespace hotupdatetest
