#pragma once

#include <memory>

namespace engine {

class Camera;
class RenderTexture;

// A component on a camera's object that takes part in that camera's render: the render pass
// calls these, in this order, for every enabled listener on the object.
class CameraListener {
 public:
  virtual ~CameraListener() = default;
  virtual void onPreCull(Camera& /*camera*/) {}
  virtual void onPreRender(Camera& /*camera*/) {}
  virtual void onPostRender(Camera& /*camera*/) {}
};

// A post-process on a camera's object: gets the finished picture and writes the next one.
// A null destination is the screen.
class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  virtual void onRenderImage(const std::shared_ptr<RenderTexture>& source,
                             const std::shared_ptr<RenderTexture>& destination) = 0;
};

}  // namespace engine
