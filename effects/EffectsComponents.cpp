/*
 * Tells the component registry which effects scene data can use and which of their keys can be
 * loaded. Most keys map straight to a data member; a setter turns a shader name into a shader or
 * material, and a custom reader parses JSON and returns false when its shape is wrong. The
 * engine's own component groups are registered by the same call, and all the effects then go into
 * one shared registry. Keys left out here may still be open to scripts through
 * EffectsBindings.cpp.
 */
#include "effects/EffectsComponents.h"

#include "effects/BackGroundRoll.h"
#include "effects/BlockAnimation.h"
#include "effects/BloomEffect.h"
#include "effects/CameraController.h"
#include "effects/CameraFacingBillboard.h"
#include "effects/CameraFollow.h"
#include "effects/CameraShake.h"
#include "effects/CameraViewCheck.h"
#include "effects/DistortionEffect.h"
#include "effects/FastShadow.h"
#include "effects/Ghost.h"
#include "effects/MirrorCamera.h"
#include "effects/MoblieBloom.h"
#include "effects/OldFilmEffect.h"
#include "effects/ParallaxOffset.h"
#include "effects/PlainRotators.h"
#include "effects/RayTest.h"
#include "effects/RendererHandle.h"
#include "effects/Rotator.h"
#include "effects/ShadowMapCaster.h"
#include "effects/ShowFPS.h"
#include "effects/SimpleBloom.h"
#include "effects/SpriteAnimation.h"
#include "effects/SwingBone.h"
#include "effects/TrailHandler.h"
#include "effects/UVAnimation.h"
#include "effects/VignetteAndChromaticAberration.h"
#include "effects/Vortex.h"
#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/audio/AudioComponents.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/camera/Camera.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

void registerEffectsComponents() {
  // The engine groups are registered from here, so a caller of this function does not need to
  // register them itself.
  engine::registerRenderComponents();
  engine::registerPhysicsComponents();
  engine::registerAudioComponents();
  engine::registerBehaviourComponents();

  // The reference matters: the additions must land in the shared registry, and a plain auto would
  // ask for a copy.
  auto& reg = engine::ComponentRegistry::instance();
  // The camera member is left out, though scripts can see it; it stands for the camera on the same
  // object.
  reg.add<CameraFollow>()
      .field("target", &CameraFollow::target)
      .field("smoothing", &CameraFollow::smoothing)
      .field("offset", &CameraFollow::offset)
      .field("leftX", &CameraFollow::leftX)
      .field("rightX", &CameraFollow::rightX)
      .field("upperZ", &CameraFollow::upperZ)
      .field("lowerZ", &CameraFollow::lowerZ);
  // Only settings are loadable. The countdowns, the finger count and pinchLookAtPosition change
  // while touches are handled and have no key.
  reg.add<CameraController>()
      .field("ZoomMinimum", &CameraController::ZoomMinimum)
      .field("ZoomMaximum", &CameraController::ZoomMaximum)
      .field("MoveMinimumPos", &CameraController::MoveMinimumPos)
      .field("MoveMaxmumPos", &CameraController::MoveMaxmumPos)
      .field("ZoomMiniMiniPos", &CameraController::ZoomMiniMiniPos)
      .field("ZoomMiniMaxPos", &CameraController::ZoomMiniMaxPos)
      .field("MoveDistance", &CameraController::MoveDistance)
      .field("camera", &CameraController::camera)
      .field("isCamp", &CameraController::isCamp)
      .field("isController", &CameraController::isController)
      .field("pinchOrthographicSpeed", &CameraController::pinchOrthographicSpeed)
      .field("pinchOrthographic", &CameraController::pinchOrthographic)
      .field("pinchOrthographicTime", &CameraController::pinchOrthographicTime)
      .field("startPinchOrthographicTime", &CameraController::startPinchOrthographicTime);
  reg.add<CameraFacingBillboard>();
  // Only the box size is loadable; the corner arrays, the weak pointers and the answer are working
  // state. The members default to 1, which makes a unit box.
  reg.add<CameraViewCheck>()
      .field("_targetSize_width", &CameraViewCheck::_targetSize_width)
      .field("_targetSize_height", &CameraViewCheck::_targetSize_height)
      .field("_targetSize_depth", &CameraViewCheck::_targetSize_depth);
  reg.add<MirrorCamera>();
  // These entries store values without calling Shake. A shakeDuration above 0 is enough to make
  // isShaking() true, since it tests that member alone.
  reg.add<CameraShake>()
      .field("shakeDuration", &CameraShake::shakeDuration)
      .field("shakeAmount", &CameraShake::shakeAmount)
      .field("decreaseFactor", &CameraShake::decreaseFactor)
      .field("seed", &CameraShake::seed);

  reg.add<BloomEffect>()
      .field("DownSample", &BloomEffect::DownSample)
      .field("BloomAmount", &BloomEffect::BloomAmount)
      .field("BlurAmount", &BloomEffect::BlurAmount)
      .field("FadeAmount", &BloomEffect::FadeAmount)
      .field("renderLayer", &BloomEffect::renderLayer)
      .setter<std::string>("material", [](BloomEffect& b, std::string shader) {
        // A failed lookup leaves the current material in place. A successful one builds a new
        // Material, so two components naming the same shader do not share its settings.
        if (auto s = engine::Shader::find(shader))
          b.material = std::make_shared<engine::Material>(s);
      });
  reg.add<SimpleBloom>()
      .field("DownSample", &SimpleBloom::DownSample)
      .field("BloomAmount", &SimpleBloom::BloomAmount)
      .field("BlurAmount", &SimpleBloom::BlurAmount)
      .field("FadeAmount", &SimpleBloom::FadeAmount)
      .setter<std::string>("material", [](SimpleBloom& b, std::string shader) {
        if (auto s = engine::Shader::find(shader))
          b.material = std::make_shared<engine::Material>(s);
      });
  reg.add<MoblieBloom>()
      .field("colorMix", &MoblieBloom::colorMix)
      .field("threshold", &MoblieBloom::threshold)
      .field("intensity", &MoblieBloom::intensity)
      .field("BlurSize", &MoblieBloom::BlurSize)
      .setter<std::string>("BloomShader", [](MoblieBloom& b, std::string shader) {
        // Unlike the material setters above, this assigns the result unchecked, so an empty lookup
        // clears an earlier shader; an unset one means "Custom/MobileBloom".
        b.BloomShader = engine::Shader::find(shader);
      });
  // Taking the base class by reference lets one lambda serve the four effects below that register
  // a "shader" key. It must stay limited to members of PostEffectBase.
  auto shaderByName = [](PostEffectBase& e, std::string name) {
    e.shader = engine::Shader::find(name);
  };
  reg.add<Vortex>()
      .field("angle", &Vortex::angle)
      .field("radius", &Vortex::radius)
      .field("center", &Vortex::center)
      .setter<std::string>("shader", shaderByName);
  // The map needs a custom reader because its value describes a texture to be made, not a value to
  // be copied into a member.
  reg.add<DistortionEffect>()
      .field("strength", &DistortionEffect::strength)
      .field("scrollSpeed", &DistortionEffect::scrollSpeed)
      .field("tiling", &DistortionEffect::tiling)
      .setter<std::string>("shader", shaderByName)
      .custom(
          "distortionMap",
          [](engine::Component& c, const nlohmann::json& j, const engine::ReferenceResolver&) {
            // {"name": ..., "width": ..., "height": ...}: the map's pixels belong to the art.
            constexpr int kMaxSide = 16384;
            // Must come first: find() on a JSON value that is not an object reports nothing found,
            // so a bare number would otherwise pass as all defaults and produce a 1 x 1 map.
            if (!j.is_object()) return false;
            // Writes to out only after the value has passed each check, and returns false for a
            // value that is present but unusable.
            const auto side = [&j](const char* key, int& out) {
              const auto it = j.find(key);
              if (it == j.end()) return true;  // 1 by default
              // Refuses 64.0 and "64" alike. Without this test, get would cut a fraction short or
              // throw on a string.
              if (!it->is_number_integer()) return false;
              // Read wide and range-checked before narrowing, so a number too big for int is
              // refused rather than wrapped. Both ends are allowed: 1 and 16384 pass, 0 and 16385
              // fail.
              const auto v = it->get<long long>();
              if (v < 1 || v > kMaxSide) return false;
              out = static_cast<int>(v);
              return true;
            };
            int w = 1, h = 1;
            const auto name = j.find("name");
            // The name may be missing, but a JSON null is refused because it is present and not a
            // string. Failing here leaves the earlier map untouched.
            if (!side("width", w) || !side("height", h) || (name != j.end() && !name->is_string()))
              return false;
            // The cast has no run-time check; it holds because this reader is registered under
            // DistortionEffect. The texture gets a size and a name here, but no pixels.
            static_cast<DistortionEffect&>(c).distortionMap = std::make_shared<engine::Texture2D>(
                w, h, name != j.end() ? name->get<std::string>() : std::string{});
            return true;
          },
          "{\"name\": TEXT, \"width\": 1..16384, \"height\": 1..16384}");
  reg.add<OldFilmEffect>()
      .field("sepiaColor", &OldFilmEffect::sepiaColor)
      .field("sepiaAmount", &OldFilmEffect::sepiaAmount)
      .field("grainAmount", &OldFilmEffect::grainAmount)
      .field("scratchAmount", &OldFilmEffect::scratchAmount)
      .field("vignetteAmount", &OldFilmEffect::vignetteAmount)
      .field("flickerAmount", &OldFilmEffect::flickerAmount)
      .field("flickerSpeed", &OldFilmEffect::flickerSpeed)
      .field("scratchSpeed", &OldFilmEffect::scratchSpeed)
      .setter<std::string>("shader", shaderByName);
  reg.add<VignetteAndChromaticAberration>()
      .field("intensity", &VignetteAndChromaticAberration::intensity)
      .field("chromaticAberration", &VignetteAndChromaticAberration::chromaticAberration)
      .field("blur", &VignetteAndChromaticAberration::blur)
      .field("blurSpread", &VignetteAndChromaticAberration::blurSpread)
      .field("blurDistance", &VignetteAndChromaticAberration::blurDistance)
      .setter<std::string>("shader", shaderByName);
  // Loading stores the two numbers; these entries do not run OnValidate.
  reg.add<ShadowMapCaster>()
      .field("targetSize", &ShadowMapCaster::targetSize)
      .field("shadowBias", &ShadowMapCaster::shadowBias);
  reg.add<FastShadow::FastShadow>()
      .field("Size", &FastShadow::FastShadow::Size)
      .field("Depth", &FastShadow::FastShadow::Depth)
      .field("CameraLayerMask", &FastShadow::FastShadow::CameraLayerMask)
      .field("ProjectorLayerMask", &FastShadow::FastShadow::ProjectorLayerMask)
      .field("ShadowColor", &FastShadow::FastShadow::ShadowColor)
      .field("orthographic", &FastShadow::FastShadow::orthographic);
  // f_Fps has no key because it is measured while running.
  reg.add<FastShadow::ShowFPS>()
      .field("f_UpdateInterval", &FastShadow::ShowFPS::f_UpdateInterval)
      .field("isShow", &FastShadow::ShowFPS::isShow);

  reg.add<SwingBone>()
      .field("drag", &SwingBone::drag)
      .field("angelDrag", &SwingBone::angelDrag)
      .field("affectChild", &SwingBone::affectChild);
  // The renders list can be set from scene data but is not published to scripts.
  reg.add<Ghost>()
      .field("renders", &Ghost::renders)
      .field("offsetNames", &Ghost::offsetNames)
      .field("updateFrame", &Ghost::updateFrame);
  reg.add<UVAnimation>()
      .field("pauseTimer", &UVAnimation::pauseTimer)
      .field("uvDefaultTiling", &UVAnimation::uvDefaultTiling)
      .field("uvDefaultOffset", &UVAnimation::uvDefaultOffset)
      .field("uvOffsetSpeed", &UVAnimation::uvOffsetSpeed)
      .field("matDefaultColor", &UVAnimation::matDefaultColor);
  reg.add<BlockAnimation>()
      .field("delayRange", &BlockAnimation::delayRange)
      .field("duration", &BlockAnimation::duration)
      .field("offsetPosition", &BlockAnimation::offsetPosition);
  reg.add<Orl::SpriteAnimation>()
      .custom(
          "sprites",
          [](engine::Component& c, const nlohmann::json& j, const engine::ReferenceResolver& r) {
            // Fills the component's list in place and passes the success flag on. The resolver is
            // needed because an entry may name an asset instead of describing a sprite.
            return engine::Sprite::listFromField(j, r,
                                                 static_cast<Orl::SpriteAnimation&>(c).sprites);
          },
          "[{\"$asset\": NAME} | {\"width\": ..., \"height\": ...} | null, ...]")
      .field("frameTime", &Orl::SpriteAnimation::frameTime)
      .field("loop", &Orl::SpriteAnimation::loop)
      .field("spriteRender", &Orl::SpriteAnimation::spriteRender);
  reg.add<Orl::ParallaxOffset>().field("Speed", &Orl::ParallaxOffset::Speed);
  reg.add<Orl::RendererHandle>()
      .field("order", &Orl::RendererHandle::order)
      .field("layerName", &Orl::RendererHandle::layerName);
  reg.add<Orl::Rotator>()
      .field("direction", &Orl::Rotator::direction)
      .field("speed", &Orl::Rotator::speed)
      .field("reverseTime", &Orl::Rotator::reverseTime);
  reg.add<Orl::TrailHandler>().field("trail", &Orl::TrailHandler::trail);
  reg.add<Orl::BackGroundRoll>()
      .field("speed", &Orl::BackGroundRoll::speed)
      .field("bgs", &Orl::BackGroundRoll::bgs)
      .custom(
          "bounds",
          [](engine::Component& c, const nlohmann::json& j, const engine::ReferenceResolver& r) {
            // {"center": [x, y, z], "size": [x, y, z]}
            engine::Vector3 center{0, 0, 0}, size{0, 0, 0};
            // Order matters: j is const, and indexing a const JSON object with a missing key is
            // undefined, so both contains() tests must precede the reads. Unlike the map's sizes,
            // neither key has a default.
            if (!j.is_object() || !j.contains("center") || !j.contains("size") ||
                !engine::field::read(j["center"], r, center) ||
                !engine::field::read(j["size"], r, size))
              return false;
            // Both parts were read into locals first, so a good center followed by a bad size
            // leaves the old bounds unchanged.
            static_cast<Orl::BackGroundRoll&>(c).bounds = engine::Bounds(center, size);
            return true;
          },
          "{\"center\": [x, y, z], \"size\": [x, y, z]}");
  // Registered without keys, so scene data can name this component but has no field of it to set;
  // the same goes for Rotate and XuanZhuan.
  reg.add<RayTest>();
  reg.add<Rotate>();
  reg.add<AutoRotate>().field("Speed", &AutoRotate::Speed).field("RotAxis", &AutoRotate::RotAxis);
  reg.add<XuanZhuan>();
}
