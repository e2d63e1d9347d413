/*
 * Two components turn a text id into what their object shows, one as label text and one as a
 * sprite name. awake settles the target component, start looks up the two script globals and then
 * shows the text, and the getters ask through those stored references. Before start the references
 * are empty unless set from outside, and the getters then return empty text.
 */
#include "script_api/LanguageInterface.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "script_api/LanguageText.h"
#include "ui/SpriteMap.h"

namespace Wraper {

void LanguageInterface::awake() {
  // A target that is already set is kept; the object's own component is only the fallback.
  if (!lable.lock()) lable = gameObject()->getComponent<engine::Text>();
}

void LanguageInterface::start() {
  luaGlobalFun_getLanguageStr = LanguageText::lookUp(LanguageText::kGetLanguage);
  luaGlobalFun_getLanguageName = LanguageText::lookUp(LanguageText::kGetLanguageName);
  auto label = lable.lock();
  // The lookups above must come first, since GetLanguageByID asks through the stored reference.
  // With lanID 0 the label keeps its text.
  if (label && lanID > 0) label->setText(GetLanguageByID(lanID));
}

std::string LanguageInterface::GetLanguageByID(std::int32_t id) const {
  return LanguageText::ask(luaGlobalFun_getLanguageStr, id);
}

std::string LanguageInterface::GetLanguageName() const {
  return LanguageText::ask(luaGlobalFun_getLanguageName, lanID);
}

void LanguageSpriteMapInterface::awake() {
  if (!spriteMap.lock()) spriteMap = gameObject()->getComponent<SpriteMap>();
}

void LanguageSpriteMapInterface::start() {
  luaGlobalFun_getLanguageStr = LanguageText::lookUp(LanguageText::kGetLanguage);
  luaGlobalFun_getLanguageName = LanguageText::lookUp(LanguageText::kGetLanguageName);
  auto map = spriteMap.lock();
  if (map && lanID > 0) map->SetSpriteByID(GetLanguageByID(lanID));
}

std::string LanguageSpriteMapInterface::GetLanguageByID(std::int32_t id) const {
  return LanguageText::ask(luaGlobalFun_getLanguageStr, id);
}

std::string LanguageSpriteMapInterface::GetLanguageName() const {
  return LanguageText::ask(luaGlobalFun_getLanguageName, lanID);
}

void LanguageInterface::registerType() {
  engine::ComponentRegistry::instance()
      .add<LanguageInterface>()
      .field("lanID", &LanguageInterface::lanID)
      .field("lable", &LanguageInterface::lable);
}

void LanguageSpriteMapInterface::registerType() {
  engine::ComponentRegistry::instance()
      .add<LanguageSpriteMapInterface>()
      .field("lanID", &LanguageSpriteMapInterface::lanID)
      .field("spriteMap", &LanguageSpriteMapInterface::spriteMap);
}

}  // namespace Wraper
