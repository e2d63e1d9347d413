#include "script_api/ScriptApiBindings.h"

#include <cstdint>
#include <optional>

#include "bind/ComponentClasses.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "script/ArrayView.h"
#include "script/Class.h"
#include "script_api/AnimationInterface.h"
#include "script_api/AudioWaper.h"
#include "script_api/CameraWaper.h"
#include "script_api/EnableBrokenInterface.h"
#include "script_api/QualityManager.h"
#include "script_api/RaycastWaper.h"
#include "script_api/SelectableInterface.h"
#include "script_api/UtilsWaper.h"

void publishRaycastsAndCameras(script::Runtime& rt);

void publishScriptUtilities(script::Runtime& rt) {
  publishRaycastsAndCameras(rt);
  script::Class<UtilsWaper>(rt, "UtilsWaper", "Application control and device facts.")
      .function("isEditor", &UtilsWaper::isEditor, "Always false.")
      .function("getSystemType", &UtilsWaper::getSystemType, "The platform name, \"android\".")
      .function("getLaunchCount", &UtilsWaper::getLaunchCount,
                "Launches of this installation, this one included.")
      .function("getMVDVersion", &UtilsWaper::getMVDVersion, "The local content version.")
      .function("getDeviceID", &UtilsWaper::getDeviceID, "The device's unique identifier.")
      .function("SetTargetFrameRate", &UtilsWaper::SetTargetFrameRate,
                {"Sets the engine's target frame rate.", {"tF"}});
}

namespace {

using engine::Vector2;
using engine::Vector3;
using ObjectRef = std::weak_ptr<engine::GameObject>;

void publishRaycasts(script::Runtime& rt) {
  script::Class<RaycastWaper>(rt, "RaycastWaper", "Physics queries for scripts.")
      .staticProperty(
          "returnValues",
          [] { return script::ArrayView<script::Value>(RaycastWaper::returnValues()); },
          "The three slots every hit of Raycast fills: object, normal, point.")
      .function("Raycast",
                [](Vector3 position, Vector3 direction, float distance, std::int32_t layermask) {
                  auto r = RaycastWaper::Raycast(position, direction, distance, layermask);
                  return r ? std::optional<script::ArrayView<script::Value>>(
                                 script::ArrayView<script::Value>(r))
                           : std::nullopt;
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
  ComponentClasses::publish<SelectableInterface>(rt, "Wraper.SelectableInterface",
                                                 "Callables run on selection.")
      .method("SetSelectAction", &SelectableInterface::SetSelectAction,
              {"Runs on selection.", {"selectAction"}})
      .method("SetDeselectAction", &SelectableInterface::SetDeselectAction,
              {"Runs on deselection.", {"deselectAction"}})
      .method("OnSelect", &SelectableInterface::OnSelect, {"Selected by a finger.", {"finger"}})
      .method("OnDeselect", &SelectableInterface::OnDeselect, "Deselected.");
}

}  // namespace

void publishRaycastsAndCameras(script::Runtime& rt) {
  publishRaycasts(rt);
  publishCameraWaper(rt);
  publishWrapers(rt);
}
