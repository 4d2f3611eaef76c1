// Dialogs built by the Qt backend from templates of the tests' own: the
// geometry in dialog units, the controls' behaviour and notifications, the
// keys of a dialog, and the dialog's own scroll bar.
#include <QAbstractButton>
#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cstring>

#include "tests/qt/qt_test.h"

using namespace qttest;

namespace {

// Runs modal dialogs from three small templates and checks them from hooks that work while
// dialogBox is still in its call. The dialog procedures RECORDPROC and VIEWPROC append what they
// receive to the shared received() list, and the tests read the commands and notifications back
// from there. Hooks drain the queue with pumpUntilIdle before they read that list, then call
// finish, whose command 999 makes the procedure end the dialog with a known result. The fixture
// empties the list before a test and clears leftover hooks after it.
const DialogItemTemplate FORM_ITEMS[] = {
    {CONTROL_STATIC, 100, "&Name:", 8, 8, 40, 8, SS_LEFT},
    {CONTROL_EDIT, 101, "", 52, 6, 80, 12, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
    {CONTROL_GROUPBOX, 102, "Speed", 6, 24, 70, 40, 0},
    {CONTROL_RADIOBUTTON, 201, "&Slow", 12, 34, 50, 10, WS_GROUP | WS_TABSTOP},
    {CONTROL_RADIOBUTTON, 202, "&Fast", 12, 46, 50, 10, 0},
    {CONTROL_RADIOBUTTON, 301, "Left", 84, 34, 40, 10, WS_GROUP},
    {CONTROL_RADIOBUTTON, 302, "Right", 84, 46, 40, 10, 0},
    {CONTROL_LISTBOX, 401, nullptr, 130, 24, 60, 40, WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY | WS_GROUP},
    {CONTROL_STATIC, 501, "centred", 8, 70, 60, 8, SS_CENTER},
    {CONTROL_STATIC, 502, "right", 70, 70, 60, 8, SS_RIGHT},
    {CONTROL_DEFPUSHBUTTON, IDOK, "OK", 40, 84, 40, 14, WS_TABSTOP},
    {CONTROL_PUSHBUTTON, IDCANCEL, "Cancel", 90, 84, 40, 14, WS_TABSTOP},
    {CONTROL_PUSHBUTTON, 601, "Hidden", 140, 84, 40, 14, WS_HIDDEN_CONTROL},
};
// The form has two radio groups: WS_GROUP on 201 opens the first, on 301 the second, and on the
// list box it closes the second. Its WS_SYSMENU is what the close box tests depend on.
const DialogTemplate FORM_DLG = {"FormDLG", "Form", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10,
                                 200, 104, "Helv", 8, FORM_ITEMS, sizeof FORM_ITEMS / sizeof FORM_ITEMS[0]};

// Only a hidden default button, as a dialog that draws itself has.
const DialogItemTemplate VIEW_ITEMS[] = {
    {CONTROL_DEFPUSHBUTTON, IDOK, "OK", 0, 0, 10, 10, WS_HIDDEN_CONTROL},
};
// There is no Cancel button here, so Escape has to yield IDCANCEL without a control to press.
// WS_VSCROLL gives the dialog its own scroll bar.
const DialogTemplate VIEW_DLG = {"ViewDLG", "View", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VSCROLL, 0, 0, 160, 80,
                                 "Helv", 8, VIEW_ITEMS, 1};

// No default button at all.
const DialogItemTemplate PLAIN_ITEMS[] = {
    {CONTROL_PUSHBUTTON, 7, "Seven", 10, 10, 40, 14, WS_TABSTOP},
};
// It has a caption but no WS_SYSMENU, so its frame is expected to lack a close box.
const DialogTemplate PLAIN_DLG = {"PlainDLG", "Plain", WS_POPUP | WS_CAPTION, 0, 0, 100, 40, "Helv", 8, PLAIN_ITEMS, 1};

const DialogTemplate* const DIALOGS[] = {&FORM_DLG, &VIEW_DLG, &PLAIN_DLG};
// Only the dialog table is filled; the other tables are null with a count of zero. The 3 must
// follow the length of DIALOGS when a template is added.
const ResourceSet RESOURCES = {nullptr, 0, nullptr, 0, DIALOGS, 3, nullptr, 0, nullptr, 0, nullptr, 0};

// Returning FALSE leaves a message to the default handling. WM_CLOSE takes that way, which the
// close box test needs in order to see it turned into a cancel command.
int RECORDPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam) {
    received().push_back(Received{message, wParam, lParam});
    switch (message) {
    case WM_INITDIALOG:
        // Only the form has a control 301, so the lookup comes back null for the other two
        // dialogs. The form thus starts with "Left" checked.
        if (Window* radio = getDlgItem(dialog, 301)) sendMessage(radio, BM_SETCHECK, 1, 0);
        return TRUE;
    case WM_COMMAND:
        // No control in the templates has the id 999, so a click or key can't end the dialog by
        // accident. The 42 comes back from dialogBox and tells a normal end from the -1 of an
        // unknown template.
        if (wParam == 999) endDialog(dialog, 42);
        return TRUE;
    default:
        return FALSE;
    }
}

// Each WM_COMMAND from index first on becomes a pair of the control id and the notification code,
// the latter from the high word of lParam. A click on "Fast" gives {202, BN_CLICKED}. Passing 0
// takes in the dialog's start as well.
std::vector<std::pair<uint16_t, uint16_t>> commandsAfter(size_t first) {
    std::vector<std::pair<uint16_t, uint16_t>> list;
    for (size_t i = first; i < received().size(); ++i)
        if (received()[i].message == WM_COMMAND) list.emplace_back(received()[i].wParam, highWord(received()[i].lParam));
    return list;
}

// Runs the posted messages, then ends the dialog.
void finish(Window* dialog) {
    // Posting rather than ending the dialog directly lets the hook return while the dialog and its
    // widgets still exist.
    postMessage(dialog, WM_COMMAND, 999, 0);
}

// received() outlives a single test, so it is emptied first. A hook still waiting at the end is a
// failure, and it is cleared so that it can't fire in a later test's dialog.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { received().clear(); }
    void TearDown() override {
        EXPECT_FALSE(qttesting::hooksPending()) << "a dialog the test waited for never came up";
        qttesting::clearHooks();
    }
};

TEST_F(DialogTest, ControlsSitAtTheTemplateGeometryInDialogUnits) {
    bool shown = false;
    // The name is in lower case here while the template says "FormDLG": the hook has to match
    // without regard to case.
    qttesting::onDialogShown("formdlg", [&](QWidget* frame, Window* dialog) {
        shown = true;
        // The base units are those of the dialog's font, as the program reads them.
        QFontMetrics metrics(frame->font());
        double average = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
        // The base unit is a whole number and the average of the 52 letter widths is not, hence
        // the tolerance of half a pixel.
        EXPECT_NEAR(lowWord(getDialogBaseUnits()), average, 0.5);
        EXPECT_EQ(highWord(getDialogBaseUnits()), metrics.height());

        EXPECT_EQ(qttesting::clientWidget(dialog)->size(), QSize(unitsX(200), unitsY(104)));
        for (const DialogItemTemplate& item : FORM_ITEMS) {
            QWidget* widget = qttesting::controlWidget(dialog, item.id);
            ASSERT_NE(widget, nullptr) << item.id;
            // Position and size are converted separately, each with its own rounding, so the
            // expected width is unitsX(cx) and not the difference of two converted edges.
            EXPECT_EQ(widget->geometry(), QRect(unitsX(item.x), unitsY(item.y), unitsX(item.cx), unitsY(item.cy)))
                << "control " << item.id;
            EXPECT_EQ(widget->isVisible(), !(item.style & WS_HIDDEN_CONTROL)) << "control " << item.id;
        }
        EXPECT_EQ(static_cast<QLabel*>(qttesting::controlWidget(dialog, 100))->text(), "Name:");
        // The mask drops the vertical alignment bits, which are not under test.
        EXPECT_EQ(static_cast<QLabel*>(qttesting::controlWidget(dialog, 501))->alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
        EXPECT_EQ(static_cast<QLabel*>(qttesting::controlWidget(dialog, 502))->alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);
        EXPECT_TRUE(static_cast<QPushButton*>(qttesting::controlWidget(dialog, IDOK))->isDefault());
        EXPECT_FALSE(static_cast<QPushButton*>(qttesting::controlWidget(dialog, IDCANCEL))->isDefault());
        EXPECT_EQ(frame->windowTitle(), "Form");
        // The first control that takes the focus has it.
        EXPECT_EQ(frame->focusWidget(), qttesting::controlWidget(dialog, 101));
        finish(dialog);
    });
    EXPECT_EQ(dialogBox(&RESOURCES, "FormDLG", nullptr, RECORDPROC), 42);
    EXPECT_TRUE(shown);
    ASSERT_FALSE(received().empty());
    // Nothing may reach the procedure before WM_INITDIALOG, since a program sets up its state
    // there.
    EXPECT_EQ(received().front().message, WM_INITDIALOG);
}

// A reader names an edit field or a list by the label beside it.
TEST_F(DialogTest, FieldsAreNamedByTheirLabels) {
    bool shown = false;
    qttesting::onDialogShown("formdlg", [&](QWidget*, Window* dialog) {
        shown = true;
        // The name expected for list box 401 is the text of static 501, which stands after it in
        // the template. The mnemonic's "&" must not be part of the name of field 101.
        for (auto [id, name] : {std::pair<int, const char*>{101, "Name:"}, {401, "centred"}}) {
            QAccessibleInterface* field = QAccessible::queryAccessibleInterface(qttesting::controlWidget(dialog, id));
            ASSERT_NE(field, nullptr) << id;
            EXPECT_EQ(field->text(QAccessible::Name).toStdString(), name) << id;
        }
        finish(dialog);
    });
    EXPECT_EQ(dialogBox(&RESOURCES, "FormDLG", nullptr, RECORDPROC), 42);
    EXPECT_TRUE(shown);
}

// A reader finds radio buttons, not check boxes (Qt's own reading of a
// checkable button outside a parent-wide group), named without the
// mnemonic, their check read and toggled through the group's rule.
TEST_F(DialogTest, RadioButtonsReadAsRadioButtons) {
    bool shown = false;
    qttesting::onDialogShown("FormDLG", [&](QWidget*, Window* dialog) {
        shown = true;
        auto read = [dialog](int id) { return QAccessible::queryAccessibleInterface(qttesting::controlWidget(dialog, id)); };
        QAccessibleInterface* slow = read(201);
        ASSERT_NE(slow, nullptr);
        EXPECT_EQ(slow->role(), QAccessible::RadioButton);
        EXPECT_EQ(slow->text(QAccessible::Name).toStdString(), "Slow");
        EXPECT_TRUE(slow->state().checkable);
        EXPECT_FALSE(slow->state().checked);
        EXPECT_TRUE(read(301)->state().checked) << "set by the dialog procedure";
        ASSERT_NE(read(202)->actionInterface(), nullptr);
        // The toggle goes through the accessibility interface instead of the mouse, yet must clear
        // the group's other button and notify the program just as a click does.
        read(202)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(read(202)->state().checked);
        read(201)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(read(201)->state().checked);
        EXPECT_FALSE(read(202)->state().checked) << "its group's other button";
        EXPECT_TRUE(read(301)->state().checked) << "another group";
        qttesting::pumpUntilIdle();
        std::vector<std::pair<uint16_t, uint16_t>> clicks = {{202, BN_CLICKED}, {201, BN_CLICKED}};
        // Exactly two commands are expected: the check that the procedure put on 301 during
        // initialisation must not show up as a click.
        EXPECT_EQ(commandsAfter(0), clicks);
        finish(dialog);
    });
    EXPECT_EQ(dialogBox(&RESOURCES, "FormDLG", nullptr, RECORDPROC), 42);
    EXPECT_TRUE(shown);
}

// A user's click and a program's BM_SETCHECK follow different rules. Clicking 201 clears 202 but
// leaves 301 alone, whereas setting 302 by message leaves 301 checked too, so a group can then
// hold two checked buttons.
TEST_F(DialogTest, RadioButtonsCheckWithinTheirGroupOnly) {
    qttesting::onDialogShown("FormDLG", [&](QWidget*, Window* dialog) {
        auto radio = [dialog](int id) { return static_cast<QRadioButton*>(qttesting::controlWidget(dialog, id)); };
        auto checked = [dialog](int id) { return sendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0); };
        EXPECT_EQ(checked(301), 1);  // set by the dialog procedure
        radio(202)->click();
        EXPECT_EQ(checked(202), 1);
        EXPECT_EQ(checked(201), 0);
        EXPECT_EQ(checked(301), 1) << "another group";
        radio(201)->click();
        EXPECT_EQ(checked(201), 1);
        EXPECT_EQ(checked(202), 0);
        radio(201)->click();  // clicking the checked one keeps it checked
        EXPECT_EQ(checked(201), 1);
        // The program's own check touches only the button it names.
        sendDlgItemMessage(dialog, 302, BM_SETCHECK, 1, 0);
        EXPECT_EQ(checked(302), 1);
        EXPECT_EQ(checked(301), 1);
        sendDlgItemMessage(dialog, 301, BM_SETCHECK, 0, 0);
        EXPECT_EQ(checked(301), 0);
        qttesting::pumpUntilIdle();
        // The second click on 201 changes no state but is still notified, so three commands arrive
        // for three clicks.
        std::vector<std::pair<uint16_t, uint16_t>> clicks = {{202, BN_CLICKED}, {201, BN_CLICKED}, {201, BN_CLICKED}};
        EXPECT_EQ(commandsAfter(0), clicks);
        finish(dialog);
    });
    dialogBox(&RESOURCES, "FormDLG", nullptr, RECORDPROC);
}

TEST_F(DialogTest, SortedListBoxAndItsNotifications) {
    qttesting::onDialogShown("FormDLG", [&](QWidget*, Window* dialog) {
        auto send = [dialog](uint16_t message, uint16_t wParam, LParam lParam) {
            return sendDlgItemMessage(dialog, 401, message, wParam, lParam);
        };
        auto add = [&send](const char* text) { return send(LB_ADDSTRING, 0, reinterpret_cast<LParam>(text)); };
        // Case does not count in the order; equal names keep their arrival order.
        EXPECT_EQ(add("bob"), 0);
        // The result is the row where the text landed. "Alice" goes in front of "bob" at 0,
        // "carol" follows at 2, and "Bob" lands at 2 behind its equal "bob", which moves "carol"
        // to 3.
        EXPECT_EQ(add("Alice"), 0);
        EXPECT_EQ(add("carol"), 2);
        EXPECT_EQ(add("Bob"), 2);
        EXPECT_EQ(add("\xC9mile"), 4);  // Latin-1 text stays single-byte
        std::vector<std::string> expected = {"Alice", "bob", "Bob", "carol", "\xC9mile"};
        // A wrong count stops the hook here, as the loop below reads five rows.
        ASSERT_EQ(send(LB_GETCOUNT, 0, 0), 5);
        for (int i = 0; i < 5; ++i) {
            char text[32] = {};
            // LB_GETTEXT returns the length without the terminating zero, so "Alice" gives 5.
            EXPECT_EQ(send(LB_GETTEXT, static_cast<uint16_t>(i), reinterpret_cast<LParam>(text)),
                      static_cast<int32_t>(expected[i].size()));
            EXPECT_EQ(std::string(text), expected[i]);
        }
        EXPECT_EQ(send(LB_GETCURSEL, 0, 0), LB_ERR) << "nothing selected at first";
        EXPECT_EQ(send(LB_SETCURSEL, 3, 0), 3);
        EXPECT_EQ(send(LB_GETCURSEL, 0, 0), 3);
        // 0xFFFF is -1 in a 16-bit word and removes the selection. LB_ERR is the normal answer to
        // that, not a sign of failure.
        EXPECT_EQ(send(LB_SETCURSEL, 0xFFFF, 0), LB_ERR);
        EXPECT_EQ(send(LB_GETCURSEL, 0, 0), LB_ERR);
        // Row 9 doesn't exist and the buffer is null, so the row has to be refused before anything
        // is written.
        EXPECT_EQ(send(LB_GETTEXT, 9, reinterpret_cast<LParam>(nullptr)), LB_ERR);
        qttesting::pumpUntilIdle();
        EXPECT_TRUE(commandsAfter(0).empty()) << "the program's own selection is not notified";

        // The user's click and double-click are.
        auto* list = static_cast<QListWidget*>(qttesting::controlWidget(dialog, 401));
        // The rectangle is in viewport coordinates, which is why the double-click goes to the
        // viewport and not to the list widget. Row 1 is "bob".
        QPoint second = list->visualItemRect(list->item(1)).center();
        doubleClick(list->viewport(), second);
        qttesting::pumpUntilIdle();
        // The first press selects the row and the second makes the double-click, so the selection
        // change is told once and comes first.
        std::vector<std::pair<uint16_t, uint16_t>> notes = {{401, LBN_SELCHANGE}, {401, LBN_DBLCLK}};
        EXPECT_EQ(commandsAfter(0), notes);
        EXPECT_EQ(send(LB_GETCURSEL, 0, 0), 1);

        // The result is the number of rows left. Of five, four remain as rows 0 to 3, so deleting
        // row 4 next is refused.
        EXPECT_EQ(send(LB_DELETESTRING, 1, 0), 4);
        EXPECT_EQ(send(LB_DELETESTRING, 4, 0), LB_ERR);
        finish(dialog);
    });
    dialogBox(&RESOURCES, "FormDLG", nullptr, RECORDPROC);
}

// One key press and the command it must cause. The dialog name serves both the hook and dialogBox;
// name becomes part of the test's name.
struct KeyCase {
    const char* name;
    const char* dialog;
    int key;
    uint16_t expectedCommand;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class DialogKeys : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeys, EnterAndEscapeBecomeCommands) {
    const KeyCase& c = GetParam();
    qttesting::onDialogShown(c.dialog, [&](QWidget* frame, Window* dialog) {
        // Commands from the dialog's start lie before this index and are left out of the
        // comparison.
        size_t before = received().size();
        // With only a hidden button the dialog may have no focus widget; the key then goes to the
        // frame itself.
        QWidget* target = frame->focusWidget() ? frame->focusWidget() : frame;
        if (qobject_cast<QPushButton*>(target)) target = frame;  // a focused button would press itself
        pressKey(target, c.key);
        qttesting::pumpUntilIdle();
        std::vector<std::pair<uint16_t, uint16_t>> expected = {{c.expectedCommand, BN_CLICKED}};
        EXPECT_EQ(commandsAfter(before), expected);
        finish(dialog);
    });
    dialogBox(&RESOURCES, c.dialog, nullptr, RECORDPROC);
}

// The names must be unique and made of letters, digits or underscores, because GoogleTest builds
// the test names from them.
INSTANTIATE_TEST_SUITE_P(Keys, DialogKeys,
                         ::testing::Values(KeyCase{"ReturnPressesTheDefault", "FormDLG", Qt::Key_Return, IDOK},
                                           KeyCase{"KeypadEnterToo", "FormDLG", Qt::Key_Enter, IDOK},
                                           KeyCase{"EscapeCancels", "FormDLG", Qt::Key_Escape, IDCANCEL},
                                           KeyCase{"HiddenDefaultStillPressed", "ViewDLG", Qt::Key_Return, IDOK},
                                           KeyCase{"EscapeWithNoCancelButton", "ViewDLG", Qt::Key_Escape, IDCANCEL},
                                           KeyCase{"NoDefaultMeansOk", "PlainDLG", Qt::Key_Return, IDOK}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, TheCloseBoxSendsCloseAndUnhandledCloseActsAsCancel) {
    qttesting::onDialogShown("FormDLG", [&](QWidget* frame, Window* dialog) {
        frame->close();
        qttesting::pumpUntilIdle();
        // RECORDPROC records IDCANCEL but doesn't end the dialog on it, so the dialog must still
        // be there after the close box.
        EXPECT_TRUE(isWindow(dialog)) << "closing is the program's decision";
        EXPECT_EQ(countOf(WM_CLOSE), 1);
        std::vector<std::pair<uint16_t, uint16_t>> cancel = {{IDCANCEL, BN_CLICKED}};
        EXPECT_EQ(commandsAfter(0), cancel);
        finish(dialog);
    });
    dialogBox(&RESOURCES, "FormDLG", nullptr, RECORDPROC);
}

TEST_F(DialogTest, EndingInInitialisationNeverShowsTheDialog) {
    // The lambda is passed as a plain function and so can't capture; a static variable is
    // reachable without that. It is reset by hand because a static is initialised only once, even
    // if the test is repeated.
    static bool sawPaint;
    sawPaint = false;
    auto proc = [](Window* dialog, uint16_t message, uint16_t, LParam) -> int {
        if (message == WM_INITDIALOG) {
            endDialog(dialog, 7);
            return TRUE;
        }
        if (message == WM_PAINT) sawPaint = true;
        return FALSE;
    };
    // The 7 given to endDialog during WM_INITDIALOG must come back although the dialog never got
    // as far as painting.
    EXPECT_EQ(dialogBox(&RESOURCES, "PlainDLG", nullptr, proc), 7);
    EXPECT_FALSE(sawPaint);
    EXPECT_EQ(dialogBox(&RESOURCES, "NoSuchDLG", nullptr, proc), -1);
}

// A dialog that paints itself below its own scroll bar, as the results view does.
int VIEWPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam) {
    received().push_back(Received{message, wParam, lParam});
    switch (message) {
    case WM_INITDIALOG:
        // The range is set before the dialog appears, so the bar already takes up its width when
        // the test measures the client area.
        setScrollRange(dialog, SB_VERT, 0, 30, false);
        return TRUE;
    case WM_PAINT: {
        PaintInfo paint{};
        Dc* dc = beginPaint(dialog, &paint);
        textOut(dc, 0, 0, "Header", 6);
        endPaint(dialog, &paint);
        return TRUE;
    }
    case WM_VSCROLL:
        // The scroll message is only a request. The position moves because the procedure sets it,
        // here by one line.
        if (wParam == SB_LINEDOWN) setScrollPos(dialog, SB_VERT, getScrollPos(dialog, SB_VERT) + 1, true);
        return TRUE;
    case WM_COMMAND:
        if (wParam == 999) endDialog(dialog, 1);
        return TRUE;
    default:
        return FALSE;
    }
}

TEST_F(DialogTest, TheDialogsScrollBarTakesItsRoomFromTheClientArea) {
    qttesting::onDialogShown("ViewDLG", [&](QWidget* frame, Window* dialog) {
        auto* bar = frame->findChild<QScrollBar*>();
        ASSERT_NE(bar, nullptr);
        Rect client{};
        getClientRect(dialog, &client);
        EXPECT_TRUE(bar->isVisible());
        // The bar's width comes out of the 160 units of the template, so client area and bar
        // together make up the full width.
        EXPECT_EQ(client.right + bar->width(), unitsX(160));
        EXPECT_EQ(client.bottom, unitsY(80));
        int minimum = -1, maximum = -1;
        getScrollRange(dialog, SB_VERT, &minimum, &maximum);
        EXPECT_EQ(minimum, 0);
        EXPECT_EQ(maximum, 30);

        // The user's line down reaches the program, which moves the bar.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        qttesting::pumpUntilIdle();
        EXPECT_EQ(getScrollPos(dialog, SB_VERT), 1);
        EXPECT_EQ(bar->value(), 1);
        int lineDowns = 0;
        // Each comparison adds 0 or 1, so a second message for the same step would show as 2.
        for (const Received& r : received()) lineDowns += r.message == WM_VSCROLL && r.wParam == SB_LINEDOWN;
        EXPECT_EQ(lineDowns, 1);
        // The result is the position before the call, 1 from the line down. The 99 is cut to the
        // range's end, 30.
        EXPECT_EQ(setScrollPos(dialog, SB_VERT, 99, true), 1);
        EXPECT_EQ(getScrollPos(dialog, SB_VERT), 30) << "kept within the range";

        // 0..0 hides the bar and gives the client area the whole width.
        setScrollRange(dialog, SB_VERT, 0, 0, true);
        // The rectangle is a copy from before the bar went away, so it is read again.
        getClientRect(dialog, &client);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(client.right, unitsX(160));

        // The dialog painted itself on its own background colour.
        QImage image = qttesting::keptImage(dialog);
        // rgb() carries an alpha byte, which the mask removes so that the colour can be compared
        // with pixelAt's value.
        QRgb background = frame->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
        // This point near the bottom right corner lies well away from the header, so it shows bare
        // background.
        EXPECT_EQ(pixelAt(image, client.right - 2, client.bottom - 2), background);
        bool inked = false;
        // One pixel that differs from the background within the top left 40 by 12 is enough; the
        // text's exact shape depends on the font.
        for (int x = 0; x < 40 && !inked; ++x)
            for (int y = 0; y < 12 && !inked; ++y) inked = pixelAt(image, x, y) != background;
        EXPECT_TRUE(inked) << "the header was drawn";
        finish(dialog);
    });
    dialogBox(&RESOURCES, "ViewDLG", nullptr, VIEWPROC);
}

// What the window manager is told about a dialog's frame: a close box only
// with a system menu, never a minimize or maximize box, a size of its own;
// and a dialog minimized all the same (openbox offers that button on every
// window) comes back, since its owner takes no input while it is up.
struct FrameCase {
    const char* name;
    const char* dialog;
    bool closeBox;
};

class DialogFrames : public DialogTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DialogFrames, OnlyACloseBoxAFixedSizeAndNoStayingMinimized) {
    const FrameCase& c = GetParam();
    bool shown = false;
    qttesting::onDialogShown(c.dialog, [&](QWidget* frame, Window* dialog) {
        shown = true;
        Qt::WindowFlags flags = frame->windowFlags();
        // The window type is a value within the masked bits, not a flag of its own, so it has to
        // be compared as a whole.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.closeBox);
        // Equal minimum and maximum sizes are how a Qt window is kept from being resized.
        EXPECT_EQ(frame->minimumSize(), frame->maximumSize());

        // The test minimizes the frame itself, as a window manager could, and drains the queue to
        // give the dialog its chance to come back.
        frame->setWindowState(Qt::WindowMinimized);
        qttesting::pumpUntilIdle();
        EXPECT_FALSE(frame->windowState() & Qt::WindowMinimized);
        EXPECT_TRUE(frame->isVisible());
        finish(dialog);
    });
    EXPECT_EQ(dialogBox(&RESOURCES, c.dialog, nullptr, RECORDPROC), 42);
    EXPECT_TRUE(shown);
}

// The two templates differ in WS_SYSMENU, and the expected close box follows it: present on the
// form, absent on the plain dialog.
INSTANTIATE_TEST_SUITE_P(Frames, DialogFrames,
                         ::testing::Values(FrameCase{"SystemMenu", "FormDLG", true},
                                           FrameCase{"NoSystemMenu", "PlainDLG", false}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

}  // namespace
