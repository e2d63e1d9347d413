/*
 * Turns one script call into a social platform request, chosen by the type text. The two listing
 * types convert the answer to records, join their JSON into an array and pass it to the script
 * function named by the caller; the other types only log their outcome. Answers come later than
 * the call, so the lambdas copy the strings they need instead of referring to the caller's.
 */
#include "platform/gamecenter/XGameCenterWaper.h"

#include <vector>

#include "engine/Log.h"
#include "host/LuaEnvSingleton.h"
#include "platform/gamecenter/GameCenterManager.h"
#include "platform/gamecenter/GameCenterRecords.h"

namespace {

// The answer goes to the global named `call`, looked up when it arrives; a missing one fails
// there with the runtime's error, which the runtime logs.
void callScript(const std::string& call, const std::string& json) {
  // There may be no runtime by the time an answer arrives; the answer is then dropped.
  script::Runtime* rt = LuaEnvSingleton::current();
  if (!rt) return;
  rt->callGlobal(call, json);
}

}  // namespace

void XGameCenterWaper::doGameCenter(const std::string& type, const std::string& id,
                                    std::int32_t num, const std::string& call) {
  auto social = GameCenterManager::platform();
  if (type == "friend") {
    social->loadFriends([](bool ok, std::vector<platform::gamecenter::SocialUser> friends) {
      engine::Log::info("获取到好友：" + GameCenterText::boolean(ok));
      if (!ok) return;
      for (const auto& f : friends) engine::Log::info("* friend = " + f.description());
    });
    return;
  }
  // Friends are handled above this check, so they load without a sign-in. For the other types a
  // signed-out player ends the call silently, and the script function is not called.
  if (!social->localUserAuthenticated()) return;
  if (type == "achievement") {
    engine::Log::info("显示GameCenter成就面板");
    social->loadAchievements([call](std::vector<platform::gamecenter::SocialAchievement> list) {
      std::vector<std::string> objects;
      // An empty list still reaches the script, as "[]".
      for (const auto& a : list) {
        AchievementObj o{a.id, GameCenterText::date(a.lastReportedDate),
                         GameCenterText::number(a.percentCompleted),
                         GameCenterText::boolean(a.completed), GameCenterText::boolean(a.hidden)};
        objects.push_back(o.toJson());
      }
      std::string json = GameCenterText::array(objects);
      engine::Log::info("成就json：" + json);
      callScript(call, json);
    });
  } else if (type == "leaderboard") {
    engine::Log::info("显示GameCenter排行榜面板");
    social->loadScores(id, [call, id](std::vector<platform::gamecenter::SocialScore> list) {
      std::vector<std::string> objects;
      for (const auto& s : list) {
        // The record carries the board id that was asked for, and the 64-bit value travels as text
        // while the rank stays a number.
        ScoreObj o{s.rank, std::to_string(s.value), id, s.userID, GameCenterText::date(s.date)};
        objects.push_back(o.toJson());
      }
      std::string json = GameCenterText::array(objects);
      engine::Log::info("积分json：" + json);
      callScript(call, json);
    });
  } else if (type == "score") {
    engine::Log::info("上传GameCenter 积分： " + std::to_string(num) + "  " + id);
    social->reportScore(num, id, [](bool ok) {
      engine::Log::info("上传GameCenter 积分是否成功：" + GameCenterText::boolean(ok));
    });
  } else if (type == "progress") {
    engine::Log::info("上传GameCenter 成就:" + std::to_string(num) + "   " + id);
    // Here num is the percentage, so scripts can report whole percents only.
    social->reportProgress(id, num, [](bool ok) {
      engine::Log::info("上传GameCenter 成就是否成功：" + GameCenterText::boolean(ok));
    });
  }
}

void XGameCenterWaper::authenticateGameCenter(PlatformLoginCallback /*on_callback*/) {}

void XGoogleGameWaper::authenticateGoogle(XGameCenterWaper::PlatformLoginCallback /*on_callback*/) {
}
