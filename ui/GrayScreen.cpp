/*
 * Post-processes a camera picture with one cached material. onRenderImage asks material() for it
 * on each picture, and onDisable drops it, so the next picture after that builds a new one.
 */
#include "ui/GrayScreen.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SystemInfo.h"

std::shared_ptr<engine::Material> GrayScreen::material() {
  // A cached material keeps the shader it was built from, even if curShader is replaced before the
  // cache is dropped.
  if (!curMaterial && curShader) {
    curMaterial = std::make_shared<engine::Material>(curShader);
    curMaterial->dontSave = true;  // made here, never written back to an asset
  }
  return curMaterial;
}

// A missing shader does not disable the component, since onRenderImage can then still copy.
void GrayScreen::start() {
  if (!engine::SystemInfo::supportsImageEffects() || (curShader && !curShader->isSupported()))
    setEnabled(false);
}

void GrayScreen::onDisable() { curMaterial.reset(); }

void GrayScreen::onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                               const std::shared_ptr<engine::RenderTexture>& destination) {
  if (!curShader) {
    engine::Graphics::blit(source, destination);
    return;
  }
  auto m = material();
  // Set on each picture, so a changed grayScaleAmount shows in the next one.
  m->setFloat("_LuminosityAmount", grayScaleAmount);
  engine::Graphics::blit(source, destination, m);
}

void GrayScreen::registerType() {
  engine::ComponentRegistry::instance()
      .add<GrayScreen>()
      .setter<std::string>(
          "curShader",
          [](GrayScreen& g, std::string name) { g.curShader = engine::Shader::find(name); })
      .field("grayScaleAmount", &GrayScreen::grayScaleAmount);
}
