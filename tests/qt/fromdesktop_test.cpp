// Text from the desktop in the real dialogs on Qt: a paste into the Custom editor is
// converted, what it left out is said and the saved file holds the converted text;
// a student name refuses with a beep a letter the file cannot hold, and both refuse
// a typed emoji so.
#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "engine/context.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "speedtest/customtext.h"
#include "students/studentdialogs.h"
#include "tests/qt/qt_test.h"

namespace {

// Drives the real program from hooks: each test queues idle hooks that post a menu command and at
// last WM_CLOSE, registers a hook for the dialog by its template name, and then calls klavioMain,
// which returns once the program has closed. Typing, pasting and leaving the dialog happen inside
// the dialog hook. What it sees is copied into locals captured by reference, and these are checked
// after klavioMain returns. The hooks must therefore be registered before that call, in the order
// in which the program is to take the steps.
void pressOk(QWidget* box, Window*) { static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); }

// Read in binary so that the \r\n pairs are compared as saved. A file that cannot be opened gives
// an empty string, just as an empty file does.
std::string fileBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sends one key press for each UTF-16 unit, so a character past U+FFFF would arrive as two
// separate halves; the emoji test calls pressKey itself for that reason.
void typeText(QWidget* target, const QString& text) {
    for (QChar c : text) qttest::pressKey(target, Qt::Key_unknown, Qt::NoModifier, QString(c));
}

class FromDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        home_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    }
    void TearDown() override {
        // The hooks hold references to the test's locals, so one that never ran must not live on
        // into the next test.
        qttesting::clearHooks();
        // The folder is deleted with folder_ after this, so the process has to leave it first.
        QDir::setCurrent(home_);
    }
    QTemporaryDir folder_;
    QString home_;
};

TEST_F(FromDesktop, APasteIntoTheCustomEditorIsConvertedAndWhatIsLeftOutIsSaid) {
    { std::ofstream(CUSTOM_FILE, std::ios::binary); }
    QString refusedMessage;
    bool dialogSeen = false;
    // Posted, not sent, so that the hook returns before the dialog starts its own loop.
    qttesting::onIdle([] { postMessage(mainWindow, WM_COMMAND, IDM_DEFINE_CUSTOM, 0); });
    qttesting::onDialogShown("CustomDLG", [&](QWidget*, Window* dialog) {
        dialogSeen = true;
        auto* edit = qobject_cast<QPlainTextEdit*>(qttesting::controlWidget(dialog, ID_CUSTOM_EDIT));
        ASSERT_NE(edit, nullptr);
        QGuiApplication::clipboard()->setText(QString::fromUtf8("\u201CIt\u2019s 5 \u20AC \u2013 or 5 \u0141\u2026\u201D\r\nNext"));
        // Registered before the key press, since the paste itself brings the box up.
        qttesting::onMessageBoxShown("", [&](QWidget* box, Window*) {
            refusedMessage = static_cast<QMessageBox*>(box)->text();
            EXPECT_EQ(box->windowTitle(), "Paste");
            pressOk(box, nullptr);
        });
        qttest::pressKey(edit, Qt::Key_V, Qt::ControlModifier);
        typeText(edit, QString::fromUtf8(" \u2014\u20AC"));  // the dash is typed as -, the euro refused
        // Also registered first: sendMessage returns only when IDOK has been handled, the question
        // included.
        qttesting::onMessageBoxShown("Are you sure?", pressOk);
        sendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    qttesting::onIdle([] { postMessage(mainWindow, WM_CLOSE, 0, 0); });
    // The counter runs on through the whole program, so the tests compare differences.
    int beeps = qttesting::beepCount();
    EXPECT_EQ(klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL), 0);
    ASSERT_TRUE(dialogSeen);
    EXPECT_TRUE(refusedMessage.contains(QString::fromUtf8("\u20AC  \u0141"))) << refusedMessage.toStdString();
    // The euro goes but the blanks on both sides of it stay, hence two spaces after the first 5.
    // The ellipsis becomes three dots and both kinds of dash become a plain hyphen.
    EXPECT_EQ(fileBytes(CUSTOM_FILE), "\"It's 5  - or 5 ...\"\r\nNext -");
    // One beep in all, so the paste with its two lost characters reported them by the box alone.
    EXPECT_EQ(qttesting::beepCount(), beeps + 1) << "the typed euro";
}

TEST_F(FromDesktop, AStudentNameRefusesWithABeepWhatTheFileCannotHold) {
    bool dialogSeen = false;
    std::string typedName, pastedName;
    QString refusedMessage;
    int beeps = qttesting::beepCount();
    // Starts at -1 so that a hook that never ran cannot match beeps + 1.
    int beepsAfterTyping = -1;
    qttesting::onIdle([] { postMessage(mainWindow, WM_COMMAND, IDM_NEW, 0); });
    qttesting::onDialogShown("NewStudentDLG", [&](QWidget*, Window* dialog) {
        dialogSeen = true;
        auto* name = qobject_cast<QLineEdit*>(qttesting::controlWidget(dialog, ID_STUDENT_NAME));
        ASSERT_NE(name, nullptr);
        typeText(name, QString::fromUtf8("\u0141ukasz O\u2019Neil"));
        beepsAfterTyping = qttesting::beepCount();
        char buffer[64];
        getDlgItemText(dialog, ID_STUDENT_NAME, buffer, sizeof buffer);
        typedName = buffer;

        // Emptied so that the paste is judged without the typed name.
        name->clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8("Zo\u00EB \u0160imek\nsecond line"));
        qttesting::onMessageBoxShown("", [&](QWidget* box, Window*) {
            refusedMessage = static_cast<QMessageBox*>(box)->text();
            pressOk(box, nullptr);
        });
        qttest::pressKey(name, Qt::Key_V, Qt::ControlModifier);
        getDlgItemText(dialog, ID_STUDENT_NAME, buffer, sizeof buffer);
        pastedName = buffer;
        // Left by Cancel: the names are read from the field only, never from a saved file.
        sendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    qttesting::onIdle([] { postMessage(mainWindow, WM_CLOSE, 0, 0); });
    EXPECT_EQ(klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL), 0);
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(typedName, "ukasz O'Neil");
    EXPECT_EQ(beepsAfterTyping, beeps + 1) << "the \u0141 was refused with a beep";
    EXPECT_EQ(pastedName, "Zo\xEB imek") << "the first line, the \u00EB kept";
    EXPECT_TRUE(refusedMessage.contains(QString::fromUtf8("\u0160"))) << refusedMessage.toStdString();
}

// An emoji comes from the keyboard as a surrogate pair; it is refused as
// a typed euro is, with a beep, in the Custom editor and in a name field.
TEST_F(FromDesktop, ATypedEmojiIsRefusedWithABeepInTheEditorAndTheNameField) {
    const QString emoji = QString::fromUtf8("\U0001F600");
    // U+1F600 is the pair D83D DE00. The test needs both halves, because refusing each by itself
    // would beep twice.
    ASSERT_EQ(emoji.size(), 2);
    { std::ofstream(CUSTOM_FILE, std::ios::binary); }
    int beeps = qttesting::beepCount();
    int beepsInEditor = -1, beepsInName = -1;
    std::string typedName;
    qttesting::onIdle([] { postMessage(mainWindow, WM_COMMAND, IDM_DEFINE_CUSTOM, 0); });
    qttesting::onDialogShown("CustomDLG", [&](QWidget*, Window* dialog) {
        QWidget* edit = qttesting::controlWidget(dialog, ID_CUSTOM_EDIT);
        ASSERT_NE(edit, nullptr);
        typeText(edit, "a");
        // Both halves travel in one key press. The letters typed before and after show that the
        // refusal leaves no gap and does not stop the typing.
        qttest::pressKey(edit, Qt::Key_unknown, Qt::NoModifier, emoji);
        typeText(edit, "b");
        beepsInEditor = qttesting::beepCount();
        qttesting::onMessageBoxShown("Are you sure?", pressOk);
        sendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    // A hook of its own, so that the name dialog is asked for after the editor has been dealt
    // with.
    qttesting::onIdle([] { postMessage(mainWindow, WM_COMMAND, IDM_NEW, 0); });
    qttesting::onDialogShown("NewStudentDLG", [&](QWidget*, Window* dialog) {
        QWidget* name = qttesting::controlWidget(dialog, ID_STUDENT_NAME);
        ASSERT_NE(name, nullptr);
        typeText(name, "Jo");
        qttest::pressKey(name, Qt::Key_unknown, Qt::NoModifier, emoji);
        typeText(name, "e");
        beepsInName = qttesting::beepCount();
        char buffer[64];
        getDlgItemText(dialog, ID_STUDENT_NAME, buffer, sizeof buffer);
        typedName = buffer;
        sendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    qttesting::onIdle([] { postMessage(mainWindow, WM_CLOSE, 0, 0); });
    EXPECT_EQ(klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL), 0);
    EXPECT_EQ(fileBytes(CUSTOM_FILE), "ab") << "nothing, not \"??\", where the emoji was typed";
    EXPECT_EQ(beepsInEditor, beeps + 1);
    EXPECT_EQ(typedName, "Joe");
    // Counted from the editor's figure, so this also shows that OK and its question made no beep
    // in between.
    EXPECT_EQ(beepsInName, beepsInEditor + 1);
}

}  // namespace
