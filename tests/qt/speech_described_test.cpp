// The next key's words after a key that went are written only when a
// reader wants them: while none listens, not on the key, but when one asks,
// as the program's state then gives them.
#include <QAccessible>
#include <cstdio>

#include "tests/qt/qt_test.h"

using namespace qttest;

namespace {

int described = 0;
const char* words = "";
void describe(char* description, int size) {
    ++described;
    std::snprintf(description, static_cast<size_t>(size), "%s", words);
}

TEST(SpeechDescribed, WhileNoReaderListensTheWordsAreWrittenWhenAReaderAsks) {
    ASSERT_FALSE(QAccessible::isActive());
    described = 0;
    Window* window = openTestWindow(200, 120);
    setFocus(window);
    qttesting::pumpUntilIdle();
    setAccessiblePart(window, 0, ACCESSIBLE_TEXT, "practice text");
    setAccessibleText(window, 0, "abc", 3);
    setAccessibleFocus(window, 0);
    words = "next: b";
    setAccessibleCaretDescribedBy(window, 0, 1, describe);
    words = "next: c";
    setAccessibleCaretDescribedBy(window, 0, 2, describe);
    EXPECT_EQ(described, 0) << "no reader, no words";

    QAccessibleInterface* part = QAccessible::queryAccessibleInterface(qttesting::clientWidget(window))->focusChild();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->text(QAccessible::Description).toStdString(), "next: c");
    EXPECT_EQ(part->text(QAccessible::Description).toStdString(), "next: c");
    EXPECT_EQ(described, 1) << "written once, when asked";
    EXPECT_EQ(part->textInterface()->cursorPosition(), 2);

    words = "wrong: x; next: c";
    setAccessibleCaretDescribedBy(window, 0, 2, describe);
    EXPECT_EQ(described, 2) << "a key that did not go is shown at once";
    EXPECT_EQ(part->text(QAccessible::Description).toStdString(), "wrong: x; next: c");
    words = "";
    closeTestWindow(window);
}

}  // namespace
