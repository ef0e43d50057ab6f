#pragma once

#include <cstdint>

#include "platform/core/enum_names.hpp"

namespace wh {

// The enemy kind. It indexes the spawner's templates, fills the wave table and decides how a unit
// attacks and how long its word is.
enum class EnemyType : std::int32_t {
    SWORDSMAN = 0,
    ARCHER = 1,
    SPEARMAN = 2,
    CAMEL = 3,
    CATAPULT = 4,
    BERSERKER = 5,
    ELEPHANT = 6
};
WH_ENUM_NAMES(EnemyType, {EnemyType::SWORDSMAN, "SWORDSMAN"}, {EnemyType::ARCHER, "ARCHER"},
              {EnemyType::SPEARMAN, "SPEARMAN"}, {EnemyType::CAMEL, "CAMEL"}, {EnemyType::CATAPULT, "CATAPULT"},
              {EnemyType::BERSERKER, "BERSERKER"}, {EnemyType::ELEPHANT, "ELEPHANT"});

// The order is also that of the language arrows and of the on-screen keyboards.
enum class Language : std::int32_t { ENGLISH = 0, GERMAN = 1, SPANISH = 2, PORTUGUES = 3, RUSSIAN = 4, TURKISH = 5 };
WH_ENUM_NAMES(Language, {Language::ENGLISH, "ENGLISH"}, {Language::GERMAN, "GERMAN"}, {Language::SPANISH, "SPANISH"},
              {Language::PORTUGUES, "PORTUGUES"}, {Language::RUSSIAN, "RUSSIAN"}, {Language::TURKISH, "TURKISH"});

// Game constants fixed at start-up.
struct Helper {
    static constexpr std::int32_t NUMBER_OF_WAVES = 61;
    static constexpr std::int32_t LAST_DEFENSE_COST = 180;
    static constexpr std::int32_t NORMAL_ADS_PAY = 150;
    static constexpr std::int32_t NUMBER_OF_LANGUAGES = 6;
};

}  // namespace wh
