#include "script_api/ScriptApiBindings.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bind/ComponentClasses.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/EventSystem.h"
#include "script/ArrayView.h"
#include "script/Class.h"
#include "script/Value.h"
#include "script_api/AnimationInterface.h"
#include "script_api/AudioWaper.h"
#include "script_api/CameraWaper.h"
#include "script_api/EffectInterface.h"
#include "script_api/EnableBrokenInterface.h"
#include "script_api/EventListenerWaper.h"
#include "script_api/EventTriggerListener.h"
#include "script_api/FadeWaper.h"
#include "script_api/InputWaper.h"
#include "script_api/LanguageInterface.h"
#include "script_api/LeanTapWaper.h"
#include "script_api/LocalizationUIManagerWraper.h"
#include "script_api/QualityManager.h"
#include "script_api/RaycastWaper.h"
#include "script_api/ScreenWaper.h"
#include "script_api/SelectableInterface.h"
#include "script_api/StandardEffectsWraper.h"
#include "script_api/TouchManager.h"
#include "script_api/TweenExtend.h"
#include "script_api/UIUtilsWaper.h"
#include "script_api/UtilsWaper.h"

// Declared ahead because publishScriptUtilities calls it before its definition at the end. Both
// sit outside the unnamed namespaces; a definition moved inside one would be a different function
// with internal linkage.
void publishRaycastsAndCameras(script::Runtime& rt);

namespace {

void publishUtils(script::Runtime& rt) {
  script::Class<UtilsWaper>(rt, "UtilsWaper", "Application control, device facts, files and more.")
      .function("QuitApplication", &UtilsWaper::QuitApplication,
                {"Stops the scripts, resets the managers and quits; with a code (0 to 255), "
                 "the process exits with it.",
                 {"code"}})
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
                {"Does nothing; the callback is never called.", {"ip", "callback(ip, ms)"}})
      .function("isNull", [](script::NullCheck v) { return v.isNull; },
                {"True for nil and for a destroyed engine object.", {"obj"}})
      .function(
          "FindChildren", &UtilsWaper::FindChildren,
          {"The first of `go` and its active descendants named `name`, or nil.", {"go", "name"}})
      .function("setLayer", &UtilsWaper::setLayer,
                {"Sets the layer of `go` and its active descendants.", {"go", "layer"}})
      .function("SetUIEffectEnabled",
                [](std::shared_ptr<engine::GameObject> obj, bool value) {
                  UtilsWaper::SetUIEffectEnabled(obj, value);
                },
                {"Enables or disables every UI effect on the object and below it, inactive ones "
                 "too; nil does nothing.",
                 {"obj", "value"}})
      .function("SetUIEffectEnabled",
                [](std::shared_ptr<engine::Component> cpnt, bool value) {
                  UtilsWaper::SetUIEffectEnabled(cpnt, value);
                },
                {"The same from a component of the object.", {"cpnt", "value"}})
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
  // The pair differs in timing. After the first, sizes read later in the same frame can still be
  // the old ones, which suits several changes in a row; the second is for a caller that needs the
  // new size at once.
  script::Class<UIUtilsWaper>(rt, "UIUtilsWaper", "UI layout rebuilds.")
      .function("set_recttrans_dirty", &UIUtilsWaper::set_recttrans_dirty,
                {"Rebuilds the rectangle's layout at the end of the frame.", {"rect_trans"}})
      .function("force_rebuild_layout", &UIUtilsWaper::force_rebuild_layout,
                {"Rebuilds the rectangle's layout now.", {"rect_trans"}});
  // getScreenArea simply returns getWindowArea, so the two agree: a 1334 by 750 screen gives (0,
  // 0, 1334, 750) from both. GetKeyBoardRect returns (0, 0), so a layout that subtracts the
  // covered height keeps its full size.
  script::Class<ScreenWaper>(rt, "ScreenWaper", "Screen geometry in pixels.")
      .function("GetKeyBoardRect", &ScreenWaper::GetKeyBoardRect,
                "(width, height) covered by the soft keyboard; (0, 0) off Android.")
      .function("getSafeArea", &ScreenWaper::getSafeArea, "The screen's safe area.")
      .function("getWindowArea", &ScreenWaper::getWindowArea, "(0, 0, width, height).")
      .function("getScreenArea", &ScreenWaper::getScreenArea, "(0, 0, width, height).");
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
  const std::vector<std::string> goEventCb{"go", "callBack(eventData)"};
  const std::vector<std::string> goOnly{"go"};
  script::Class<W>(rt, "EventListenerWaper", "UI event listeners for scripts.")
      .function("RemoveListener", &W::RemoveListener, {"Destroys the listener.", goOnly})
      .function("SetSendEventTarget", &W::SetSendEventTarget,
                {"Forwards every event to `target` as a click.", {"go", "target"}})
      .function("SetOnPressedListener", &W::SetOnPressedListener,
                {"Adds a long-press callback.", goCb})
      .function("RemoveOnPressedListener", &W::RemoveOnPressedListener,
                {"Drops every long-press callback.", goOnly})
      .function("SetOnClickListener", &W::SetOnClickListener, {"Adds a click callback.", goEventCb})
      .function("RemoveOnClickListener", &W::RemoveOnClickListener,
                {"Drops every click callback, or (all false) the last one added.", {"go", "all"}})
      .function("setOnUpListener", &W::setOnUpListener, {"Adds a pointer-up callback.", goEventCb})
      .function("RemoveOnUpListener", &W::RemoveOnUpListener, {"Drops them all.", goOnly})
      .function("setOnDownListener", &W::setOnDownListener,
                {"Adds a pointer-down callback.", goEventCb})
      .function("RemoveOnDownListener", &W::RemoveOnDownListener, {"Drops them all.", goOnly})
      .function("setOnDragListener", &W::setOnDragListener, {"Adds a drag callback.", goEventCb})
      .function("RemoveOnDragListener", &W::RemoveOnDragListener, {"Drops them all.", goOnly})
      .function("SetOnEnterListener", &W::SetOnEnterListener,
                {"Adds a pointer-enter callback.", goEventCb})
      .function("RemoveOnEnterListener", &W::RemoveOnEnterListener, {"Drops them all.", goOnly})
      .function("SetOnExitListener", &W::SetOnExitListener,
                {"Adds a pointer-exit callback.", goEventCb})
      .function("RemoveOnExitListener", &W::RemoveOnExitListener, {"Drops them all.", goOnly})
      .function("SetOnSelectListener", &W::SetOnSelectListener,
                {"Adds a select callback.", goEventCb})
      .function("RemoveOnSelectListener", &W::RemoveOnSelectListener, {"Drops them all.", goOnly})
      .function("SetOnBeginDragListener", &W::SetOnBeginDragListener,
                {"Adds a begin-drag callback.", goEventCb})
      .function("RemoveOnBeginDragListener", &W::RemoveOnBeginDragListener,
                {"Drops them all.", goOnly})
      .function("SetOnEndDragListener", &W::SetOnEndDragListener,
                {"Adds an end-drag callback.", goEventCb})
      .function("RemoveOnEndDragListener", &W::RemoveOnEndDragListener, {"Drops them all.", goOnly})
      .function("SetOnDeSelectListener", &W::SetOnDeSelectListener,
                {"Adds a deselect callback.", goEventCb})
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

// An 8-bit colour {r, g, b, a} from a script list; missing channels are 0, alpha 255.
FadeWaper::Color32 color32(const std::vector<std::int32_t>& v) {
  // i is the channel's place in the list, d the value used when the list ends before it.
  auto ch = [&v](std::size_t i, std::int32_t d) {
    // The limit has to come before the cast, which alone would keep just the low 8 bits: 300 would
    // become 44 and -5 would become 251, instead of 255 and 0.
    return static_cast<std::uint8_t>(std::clamp(i < v.size() ? v[i] : d, 0, 255));
  };
  // Alpha falls back to 255 so that a list of three channels is opaque: {10, 20, 30} gives (10,
  // 20, 30, 255), and an empty list gives opaque black. Entries after the fourth are not read.
  return {ch(0, 0), ch(1, 0), ch(2, 0), ch(3, 255)};
}

void publishFades(script::Runtime& rt) {
  ComponentClasses::publish<FadeWaper>(rt, "FadeWaper", "Smoothstep fades of one value each.")
      .staticProperty(
          "Instance", [] { return std::weak_ptr<FadeWaper>(FadeWaper::Instance()); },
          "The scene's fader, made when there is none.")
      .method("FadeCameraVortex",
              [](FadeWaper& f, std::shared_ptr<engine::Camera> camera, float duration, float source,
                 float target) { f.FadeCameraVortex(camera, duration, source, target); },
              {"Fades the twist angle of the camera's vortex effect.",
               {"camera", "duration", "source", "target"}})
      .method(
          "FadeCameraVortex",
          [](FadeWaper& f, std::shared_ptr<engine::GameObject> camera, float duration, float source,
             float target) { f.FadeCameraVortex(camera, duration, source, target); },
          {"The same, given the camera's object.", {"camera", "duration", "source", "target"}})
      .method(
          "FadeToFloat",
          [](FadeWaper& f, std::shared_ptr<FadeMaterial> m, std::string name, float duration,
             float source, float target) { f.FadeToFloat(m, name, duration, source, target); },
          {"Fades a material float.", {"material", "floatName", "duration", "source", "target"}})
      .method(
          "FadeToFloat",
          [](FadeWaper& f, std::shared_ptr<engine::Material> m, std::string name, float duration,
             float source, float target) { f.FadeToFloat(m, name, duration, source, target); },
          {"Fades a float of an engine material.",
           {"material", "floatName", "duration", "source", "target"}})
      .method("FadeToColor",
              [](FadeWaper& f, std::shared_ptr<FadeMaterial> m, std::string name, float duration,
                 std::vector<std::int32_t> source, std::vector<std::int32_t> target) {
                f.FadeToColor(m, name, duration, color32(source), color32(target));
              },
              {"Fades a material colour between 8-bit colours {r, g, b, a}.",
               {"material", "colorName", "duration", "source", "target"}})
      .method(
          "FadeToColor",
          [](FadeWaper& f, std::shared_ptr<engine::Material> m, std::string name, float duration,
             std::vector<std::int32_t> source, std::vector<std::int32_t> target) {
            f.FadeToColor(m, name, duration, color32(source), color32(target));
          },
          {"Fades a colour of an engine material between 8-bit colours {r, g, b, a}.",
           {"material", "colorName", "duration", "source", "target"}})
      .method("FadeColor",
              [](FadeWaper& f, std::shared_ptr<FadeMaterial> m, std::string name, float duration,
                 engine::Color source,
                 engine::Color target) { f.FadeColor(m, name, duration, source, target); },
              {"Fades a material colour, then sets it back to `source`.",
               {"material", "colorName", "duration", "source", "target"}})
      .method("FadeColor",
              [](FadeWaper& f, std::shared_ptr<engine::Material> m, std::string name,
                 float duration, engine::Color source,
                 engine::Color target) { f.FadeColor(m, name, duration, source, target); },
              {"Fades a colour of an engine material, then sets it back to `source`.",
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
                 {"on_taped(world, screen)", "finger_dis"}})
      .function("Remove_Tap_listeners", &LeanTapWaper::Remove_Tap_listeners,
                "Drops every tap listener.");
}

// The Down and Up queries are true in the frame of the change, the plain ones as long as the key
// or button is held, so a script that asks less often than once a frame can miss a Down or an Up.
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
  publishRaycastsAndCameras(rt);
  publishUtils(rt);
  publishScreenAndUi(rt);
  publishListeners(rt);
  publishInput(rt);
  publishFades(rt);
  publishLeanTap(rt);
}

namespace {

using engine::Vector2;
using engine::Vector3;
using ObjectRef = std::weak_ptr<engine::GameObject>;

void publishRaycasts(script::Runtime& rt) {
  // The slots reach this runtime's scripts as one array object, made on first use, so that
  // every hit hands back the same object (r1 == r2, and usable as one table key).
  auto slots = [&rt, cached = std::make_shared<script::Value>()]() {
    if (cached->isNil()) {
      lua_State* L = rt.state();
      script::Stack<script::ArrayView<script::Value>>::push(
          L, script::ArrayView<script::Value>(RaycastWaper::returnValues()));
      *cached = script::Value::fromStack(L, -1);
      lua_pop(L, 1);
    }
    return *cached;
  };
  script::Class<RaycastWaper>(rt, "RaycastWaper", "Physics queries for scripts.")
      .staticProperty("returnValues", slots,
                      "The three slots every hit of Raycast fills: object, normal, point.")
      .function(
          "Raycast",
          [slots](Vector3 position, Vector3 direction, float distance, std::int32_t layermask) {
            auto r = RaycastWaper::Raycast(position, direction, distance, layermask);
            return r ? slots() : script::Value();
          },
          {"A ray from the position toward minus the direction: returnValues filled with the "
           "hit object, normal and point, or nil.",
           {"position", "direction", "distance", "layermask"}})
      .function("CapsuleCast",
                [](Vector3 p1, Vector3 p2, float radius, Vector3 direction, float maxDistance,
                   std::int32_t layerMask) {
                  return ObjectRef(
                      RaycastWaper::CapsuleCast(p1, p2, radius, direction, maxDistance, layerMask));
                },
                {"The first object a swept capsule meets, or nil.",
                 {"point1", "point2", "radius", "direction", "maxDistance", "layerMask"}})
      .function("BoxCast",
                [](Vector3 center, Vector3 halfExtents, Vector3 direction, engine::Quaternion q,
                   float maxDistance, std::int32_t layerMask) {
                  return ObjectRef(RaycastWaper::BoxCast(center, halfExtents, direction, q,
                                                         maxDistance, layerMask));
                },
                {"The first object a swept box meets, or nil.",
                 {"center", "halfExtents", "direction", "orientation", "maxDistance", "layerMask"}})
      .function("ScreenPointToRay", &RaycastWaper::ScreenPointToRay,
                {"The hit point of the camera's ray through the pixel, or startPos.",
                 {"camera", "screenPosition", "distance", "layerMask", "startPos"}})
      .function("ScreenPointToRayObj",
                [](const engine::Camera& camera, Vector2 screen, std::int32_t distance,
                   std::int32_t layerMask) {
                  return ObjectRef(
                      RaycastWaper::ScreenPointToRayObj(camera, screen, distance, layerMask));
                },
                {"The object the camera's ray through the pixel hits, or nil.",
                 {"camera", "screenPosition", "distance", "layerMask"}})
      .function("ScreenPointToRayNormal", &RaycastWaper::ScreenPointToRayNormal,
                {"The hit normal of the camera's ray through the pixel, or (0, 0, 0).",
                 {"camera", "screenPosition", "distance", "layerMask"}});
}

void publishCameraWaper(script::Runtime& rt) {
  using XCamera::CameraWaper;
  // A clamp set before SetFollowTargetAndOffset already bounds its jump, so the limits belong
  // first. Mirror is given its camera as an argument; the other functions take none.
  script::Class<CameraWaper>(rt, "XCamera.CameraWaper", "Steers the follow camera.")
      .function("SetFollowTargetAndOffset", &CameraWaper::SetFollowTargetAndOffset,
                {"Follows the target with the offset, jumping there at once within the clamp.",
                 {"target", "offset"}})
      .function("SetFollowTarget", &CameraWaper::SetFollowTarget,
                {"Follows the target with the current offset.", {"target"}})
      .function(
          "SetCameraClamp", &CameraWaper::SetCameraClamp,
          {"Limits of x and z for the following moves.", {"leftX", "rightX", "upperZ", "lowerZ"}})
      .function("GetFollowOffset", &CameraWaper::GetFollowOffset, "The current offset.")
      .function("RemoveTarget", &CameraWaper::RemoveTarget,
                "Stops following; the camera stays where it is.")
      .function("Mirror", &CameraWaper::Mirror,
                {"Mirrors the camera's picture left to right.", {"camera"}});
}

void publishWrapers(script::Runtime& rt) {
  using namespace Wraper;
  ComponentClasses::publish<AnimationInterface>(rt, "Wraper.AnimationInterface",
                                                "Animation events to the scripts, and the look-at.")
      .field("animator", &AnimationInterface::animator, "The animator fed.")
      .field("renders", &AnimationInterface::renders,
             "Skinned renderers of the character, for the scripts; the component leaves them.")
      .field("useLookAt", &AnimationInterface::useLookAt, "Set the look-at in the IK pass.")
      .field("lookAtPosition", &AnimationInterface::lookAtPosition, "Where to look.")
      .field("lookAtWeight", &AnimationInterface::lookAtWeight,
             "Weights: x body, y head, z eyes, w overall and clamp.")
      .method("OnAnimationEvent", &AnimationInterface::OnAnimationEvent,
              {"Calls OnAnimationEvent_CsharpCall with the name and the object's instance id.",
               {"eventName"}});
  ComponentClasses::publish<AudioWaper>(rt, "Wraper.AudioWaper",
                                        "Plays its source through the sound manager.")
      .field("source", &AudioWaper::source, "The source played.")
      .method("Play", &AudioWaper::Play,
              {"Plays the source at the position, removed after its clip.", {"position", "picth"}});
  ComponentClasses::publish<AudiosWaper>(rt, "Wraper.AudiosWaper",
                                         "Plays one of its sources through the sound manager.")
      .field("source", &AudiosWaper::source, "The sources.")
      .method("Play", &AudiosWaper::Play,
              {"Plays a copy of the source at the index (the first for an index outside the "
               "list) at the position.",
               {"index", "position", "picth"}});
  ComponentClasses::publish<EnableBrokenInterface>(rt, "Wraper.EnableBrokenInterface",
                                                   "Birth and death animation data.")
      .field("animator", &EnableBrokenInterface::animator,
             "The animator, its object's own unless set.")
      .field("BirthTrigger", &EnableBrokenInterface::BirthTrigger, "Trigger of the birth.")
      .field("DeadTrigger", &EnableBrokenInterface::DeadTrigger, "Trigger of the death.")
      .field("Params", &EnableBrokenInterface::Params, "Parameters for the scripts.")
      .field("gridAnchors", &EnableBrokenInterface::gridAnchors, "Anchor points.");
  ComponentClasses::publish<QualityManager>(rt, "Wraper.QualityManager",
                                            "Quality level and resolution.")
      .staticProperty(
          "Instance", [] { return std::weak_ptr<QualityManager>(QualityManager::Instance()); },
          "The one manager, made on first use.")
      .field("targetFrameRate", &QualityManager::targetFrameRate, "Frame rate SetQuality sets.")
      .field("DefaultScreenWidth", &QualityManager::DefaultScreenWidth, "Screen width at start.")
      .field("DefaultScreenHeight", &QualityManager::DefaultScreenHeight, "Screen height at start.")
      .field("DesignWidth", &QualityManager::DesignWidth, "Width the UI is designed for.")
      .field("DesignHeight", &QualityManager::DesignHeight, "Height the UI is designed for.")
      .method("SetQuality", &QualityManager::SetQuality,
              {"The frame rate, then quality level 3 for index 0 and 2 otherwise.", {"index"}})
      .method("SetDefaultResolution", &QualityManager::SetDefaultResolution,
              "Asks for the current screen size, keeping the full-screen mode.");
  ComponentClasses::publish<SelectableInterface, engine::GestureSelectable>(
      rt, "Wraper.SelectableInterface", "A selectable that runs callables on selection.")
      .method("SetSelectAction", &SelectableInterface::SetSelectAction,
              {"Runs on selection.", {"selectAction"}})
      .method("SetDeselectAction", &SelectableInterface::SetDeselectAction,
              {"Runs on deselection.", {"deselectAction"}})
      .method("OnSelect", &SelectableInterface::OnSelect, {"Selected by a finger.", {"finger"}})
      .method("OnDeselect", &SelectableInterface::OnDeselect, "Deselected.");
  ComponentClasses::publish<EffectInterface>(rt, "Wraper.EffectInterface",
                                             "Sorts an effect's renderers together.")
      .field("particles", &EffectInterface::particles, "Particle systems of the effect.")
      .field("sprites", &EffectInterface::sprites, "Sprite renderers of the effect.")
      .method("setOrder", &EffectInterface::setOrder,
              {"Sorting order of every particle and sprite renderer.", {"order"}})
      .method("setLayer", &EffectInterface::setLayer,
              {"Sorting layer (by id) of the same renderers.", {"layer"}});
  ComponentClasses::publish<LanguageInterface>(rt, "Wraper.LanguageInterface",
                                               "A label showing a text of the language table.")
      .field("luaGlobalFun_getLanguageStr", &LanguageInterface::luaGlobalFun_getLanguageStr,
             "GetLanguage_CsharpCall, found at start.")
      .field("luaGlobalFun_getLanguageName", &LanguageInterface::luaGlobalFun_getLanguageName,
             "GetLanguageName_CsharpCall, found at start.")
      .field("lanID", &LanguageInterface::lanID, "Text id shown at start (above 0).")
      .field("lable", &LanguageInterface::lable, "The label, its object's own unless set.")
      .method("GetLanguageByID", &LanguageInterface::GetLanguageByID,
              {"The language text of the id; empty without one.", {"lanID"}})
      .method("GetLanguageName", &LanguageInterface::GetLanguageName,
              "The language name of the component's id; empty without one.");
  ComponentClasses::publish<LanguageSpriteMapInterface>(
      rt, "Wraper.LanguageSpriteMapInterface", "A sprite map showing the sprite a text names.")
      .field("luaGlobalFun_getLanguageStr",
             &LanguageSpriteMapInterface::luaGlobalFun_getLanguageStr,
             "GetLanguage_CsharpCall, found at start.")
      .field("luaGlobalFun_getLanguageName",
             &LanguageSpriteMapInterface::luaGlobalFun_getLanguageName,
             "GetLanguageName_CsharpCall, found at start.")
      .field("lanID", &LanguageSpriteMapInterface::lanID, "Text id shown at start (above 0).")
      .field("spriteMap", &LanguageSpriteMapInterface::spriteMap,
             "The sprite map, its object's own unless set.")
      .method("GetLanguageByID", &LanguageSpriteMapInterface::GetLanguageByID,
              {"The language text of the id; empty without one.", {"lanID"}})
      .method("GetLanguageName", &LanguageSpriteMapInterface::GetLanguageName,
              "The language name of the component's id; empty without one.");
  script::Class<LocalizationUIManagerWraper>(rt, "Wraper.LocalizationUIManagerWraper",
                                             "Chooses the language sprite table.")
      .function(
          "SetLocalizationSprite", &LocalizationUIManagerWraper::SetLocalizationSprite,
          {"Registers the object's language sprite table for images that start later.", {"obj"}});
  using FX = StandardEffectsWraper;
  script::Class<FX>(rt, "Wraper.StandardEffectsWraper", "Switches a camera's image effects.")
      .function(
          "SetTonemappingColorGradingEnable", &FX::SetTonemappingColorGradingEnable,
          {"Tonemapping and colour grading on the target, if it has it.", {"target", "enable"}})
      .function("SetAntialiasingEnable", &FX::SetAntialiasingEnable,
                {"Antialiasing on the target, if it has it.", {"target", "enable"}})
      .function("SetVortexEnable", &FX::SetVortexEnable,
                {"The vortex on the target, if it has it.", {"target", "enable"}})
      .function("SetSunShaftsEnable", &FX::SetSunShaftsEnable,
                {"Sun shafts on the target, if it has them.", {"target", "enable"}})
      .function(
          "SetVignetteAndChromaticAberrationEnable", &FX::SetVignetteAndChromaticAberrationEnable,
          {"Vignette and chromatic aberration on the target, if it has it.", {"target", "enable"}})
      .function("SetMotionBlurEnable", &FX::SetMotionBlurEnable,
                {"Motion blur on the target, if it has it.", {"target", "enable"}});
}

}  // namespace

// Gives the helpers of the second unnamed namespace one way in, since they are defined after
// publishScriptUtilities and are not visible to it.
void publishRaycastsAndCameras(script::Runtime& rt) {
  publishRaycasts(rt);
  publishCameraWaper(rt);
  publishWrapers(rt);
}
