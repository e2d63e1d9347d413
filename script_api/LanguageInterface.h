#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "script/FunctionRef.h"

namespace engine {
class Text;
}
class SpriteMap;

namespace Wraper {

// A UI label whose text comes from the scripts' language table: when it starts, a label with a
// text id above 0 shows "GetLanguage_CsharpCall"(id).
class LanguageInterface : public engine::ComponentOf<LanguageInterface> {
 public:
  script::FunctionRef luaGlobalFun_getLanguageStr;
  script::FunctionRef luaGlobalFun_getLanguageName;
  std::int32_t lanID = 0;
  std::weak_ptr<engine::Text> lable;

  void awake() override;
  void start() override;

  std::string GetLanguageByID(std::int32_t id) const;
  // The language name of this component's own text id.
  std::string GetLanguageName() const;

  static void registerType();
};

// The same for a sprite map: when it starts, it shows the sprite named by the language text.
class LanguageSpriteMapInterface : public engine::ComponentOf<LanguageSpriteMapInterface> {
 public:
  script::FunctionRef luaGlobalFun_getLanguageStr;
  script::FunctionRef luaGlobalFun_getLanguageName;
  std::int32_t lanID = 0;
  std::weak_ptr<SpriteMap> spriteMap;

  void awake() override;
  void start() override;

  std::string GetLanguageByID(std::int32_t id) const;
  std::string GetLanguageName() const;

  static void registerType();
};

}  // namespace Wraper
