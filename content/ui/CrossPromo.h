#pragma once
// The cross-promotion icon of the menus and its catalogue of the maker's other apps
// (content/catalogue/CrossPromo.json):
//
//   { "apps": [ { "name": "Tow Town", "link": "com.shiftcitygames.towtown",
//                 "background": "#2f80ed", "emblem": "truck", "emblemColor": "#ffffff",
//                 "letter": "T" } ] }
//
// Each app's picture is drawn in code from its tile colour, one of the skin's icons and a
// letter, so no image file is needed. Loading checks every entry: a link that is not a store
// package identifier, a colour that is not "#rrggbb", an icon the skin does not draw or a
// letter that is not one or two characters is an error naming the file, line and field.
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Reflector.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "game/decor/CPIcon.h"

namespace sc {
class Transform;
}  // namespace sc

namespace sc::content {

// A string checked when it is loaded; Rule::Check returns an empty text when the value is good
// and what is wrong otherwise.
template <class Rule>
struct CheckedText {
  std::string value;
  friend bool operator==(const CheckedText&, const CheckedText&) = default;
};

struct StoreLinkRule {
  static constexpr const char* kLabel = "store package";
  static std::string Check(const std::string& text);
};
struct HexColorRule {
  static constexpr const char* kLabel = "colour";
  static std::string Check(const std::string& text);
};
struct EmblemRule {
  static constexpr const char* kLabel = "icon name";
  static std::string Check(const std::string& text);
};
struct LetterRule {
  static constexpr const char* kLabel = "letter";
  static std::string Check(const std::string& text);
};

using StoreLink = CheckedText<StoreLinkRule>;
using HexColor = CheckedText<HexColorRule>;
using EmblemName = CheckedText<EmblemRule>;
using AppLetter = CheckedText<LetterRule>;

// "#rrggbb" (already checked) as a colour with alpha 1.
Color ParseHexColor(const std::string& text);

struct PromotedApp {
  std::string name;
  StoreLink link;
  HexColor background;
  EmblemName emblem;
  HexColor emblemColor{"#ffffff"};
  AppLetter letter;

  static void Reflect(Reflector<PromotedApp>& r) {
    r.Field("name", &PromotedApp::name)
        .Required()
        .Field("link", &PromotedApp::link)
        .Required()
        .Field("background", &PromotedApp::background)
        .Required()
        .Field("emblem", &PromotedApp::emblem)
        .Required()
        .Field("emblemColor", &PromotedApp::emblemColor)
        .Field("letter", &PromotedApp::letter)
        .Required();
  }
};

class CrossPromoCatalogue : public Asset {
  SC_OBJECT(CrossPromoCatalogue, Asset)

  static constexpr const char* kPath = "CrossPromo";

  std::vector<PromotedApp> apps;

  static void Reflect(Reflector<CrossPromoCatalogue>& r) {
    r.Field("apps", &CrossPromoCatalogue::apps).Required();
  }
};

// The catalogue's apps as an icon's list; empty when the file could not be loaded (the loader
// has then logged why).
std::vector<CPIcon::App> PromotedApps();

// Builds a cross-promotion icon under `parent`, a tile of `side` canvas units with the app's
// name under it, promoting the catalogue's apps. The icon chooses its app each time it is
// shown.
CPIcon* BuildCrossPromoIcon(Transform* parent, const char* name, Vector2 anchor, Vector2 position,
                            float side);

}  // namespace sc::content

namespace sc {

template <class Rule>
struct FieldTraits<content::CheckedText<Rule>> : detail::PlainCopy<content::CheckedText<Rule>> {
  static std::string Label() { return Rule::kLabel; }
  static bool Load(content::CheckedText<Rule>& out, const detail::JsonValue& v,
                   detail::JsonLoadContext& ctx) {
    std::string text;
    if (!FieldTraits<std::string>::Load(text, v, ctx)) return false;
    if (std::string why = Rule::Check(text); !why.empty()) return ctx.Fail(v.line, why);
    out.value = std::move(text);
    return true;
  }
};

}  // namespace sc
