/*
 * Lays out small canvases in code, runs a UiBuilder over them and checks the vertices, colours and
 * clip rectangles in the resulting UiFrame. A plain image or a glyph is a quad of four vertices,
 * and quads come in drawing order, which is why fixed vertex positions can stand for particular
 * images or letters. A frame is a snapshot: after a state changes, the tests build again to see
 * the effect. The screen size is shared static state on Canvas, so a test that changes it must
 * hand the same size to the builder.
 */
#include <gtest/gtest.h>

#include "app/platform/FontAtlas.h"
#include "app/platform/UiBuilder.h"
#include "content/ui/Skin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace sc::app {
namespace {

// Gives each test a canvas whose reference resolution equals the screen, 1280 x 720. The scale is
// then 1, and canvas units can be read as pixels in the expected numbers.
class UiBuilderTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Set again before each test, because some tests below leave another screen size behind.
    Canvas::screenSize(Vector2{1280, 720});
    GameObject* c = GameObject::Create("Canvas");
    canvas_ = c->AddComponent<Canvas>();
    canvas_->referenceResolution = Vector2{1280, 720};
  }
  // An image whose rectangle's top-left corner is (x, y) pixels from the top left.
  Image* AddImage(Transform* parent, float x, float y, float w, float h, Color c) {
    // Anchor and pivot are both the top-left corner (0, 1), and y is negated because the layout's
    // y axis points up while the caller counts down. The offset is taken from the parent, so under
    // a nested parent x and y are not screen positions.
    GameObject* obj = GameObject::Create("Image", parent);
    obj->AddComponent<RectTransform>()->SetAnchored(Vector2{0, 1}, Vector2{x, -y}, Vector2{w, h},
                                                    Vector2{0, 1});
    auto* image = obj->AddComponent<Image>();
    image->color(c);
    return image;
  }
  // Uses a new builder each time and always the fixture's 1280 x 720; tests at other sizes call
  // UiBuilder themselves.
  UiFrame Build(FontAtlas* font = nullptr) {
    UiFrame ui;
    UiBuilder builder(font);
    builder.Build(ui, 1280, 720);
    return ui;
  }
  // Colour of the first vertex of the quad that starts at index `i` of the command.
  static const UiVertex& First(const UiFrame& ui, const UiCommand& c) {
    // A command's firstIndex counts into the index list, not the vertices, hence the two steps.
    // The command must have at least one index.
    return ui.vertices[ui.indices[c.firstIndex]];
  }
  Canvas* canvas_ = nullptr;
};

TEST_F(UiBuilderTest, ImagesLandAtTheirScreenRectanglesInHierarchyOrder) {
  Image* back = AddImage(canvas_->transform(), 100, 50, 200, 80, Color::red());
  AddImage(back->transform(), 0, 0, 50, 50, Color::green());  // a child: drawn over its parent
  AddImage(canvas_->transform(), 400, 50, 10, 10, Color::blue());
  UiFrame ui = Build();
  // Three images of four vertices each. This stops the test on a mismatch, since vertices up to
  // number 8 are read below.
  ASSERT_EQ(ui.vertices.size(), 12u);
  // Top-left origin: the first quad spans x 100..300, y 50..130.
  EXPECT_FLOAT_EQ(ui.vertices[0].x, 100);
  EXPECT_FLOAT_EQ(ui.vertices[0].y, 50);
  EXPECT_FLOAT_EQ(ui.vertices[2].x, 300);
  EXPECT_FLOAT_EQ(ui.vertices[2].y, 130);
  EXPECT_EQ(ui.vertices[0].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(ui.vertices[4].color, Color32(0, 255, 0, 255));
  EXPECT_EQ(ui.vertices[8].color, Color32(0, 0, 255, 255));
}

TEST_F(UiBuilderTest, MasksClipTheirSubtreeAndGroupsFadeIt) {
  Image* viewport = AddImage(canvas_->transform(), 100, 100, 200, 100, Color::white());
  viewport->gameObject()->AddComponent<RectMask>();
  // The viewport spans x 100..300, so the child starts at 100 + 150 = 250 and ends at 450, well
  // past the right edge.
  AddImage(viewport->transform(), 150, 0, 200, 50, Color::red());  // sticks out to the right
  Image* faded = AddImage(canvas_->transform(), 0, 0, 10, 10, Color::white());
  faded->gameObject()->AddComponent<CanvasGroup>()->alpha(0.5f);
  Image* hidden = AddImage(canvas_->transform(), 20, 0, 10, 10, Color::white());
  hidden->gameObject()->AddComponent<CanvasGroup>()->alpha(0);
  Image* off = AddImage(canvas_->transform(), 40, 0, 10, 10, Color::white());
  off->gameObject()->SetActive(false);

  UiFrame ui = Build();
  const UiCommand* clipped = nullptr;
  // Commands without indices are passed over, because First needs one to read.
  for (const UiCommand& c : ui.commands)
    if (c.clip && c.indexCount) clipped = &c;
  ASSERT_NE(clipped, nullptr);
  // The clip rectangle is the viewport's own, not the part of the child left visible. The child's
  // quad stays whole and is cut only by this rectangle.
  EXPECT_EQ(clipped->clipX, 100);
  EXPECT_EQ(clipped->clipY, 100);
  EXPECT_EQ(clipped->clipWidth, 200);
  EXPECT_EQ(clipped->clipHeight, 100);
  EXPECT_EQ(First(ui, *clipped).color, Color32(255, 0, 0, 255));
  // The viewport, the clipped child and the half-transparent image; nothing for the others.
  EXPECT_EQ(ui.vertices.size(), 12u);
  // The faded image is the last one to produce vertices, as the two after it give none. Its alpha
  // is 0.5 * 255 = 127.5, rounded up to 128.
  EXPECT_EQ(ui.vertices.back().color.a, 128);
}

TEST_F(UiBuilderTest, ButtonTintAndFillAmountShowInTheGeometry) {
  Image* face = AddImage(canvas_->transform(), 0, 0, 100, 40, Color::white());
  auto* button = face->gameObject()->AddComponent<Button>();
  button->targetGraphic(face);
  button->interactable(false);  // tinted with the disabled colour
  Image* bar = AddImage(canvas_->transform(), 0, 100, 200, 20, Color::green());
  bar->imageType(Image::Type::Filled);
  bar->fillMethod(Image::FillMethod::Horizontal);
  bar->fillAmount(0.25f);
  UiFrame ui = Build();
  ASSERT_EQ(ui.vertices.size(), 8u);
  const Color disabled = button->colors().disabledColor;
  // The face is white, so its vertices should carry the disabled colour itself.
  EXPECT_NEAR(ui.vertices[0].color.r, disabled.r * 255, 1.5f);
  EXPECT_NEAR(ui.vertices[0].color.a, disabled.a * 255, 1.5f);
  EXPECT_FLOAT_EQ(ui.vertices[6].x - ui.vertices[4].x, 50) << "a quarter of 200";
}

TEST_F(UiBuilderTest, LabelsAreScaledWithTheCanvas) {
  std::string error;
  auto font = FontAtlas::LoadDefault(error);
  if (!font) GTEST_SKIP() << error;
  GameObject* obj = GameObject::Create("Label", canvas_->transform());
  obj->AddComponent<RectTransform>()->SetAnchored(Vector2{0, 1}, Vector2{0, 0}, Vector2{600, 100},
                                                  Vector2{0, 1});
  auto* text = obj->AddComponent<Text>();
  text->text("HH");
  text->fontSize(40);
  text->alignment(TextAnchor::UpperLeft);
  text->color(Color::black());  // dark text: no shadow layers under the glyphs
  // Sets the screen and builds at the same size. The vertex count is only an EXPECT because a
  // lambda that returns a value cannot use ASSERT; the guard on the return keeps a short frame
  // from being read out of bounds and yields 0 instead.
  auto glyphHeight = [&](int width, int height) {
    Canvas::screenSize(Vector2{float(width), float(height)});
    UiFrame ui;
    UiBuilder(font.get()).Build(ui, width, height);
    EXPECT_EQ(ui.vertices.size(), 8u);
    return ui.vertices.size() >= 4 ? ui.vertices[2].y - ui.vertices[0].y : 0.f;
  };
  const float normal = glyphHeight(1280, 720);
  const float doubled = glyphHeight(2560, 1440);
  EXPECT_GT(normal, 20);
  // Doubling both sides gives a scale of sqrt(2 * 2) = 2; the tolerance leaves a few pixels for
  // differences between the glyphs at the two sizes.
  EXPECT_NEAR(doubled, normal * 2, 3);
}

TEST_F(UiBuilderTest, RichTextRunsKeepTheirColoursAndWeights) {
  std::string error;
  auto font = FontAtlas::LoadDefault(error);
  if (!font) GTEST_SKIP() << error;
  GameObject* obj = GameObject::Create("Label", canvas_->transform());
  obj->AddComponent<RectTransform>()->SetAnchored(Vector2{0, 1}, Vector2{0, 0}, Vector2{600, 100},
                                                  Vector2{0, 1});
  auto* text = obj->AddComponent<RichText>();
  text->text("<color=#FF0000>R</color><b>B</b>W");
  text->fontSize(30);
  text->alignment(TextAnchor::UpperLeft);
  UiFrame ui;
  UiBuilder(font.get()).Build(ui, 1280, 720);
  // Light text: four outline layers and a drop shadow under the glyphs, the glyphs last.
  ASSERT_EQ(ui.vertices.size(), 6 * 12u) << "three glyphs, no tags";
  // Each layer holds 3 glyphs * 4 vertices = 12, so the five dark layers fill vertices 0..59 and
  // the glyphs begin at 60: R at top[0], B at top[4], W at top[8].
  const UiVertex* top = &ui.vertices[5 * 12];
  EXPECT_EQ(top[0].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(top[4].color, Color32(255, 255, 255, 255));
  EXPECT_EQ(top[8].color, Color32(255, 255, 255, 255));
  EXPECT_EQ(ui.vertices[0].color.r, 0) << "the layers under them are dark";
  // The bold B comes from the bold face: wider than the regular one.
  const float boldWidth = top[6].x - top[4].x;
  // The regular glyph is fetched at 30 because the label's font size is 30 and the canvas scale is
  // 1, so both widths are in the same pixels.
  const Glyph& regular = font->GetGlyph('B', 30);
  EXPECT_GT(boldWidth, regular.x1 - regular.x0);
}

namespace skin = content::skin;

// Starts inside out, with the minimum above the maximum, so the first vertex added sets all four
// sides and an untouched box reads as empty.
struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(const UiVertex& v) {
    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
    x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
  }
  bool empty() const { return x1 < x0; }
};

// Covers vertices first up to but not including end. The end is cut to the vertex count, so the
// default means everything from first on.
Bounds BoundsOf(const UiFrame& ui, size_t first = 0, size_t end = SIZE_MAX) {
  Bounds b;
  for (size_t i = first; i < std::min(end, ui.vertices.size()); ++i) b.Add(ui.vertices[i]);
  return b;
}

TEST_F(UiBuilderTest, SkinButtonsSinkWhenPressedAndGreyOutWhenDisabled) {
  std::string error;
  auto font = FontAtlas::LoadDefault(error);
  if (!font) GTEST_SKIP() << error;
  Button* button = skin::MakeButton(canvas_->transform(), "btn_Go", "GO", skin::icon::Play,
                                    Vector2{0.5f, 0.5f}, Vector2::zero(), Vector2{240, 80});
  // The label is drawn last: its two glyphs are the last eight vertices.
  auto label = [&] {
    // Bounds and frame are returned together so that position and colours are judged from the same
    // build.
    UiFrame ui = Build(font.get());
    EXPECT_GT(ui.vertices.size(), 8u);
    return std::pair{BoundsOf(ui, ui.vertices.size() - 8), ui};
  };
  // The most orange any vertex of the face is: red minus blue.
  auto orange = [](const UiFrame& ui) {
    int most = 0;
    // Grey has nearly equal channels and scores near 0, while a colour such as (240, 140, 40)
    // scores 200. Translucent vertices are left out.
    for (const UiVertex& v : ui.vertices)
      if (v.color.a == 255) most = std::max(most, int(v.color.r) - int(v.color.b));
    return most;
  };
  auto [normal, normalFrame] = label();
  EXPECT_GT(orange(normalFrame), 150);

  button->OnPointerDown(PointerEvent{});
  ASSERT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  // Screen y grows downwards, so sinking shows as a larger y0: 0.75 * 7 = 5.25 pixels, with no
  // sideways movement.
  auto [pressed, pressedFrame] = label();
  // The face stands 7 pixels above its side (9% of 80, at most 7) and sinks three quarters
  // of that; the label, centred on the face, goes with it.
  EXPECT_NEAR(pressed.y0 - normal.y0, 0.75f * 7, 1.f);
  EXPECT_NEAR(pressed.x0, normal.x0, 0.01f);

  // No pointer-up was sent, so the button is disabled while still held down, and the disabled look
  // has to win over the pressed one.
  button->interactable(false);
  auto [disabled, disabledFrame] = label();
  EXPECT_LT(orange(disabledFrame), 100) << "a disabled button is grey";
  const Color32 text = disabledFrame.vertices.back().color;
  EXPECT_LT(text.r, 230) << "and so is its label";
  EXPECT_LT(std::abs(int(text.r) - int(text.b)), 10);
}

TEST_F(UiBuilderTest, TheFocusRingSurroundsTheFocusedButtonWhileItIsShown) {
  // The neighbour spans x 340..540. A ring drawn around it as well would pull the left bound far
  // away from button B.
  skin::MakeButton(canvas_->transform(), "btn_A", "", skin::icon::Back, Vector2{0.5f, 0.5f},
                   Vector2{-200, 0}, Vector2{200, 80});
  Button* b = skin::MakeButton(canvas_->transform(), "btn_B", "", skin::icon::Next,
                               Vector2{0.5f, 0.5f}, Vector2{200, 0}, Vector2{200, 80});
  // Compared exactly, alpha included, so a change to the ring's colour in the skin has to be made
  // here too.
  const Color32 ring(255, 230, 77, 255);
  auto ringBounds = [&] {
    UiFrame ui = Build();
    Bounds bounds;
    for (const UiVertex& v : ui.vertices)
      if (v.color == ring) bounds.Add(v);
    return bounds;
  };
  EXPECT_TRUE(ringBounds().empty()) << "no ring before the keyboard is used";

  Navigation::Select(b, true);
  // B's centre is at x 640 + 200 = 840, y 360, and half its size is 100 by 40. The outer edge of
  // the ring is therefore expected at x 731..949 and y 311..409.
  const Bounds r = ringBounds();
  ASSERT_FALSE(r.empty());
  // Button B spans x 740..940, y 320..400 on the screen; the ring runs 5 to 9 pixels outside.
  EXPECT_NEAR(r.x0, 740 - 9, 1.5f);
  EXPECT_NEAR(r.x1, 940 + 9, 1.5f);
  EXPECT_NEAR(r.y0, 320 - 9, 1.5f);
  EXPECT_NEAR(r.y1, 400 + 9, 1.5f);

  Navigation::PointerUsed();
  EXPECT_TRUE(ringBounds().empty()) << "the mouse hides it";
}

TEST_F(UiBuilderTest, SkinPiecesScaleWithTheCanvasAtEveryAspectRatio) {
  GameObject* window = skin::Window(canvas_->transform(), "Window", "TITLE", Vector2{500, 320});
  skin::MakeButton(window->transform()->Find("Content"), "btn_Next", "", skin::icon::Play,
                   Vector2{0.5f, 0.5f}, Vector2::zero(), Vector2{200, 80});
  skin::MakeButton(window->transform()->Find("Content"), "btn_Pause", "", skin::icon::Pause,
                   Vector2{0.5f, 0.5f}, Vector2{180, 0}, Vector2{80, 80}, skin::ButtonStyle::Round);
  // Takes the bounds of the whole frame, so the outermost vertices decide. No font is passed, so
  // unlike the label tests this one never has to skip.
  auto shot = [&](int w, int h) {
    Canvas::screenSize(Vector2{float(w), float(h)});
    UiFrame ui;
    UiBuilder(nullptr).Build(ui, w, h);
    return BoundsOf(ui);
  };
  const Bounds base = shot(1280, 720);
  ASSERT_FALSE(base.empty());
  struct Case {
    int w, h;
  } cases[] = {{2560, 1440}, {1560, 720}, {960, 720}};
  for (const Case& c : cases) {
    // The canvas matches width and height half and half: the scale is their geometric mean.
    const float k = std::sqrt((c.w / 1280.f) * (c.h / 720.f));
    // At 1560 x 720 the scale is sqrt(1.21875 * 1), about 1.104, so an edge 250 pixels left of the
    // centre moves to 780 - 276 = 504. The scale applies to both axes: pieces grow taller too,
    // although the height is unchanged.
    const Bounds b = shot(c.w, c.h);
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_NEAR(b.x0, c.w / 2.f + (base.x0 - 640) * k, 1.5f) << what;
    EXPECT_NEAR(b.x1, c.w / 2.f + (base.x1 - 640) * k, 1.5f) << what;
    EXPECT_NEAR(b.y0, c.h / 2.f + (base.y0 - 360) * k, 1.5f) << what;
    EXPECT_NEAR(b.y1, c.h / 2.f + (base.y1 - 360) * k, 1.5f) << what;
  }
}

TEST_F(UiBuilderTest, IconImagesDrawTheirVectorIconInItsOwnColours) {
  skin::MakeIcon(canvas_->transform(), "Coin", skin::icon::Coin, Vector2{0, 1}, Vector2{100, -100},
                 Vector2{64, 64});
  UiFrame ui = Build();
  int gold = 0;
  for (const UiVertex& v : ui.vertices) {
    // Fainter vertices are excluded from both the position check and the gold count.
    if (v.color.a < 200) continue;
    EXPECT_GE(v.x, 68 - 1) << "inside the icon's 64 pixels around (100, 100)";
    EXPECT_LE(v.x, 132 + 1);
    if (v.color.r > 220 && v.color.g > 160 && v.color.b < 90) ++gold;
  }
  EXPECT_GT(gold, 20) << "a gold coin, though the image's colour is white";
}

}  // namespace
}  // namespace sc::app
