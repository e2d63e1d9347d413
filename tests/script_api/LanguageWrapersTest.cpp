/*
 * Checks that labels, sprite maps and localized images take their content from global functions
 * that a script defines. The tests define GetLanguage_CsharpCall through eval, build objects whose
 * components carry an id, and read the labels and images after a frame, because the components
 * fill their targets when they start. The functions live in the Lua environment that the fixture
 * destroys before and after each test, so definitions do not carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "bind/EngineTypes.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "host/LuaEnvSingleton.h"
#include "script/Runtime.h"
#include "script_api/LanguageInterface.h"
#include "script_api/LocalizationUIManagerWraper.h"
#include "script_api/ScriptApiBindings.h"
#include "tests/script_api/ScriptWorldFixture.h"
#include "ui/LocalizationSpriteMap.h"
#include "ui/LocalizationUIManager.h"
#include "ui/SpriteMap.h"

namespace {

// Labels and sprite maps filled from the scripts' language tables.
using LanguageWrapersTest = scriptapitest::ScriptWorldTest;

TEST_F(LanguageWrapersTest, LanguageLabelsAskTheScriptsWhenTheyStart) {
  eval(
      "function GetLanguage_CsharpCall(id) if id == 404 then return end return 'text' .. id end "
      "function GetLanguageName_CsharpCall(id) return id * 2 end");
  // The id is set after the component has been added. This works because the lookup waits for the
  // next frame, so frame() must come after the ids are in place.
  auto label = [](const char* name, int id, const char* before) {
    auto go = engine::GameObject::create(name);
    auto text = go->addComponent<engine::Text>();
    text->setText(before);
    auto li = go->addComponent<Wraper::LanguageInterface>();  // takes its object's label
    li->lanID = id;
    return std::make_pair(text, li);
  };
  auto [titleText, title] = label("Title", 12, "?");
  auto [keptText, kept] = label("Kept", 0, "as authored");
  auto [silentText, silent] = label("Silent", 404, "?");
  frame();
  EXPECT_EQ(titleText->text, "text12");
  EXPECT_EQ(keptText->text, "as authored");  // id 0 leaves the label alone
  EXPECT_EQ(silentText->text, "");           // nothing returned: the empty text
  // The script returns the number 12 * 2, which reaches the C++ caller as the text 24.
  EXPECT_EQ(title->GetLanguageName(), "24");
  EXPECT_EQ(eval("return Engine.GameObject.Find('Title'):GetComponent(Wraper.LanguageInterface)"
                 ":GetLanguageByID(3)"),
            "text3");

  // Scripts without the globals: every lookup gives the empty text, which the label shows.
  eval("GetLanguage_CsharpCall = nil GetLanguageName_CsharpCall = nil");
  // The id is not 0 here, so the authored "kept" is overwritten even though the lookup finds no
  // function.
  auto [bareText, bare] = label("Bare", 5, "kept");
  frame();
  EXPECT_EQ(bareText->text, "");
  EXPECT_EQ(bare->GetLanguageByID(5), "");
  EXPECT_EQ(bare->GetLanguageName(), "");
}

TEST_F(LanguageWrapersTest, LanguageSpriteMapsAndTheLocalizationTable) {
  eval("function GetLanguage_CsharpCall(id) return 'flag_' .. id end");
  auto named = [](const char* n) {
    return engine::Sprite::create(nullptr, {0, 0, 8, 8}, {0.5f, 0.5f}, 100, n);
  };
  auto go = engine::GameObject::create("Flag");
  auto image = go->addComponent<engine::Image>();
  auto map = go->addComponent<SpriteMap>();
  map->Sprites = {named("flag_1"), named("flag_2")};
  // For id 2 the script answers flag_2, and the image gets the sprite of that name from the map
  // beside it.
  go->addComponent<Wraper::LanguageSpriteMapInterface>()->lanID = 2;
  frame();
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->name(), "flag_2");

  // The table registered from a script is the one localized images read; an object without
  // one changes nothing.
  auto tableGo = engine::GameObject::create("Lang");
  auto table = tableGo->addComponent<LocalizationSpriteMap>();
  engine::GameObject::create("Plain");
  eval("Wraper.LocalizationUIManagerWraper.SetLocalizationSprite(Engine.GameObject.Find('Lang'))");
  // The manager's reference has to be locked before comparing; table and tableGo keep the
  // component alive meanwhile.
  EXPECT_EQ(LocalizationUIManager::Instance()->spriteMap.lock(), table);
  eval("Wraper.LocalizationUIManagerWraper.SetLocalizationSprite(Engine.GameObject.Find('Plain'))");
  // This null comes straight from C++, without passing through the script binding, and must also
  // leave the registered table in place.
  Wraper::LocalizationUIManagerWraper::SetLocalizationSprite(nullptr);
  EXPECT_EQ(LocalizationUIManager::Instance()->spriteMap.lock(), table);
}

}  // namespace
