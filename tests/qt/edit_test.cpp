// The multi-line edit control: its word wrap read back as CR CR LF soft
// breaks (EM_FMTLINES), hard line ends as CR LF, the selection message and
// the text limit's notification.
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <cstring>

#include "tests/qt/qt_test.h"

using namespace qttest;

namespace {

constexpr int EDIT = 101;  // the dialog's one edit control

// The edit has no ES_AUTOHSCROLL, which by the Win32 rule makes a multi-line control wrap its
// words. Its width of 120 dialog units is narrow enough to break PARAGRAPH into several lines.
const DialogItemTemplate EDIT_ITEMS[] = {
    {CONTROL_EDIT, EDIT, "", 4, 4, 120, 60, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {CONTROL_PUSHBUTTON, 1, "Save", 4, 68, 40, 14, WS_TABSTOP},
};
const DialogTemplate EDIT_DLG = {"EditDLG", "Edit", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 128, 86, "Helv", 8,
                                 EDIT_ITEMS, 2};
const DialogTemplate* const DIALOGS[] = {&EDIT_DLG};
const ResourceSet RESOURCES = {nullptr, 0, nullptr, 0, DIALOGS, 1, nullptr, 0, nullptr, 0, nullptr, 0};

// Must wrap into three lines or more, or the soft break test stops at its ASSERT_GE. SECOND
// follows it after a hard line end.
const char* const PARAGRAPH =
    "Typing is a skill that grows with practice: a little every day does more than a long session once a week, "
    "and accuracy comes before speed.";
const char* const SECOND = "Short line";

// Records every message before acting on it, so the tests can count notifications afterwards.
// Command 999 belongs to no control; the tests post it to end the dialog.
int EDITPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam) {
    received().push_back(Received{message, wParam, lParam});
    if (message == WM_COMMAND && wParam == 999) endDialog(dialog, 1);
    return message == WM_INITDIALOG || message == WM_COMMAND ? TRUE : FALSE;
}

// The text must fit in the 2048 bytes together with its soft break marks, which add three
// characters for each wrap.
std::string textOf(Window* dialog) {
    char buffer[2048] = {};
    int length = getDlgItemText(dialog, EDIT, buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(length));
}

// Gives at least one part, the whole text when the mark is absent, and keeps empty parts. The mark
// must not be empty: the search would find the same place again and never move on.
std::vector<std::string> splitAt(const std::string& text, const std::string& mark) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(mark, start)) != std::string::npos; start = at + mark.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

class EditTest : public ::testing::Test {
protected:
    void SetUp() override { received().clear(); }
    void TearDown() override {
        // A hook still pending means the dialog was never shown and the checks inside the hook
        // never ran, which would otherwise pass unnoticed.
        EXPECT_FALSE(qttesting::hooksPending());
        qttesting::clearHooks();
    }
};

TEST_F(EditTest, SoftBreaksReadBackAsCrCrLfWhereTheControlWrapped) {
    // The hook is registered before dialogBox, which returns only once the dialog has ended, so
    // all checks run from inside it.
    qttesting::onDialogShown("EditDLG", [](QWidget*, Window* dialog) {
        std::string original = std::string(PARAGRAPH) + "\r\n" + SECOND;
        setDlgItemText(dialog, EDIT, original.c_str());
        qttesting::pumpUntilIdle();
        EXPECT_EQ(textOf(dialog), original) << "no marks until asked for";

        sendDlgItemMessage(dialog, EDIT, EM_FMTLINES, 1, 0);
        std::string marked = textOf(dialog);
        // The reported length must count the marks too, or a caller sizing its buffer by it would
        // cut the text.
        EXPECT_EQ(sendDlgItemMessage(dialog, EDIT, WM_GETTEXTLENGTH, 0, 0), static_cast<int32_t>(marked.size()));

        std::vector<std::string> hard = splitAt(marked, "\r\n");
        // The paragraph's soft breaks end in CR CR LF, which the split leaves as a trailing CR.
        std::string unmarked;
        for (size_t i = 0; i < marked.size(); ++i) {
            // Skips all three characters of a mark, two here and one by the loop: "day
            // \r\r\nafter" becomes "day after". A hard CR LF has a single CR, does not match and
            // is copied.
            if (marked.compare(i, 3, "\r\r\n") == 0) {
                i += 2;
                continue;
            }
            unmarked.push_back(marked[i]);
        }
        EXPECT_EQ(unmarked, original) << "marks are only added";

        // Cuts the text off before the hard line end in front of SECOND, which leaves the
        // paragraph alone to be split at its soft breaks.
        std::vector<std::string> lines = splitAt(marked.substr(0, marked.find(std::string("\r\n") + SECOND)), "\r\r\n");
        ASSERT_GE(lines.size(), 3u) << marked;
        auto* edit = static_cast<QPlainTextEdit*>(qttesting::controlWidget(dialog, EDIT));
        QFontMetrics metrics(edit->font());
        // The document's margin lies inside the viewport on both sides, so it comes off twice to
        // give the width the text can use.
        int width = edit->viewport()->width() - 2 * static_cast<int>(edit->document()->documentMargin());
        for (size_t i = 0; i < lines.size(); ++i) {
            // The blank at which a line wraps may hang over the edge, so it does not count towards
            // the width.
            std::string line = withoutTrailingBlanks(lines[i]);
            EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(line.c_str())), width) << line;
            if (i + 1 == lines.size()) break;
            // The wrap is at a word boundary and as late as it can be.
            EXPECT_EQ(lines[i].back(), ' ') << lines[i];
            std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
            // Had the next line's first word still fitted, the control would have wrapped too
            // early. The line keeps its trailing blank here, so the word is measured where it
            // would have stood.
            EXPECT_GT(metrics.horizontalAdvance(QString::fromLatin1((lines[i] + next).c_str())), width) << lines[i];
        }
        // The last 12 characters, CR LF and the 10 of SECOND: the hard line end has gained no
        // extra CR.
        EXPECT_EQ(marked.substr(marked.size() - std::strlen(SECOND) - 2), std::string("\r\n") + SECOND);

        sendDlgItemMessage(dialog, EDIT, EM_FMTLINES, 0, 0);
        EXPECT_EQ(textOf(dialog), original);
        // Posted, not sent, so the dialog ends after the hook has returned and not in the middle
        // of it.
        postMessage(dialog, WM_COMMAND, 999, 0);
    });
    dialogBox(&RESOURCES, "EditDLG", nullptr, EDITPROC);
}

TEST_F(EditTest, SettingTextTakesLineEndsOfEitherKindAndSelectionMovesTheCursor) {
    qttesting::onDialogShown("EditDLG", [](QWidget*, Window* dialog) {
        setDlgItemText(dialog, EDIT, "one\ntwo\r\nthree");
        EXPECT_EQ(textOf(dialog), "one\r\ntwo\r\nthree");
        auto* edit = static_cast<QPlainTextEdit*>(qttesting::controlWidget(dialog, EDIT));
        // One block for each hard line: the lone LF and the CR LF both separate blocks.
        EXPECT_EQ(edit->document()->blockCount(), 3);

        // Offsets count a line end as two characters.
        sendDlgItemMessage(dialog, EDIT, EM_SETSEL, 0, makeLong(5, 8));
        // In "one\r\ntwo\r\nthree" the word starts at 5 and ends before 8. Qt counts a block end
        // as one position, so the same word is 4 to 7 in the document and the offsets have to be
        // converted.
        EXPECT_EQ(edit->textCursor().selectedText(), "two");
        sendDlgItemMessage(dialog, EDIT, EM_SETSEL, 0, makeLong(0, 0));
        EXPECT_EQ(edit->textCursor().position(), 0);
        EXPECT_FALSE(edit->textCursor().hasSelection());
        // Lets queued notifications arrive first; without it the loop below could pass simply by
        // looking too early.
        qttesting::pumpUntilIdle();
        for (const Received& r : received())
            EXPECT_FALSE(r.message == WM_COMMAND && highWord(r.lParam) == EN_CHANGE) << "the program's own text";
        postMessage(dialog, WM_COMMAND, 999, 0);
    });
    dialogBox(&RESOURCES, "EditDLG", nullptr, EDITPROC);
}

TEST_F(EditTest, TypingPastTheLimitIsRefusedAndReported) {
    qttesting::onDialogShown("EditDLG", [](QWidget*, Window* dialog) {
        auto* edit = static_cast<QPlainTextEdit*>(qttesting::controlWidget(dialog, EDIT));
        sendDlgItemMessage(dialog, EDIT, EM_LIMITTEXT, 5, 0);
        setDlgItemText(dialog, EDIT, "abc");
        // Keys are typed at the cursor, so it is moved behind "abc" first.
        edit->moveCursor(QTextCursor::End);
        // With a limit of 5, "d" and "e" fill the control to "abcde"; "f" and Return are then
        // refused, a line end being held to the limit like a letter.
        pressKey(edit, Qt::Key_D, Qt::NoModifier, "d");
        pressKey(edit, Qt::Key_E, Qt::NoModifier, "e");
        pressKey(edit, Qt::Key_F, Qt::NoModifier, "f");
        pressKey(edit, Qt::Key_Return, Qt::NoModifier, "\r");
        qttesting::pumpUntilIdle();
        EXPECT_EQ(textOf(dialog), "abcde");
        int changes = 0, full = 0;
        for (const Received& r : received()) {
            // In these messages wParam is the control's id and the high word of lParam the
            // notification code, so the button's commands are left out.
            if (r.message != WM_COMMAND || r.wParam != EDIT) continue;
            changes += highWord(r.lParam) == EN_CHANGE;
            full += highWord(r.lParam) == EN_MAXTEXT;
        }
        // One for "d" and one for "e"; setting "abc" from the program adds none.
        EXPECT_EQ(changes, 2);
        // One for each refused key, "f" and Return.
        EXPECT_EQ(full, 2);
        postMessage(dialog, WM_COMMAND, 999, 0);
    });
    dialogBox(&RESOURCES, "EditDLG", nullptr, EDITPROC);
}

}  // namespace
