/*
 * Static calls that each fetch the CameraFollow singleton and pass the request on, so no state is
 * held here. Target, offset and limits live in that one object and are shared by all callers.
 */
#include "script_api/CameraWaper.h"

#include "effects/CameraFollow.h"
#include "effects/MirrorCamera.h"
#include "engine/GameObject.h"
#include "engine/camera/Camera.h"

namespace XCamera {

void CameraWaper::SetFollowTargetAndOffset(const std::shared_ptr<engine::Transform>& target,
                                           const engine::Vector3& offset) {
  CameraFollow::Instance()->SetTarget(target, offset);
}

void CameraWaper::SetFollowTarget(const std::shared_ptr<engine::Transform>& target) {
  auto follow = CameraFollow::Instance();
  // SetTarget takes an offset too, so the current one is passed back to keep it unchanged.
  follow->SetTarget(target, follow->offset);
}

void CameraWaper::SetCameraClamp(float leftX, float rightX, float upperZ, float lowerZ) {
  auto follow = CameraFollow::Instance();
  // The four limits are stored as given, without sorting or comparing them.
  follow->leftX = leftX;
  follow->rightX = rightX;
  follow->upperZ = upperZ;
  follow->lowerZ = lowerZ;
}

engine::Vector3 CameraWaper::GetFollowOffset() { return CameraFollow::Instance()->GetOffset(); }

void CameraWaper::RemoveTarget() { CameraFollow::Instance()->RemoveTarget(); }

void CameraWaper::Mirror(engine::Camera& camera) {
  camera.gameObject()->addComponent<MirrorCamera>();
}

}  // namespace XCamera
