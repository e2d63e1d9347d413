/*
 * Passes the picture to BloomBlur with the three amounts and a working size taken from the screen,
 * or copies it unchanged when no material is set.
 */
#include "effects/SimpleBloom.h"

#include <algorithm>

#include "effects/BloomBlur.h"
#include "engine/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

void SimpleBloom::onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                                const std::shared_ptr<engine::RenderTexture>& destination) {
  if (!material) {
    engine::Graphics::blit(source, destination);
    return;
  }
  const int down = std::max(1, DownSample);  // below 1 would divide by zero
  const auto format = source ? source->format() : engine::RenderTextureFormat::Default;
  // The size comes from the screen, not from source: 1920 x 1080 with DownSample 4 gives 480 x
  // 270.
  BloomBlur{BloomAmount, BlurAmount, FadeAmount}.run(material, source, source, destination,
                                                     engine::Screen::width() / down,
                                                     engine::Screen::height() / down, format);
}
