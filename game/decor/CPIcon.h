#pragma once
// The cross-promotion icon of the menu screens: a button showing one of the maker's other apps
// that opens the app's page in the store.
//
// Each time the icon is enabled it goes blank and, after 0.1 to 0.5 s, claims an app of `apps`
// that no other visible icon shows (trying its previous app first, then a random one every
// 0.5 s), shows that app's picture and makes its button open the app's store page. Disabling
// any icon frees the claims of all of them (CPIcon::used()).
//
// A choice still pending when its icon is disabled, re-enabled or destroyed is dropped: a hidden
// icon never holds an app that a visible one could show.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sc {

// An app's icon, drawn from a tile colour, one of the UI's procedural shapes and a letter.
struct AppPicture {
  Color background = Color::white();
  std::string emblem;  // a procedural sprite shape, e.g. "icon:star"; empty: none
  Color emblemColor = Color::white();
  std::string letter;

  static void Reflect(Reflector<AppPicture>& r) {
    r.Field("background", &AppPicture::background)
        .Field("emblem", &AppPicture::emblem)
        .Field("emblemColor", &AppPicture::emblemColor)
        .Field("letter", &AppPicture::letter);
  }
};

class CPIcon : public Behaviour {
  SC_OBJECT(CPIcon, Behaviour)

  // One promoted app: its picture, its package identifier in the store and the name shown
  // under the picture.
  struct App {
    AppPicture sprite;
    std::string Link;
    std::string Name;

    static void Reflect(Reflector<App>& r) {
      r.Field("sprite", &App::sprite).Field("Link", &App::Link).Field("Name", &App::Name);
    }
  };

  // What the store link starts with; the package identifier follows.
  static constexpr std::string_view kStoreDetails = "market://details?id=";

  Ref<Button> btn;
  // The picture's tile; its object is hidden while no app is chosen. The emblem and the letter
  // sit on it.
  Ref<Image> img;
  Ref<Image> emblem;
  Ref<Text> letter;
  Ref<Text> caption;  // may be absent
  std::vector<App> apps;
  // Whether the icon's first choice is a random app rather than the first of `apps`, so that
  // an icon made anew with its screen (each visit to the menu scene) promotes the apps in turn.
  bool randomFirst = false;

  static void Reflect(Reflector<CPIcon>& r) {
    r.Field("btn", &CPIcon::btn)
        .Field("img", &CPIcon::img)
        .Field("emblem", &CPIcon::emblem)
        .Field("letter", &CPIcon::letter)
        .Field("caption", &CPIcon::caption)
        .Field("apps", &CPIcon::apps)
        .Field("randomFirst", &CPIcon::randomFirst);
  }

  // The index in `apps` of the app chosen last (0 before the first choice, unless randomFirst).
  int index() const { return index_; }
  // Whether the icon shows an app now.
  bool showing() const { return showing_; }

  // The `apps` indices that visible icons show, shared by every icon.
  static const std::vector<int>& used();

  // Whether `link` is a store package identifier: two or more dot-separated names, each a
  // letter followed by letters, digits or underscores ("com.example.game").
  static bool IsPackageName(std::string_view link);
  // Opens the store page of package `link` through the platform's link service. A link that is
  // not a package identifier is refused with one warning and opens nothing.
  static bool OpenStorePage(std::string_view link);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Choose(int ticket);
  void Show();

  int index_ = 0;
  // Bumped by every enable and disable: a pending choice with an older ticket is void.
  int ticket_ = 0;
  bool showing_ = false;
  bool chosen_ = false;  // a first choice has been made
};

}  // namespace sc
