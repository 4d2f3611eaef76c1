// The Custom text editor on a real Qt edit control: a paragraph typed into
// it wraps at the control's width, and Save writes exactly the lines the
// control showed, each wrapped line ended by CR LF without its space.
#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <fstream>
#include <iterator>

#include "engine/context.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "speedtest/customtext.h"
#include "tests/qt/qt_test.h"

namespace {

// Types a paragraph into the dialog's edit control, copies the lines it laid out into ShownLine
// records, accepts the dialog and compares the saved file byte for byte with those lines. The
// hooks are registered before klavioMain and run inside it; they leave their findings in shown and
// dialogSeen, which are judged after the program has closed.
struct ShownLine {
    std::string text;
    bool wrapped;  // the control broke the line here, not the user
};

// A block without laid-out lines gives one unwrapped entry, so an empty paragraph still counts.
// Otherwise each layout line but the block's last is marked wrapped: three lines give true, true,
// false.
std::vector<ShownLine> linesShown(QPlainTextEdit* edit) {
    std::vector<ShownLine> lines;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        int count = layout ? layout->lineCount() : 0;
        if (count == 0) lines.push_back({block.text().toStdString(), false});
        for (int i = 0; i < count; i++) {
            QTextLine line = layout->lineAt(i);
            lines.push_back({block.text().mid(line.textStart(), line.textLength()).toStdString(), i + 1 < count});
        }
    }
    return lines;
}

void type(QWidget* target, const std::string& text) {
    for (char ch : text) {
        if (ch == '\n') {
            qttest::pressKey(target, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        } else {
            // Letters map to their Qt key through the capital's code. The full stop works by the
            // same sum: 46 - 65 added to Qt::Key_A, which is 65, gives 46, Qt::Key_Period.
            int key = ch == ' ' ? Qt::Key_Space : Qt::Key_A + (QChar(ch).toUpper().unicode() - 'A');
            qttest::pressKey(target, key, Qt::NoModifier, QString(QChar(ch)));
        }
    }
}

void pressOk(QWidget* box, Window*) { static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); }

// Binary mode keeps CR LF as two bytes on platforms that would translate it. A file that can't be
// opened reads as an empty string.
std::string fileBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(CustomEditorOnQt, SavesTheLinesTheEditControlShows) {
    // Made absolute before the current directory changes, so the picture outlives the temporary
    // folder.
    const QString picture = QDir::current().absoluteFilePath("customeditor_dialog.png");
    const QString home = QDir::currentPath();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    { std::ofstream(CUSTOM_FILE, std::ios::binary); }

    const std::string paragraph =
        "the quick brown fox jumps over the lazy dog while five boxing wizards jump quickly and "
        "a sphinx of black quartz judges my vow so that every letter of the alphabet is typed "
        "again and again until the fingers know the way home";
    std::vector<ShownLine> shown;
    bool dialogSeen = false;

    qttesting::onIdle([] { postMessage(mainWindow, WM_COMMAND, IDM_DEFINE_CUSTOM, 0); });
    qttesting::onDialogShown("CustomDLG", [&](QWidget* widget, Window* dialog) {
        dialogSeen = true;
        auto* edit = qobject_cast<QPlainTextEdit*>(qttesting::controlWidget(dialog, ID_CUSTOM_EDIT));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        type(edit, paragraph + "\nThe end.");
        qttesting::pumpUntilIdle();
        // The lines are copied while the edit control still exists and after the queue has
        // drained.
        shown = linesShown(edit);
        widget->grab().save(picture);
        // The answer must be in place before IDOK is sent, as that command brings up the question.
        qttesting::onMessageBoxShown("Are you sure?", pressOk);
        sendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    qttesting::onIdle([] { postMessage(mainWindow, WM_CLOSE, 0, 0); });
    EXPECT_EQ(klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL), 0);
    qttesting::clearHooks();

    ASSERT_TRUE(dialogSeen);
    int wrapped = 0;
    std::string expected;
    for (size_t i = 0; i < shown.size(); i++) {
        std::string line = shown[i].text;
        EXPECT_LE(line.size(), 79u) << line;
        // A line shown as "fox " and wrapped is expected in the file as "fox" and CR LF; the last
        // line gets no CR LF.
        if (shown[i].wrapped) {
            wrapped++;
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(line.back(), ' ') << "a wrapped line keeps the space it broke at";
            line.pop_back();
        }
        expected += line;
        if (i + 1 < shown.size()) expected += "\r\n";
    }
    // Without at least two wraps the comparison would say little about wrapping.
    EXPECT_GE(wrapped, 2);
    EXPECT_EQ(shown.back().text, "The end.");
    EXPECT_EQ(fileBytes(QDir(folder.path()).filePath(CUSTOM_FILE)), expected);
    QDir::setCurrent(home);
}
