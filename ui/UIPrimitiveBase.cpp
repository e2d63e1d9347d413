/*
 * Fills four mesh vertices for one quad; each is reset first, so fields not set here hold their
 * defaults.
 */
#include "ui/UIPrimitiveBase.h"

void UIPrimitiveBase::SetVbo(const engine::Vector2 (&positions)[4], const engine::Vector2 (&uvs)[4],
                             engine::UIVertex (&out)[4]) const {
  const engine::Color32 c = engine::Color32::from(color());
  for (int i = 0; i < 4; ++i) {
    out[i] = engine::UIVertex{};
    out[i].position = {positions[i].x, positions[i].y, 0};
    out[i].color = c;
    out[i].uv0 = uvs[i];
  }
}
