// Dialog controls as the program drives them: a list box adds at the end
// (unsorted), selects only when told, and deleting the selected entry or
// emptying the box leaves nothing selected; a multi-line edit control's
// soft line breaks read back as CR CR LF only while asked for.
#include <cstring>

#include "tests/contract/contract.h"

using namespace contract;

namespace {

std::string entryText(Window* dialog, int index) {
    char text[64] = "";
    int32_t length = sendDlgItemMessage(dialog, DLG_LIST, LB_GETTEXT, static_cast<uint16_t>(index),
                                        reinterpret_cast<LParam>(text));
    return length == LB_ERR ? "<none>" : std::string(text, static_cast<size_t>(length));
}

// The index of the selected entry, or LB_ERR when there is none.
int32_t selected(Window* dialog) { return sendDlgItemMessage(dialog, DLG_LIST, LB_GETCURSEL, 0, 0); }

void add(Window* dialog, const char* text) {
    sendDlgItemMessage(dialog, DLG_LIST, LB_ADDSTRING, 0, reinterpret_cast<LParam>(text));
}

TEST_P(Contract, AListBoxSelectsOnlyWhenToldAndADeletedSelectionIsGone) {
    window = openContractWindow();
    // The checks sit in a callback that runs when the dialog comes up; without this flag a dialog
    // that failed to open would pass the case unchecked.
    bool ran = false;
    // Has to be set up before the menu command, because on the headless backend choosing it opens
    // the dialog and returns after the dialog has closed.
    whenDialogShown("ContractDLG", [&](Window* dialog) {
        ran = true;
        for (const char* name : {"Carol", "Alice", "Bob", "Dave"}) add(dialog, name);
        EXPECT_EQ(sendDlgItemMessage(dialog, DLG_LIST, LB_GETCOUNT, 0, 0), 4);
        EXPECT_EQ(entryText(dialog, 0), "Carol") << "unsorted: in the order added";
        EXPECT_EQ(entryText(dialog, 3), "Dave");
        EXPECT_EQ(sendDlgItemMessage(dialog, DLG_LIST, LB_GETTEXTLEN, 1, 0), 5);
        EXPECT_EQ(selected(dialog), LB_ERR) << "nothing selected until asked";

        sendDlgItemMessage(dialog, DLG_LIST, LB_SETCURSEL, 2, 0);
        pump();
        EXPECT_EQ(selected(dialog), 2);
        // The answer is the number of entries left, here 3. Alice, Bob and Dave remain, so Bob
        // moves from index 2 to 1 and the selection moves with him.
        EXPECT_EQ(sendDlgItemMessage(dialog, DLG_LIST, LB_DELETESTRING, 0, 0), 3);
        pump();
        EXPECT_EQ(selected(dialog), 1) << "the selected entry stays selected as entries before it go";
        EXPECT_EQ(entryText(dialog, selected(dialog)), "Bob");

        // Removes Bob, the selected entry, leaving Alice and Dave. Dave, now at index 1, is then
        // selected and deleted to try the same at the end of the list.
        EXPECT_EQ(sendDlgItemMessage(dialog, DLG_LIST, LB_DELETESTRING, 1, 0), 2);
        pump();
        EXPECT_EQ(selected(dialog), LB_ERR) << "deleting the selected entry leaves no selection";
        sendDlgItemMessage(dialog, DLG_LIST, LB_SETCURSEL, 1, 0);
        EXPECT_EQ(sendDlgItemMessage(dialog, DLG_LIST, LB_DELETESTRING, 1, 0), 1) << "the last entry";
        pump();
        EXPECT_EQ(selected(dialog), LB_ERR);
        // Alice alone is left, so index 5 is out of range and the box answers LB_ERR.
        EXPECT_EQ(sendDlgItemMessage(dialog, DLG_LIST, LB_DELETESTRING, 5, 0), LB_ERR);

        sendDlgItemMessage(dialog, DLG_LIST, LB_SETCURSEL, 0, 0);
        // 0xFFFF is -1 in the 16-bit wParam. Entry 0 is selected first so that there is a
        // selection to take away; the same holds before LB_RESETCONTENT below.
        sendDlgItemMessage(dialog, DLG_LIST, LB_SETCURSEL, 0xFFFF, 0);
        EXPECT_EQ(selected(dialog), LB_ERR) << "-1 selects nothing";
        sendDlgItemMessage(dialog, DLG_LIST, LB_SETCURSEL, 0, 0);
        sendDlgItemMessage(dialog, DLG_LIST, LB_RESETCONTENT, 0, 0);
        pump();
        EXPECT_EQ(sendDlgItemMessage(dialog, DLG_LIST, LB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(selected(dialog), LB_ERR);
        EXPECT_EQ(entryText(dialog, 0), "<none>");
        // Closes the dialog, so that dialogBox returns and the case can go on.
        pressKey(VK_ESCAPE);
    });
    openMenuAndEscape('S');
    chooseByMenuKeys('S', 'S', CMD_OPEN_DIALOG);
    EXPECT_TRUE(ran);
}

// A sorting list box puts each entry after those that sort with it or
// before it, ignoring case, and answers with the place it took.
TEST_P(Contract, ASortedListBoxPlacesEachEntryAfterItsEquals) {
    window = openContractWindow();
    // The place an entry takes at the moment it is added, which later additions may shift: "carol"
    // answers 0 in the empty box but ends at index 7.
    struct Add {
        const char* text;
        int32_t at;
    };
    // By the time "BOB" is added the box holds "", Alice, alice, bob, Bob, carol, Dave; it goes
    // after its equals at 3 and 4, hence 5. "b" sorts before "bob" and takes 3, pushing the rest
    // down.
    const Add adds[] = {{"carol", 0}, {"Alice", 0}, {"bob", 1},  {"Bob", 2}, {"alice", 1},
                        {"Dave", 5},  {"", 0},      {"BOB", 5},  {"b", 3},   {"zed", 9}};
    const std::vector<std::string> sorted = {"", "Alice", "alice", "b", "bob", "Bob", "BOB", "carol", "Dave", "zed"};
    std::vector<int32_t> places;
    std::vector<std::string> entries;
    whenDialogShown("ContractDLG", [&](Window* dialog) {
        for (const Add& add : adds)
            places.push_back(sendDlgItemMessage(dialog, DLG_SORTED, LB_ADDSTRING, 0, reinterpret_cast<LParam>(add.text)));
        int32_t count = sendDlgItemMessage(dialog, DLG_SORTED, LB_GETCOUNT, 0, 0);
        for (int32_t i = 0; i < count; ++i) {
            char text[64] = "";
            sendDlgItemMessage(dialog, DLG_SORTED, LB_GETTEXT, static_cast<uint16_t>(i), reinterpret_cast<LParam>(text));
            entries.push_back(text);
        }
        pressKey(VK_ESCAPE);
    });
    openMenuAndEscape('S');
    chooseByMenuKeys('S', 'S', CMD_OPEN_DIALOG);
    // Stops here if the dialog did not run or an answer is missing, since the loop below indexes
    // adds by the size of places.
    ASSERT_EQ(places.size(), std::size(adds));
    for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], adds[i].at) << adds[i].text;
    EXPECT_EQ(entries, sorted);
}

// A list box notification comes as WM_COMMAND with the control's id in wParam and the code in the
// high word of lParam. Counts from the last time the log was cleared.
int selectionChanges() {
    int changes = 0;
    for (const Logged& m : logged())
        changes += m.message == WM_COMMAND && m.wParam == DLG_LIST && highWord(m.lParam) == LBN_SELCHANGE;
    return changes;
}

// With nothing selected, the first Down, Up, Home, End or Space in a list
// box with the focus selects the entry under the focus frame (the first),
// also in a list of one; from there Down moves on. Deleting the selected
// entry leaves no entry under the frame, so the next key selects the first.
TEST_P(Contract, TheFirstKeyInAListWithNothingSelectedSelectsTheEntryUnderTheFocusFrame) {
    const uint16_t keys[] = {VK_DOWN, VK_UP, VK_HOME, VK_END, VK_SPACE};
    window = openContractWindow();
    for (uint16_t key : keys) {
        for (int entries : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "key " << key << ", " << entries << " entries");
            bool ran = false;
            whenDialogShown("ContractDLG", [&](Window* dialog) {
                ran = true;
                const char* names[] = {"Ann", "Bob", "Cid"};
                for (int i = 0; i < entries; i++) add(dialog, names[i]);
                // Keys go to the focus, which the dialog first gives to DLG_NAME, so the list must
                // take it before a key is pressed.
                setFocus(getDlgItem(dialog, DLG_LIST));
                pump();
                ASSERT_EQ(selected(dialog), LB_ERR);
                // Drops what opening, filling and focusing logged, so the count below is of this
                // one key.
                logged().clear();
                pressKey(key);
                EXPECT_EQ(selected(dialog), 0);
                EXPECT_EQ(selectionChanges(), 1) << "the dialog is told";
                pressKey(VK_DOWN);
                // With three entries Down goes from 0 to 1; with one there is nowhere to go and it
                // stays at 0.
                EXPECT_EQ(selected(dialog), entries > 1 ? 1 : 0) << "then Down moves on";
                sendDlgItemMessage(dialog, DLG_LIST, LB_DELETESTRING, static_cast<uint16_t>(selected(dialog)), 0);
                pump();
                // A list of one is empty after the deletion, so there is no first entry left to
                // select.
                if (entries > 1) {
                    ASSERT_EQ(selected(dialog), LB_ERR);
                    pressKey(VK_DOWN);
                    EXPECT_EQ(selected(dialog), 0) << "after a deletion the first again";
                }
                pressKey(VK_ESCAPE);
            });
            openMenuAndEscape('S');
            chooseByMenuKeys('S', 'S', CMD_OPEN_DIALOG);
            EXPECT_TRUE(ran);
        }
    }
}

TEST_P(Contract, SoftLineBreaksReadBackOnlyWhileAskedFor) {
    window = openContractWindow();
    const std::string text = "one two three four five six seven eight nine ten eleven twelve";
    // The same text read three times: before EM_FMTLINES, while it is on, and after it is off
    // again. The last shows that the breaks were not written into the text itself.
    std::string plain, marked, after;
    whenDialogShown("ContractDLG", [&](Window* dialog) {
        setDlgItemText(dialog, DLG_EDIT, text.c_str());
        pump();
        char buffer[256];
        getDlgItemText(dialog, DLG_EDIT, buffer, sizeof buffer);
        plain = buffer;
        sendDlgItemMessage(dialog, DLG_EDIT, EM_FMTLINES, 1, 0);
        getDlgItemText(dialog, DLG_EDIT, buffer, sizeof buffer);
        marked = buffer;
        sendDlgItemMessage(dialog, DLG_EDIT, EM_FMTLINES, 0, 0);
        getDlgItemText(dialog, DLG_EDIT, buffer, sizeof buffer);
        after = buffer;
        pressKey(VK_ESCAPE);
    });
    chooseByMenuKeys('S', 'S', CMD_OPEN_DIALOG);
    EXPECT_EQ(plain, text);
    EXPECT_EQ(after, text);
    // The control is narrower than the text: it wraps at spaces, which stay
    // at the ends of the lines, and the breaks read back as CR CR LF.
    EXPECT_NE(marked.find("\r\r\n"), std::string::npos) << marked;
    std::string joined;
    // Cuts at each CR CR LF and joins the pieces without it. For "one two \r\r\nthree" the first
    // piece is "one two ", the break is at 8 and the next piece starts at 11. Equality with text
    // then shows that wrapping lost no character.
    for (size_t at = 0; at < marked.size();) {
        size_t end = marked.find("\r\r\n", at);
        std::string line = marked.substr(at, end == std::string::npos ? std::string::npos : end - at);
        EXPECT_FALSE(line.empty());
        if (end != std::string::npos) {
            EXPECT_EQ(line.back(), ' ') << "a break falls after a space: " << line;
        }
        joined += line;
        at = end == std::string::npos ? marked.size() : end + 3;
    }
    EXPECT_EQ(joined, text);
}

TEST_P(Contract, NoEditLineHoldsMoreThanTheLimit) {
    window = openContractWindow();
    // 200 letters without a space force a break inside a word, narrow letters and dots put many
    // characters in little width, and the CR LF is a hard break that belongs to the text.
    const std::string text = std::string(200, 'i') + " and then words of every width, " + std::string(90, '.') +
                             "\r\nA short line";
    std::string plain, marked;
    // No length can be -1, so the check below fails if the dialog did not run.
    int32_t length = -1;
    whenDialogShown("ContractDLG", [&](Window* dialog) {
        setDlgItemText(dialog, DLG_WIDE, text.c_str());
        pump();
        static char buffer[1024];
        getDlgItemText(dialog, DLG_WIDE, buffer, sizeof buffer);
        plain = buffer;
        // Read before EM_FMTLINES is turned on, so the length is that of the text without soft
        // breaks.
        length = sendDlgItemMessage(dialog, DLG_WIDE, WM_GETTEXTLENGTH, 0, 0);
        sendDlgItemMessage(dialog, DLG_WIDE, EM_FMTLINES, 1, 0);
        getDlgItemText(dialog, DLG_WIDE, buffer, sizeof buffer);
        marked = buffer;
        pressKey(VK_ESCAPE);
    });
    chooseByMenuKeys('S', 'S', CMD_OPEN_DIALOG);
    EXPECT_EQ(plain, text) << "the control's own breaks are no part of the text";
    EXPECT_EQ(length, static_cast<int32_t>(text.size()));
    std::string joined;
    int lines = 0;
    // Runs up to and including the end, so a text ending in a break would still give its last,
    // empty line; the break on npos ends the loop.
    for (size_t at = 0; at <= marked.size();) {
        size_t soft = marked.find("\r\r\n", at);
        size_t hard = marked.find("\r\n", at);
        // CR CR LF contains CR LF one place later, so at a soft break soft is the smaller of the
        // two: "ab\r\r\ncd" gives soft 2 and hard 3. "ab\r\ncd" gives hard 2 and no soft. A search
        // that finds nothing returns npos, the largest value, and loses.
        size_t end = std::min(soft, hard);
        std::string line = marked.substr(at, end == std::string::npos ? std::string::npos : end - at);
        EXPECT_LE(line.size(), static_cast<size_t>(EDIT_MAX_LINE_CHARS)) << "line " << lines << ": " << line;
        ++lines;
        joined += line;
        if (end == std::string::npos) break;
        // A hard break is part of the text and goes back in; a soft one is left out.
        if (end == hard && hard != soft) joined += "\r\n";
        at = end + (end == soft ? 3 : 2);
    }
    EXPECT_EQ(joined, text);
    // The hard break alone makes two lines, so five or more show that the control broke lines
    // itself.
    EXPECT_GE(lines, 5);
}

}  // namespace
