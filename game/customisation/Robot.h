#pragma once
// One robot of the catalogue (Core::robots): one part per body-part type, each with its price
// and its ladder of upgrade levels. A robot's position in Core::robots is the robot index of
// the saved part keys. The part state operations read and write the store directly.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"

namespace sc {

// The currency of a price. The unlock pop-up knows it as Unlock::Currency.
enum class Currency : int32_t { None = 0, Coins = 1, Diamonds = 2, Video = 3 };

template <>
struct EnumNames<Currency> {
  static constexpr std::pair<Currency, const char*> values[] = {{Currency::None, "None"},
                                                                {Currency::Coins, "Coins"},
                                                                {Currency::Diamonds, "Diamonds"},
                                                                {Currency::Video, "Video"}};
};

struct Robot {
  struct Part {
    enum class Type : int32_t { Head = 0, Torso = 1, Arms = 2, Legs = 3 };

    struct Upgrade {
      int32_t price = 0;
      Currency currency = Currency::None;
      // The level's combat values; every part of one type has arrays of the same length.
      std::vector<float> values;

      static int getWatchedVideos(Type _type, int robot);
      static void setWatchedVideos(Type _type, int robot, int index);

      static void Reflect(Reflector<Upgrade>& r) {
        r.Field("price", &Upgrade::price)
            .Min(0)
            .Field("currency", &Upgrade::currency)
            .Field("values", &Upgrade::values);
      }
    };

    Type type = Type::Head;
    int32_t price = 0;
    Currency currency = Currency::None;
    std::vector<Upgrade> upgrades;  // level 0 first

    // The average of the last level's values: the part's best rating. 0 without levels.
    float maxvalue() const;

    // The robot index whose part of this type is worn.
    static int getCurrent(Type _type);
    static void setCurrent(Type _type, int value);
    static int getUpgradeIndex(Type _type, int robot);
    static void setUpgradeIndex(Type _type, int robot, int index);
    static int getWatchedVideos(Type _type, int robot);
    static void setWatchedVideos(Type _type, int robot, int index);
    // A free part (currency None or price 0) is always owned; otherwise its bought key must
    // hold exactly 1. Reads the catalogue, so robot must be a valid index.
    static bool isUnlocked(Type _type, int robot);
    static void Unlocked(Type _type, int robot);

    static void Reflect(Reflector<Part>& r) {
      // Without its type a part would silently count as a head.
      r.Field("type", &Part::type)
          .Required()
          .Field("price", &Part::price)
          .Min(0)
          .Field("currency", &Part::currency)
          .Field("upgrades", &Part::upgrades);
    }
  };

  std::vector<Part> parts;  // one per type, in type order

  // The first part of `type`, or null.
  const Part* Find(Part::Type type) const;

  static void Reflect(Reflector<Robot>& r) { r.Field("parts", &Robot::parts).Required(); }
};

template <>
struct EnumNames<Robot::Part::Type> {
  static constexpr std::pair<Robot::Part::Type, const char*> values[] = {
      {Robot::Part::Type::Head, "Head"},
      {Robot::Part::Type::Torso, "Torso"},
      {Robot::Part::Type::Arms, "Arms"},
      {Robot::Part::Type::Legs, "Legs"}};
};

}  // namespace sc
