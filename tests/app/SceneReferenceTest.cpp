// `luahost api --format scene`: every component type a scene file may name, its fields and the
// JSON each takes, with the script reference's descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/SceneReference.h"
#include "boot/DefaultScenes.h"
#include "engine/ComponentRegistry.h"
#include "host/Subsystems.h"
#include "script/Runtime.h"

namespace {

class Undocumented : public engine::ComponentOf<Undocumented> {
 public:
  static constexpr std::string_view kTypeName = "UndocumentedProbe";
};

TEST(SceneReference, EveryRegisteredFieldSaysWhatAFileWritesForIt) {
  auto& subsystems = Subsystems::linked();
  ASSERT_FALSE(subsystems.start());
  DefaultScenes::registerAll();
  script::Runtime rt;
  subsystems.publishAll(rt);
  const auto missing = undocumentedSceneFields();
  EXPECT_TRUE(missing.empty()) << missing.front();

  const std::string ref = sceneReference(rt.registry());
  for (const char* part :
       {"\n## Image\n\nScripts: `Engine.UI.Image`",
        "- `sprite`: `{\"$asset\": NAME} | {\"width\": ..., \"height\": ..., \"image\": ...} | "
        "null`",
        "\"MiddleCenter\"", "- `clip`: `{\"$asset\": NAME} | \"path/in/app.wav\" | null`",
        "\n## Button\n", "\n## GraphicRaycaster\n", "\n## EventSystem\n", "\n## Rotator\n",
        "- `fontSize`: `integer` — Size in points."})
    EXPECT_NE(ref.find(part), std::string::npos) << part;

  // A field registered without a form is reported, so the check above can fail.
  engine::ComponentRegistry::instance().add<Undocumented>().custom(
      "shape", [](engine::Component&, const nlohmann::json&, const engine::ReferenceResolver&) {
        return true;
      });
  const auto now = undocumentedSceneFields();
  EXPECT_NE(std::find(now.begin(), now.end(), "UndocumentedProbe.shape: no form"), now.end());
}

}  // namespace
