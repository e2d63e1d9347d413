/*
 * Checks how a method table chooses a handler by name plus argument kinds, what text the error
 * carries when nothing matches, and that the test activity answers the methods of the native
 * contract. The first test drives a table directly. The other two go through TestActivity::call
 * with values built by hand or by sample(), then compare the error message or the kind of the
 * answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ActivityError.h"
#include "platform/ActivityMethodTable.h"
#include "platform/CustCallbackListener.h"
#include "platform/NativeContract.h"
#include "tests/platform/TestActivity.h"

namespace {

using platform::ActivityError;
using platform::ActivityMethodTable;
using platform::ActivityType;
using platform::ActivityValue;

ActivityValue sample(ActivityType type) {
  switch (type) {
    case ActivityType::Bool:
      return true;
    case ActivityType::Int:
      return std::int32_t{1};
    case ActivityType::String:
      return std::string("s");
    case ActivityType::Listener:
      return std::make_shared<platform::CustCallbackListener>();
    case ActivityType::None:
      break;
  }
  // Reached for None: the empty value, whose kind error texts print as void.
  return {};
}

TEST(ActivityMethodTableTest, MatchesOnNameAndArgumentKindsTogether) {
  ActivityMethodTable table;
  table.define("f", {ActivityType::Int}, [](auto&) -> ActivityValue { return std::string("int"); });
  table.define("f", {ActivityType::String},
               [](auto&) -> ActivityValue { return std::string("String"); });
  // Same name and same empty kind list as the next define, which must replace this one, so
  // invoking g answers "new".
  table.define("g", {}, [](auto&) -> ActivityValue { return std::string("old"); });
  table.define("g", {}, [](auto&) -> ActivityValue { return std::string("new"); });

  // The two lists hold 4 once as a number and once as text, so only the kind can decide which f
  // runs.
  std::vector<ActivityValue> intArg{std::int32_t{4}};
  std::vector<ActivityValue> stringArg{std::string("4")};
  std::vector<ActivityValue> noArgs;
  EXPECT_EQ(std::get<std::string>(table.invoke("f", intArg)), "int");
  EXPECT_EQ(std::get<std::string>(table.invoke("f", stringArg)), "String");
  EXPECT_EQ(std::get<std::string>(table.invoke("g", noArgs)), "new");

  // Removal takes a name and no kinds; the int form of f must be gone while g still answers.
  table.remove("f");
  EXPECT_THROW(table.invoke("f", intArg), ActivityError);
  EXPECT_EQ(std::get<std::string>(table.invoke("g", noArgs)), "new");
}

struct MissCase {
  const char* method;
  std::vector<ActivityValue> args;
  std::string message;
};

TEST(ActivityMethodTableTest, AMissingMethodNamesTheCallAsTheNativeSideSawIt) {
  platform::TestActivity activity;
  // The first row misses on the name. The second has a served name but one argument too many, so
  // the message has to show the kinds.
  const std::vector<MissCase> cases = {
      {"vor_get_info", {}, "no method vor_get_info() on the activity"},
      {"vor_getinfo", {std::int32_t{1}}, "no method vor_getinfo(int) on the activity"},
      {"vor_mi_login", {std::string("cb")}, "no method vor_mi_login(String) on the activity"},
      {"vor_call_android_set_vibrator",
       {true},
       "no method vor_call_android_set_vibrator(boolean) on the activity"},
      {"vor_ovm_ad_init",
       {sample(ActivityType::Listener), std::string("st")},
       "no method vor_ovm_ad_init(CustCallbackListener, String) on the activity"},
      {"vor_mi_exit", {ActivityValue{}}, "no method vor_mi_exit(void) on the activity"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    try {
      activity.call(c.method, c.args);
      ADD_FAILURE() << "served";
    } catch (const ActivityError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// The test activity must serve what the game's activity serves, answering the declared kind.
TEST(ActivityMethodTableTest, TestActivityServesEveryNativeMethod) {
  platform::TestActivity activity;
  for (const auto& m : platform::NativeContract::methods()) {
    SCOPED_TRACE(m.name);
    std::vector<ActivityValue> args;
    for (auto kind : m.params) args.push_back(sample(kind));
    ActivityValue result;
    // ASSERT leaves the test on a throw, so the comparison below never sees a result that was not
    // assigned.
    ASSERT_NO_THROW(result = activity.call(m.name, args));
    EXPECT_EQ(platform::activityTypeOf(result), m.result);
  }
}

}  // namespace
