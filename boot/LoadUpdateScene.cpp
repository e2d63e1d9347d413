/*
 * Hands control from the launcher to whatever scene is registered under index 1.
 */
#include "boot/LoadUpdateScene.h"

#include "engine/ComponentRegistry.h"
#include "engine/SceneManager.h"

void LoadUpdateScene::start() { engine::SceneManager::loadScene(1); }

void LoadUpdateScene::registerType() {
  engine::ComponentRegistry::instance().add<LoadUpdateScene>();
}
