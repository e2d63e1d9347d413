#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "ui/UIPrimitiveBase.h"

// A regular polygon whose corners can each be pulled towards the centre, filled or drawn as an
// outline `thickness` wide.
class PolyganImage : public engine::ComponentOf<PolyganImage, UIPrimitiveBase> {
 public:
  // A UI mesh holds at most 65000 vertices; four per side plus the closing one.
  static constexpr std::int32_t kMaxSides = 65000 / 4 - 1;

  bool fill = true;
  float thickness = 5;
  std::int32_t sides = 3;
  bool rotAdapt = false;
  float rotation = 0;
  // Per corner the fraction of the full radius; sides + 1 entries, the last repeating the first.
  std::vector<float> VerticesDistances{1, 1, 1};
  // The smaller of the rectangle's width and height, refreshed every frame.
  float size = 0;

  PolyganImage() { eventAlphaThreshold = 1; }

  void DrawPolygon(std::int32_t newSides);
  void DrawPolygon(const std::vector<float>& distances);
  void DrawPolygon(std::int32_t newSides, const std::vector<float>& distances);
  void DrawPolygon(std::int32_t newSides, const std::vector<float>& distances, float newRotation);

  void start() override;
  void update() override;
  void onPopulateMesh(engine::VertexHelper& vh) override;

  static void registerType();

 private:
  // Sets the distances when they fit the sides; false (and the log line) when they do not.
  bool setDistances(const std::vector<float>& distances);
  void resetDistances();
  // `size` from the rectangle as it is now, and `thickness` clamped to it.
  void refreshSize();
};
