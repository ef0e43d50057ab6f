/*
 * Checks how the duel reacts to its input sources and to the screen it runs on. Letters reach the
 * same typed word by two routes: hardware text, queued and read in the next frame, and on-screen
 * buttons, which act at once when clicked. Only the hardware route may set the keyboard flag, and
 * the titles and the spawner's pace are read back to see what followed from it. The screen cases
 * derive size class, bonus time and camera height from the width, height and density handed to the
 * world.
 */
#include <gtest/gtest.h>

#include "game/duel/keyboard.hpp"
#include "game/duel_world.hpp"
#include "game/screens/user_interface.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// The order matters: the titles are read in this order and compared position by position with the
// two lists below.
const char* const TITLES[] = {"Keyboards/UpgradeButton/Title", "Keyboards/RepairButton/Title",
                              "Keyboards/MortarButton/Title", "Keyboards/SlowButton/Title"};

std::vector<std::string> titles(DuelWorld& d) {
    std::vector<std::string> out;
    for (const char* path : TITLES) out.push_back(d.label(path));
    return out;
}

const std::vector<std::string> PLAIN{"Upgrade", "Repair", "Mortar", "Slow Down"};
const std::vector<std::string> NUMBERED{"Upgrade (1)", "Repair (2)", "Mortar (3)", "Slow Down (4)"};

// Calls the button directly, without running a frame, so the typed word can be checked right after
// the click.
void click(DuelWorld& d, const char* key) { d.w->find(key)->getComponent<Button>()->click(); }

TEST(DuelKeyboard, TheFirstHardwareLetterNumbersThePowerupsAndQuickensTheEnemies) {
    DuelWorld d;
    EXPECT_EQ(titles(d), PLAIN);
    // The default world is 1920x1080 at 420 dpi, about 5.2 inches across, which makes it a phone.
    EXPECT_EQ(d.spawner->tabletOrPhone, EnemySpawner::PHONE_COFACTOR);
    d.type("q");
    EXPECT_TRUE(d.duel->keyboardDetected);
    EXPECT_EQ(titles(d), NUMBERED);
    EXPECT_EQ(d.spawner->tabletOrPhone, EnemySpawner::KEYBOARD_COFACTOR);
    d.type("w");
    EXPECT_EQ(titles(d), NUMBERED);
}

TEST(DuelKeyboard, AShortcutAsTheFirstKeyNumbersThePowerupsButKeepsTheScreensPace) {
    DuelWorld d;
    // The digit sets the keyboard flag but leaves the pace alone. The letter typed afterwards is
    // no longer the first key, so it does not change the pace either.
    d.pressDigit(KeyCode::Digit4, "4");
    EXPECT_TRUE(d.duel->keyboardDetected);
    EXPECT_EQ(titles(d), NUMBERED);
    d.type("q");
    EXPECT_EQ(d.spawner->tabletOrPhone, EnemySpawner::PHONE_COFACTOR);
}

TEST(DuelKeyboard, OnScreenKeysTypeButNeverCountAsAKeyboard) {
    DuelWorld d;
    UnitController* unit = d.spawn(EnemyType::SWORDSMAN);
    for (const char* key : {"Keyboards/KeyC", "Keyboards/KeyA"}) click(d, key);
    EXPECT_EQ(d.duel->userWord, u"CA");
    click(d, "Keyboards/KeyT");
    // One frame runs before the flag is checked, so the duel has had its chance to look for
    // hardware input and must have found none.
    d.w.frames(1);
    EXPECT_TRUE(unit->eliminated);
    EXPECT_FALSE(d.duel->keyboardDetected);
    EXPECT_EQ(titles(d), PLAIN);
    EXPECT_EQ(d.spawner->tabletOrPhone, EnemySpawner::PHONE_COFACTOR);
}

TEST(DuelKeyboard, ALanguageBindingNumbersTheTitlesOnlyOnceAKeyboardWasSeen) {
    DuelWorld d;
    auto* screen = d.w->findObjectOfType<UserInterface>();
    screen->setLanguage();
    EXPECT_EQ(titles(d), PLAIN);
    d.type("q");
    // The titles already carry their numbers here. Binding again must build them afresh, giving
    // "Upgrade (1)" and not a second number behind the first.
    screen->setLanguage();
    EXPECT_EQ(titles(d), NUMBERED);
}

TEST(DuelKeyboard, TheFlaggedTurkishKeySendsAPlainI) {
    DuelWorld d;
    // The list is replaced before the unit appears, because the word is drawn when the unit
    // becomes the target.
    d.w->findObjectOfType<WordBank>(true)->words_3 = {u"IKI"};
    d.spawn(EnemyType::SWORDSMAN);
    click(d, "Keyboards/KeyDottedI");
    EXPECT_EQ(d.w->find("Keyboards/KeyDottedI")->getComponent<KeyboardButton>()->letter, "I");
    EXPECT_EQ(d.duel->userWord, u"I");
    EXPECT_EQ(d.duel->currentChar, 1);
}

TEST(DuelKeyboard, AKeyKeepsTheLetterOfItsFirstPress) {
    DuelWorld d;
    // A word of one repeated letter lets the same key be right twice. If the second click read the
    // changed label it would send a Z, and the typed word would not become CC.
    d.w->findObjectOfType<WordBank>(true)->words_3 = {u"CCC"};
    d.spawn(EnemyType::SWORDSMAN);
    click(d, "Keyboards/KeyC");
    d.w->find("Keyboards/KeyC/Label")->getComponent<Text>()->text = "z";
    click(d, "Keyboards/KeyC");
    EXPECT_EQ(d.w->find("Keyboards/KeyC")->getComponent<KeyboardButton>()->letter, "c");
    EXPECT_EQ(d.duel->userWord, u"CC");
    EXPECT_EQ(d.duel->currentChar, 2);
}

TEST(DuelScreen, ADiagonalAboveSixAndAHalfInchesIsLarge) {
    struct Case {
        int width, height;
        float dpi;
        bool large;
    };
    // The diagonal in pixels is divided by the density, and the limit itself still counts as
    // small: 1000x2400 has a diagonal of 2600, and 2600 / 400 is exactly 6.5.
    const Case cases[] = {
        {1080, 1920, 420, false},  // 5.2 inches
        {1600, 2560, 320, true},   // 9.4
        {1080, 2400, 400, true},   // 6.58
        {1000, 2400, 400, false},  // exactly 6.5
        {1080, 1920, 0, true},     // no density: infinite
    };
    DuelWorld d;
    for (const Case& c : cases) {
        d.w->screen().set(c.width, c.height, c.dpi);
        EXPECT_EQ(d.duel->learnTabletOrPhone(), c.large) << c.width << "x" << c.height << " at " << c.dpi;
    }
}

TEST(DuelScreen, ALargeScreenGivesMoreBonusTime) {
    for (bool large : {false, true}) {
        // The size goes in through the constructor, which sets the screen before it loads the
        // scene. The expected times are 0.73 seconds for each of the three letters of CAT: 2.19,
        // and 1.5 times that, 3.285, on the large screen.
        DuelWorld d(large ? 1600 : 1080, large ? 2560 : 1920, large ? 320.0f : 420.0f);
        EXPECT_EQ(d.duel->BONUS_TABLET_OR_PHONE, large ? 1.5f : 1.0f);
        d.spawn(EnemyType::SWORDSMAN);
        EXPECT_FLOAT_EQ(d.duel->bonusBarTime, large ? 3.285f : 2.19f);
    }
}

TEST(DuelScreen, TheCameraKeepsTheFieldsWidthAndShowsTheHeightTheScreenAllows) {
    struct Case {
        int width, height;
        float halfHeight;
    };
    // The visible half width stays at 5 * 16 / 9 = 8.89, and the half height is that divided by
    // the aspect ratio: 2400 / 1080 gives 4, 1440 / 1080 gives 6.67.
    for (const Case& c : {Case{1920, 1080, 5.0f}, Case{2400, 1080, 4.0f}, Case{1440, 1080, 6.6666665f}}) {
        DuelWorld d(c.width, c.height);
        EXPECT_FLOAT_EQ(Camera::main(*d.w)->orthographicSize, c.halfHeight) << c.width << "x" << c.height;
    }
}

TEST(DuelScreen, TheTextFieldLeavesTheBufferAloneWithoutASystemKeyboard) {
    DuelWorld d;
    auto* field = d.w->findObjectOfType<MyInputField>();
    d.w->services().systemKeyboard.text = "kept";
    field->onFocus();
    EXPECT_TRUE(field->focused());
    EXPECT_EQ(d.w->services().systemKeyboard.text, "kept");
}

}  // namespace
