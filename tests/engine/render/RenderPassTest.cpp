/*
 * Runs whole frames and checks what the render pass did with the cameras: their order, the
 * callbacks around each one, the sprites drawn and the chain of image effects. Three static
 * records carry the evidence: the journal that the Listener component writes,
 * RenderPass::lastFrame() with one entry per rendered camera, and Graphics::blits(). The fixture
 * clears the journal and resets Graphics before each test. Callbacks run inside frame(), so a test
 * sets up its scene first and reads the results afterwards.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraListener.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/LogCapture.h"

using engine::Camera;
using engine::GameObject;
using engine::Graphics;
using engine::RenderTexture;

namespace {

// One list for the whole program, created on first use, so listeners on different objects write
// into the same sequence and their relative order can be compared.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes entries such as \"A.preCull\". The prefix is the name of its own object, not of the
// camera passed in, so it identifies the camera just because tests put both on one object.
class Listener : public engine::ComponentOf<Listener>, public engine::CameraListener {
 public:
  bool throwOnPreRender = false;
  void lateUpdate() override { note("lateUpdate"); }
  void onPreCull(Camera&) override { note("preCull"); }
  void onPreRender(Camera&) override {
    note("preRender");
    // Thrown after the note, so the journal still shows that the callback was reached.
    if (throwOnPreRender) throw std::runtime_error("boom");
  }
  void onPostRender(Camera&) override { note("postRender"); }

 private:
  void note(const char* what) { journal().push_back(gameObject()->name() + "." + what); }
};

// Copies its source to its destination through its own material, noting what it got.
class Effect : public engine::ComponentOf<Effect>, public engine::ImageEffect {
 public:
  // These keep the textures alive beyond the frame, which makes it valid to compare pointers from
  // one frame with the next.
  std::shared_ptr<RenderTexture> gotSource, gotDestination;
  std::shared_ptr<engine::Material> material =
      std::make_shared<engine::Material>(engine::Shader::find("Hidden/BlitCopy"));
  void onRenderImage(const std::shared_ptr<RenderTexture>& source,
                     const std::shared_ptr<RenderTexture>& destination) override {
    gotSource = source;
    gotDestination = destination;
    // The destination is passed on as it came. For the last effect it can be null, which means the
    // screen.
    Graphics::blit(source, destination, material, 0);
  }
};

class RenderPassTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The screen size is fixed because the expected texture sizes are derived from it.
    engine::Application::configure({{"screen", {{"width", 640}, {"height", 480}}}});
    Graphics::reset();
    journal().clear();
  }
  void TearDown() override {
    Graphics::reset();
    EngineTest::TearDown();
  }
  static std::shared_ptr<Camera> camera(const char* name, float depth) {
    auto go = GameObject::create(name);
    auto cam = go->addComponent<Camera>();
    cam->depth = depth;
    return cam;
  }
};

TEST_F(RenderPassTest, CamerasRunInDepthOrderAfterTheLateUpdate) {
  auto a = camera("A", 1);
  a->gameObject()->addComponent<Listener>();
  auto b = camera("B", -1);
  b->gameObject()->addComponent<Listener>();
  frame();
  // The cameras are ordered by depth, -1 before 1, although A was created first. All late updates
  // come before the first camera, and one camera finishes its callbacks before the next begins.
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"A.lateUpdate", "B.lateUpdate", "B.preCull", "B.preRender",
                                      "B.postRender", "A.preCull", "A.preRender", "A.postRender"}));
  ASSERT_EQ(engine::RenderPass::lastFrame().size(), 2u);
  EXPECT_EQ(engine::RenderPass::lastFrame()[0].camera, "B");

  // A disabled camera is skipped; a throwing listener is logged and the pass goes on.
  journal().clear();
  // This disables the camera and not its object, so the listener beside it still gets lateUpdate.
  b->setEnabled(false);
  a->gameObject()->getComponent<Listener>()->throwOnPreRender = true;
  lhtest::LogCapture log;
  frame();
  EXPECT_EQ(journal(), (std::vector<std::string>{"A.lateUpdate", "B.lateUpdate", "A.preCull",
                                                 "A.preRender", "A.postRender"}));
  // The error is logged with callback and camera name, and postRender above still ran for the same
  // camera.
  EXPECT_TRUE(log.contains("OnPreRender on camera A failed: boom"));
}

TEST_F(RenderPassTest, CullingMaskAndSortingDecideWhatIsDrawn) {
  engine::Application::configure(
      {{"screen", {{"width", 640}, {"height", 480}}},
       {"render", {{"sortingLayers", {"Background", "Default", "Front"}}}}});
  auto cam = camera("Cam", 0);
  // Bits 0 and 8 are set, so sprites on layers 0 and 8 pass and layer 9 is left out.
  cam->cullingMask = 1 << 0 | 1 << 8;
  auto add = [](const char* name, int layer, const char* sortingLayer, int order) {
    auto go = GameObject::create(name);
    go->setLayer(layer);
    auto r = go->addComponent<engine::SpriteRenderer>();
    r->setSortingLayerName(sortingLayer);
    r->sortingOrder = order;
    return r;
  };
  auto front = add("front", 0, "Front", -5);
  auto back = add("back", 8, "Background", 3);
  auto mid2 = add("mid2", 0, "Default", 2);
  auto mid1 = add("mid1", 0, "Default", 1);
  auto hidden = add("hidden", 9, "Default", 0);
  frame();
  ASSERT_EQ(engine::RenderPass::lastFrame().size(), 1u);
  // The sorting layer decides first, in the order of the settings, and sortingOrder decides within
  // a layer. That is why \"front\" is drawn last in spite of its order of -5, and \"back\" first
  // in spite of its 3.
  EXPECT_EQ(engine::RenderPass::lastFrame()[0].drawn,
            (std::vector<std::string>{"back", "mid1", "mid2", "front"}));
  EXPECT_TRUE(front->isVisible());
  EXPECT_FALSE(hidden->isVisible()) << "layer 9 is not in the mask";
  EXPECT_EQ(back->sortingLayerName(), "Background");
  back->setSortingLayerName("NoSuchLayer");
  // An unknown layer name falls back to Default rather than keeping \"Background\".
  EXPECT_EQ(back->sortingLayerName(), "Default");
}

TEST_F(RenderPassTest, ImageEffectsChainThroughPooledTemporaries) {
  auto cam = camera("Cam", 0);
  cam->rect = {0, 0, 0.5f, 1};
  auto first = cam->gameObject()->addComponent<Effect>();
  auto second = cam->gameObject()->addComponent<Effect>();
  frame();
  ASSERT_TRUE(first->gotSource && first->gotDestination);
  // The camera covers the left half of the screen: 640 x 0.5 = 320 pixels wide and the full 480
  // high.
  EXPECT_EQ(first->gotSource->width(), 320) << "the camera's pixel size";
  EXPECT_EQ(first->gotSource->height(), 480);
  EXPECT_TRUE(first->gotSource->isTemporary());
  // Effects run in the order in which they were added, and the texture one writes is the very
  // object that the next reads.
  EXPECT_EQ(second->gotSource, first->gotDestination) << "each effect feeds the next";
  EXPECT_EQ(second->gotDestination, nullptr) << "the last writes the screen";
  EXPECT_EQ(RenderTexture::temporariesInUse(), 0u) << "the pass released its temporaries";
  EXPECT_EQ(engine::RenderPass::lastFrame()[0].imageEffects, 2);

  const auto& blits = Graphics::blits();
  ASSERT_EQ(blits.size(), 3u);  // the camera's picture, then one per effect
  EXPECT_EQ(blits[1].source, first->gotSource);
  EXPECT_EQ(blits[1].pass, 0);
  EXPECT_EQ(blits[2].destination, nullptr);
  EXPECT_EQ(blits[2].camera, "Cam");

  // The next frame reuses the pooled textures instead of making new ones.
  const auto firstSource = first->gotSource;
  frame();
  // The pool may hand its two textures out in either order, so the old source can come back in
  // either role.
  EXPECT_TRUE(first->gotSource == firstSource || second->gotSource == firstSource);
  // Two effects need two temporaries, one for the camera's picture and one between the effects. A
  // count above two would mean that the second frame had made new ones.
  EXPECT_EQ(RenderTexture::pooledCount(), 2u);

  // Rendering into a texture: the last effect writes it.
  cam->targetTexture = std::make_shared<RenderTexture>(100, 50, 0);
  // Makes the first effect the last enabled one, so it has to write the camera's target directly.
  second->setEnabled(false);
  frame();
  EXPECT_EQ(first->gotDestination, cam->targetTexture);
  // The size now follows the target texture instead of the screen, and the half-width rect still
  // applies: 100 x 0.5 = 50.
  EXPECT_EQ(first->gotSource->width(), 50);
}

TEST_F(RenderPassTest, InvertCullingIsSeenByTheDraw) {
  // The culling switch is static and shared by all cameras, so it is turned on just before this
  // camera draws and off again right after.
  struct Mirror : engine::ComponentOf<Mirror>, engine::CameraListener {
    void onPreRender(Camera&) override { Graphics::setInvertCulling(true); }
    void onPostRender(Camera&) override { Graphics::setInvertCulling(false); }
  };
  camera("Plain", 1);
  // Depth 0 makes the mirrored camera run before the plain one at depth 1. In that order, a switch
  // left on would show up in the second entry.
  camera("Mirrored", 0)->gameObject()->addComponent<Mirror>();
  frame();
  ASSERT_EQ(engine::RenderPass::lastFrame().size(), 2u);
  EXPECT_TRUE(engine::RenderPass::lastFrame()[0].invertCulling);
  EXPECT_FALSE(engine::RenderPass::lastFrame()[1].invertCulling);
}

}  // namespace
