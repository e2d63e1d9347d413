#include "effects/EffectsBindings.h"

#include <memory>

#include "effects/CameraController.h"
#include "effects/CameraFacingBillboard.h"
#include "effects/CameraFollow.h"
#include "effects/CameraViewCheck.h"
#include "effects/MirrorCamera.h"
#include "effects/SceneTypeBindings.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "host/ComponentClasses.h"
#include "script/Class.h"

namespace {

using engine::Vector2;
using engine::Vector3;

void publishCameraRigs(script::Runtime& rt) {
  ComponentClasses::publish<CameraFollow>(rt, "CameraFollow",
                                          "Keeps its camera above a target, smoothed and bounded.")
      .staticProperty(
          "Instance", [] { return std::weak_ptr<CameraFollow>(CameraFollow::Instance()); },
          "The scene's follow camera, made when there is none.")
      .field("target", &CameraFollow::target, "The node followed.")
      .field("smoothing", &CameraFollow::smoothing, "Share of the distance closed per second.")
      .field("offset", &CameraFollow::offset, "Camera position relative to the target.")
      .field("camera", &CameraFollow::camera, "The camera on the same object.")
      .field("leftX", &CameraFollow::leftX, "Lowest camera x.")
      .field("rightX", &CameraFollow::rightX, "Highest camera x.")
      .field("upperZ", &CameraFollow::upperZ, "Highest camera z.")
      .field("lowerZ", &CameraFollow::lowerZ, "Lowest camera z.")
      .method("SetTarget", &CameraFollow::SetTarget,
              {"Follows the node with the offset, jumping there at once.", {"target", "offset"}})
      .method("RemoveTarget", &CameraFollow::RemoveTarget,
              "Stops following; the camera stays where it is.")
      .method("GetOffset", &CameraFollow::GetOffset, "The current offset.");

  ComponentClasses::publish<CameraController>(
      rt, "CameraController", "Pans and pinch-zooms an orthographic camera from touches.")
      .staticProperty(
          "Instance", [] { return std::weak_ptr<CameraController>(CameraController::Instance()); },
          "The scene's controller, made when there is none.")
      .field("ZoomMinimum", &CameraController::ZoomMinimum, "Smallest orthographic size.")
      .field("ZoomMaximum", &CameraController::ZoomMaximum, "Largest orthographic size.")
      .field("MoveMinimumPos", &CameraController::MoveMinimumPos,
             "Lower-left bound of the position at the widest zoom.")
      .field("MoveMaxmumPos", &CameraController::MoveMaxmumPos,
             "Upper-right bound of the position at the widest zoom.")
      .field("ZoomMiniMiniPos", &CameraController::ZoomMiniMiniPos,
             "Lower-left bound at the closest zoom.")
      .field("ZoomMiniMaxPos", &CameraController::ZoomMiniMaxPos,
             "Kept for scripts; the bounds do not use it.")
      .field("MoveDistance", &CameraController::MoveDistance,
             "Distance at which finger movement becomes world movement.")
      .field("camera", &CameraController::camera, "The controlled camera.")
      .field("isCamp", &CameraController::isCamp, "Keep the camera inside the bounds.")
      .field("isController", &CameraController::isController, "React to touches.")
      .field("pinchOrthographicSpeed", &CameraController::pinchOrthographicSpeed,
             "Above 0: ease back after a wide pinch.")
      .field("pinchOrthographic", &CameraController::pinchOrthographic,
             "x: size eased back to; y: size above which the return starts.")
      .field("pinchOrthographicTime", &CameraController::pinchOrthographicTime,
             "Seconds the eased return takes.")
      .field("pinchLookAtPosition", &CameraController::pinchLookAtPosition,
             "Camera position when the first finger touched.")
      .field("startPinchOrthographicTime", &CameraController::startPinchOrthographicTime,
             "Delay before the eased return.")
      .field("currentPinchOrthographicTime", &CameraController::currentPinchOrthographicTime,
             "Time left of the eased return.")
      .field("currentStartPinchOrthographicTime",
             &CameraController::currentStartPinchOrthographicTime, "Delay left.")
      .field("lastFingersCount", &CameraController::lastFingersCount,
             "Fingers down in the previous frame.")
      .method("SetPos", &CameraController::SetPos,
              {"Places the camera, then applies the bounds.", {"position"}})
      .method("Move", &CameraController::Move,
              {"Moves the camera by minus the delta, then applies the bounds.", {"delta"}})
      .method("SetOrthographicSize", &CameraController::SetOrthographicSize,
              {"Sets the size without the zoom limits, then applies the bounds.", {"value"}})
      .function("DeltaSqrtLen", &CameraController::DeltaSqrtLen,
                {"x * x + y * y + z * z.", {"x", "y", "z"}})
      .method("getDelataSqrtLen", &CameraController::getDelataSqrtLen,
              "The recorded squared movement length, or 0.");

  ComponentClasses::publish<CameraFacingBillboard>(rt, "CameraFacingBillboard",
                                                   "Turns its object to face the main camera.")
      .field("target", &CameraFacingBillboard::target, "The main camera's node.");
  ComponentClasses::publish<CameraViewCheck>(
      rt, "CameraViewCheck", "Tells whether a box around its object is in the main camera's view.")
      .property(
          "gameObjectView", [](CameraViewCheck& c) { return c.gameObjectView(); },
          "The last frame's answer.")
      .field("_targetSize_width", &CameraViewCheck::_targetSize_width, "Box width.")
      .field("_targetSize_height", &CameraViewCheck::_targetSize_height, "Box height.")
      .field("_targetSize_depth", &CameraViewCheck::_targetSize_depth, "Box depth.");
  ComponentClasses::publish<MirrorCamera>(rt, "MirrorCamera",
                                          "Renders its camera's picture mirrored left to right.")
      .field("camera", &MirrorCamera::camera, "The camera on the same object.");
}

}  // namespace

void publishEffects(script::Runtime& rt) {
  publishSceneTypes(rt);
  publishCameraRigs(rt);
}
