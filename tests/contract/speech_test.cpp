// What a window says for a screen reader: each kind of part read back as a
// reader reads it, the panes gathered after the rest, the focus on a text
// part while the window has the keyboard, each caret move and description
// change told once, and parts that go.
#include <cstdio>

#include "tests/contract/contract.h"

using namespace contract;

namespace {

PartRead part(AccessibleRole role, const std::string& name) {
    PartRead read{};
    read.role = role;
    read.name = name;
    return read;
}

TEST_P(Contract, EachKindOfPartReadsAsItWasSaid) {
    window = openContractWindow();
    setFocus(window);
    pump();
    setAccessiblePart(window, 0, ACCESSIBLE_PANE, "Lesson 3");
    setAccessibleValue(window, 0, 3);
    setAccessiblePart(window, 1, ACCESSIBLE_PANE, "Beep on");
    setAccessiblePart(window, 5, ACCESSIBLE_TEXT, "practice text");
    setAccessibleText(window, 5, "abc\ndef", 7);
    setAccessibleCaret(window, 5, 5);
    setAccessibleDescription(window, 5, "next: e");
    setAccessibleFocus(window, 5);
    setAccessiblePart(window, 6, ACCESSIBLE_LABEL, "Speed: 41 wpm");
    setAccessiblePart(window, 7, ACCESSIBLE_KEY, "F, left index finger");
    setAccessibleSelected(window, 7, true);
    setAccessiblePart(window, 8, ACCESSIBLE_TABLE, "speed of each screen");
    const char* const cells[] = {"screen", "speed", "1", "20", "2", "31"};
    setAccessibleTable(window, 8, 2, 2, cells);
    pump();

    PartRead text = part(ACCESSIBLE_TEXT, "practice text");
    text.text = "abc\ndef";
    text.caret = 5;
    text.description = "next: e";
    text.focused = true;
    PartRead key = part(ACCESSIBLE_KEY, "F, left index finger");
    key.selected = true;
    PartRead table = part(ACCESSIBLE_TABLE, "speed of each screen");
    table.rows = 2;
    table.columns = 2;
    table.headings = {"screen", "speed"};
    table.cells = {"1", "20", "2", "31"};
    PartRead lesson = part(ACCESSIBLE_PANE, "Lesson 3");
    lesson.value = "3";
    std::vector<PartRead> expected = {text, part(ACCESSIBLE_LABEL, "Speed: 41 wpm"), key, table, lesson,
                                      part(ACCESSIBLE_PANE, "Beep on")};
    EXPECT_EQ(partsRead(window), expected);
}

// A dialog that draws its own rows says them as a window does, beside its
// controls, and says them again as they scroll.
TEST_P(Contract, ADialogSaysItsRowsBesideItsControls) {
    window = openContractWindow();
    bool ran = false;
    whenDialogShown("ContractDLG", [&](Window* dialog) {
        ran = true;
        const char* const first[] = {"name", "speed", "Ann", "20", "Bo", "31"};
        setAccessiblePart(dialog, 0, ACCESSIBLE_TABLE, "class");
        setAccessibleTable(dialog, 0, 2, 2, first);
        setAccessiblePart(dialog, 1, ACCESSIBLE_LABEL, "1 file left out");
        pump();
        PartRead table = part(ACCESSIBLE_TABLE, "class");
        table.rows = 2;
        table.columns = 2;
        table.headings = {"name", "speed"};
        table.cells = {"Ann", "20", "Bo", "31"};
        EXPECT_EQ(partsRead(dialog), (std::vector<PartRead>{table, part(ACCESSIBLE_LABEL, "1 file left out")}));
        const char* const scrolled[] = {"name", "speed", "Bo", "31", "Cy", "18"};
        setAccessibleTable(dialog, 0, 2, 2, scrolled);
        pump();
        table.cells = {"Bo", "31", "Cy", "18"};
        std::vector<PartRead> read = partsRead(dialog);
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read[0], table);
        EXPECT_TRUE(partsRead(window).empty()) << "the owner says nothing of its dialog's rows";
        pressKey(VK_ESCAPE);
    });
    openMenuAndEscape('S');
    chooseByMenuKeys('S', 'S', CMD_OPEN_DIALOG);
    EXPECT_TRUE(ran);
}

TEST_P(Contract, CaretMovesAndDescriptionsAreToldOnceEach) {
    window = openContractWindow();
    setAccessiblePart(window, 0, ACCESSIBLE_TEXT, "practice text");
    setAccessibleText(window, 0, "abcdef", 6);
    for (int offset : {1, 2, 2, 3, 9}) {
        setAccessibleCaret(window, 0, offset);
        setAccessibleDescription(window, 0, offset == 2 ? "next: c" : "next: d");
    }
    pump();
    EXPECT_EQ(caretMovesTold(window), (std::vector<int>{1, 2, 3, 6})) << "the same offset twice is one move; past the end, the end";
    EXPECT_EQ(descriptionChangesTold(window), 3);
    setAccessibleText(window, 0, "ab", 2);
    ASSERT_EQ(partsRead(window).size(), 1u);
    EXPECT_EQ(partsRead(window)[0].caret, 2) << "a shorter text takes the caret back to its end";
}

// The caret with its description: a move is told alone, and the
// description reads as given; with the caret standing, the description's
// change is told.
TEST_P(Contract, ACaretMoveWithItsDescriptionIsToldAsOneChange) {
    window = openContractWindow();
    setAccessiblePart(window, 0, ACCESSIBLE_TEXT, "practice text");
    setAccessibleText(window, 0, "abc", 3);
    setAccessibleCaretDescribed(window, 0, 1, "next: b");
    setAccessibleCaretDescribed(window, 0, 2, "next: c");
    pump();
    EXPECT_EQ(caretMovesTold(window), (std::vector<int>{1, 2}));
    EXPECT_EQ(descriptionChangesTold(window), 0);
    ASSERT_EQ(partsRead(window).size(), 1u);
    EXPECT_EQ(partsRead(window)[0].description, "next: c");
    setAccessibleCaretDescribed(window, 0, 2, "wrong: x; next: c");
    setAccessibleCaretDescribed(window, 0, 2, "wrong: x; next: c");
    pump();
    EXPECT_EQ(caretMovesTold(window), (std::vector<int>{1, 2}));
    EXPECT_EQ(descriptionChangesTold(window), 1);
    EXPECT_EQ(partsRead(window)[0].description, "wrong: x; next: c");
}

// The same with the words written by the program when they are wanted:
// they read as the program's state gives them, a move is told alone, a
// description that changes with the caret standing is told and shown, and
// one set after words left unwritten is told as a change.
const char* nextKeyWords = "";
void describeNext(char* description, int size) { std::snprintf(description, static_cast<size_t>(size), "%s", nextKeyWords); }

TEST_P(Contract, ACaretMoveDescribedOnlyWhenWantedReadsAsTheProgramsStateGivesIt) {
    window = openContractWindow();
    setAccessiblePart(window, 0, ACCESSIBLE_TEXT, "practice text");
    setAccessibleText(window, 0, "abc", 3);
    nextKeyWords = "next: b";
    setAccessibleCaretDescribedBy(window, 0, 1, describeNext);
    nextKeyWords = "next: c";
    setAccessibleCaretDescribedBy(window, 0, 2, describeNext);
    pump();
    EXPECT_EQ(caretMovesTold(window), (std::vector<int>{1, 2}));
    EXPECT_EQ(descriptionChangesTold(window), 0);
    ASSERT_EQ(partsRead(window).size(), 1u);
    EXPECT_EQ(partsRead(window)[0].description, "next: c");
    EXPECT_EQ(noticeShown(window), "");

    nextKeyWords = "wrong: x; next: c";
    setAccessibleCaretDescribedBy(window, 0, 2, describeNext);
    pump();
    EXPECT_EQ(descriptionChangesTold(window), 1);
    EXPECT_EQ(noticeShown(window), "wrong: x; next: c");
    EXPECT_EQ(partsRead(window)[0].description, "wrong: x; next: c");

    nextKeyWords = "next: end";
    setAccessibleCaretDescribedBy(window, 0, 3, describeNext);
    setAccessibleDescription(window, 0, "next: a");
    pump();
    EXPECT_EQ(caretMovesTold(window), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(descriptionChangesTold(window), 2) << "a new description after words left unwritten";
    EXPECT_EQ(partsRead(window)[0].description, "next: a");
    nextKeyWords = "";
}

// With the caret standing, a changed description is also shown as a
// notice that says it (in the client area, or in the status bar once there
// are panes). It shows until the part moves on or goes; its text when told
// is the description then.
TEST_P(Contract, ADescriptionThatChangesWithTheCaretStandingIsShownAsANotice) {
    window = openContractWindow();
    setAccessiblePart(window, 0, ACCESSIBLE_TEXT, "practice text");
    setAccessibleText(window, 0, "abc", 3);
    setAccessibleCaretDescribed(window, 0, 1, "next: b");
    EXPECT_EQ(noticeShown(window), "") << "a caret move shows none";
    setAccessibleCaretDescribed(window, 0, 1, "wrong: x; next: b");
    setAccessibleCaretDescribed(window, 0, 1, "wrong: x; next: b");
    EXPECT_EQ(noticeShown(window), "wrong: x; next: b");
    setAccessibleCaretDescribed(window, 0, 1, "wrong: x (2); next: b");
    EXPECT_EQ(noticesTold(window), (std::vector<std::string>{"wrong: x; next: b", "wrong: x (2); next: b"}))
        << "the same description again shows nothing more";
    EXPECT_EQ(partsRead(window).size(), 1u) << "the notice is no part";
    setAccessibleCaretDescribed(window, 0, 2, "next: c");
    EXPECT_EQ(noticeShown(window), "") << "the caret moved on";

    setAccessiblePart(window, 1, ACCESSIBLE_PANE, "Beep on");
    setAccessibleCaretDescribed(window, 0, 2, "wrong: y; next: c");
    EXPECT_EQ(noticeShown(window), "wrong: y; next: c") << "beside the panes";
    EXPECT_EQ(partsRead(window).size(), 2u) << "the notice is no pane";
    setAccessibleDescription(window, 0, "next: c");
    EXPECT_EQ(noticeShown(window), "") << "the description changed";
    setAccessibleCaretDescribed(window, 0, 2, "wrong: z; next: c");
    setAccessiblePart(window, 0, ACCESSIBLE_NONE, nullptr);
    EXPECT_EQ(noticeShown(window), "") << "the part went";
    EXPECT_EQ(noticesTold(window), (std::vector<std::string>{"wrong: x; next: b", "wrong: x (2); next: b",
                                                             "wrong: y; next: c", "wrong: z; next: c"}));
    EXPECT_EQ(caretMovesTold(window), (std::vector<int>{1, 2}));
}

// A view named while no part holds the focus is told as the focus, with
// its name, so that a reader reads it as it comes; while a part holds the
// focus, the name is only read.
TEST_P(Contract, ANamedViewIsToldAsTheFocusWhileNoPartHoldsIt) {
    window = openContractWindow();
    setFocus(window);
    pump();
    EXPECT_EQ(viewRead(window), "");
    setAccessiblePart(window, 0, ACCESSIBLE_TEXT, "practice text");
    setAccessibleFocus(window, 0);
    setAccessibleView(window, "Typing");
    EXPECT_EQ(viewRead(window), "Typing");
    EXPECT_EQ(viewsTold(window), std::vector<std::string>{}) << "the text holds the focus";

    setAccessiblePart(window, 0, ACCESSIBLE_LABEL, "Speed = 38 wpm");
    setAccessibleView(window, "");
    setAccessibleView(window, "Screen results");
    setAccessibleView(window, "Screen results");
    setAccessibleView(window, "Lesson results");
    pump();
    EXPECT_EQ(viewsTold(window), (std::vector<std::string>{"Screen results", "Lesson results"}))
        << "each new name once, and no empty one";
    EXPECT_EQ(viewRead(window), "Lesson results");
    EXPECT_EQ(partsRead(window), (std::vector<PartRead>{part(ACCESSIBLE_LABEL, "Speed = 38 wpm")}));
}

TEST_P(Contract, PartsGoAndAChangedRoleStartsAfresh) {
    window = openContractWindow();
    setAccessiblePart(window, 3, ACCESSIBLE_TEXT, "a");
    setAccessibleText(window, 3, "xyz", 3);
    setAccessibleCaret(window, 3, 2);
    setAccessiblePart(window, 4, ACCESSIBLE_LABEL, "b");
    setAccessiblePart(window, 6, ACCESSIBLE_LABEL, "c");
    removeAccessibleParts(window, 4);
    EXPECT_EQ(partsRead(window).size(), 1u);
    setAccessiblePart(window, 3, ACCESSIBLE_LABEL, "now a label");
    EXPECT_EQ(partsRead(window), (std::vector<PartRead>{part(ACCESSIBLE_LABEL, "now a label")}));
    setAccessiblePart(window, 3, ACCESSIBLE_NONE, nullptr);
    EXPECT_TRUE(partsRead(window).empty());
    setAccessibleCaret(window, 3, 1);  // no such part: nothing happens
    setAccessiblePart(window, ACCESSIBLE_PARTS, ACCESSIBLE_LABEL, "out of range");
    EXPECT_TRUE(partsRead(window).empty());
}

TEST_P(Contract, PartsSetInAnyOrderUpToTheLastAreAllRead) {
    window = openContractWindow();
    setAccessiblePart(window, ACCESSIBLE_PARTS - 1, ACCESSIBLE_LABEL, "last");
    setAccessiblePart(window, 0, ACCESSIBLE_LABEL, "first");
    setAccessiblePart(window, 20, ACCESSIBLE_TEXT, "middle");
    setAccessiblePart(window, 40, ACCESSIBLE_LABEL, "later");
    EXPECT_EQ(partsRead(window), (std::vector<PartRead>{part(ACCESSIBLE_LABEL, "first"), part(ACCESSIBLE_TEXT, "middle"),
                                                         part(ACCESSIBLE_LABEL, "later"), part(ACCESSIBLE_LABEL, "last")}));
    removeAccessibleParts(window, 21);
    EXPECT_EQ(partsRead(window), (std::vector<PartRead>{part(ACCESSIBLE_LABEL, "first"), part(ACCESSIBLE_TEXT, "middle")}));
    setAccessiblePart(window, ACCESSIBLE_PARTS - 1, ACCESSIBLE_LABEL, "back");
    EXPECT_EQ(partsRead(window).back(), part(ACCESSIBLE_LABEL, "back"));
}

TEST_P(Contract, ANameLongerThanItsRoomIsCut) {
    window = openContractWindow();
    std::string longName(ACCESSIBLE_NAME_SIZE + 20, 'x');
    setAccessiblePart(window, 0, ACCESSIBLE_LABEL, longName.c_str());
    ASSERT_EQ(partsRead(window).size(), 1u);
    EXPECT_EQ(partsRead(window)[0].name, std::string(ACCESSIBLE_NAME_SIZE - 1, 'x'));
}

}  // namespace
