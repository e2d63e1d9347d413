#include "effects/EffectsComponents.h"

#include "effects/CameraController.h"
#include "effects/CameraFacingBillboard.h"
#include "effects/CameraFollow.h"
#include "effects/CameraViewCheck.h"
#include "effects/MirrorCamera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/audio/AudioComponents.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/camera/Camera.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"

void registerEffectsComponents() {
  engine::registerRenderComponents();
  engine::registerPhysicsComponents();
  engine::registerAudioComponents();
  engine::registerBehaviourComponents();

  auto& reg = engine::ComponentRegistry::instance();
  reg.add<CameraFollow>()
      .field("target", &CameraFollow::target)
      .field("smoothing", &CameraFollow::smoothing)
      .field("offset", &CameraFollow::offset)
      .field("leftX", &CameraFollow::leftX)
      .field("rightX", &CameraFollow::rightX)
      .field("upperZ", &CameraFollow::upperZ)
      .field("lowerZ", &CameraFollow::lowerZ);
  reg.add<CameraController>()
      .field("ZoomMinimum", &CameraController::ZoomMinimum)
      .field("ZoomMaximum", &CameraController::ZoomMaximum)
      .field("MoveMinimumPos", &CameraController::MoveMinimumPos)
      .field("MoveMaxmumPos", &CameraController::MoveMaxmumPos)
      .field("ZoomMiniMiniPos", &CameraController::ZoomMiniMiniPos)
      .field("ZoomMiniMaxPos", &CameraController::ZoomMiniMaxPos)
      .field("MoveDistance", &CameraController::MoveDistance)
      .field("camera", &CameraController::camera)
      .field("isCamp", &CameraController::isCamp)
      .field("isController", &CameraController::isController)
      .field("pinchOrthographicSpeed", &CameraController::pinchOrthographicSpeed)
      .field("pinchOrthographic", &CameraController::pinchOrthographic)
      .field("pinchOrthographicTime", &CameraController::pinchOrthographicTime)
      .field("startPinchOrthographicTime", &CameraController::startPinchOrthographicTime);
  reg.add<CameraFacingBillboard>();
  reg.add<CameraViewCheck>()
      .field("_targetSize_width", &CameraViewCheck::_targetSize_width)
      .field("_targetSize_height", &CameraViewCheck::_targetSize_height)
      .field("_targetSize_depth", &CameraViewCheck::_targetSize_depth);
  reg.add<MirrorCamera>();
}
