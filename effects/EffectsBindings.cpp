/*
 * Gives scripts access to the effect classes: each chain names a script class, describes it and
 * ties script names to C++ members. publishEffects passes one runtime to three helpers, which
 * cover camera rigs, image effects and scene components. The names in quotes are what scripts use,
 * so renaming a C++ member leaves the script side alone unless its string changes too. The keys
 * that scene data may set form a separate list in EffectsComponents.cpp, and the two lists differ
 * in places.
 */
#include "effects/EffectsBindings.h"

#include <memory>

#include "bind/ComponentClasses.h"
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
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/render/Sprite.h"
#include "script/Class.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Entries made with .field hold a pointer to a data member, so no method of the class runs when
// one is read or written. Values that a class computes go through .property with a getter lambda
// and no setter.
void publishCameraRigs(script::Runtime& rt) {
  // Instance() sits inside a lambda, so building this chain does not call it; that matters because
  // the call may create a camera. The result is handed over as a weak_ptr, so a script holding it
  // does not keep the component alive. Limits are published for x and z but none for y.
  ComponentClasses::publish<CameraFollow>(rt, "CameraFollow",
                                          "Keeps its camera above a target, smoothed and bounded.")
      .staticProperty(
          "Instance", [] { return std::weak_ptr<CameraFollow>(CameraFollow::Instance()); },
          "The scene's follow camera, made when there is none.")
      .field("target", &CameraFollow::target, "The node followed.")
      .field("smoothing", &CameraFollow::smoothing, "Share of the distance closed per second.")
      .field("offset", &CameraFollow::offset, "Camera position relative to the target.")
      .field("camera", &CameraFollow::camera, "The camera on the same object.")
      .field("leftX", &CameraFollow::leftX, "Lowest camera x.")
      .field("rightX", &CameraFollow::rightX, "Highest camera x.")
      .field("upperZ", &CameraFollow::upperZ, "Highest camera z.")
      .field("lowerZ", &CameraFollow::lowerZ, "Lowest camera z.")
      .method("SetTarget", &CameraFollow::SetTarget,
              {"Follows the node with the offset, jumping there at once.", {"target", "offset"}})
      .method("RemoveTarget", &CameraFollow::RemoveTarget,
              "Stops following; the camera stays where it is.")
      .method("GetOffset", &CameraFollow::GetOffset, "The current offset.");

  // Besides settings, this publishes running state such as the two countdowns and
  // lastFingersCount, which scene data cannot set. DeltaSqrtLen is described as x * x + y * y + z
  // * z, so (1, 2, 2) gives 9, the squared length, and not 3; compare it with a squared distance.
  // In pinchOrthographic the two parts play different roles: with (5, 8), a pinch that ends at
  // size 9 eases back to 5, while one that ends at 7 stays.
  ComponentClasses::publish<CameraController>(
      rt, "CameraController", "Pans and pinch-zooms an orthographic camera from touches.")
      .staticProperty(
          "Instance", [] { return std::weak_ptr<CameraController>(CameraController::Instance()); },
          "The scene's controller, made when there is none.")
      .field("ZoomMinimum", &CameraController::ZoomMinimum, "Smallest orthographic size.")
      .field("ZoomMaximum", &CameraController::ZoomMaximum, "Largest orthographic size.")
      .field("MoveMinimumPos", &CameraController::MoveMinimumPos,
             "Lower-left bound of the position at the widest zoom.")
      .field("MoveMaxmumPos", &CameraController::MoveMaxmumPos,
             "Upper-right bound of the position at the widest zoom.")
      .field("ZoomMiniMiniPos", &CameraController::ZoomMiniMiniPos,
             "Lower-left bound at the closest zoom.")
      .field("ZoomMiniMaxPos", &CameraController::ZoomMiniMaxPos,
             "Kept for scripts; the bounds do not use it.")
      .field("MoveDistance", &CameraController::MoveDistance,
             "Distance at which finger movement becomes world movement.")
      .field("camera", &CameraController::camera, "The controlled camera.")
      .field("isCamp", &CameraController::isCamp, "Keep the camera inside the bounds.")
      .field("isController", &CameraController::isController, "React to touches.")
      .field("pinchOrthographicSpeed", &CameraController::pinchOrthographicSpeed,
             "Above 0: ease back after a wide pinch.")
      .field("pinchOrthographic", &CameraController::pinchOrthographic,
             "x: size eased back to; y: size above which the return starts.")
      .field("pinchOrthographicTime", &CameraController::pinchOrthographicTime,
             "Seconds the eased return takes.")
      .field("pinchLookAtPosition", &CameraController::pinchLookAtPosition,
             "Camera position when the first finger touched.")
      .field("startPinchOrthographicTime", &CameraController::startPinchOrthographicTime,
             "Delay before the eased return.")
      .field("currentPinchOrthographicTime", &CameraController::currentPinchOrthographicTime,
             "Time left of the eased return.")
      .field("currentStartPinchOrthographicTime",
             &CameraController::currentStartPinchOrthographicTime, "Delay left.")
      .field("lastFingersCount", &CameraController::lastFingersCount,
             "Fingers down in the previous frame.")
      .method("SetPos", &CameraController::SetPos,
              {"Places the camera, then applies the bounds.", {"position"}})
      .method("Move", &CameraController::Move,
              {"Moves the camera by minus the delta, then applies the bounds.", {"delta"}})
      .method("SetOrthographicSize", &CameraController::SetOrthographicSize,
              {"Sets the size without the zoom limits, then applies the bounds.", {"value"}})
      .function("DeltaSqrtLen", &CameraController::DeltaSqrtLen,
                {"x * x + y * y + z * z.", {"x", "y", "z"}})
      .method("getDelataSqrtLen", &CameraController::getDelataSqrtLen,
              "The recorded squared movement length, or 0.");

  ComponentClasses::publish<CameraFacingBillboard>(rt, "CameraFacingBillboard",
                                                   "Turns its object to face the main camera.")
      .field("target", &CameraFacingBillboard::target, "The main camera's node.");
  // _gameObjectView is a public member but is offered through a getter alone, so scripts cannot
  // overwrite the frame's answer here. It starts as true, which is what a script reads before the
  // first check has run.
  ComponentClasses::publish<CameraViewCheck>(
      rt, "CameraViewCheck", "Tells whether a box around its object is in the main camera's view.")
      .property(
          "gameObjectView", [](CameraViewCheck& c) { return c.gameObjectView(); },
          "The last frame's answer.")
      .field("_targetSize_width", &CameraViewCheck::_targetSize_width, "Box width.")
      .field("_targetSize_height", &CameraViewCheck::_targetSize_height, "Box height.")
      .field("_targetSize_depth", &CameraViewCheck::_targetSize_depth, "Box depth.");
  ComponentClasses::publish<MirrorCamera>(rt, "MirrorCamera",
                                          "Renders its camera's picture mirrored left to right.")
      .field("camera", &MirrorCamera::camera, "The camera on the same object.");
  // The strength falls with the time left: after Shake(2, 0.5), with 0.5 seconds remaining, it is
  // 0.5 x 0.5 / 2 = 0.125. A decreaseFactor of 2 uses the same shake up in one second. A seed
  // written after the component awakes comes too late for the generator.
  ComponentClasses::publish<CameraShake>(rt, "CameraShake",
                                         "Shakes its camera while it renders, fading out.")
      .field("shakeDuration", &CameraShake::shakeDuration, "Seconds of shake left.")
      .field("shakeAmount", &CameraShake::shakeAmount, "Largest offset, at the start.")
      .field("decreaseFactor", &CameraShake::decreaseFactor, "Seconds of shake used up per second.")
      .field("seed", &CameraShake::seed, "Seed of the offsets, read when it awakes.")
      .method("Shake", &CameraShake::Shake,
              {"Shakes for that long, from that strength down to none.", {"duration", "amount"}})
      .method("Stop", &CameraShake::Stop, "Stops shaking.")
      .property(
          "isShaking", [](CameraShake& c) { return c.isShaking(); }, "Time is left.")
      .property(
          "strength", [](CameraShake& c) { return c.strength(); }, "Largest offset now.");
}

// Of these classes only MoblieBloom publishes its shader; the materials of the other blooms, the
// shaders of the picture effects and the distortion map are left to scene data or C++ code.
void publishImageEffects(script::Runtime& rt) {
  // DownSample divides the screen size: at 1920 x 1080, a value of 4 gives a 480 x 270 glow
  // texture. A BlurAmount of 2 reaches the shader as 1.
  ComponentClasses::publish<BloomEffect>(rt, "BloomEffect",
                                         "Glow of chosen layers through a second camera.")
      .field("DownSample", &BloomEffect::DownSample,
             "The glow texture is the screen divided by this.")
      .field("BloomAmount", &BloomEffect::BloomAmount, "Strength of the glow.")
      .field("BlurAmount", &BloomEffect::BlurAmount, "Blur width; half of it goes to the shader.")
      .field("FadeAmount", &BloomEffect::FadeAmount, "Fade of the glow.")
      .field("renderLayer", &BloomEffect::renderLayer, "Layers that glow.");
  // Shares four field names with BloomEffect but is bound separately through its own class, so a
  // change to one list does not reach the other. There is no renderLayer because the whole picture
  // is blurred.
  ComponentClasses::publish<SimpleBloom>(rt, "SimpleBloom", "Blurs the whole picture into it.")
      .field("DownSample", &SimpleBloom::DownSample, "The blur works at the screen over this.")
      .field("BloomAmount", &SimpleBloom::BloomAmount, "Strength of the glow.")
      .field("BlurAmount", &SimpleBloom::BlurAmount, "Blur width; half of it goes to the shader.")
      .field("FadeAmount", &SimpleBloom::FadeAmount, "Fade of the glow.");
  // Scripts know the class by the spelling "MoblieBloom", while the default shader is spelled
  // "Custom/MobileBloom". Both strings are lookup names, so changing either to match the other
  // breaks whoever uses it.
  ComponentClasses::publish<MoblieBloom>(rt, "MoblieBloom", "Thresholded bloom for phones.")
      .field("BloomShader", &MoblieBloom::BloomShader,
             "The shader; \"Custom/MobileBloom\" when unset.")
      .field("colorMix", &MoblieBloom::colorMix, "Tint of the glow.")
      .field("threshold", &MoblieBloom::threshold, "Brightness that starts to glow; 0: off.")
      .field("intensity", &MoblieBloom::intensity, "Strength of the glow; 0: off.")
      .field("BlurSize", &MoblieBloom::BlurSize, "Blur width.");
  // The getter lambda returns by value, although scrollOffset() itself returns a reference, so a
  // script gets a copy and cannot alter the effect's own offset. At the default speed of 0.05 a
  // component moves by one whole map repeat in 20 seconds.
  ComponentClasses::publish<DistortionEffect>(rt, "DistortionEffect",
                                              "Wobbles the picture through a scrolling map.")
      .field("strength", &DistortionEffect::strength, "How far pixels move; 0: off.")
      .field("scrollSpeed", &DistortionEffect::scrollSpeed, "Map offset change per second.")
      .field("tiling", &DistortionEffect::tiling, "Map repeats across the picture.")
      .property(
          "scrollOffset", [](DistortionEffect& e) { return e.scrollOffset(); },
          "The map's offset now.");
  ComponentClasses::publish<OldFilmEffect>(rt, "OldFilmEffect", "Worn-film look.")
      .field("sepiaColor", &OldFilmEffect::sepiaColor, "Tone of the picture.")
      .field("sepiaAmount", &OldFilmEffect::sepiaAmount, "Share of the tone.")
      .field("grainAmount", &OldFilmEffect::grainAmount, "Strength of the grain.")
      .field("scratchAmount", &OldFilmEffect::scratchAmount, "Strength of the scratches.")
      .field("vignetteAmount", &OldFilmEffect::vignetteAmount, "Darkness of the rim.")
      .field("flickerAmount", &OldFilmEffect::flickerAmount, "Depth of the flicker.")
      .field("flickerSpeed", &OldFilmEffect::flickerSpeed, "Flickers per second.")
      .field("scratchSpeed", &OldFilmEffect::scratchSpeed, "Scratch scrolls per second.");
  using Vignette = VignetteAndChromaticAberration;
  // The alias only shortens the member pointers below; the script class keeps the full name given
  // in the string.
  ComponentClasses::publish<Vignette>(rt, "VignetteAndChromaticAberration",
                                      "Dark, blurred rim and colour split toward the edges.")
      .field("intensity", &Vignette::intensity, "Darkness of the rim.")
      .field("chromaticAberration", &Vignette::chromaticAberration, "Colour split at the edges.")
      .field("blur", &Vignette::blur, "Blur of the rim; 0: none.")
      .field("blurSpread", &Vignette::blurSpread, "Width of the blur taps.")
      .field("blurDistance", &Vignette::blurDistance, "How far in the blur reaches.");
  // The centre is a fraction of the picture and not a pixel: (0.5, 0.5) is the middle at each
  // resolution, which is pixel (960, 540) at 1920 x 1080.
  ComponentClasses::publish<Vortex>(rt, "Vortex", "Twists the picture about a centre.")
      .field("angle", &Vortex::angle, "Twist in degrees; 0: off.")
      .field("radius", &Vortex::radius, "Reach of the twist, 0..1 of the picture.")
      .field("center", &Vortex::center, "Centre of the twist, 0..1 of the picture.");
  // Writing targetSize changes just the stored number. OnValidate is the published call that
  // applies it, so a script sets the fields first and calls it afterwards.
  ComponentClasses::publish<ShadowMapCaster>(rt, "ShadowMapCaster",
                                             "Depth shadow map for every shader.")
      .field("targetSize", &ShadowMapCaster::targetSize, "Side of the depth texture (at least 16).")
      .field("shadowBias", &ShadowMapCaster::shadowBias, "Given to shaders as \"_ShadowBias\".")
      .method("OnValidate", &ShadowMapCaster::OnValidate,
              "Applies edited settings: a new texture when the size changed.");
  // The namespace and the class share one name, hence the doubled qualifier here and the dotted
  // script name. As with ShadowMapCaster, change the settings first, then call SetPara to carry
  // them to the camera and projector.
  ComponentClasses::publish<FastShadow::FastShadow>(rt, "FastShadow.FastShadow",
                                                    "Projector shadow set-up.")
      .field("Size", &FastShadow::FastShadow::Size, "Orthographic size of camera and projector.")
      .field("Depth", &FastShadow::FastShadow::Depth, "Far plane of camera and projector.")
      .field("CameraLayerMask", &FastShadow::FastShadow::CameraLayerMask, "Layers that cast.")
      .field("ProjectorLayerMask", &FastShadow::FastShadow::ProjectorLayerMask,
             "Layers that receive.")
      .field("ShadowColor", &FastShadow::FastShadow::ShadowColor, "Colour of the shadow.")
      .field("orthographic", &FastShadow::FastShadow::orthographic, "Orthographic projection.")
      .method("SetPara", &FastShadow::FastShadow::SetPara,
              "Configures the camera and projector from the settings.");
  // f_Fps is a measured result, so a script should read it rather than set it; f_UpdateInterval
  // and isShow are the settings. The label is built in C++ and offered without a setter.
  ComponentClasses::publish<FastShadow::ShowFPS>(rt, "FastShadow.ShowFPS", "Frame-rate display.")
      .field("f_UpdateInterval", &FastShadow::ShowFPS::f_UpdateInterval,
             "Seconds between refreshes.")
      .field("f_Fps", &FastShadow::ShowFPS::f_Fps, "The last rate measured.")
      .field("isShow", &FastShadow::ShowFPS::isShow, "Draw the label.")
      .property(
          "label", [](FastShadow::ShowFPS& f) { return f.label(); },
          "The text drawn, \"FPS:\" and the rate with one decimal.");
}

// Script names with the "Orl." prefix follow the C++ namespace; the rest are global classes.
// BackGroundRoll, RayTest, Rotate and XuanZhuan can be registered for scenes but get no script
// class here.
void publishSceneComponents(script::Runtime& rt) {
  // IsRoot is visible to scripts but is not among the keys registered for scene data.
  ComponentClasses::publish<SwingBone>(rt, "SwingBone", "A bone chain that lags behind.")
      .field("IsRoot", &SwingBone::IsRoot, "This bone runs the chain's update.")
      .field("drag", &SwingBone::drag, "Pull toward the last direction, per second.")
      .field("angelDrag", &SwingBone::angelDrag, "Pull toward the last rotation, per second.")
      .field("affectChild", &SwingBone::affectChild, "Hand drags down the chain.");
  // With updateFrame at 5, neighbouring names in offsetNames receive positions sampled five frames
  // apart. The order of the names matters, since the first one gets the oldest sample.
  ComponentClasses::publish<Ghost>(rt, "Ghost", "Past positions for a trail shader.")
      .field("offsetNames", &Ghost::offsetNames, "Shader vectors fed, oldest first.")
      .field("updateFrame", &Ghost::updateFrame, "Frames between samples.");
  // pauseTimer chooses the clock and is not a timer: when true, a time scale of 0 halts the
  // scrolling. The two defaults are start values, so uvOffsetSpeed is the field that steers a
  // running animation.
  ComponentClasses::publish<UVAnimation>(rt, "UVAnimation", "Scrolls a texture.")
      .field("pauseTimer", &UVAnimation::pauseTimer, "Follow the scaled clock.")
      .field("uvDefaultTiling", &UVAnimation::uvDefaultTiling, "Tiling at start.")
      .field("uvDefaultOffset", &UVAnimation::uvDefaultOffset, "Offset at start.")
      .field("uvOffsetSpeed", &UVAnimation::uvOffsetSpeed, "Offset change per second.")
      .field("matDefaultColor", &UVAnimation::matDefaultColor, "Tint set when made.");
  // The delay comes before the drop: with bounds 0.5 and 1.5 and a duration of 0.3, the object
  // lands between 0.8 and 1.8 seconds.
  ComponentClasses::publish<BlockAnimation>(rt, "BlockAnimation",
                                            "Drops its object into place after a delay.")
      .field("delayRange", &BlockAnimation::delayRange, "Bounds of the random delay.")
      .field("duration", &BlockAnimation::duration, "Seconds of the drop.")
      .field("offsetPosition", &BlockAnimation::offsetPosition, "Where it starts from.");
  // Eight sprites at a frameTime of 0.1 make a cycle of 0.8 seconds.
  ComponentClasses::publish<Orl::SpriteAnimation>(rt, "Orl.SpriteAnimation", "A flip-book.")
      .field("sprites", &Orl::SpriteAnimation::sprites, "The sprites shown in turn.")
      .field("frameTime", &Orl::SpriteAnimation::frameTime, "Seconds per sprite.")
      .field("loop", &Orl::SpriteAnimation::loop, "Cycle rather than stop on the last.");
  // Speed is not in texture widths: 75 moves a quarter of a width per second, so one full width
  // takes 4 seconds.
  ComponentClasses::publish<Orl::ParallaxOffset>(rt, "Orl.ParallaxOffset",
                                                 "Scrolls a texture sideways.")
      .field("Speed", &Orl::ParallaxOffset::Speed, "300 is one texture width per second.");
  // setLayer takes the order first and the layer name second, and the listed argument names follow
  // that sequence. It is the call that moves the renderer; the fields are plain members.
  ComponentClasses::publish<Orl::RendererHandle>(rt, "Orl.RendererHandle",
                                                 "Sorting layer and order of a renderer.")
      .field("order", &Orl::RendererHandle::order, "Sorting order.")
      .field("layerName", &Orl::RendererHandle::layerName, "Sorting layer.")
      .method("setLayer", &Orl::RendererHandle::setLayer,
              {"Moves the renderer to that order and layer.", {"order", "layerName"}});
  // The two factors multiply: direction (0, 0, 10) with speed 3 turns 30 degrees per second about
  // z.
  ComponentClasses::publish<Orl::Rotator>(rt, "Orl.Rotator", "Turns, swinging back at times.")
      .field("direction", &Orl::Rotator::direction, "Degrees per second per unit of speed.")
      .field("speed", &Orl::Rotator::speed, "Speed factor.")
      .field("reverseTime", &Orl::Rotator::reverseTime, "Seconds between swings; 0: never.");
  ComponentClasses::publish<Orl::TrailHandler>(rt, "Orl.TrailHandler",
                                               "Clears a trail on switching.")
      .field("trail", &Orl::TrailHandler::trail, "The trail cleared.");
  // RotAxis works as a switch and not as a factor: with Speed (0, 90, 45) and RotAxis (0, 1, 0)
  // the object turns 90 degrees per second about y, and the 45 has no effect.
  ComponentClasses::publish<AutoRotate>(rt, "AutoRotate", "Spins on chosen axes.")
      .field("Speed", &AutoRotate::Speed, "Degrees per second per axis.")
      .field("RotAxis", &AutoRotate::RotAxis, "Axes that turn (not 0).");
}

}  // namespace

// The helpers have internal linkage, so this is the way in from other files. No class is published
// by two of them; a new component belongs in just one.
void publishEffects(script::Runtime& rt) {
  publishCameraRigs(rt);
  publishImageEffects(rt);
  publishSceneComponents(rt);
}
