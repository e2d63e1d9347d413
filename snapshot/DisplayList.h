#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "snapshot/MeshPainter.h"
#include "snapshot/TextPainter.h"

namespace snapshot {

// What one picture shows, read from the scene and kept apart from it: a list of fills, meshes
// and texts in drawing order, in picture pixels. Taking one is quick and needs the main thread;
// painting it (DisplayListPainter) is the slow part and may happen on any thread.
struct DisplayList {
  struct Texture {
    std::shared_ptr<const std::string> bytes;  // PNG or JPEG
    engine::Color32 tint;
    double x = 0, y = 0, width = 0, height = 0;  // the sprite's rect, pixels from the bottom
  };
  struct Item {
    enum class Kind { Fill, Mesh, Text } kind = Kind::Mesh;
    std::optional<PixelBox> clip;  // a camera's viewport
    // Fill: a box in one colour replacing what is below (a camera's clear).
    PixelBox box;
    engine::Color color{0, 0, 0, 0};
    // Mesh.
    std::vector<PictureVertex> vertices;
    std::vector<int> indices;
    std::optional<Texture> texture;
    double alpha = 1;
    // Text, in `box`.
    std::string text;
    TextPainter::Style style;
  };

  int width = 1;
  int height = 1;
  // What shows where nothing covers the screen; none leaves those pixels transparent.
  std::optional<engine::Color> background;
  std::vector<Item> items;

  // Memory the list holds, near enough to bound a queue of them (texture bytes are shared
  // with the scene and not counted).
  std::size_t bytes() const {
    std::size_t n = sizeof(DisplayList) + items.capacity() * sizeof(Item);
    for (const Item& item : items)
      n += item.vertices.capacity() * sizeof(PictureVertex) +
           item.indices.capacity() * sizeof(int) + item.text.capacity();
    return n;
  }
};

}  // namespace snapshot
