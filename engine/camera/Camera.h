#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Ray.h"
#include "engine/Values.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class RenderingPath {
  UsePlayerSettings = -1,
  VertexLit = 0,
  Forward = 1,
  DeferredShading = 3
};

// A camera of the scene. Camera space looks down -z with y up (the engine's left-handed world
// seen through a right-handed view matrix, as graphics devices expect); the projection maps the
// view frustum to -1..1 on all axes. Screen points are pixels from the lower-left corner of the
// screen (or of the target texture), with z the distance in front of the camera in world units;
// viewport points are the same in 0..1 of the camera's rect.
class Camera : public ComponentOf<Camera> {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // cameras render from low to high depth
  int cullingMask = -1;
  Rect rect{0, 0, 1, 1};  // viewport rect, fractions of the screen or target
  std::shared_ptr<RenderTexture> targetTexture;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
  RenderingPath renderingPath = RenderingPath::UsePlayerSettings;
  bool useOcclusionCulling = true;
  bool allowHDR = false;

  Camera() = default;
  Camera(const Camera& other);
  ~Camera() override;

  // The first enabled camera on an active object tagged "MainCamera"; null when none.
  static Camera* main();
  // Enabled cameras on active objects, by depth (ties: in the order they were enabled).
  static std::vector<Camera*> allCameras();

  void onEnable() override;
  void onDisable() override;

  // Pixel size of the screen or of the target texture, and the camera's rect in those pixels.
  int targetWidth() const;
  int targetHeight() const;
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the pixel rect, unless set.
  float aspect() const;
  void setAspect(float aspect) { aspect_ = aspect; }
  void resetAspect() { aspect_.reset(); }

  // The automatic matrices follow the transform and the settings above until set.
  Matrix4x4 worldToCameraMatrix() const;
  void setWorldToCameraMatrix(const Matrix4x4& m) { worldToCamera_ = m; }
  void resetWorldToCameraMatrix() { worldToCamera_.reset(); }
  Matrix4x4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }
  Matrix4x4 projectionMatrix() const;
  void setProjectionMatrix(const Matrix4x4& m) { projection_ = m; }
  void resetProjectionMatrix() { projection_.reset(); }
  bool hasCustomProjection() const { return projection_.has_value(); }

  Vector3 worldToViewportPoint(const Vector3& world) const;
  Vector3 worldToScreenPoint(const Vector3& world) const;
  Vector3 viewportToWorldPoint(const Vector3& viewport) const;
  Vector3 screenToWorldPoint(const Vector3& screen) const;
  Vector3 screenToViewportPoint(const Vector3& screen) const;
  Vector3 viewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point (z ignored).
  Ray viewportPointToRay(const Vector3& viewport) const;
  Ray screenPointToRay(const Vector3& screen) const;
  // Many points at once: the matrices are worked out once. `out` must be as long as `in`.
  void worldToScreenPoints(std::span<const Vector3> in, std::span<Vector3> out) const;

 private:
  Matrix4x4 automaticWorldToCamera() const;
  Matrix4x4 automaticProjection() const;
  Vector3 viewportToWorld(const Vector3& viewport, const Matrix4x4& invView,
                          const Matrix4x4& invProj) const;

  std::optional<Matrix4x4> worldToCamera_;
  std::optional<Matrix4x4> projection_;
  std::optional<float> aspect_;
  bool listed_ = false;
};

}  // namespace engine
