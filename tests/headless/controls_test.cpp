// The backend's controls: sorted list boxes and their selection, list
// notifications, edit controls wrapping words with EM_FMTLINES, the text
// limit and injected edit faults.
#include "tests/headless/testwindow.h"

using namespace testwindow;
using headless::DialogDriver;

using ControlsTest = MachineTest;

namespace {

// The result is the list box's own answer, the index where the entry landed or an error such as
// LB_ERRSPACE, so the tests can check both sort positions and refusals with one call.
int32_t add(Window* dialog, const char* text) {
    return sendDlgItemMessage(dialog, LIST, LB_ADDSTRING, 0, reinterpret_cast<LParam>(text));
}

// Runs the test dialog with the body as its script, then closes it.
void withDialog(const std::function<void(DialogDriver&)>& body) {
    Window* window = makeWindow();
    headless::onDialog("TestDLG", [&](DialogDriver& dialog) {
        body(dialog);
        // A dialog still open when its script returns is reported as a failure, and so is a click
        // on a closed one. Button 2 is therefore clicked just when the body has not ended the
        // dialog itself.
        if (dialog.isOpen()) dialog.click(2);
    });
    runTestDialog(window);
}

// Picks from the log, in order of arrival, the notification codes the list sent to this dialog:
// wParam of WM_COMMAND holds the control's id and the high word of lParam the code. Clear the log
// first if earlier notifications must not count.
std::vector<uint16_t> listNotifications(Window* dialog) {
    std::vector<uint16_t> codes;
    for (const Logged& entry : log())
        if (entry.window == dialog && entry.message == WM_COMMAND && entry.wParam == LIST)
            codes.push_back(highWord(entry.lParam));
    return codes;
}

}  // namespace

TEST_F(ControlsTest, SortedListInsertsWithoutRegardToCase) {
    withDialog([](DialogDriver& dialog) {
        Window* d = dialog.window();
        EXPECT_EQ(add(d, "bob"), 0);
        EXPECT_EQ(add(d, "Alice"), 0);
        EXPECT_EQ(add(d, "carol"), 2);
        EXPECT_EQ(add(d, "alice2"), 1);
        // Compared by bytes, the capital B would put this entry before "alice2" at index 1.
        // Compared without case it ties with "bob" at 2 and goes in behind it.
        EXPECT_EQ(add(d, "Bob"), 3) << "an equal entry goes after the ones there";
        EXPECT_EQ(dialog.listEntries(LIST), (std::vector<std::string>{"Alice", "alice2", "bob", "Bob", "carol"}));
        EXPECT_EQ(sendDlgItemMessage(d, LIST, LB_GETCOUNT, 0, 0), 5);
    });
}

TEST_F(ControlsTest, SelectionFollowsInsertionsAndDeletions) {
    withDialog([](DialogDriver& dialog) {
        Window* d = dialog.window();
        EXPECT_EQ(sendDlgItemMessage(d, LIST, LB_GETCURSEL, 0, 0), LB_ERR) << "nothing is selected at first";
        add(d, "bob");
        add(d, "dave");
        dialog.selectEntry(LIST, "dave");
        EXPECT_EQ(sendDlgItemMessage(d, LIST, LB_GETCURSEL, 0, 0), 1);
        add(d, "Aaron");
        // "Aaron" went in at index 0 and moved "dave" from 1 to 2. The selection stays with the
        // entry, not with the number.
        EXPECT_EQ(dialog.selectedIndex(LIST), 2);
        // LB_DELETESTRING answers with the number of entries left, here "bob" and "dave".
        EXPECT_EQ(sendDlgItemMessage(d, LIST, LB_DELETESTRING, 0, 0), 2);
        EXPECT_EQ(dialog.selectedIndex(LIST), 1);
        char text[16] = {};
        // The answer is the length of the text without its terminating null.
        EXPECT_EQ(sendDlgItemMessage(d, LIST, LB_GETTEXT, 1, reinterpret_cast<LParam>(text)), 4);
        EXPECT_STREQ(text, "dave");
        // Deleting the selected entry clears the selection rather than handing it to a neighbour,
        // so LB_GETCURSEL gives LB_ERR although "bob" is still in the list.
        EXPECT_EQ(sendDlgItemMessage(d, LIST, LB_DELETESTRING, 1, 0), 1);
        EXPECT_EQ(sendDlgItemMessage(d, LIST, LB_GETCURSEL, 0, 0), LB_ERR);
        EXPECT_EQ(sendDlgItemMessage(d, LIST, LB_GETTEXT, 5, reinterpret_cast<LParam>(text)), LB_ERR);
        EXPECT_EQ(sendDlgItemMessage(d, LIST, LB_DELETESTRING, 5, 0), LB_ERR);
    });
}

TEST_F(ControlsTest, RefusedAdditionsAddNothing) {
    withDialog([](DialogDriver& dialog) {
        // The fault counts additions from here and hits the second one, once: "three" gets in
        // afterwards, at index 1 behind "one".
        headless::failListBoxAdd(LB_ERRSPACE, 2);
        EXPECT_EQ(add(dialog.window(), "one"), 0);
        EXPECT_EQ(add(dialog.window(), "two"), LB_ERRSPACE);
        EXPECT_EQ(add(dialog.window(), "three"), 1);
        EXPECT_EQ(dialog.listEntries(LIST), (std::vector<std::string>{"one", "three"}));
    });
}

TEST_F(ControlsTest, DoubleClickSelectsThenNotifies) {
    withDialog([](DialogDriver& dialog) {
        add(dialog.window(), "one");
        add(dialog.window(), "two");
        log().clear();
        dialog.doubleClickEntry(LIST, 1);
        // The order matters to a dialog procedure: by the time LBN_DBLCLK arrives, the selection
        // is already on the entry that was clicked.
        EXPECT_EQ(listNotifications(dialog.window()), (std::vector<uint16_t>{LBN_SELCHANGE, LBN_DBLCLK}));
        EXPECT_EQ(dialog.selectedIndex(LIST), 1);
    });
}

// One row of the wrapping table: text goes into the edit, marked is what the program reads with
// the marks on, and lines is what stands on the screen, without marks or hard breaks.
struct WrapCase {
    const char* name;
    const char* text;
    const char* marked;  // as read back after EM_FMTLINES(1)
    std::vector<std::string> lines;
};

// googletest finds this overload by the argument's type and prints the row's name in a failure
// instead of the bytes of the struct.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrapTest : public MachineTest, public ::testing::WithParamInterface<WrapCase> {};

// The wrapping edit is 70 pixels wide inside: ten 'a' (7 each); a blank is 4.
const WrapCase WRAP_CASES[] = {
    {"BreaksBeforeTheWordThatDoesNotFit", "aaaa bbbb cccc", "aaaa bbbb \r\r\ncccc", {"aaaa bbbb ", "cccc"}},
    {"KeepsEveryBlankOnTheLine", "aaaa bbbb  cccc", "aaaa bbbb  \r\r\ncccc", {"aaaa bbbb  ", "cccc"}},
    {"SeveralBreaks", "aaa bbb ccc ddd eee", "aaa bbb \r\r\nccc ddd \r\r\neee", {"aaa bbb ", "ccc ddd ", "eee"}},
    {"BreaksAWordTooLongForALine", "abcdefghijkl", "abcdefghij\r\r\nkl", {"abcdefghij", "kl"}},
    {"ExactlyFull", "aaaaaaaaaa", "aaaaaaaaaa", {"aaaaaaaaaa"}},
    {"HardBreaksStay", "ab\r\ncd", "ab\r\ncd", {"ab", "cd"}},
    {"EachHardLineWraps", "aaaa bbbb cccc\r\nx", "aaaa bbbb \r\r\ncccc\r\nx", {"aaaa bbbb ", "cccc", "x"}},
    {"Empty", "", "", {""}},
};

TEST_P(WrapTest, SoftBreaksReadBackAsCrCrLf) {
    const WrapCase& c = GetParam();
    withDialog([&](DialogDriver& dialog) {
        Window* d = dialog.window();
        // The rows are worked out for this width. "aaaa bbbb " takes 28 + 4 + 28 + 4 = 64 pixels,
        // and "cccc" would bring it to 92, so the break comes before that word.
        EXPECT_EQ(headless::editWrapWidth(d, EDIT_WRAP), 70);
        dialog.setText(EDIT_WRAP, c.text);
        char buffer[128];
        getDlgItemText(d, EDIT_WRAP, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), c.text) << "no marks before EM_FMTLINES";

        sendDlgItemMessage(d, EDIT_WRAP, EM_FMTLINES, 1, 0);
        // The length counts the marks too, so a program can size its buffer from it: the first row
        // has 14 characters and one soft break of 3, which makes 17.
        EXPECT_EQ(sendDlgItemMessage(d, EDIT_WRAP, WM_GETTEXTLENGTH, 0, 0),
                  static_cast<int32_t>(std::string(c.marked).size()));
        getDlgItemText(d, EDIT_WRAP, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), c.marked);
        EXPECT_EQ(dialog.editLines(EDIT_WRAP), c.lines);
        // The marks exist just in what the program reads back. The driver's view of the text is
        // still the text as it was set.
        EXPECT_EQ(dialog.text(EDIT_WRAP), c.text);
    });
}

// The row's name becomes part of the test's name, so it must be unique in the table and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, WrapTest, ::testing::ValuesIn(WRAP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, ASingleLineEditNeverWraps) {
    withDialog([](DialogDriver& dialog) {
        dialog.setText(EDIT_SINGLE, "aaaa bbbb cccc dddd");
        sendDlgItemMessage(dialog.window(), EDIT_SINGLE, EM_FMTLINES, 1, 0);
        char buffer[64];
        getDlgItemText(dialog.window(), EDIT_SINGLE, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "aaaa bbbb cccc dddd");
    });
}

TEST_F(ControlsTest, GetTextCopiesAtMostSizeLessOne) {
    withDialog([](DialogDriver& dialog) {
        dialog.setText(EDIT_SINGLE, "abcdefgh");
        char buffer[5] = "####";
        // The size includes the terminating null, the returned count does not: 5 bytes hold "abcd"
        // and the null.
        EXPECT_EQ(getDlgItemText(dialog.window(), EDIT_SINGLE, buffer, sizeof buffer), 4);
        EXPECT_STREQ(buffer, "abcd");
    });
}

TEST_F(ControlsTest, TypingStopsAtTheLimitButTheProgramsTextDoesNot) {
    withDialog([](DialogDriver& dialog) {
        Window* d = dialog.window();
        sendDlgItemMessage(d, EDIT_SINGLE, EM_LIMITTEXT, 5, 0);
        log().clear();
        // The driver's setText stands for the user's typing, so the limit applies and the parent
        // hears of it, unlike setDlgItemText below.
        dialog.setText(EDIT_SINGLE, "abcdefg");
        EXPECT_EQ(dialog.text(EDIT_SINGLE), "abcde");
        std::vector<uint16_t> codes;
        for (const Logged& entry : log())
            if (entry.window == d && entry.message == WM_COMMAND && entry.wParam == EDIT_SINGLE)
                codes.push_back(highWord(entry.lParam));
        // Five of the seven characters fit, which gives one EN_CHANGE. The two refused ones
        // together give one EN_MAXTEXT.
        EXPECT_EQ(codes, (std::vector<uint16_t>{EN_CHANGE, EN_MAXTEXT}));

        setDlgItemText(d, EDIT_SINGLE, "longer than five");
        EXPECT_EQ(dialog.text(EDIT_SINGLE), "longer than five");
    });
}

TEST_F(ControlsTest, AnInjectedEditFaultReportsInsteadOfChanging) {
    withDialog([](DialogDriver& dialog) {
        Window* d = dialog.window();
        dialog.setText(EDIT_WRAP, "kept");
        log().clear();
        headless::failNextEditChange(EN_ERRSPACE);
        dialog.setText(EDIT_WRAP, "lost");
        EXPECT_EQ(dialog.text(EDIT_WRAP), "kept");
        // The refused change sends the error alone, with no EN_CHANGE beside it. This has to be an
        // ASSERT because the entry is indexed next.
        ASSERT_EQ(log().size(), 1u);
        EXPECT_EQ(log()[0].message, WM_COMMAND);
        EXPECT_EQ(highWord(log()[0].lParam), EN_ERRSPACE);
        // The fault was used up by the change before, so this one goes through.
        dialog.setText(EDIT_WRAP, "changed");
        EXPECT_EQ(dialog.text(EDIT_WRAP), "changed");
        (void)d;
    });
}
