#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/AppConst.h"
#include "platform/PlatformTrace.h"
#include "tests/boot/HostFixture.h"

namespace platformtest {

// A booted game whose entry module defines `got` (a list the callbacks append to) and whose
// debug log is on, with the services' publishers added before the boot.
class PlatformTest : public hosttest::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    settings["logDevices"] = {"device-1"};
  }

  void bootWith(const std::string& entry) {
    standardGame("got = {}\nfunction note(s) got[#got+1] = s end\n" + entry);
    boot();
    ASSERT_TRUE(main() && main()->isStart);
  }

  void lua(const std::string& code) {
    auto r = rt().doString(code, "=test");
    ASSERT_TRUE(r.ok) << r.error;
  }
  static std::string got() {
    return rt().doString("return table.concat(got, ' ')", "=test").text().value_or("<none>");
  }

  // Every line of the trace file, parsed.
  static std::vector<nlohmann::json> trace() {
    std::vector<nlohmann::json> out;
    std::ifstream in(platform::PlatformTrace::path());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  static std::vector<nlohmann::json> traced(const std::string& call) {
    std::vector<nlohmann::json> out;
    for (auto& l : trace())
      if (l.value("call", "") == call) out.push_back(l);
    return out;
  }
};

}  // namespace platformtest
