#include <gtest/gtest.h>

#include "effects/Vortex.h"
#include "engine/GameObject.h"
#include "engine/camera/Camera.h"
#include "script_api/FadeWaper.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/script_api/ScriptWorldFixture.h"

namespace {

using VortexFadeTest = uitest::UiTest;

// A camera carrying the engine's own vortex image effect (no adapter of its own): the fade
// turns its angle, and ends when the effect goes.
TEST_F(VortexFadeTest, FadeTurnsTheEnginesVortexAngle) {
  auto cam = engine::GameObject::create("Camera");
  auto vortex = cam->addComponent<Vortex>();
  FadeWaper::Instance()->FadeCameraVortex(cam, 1, 0, 90);
  EXPECT_FLOAT_EQ(vortex->angle, 0);  // in the frame of the request
  frame(0.5);
  EXPECT_FLOAT_EQ(vortex->angle, 45);
  engine::destroy(*vortex);
  frame(0.1);
  frame(0.1);
  EXPECT_EQ(FadeWaper::Instance()->routineCount(), 0u);
}

// Scripts hand over the camera itself, or its object.
class VortexFadeScriptTest : public scriptapitest::ScriptWorldTest {};

TEST_F(VortexFadeScriptTest, ACameraOrItsObjectIsFaded) {
  auto cam = engine::GameObject::create("Cam");
  cam->addComponent<engine::Camera>();
  auto vortex = cam->addComponent<Vortex>();
  for (const char* arg : {"Engine.GameObject.Find('Cam'):GetComponent(Engine.Camera)",
                          "Engine.GameObject.Find('Cam')"}) {
    vortex->angle = -1;
    eval(std::string("FadeWaper.Instance:FadeCameraVortex(") + arg + ", 1, 0, 90)");
    EXPECT_FLOAT_EQ(vortex->angle, 0) << arg;
    frame(0.5);
    EXPECT_FLOAT_EQ(vortex->angle, 45) << arg;
    frame(0.6);
    frame(0.1);
  }
}

}  // namespace
