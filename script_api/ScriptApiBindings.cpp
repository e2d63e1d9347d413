#include "script_api/ScriptApiBindings.h"

#include <memory>

#include "engine/GameObject.h"
#include "script/Class.h"
#include "script/Value.h"
#include "script_api/ScreenWaper.h"
#include "script_api/UIUtilsWaper.h"
#include "script_api/UtilsWaper.h"

namespace {

void publishUtils(script::Runtime& rt) {
  script::Class<UtilsWaper>(rt, "UtilsWaper", "Application control, device facts, files and more.")
      .function("QuitApplication", &UtilsWaper::QuitApplication,
                "Stops the scripts, resets the managers and quits.")
      .function("restartApp", &UtilsWaper::restartApp,
                {"Stops the scripts, resets the managers, destroys the objects named in the "
                 "'|'-separated list and boots again in the update scene.",
                 {"destroyGOStr"}})
      .function("LoadSceneInBuild", &UtilsWaper::LoadSceneInBuild,
                {"Loads the scene of that build index.", {"index"}})
      .function("SetTargetFrameRate", &UtilsWaper::SetTargetFrameRate,
                {"Sets the engine's target frame rate.", {"tF"}})
      .function("isEditor", &UtilsWaper::isEditor, "Always false.")
      .function("getSystemType", &UtilsWaper::getSystemType, "The platform name, \"android\".")
      .function("getLaunchCount", &UtilsWaper::getLaunchCount,
                "Launches of this installation, this one included.")
      .function("getMVDVersion", &UtilsWaper::getMVDVersion, "The local content version.")
      .function("getDeviceID", &UtilsWaper::getDeviceID, "The device's unique identifier.")
      .function("getLaunchTimeStamp", &UtilsWaper::getLaunchTimeStamp,
                "Milliseconds since launch (32-bit).")
      .function("getCurrentTimeStamp", &UtilsWaper::getCurrentTimeStamp,
                "Milliseconds since 1970-01-01 UTC, a whole number.")
      .function("getBatteryLevel", &UtilsWaper::getBatteryLevel,
                "Battery charge in whole percent; -100 when unknown.")
      .function("getLocaleInfo", &UtilsWaper::getLocaleInfo,
                "JSON with countryCode and languageCode, from the activity.")
      .function("getBundleVersionCore", &UtilsWaper::getBundleVersionCore,
                "The build's version code, from the activity.")
      .function("canOpenURL", &UtilsWaper::canOpenURL,
                {"Whether the activity can open the address.", {"urlStr"}})
      .function("isRootSystem", &UtilsWaper::isRootSystem, "Whether the device is rooted.")
      .function("setVibrator", &UtilsWaper::setVibrator,
                {"A vibration of the given feedback type.", {"feedbacktype"}})
      .function("joinQGroup", &UtilsWaper::joinQGroup,
                {"Opens the chat group page.", {"groupUin", "key"}})
      .function("readFileString", &UtilsWaper::readFileString,
                {"Reads the file (writable copy first) and calls the global function "
                 "`callbackStr` with its text.",
                 {"fileName", "callbackStr"}})
      .function("readFileBytes", &UtilsWaper::readFileBytes,
                {"Reads the file and calls the global function `callbackStr` with the number "
                 "of bytes read.",
                 {"fileName", "callbackStr"}})
      .function("generateMd5", &UtilsWaper::generateMd5,
                {"MD5 of the text as 32 lowercase hex digits.", {"sourceStr"}})
      .function("GetStringByteLength", &UtilsWaper::GetStringByteLength,
                {"Length of the text in UTF-8 bytes.", {"tStr"}})
      .function("CompressGZib", &UtilsWaper::CompressGZib,
                {"gzip compression; nil on failure.", {"inData"}})
      .function("DecompressGZib", &UtilsWaper::DecompressGZib,
                {"gzip decompression; nil on failure.", {"inData"}})
      .function("CopyToSysBuffer", &UtilsWaper::CopyToSysBuffer,
                {"Puts the text on the system clipboard.", {"str"}})
      .function("pingServer", &UtilsWaper::pingServer,
                {"Does nothing; the callback is never called.", {"ip", "callback"}})
      .function("isNull", [](script::NullCheck v) { return v.isNull; },
                {"True for nil and for a destroyed engine object.", {"obj"}})
      .function(
          "FindChildren", &UtilsWaper::FindChildren,
          {"The first of `go` and its active descendants named `name`, or nil.", {"go", "name"}})
      .function("setLayer", &UtilsWaper::setLayer,
                {"Sets the layer of `go` and its active descendants.", {"go", "layer"}})
      .function(
          "GetColorByHexCol", &UtilsWaper::GetColorByHexCol,
          {"An HTML colour text (#RRGGBB...) as a colour; (0, 0, 0, 0) when unreadable.", {"hStr"}})
      .function("SetDeviceVibrate", &UtilsWaper::SetDeviceVibrate,
                "One default vibration of the handset.")
      .function("DrawLine", &UtilsWaper::DrawLine,
                {"A debug line in the development view for `duration` seconds.",
                 {"sx", "sy", "sz", "ex", "ey", "ez", "color", "duration"}})
      .function("DrawCircle", &UtilsWaper::DrawCircle,
                {"A debug circle in the horizontal plane through p.",
                 {"p", "radius", "color", "duration"}});
}

void publishScreenAndUi(script::Runtime& rt) {
  script::Class<UIUtilsWaper>(rt, "UIUtilsWaper", "UI layout rebuilds.")
      .function("set_recttrans_dirty", &UIUtilsWaper::set_recttrans_dirty,
                {"Rebuilds the rectangle's layout at the end of the frame.", {"rect_trans"}})
      .function("force_rebuild_layout", &UIUtilsWaper::force_rebuild_layout,
                {"Rebuilds the rectangle's layout now.", {"rect_trans"}});
  script::Class<ScreenWaper>(rt, "ScreenWaper", "Screen geometry in pixels.")
      .function("GetKeyBoardRect", &ScreenWaper::GetKeyBoardRect,
                "(width, height) covered by the soft keyboard; (0, 0) off Android.")
      .function("getSafeArea", &ScreenWaper::getSafeArea, "The screen's safe area.")
      .function("getWindowArea", &ScreenWaper::getWindowArea, "(0, 0, width, height).")
      .function("getScreenArea", &ScreenWaper::getScreenArea, "(0, 0, width, height).");
}

}  // namespace

void publishScriptUtilities(script::Runtime& rt) {
  publishUtils(rt);
  publishScreenAndUi(rt);
}
