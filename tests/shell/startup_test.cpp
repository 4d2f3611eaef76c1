// Start-up and shutdown: the main window's class, title and geometry, the
// metrics and defaults set at creation, the two start-up failures with their
// exit codes, and the close path with the drawing objects deleted in order.
#include <string>

#include "engine/scoring.h"
#include "resources/controlids.h"
#include "shell/winproc.h"
#include "shell_fixture.h"
#include "students/studentfile.h"
#include "tests/support/lesson_results.h"

using headless::MessageBoxRecord;

// Runs the program on the headless backend from creation to exit and checks the state at both
// ends. The ShellTest cases begin with the main window up and read globals such as lineHeight,
// studentHeader and DisplayState directly. StartupFailure and DrawingObjects start the program
// themselves, so that a fault or a system colour can be put in place first. Closing deletes the
// shared pens and brushes, setting their globals to null one by one, and ends with an exit code.
// Those globals outlive a run, so a further start in the same process goes through headless::reset
// and must find them as new.
TEST_F(ShellTest, MainWindowIsTitledAndSizedFromDialogUnits) {
    EXPECT_EQ(headless::windowTitle(window), "Klavio");
    Rect outer = {};
    getWindowRect(window, &outer);
    // x 31, y 26, width 256, height 184 dialog units at 8 x 16 pixels a unit
    EXPECT_EQ(outer.left, 62);
    // A dialog unit is a quarter of the base width across and an eighth of the base height down:
    // 31 x 8 / 4 = 62 and 26 x 16 / 8 = 52, and in the same way 256 gives 512 and 184 gives 368.
    EXPECT_EQ(outer.top, 52);
    EXPECT_EQ(outer.right - outer.left, 512);
    EXPECT_EQ(outer.bottom - outer.top, 368);
    EXPECT_TRUE(isWindowClassRegistered("KLAVIO"));
    EXPECT_EQ(mainWindow, window);
}

TEST_F(ShellTest, CreationMeasuresTheFontsAndSetsTheDefaults) {
    // The system font's height plus its leading; the status strip adds 9 to this and comes to 27.
    EXPECT_EQ(lineHeight, 18);
    EXPECT_EQ(cellWidth, headless::OEM_CELL_WIDTH);
    EXPECT_EQ(cellHeight, headless::OEM_CELL_HEIGHT);
    EXPECT_EQ(oemFont, getStockFont(OEM_FIXED_FONT));
    EXPECT_EQ(DisplayState, STATE_OPENING);
    // No student is open, yet the header already holds usable defaults, which the checks below pin
    // down.
    EXPECT_EQ(studentOpen, 0);
    EXPECT_EQ(studentHeader.name[0], 0);
    EXPECT_EQ(studentHeader.screensPerLesson, 6);
    EXPECT_EQ(studentHeader.wpmThreshold, 30);
    EXPECT_EQ(studentHeader.gameLevel, 1);
    EXPECT_EQ(studentHeader.beeper, 1);
    EXPECT_EQ(defaultTextColour, rgb(0, 0, 0));
}

TEST_F(ShellTest, ExitAndTheCloseBoxEndTheProgramWithZero) {
    headless::chooseCommand(IDM_EXIT);
    ASSERT_TRUE(headless::programEnded());
    EXPECT_EQ(headless::exitCode(), 0);
    EXPECT_FALSE(isWindow(window));
    EXPECT_FALSE(isWindowClassRegistered("KLAVIO"));
    EXPECT_TRUE(headless::messageBoxes().empty());

    // The first run left by the menu and this one leaves by the close box; the reset between them
    // gives the second run a fresh machine.
    headless::reset();
    ASSERT_TRUE(headless::startProgram());
    headless::closeWindow(headless::mainWindow());
    ASSERT_TRUE(headless::programEnded());
    EXPECT_EQ(headless::exitCode(), 0);
    EXPECT_EQ(framePen, nullptr);
    // Deletion stops at the first failure, and greenBrush is still set when shadowPen fails in the
    // test below, so null here means the deletions got past that point.
    EXPECT_EQ(greenBrush, nullptr);
}

// A second run in one process (as the Qt tests and a restarted harness make)
// finds nothing of the first: the evaluated lesson, the settings, the view.
TEST_F(ShellTest, ASecondStartInTheSameProcessStartsAsTheFirst) {
    // Reads through the window member, so it describes whichever run that member points at. Only
    // the texts are compared, not places or colours.
    auto paintTexts = [this] {
        std::vector<std::string> texts;
        for (const headless::DrawOp& op : lastPaint()) texts.push_back(op.text);
        return texts;
    };
    std::vector<std::string> firstPaint = paintTexts();
    // Fills the globals with values that differ from the defaults, such as 60 for 30 and 10 for 6,
    // so that anything the second start fails to set shows up.
    putThirdScreenOfLessonTwo();
    copyStudentName(studentHeader.name, "Bob");
    studentHeader.wpmThreshold = 60;
    studentHeader.screensPerLesson = 10;
    correctChars = 40;
    DisplayState = STATE_SCREEN_RESULTS;
    headless::chooseCommand(IDM_EXIT);
    ASSERT_TRUE(headless::programEnded());

    headless::reset();
    ASSERT_TRUE(headless::startProgram());
    // Without this, lastPaint would go on asking for the first run's window.
    window = headless::mainWindow();
    headless::pump();
    EXPECT_EQ(paintTexts(), firstPaint);
    EXPECT_EQ(DisplayState, STATE_OPENING);
    EXPECT_STREQ(studentHeader.name, "");
    EXPECT_EQ(studentHeader.wpmThreshold, 30);
    EXPECT_EQ(studentHeader.screensPerLesson, 6);
    // A fresh start is not all zeros: screens count from 1, while a record's lesson counts from 0.
    EXPECT_EQ(screenNumber, 1);
    EXPECT_EQ(speedTotal, 0);
    EXPECT_EQ(currentRecord.lesson, 0);
    EXPECT_EQ(correctChars, 0);
    EXPECT_EQ(KeyStats[static_cast<unsigned char>('i')].mistakes, 0);
}

TEST_F(ShellTest, AFailedDeletionStopsTheRestAndIsReported) {
    // The count and the answer are set before the close, because the deletions and the message
    // both happen inside it.
    headless::failDeleteObject(3);  // the third object: shadowPen
    headless::answerMessageBox(IDOK);
    headless::closeWindow(window);
    ASSERT_TRUE(headless::programEnded());
    // A failed deletion is reported but does not change the exit code.
    EXPECT_EQ(headless::exitCode(), 0);

    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    const MessageBoxRecord& box = headless::messageBoxes()[0];
    EXPECT_EQ(box.text, "Error deleting a tool.");
    EXPECT_FALSE(box.captionGiven);
    EXPECT_EQ(box.flags & MB_ICON_MASK, MB_ICONEXCLAMATION);
    // The box belongs to the main window, whereas the start-up failures have no window to name as
    // owner.
    EXPECT_EQ(box.ownerName, "main");

    // framePen and barBrush went first; nothing after the failure was deleted.
    EXPECT_EQ(framePen, nullptr);
    EXPECT_EQ(barBrush, nullptr);
    EXPECT_NE(shadowPen, nullptr);
    EXPECT_NE(highlightPen, nullptr);
    EXPECT_NE(redBrush, nullptr);
    EXPECT_NE(greenBrush, nullptr);
}

// One way for the start to fail. arm is a plain function pointer, so a harness function can be
// named directly in the list of cases; text and exitCode are what the user and the calling process
// get.
struct StartupFault {
    void (*arm)();
    const char* text;
    int exitCode;
};

// Built on KlavioTest and not ShellTest, whose set-up would have started the program before the
// fault was armed.
class StartupFailure : public KlavioTest, public ::testing::WithParamInterface<StartupFault> {};

TEST_P(StartupFailure, IsReportedWithoutOwnerAndEndsTheProgram) {
    // The fault and the answer must come first, since runProgram returns only when the program has
    // ended.
    GetParam().arm();
    headless::answerMessageBox(IDOK);
    EXPECT_EQ(headless::runProgram(), GetParam().exitCode);

    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    const MessageBoxRecord& box = headless::messageBoxes()[0];
    EXPECT_EQ(box.text, GetParam().text);
    EXPECT_FALSE(box.captionGiven);
    // No caption was passed, so the box shows the default one.
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.flags & MB_ICON_MASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(headless::mainWindow(), nullptr);
    // Holds for both faults: a start that fails at the window must not leave the class registered
    // either.
    EXPECT_FALSE(isWindowClassRegistered("KLAVIO"));
}

// The two failures can be told apart by exit code as well as by text: -1 for the class, 2 for the
// window.
INSTANTIATE_TEST_SUITE_P(Shell, StartupFailure,
                         ::testing::Values(StartupFault{headless::failClassRegistration,
                                                        "Error registering window class", -1},
                                           StartupFault{headless::failWindowCreation, "Window creation failed!", 2}));

TEST_F(ShellTest, CaretFollowsTheFocus) {
    headless::CaretState caret = headless::caret();
    EXPECT_EQ(caret.owner, window);
    EXPECT_FALSE(caret.visible);
    EXPECT_EQ(caret.width, 10);
    EXPECT_EQ(caret.height, 2);

    // Losing the focus gives the caret up altogether, and gaining it makes a new one, which stays
    // hidden unless caretShown is set.
    headless::setFocusTo(nullptr);
    EXPECT_EQ(headless::caret().owner, nullptr);
    headless::setFocusTo(window);
    EXPECT_EQ(headless::caret().owner, window);
    EXPECT_FALSE(headless::caret().visible);

    // The typing view had its caret shown when the focus went: it comes back.
    caretShown = 1;
    headless::setFocusTo(nullptr);
    EXPECT_EQ(headless::caret().owner, nullptr);
    // The flag must survive the loss of focus, as it is the only record that the next caret has to
    // be visible.
    EXPECT_EQ(caretShown, 1);
    headless::setFocusTo(window);
    EXPECT_EQ(headless::caret().owner, window);
    EXPECT_TRUE(headless::caret().visible);
    EXPECT_EQ(caretShown, 1);
}

TEST_F(ShellTest, ClosingWithAStudentOpenSavesTheCheckMarksInTheHeader) {
    // Bob: beeper 1, status bar 1, 6 screens, threshold 30, level 1.
    std::string header = {1, 0, 1, 0, 6, 0, 30, 0, 1, 0};
    // Ten bytes of header and the name padded with zeros to its fixed size make the 41 bytes
    // checked at the end, which leaves 31 for the name.
    klaviotest::writeFileBytes("@@000001", header + "Bob" + std::string(STUDENT_NAME_SIZE - 3, '\0'));
    // The dialogs run inside chooseCommand, so their handlers and the answer to the message box
    // must be waiting before the command is given.
    headless::onDialog("OpenDLG", [](headless::DialogDriver& dialog) {
        dialog.selectEntry(ID_STUDENT_LIST, "Bob");
        dialog.click(IDOK);
    });
    headless::answerMessageBox(IDOK);  // Bob has no lessons yet
    // Opening starts the tutorial; it is left at once.
    headless::onDialog("TutorialDLG", [](headless::DialogDriver& dialog) { dialog.click(IDCANCEL); });
    headless::chooseCommand(IDM_OPEN);
    ASSERT_EQ(studentOpen, 1);
    EXPECT_EQ(headless::windowTitle(window), "Klavio - Bob");

    // F2 turns the beeper off and F3 the status bar; with a student open, both must be in the file
    // once the program has closed.
    headless::pressKey(VK_F2);
    headless::pressKey(VK_F3);
    headless::closeWindow(window);
    ASSERT_TRUE(headless::programEnded());
    EXPECT_EQ(headless::exitCode(), 0);

    std::string bytes = klaviotest::readFileBytes("@@000001");
    // An ASSERT, because substr throws when its start lies beyond the end of a shorter string.
    ASSERT_EQ(bytes.size(), 41u);
    EXPECT_EQ(bytes.substr(0, 4), std::string({0, 0, 0, 0}));  // beeper and status bar now off
    // The rest of the header comes back unchanged: 6 screens, threshold 30 and level 1, each in
    // two bytes with the low one first.
    EXPECT_EQ(bytes.substr(4, 6), std::string({6, 0, 30, 0, 1, 0}));
}

// The shared pens and brushes, drawn with once each, in colour and on a
// display with no solid grey.
class DrawingObjects : public KlavioTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DrawingObjects, TakeTheirColoursFromTheMonochromeTest) {
    const bool monochrome = GetParam();
    // Set before the start, since the pens and brushes get their colours when they are created.
    if (monochrome) headless::setSysColour(COLOR_GRAYTEXT, 0);
    ASSERT_TRUE(headless::startProgram());
    EXPECT_EQ(isMonochrome(), monochrome);

    const Colour black = rgb(0, 0, 0), white = rgb(255, 255, 255);
    struct PenCase {
        Pen* pen;
        Colour colour, mono;
        int width;
    };
    struct BrushCase {
        Brush* brush;
        Colour colour, mono;
    };
    // Filled in after the start, because the globals hold no objects before it. framePen is the
    // one tool here with the same colour on both displays.
    const PenCase pens[] = {
        {framePen, rgb(200, 200, 200), rgb(200, 200, 200), 3},
        {shadowPen, rgb(128, 128, 128), black, 1},
        {highlightPen, white, black, 1},
    };
    const BrushCase brushes[] = {
        {barBrush, rgb(192, 192, 192), white},
        {redBrush, rgb(255, 0, 0), black},
        {greenBrush, rgb(0, 255, 0), white},
    };

    Window* main = headless::mainWindow();
    Dc* dc = getDC(main);
    for (const PenCase& c : pens) {
        selectPen(dc, c.pen);
        rectangle(dc, 0, 0, 10, 10);
        // The rectangle just drawn is the last operation recorded, and it carries the pen and
        // brush selected at that moment.
        const headless::DrawOp& op = headless::drawOps(main).back();
        EXPECT_EQ(op.penColour, monochrome ? c.mono : c.colour);
        EXPECT_EQ(op.penWidth, c.width);
    }
    for (const BrushCase& c : brushes) {
        selectBrush(dc, c.brush);
        rectangle(dc, 0, 0, 10, 10);
        EXPECT_EQ(headless::drawOps(main).back().brushColour, monochrome ? c.mono : c.colour);
    }
    releaseDC(main, dc);

    // What a fresh context holds is what drawing code selects back.
    dc = getDC(main);
    // A newly fetched context gets the two defaults, which must draw a black outline with white
    // inside on either display.
    selectPen(dc, defaultPen);
    selectBrush(dc, defaultBrush);
    rectangle(dc, 0, 0, 10, 10);
    EXPECT_EQ(headless::drawOps(main).back().penColour, black);
    EXPECT_EQ(headless::drawOps(main).back().brushColour, white);
    releaseDC(main, dc);
}

INSTANTIATE_TEST_SUITE_P(Shell, DrawingObjects, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must differ from each other.
                             return info.param ? "Monochrome" : "Colour";
                         });
