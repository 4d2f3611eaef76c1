// The focused part of a window that gets the keyboard back, as a screen
// reader is told of it: as a new object, so that the reader speaks it even
// when a change told while the window was away (the next text, painted
// behind a message box or dialog) has already made it the reader's object.
#include <QAbstractButton>
#include <QAccessible>
#include <QMessageBox>
#include <QTimer>

#include "tests/qt/qt_test.h"

using namespace qttest;

namespace {

struct Told {
    QAccessible::Event type;
    QAccessible::Id id;
    std::string name;
};

TEST(SpeechFocus, AWindowThatGetsTheKeyboardBackTellsItsFocusedPartAsANewObject) {
    std::vector<Told> told;
    qttesting::listenToSpeech([&told](QAccessibleEvent* event) {
        if (QAccessibleInterface* iface = event->accessibleInterface())
            told.push_back({event->type(), QAccessible::uniqueId(iface), iface->text(QAccessible::Name).toStdString()});
    });
    Window* window = openTestWindow(200, 120);
    setFocus(window);
    qttesting::pumpUntilIdle();
    setAccessiblePart(window, 0, ACCESSIBLE_TEXT, "practice text");
    setAccessibleText(window, 0, "fred", 4);
    setAccessibleFocus(window, 0);
    qttesting::pumpUntilIdle();
    auto focuses = [&told] {
        std::vector<QAccessible::Id> ids;
        for (const Told& t : told)
            if (t.type == QAccessible::Focus && t.name == "practice text") ids.push_back(t.id);
        return ids;
    };
    ASSERT_EQ(focuses().size(), 1u);

    qttesting::onMessageBoxShown("", [window](QWidget* box, Window*) {
        setAccessibleText(window, 0, "dude dirk", 9);  // the next text, behind the box
        setAccessibleCaret(window, 0, 0);
        QTimer::singleShot(0, box, [box] { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); });
    });
    messageBox(window, "Screen 2", nullptr, MB_OK);
    qttesting::pumpUntilIdle();
    std::vector<QAccessible::Id> ids = focuses();
    ASSERT_EQ(ids.size(), 2u) << "told again as the window got the keyboard back";
    EXPECT_NE(ids[1], ids[0]) << "as another object";
    QAccessibleInterface* now = QAccessible::queryAccessibleInterface(qttesting::clientWidget(window))->focusChild();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(QAccessible::uniqueId(now), ids[1]) << "the object the reader is told of is the one it finds";
    EXPECT_EQ(now->textInterface()->text(0, -1).toStdString(), "dude dirk");
    qttesting::listenToSpeech(nullptr);
    closeTestWindow(window);
}

}  // namespace
