#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"
#include "ui/CostumeMap.h"
#include "ui/ImageNum.h"
#include "ui/LocalizationImage.h"
#include "ui/LocalizationSpriteMap.h"
#include "ui/LocalizationUIManager.h"
#include "ui/NumberGlyphs.h"
#include "ui/SpriteMap.h"
#include "ui/SpriteNum.h"
#include "ui/SpriteSlot.h"
#include "ui/WidgetComponents.h"

namespace {

using engine::Sprite;

// The sprite has no texture, as the tests look at names and sizes. The default width of 10 at 100
// pixels per unit gives 0.1 world units, the character spacing expected in the SpriteNum tests.
std::shared_ptr<Sprite> sprite(const std::string& name, float w = 10, float h = 20) {
  return Sprite::create(nullptr, {0, 0, w, h}, {0.5f, 0.5f}, 100, name);
}

class SpriteWidgetsTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    registerWidgetComponents();
  }
};

// Digits map to their own value and the point, plus, minus and star to 10 to 13, which is why the
// sprite lists in these tests have 14 entries. One unknown character makes the whole text fail; no
// partial list comes back.
TEST(NumberGlyphsTest, CharactersMapToSpriteIndices) {
  EXPECT_EQ(numberGlyphs("12.5"), (std::vector<int>{1, 2, 10, 5}));
  EXPECT_EQ(numberGlyphs("+-*09"), (std::vector<int>{11, 12, 13, 0, 9}));
  EXPECT_FALSE(numberGlyphs("1E+16"));
  EXPECT_FALSE(numberGlyphs("1,5"));
  struct Case {
    double value;
    const char* text;
  };
  // Numbers are written with up to 15 significant digits, so 0.1 + 0.2 loses its binary tail and
  // becomes 0.3. Very large and very small values switch to an exponent of at least two digits.
  for (const auto& c : std::vector<Case>{{-3, "-3"},
                                         {12.5, "12.5"},
                                         {0.1 + 0.2, "0.3"},
                                         {123456789012345678.0, "1.23456789012346E+17"},
                                         {0.00001, "1E-05"},
                                         {1000000, "1000000"}})
    EXPECT_EQ(generalNumberText(c.value), c.text) << c.value;
}

TEST_F(SpriteWidgetsTest, SpriteMapShowsSpritesByName) {
  auto c = canvas();
  auto go = rect("Icon", *c);
  auto image = go->addComponent<engine::Image>();
  auto map = go->addComponent<SpriteMap>();
  // Two different sprites share the name "b" to show which one a lookup picks.
  const auto a = sprite("a"), b = sprite("b"), b2 = sprite("b");
  EXPECT_FALSE(map->SetSpriteByID(std::string("a")));  // no sprites yet
  // The null entry sits before "b", so the search has to step over it.
  map->Sprites = {a, nullptr, b, b2};
  EXPECT_TRUE(map->SetSpriteByID(std::string("b")));
  EXPECT_EQ(image->sprite(), b);  // the first of that name
  // An unknown name reports failure and leaves the image as it was.
  EXPECT_FALSE(map->SetSpriteByID(std::string("missing")));
  EXPECT_EQ(image->sprite(), b);
  EXPECT_EQ(map->GetSpriteByName("a"), a);
  EXPECT_EQ(map->GetSpriteByName("c"), nullptr);
  // No name at all is a valid request: it clears the image and reports success, unlike an unknown
  // name.
  EXPECT_TRUE(map->SetSpriteByID(std::nullopt));
  EXPECT_EQ(image->sprite(), nullptr);
}

TEST_F(SpriteWidgetsTest, CostumeMapFindsEntriesAndRefusesAnEmptyMap) {
  auto go = engine::GameObject::create("Costumes");
  auto empty = go->addComponent<Tarvic::CostumeMap>();
  // Caught by hand because the message is compared too; reaching ADD_FAILURE means that nothing
  // was thrown.
  try {
    empty->GetCostumeByName("x");
    ADD_FAILURE() << "an empty map is an error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "服装map为空");
  }
  // The error comes once per component: the first call leaves an empty cache behind, so the second
  // finds nothing and returns null.
  EXPECT_EQ(empty->GetCostumeByName("x"), nullptr);  // the empty cache stays

  // A second component with a cache of its own, whose map is filled before its first lookup.
  auto map = go->addComponent<Tarvic::CostumeMap>();
  auto hat = std::make_shared<Tarvic::costume_table>();
  hat->sprite = sprite("hat");
  auto coat = std::make_shared<Tarvic::costume_table>();
  coat->sprite = sprite("coat");
  coat->offset = {0, 0.5f};
  map->map = {hat, coat};
  EXPECT_EQ(map->GetCostumeByName("coat"), coat);
  EXPECT_EQ(map->GetCostumeByName("shoe"), nullptr);
  // The hat's offset was not set and counts as zero; the coat's 0.5 counts as a real offset.
  EXPECT_FALSE(hat->nid_update_offset());
  EXPECT_TRUE(coat->nid_update_offset());
  hat->offset = {1e-6f, 0};
  EXPECT_FALSE(hat->nid_update_offset());  // below the engine's vector equality
}

// Sets up a row with one 30 x 40 template image and 14 sprites of height 20. Their widths run from
// 10 to 23, so a wrong sprite also shows up as a wrong image width.
class ImageNumTest : public SpriteWidgetsTest {
 protected:
  void SetUp() override {
    SpriteWidgetsTest::SetUp();
    auto c = canvas();
    row = rect("Row", *c, {.size = {400, 100}});
    auto digitGo = rect("Digit", *row, {.size = {30, 40}});
    base = digitGo->addComponent<engine::Image>();
    num = row->addComponent<ImageNum>();
    num->baseNumImage = base;
    for (int i = 0; i < 14; ++i)
      num->numSprites.push_back(sprite("n" + std::to_string(i), 10.0f + i, 20));
  }
  // Names of the sprites on active images, in character order. Expired and hidden entries are
  // skipped, so surplus images kept for later do not appear.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const auto& w : num->numImages)
      if (auto img = w.lock(); img && img->gameObject()->activeSelf())
        out.push_back(img->sprite()->name());
    return out;
  }
  std::shared_ptr<engine::GameObject> row;
  std::shared_ptr<engine::Image> base;
  std::shared_ptr<ImageNum> num;
};

TEST_F(ImageNumTest, ImagesPerCharacterAtTheTemplateHeight) {
  EXPECT_EQ(num->nativeHeight(), 40);
  num->SetNum("12.5");
  EXPECT_EQ(shown(), (std::vector<std::string>{"n1", "n2", "n10", "n5"}));
  ASSERT_EQ(num->numImages.size(), 4u);
  // The template itself shows the first character; further characters get images of their own
  // under the same parent.
  EXPECT_EQ(num->numImages[0].lock(), base);
  for (std::size_t i = 0; i < 4; ++i) {
    auto img = num->numImages[i].lock();
    EXPECT_EQ(img->gameObject()->transform().parent(), &row->transform());
    const auto& s = img->sprite();
    // The height stays at the template's 40 and the width follows the sprite's shape: n2 is 12 x
    // 20 and becomes 24 x 40.
    EXPECT_EQ(img->rectTransform()->size(), engine::Vector2(40 * s->width() / s->height(), 40));
  }
  // A shorter number hides the surplus and keeps it; the same text again changes nothing.
  num->SetNum(-3.0);
  // The value becomes the text "-3", which is sprite 12 for the minus and sprite 3.
  EXPECT_EQ(shown(), (std::vector<std::string>{"n12", "n3"}));
  EXPECT_EQ(num->numImages.size(), 4u);
  // Switched off by hand as a probe: if the same text were laid out again, this image would be
  // turned back on.
  num->numImages[0].lock()->gameObject()->setActive(false);
  num->SetNum("-3");
  EXPECT_FALSE(num->numImages[0].lock()->gameObject()->activeSelf());
}

TEST_F(ImageNumTest, CopiesSitAtTheParentsOriginWithTheTemplatesScale) {
  rt(*base->gameObject()).setAnchoredPosition({7, 9});
  base->gameObject()->transform().setLocalScale({2, 3, 1});
  num->SetNum("123");
  frame();
  ASSERT_EQ(num->numImages.size(), 3u);
  for (std::size_t i = 1; i < 3; ++i) {
    auto& t = num->numImages[i].lock()->gameObject()->transform();
    EXPECT_EQ(t.parent(), &row->transform()) << i;
    EXPECT_EQ(t.localPosition(), engine::Vector3(0, 0, 0)) << i;
    EXPECT_EQ(t.localScale(), engine::Vector3(2, 3, 1)) << i;
  }
  EXPECT_EQ(rt(*base->gameObject()).anchoredPosition(), engine::Vector2(7, 9));  // left alone
}

TEST_F(ImageNumTest, ATextWithoutSpritesChangesNothing) {
  num->SetNum("7");
  lhtest::LogCapture log;
  num->SetNum(1e20);  // "1E+20": no sprite for the exponent letter
  EXPECT_FALSE(log.lines().empty());
  // The refused text is not stored, and even its leading 1, which has a sprite, is not shown.
  EXPECT_EQ(num->currentValue, "7");
  EXPECT_EQ(shown(), (std::vector<std::string>{"n7"}));
}

TEST_F(SpriteWidgetsTest, LocalizedImagesTakeTheRegisteredVariantWhenTheyStart) {
  auto c = canvas();
  auto tableGo = engine::GameObject::create("Lang");
  auto table = tableGo->addComponent<LocalizationSpriteMap>();
  // Variants are named after the base sprite plus an underscore and the language; this table uses
  // its default language, which selects "en_us".
  table->sprites = {nullptr, sprite("btn_ok_en_us"), sprite("btn_ok_fr")};
  // The sprite is set before the localization component is added. The swap happens when that
  // component starts, so callers must run a frame before they look at the image.
  auto make = [&](const std::string& name, std::shared_ptr<Sprite> s) {
    auto go = rect(name, *c);
    auto img = go->addComponent<engine::Image>();
    img->setSprite(std::move(s));
    go->addComponent<LocalizationImage>();
    return img;
  };
  auto unregistered = make("Before", sprite("btn_ok"));
  frame();
  EXPECT_EQ(unregistered->sprite()->name(), "btn_ok");  // no table yet

  // The table has to be registered before the frame in which the images start.
  LocalizationUIManager::Instance()->spriteMap = table;
  auto ok = make("Ok", sprite("btn_ok"));
  // An image without a variant keeps its sprite, and one without a sprite stays empty.
  auto missing = make("Missing", sprite("btn_cancel"));
  auto bare = make("Bare", nullptr);
  frame();
  EXPECT_EQ(ok->sprite()->name(), "btn_ok_en_us");
  EXPECT_EQ(missing->sprite()->name(), "btn_cancel");
  EXPECT_EQ(bare->sprite(), nullptr);

  // Another table later changes only images that start afterwards.
  auto frGo = engine::GameObject::create("Fr");
  auto fr = frGo->addComponent<LocalizationSpriteMap>();
  // Both tables hold the same sprites, so the language alone decides the variant.
  fr->lan = "fr";
  fr->sprites = table->sprites;
  LocalizationUIManager::Instance()->spriteMap = fr;
  auto later = make("Later", sprite("btn_ok"));
  frame();
  EXPECT_EQ(ok->sprite()->name(), "btn_ok_en_us");
  EXPECT_EQ(later->sprite()->name(), "btn_ok_fr");
}

}  // namespace

namespace {

// A world-space sprite renderer as the numbers see it.
class TestSpriteRenderer : public engine::ComponentOf<TestSpriteRenderer>, public SpriteSlot {
 public:
  void setSlotSprite(std::shared_ptr<engine::Sprite> s) override { sprite = std::move(s); }
  std::shared_ptr<engine::Sprite> slotSprite() const override { return sprite; }
  void setShown(bool on) override { visible = on; }
  bool shown() const override { return visible; }
  std::shared_ptr<engine::Sprite> sprite;
  bool visible = true;
};

// The number is attached last, because attaching hides the template child. The template's scale of
// 2 and the offset's y of 1 are there to be found again on the copies.
class SpriteNumTest : public SpriteWidgetsTest {
 protected:
  void SetUp() override {
    SpriteWidgetsTest::SetUp();
    auto holder = engine::GameObject::create("Score");
    auto templ = engine::GameObject::create("Digit");
    templ->transform().setParent(&holder->transform());
    templ->transform().setLocalScale({2, 2, 2});
    base = templ->addComponent<TestSpriteRenderer>();
    num = std::make_shared<SpriteNum>();
    num->baseNumImage = base;
    for (int i = 0; i < 14; ++i) num->numSprites.push_back(sprite("s" + std::to_string(i)));
    num->offset = {0, 1, 2};
    holder->attach(num);
  }
  // Shown characters as "sprite@x".
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const auto& w : num->numImages) {
      auto s = w.lock();
      if (!s || !s->shown()) continue;
      auto* r = dynamic_cast<TestSpriteRenderer*>(s.get());
      // Two decimals hide float rounding in the sums of 0.1 steps.
      char x[16];
      std::snprintf(x, sizeof x, "%.2f", r->transform()->localPosition().x);
      out.push_back(s->slotSprite()->name() + "@" + x);
      // Offset and scale are checked here, so each visible character is covered whenever a test
      // asks what is shown.
      EXPECT_EQ(r->transform()->localPosition().y, 1);
      EXPECT_EQ(r->transform()->localScale(), engine::Vector3(2, 2, 2));
    }
    return out;
  }
  std::shared_ptr<TestSpriteRenderer> base;
  std::shared_ptr<SpriteNum> num;
};

TEST_F(SpriteNumTest, CharactersAreLaidOutByAlignmentAndKeptForLater) {
  ASSERT_EQ(num->numImages.size(), 1u);  // the child renderer, hidden on awake
  EXPECT_FALSE(base->shown());
  num->SetNum("12.5");
  // The default alignment starts at x = 0 and advances by one sprite width, 0.1.
  EXPECT_EQ(shown(), (std::vector<std::string>{"s1@0.00", "s2@0.10", "s10@0.20", "s5@0.30"}));
  num->SetNum(-3.0);
  EXPECT_EQ(shown(), (std::vector<std::string>{"s12@0.00", "s3@0.10"}));
  EXPECT_EQ(num->numImages.size(), 4u);
  // A new alignment is followed by a new text, which lays the characters out again. Two characters
  // are 0.2 wide, so right alignment starts at -0.2; a single centred one starts at -0.05.
  num->alignmet = SpriteNumAlignment::Right;
  num->SetNum("42");
  EXPECT_EQ(shown(), (std::vector<std::string>{"s4@-0.20", "s2@-0.10"}));
  num->alignmet = SpriteNumAlignment::Center;
  num->SetNum("7");
  EXPECT_EQ(shown(), (std::vector<std::string>{"s7@-0.05"}));
  lhtest::LogCapture log;
  // The letter e has no sprite, so both the value and the layout stay at "7".
  num->SetNum("1e5");
  EXPECT_EQ(num->currentValue, "7");
  EXPECT_EQ(shown(), (std::vector<std::string>{"s7@-0.05"}));
}

}  // namespace
