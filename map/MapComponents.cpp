/*
 * Enters the map, path finding, behaviour, physics, AI and minimap types into the engine's
 * registries in one pass. Types with a registerType() list their own scene fields there, while
 * AIInterface and TriggerHandler have theirs listed here. Nothing is created by the call, so it
 * has to run before a scene or template that names one of these components is loaded.
 */
#include "map/MapComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/physics/PhysicsComponents.h"
#include "map/AIInterface.h"
#include "map/CommonNodes.h"
#include "map/MapInfo.h"
#include "map/MapInfo2D.h"
#include "map/PathManager.h"
#include "map/PathTest.h"
#include "map/ScenePos.h"
#include "map/TriggerHandler.h"
#include "map/minimap/Minimap.h"
#include "map/minimap/MinimapUI.h"

namespace Map {

void registerComponents() {
  MapInfo::registerType();
  Map2D::MapInfo2D::registerType();
  ScenePos::registerType();
  PathFinder::PathManager::registerType();
  PathFinder::PathTest::registerType();
  // Units with behaviour trees and 2D triggers.
  engine::registerBehaviourComponents();
  engine::registerPhysicsComponents();
  AI::registerCommonNodes();
  auto& reg = engine::ComponentRegistry::instance();
  // The string is the name a scene refers to and the pointer is the member it fills, so renaming a
  // string cuts off scenes that already store that field.
  reg.add<AI::AIInterface>()
      .field("idx", &AI::AIInterface::idx)
      .field("target_idx", &AI::AIInterface::target_idx)
      .field("sight", &AI::AIInterface::sight)
      .field("conditionFrame", &AI::AIInterface::conditionFrame)
      .field("TargetConditionFrame", &AI::AIInterface::TargetConditionFrame)
      .field("isCanCondition", &AI::AIInterface::isCanCondition);
  using vesk::ExComponent::TriggerHandler;
  reg.add<TriggerHandler>()
      .field("onTriggerEnter2D", &TriggerHandler::onTriggerEnter2D)
      .field("onTriggerStay2D", &TriggerHandler::onTriggerStay2D)
      .field("onTriggerExit2D", &TriggerHandler::onTriggerExit2D)
      .field("targetTag", &TriggerHandler::targetTag);
  XMiniMap::Minimap::registerType();
  XMiniMap::MinimapUI::registerType();
}

}  // namespace Map
