/*
 * Keeps a list of enabled cameras and converts points between world, viewport and screen space.
 * Enabling or disabling a camera edits the shared list, which main() and allCameras() filter again
 * on each call. Conversions to and from world space start from the view and projection matrices,
 * which are worked out afresh from the transform and settings unless set by hand. Screen
 * conversions add the pixel rect, with the viewport as the step in between.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& enabledCameras() {
  static std::vector<Camera*> list;
  return list;
}

// A listed camera can still sit on an inactive object or be waiting for destruction, so being in
// the list is not enough.
bool usable(const Camera* c) {
  return c->isActiveAndEnabled() && c->gameObject() && !c->isDestroyPending();
}

}  // namespace

// listed_ is not copied: the copy is not in the list until its own onEnable, and a copied true
// would keep it from being added.
Camera::Camera(const Camera& other)
    : ComponentOf<Camera>(other),
      fieldOfView(other.fieldOfView),
      orthographic(other.orthographic),
      orthographicSize(other.orthographicSize),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      depth(other.depth),
      cullingMask(other.cullingMask),
      rect(other.rect),
      targetTexture(other.targetTexture),
      clearFlags(other.clearFlags),
      backgroundColor(other.backgroundColor),
      renderingPath(other.renderingPath),
      useOcclusionCulling(other.useOcclusionCulling),
      allowHDR(other.allowHDR),
      worldToCamera_(other.worldToCamera_),
      projection_(other.projection_),
      aspect_(other.aspect_) {}

Camera::~Camera() {
  // The list holds raw pointers, so a camera that dies while listed must take itself out or main()
  // would read freed memory.
  if (listed_) std::erase(enabledCameras(), this);
}

void Camera::onEnable() {
  // The flag keeps a repeated enable from listing the camera twice.
  if (!listed_) enabledCameras().push_back(this);
  listed_ = true;
  RenderPass::ensureInstalled();
}

void Camera::onDisable() {
  if (listed_) std::erase(enabledCameras(), this);
  listed_ = false;
}

Camera* Camera::main() {
  for (Camera* c : enabledCameras())
    if (usable(c) && c->gameObject()->compareTag(kMainCameraTag)) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : enabledCameras())
    if (usable(c)) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const {
  return targetTexture ? targetTexture->height() : Screen::height();
}

Rect Camera::pixelRect() const {
  // The rect is clipped to the target, as a viewport cannot reach outside it.
  const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  // Both edges are clamped before the size is taken, so a rect hanging over the left side loses
  // width: x = -0.25 and width = 0.5 on an 800 pixel target give x0 = 0, x1 = 0.25 and 200 pixels.
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
  const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
  if (aspect_) return *aspect_;
  const Rect r = pixelRect();
  // A rect of no height gives 1 instead of a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::automaticWorldToCamera() const {
  const Transform* t = transform();
  if (!t) return Matrix4x4(1.0f);
  // Rotation and position only: a scaled camera object does not stretch the picture.
  Matrix4x4 cameraToWorld = glm::translate(Matrix4x4(1.0f), t->position());
  cameraToWorld *= glm::mat4_cast(t->rotation());
  // The inverse takes world to camera, then the flip of z turns the engine's forward +z into the
  // -z of a right-handed view: a point 10 ahead gets view z = -10.
  return glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::automaticProjection() const {
  const float a = aspect();
  if (orthographic) {
    // The size is half the height, so 5 at an aspect of 1.6 spans -8..8 across and -5..5 up.
    const float h = orthographicSize, w = orthographicSize * a;
    return glm::orthoRH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveRH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return worldToCamera_ ? *worldToCamera_ : automaticWorldToCamera();
}

Matrix4x4 Camera::projectionMatrix() const {
  return projection_ ? *projection_ : automaticProjection();
}

namespace {

// Viewport x and y from clip space, z the distance in front of the camera.
inline Vector3 toViewport(const Matrix4x4& viewProj, const Matrix4x4& view, const Vector3& p) {
  const Vector4 clip = viewProj * Vector4(p, 1.0f);
  // Under perspective a point level with the camera has w = 0; the tiny divisor stands in for it
  // to avoid dividing by zero.
  const float w = clip.w != 0.0f ? clip.w : 1e-20f;
  const float viewZ = view[0][2] * p.x + view[1][2] * p.y + view[2][2] * p.z + view[3][2];
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -viewZ};
}

inline Vector3 unproject(const Matrix4x4& invProj, float x, float y, float z) {
  const Vector4 v = invProj * Vector4(x, y, z, 1.0f);
  return v.w != 0.0f ? Vector3(v) / v.w : Vector3(v);
}

}  // namespace

Vector3 Camera::worldToViewportPoint(const Vector3& world) const {
  const Matrix4x4 view = worldToCameraMatrix();
  return toViewport(projectionMatrix() * view, view, world);
}

Vector3 Camera::viewportToScreenPoint(const Vector3& v) const {
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::screenToViewportPoint(const Vector3& s) const {
  const Rect r = pixelRect();
  // An empty rect maps to 0 on that axis rather than dividing by zero.
  return {r.width != 0 ? (s.x - r.x) / r.width : 0.0f,
          r.height != 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const {
  return viewportToScreenPoint(worldToViewportPoint(world));
}

void Camera::worldToScreenPoints(std::span<const Vector3> in, std::span<Vector3> out) const {
  const Matrix4x4 view = worldToCameraMatrix();
  const Matrix4x4 m = projectionMatrix() * view;
  const Rect r = pixelRect();
  // The viewport mapping folded into the projection: pixel x = (ax . p) / (w . p), and so on.
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  const float cx = r.x + hw, cy = r.y + hh;
  // Pixel x is cx + hw * clip.x / w, so over the common divisor w it is row 0 times hw plus row 3
  // times cx. With an 800 pixel rect at 0, hw = cx = 400 and clip.x / w = 0.5 lands on 600.
  const Vector4 ax(m[0][0] * hw + m[0][3] * cx, m[1][0] * hw + m[1][3] * cx,
                   m[2][0] * hw + m[2][3] * cx, m[3][0] * hw + m[3][3] * cx);
  const Vector4 ay(m[0][1] * hh + m[0][3] * cy, m[1][1] * hh + m[1][3] * cy,
                   m[2][1] * hh + m[2][3] * cy, m[3][1] * hh + m[3][3] * cy);
  const Vector4 aw(m[0][3], m[1][3], m[2][3], m[3][3]);
  const Vector4 az(-view[0][2], -view[1][2], -view[2][2], -view[3][2]);
  const std::size_t n = std::min(in.size(), out.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& p = in[i];
    const float w = aw.x * p.x + aw.y * p.y + aw.z * p.z + aw.w;
    const float inv = 1.0f / (w != 0.0f ? w : 1e-20f);
    out[i] = {(ax.x * p.x + ax.y * p.y + ax.z * p.z + ax.w) * inv,
              (ay.x * p.x + ay.y * p.y + ay.z * p.z + ay.w) * inv,
              az.x * p.x + az.y * p.y + az.z * p.z + az.w};
  }
}

Vector3 Camera::viewportToWorld(const Vector3& v, const Matrix4x4& invView,
                                const Matrix4x4& invProj) const {
  const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
  const Vector3 nearV = unproject(invProj, nx, ny, -1), farV = unproject(invProj, nx, ny, 1);
  // The point of the line through the pixel that lies v.z in front of the camera.
  const float dz = farV.z - nearV.z;
  // View z changes linearly along this line under both projections, so t follows from the two
  // ends: near 0.3, far 1000 and v.z = 10 give -9.7 / -999.7, about 0.0097.
  const float t = dz != 0.0f ? (-v.z - nearV.z) / dz : 0.0f;
  const Vector3 pv = nearV + (farV - nearV) * t;
  return Vector3(invView * Vector4(pv, 1.0f));
}

Vector3 Camera::viewportToWorldPoint(const Vector3& v) const {
  return viewportToWorld(v, cameraToWorldMatrix(), glm::inverse(projectionMatrix()));
}

Vector3 Camera::screenToWorldPoint(const Vector3& s) const {
  return viewportToWorldPoint(screenToViewportPoint(s));
}

Ray Camera::viewportPointToRay(const Vector3& v) const {
  const Matrix4x4 invView = cameraToWorldMatrix();
  const Matrix4x4 invProj = glm::inverse(projectionMatrix());
  const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
  // Taking both ends through the inverse matrices, rather than starting at the camera position,
  // also gives parallel rays for an orthographic camera.
  const Vector3 nearW = Vector3(invView * Vector4(unproject(invProj, nx, ny, -1), 1.0f));
  const Vector3 farW = Vector3(invView * Vector4(unproject(invProj, nx, ny, 1), 1.0f));
  return Ray(nearW, farW - nearW);
}

Ray Camera::screenPointToRay(const Vector3& s) const {
  return viewportPointToRay(screenToViewportPoint(s));
}

}  // namespace engine
