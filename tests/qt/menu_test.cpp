// The menu bar built from a template (texts, shortcuts named apart from the
// text, separators, nested pop-ups, check marks and greyed items), the
// commands it sends, and the keys that reach the program's accelerators.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "tests/qt/qt_test.h"

using namespace qttest;

namespace {

// Opens a window on a small menu and accelerator table and checks both directions: what the
// QMenuBar shows, and which messages reach the window when items are triggered or keys pressed.
// MenuTest gives each test a fresh window. The helpers turn a QAction back into the template's
// form, so that expectations read like the rows below. The messages gather in a log shared through
// received(), and the tests pump the queue, or run the program's loop in runKeys, before they look
// at it.
const MenuItemTemplate MENU_ITEMS[] = {
    {"&File", 0, MF_POPUP},
    {"&Open...\tCtrl+O", 100, 0},
    {nullptr, 0, MF_SEPARATOR},
    {"&More", 0, MF_POPUP},
    {"&Deep", 110, MF_CHECKED},
    {nullptr, 0, MF_END},
    {"&Gone", 120, MF_GRAYED},
    {nullptr, 0, MF_END},
    {"&Options", 0, MF_POPUP},
    {"&Beeper\tF2", 200, MF_CHECKED | MF_END},  // an item carrying the end mark closes its pop-up too
    {"&Help", 0, MF_POPUP},
    {"&About...", 300, 0},
    {nullptr, 0, MF_END},
};
// The list is flat: an MF_POPUP row opens a level and an MF_END row closes the innermost one. So
// &More holds only &Deep, and &Gone is back in &File.
const MenuTemplate MENU = {"TESTMENU", MENU_ITEMS, sizeof MENU_ITEMS / sizeof MENU_ITEMS[0]};
// The first entry matches a character, 15 being what Ctrl+O produces; the second matches a virtual
// key. The two are therefore caught at different stages of the loop in runKeys.
const AccelEntry KEYS[] = {{0, 15, 100}, {ACCEL_VIRTKEY, VK_F2, 200}};
const AccelTemplate ACCELERATORS = {"TESTKEYS", KEYS, 2};
const ResourceSet RESOURCES = {&MENU, 1, &ACCELERATORS, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

struct Entry {
    std::string text;  // "-" for a separator
    bool checked, enabled, popup;
};

// The item's text as the template gives it: the action's text, then after
// a tab its shortcut. A shortcut acts only while the menu bar itself has
// the keyboard, never beside the program's accelerators.
QString templateText(const QAction* a) {
    if (a->shortcut().isEmpty()) return a->text();
    // Checked here so that each item with a shortcut is tested whenever a helper reads it.
    EXPECT_EQ(a->shortcutContext(), Qt::WidgetShortcut) << a->text().toStdString();
    // toString() gives the portable form by default, so "Ctrl+O" comes out the same on every
    // platform.
    return a->text() + QLatin1Char('\t') + a->shortcut().toString();
}

std::vector<Entry> entriesOf(const QList<QAction*>& actions) {
    std::vector<Entry> entries;
    for (QAction* a : actions) {
        // Looks at the action's own text; the tab in Entry::text is put there by templateText.
        EXPECT_FALSE(a->text().contains(QLatin1Char('\t'))) << "a reader names the item without its key";
        entries.push_back(Entry{a->isSeparator() ? "-" : templateText(a).toStdString(), a->isChecked(), a->isEnabled(),
                                a->menu() != nullptr});
    }
    return entries;
}

// The search goes down through nested pop-ups. The text must be in the template's form, such as
// "&Beeper\tF2"; null means that no item has it.
QAction* actionNamed(QMenuBar* bar, const QString& text) {
    for (QAction* a : bar->findChildren<QAction*>())
        if (templateText(a) == text) return a;
    return nullptr;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { window = openTestWindow(300, 200, "TESTMENU", &RESOURCES); }
    void TearDown() override { closeTestWindow(window); }
    QMenuBar* bar() { return qttesting::frameWidget(window)->findChild<QMenuBar*>(); }
    Window* window = nullptr;
};

TEST_F(MenuTest, TheBarShowsTheTemplate) {
    ASSERT_NE(bar(), nullptr);
    std::vector<Entry> top = entriesOf(bar()->actions());
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].text, "&File");
    EXPECT_EQ(top[1].text, "&Options");
    EXPECT_EQ(top[2].text, "&Help");

    std::vector<Entry> file = entriesOf(bar()->actions()[0]->menu()->actions());
    // Open, the separator, More and Gone; &Deep is not counted, as it sits one level down.
    ASSERT_EQ(file.size(), 4u);
    EXPECT_EQ(file[0].text, "&Open...\tCtrl+O");
    EXPECT_EQ(file[1].text, "-");
    EXPECT_EQ(file[2].text, "&More");
    EXPECT_TRUE(file[2].popup);
    EXPECT_EQ(file[3].text, "&Gone");
    EXPECT_FALSE(file[3].enabled);
    EXPECT_TRUE(file[0].enabled);
    EXPECT_FALSE(file[0].checked);

    std::vector<Entry> more = entriesOf(bar()->actions()[0]->menu()->actions()[2]->menu()->actions());
    ASSERT_EQ(more.size(), 1u);
    EXPECT_TRUE(more[0].checked);
    std::vector<Entry> options = entriesOf(bar()->actions()[1]->menu()->actions());
    // Were the end mark on &Beeper missed, &Help would turn up in this pop-up.
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "&Beeper\tF2");
    EXPECT_TRUE(options[0].checked);
}

TEST_F(MenuTest, ChoosingAnItemSendsItsCommandAndTheProgramKeepsTheCheckMarks) {
    actionNamed(bar(), "&Beeper\tF2")->trigger();
    actionNamed(bar(), "&Open...\tCtrl+O")->trigger();
    qttesting::pumpUntilIdle();
    // In the order triggered, 200 before 100.
    std::vector<std::pair<uint16_t, uint16_t>> expected = {{200, 0}, {100, 0}};
    EXPECT_EQ(commands(), expected);
    // Qt flips a checkable action when it is triggered, so the mark has to be held against that.
    EXPECT_TRUE(actionNamed(bar(), "&Beeper\tF2")->isChecked()) << "choosing does not toggle the mark";

    Menu* menu = getMenu(window);
    // The return value is the state before the change, here MF_CHECKED from the template. The
    // action itself follows at once, without a pump.
    EXPECT_EQ(checkMenuItem(menu, 200, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_FALSE(actionNamed(bar(), "&Beeper\tF2")->isChecked());
    EXPECT_EQ(getMenuState(menu, 200, MF_BYCOMMAND) & MF_CHECKED, 0);
    // Again the old state: 120 starts greyed, while 100 below starts enabled.
    EXPECT_EQ(enableMenuItem(menu, 120, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_TRUE(actionNamed(bar(), "&Gone")->isEnabled());
    EXPECT_EQ(enableMenuItem(menu, 100, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(getMenuState(menu, 100, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(checkMenuItem(menu, 110, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED) << "found in a nested pop-up";
    EXPECT_EQ(checkMenuItem(menu, 999, MF_BYCOMMAND | MF_CHECKED), MENU_ITEM_MISSING);
    char text[64];
    // The length without the closing null: 8 for "&Open...", 1 for the tab and 6 for "Ctrl+O".
    EXPECT_EQ(getMenuString(menu, 100, text, sizeof text, MF_BYCOMMAND), 15);
    EXPECT_STREQ(text, "&Open...\tCtrl+O");
}

// A pop-up that has closed keeps no window and no pixels, and drops down
// again as before.
TEST_F(MenuTest, AClosedPopUpGivesBackItsWindowAndOpensAgain) {
    QMenu* file = bar()->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    // The second round shows that the pop-up can open again after its window is gone.
    for (int round = 0; round < 2; ++round) {
        file->popup(QPoint(10, 10));
        qttesting::pumpUntilIdle();
        EXPECT_TRUE(file->isVisible()) << round;
        ASSERT_NE(file->windowHandle(), nullptr) << round;
        EXPECT_EQ(file->grab().size(), file->size()) << round;
        file->hide();
        // Pumped before the check so that a release put off until after the hide gets its turn.
        qttesting::pumpUntilIdle();
        EXPECT_EQ(file->windowHandle(), nullptr) << "closed, round " << round;
    }
    // The pop-up must stay the bar's child, since a QObject parent deletes its children.
    EXPECT_EQ(file->parentWidget(), bar()) << "still the bar's";
    file->actions()[0]->trigger();
    qttesting::pumpUntilIdle();
    std::vector<std::pair<uint16_t, uint16_t>> expected = {{100, 0}};
    EXPECT_EQ(commands(), expected);
}

// The program's own loop: accelerators first, then the character translation.
std::vector<Received> runKeys(Window* window, AccelTable* table) {
    received().clear();
    // Ends the loop once the key's messages have gone through.
    qttesting::onIdle([] { postQuitMessage(0); });
    Message message{};
    while (getMessage(&message)) {
        // A message taken as an accelerator is not translated or dispatched. Otherwise
        // translateMessage may queue a WM_CHAR, which comes round through this same test. That is
        // how Ctrl+O first reaches the window as a key down and then, as character 15, becomes
        // command 100.
        if (translateAccelerator(window, table, &message)) continue;
        translateMessage(&message);
        dispatchMessage(&message);
    }
    std::vector<Received> keys;
    // Keeps the three kinds the cases name; paints and key releases would only blur the
    // comparison.
    for (const Received& r : received())
        if (r.message == WM_KEYDOWN || r.message == WM_CHAR || r.message == WM_COMMAND) keys.push_back(r);
    return keys;
}

TEST_F(MenuTest, KeysReachTheAcceleratorsAndBecomeCharacters) {
    // The name is given in lower case although the table is called TESTKEYS, so the lookup has to
    // ignore case.
    AccelTable* table = loadAccelerators(&RESOURCES, "testkeys");
    ASSERT_NE(table, nullptr);
    QWidget* client = qttesting::clientWidget(window);
    struct KeyCase {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::vector<std::pair<uint16_t, uint16_t>> expected;  // message, wParam
    };
    // Ctrl+F2 stays a plain key, because the F2 entry asks for no modifier. An accented letter has
    // no virtual key and sends 0 as its key down, yet its character still arrives.
    const KeyCase cases[] = {
        {Qt::Key_F2, Qt::NoModifier, "", {{WM_COMMAND, 200}}},  // the key went into the command
        {Qt::Key_F2, Qt::ControlModifier, "", {{WM_KEYDOWN, VK_F2}}},
        {Qt::Key_O, Qt::ControlModifier, "\x0f", {{WM_KEYDOWN, 'O'}, {WM_COMMAND, 100}}},
        {Qt::Key_A, Qt::NoModifier, "a", {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}}},
        {Qt::Key_A, Qt::ShiftModifier, "A", {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}}},
        {Qt::Key_Semicolon, Qt::NoModifier, ";", {{WM_KEYDOWN, 0xBA}, {WM_CHAR, ';'}}},
        {Qt::Key_Tab, Qt::NoModifier, "\t", {{WM_KEYDOWN, VK_TAB}, {WM_CHAR, '\t'}}},
        {Qt::Key_Return, Qt::NoModifier, "\r", {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'}}},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}}},
        {Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), {{WM_KEYDOWN, 0}, {WM_CHAR, 0xE9}}},
        {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)), {}},  // no single-byte character
    };
    for (const KeyCase& c : cases) {
        pressKey(client, c.key, c.modifiers, c.text);
        std::vector<std::pair<uint16_t, uint16_t>> got;
        for (const Received& r : runKeys(window, table)) got.emplace_back(r.message, r.wParam);
        EXPECT_EQ(got, c.expected) << "key " << c.key;
    }
}

TEST_F(MenuTest, ClicksAndFocusBecomeMessages) {
    QWidget* client = qttesting::clientWidget(window);
    mouse(client, QEvent::MouseButtonPress, QPoint(17, 23));
    qttesting::pumpUntilIdle();
    ASSERT_EQ(countOf(WM_LBUTTONDOWN), 1);
    for (const Received& r : received())
        if (r.message == WM_LBUTTONDOWN) {
            // The position is packed into lParam, x in the low word and y in the high one.
            EXPECT_EQ(lowWord(r.lParam), 17);
            EXPECT_EQ(highWord(r.lParam), 23);
        }
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(client, &out);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);  // a menu dropping down
    QApplication::sendEvent(client, &popup);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(client, &in);
    qttesting::pumpUntilIdle();
    // Two focus losses were sent but only one is reported: a menu dropping down must not look to
    // the program like losing the focus.
    EXPECT_EQ(countOf(WM_KILLFOCUS), 1);
    EXPECT_EQ(countOf(WM_SETFOCUS), 1);
}

}  // namespace
