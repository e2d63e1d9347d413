/*
 * Clamps both sides on construction: a 0 by 20000 texture becomes 1 by 16384.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

int Texture::clampSize(int size) { return std::clamp(size, 1, kMaxSize); }

Texture::Texture(int width, int height, std::string name)
    : Object(std::move(name)), width_(clampSize(width)), height_(clampSize(height)) {}

}  // namespace engine
