/*
 * Turns the catalogue of promoted apps into a menu icon that the player can tap. While the
 * catalogue loads, the Check functions test its strings, returning an empty text for a good value
 * and a message for a bad one. PromotedApps then reads the loaded catalogue and converts each
 * entry to the form CPIcon takes, parsing colours and completing icon names. BuildCrossPromoIcon
 * creates the widgets, hands them to a CPIcon together with that list, and leaves the picture
 * hidden.
 */
#include "content/ui/CrossPromo.h"

#include <cctype>
#include <string_view>

#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace sc::content {
namespace {

using namespace skin;

// Catalogue entries give an icon's bare name while the skin's names carry this prefix: EmblemRule
// strips it to compare and PromotedApps puts it back.
constexpr std::string_view kIconPrefix = "icon:";

// Gives 0 to 15, or -1 for anything that is not a hex digit, so callers test for >= 0. The cast to
// unsigned char matters because tolower is undefined for negative values, which bytes of UTF-8
// text can be.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string StoreLinkRule::Check(const std::string& text) {
  if (CPIcon::IsPackageName(text)) return {};
  return "\"" + text +
         "\" is not a store package identifier (dot-separated names such as "
         "\"com.example.game\")";
}

std::string HexColorRule::Check(const std::string& text) {
  bool good = text.size() == 7 && text[0] == '#';
  // Starts after the '#' and stops at the first bad digit; a wrong length or first character skips
  // the loop altogether.
  for (size_t i = 1; good && i < text.size(); ++i) good = HexDigit(text[i]) >= 0;
  if (good) return {};
  return "\"" + text + "\" is not a colour written \"#rrggbb\"";
}

std::string EmblemRule::Check(const std::string& text) {
  for (const char* name : icon::kAll)
    if (std::string_view(name).substr(kIconPrefix.size()) == text) return {};
  std::string names;
  // The 5 is the length of kIconPrefix, so the two must change together.
  for (const char* name : icon::kAll)
    names += (names.empty() ? "" : ", ") + std::string(std::string_view(name).substr(5));
  return "\"" + text + "\" is not one of the icons: " + names;
}

std::string LetterRule::Check(const std::string& text) {
  // One or two characters of UTF-8: bytes that do not continue a character count.
  int characters = 0;
  // For example "é" is the bytes C3 A9: C3 counts, A9 is a continuation byte and does not, giving
  // one character. Empty text gives 0 and is refused.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++characters;
  if (characters >= 1 && characters <= 2 &&
      std::string_view(text).find_first_of(" \t") == std::string_view::npos)
    return {};
  return "\"" + text + "\" is not a letter or two for the icon";
}

// Text that fails the rule gives white; the check also guarantees the seven characters that the
// indexing below relies on. "#2f80ed" gives 47, 128 and 237 out of 255, about 0.18, 0.50 and 0.93.
Color ParseHexColor(const std::string& text) {
  if (!HexColorRule::Check(text).empty()) return Color::white();
  auto channel = [&](size_t at) {
    return static_cast<float>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1])) / 255.f;
  };
  return Color(channel(1), channel(3), channel(5), 1.f);
}

std::vector<CPIcon::App> PromotedApps() {
  std::vector<CPIcon::App> apps;
  const auto* catalogue = Resources::LoadAsset<CrossPromoCatalogue>(CrossPromoCatalogue::kPath);
  // Without a catalogue the icon is still built, with an empty list.
  if (!catalogue) return apps;
  for (const PromotedApp& p : catalogue->apps) {
    CPIcon::App app;
    app.Name = p.name;
    app.Link = p.link.value;
    app.sprite.background = ParseHexColor(p.background.value);
    app.sprite.emblem = std::string(kIconPrefix) + p.emblem.value;
    app.sprite.emblemColor = ParseHexColor(p.emblemColor.value);
    app.sprite.letter = p.letter.value;
    apps.push_back(std::move(app));
  }
  return apps;
}

CPIcon* BuildCrossPromoIcon(Transform* parent, const char* name, Vector2 anchor, Vector2 position,
                            float side) {
  // The frame is the button; the app's tile, emblem and letter sit on it and are hidden
  // together while the icon chooses.
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(anchor, position, Vector2{side, side});
  auto* frame = obj->AddComponent<Image>();
  frame->sprite(Sprite::Shape("rounded"));
  frame->color(Color(1.f, 1.f, 1.f, 0.92f));
  auto* button = obj->AddComponent<Button>();
  button->targetGraphic(frame);

  // With a side of 100 the tile is 88 wide, leaving 6 units of the frame visible all round.
  const float inner = side * 0.88f;
  GameObject* tile = UiObject("Picture", obj->transform());
  tile->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 0.5f}, Vector2::zero(),
                                                   Vector2{inner, inner});
  auto* img = tile->AddComponent<Image>();
  img->sprite(Sprite::Shape("rounded"));
  // The button's target is the frame, so the tile and everything laid over it let taps through to
  // it.
  img->raycastTarget(false);
  // A lighter band across the top half gives the tile a glossy, app-icon look.
  GameObject* gloss = UiObject("Gloss", tile->transform());
  gloss->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 0.5f}, Vector2{0, inner * 0.2f},
                                                    Vector2{inner * 0.84f, inner * 0.42f});
  auto* glossImage = gloss->AddComponent<Image>();
  glossImage->sprite(Sprite::Shape("pill"));
  glossImage->color(Color(1.f, 1.f, 1.f, 0.16f));
  glossImage->raycastTarget(false);
  Image* emblem = MakeIcon(tile->transform(), "Emblem", icon::Star, Vector2{0.5f, 0.5f},
                           Vector2{0, inner * 0.04f}, Vector2{inner * 0.62f, inner * 0.62f});
  emblem->raycastTarget(false);
  // The letter on a dark disc at the tile's lower right corner.
  GameObject* badge = UiObject("Badge", tile->transform());
  // The centre lies 0.18 of the tile in from both edges and the disc's half width is 0.17, so it
  // stays just inside the corner.
  badge->GetComponent<RectTransform>()->SetAnchored(Vector2{1.f, 0.f},
                                                    Vector2{-inner * 0.18f, inner * 0.18f},
                                                    Vector2{inner * 0.34f, inner * 0.34f});
  auto* badgeImage = badge->AddComponent<Image>();
  badgeImage->sprite(Sprite::Shape("circle"));
  badgeImage->color(Color(0.08f, 0.09f, 0.14f, 0.85f));
  badgeImage->raycastTarget(false);
  sc::Text* letter =
      MakeLabel(badge->transform(), "Letter", "", Vector2{0.5f, 0.5f}, Vector2::zero(),
                Vector2{inner * 0.3f, inner * 0.3f}, static_cast<int>(inner * 0.24f));
  letter->bold(true);
  letter->raycastTarget(false);
  // A child of the tile, so it hides with the picture although it lies below the frame: with a
  // side of 100 it spans from 2 to 26 units under the frame's lower edge.
  sc::Text* caption =
      MakeLabel(tile->transform(), "AppName", "", Vector2{0.5f, 0.f}, Vector2{0, -side * 0.2f},
                Vector2{side * 1.6f, side * 0.24f}, static_cast<int>(side * 0.17f));
  caption->raycastTarget(false);

  // Marked as an advert for the maker's own apps, on the frame so that it stays while the
  // icon chooses.
  GameObject* tag = UiObject("AdTag", obj->transform());
  tag->GetComponent<RectTransform>()->SetAnchored(
      Vector2{0.f, 1.f}, Vector2{side * 0.16f, -side * 0.1f}, Vector2{side * 0.3f, side * 0.17f});
  auto* tagImage = tag->AddComponent<Image>();
  tagImage->sprite(Sprite::Shape("pill"));
  tagImage->color(Color(0.98f, 0.78f, 0.18f, 1.f));
  tagImage->raycastTarget(false);
  sc::Text* tagText =
      MakeLabel(tag->transform(), "Text", "AD", Vector2{0.5f, 0.5f}, Vector2::zero(),
                Vector2{side * 0.26f, side * 0.14f}, static_cast<int>(side * 0.11f),
                TextAnchor::MiddleCenter, Color(0.12f, 0.1f, 0.05f, 1.f));
  tagText->bold(true);
  tagText->raycastTarget(false);

  auto* cp = obj->AddComponent<CPIcon>();
  cp->btn = Ref<Button>(button);
  cp->img = Ref<Image>(img);
  cp->emblem = Ref<Image>(emblem);
  cp->letter = Ref<sc::Text>(letter);
  cp->caption = Ref<sc::Text>(caption);
  cp->apps = PromotedApps();
  cp->randomFirst = true;
  // Only the tile is switched off, so the star and empty labels set above do not show before an
  // app is chosen, while the frame and its tag stay active.
  tile->SetActive(false);
  return cp;
}

}  // namespace sc::content
