/*
 * Follows typed text from one frame to the next through the duel: what is checked, what is fired,
 * and which unit is aimed at afterwards. Each call to type is one intake, and the duel keeps the
 * typed word, the index of the next letter to check and the text it saw last between intakes. A
 * right letter shoots an arrow, a completed word shoots the ballista's bolt, and a wrong letter
 * clears the typed word and picks target and word again. Units have to join through a frame before
 * they can be aimed at, which is why spawning runs one.
 */
#include <gtest/gtest.h>

#include "game/duel_world.hpp"
#include "game/screens/show_info.hpp"
#include "platform/animation/animator.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// Where the aim marker is parked while there is no target. It exists from the start and is moved,
// not created, when a unit arrives.
constexpr Vec3 OUT_OF_SIGHT{999, 999, 999};

// Reads "Flash" after a wrong letter and "Idle" as long as none was punished, so it tells a
// mistake from text that was merely ignored.
std::string wrongEffectState(DuelWorld& d) {
    return d.w->find("WrongEffect")->getComponent<Animator>()->currentState();
}

TEST(DuelTarget, StartWaitsUntilTheFirstUnitArrivesThenAimsAtIt) {
    DuelWorld d;
    EXPECT_TRUE(d.duel->waitingForEnemy);
    EXPECT_FALSE(d.duel->currentEnemy);
    // Fatal on failure, because the next line dereferences the marker.
    ASSERT_TRUE(d.duel->aimMarkerInstance);
    EXPECT_EQ(d.duel->aimMarkerInstance->transform().position(), OUT_OF_SIGHT);
    EXPECT_TRUE(d.w->services().systemKeyboard.hideInput);

    // Spawning runs one frame, and within it the unit joins, becomes the target and has its word
    // drawn. No further frame is needed before the checks.
    UnitController* unit = d.spawn(EnemyType::SWORDSMAN);
    EXPECT_FALSE(d.duel->waitingForEnemy);
    EXPECT_EQ(d.duel->currentEnemy.get(), unit);
    EXPECT_EQ(d.duel->chosenWord, u"CAT");
    EXPECT_EQ(d.label("ChosenWord"), "CAT");
    EXPECT_EQ(d.w->findObjectOfType<Ballista>()->enemy.get(), &unit->gameObject());
    EXPECT_EQ(d.duel->aimMarkerInstance->transform().position(), unit->transform().find("AimPoint")->position());
}

// The word is CAT. One letter is checked per intake, while the whole typed prefix completes the word.
struct IntakeCase {
    const char* name;
    // Each entry is the text of one frame, so {"ca", "t"} means two letters in one frame and the
    // third in the next.
    std::vector<std::string> intakes;
    // The completing letter fires the bolt and no arrow, so CAT typed letter by letter gives two
    // arrows, and typed in one go none.
    std::size_t arrows;
    bool completed;
    // Compared only in cases that leave the word unfinished. The completed rows just carry a 0
    // here.
    std::int32_t currentChar;
    // Expected in upper case, since the duel stores letters that way however they were typed.
    std::u16string userWord;
};

class DuelIntake : public ::testing::TestWithParam<IntakeCase> {};

// With {"ca", "t"} the first intake makes CA, which is not the word, so only the C is checked: one
// arrow, index 1. The second makes CAT, which completes the word although the A was never checked
// on its own. With {"ca", "tx"} the typed text is CATX, and its first three letters are enough.
TEST_P(DuelIntake, ChecksOneLetterPerIntakeAndCompletesOnTheWholePrefix) {
    const IntakeCase& c = GetParam();
    DuelWorld d;
    UnitController* unit = d.spawn(EnemyType::SWORDSMAN);
    d.typeEach(c.intakes);
    EXPECT_EQ(d.arrowShots(), c.arrows);
    EXPECT_EQ(unit->eliminated, c.completed);
    EXPECT_EQ(d.boltShots(), c.completed ? 1u : 0u);
    EXPECT_EQ(d.duel->currentScore > 0, c.completed);
    EXPECT_EQ(d.duel->userWord, c.userWord);
    if (c.completed) {
        // Nobody else is on the field: the duel waits.
        EXPECT_FALSE(d.duel->currentEnemy);
        EXPECT_TRUE(d.duel->waitingForEnemy);
    } else {
        EXPECT_EQ(d.duel->currentChar, c.currentChar);
        EXPECT_EQ(d.label("UserWord"), utf16ToUtf8(c.userWord));
    }
}

// The last argument names each case after its row, so the names must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, DuelIntake,
                         ::testing::Values(IntakeCase{"OneLetterPerFrame", {"c", "a", "t"}, 2, true, 0, u""},
                                           IntakeCase{"WholeWordAtOnce", {"cat"}, 0, true, 0, u""},
                                           IntakeCase{"TwoLettersChecksOnlyTheFirst", {"ca"}, 1, false, 1, u"CA"},
                                           IntakeCase{"TwoLettersThenTheLast", {"ca", "t"}, 1, true, 0, u""},
                                           IntakeCase{"WrongBehindARightOneWaits", {"cx"}, 1, false, 1, u"CX"},
                                           IntakeCase{
                                               "ExtraLettersBehindTheWordAreDropped", {"ca", "tx"}, 1, true, 0, u""},
                                           IntakeCase{"UpperCaseTypedIsTheSame", {"C", "a", "T"}, 2, true, 0, u""}),
                         [](const auto& info) { return info.param.name; });

TEST(DuelIntake, AWrongLetterFoundByALaterIntakeBreaksTheComboAndGivesANewWord) {
    DuelWorld d;
    UnitController* unit = d.spawn(EnemyType::SWORDSMAN);
    // Set above zero so that the reset by the wrong letter can be seen.
    d.duel->comboCounter = 3;
    d.typeEach({"cx", "q"});  // the second intake checks the X
    EXPECT_EQ(d.duel->comboCounter, 0);
    EXPECT_EQ(d.duel->currentEnemy.get(), unit);
    EXPECT_FALSE(unit->eliminated);
    EXPECT_EQ(d.duel->currentChar, 0);
    // The Q of the second intake is gone as well: the X ahead of it failed, and the whole typed
    // word was cleared.
    EXPECT_EQ(d.duel->userWord, u"");
    // The new word is CAT again because the three-letter list holds nothing else.
    EXPECT_EQ(d.label("ChosenWord"), "CAT");
    EXPECT_EQ(wrongEffectState(d), "Flash");
}

TEST(DuelIntake, TypingWhileWaitingBlanksBothLabelsAndChangesNothingElse) {
    DuelWorld d;
    d.duel->comboCounter = 2;
    // Both labels get a text first, so that an empty label proves it was blanked and not just
    // never written.
    d.w->find("ChosenWord")->getComponent<Text>()->text = "OLD";
    d.w->find("UserWord")->getComponent<Text>()->text = "OLD";
    d.type("cat");
    EXPECT_EQ(d.label("ChosenWord"), "");
    EXPECT_EQ(d.label("UserWord"), "");
    EXPECT_EQ(d.duel->userWord, u"");
    EXPECT_EQ(d.duel->comboCounter, 2);
    EXPECT_EQ(wrongEffectState(d), "Idle");
    // Text thrown away while waiting is not remembered as the last text seen. The mortar case
    // below depends on the same rule.
    EXPECT_FALSE(d.duel->oldUserWord.has_value());
}

TEST(DuelIntake, ALowerCaseIMeetsTheUpperCaseIOfTheWord) {
    DuelWorld d;
    d.w->findObjectOfType<WordBank>(true)->words_5 = {u"BILGI"};
    UnitController* unit = d.spawn(EnemyType::SPEARMAN);
    d.typeEach({"b", "i", "l", "g", "i"});
    EXPECT_TRUE(unit->eliminated);
    EXPECT_EQ(d.arrowShots(), 4u);
}

TEST(DuelIntake, AfterTheMortarClearsAHalfTypedWordTheSameTextChecksNothingOnce) {
    DuelWorld d;
    UnitController* first = d.spawn(EnemyType::SWORDSMAN);
    d.typeEach({"c", "a"});
    // What a landing shell does.
    d.duel->setCurrentEnemyNull();
    d.duel->waitForEnemy(true);
    // Without this mark the unit would still be a valid target and could be aimed at again in the
    // next frame.
    first->eliminated = true;
    d.type("t");  // discarded while waiting
    ASSERT_EQ(d.duel->oldUserWord, u"CA");

    d.spawn(EnemyType::CAMEL);  // CASTLE
    // Arrows from the first word may still be around, so the checks compare with this count and
    // not with zero.
    const std::size_t before = d.arrowShots();
    // The typed text is CA, the same as the last text seen before the mortar, so the intake takes
    // it for unchanged and checks nothing. Adding the S makes CAS, which differs, and the check
    // then starts at the C.
    d.type("ca");
    EXPECT_EQ(d.arrowShots(), before);
    EXPECT_EQ(d.duel->currentChar, 0);
    d.type("s");
    EXPECT_EQ(d.arrowShots(), before + 1);
    EXPECT_EQ(d.duel->currentChar, 1);
}

// The ballista stands at (5, 0); both units are 5 away.
TEST(DuelTarget, OfTwoUnitsAtTheSameDistanceTheEarlierOneIsTaken) {
    // Both creation orders are tried, so neither the height nor the kind of the unit can decide.
    // The offsets are 3 and 4, which makes both distances exactly 5 and the tie a true one.
    for (bool belowFirst : {true, false}) {
        DuelWorld d;
        UnitController* below = nullptr;
        UnitController* above = nullptr;
        if (belowFirst) {
            // Placing runs no frame, so both units join together in the single frame below.
            // Spawning would let the first one become the target alone.
            below = d.place(EnemyType::SWORDSMAN, {2, -4, 0});
            above = d.place(EnemyType::ARCHER, {2, 4, 0});
        } else {
            above = d.place(EnemyType::ARCHER, {2, 4, 0});
            below = d.place(EnemyType::SWORDSMAN, {2, -4, 0});
        }
        d.w.frames(1);
        EXPECT_EQ(d.duel->currentEnemy.get(), belowFirst ? below : above);
    }
}

TEST(DuelTarget, ANearerNewcomerWaitsForTheNextWordAndAWrongLetterHandsItOne) {
    DuelWorld d;
    // This unit is 10 away from the ballista at (5, 0) and the next one only 4, yet the word in
    // progress keeps its target.
    UnitController* far = d.spawn(EnemyType::SWORDSMAN, {-5, 0, 0});
    UnitController* near = d.spawn(EnemyType::ARCHER, {1, 0, 0});
    EXPECT_EQ(d.duel->currentEnemy.get(), far);
    EXPECT_EQ(d.duel->chosenWord, u"CAT");
    d.type("x");
    EXPECT_EQ(d.duel->currentEnemy.get(), near);
    EXPECT_EQ(d.duel->chosenWord, u"TREE");
    // The completed word moves on to the next nearest that is not doomed.
    d.type("tree");
    EXPECT_TRUE(near->eliminated);
    EXPECT_EQ(d.duel->currentEnemy.get(), far);
}

// The digit arrives both as a key and as a character in the same frame. The character must not
// reach the word, where it would count as a wrong letter, clear the C and flash the effect.
TEST(DuelIntake, DigitOneMidWordRunsTheUpgradeCommandAndTypesNothing) {
    DuelWorld d;
    d.spawn(EnemyType::SWORDSMAN);
    d.type("c");
    d.pressDigit(KeyCode::Digit1, "1");
    EXPECT_EQ(d.duel->userWord, u"C");
    EXPECT_EQ(d.duel->currentChar, 1);
    EXPECT_EQ(d.duel->comboCounter, 0);
    EXPECT_EQ(wrongEffectState(d), "Idle");
    // With an empty purse the upgrade is refused on the message line.
    EXPECT_EQ(d.w->findObjectOfType<ShowInfo>()->infoText->text, "Not enough gold!");
}

}  // namespace
