#pragma once

#include <cstdint>

namespace XMiniMap {

// What a marker update asks for.
enum FreshState : std::int32_t { Create = 0, Update = 1, Visible = 2, InVisible = 3, Delete = 4 };

// How markers are shown: as UI elements on the panel, or not drawn by the host at all.
enum class RenderMode : std::int32_t { UI = 0, Sprite = 1 };

}  // namespace XMiniMap
