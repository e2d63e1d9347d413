#include "script_api/ScriptApiBindings.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bind/ComponentClasses.h"
#include "engine/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "script/Class.h"
#include "script/Value.h"
#include "script_api/EventListenerWaper.h"
#include "script_api/EventTriggerListener.h"
#include "script_api/FadeWaper.h"
#include "script_api/InputWaper.h"
#include "script_api/LeanTapWaper.h"
#include "script_api/ScreenWaper.h"
#include "script_api/TouchManager.h"
#include "script_api/TweenExtend.h"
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

// The event data listeners receive, unless the engine's own bindings publish them already.
void publishEventData(script::Runtime& rt) {
  using engine::BaseEventData;
  using engine::PointerEventData;
  if (!rt.registry().find(script::typeKey<BaseEventData>()))
    script::Class<BaseEventData>(rt, "Engine.EventSystems.BaseEventData", "A UI event.")
        .property(
            "selectedObject", [](BaseEventData& d) { return std::weak_ptr(d.selectedObject()); },
            "The UI's selected object.")
        .method("Use", &BaseEventData::use, "Marks the event as used.")
        .readonly("used", &BaseEventData::used, "The event was used.");
  if (!rt.registry().find(script::typeKey<PointerEventData>()))
    script::Class<PointerEventData>(rt, "Engine.EventSystems.PointerEventData",
                                    "A pointer's UI event.")
        .base<BaseEventData>()
        .readonly("pointerId", &PointerEventData::pointerId, "Finger id; -1 the mouse.")
        .readonly("position", &PointerEventData::position, "Screen position, pixels.")
        .readonly("delta", &PointerEventData::delta, "Movement since the last event.")
        .readonly("pressPosition", &PointerEventData::pressPosition, "Where the press began.")
        .readonly("clickCount", &PointerEventData::clickCount, "Clicks in a row.")
        .readonly("dragging", &PointerEventData::dragging, "A drag is under way.")
        .property(
            "pointerPress", [](PointerEventData& d) { return std::weak_ptr(d.pointerPress); },
            "The object the press went to.")
        .property(
            "pointerEnter", [](PointerEventData& d) { return std::weak_ptr(d.pointerEnter); },
            "The object the pointer is over.");
}

void publishListeners(script::Runtime& rt) {
  using L = EventTriggerListener;
  ComponentClasses::publish<L>(rt, "EventTriggerListener",
                               "Script callbacks per UI pointer event, with a long press.")
      .function("Get",
                [](engine::GameObject& go, std::optional<bool> only) {
                  return std::weak_ptr<L>(L::Get(go, only.value_or(false)));
                },
                {"The listener on `go`, attached unless `only_get`.", {"go", "only_get"}})
      .field("ThresholdClickPress", &L::ThresholdClickPress,
             "Seconds of holding before a press becomes a long press.")
      .field("_press_execute_duraction", &L::_press_execute_duraction,
             "Long-press callbacks run every this many frames.")
      .property(
          "SendEventTarget", [](L& l) { return std::weak_ptr(l.SendEventTarget()); },
          [](L& l, std::shared_ptr<engine::GameObject> t) { l.setSendEventTarget(t); },
          "Every event is also sent to this object as a click.")
      .property("IsTouchDown", &L::IsTouchDown, "A pointer is down on the object.")
      .property("IsPressed", &L::IsPressed, "A long press has started.");

  using W = EventListenerWaper;
  const std::vector<std::string> goCb{"go", "callBack"};
  const std::vector<std::string> goOnly{"go"};
  script::Class<W>(rt, "EventListenerWaper", "UI event listeners for scripts.")
      .function("RemoveListener", &W::RemoveListener, {"Destroys the listener.", goOnly})
      .function("SetSendEventTarget", &W::SetSendEventTarget,
                {"Forwards every event to `target` as a click.", {"go", "target"}})
      .function("SetOnPressedListener", &W::SetOnPressedListener,
                {"Adds a long-press callback.", goCb})
      .function("RemoveOnPressedListener", &W::RemoveOnPressedListener,
                {"Drops every long-press callback.", goOnly})
      .function("SetOnClickListener", &W::SetOnClickListener, {"Adds a click callback.", goCb})
      .function("RemoveOnClickListener", &W::RemoveOnClickListener,
                {"Drops every click callback, or (all false) the last one added.", {"go", "all"}})
      .function("setOnUpListener", &W::setOnUpListener, {"Adds a pointer-up callback.", goCb})
      .function("RemoveOnUpListener", &W::RemoveOnUpListener, {"Drops them all.", goOnly})
      .function("setOnDownListener", &W::setOnDownListener, {"Adds a pointer-down callback.", goCb})
      .function("RemoveOnDownListener", &W::RemoveOnDownListener, {"Drops them all.", goOnly})
      .function("setOnDragListener", &W::setOnDragListener, {"Adds a drag callback.", goCb})
      .function("RemoveOnDragListener", &W::RemoveOnDragListener, {"Drops them all.", goOnly})
      .function("SetOnEnterListener", &W::SetOnEnterListener,
                {"Adds a pointer-enter callback.", goCb})
      .function("RemoveOnEnterListener", &W::RemoveOnEnterListener, {"Drops them all.", goOnly})
      .function("SetOnExitListener", &W::SetOnExitListener, {"Adds a pointer-exit callback.", goCb})
      .function("RemoveOnExitListener", &W::RemoveOnExitListener, {"Drops them all.", goOnly})
      .function("SetOnSelectListener", &W::SetOnSelectListener, {"Adds a select callback.", goCb})
      .function("RemoveOnSelectListener", &W::RemoveOnSelectListener, {"Drops them all.", goOnly})
      .function("SetOnBeginDragListener", &W::SetOnBeginDragListener,
                {"Adds a begin-drag callback.", goCb})
      .function("RemoveOnBeginDragListener", &W::RemoveOnBeginDragListener,
                {"Drops them all.", goOnly})
      .function("SetOnEndDragListener", &W::SetOnEndDragListener,
                {"Adds an end-drag callback.", goCb})
      .function("RemoveOnEndDragListener", &W::RemoveOnEndDragListener, {"Drops them all.", goOnly})
      .function("SetOnDeSelectListener", &W::SetOnDeSelectListener,
                {"Adds a deselect callback.", goCb})
      .function("SetOnRectTransformRebuild", &W::SetOnRectTransformRebuild,
                {"Adds a callback for size changes of the object's rectangle.", {"go", "callback"}})
      .function("RemoveOnRectTransformRebuildListener", &W::RemoveOnRectTransformRebuildListener,
                {"Drops them all.", goOnly})
      .function("SetEventSystemSelected", &W::SetEventSystemSelected,
                {"Makes `go` the UI's selected object.", {"go", "eventData"}});

  script::Class<TouchManager>(rt, "TouchManager",
                              "Forwards the first touch away from the UI to script globals.")
      .constructor<>("A manager; call Init, then Update every frame.")
      .field("lastPosition", &TouchManager::lastPosition, "The last began or moved position.")
      .method("Init", &TouchManager::Init,
              "Reads onTouchBegin_lua, onTouchMove_lua and onTouchEnd_lua.")
      .method("Update", &TouchManager::Update, "Processes the touches once.")
      .method("GetTouchCount", &TouchManager::GetTouchCount, "Touches on the screen.")
      .method("OnTouchBegin", &TouchManager::OnTouchBegin, {"Calls onTouchBegin_lua.", {"pos"}})
      .method("OnTouchMove", &TouchManager::OnTouchMove, {"Calls onTouchMove_lua.", {"pos"}})
      .method("OnTouchEnd", &TouchManager::OnTouchEnd, {"Calls onTouchEnd_lua.", {"pos"}});
}

void publishFades(script::Runtime& rt) {
  using C32 = FadeWaper::Color32;
  ComponentClasses::publish<FadeWaper>(rt, "FadeWaper", "Smoothstep fades of one value each.")
      .staticProperty(
          "Instance", [] { return std::weak_ptr<FadeWaper>(FadeWaper::Instance()); },
          "The scene's fader, made when there is none.")
      .method("FadeCameraVortex", &FadeWaper::FadeCameraVortex,
              {"Fades the twist angle of the camera's vortex effect.",
               {"camera", "duration", "source", "target"}})
      .method(
          "FadeToFloat", &FadeWaper::FadeToFloat,
          {"Fades a material float.", {"material", "floatName", "duration", "source", "target"}})
      .method("FadeToColor",
              [](FadeWaper& f, std::shared_ptr<FadeMaterial> m, std::string name, float duration,
                 std::vector<std::int32_t> source, std::vector<std::int32_t> target) {
                auto to32 = [](const std::vector<std::int32_t>& v) {
                  auto ch = [&v](std::size_t i, std::int32_t d) {
                    return static_cast<std::uint8_t>(std::clamp(i < v.size() ? v[i] : d, 0, 255));
                  };
                  return C32{ch(0, 0), ch(1, 0), ch(2, 0), ch(3, 255)};
                };
                f.FadeToColor(m, name, duration, to32(source), to32(target));
              },
              {"Fades a material colour between 8-bit colours {r, g, b, a}.",
               {"material", "colorName", "duration", "source", "target"}})
      .method("FadeColor", &FadeWaper::FadeColor,
              {"Fades a material colour, then sets it back to `source`.",
               {"material", "colorName", "duration", "source", "target"}})
      .method("FadeColorImage", &FadeWaper::FadeColorImage,
              {"Fades an image's colour, then sets it back to `source`.",
               {"image", "duration", "source", "target"}});

  ComponentClasses::publish<TweenExtend>(rt, "TweenExtend",
                                         "A press or entrance effect of a UI element.")
      .value("Scale", TweenExtend::Scale, "Shrinks while pressed.")
      .value("Color", TweenExtend::Color, "Colour entrance effect.")
      .value("AnchorPos", TweenExtend::AnchorPos, "Position entrance effect.")
      .method("TransitionIn", &TweenExtend::TransitionIn, "Shrinks to the pressed scale.")
      .method("TransitionOut", &TweenExtend::TransitionOut, "Grows back to the normal scale.")
      .property(
          "MyRectTrans", [](TweenExtend& t) { return std::weak_ptr(t.MyRectTrans()); },
          "The target's rectangle.");
}

void publishLeanTap(script::Runtime& rt) {
  script::Class<LeanTapWaper>(rt, "LeanTapWaper", "Taps of the touch-gesture package.")
      .function(
          "Get_Finger_Tap",
          [](bool nid_find) {
            return std::weak_ptr<engine::FingerTap>(LeanTapWaper::Get_Finger_Tap(nid_find));
          },
          {"The finger-tap component of \"LeanTap\" (looked up when `nid_find`).", {"nid_find"}})
      .function("Add_Tap_Listener", &LeanTapWaper::Add_Tap_Listener,
                {"Calls on_taped(world, screen) for each tap, world being `finger_dis` in front "
                 "of the main camera.",
                 {"on_taped", "finger_dis"}})
      .function("Remove_Tap_listeners", &LeanTapWaper::Remove_Tap_listeners,
                "Drops every tap listener.");
}

void publishInput(script::Runtime& rt) {
  const std::vector<std::string> name{"name"};
  script::Class<InputWaper>(rt, "InputWaper", "The engine's named input queries.")
      .function("GetAxis", &InputWaper::GetAxis, {"The axis value, -1 to 1.", name})
      .function("GetButtonDown", &InputWaper::GetButtonDown,
                {"The virtual button went down this frame.", name})
      .function("GetButtonUp", &InputWaper::GetButtonUp, {"It went up this frame.", name})
      .function("GetButton", &InputWaper::GetButton, {"It is held.", name})
      .function("GetKey", &InputWaper::GetKey, {"The key is held.", name})
      .function("GetKeyDown", &InputWaper::GetKeyDown, {"The key went down this frame.", name})
      .function("GetKeyUp", &InputWaper::GetKeyUp, {"The key went up this frame.", name});
}

}  // namespace

void publishScriptUtilities(script::Runtime& rt) {
  publishUtils(rt);
  publishScreenAndUi(rt);
  publishEventData(rt);
  publishListeners(rt);
  publishInput(rt);
  publishFades(rt);
  publishLeanTap(rt);
}
