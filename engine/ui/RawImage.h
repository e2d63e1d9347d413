#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A texture drawn over the rectangle, showing the part of it that uvRect names.
class RawImage : public ComponentOf<RawImage, Graphic> {
 public:
  const std::string& texture() const { return texture_; }
  void setTexture(std::string name);
  const Rect& uvRect() const { return uvRect_; }
  void setUvRect(const Rect& r);

  void onPopulateMesh(VertexHelper& vh) override;

  static void registerType();

 private:
  std::string texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
