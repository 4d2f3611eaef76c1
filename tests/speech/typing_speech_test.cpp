// What the typing view and the status bar say for a screen reader: the
// practice text as the focused text, its caret on the next character, the
// next key and its finger, a wrong key, and the panes as named values.
#include <string>
#include <vector>

#include "engine/practice.h"
#include "engine/scoring.h"
#include "engine/speech.h"
#include "students/studentfile.h"
#include "tutorial/lessonstate.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/practice_text.h"

namespace {

using headless::Told;

// The tests here share one cycle. startText puts lines in the view and empties the event log, the
// test types keys, and typing() reads the view's part back from the window. Events are compared
// only after startText or a later clear, so what the first paint tells is never counted as the
// work of a key.
class TypingSpeechTest : public ShellTest {
protected:
    void startText(std::vector<std::string> lines, uint16_t state = STATE_WARMUP) {
        putPracticeText(lines, state);
        headless::pump();
        // This must come after the pump, because painting the new text may tell events of its own,
        // which would spoil the exact lists and counts the tests compare.
        headless::clearSpeechEvents();
    }
    const headless::SpokenPart& typing() const {
        const headless::SpokenPart* part = headless::spokenPart(window, PART_VIEW);
        // The fallback is static because the function returns a reference, which must outlive the
        // call. With it a missing view part fails a comparison in the test instead of following a
        // null pointer.
        static const headless::SpokenPart none{};
        return part ? *part : none;
    }
};

TEST_F(TypingSpeechTest, TheViewIsTheFocusedTextOfThePracticeLines) {
    startText({"fjf jfj", "dkd"});
    ASSERT_EQ(typing().role, ACCESSIBLE_TEXT);
    EXPECT_EQ(typing().text, "fjf jfj\ndkd");
    EXPECT_EQ(typing().caret, 0);
    EXPECT_EQ(headless::spokenFocus(window), PART_VIEW);
    EXPECT_EQ(typing().description, "next: f, left index finger, home key");
}

// Each right key moves the caret once and says the next key; a wrong key
// leaves the caret and says what was typed, again when it comes again.
TEST_F(TypingSpeechTest, EachKeyMovesTheCaretAndNamesTheNextKey) {
    startText({"fj", "kl"});
    headless::typeText("fj");
    // The caret counts through the whole text "fj\nkl", where the line break is a character too.
    // After f and j it stands at 2, on the break, which is why the next key is space or enter.
    EXPECT_EQ(typing().caret, 2);
    EXPECT_EQ(typing().description, "next: space or enter");
    headless::typeChar(' ');
    EXPECT_EQ(typing().caret, 3) << "past the line end, at the next line's start";
    EXPECT_EQ(typing().description, "next: k, right middle finger, home key");
    std::vector<int> carets;
    for (const headless::SpeechEvent& e : headless::speechEvents(window))
        if (e.what == Told::Caret) carets.push_back(e.caret);
    // The whole list is compared, not just the last value, so a caret told twice for one key or a
    // skipped position fails here.
    EXPECT_EQ(carets, (std::vector<int>{1, 2, 3}));

    // From here the log holds only what the two wrong keys tell, which the counts of 0 caret moves
    // and 2 descriptions below rely on.
    headless::clearSpeechEvents();
    headless::typeChar('d');
    EXPECT_EQ(typing().caret, 3);
    EXPECT_EQ(typing().description, "wrong: d; next: k, right middle finger, home key");
    headless::typeChar('d');
    EXPECT_EQ(typing().description, "wrong: d (2); next: k, right middle finger, home key");
    EXPECT_EQ(headless::speechEventCount(window, Told::Caret), 0);
    EXPECT_EQ(headless::speechEventCount(window, Told::Description), 2);
    headless::typeChar('k');
    EXPECT_EQ(typing().caret, 4);
    EXPECT_EQ(typing().description, "next: l, right ring finger, home key") << "the wrong key said no more";
}

// A reader hears one thing a right key (the caret's move) and two for a
// wrong one: the description's change and the notice Orca speaks, which
// says the description and goes with the next key that goes.
TEST_F(TypingSpeechTest, EachKeyTellsOneChangeAndAWrongOneItsNotice) {
    struct KeyTold {
        char key;
        std::vector<Told> told;
        const char* notice;  // showing after the key, "" for none
    };
    // The rows are one typing session, not separate cases, so their order matters. The count (2)
    // in the fifth row comes from the d in the fourth, and the k of the last row hides the notice
    // those two left before it moves the caret.
    const KeyTold keys[] = {
        {'f', {Told::Caret}, ""},
        {'j', {Told::Caret}, ""},
        {' ', {Told::Caret}, ""},
        {'d', {Told::Description, Told::Notice}, "wrong: d; next: k, right middle finger, home key"},
        {'d', {Told::Description, Told::Notice}, "wrong: d (2); next: k, right middle finger, home key"},
        {'k', {Told::NoticeHidden, Told::Caret}, ""},
    };
    startText({"fj", "kl"});
    for (const KeyTold& k : keys) {
        headless::clearSpeechEvents();
        headless::typeChar(k.key);
        std::vector<Told> told;
        for (const headless::SpeechEvent& e : headless::speechEvents(window))
            if (e.part == PART_VIEW) told.push_back(e.what);
        EXPECT_EQ(told, k.told) << k.key;
        EXPECT_EQ(headless::spokenNotice(window), k.notice) << k.key;
    }
}

struct NextKeyCase {
    const char* line;
    const char* description;
};

class NextKey : public TypingSpeechTest, public ::testing::WithParamInterface<NextKeyCase> {};

TEST_P(NextKey, NamesTheKeyAndItsFingerFromTheFingerPages) {
    startText({GetParam().line});
    EXPECT_EQ(typing().description, GetParam().description);
}

// A shifted key names the finger of the other hand for shift: F is typed by the left index finger,
// so shift goes to the right little finger, and the colon is the reverse. A space at the start of
// a line is named with its thumb, unlike the "space or enter" at a line's end, and 7 is named with
// no finger.
INSTANTIATE_TEST_SUITE_P(
    Keys, NextKey,
    ::testing::Values(NextKeyCase{"a", "next: a, left little finger, home key"},
                      NextKeyCase{"r", "next: r, left index finger"},
                      NextKeyCase{"o", "next: o, right ring finger"},
                      NextKeyCase{"F", "next: capital F, left index finger, home key, shift: right little finger"},
                      NextKeyCase{":", "next: colon, right little finger, home key, shift: left little finger"},
                      NextKeyCase{",", "next: comma, right middle finger"},
                      NextKeyCase{" x", "next: space, right thumb"},
                      NextKeyCase{"7", "next: 7"}));

struct PaneSaid {
    int pane;
    const char* name;
    bool hasValue;
    int value;
};

// Lesson 3, screen 4; 50 right and 5 mistakes in 30 s: 20 wpm and 90%.
TEST_F(TypingSpeechTest, ThePanesSayWhatTheyShow) {
    putPracticeText({"abc"}, STATE_LESSON);
    // The lesson is counted from 0, so 2 is said as "Lesson 3", while the screen number is said as
    // it stands.
    currentRecord.lesson = 2;
    screenNumber = 4;
    practiceText.currentLine = 1;
    correctChars = 50;
    mistakeCount = 5;
    // The time is in hundredths of a second, so 2999 is just under 30 s. Fifty characters at five
    // to a word are 10 words in half a minute, which gives 20 wpm.
    typingTime = 2999;
    setBeeper(true);
    headless::pump();
    const PaneSaid expected[] = {{0, "Lesson 3", true, 3}, {1, "Screen 4", true, 4}, {2, "Beep on", false, 0},
                                 {3, "20 wpm", true, 20}, {4, "90%", true, 90}};
    for (const PaneSaid& e : expected) {
        const headless::SpokenPart* part = headless::spokenPart(window, PART_PANES + e.pane);
        ASSERT_NE(part, nullptr) << e.name;
        EXPECT_EQ(part->role, ACCESSIBLE_PANE);
        EXPECT_EQ(part->name, e.name);
        EXPECT_EQ(part->hasValue, e.hasValue) << e.name;
        // A pane without a number, such as the beeper's, is checked by its name alone.
        if (e.hasValue) {
            EXPECT_EQ(part->value, e.value) << e.name;
        }
    }

    headless::chooseCommand(IDM_BEEPER);
    EXPECT_EQ(headless::spokenPart(window, PART_PANES + 2)->name, "Beep off") << "said as it is redrawn";
}

TEST_F(TypingSpeechTest, RunningFiguresAreSaidAfterEachKeyAndGoWithTheStrip) {
    startText({"abcd"}, STATE_SPEED_TEST);
    // A pane with nothing to show has no part at all, so the lookup gives null and not a part with
    // an empty name.
    EXPECT_EQ(headless::spokenPart(window, PART_PANES + 3), nullptr) << "no figure before the third character";
    headless::typeText("abc");
    const headless::SpokenPart* speed = headless::spokenPart(window, PART_PANES + 3);
    ASSERT_NE(speed, nullptr);
    // The speed depends on the time the keys took, so only its unit is checked. The accuracy is
    // certain, as no wrong key was typed.
    EXPECT_NE(speed->name.find(" wpm"), std::string::npos);
    ASSERT_NE(headless::spokenPart(window, PART_PANES + 4), nullptr);
    EXPECT_EQ(headless::spokenPart(window, PART_PANES + 4)->name, "100%");

    headless::chooseCommand(IDM_STATUS_BAR);
    for (int pane = 0; pane < 5; pane++)
        EXPECT_EQ(headless::spokenPart(window, PART_PANES + pane), nullptr) << "hidden strip, pane " << pane;
    EXPECT_EQ(typing().role, ACCESSIBLE_TEXT) << "the view still says its text";
}

}  // namespace
