/*
 * Gives tests a clean start from process-wide state: SetUp resets the engine and settings, points
 * FileUtil at two temporary directories and only then fetches the update manager. TearDown undoes
 * this, so no directory setting outlives a test.
 */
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
#include "tests/support/PumpUntil.h"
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
    // The fixture's reference to the manager goes first, while the engine and the directories it
    // was used with are still in place.
    mgr.reset();
    engine::Engine::reset();
    AppConst::reset();
    Core::Resource::FileUtil::SetReadOnlyDirectory("");
    Core::Resource::FileUtil::SetWriteDirectory("");
  }

  lhtest::TempDir app;
  lhtest::TempDir data;
  std::shared_ptr<HotUpdate::UpdateMgr> mgr;
};

}  // namespace hotupdatetest
