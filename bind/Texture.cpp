/*
 * Publishes textures to scripts in layers: the sampling enums, the common texture class, then
 * texture assets and render textures built on it. Textures made by the factories are shared
 * pointers, so ownership can be shared between a script and the engine. Render textures come by
 * two routes: a factory for ones a script keeps, and a pool for short-lived ones, which are
 * returned with ReleaseTemporary.
 */
#include "engine/render/Texture.h"

#include <memory>
#include <optional>

#include "engine/render/RenderTexture.h"
#include "script/Class.h"

namespace bind {

// Pictures: texture assets and the render textures cameras and blits write to.
void publishTexture(script::Runtime& rt) {
  using engine::FilterMode;
  using engine::Texture;
  using engine::TextureWrapMode;
  script::Enum<FilterMode>(rt, "Engine.FilterMode", "How a texture is sampled between pixels.")
      .value("Point", FilterMode::Point)
      .value("Bilinear", FilterMode::Bilinear)
      .value("Trilinear", FilterMode::Trilinear);
  // As an example of the usual meanings, a coordinate of 1.25 samples at 0.25 with Repeat, at the
  // edge with Clamp, and at 0.75 with Mirror.
  script::Enum<TextureWrapMode>(rt, "Engine.TextureWrapMode", "What a texture shows outside 0..1.")
      .value("Repeat", TextureWrapMode::Repeat)
      .value("Clamp", TextureWrapMode::Clamp)
      .value("Mirror", TextureWrapMode::Mirror)
      .value("MirrorOnce", TextureWrapMode::MirrorOnce);
  // Size has no setter here, so it is chosen when a texture is made; the sampling settings are
  // plain fields and can be changed later.
  script::Class<Texture>(rt, "Engine.Texture", "A picture of a known size.")
      .base<engine::Object>()
      .property(
          "width", [](Texture& t) { return t.width(); }, "Width in pixels.")
      .property(
          "height", [](Texture& t) { return t.height(); }, "Height in pixels.")
      .field("filterMode", &Texture::filterMode, "How it is sampled between pixels.")
      .field("wrapMode", &Texture::wrapMode, "What lies outside 0..1.")
      .field("anisoLevel", &Texture::anisoLevel, "Anisotropic filtering level.");

  using engine::Texture2D;
  // Width and height are passed on unchanged; the clamping happens in the engine, so a script
  // should read the size back if it asked for something out of range.
  script::Class<Texture2D>(rt, "Engine.Texture2D", "A texture asset.")
      .base<Texture>()
      .factory([](int width, int height) { return std::make_shared<Texture2D>(width, height); },
               {"A texture of this size (clamped to 1..16384).", {"width", "height"}});

  using engine::RenderTexture;
  using engine::RenderTextureFormat;
  script::Enum<RenderTextureFormat>(rt, "Engine.RenderTextureFormat",
                                    "Pixel formats of render textures.")
      .value("ARGB32", RenderTextureFormat::ARGB32)
      .value("Depth", RenderTextureFormat::Depth)
      .value("ARGBHalf", RenderTextureFormat::ARGBHalf)
      .value("Shadowmap", RenderTextureFormat::Shadowmap)
      .value("RGB565", RenderTextureFormat::RGB565)
      .value("ARGB4444", RenderTextureFormat::ARGB4444)
      .value("ARGB1555", RenderTextureFormat::ARGB1555)
      .value("Default", RenderTextureFormat::Default)
      .value("DefaultHDR", RenderTextureFormat::DefaultHDR)
      .value("RFloat", RenderTextureFormat::RFloat)
      .value("RHalf", RenderTextureFormat::RHalf)
      .value("R8", RenderTextureFormat::R8);
  using Format = std::optional<RenderTextureFormat>;
  // The texture object and its storage on the device have separate lives: Release frees the
  // storage while the script still holds the object, and IsCreated tells the two states apart.
  script::Class<RenderTexture>(rt, "Engine.RenderTexture", "A texture cameras and blits write to.")
      .base<Texture>()
      .factory(
          [](int width, int height, int depth, Format format) {
            // Depth must be given here, unlike in GetTemporary; a nil format becomes Default.
            return std::make_shared<RenderTexture>(width, height, depth,
                                                   format.value_or(RenderTextureFormat::Default));
          },
          {"A render texture (depth buffer bits 0, 16 or 24).",
           {"width", "height", "depth", "format"}})
      .property(
          "depth", [](RenderTexture& t) { return t.depth(); }, "Depth buffer bits.")
      .property(
          "format", [](RenderTexture& t) { return t.format(); }, "Its pixel format.")
      .field("useMipMap", &RenderTexture::useMipMap, "Keeps mip maps.")
      .property(
          "writeCount", [](RenderTexture& t) { return t.writeCount(); },
          "Blits that wrote to it since it was made or taken from the pool.")
      .method(
          "IsCreated", [](RenderTexture& t) { return t.isCreated(); },
          "Its storage exists on the device.")
      .method(
          "Create", [](RenderTexture& t) { t.create(); }, "Makes its storage.")
      .method(
          "Release", [](RenderTexture& t) { t.release(); }, "Frees its storage.")
      .function("GetTemporary",
                [](int width, int height, std::optional<int> depth, Format format) {
                  // A nil depth becomes 0, so a caller that needs depth testing has to ask for 16
                  // or 24 bits. After ReleaseTemporary the pool may hand the same texture to
                  // another caller, so the script must stop using it then.
                  return RenderTexture::getTemporary(width, height, depth.value_or(0),
                                                     format.value_or(RenderTextureFormat::Default));
                },
                {"A texture of that description from the pool, or a new one.",
                 {"width", "height", "depthBuffer", "format"}})
      .function("ReleaseTemporary", &RenderTexture::releaseTemporary,
                {"Gives a temporary texture back to the pool.", {"temp"}});
}

}  // namespace bind
