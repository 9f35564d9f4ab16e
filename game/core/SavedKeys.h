#pragma once
// Every key the game saves under, spelled once. Keys built from an enumeration value use the
// value's name exactly as written in its type ("Career", "Head", "MultiTornado"); numbers are
// decimal without leading zeros. Each builder takes either that name or the enumeration value
// itself (any enum with EnumNames). Every key reads as 0 when absent unless its default is
// given here; reads always supply the default.
#include <string>
#include <string_view>

#include "engine/core/Message.h"

namespace sc {

class SavedKeys {
 public:
  // Economy and packs.
  static constexpr std::string_view CoinsEarned = "CoinsEarned";        // default 50000
  static constexpr std::string_view DiamondsEarned = "DiamondsEarned";  // default 1000
  static constexpr std::string_view Current_Pack = "Current_Pack";
  static std::string Pack(int pack);  // PackDefault()
  static constexpr std::string_view AssemblyWalkthrough = "AssemblyWalkthrough";
  static constexpr std::string_view UpgradeWalkthrough = "UpgradeWalkthrough";

  static constexpr int kCoinsDefault = 50000;
  static constexpr int kDiamondsDefault = 1000;
  static constexpr int PackDefault(int pack) { return pack == 0 ? 1 : 0; }

  // Modes and levels (mode: a Mode::ID name).
  static std::string ModeUnlocked(std::string_view mode);  // ModeUnlockedDefault()
  static std::string CurrentLevel(std::string_view mode);
  static std::string UnlockedLevels(std::string_view mode);  // used with Career
  static std::string Level(std::string_view mode);           // used with Freeplay, Race
  static int ModeUnlockedDefault(std::string_view mode) {
    return mode == "Career" || mode == "Race" ? 1 : 0;
  }

  // Race mode.
  static constexpr std::string_view RaceModeCar = "RaceModeCar";
  static std::string RaceCarUnlocked(int carIndex);
  static constexpr std::string_view RaceLevelBestTime = "RaceLevelBestTime";  // float

  // Robot parts (type: a Robot::Part::Type name).
  static std::string Current(std::string_view partType);
  static std::string Upgrade(std::string_view partType, int robot);
  static std::string Videos(std::string_view partType, int robot);
  static std::string UpgradeVideos(std::string_view partType, int robot);
  static std::string PartUnlock(std::string_view partType, int robot);

  // Powers (power: a Power::Type name), locked-by-video buttons, rating.
  static std::string PowerUnlocked(std::string_view power);
  static std::string Watched(std::string_view buttonId);
  static constexpr std::string_view RateUs = "RateUs";

  // The player's settings (ranges and defaults in Settings; volumes in AudioManager).
  static constexpr std::string_view Settings_MusicVolume = "Settings_MusicVolume";
  static constexpr std::string_view Settings_EffectsVolume = "Settings_EffectsVolume";
  static constexpr std::string_view Settings_Graphics = "Settings_Graphics";
  static constexpr std::string_view Settings_ResolutionScale = "Settings_ResolutionScale";
  static constexpr std::string_view Settings_CameraSensitivity = "Settings_CameraSensitivity";
  static constexpr std::string_view Settings_InvertCameraY = "Settings_InvertCameraY";
  static constexpr std::string_view Settings_CameraShake = "Settings_CameraShake";
  static constexpr std::string_view Settings_Vibration = "Settings_Vibration";  // default 1
  static constexpr std::string_view Settings_ControlSize = "Settings_ControlSize";
  static constexpr std::string_view Settings_ControlOpacity = "Settings_ControlOpacity";
  static constexpr std::string_view Settings_ColourBlind = "Settings_ColourBlind";
  // A moved pad button's offset: "Settings_Pad_<pad>_<button>_X" and "..._Y".
  static std::string PadOffsetX(std::string_view pad, std::string_view button);
  static std::string PadOffsetY(std::string_view pad, std::string_view button);

  // The same builders taking the enumeration value.
  template <detail::NamedEnum E>
  static std::string ModeUnlocked(E mode) {
    return ModeUnlocked(Name(mode));
  }
  template <detail::NamedEnum E>
  static int ModeUnlockedDefault(E mode) {
    return ModeUnlockedDefault(Name(mode));
  }
  template <detail::NamedEnum E>
  static std::string CurrentLevel(E mode) {
    return CurrentLevel(Name(mode));
  }
  template <detail::NamedEnum E>
  static std::string UnlockedLevels(E mode) {
    return UnlockedLevels(Name(mode));
  }
  template <detail::NamedEnum E>
  static std::string Level(E mode) {
    return Level(Name(mode));
  }
  template <detail::NamedEnum E>
  static std::string Current(E type) {
    return Current(Name(type));
  }
  template <detail::NamedEnum E>
  static std::string Upgrade(E type, int robot) {
    return Upgrade(Name(type), robot);
  }
  template <detail::NamedEnum E>
  static std::string Videos(E type, int robot) {
    return Videos(Name(type), robot);
  }
  template <detail::NamedEnum E>
  static std::string UpgradeVideos(E type, int robot) {
    return UpgradeVideos(Name(type), robot);
  }
  template <detail::NamedEnum E>
  static std::string PartUnlock(E type, int robot) {
    return PartUnlock(Name(type), robot);
  }
  template <detail::NamedEnum E>
  static std::string PowerUnlocked(E power) {
    return PowerUnlocked(Name(power));
  }

  // The name of an enumeration value as keys spell it. A value without a name (a cast
  // integer) gives its decimal number, so a bad value never aliases another value's key.
  template <detail::NamedEnum E>
  static std::string Name(E value) {
    if (const char* text = detail::EnumToName(value)) return text;
    return std::to_string(static_cast<long long>(value));
  }
};

}  // namespace sc
