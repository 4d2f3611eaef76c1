// The Custom text editor: soft line breaks saved as real line ends without
// the space they wrapped at, the confirmations, truncation, the failures
// that keep the dialog open with the edits, and custom.kvx as the Custom
// style's text.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "resources/controlids.h"
#include "speedtest/customtext.h"
#include "tests/speedtest/speed_fixture.h"

using headless::DialogDriver;

// The new file that a save makes first on this machine (process number 4242).
static const char FIRST_NEW_FILE[] = "custom.004242";

// Each test prepares custom.kvx, runs a script in the open editor, and afterwards compares the
// file and the recorded message boxes. Answers to message boxes are queued, so a script must queue
// one for each box before the click that raises it, in the order the boxes appear.
class CustomEditor : public SpeedTest {
protected:
    // Opens the editor and runs the script in it; the script must close it.
    static void edit(const std::function<void(DialogDriver&)>& script) {
        // The script has to be registered first, because the command on the next line is what
        // opens the dialog and runs it.
        headless::onDialog("CustomDLG", script);
        headless::chooseCommand(IDM_DEFINE_CUSTOM);
    }
    static void save(DialogDriver& d) {
        // This one answer is for the "Are you sure?" box. A save that raises more boxes needs
        // further answers queued.
        headless::answerMessageBox(IDOK);
        d.click(IDOK);
    }
    // Saves text, answering OK to the confirmation and to warnings more boxes.
    static void saveText(const std::string& text, int warnings = 0) {
        edit([text, warnings](DialogDriver& d) {
            d.setText(ID_CUSTOM_EDIT, text);
            // The warnings and the confirmation are all answered with OK, so it does not matter
            // which of them comes up first.
            for (int i = 0; i < warnings; i++) headless::answerMessageBox(IDOK);
            save(d);
        });
    }
    static void cancelEdit(DialogDriver& d) {
        headless::answerMessageBox(IDOK);
        d.click(IDCANCEL);
    }
    static std::vector<std::string> messageTexts() {
        // The texts come in the order the boxes appeared. In a failed save, index 0 is the
        // confirmation and index 1 the error.
        std::vector<std::string> texts;
        for (const headless::MessageBoxRecord& box : headless::messageBoxes()) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(CustomEditor, WrappedParagraphIsSavedAsTheLinesShown) {
    writeText(CUSTOM_FILE, "");
    const std::string paragraph =
        "A paragraph typed without pressing Enter wraps at the right edge of the editor, and each "
        "line the editor shows must come back from the file as one line of the speed test, without "
        "the space at which it was wrapped.";
    // The expected file is built from the lines the editor really shows, so the test does not fix
    // the words at which the paragraph wraps, only that it takes three lines.
    std::string expected;
    edit([&](DialogDriver& d) {
        d.setText(ID_CUSTOM_EDIT, paragraph);
        std::vector<std::string> lines = d.editLines(ID_CUSTOM_EDIT);
        ASSERT_EQ(lines.size(), 3u);
        for (size_t i = 0; i < lines.size(); i++) {
            std::string line = lines[i];
            // A wrapped line still ends with the space it broke at. That single space is dropped
            // and a real line end put in its place, while the last line has no break after it and
            // stays as it is.
            if (i + 1 < lines.size()) {
                if (!line.empty() && line.back() == ' ') line.pop_back();
                line += "\r\n";
            }
            expected += line;
        }
        save(d);
        EXPECT_FALSE(d.isOpen());
    });
    EXPECT_EQ(readText(CUSTOM_FILE), expected);
    // The paragraph has only single spaces, so a double one in the expected text would mean a
    // space had been added on the way.
    EXPECT_EQ(expected.find("  "), std::string::npos);
    const headless::MessageBoxRecord& box = headless::messageBoxes().back();
    EXPECT_EQ(box.text, "Are you sure?");
    EXPECT_EQ(box.caption, "Save file");
    EXPECT_EQ(box.flags, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(box.ownerName, "CustomDLG");
}

struct UnwrapCase {
    std::string marked;  // the control's text with its soft breaks marked
    std::string saved;
};

class UnwrapPasses : public ::testing::TestWithParam<UnwrapCase> {};

TEST_P(UnwrapPasses, TurnSoftBreaksIntoLineEnds) {
    std::string text = GetParam().marked;
    // The text is changed in place and the new length returned; whatever lies beyond that length
    // is left over and must not be read. "one two \r\r\nthree" goes in with 16 bytes and comes out
    // with 14, having lost a space and a CR.
    uint32_t length = unwrapSoftBreaks(text.data(), static_cast<uint32_t>(text.size()));
    EXPECT_EQ(std::string(text.data(), length), GetParam().saved);
}

// A soft break is marked CR CR LF, and only there is one space taken away. A plain CR LF keeps the
// spaces before it, a long word broken without a space loses just the extra CR, two spaces before
// a soft break leave one, and a CR with no line end behind it stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnwrapPasses,
    ::testing::Values(UnwrapCase{"one two \r\r\nthree", "one two\r\nthree"},
                      UnwrapCase{"Dear Sir,  \r\nThanks.", "Dear Sir,  \r\nThanks."},
                      UnwrapCase{"First line\r\nSecond line", "First line\r\nSecond line"},
                      UnwrapCase{"a \r\r\nb \r\r\nc", "a\r\nb\r\nc"},
                      UnwrapCase{"long\r\r\nword", "long\r\nword"},
                      UnwrapCase{"end \r", "end \r"},
                      UnwrapCase{"two  \r\r\nspaces", "two \r\nspaces"},
                      UnwrapCase{"", ""}));

// Only wrapping's own space goes; what the user typed is kept, so that
// saving a file again with no edit never wears it down.
TEST_F(CustomEditor, SpacesTypedBeforeEnterAreKept) {
    writeText(CUSTOM_FILE, "");
    saveText("Dear Sir,  \r\nThank you. \r\n");
    EXPECT_EQ(readText(CUSTOM_FILE), "Dear Sir,  \r\nThank you. \r\n");
}

TEST_F(CustomEditor, LinesEndedWithEnterAreSavedUnchanged) {
    writeText(CUSTOM_FILE, "old");
    saveText("First line\r\nSecond line");
    EXPECT_EQ(readText(CUSTOM_FILE), "First line\r\nSecond line");
}

TEST_F(CustomEditor, EmptySaveLeavesAnEmptyFile) {
    // The file starts with text in it, so finding it empty afterwards proves that the save wrote
    // and did not just skip an empty text.
    writeText(CUSTOM_FILE, "Some earlier text.\r\n");
    saveText("");
    EXPECT_TRUE(exists(CUSTOM_FILE));
    EXPECT_EQ(readText(CUSTOM_FILE), "");
}

// Narrow letters fit far more than a typed line on the editor's width: the
// editor breaks them at the line limit, and the test types the lines shown.
TEST_F(CustomEditor, NoLineShownOrSavedIsLongerThanAPracticeLine) {
    writeText(CUSTOM_FILE, "");
    std::vector<std::string> shown;
    edit([&](DialogDriver& d) {
        d.setText(ID_CUSTOM_EDIT, std::string(200, 'i'));
        shown = d.editLines(ID_CUSTOM_EDIT);
        save(d);
    });
    // The 200 letters hold no space to wrap at, so they are cut at the limit of 78: two full lines
    // and the remaining 200 - 156 = 44. Nothing is dropped at these breaks.
    EXPECT_EQ(shown, (std::vector<std::string>{std::string(78, 'i'), std::string(78, 'i'), std::string(44, 'i')}));
    EXPECT_EQ(readText(CUSTOM_FILE), std::string(78, 'i') + "\r\n" + std::string(78, 'i') + "\r\n" + std::string(44, 'i'));
    headless::chooseCommand(IDM_STYLE_CUSTOM);
    startRealTestFromMenu();
    // The speed test has to load the very lines the editor showed, so the limits of the two must
    // stay equal.
    EXPECT_EQ(loadedLines(), shown);
}

TEST_F(CustomEditor, HelpShowsTheEditorsTopicAndKeepsTheEdits) {
    writeText(CUSTOM_FILE, "Old text.");
    // The help text is read from this file, which the test folder does not hold until it is copied
    // in.
    klaviotest::copyDataFile("klavio.hlp");
    edit([](DialogDriver& d) {
        d.setText(ID_CUSTOM_EDIT, "Half-written text");
        headless::answerMessageBox(IDOK);
        d.click(ID_CUSTOM_HELP);
        EXPECT_TRUE(d.isOpen());
        EXPECT_EQ(d.text(ID_CUSTOM_EDIT), "Half-written text");
        cancelEdit(d);
    });
    ASSERT_FALSE(headless::messageBoxes().empty());
    // The help box came before the question that Cancel asks, so it is the first in the list.
    const headless::MessageBoxRecord& help = headless::messageBoxes()[0];
    EXPECT_EQ(help.caption, "Help");
    EXPECT_EQ(help.ownerName, "CustomDLG");
    EXPECT_EQ(help.text.rfind("Speed > Define custom lets you write the text of the Custom style", 0), 0u) << help.text;
    EXPECT_EQ(readText(CUSTOM_FILE), "Old text.");
}

TEST_F(CustomEditor, MissingFileIsReportedAndSaveCreatesIt) {
    // As installed: the delivered data files are found, and none is the
    // user's custom text.
    setDataFolder(KLAVIO_SOURCE_DIR "/data");
    // The file is read while the dialog opens, before the script runs, so this answer has to be
    // queued ahead of edit.
    headless::answerMessageBox(IDOK);  // the reading error
    edit([](DialogDriver& d) {
        ASSERT_EQ(headless::messageBoxes().size(), 1u);
        const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
        EXPECT_EQ(box.text, "Error reading from file custom.kvx");
        EXPECT_FALSE(box.captionGiven);
        // Only the icon bits are compared, and the button bits are left open.
        EXPECT_EQ(box.flags & MB_ICON_MASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(box.ownerName, "CustomDLG");
        EXPECT_EQ(d.text(ID_CUSTOM_EDIT), "");
        d.setText(ID_CUSTOM_EDIT, "Fresh text.");
        save(d);
    });
    EXPECT_EQ(readText(CUSTOM_FILE), "Fresh text.");
}

TEST_F(CustomEditor, FileTextIsShownAndACaseVariantIsFound) {
    // On a file system that tells capitals from small letters this is a different name from
    // custom.kvx, so the editor has to search for it.
    writeText("Custom.KVX", "Line one\r\nLine two");
    edit([](DialogDriver& d) {
        EXPECT_EQ(d.text(ID_CUSTOM_EDIT), "Line one\r\nLine two");
        cancelEdit(d);
    });
    // The one box is the question that Cancel asks. A second would mean that the file was not
    // found and an error was shown.
    EXPECT_TRUE(headless::messageBoxes().size() == 1u);
}

TEST_F(CustomEditor, EveryRepaintPutsTheCaretBeforeTheFirstCharacter) {
    writeText(CUSTOM_FILE, "world");
    edit([](DialogDriver& d) {
        // The repaint puts the caret at 0, so the typed words land in front of "world". With the
        // caret at the end they would give "worldHello ".
        d.repaint();
        headless::typeText("Hello ");
        EXPECT_EQ(d.text(ID_CUSTOM_EDIT), "Hello world");
        d.setText(ID_CUSTOM_EDIT, "tail");  // leaves the caret at the end
        d.repaint();
        headless::typeChar('>');
        EXPECT_EQ(d.text(ID_CUSTOM_EDIT), ">tail");
        cancelEdit(d);
    });
}

TEST_F(CustomEditor, ConfirmedCancelLeavesTheFileAndRefusedSaveKeepsTheEdits) {
    const std::string original = "Keep me\r\nexactly.\r\n";
    writeText(CUSTOM_FILE, original);
    edit([](DialogDriver& d) {
        d.setText(ID_CUSTOM_EDIT, "Edited text");
        // A refusal must bring the user back to the same edits, for the save as well as for the
        // cancel. Only the third question, raised by the close box, is answered with OK and ends
        // the dialog.
        headless::answerMessageBox(IDCANCEL);
        d.click(IDOK);
        EXPECT_TRUE(d.isOpen());
        EXPECT_EQ(d.text(ID_CUSTOM_EDIT), "Edited text");
        headless::answerMessageBox(IDCANCEL);
        d.click(IDCANCEL);
        EXPECT_TRUE(d.isOpen());
        headless::answerMessageBox(IDOK);
        d.close();  // the close box asks like Cancel
    });
    EXPECT_EQ(readText(CUSTOM_FILE), original);
    std::vector<std::string> captions;
    for (const headless::MessageBoxRecord& box : headless::messageBoxes()) captions.push_back(box.caption);
    // Each request asks exactly once, and the two ways of leaving use the same caption.
    EXPECT_EQ(captions, (std::vector<std::string>{"Save file", "Cancel edit", "Cancel edit"}));
}

struct LengthCase {
    int length;
    bool warned;
};

class CustomLength : public CustomEditor, public ::testing::WithParamInterface<LengthCase> {};

// Short lines ended by Enter, so that nothing wraps and no mark is added.
static std::string textOfLength(int length) {
    // Each line has 31 characters and a CR LF, 33 bytes in all. 303 such lines make exactly 9999
    // bytes, so a text of that length ends with a whole line end.
    std::string text;
    while (static_cast<int>(text.size()) < length) text += "0123456789abcdefghijklmnopqrstu\r\n";
    text.resize(static_cast<size_t>(length));
    if (text.back() == '\r') text.back() = 'z';
    return text;
}

TEST_P(CustomLength, AnythingCutOffIsSaid) {
    writeText(CUSTOM_FILE, "");
    std::string text = textOfLength(GetParam().length);
    // Index 9998 is the last byte that is kept. A CR there would be dropped along with its lost
    // LF, and the file would be one byte shorter than the plain cut expected below.
    ASSERT_NE(text[9998], '\r');
    saveText(text, GetParam().warned ? 1 : 0);
    std::vector<std::string> texts = messageTexts();
    bool warned = std::find(texts.begin(), texts.end(), "File too big, truncating to 10000 characters.") != texts.end();
    EXPECT_EQ(warned, GetParam().warned);
    EXPECT_EQ(readText(CUSTOM_FILE), text.substr(0, 9999));
}

// 9999 is the longest text that is saved whole and without a word. One byte more already brings
// the warning.
INSTANTIATE_TEST_SUITE_P(Lengths, CustomLength,
                         ::testing::Values(LengthCase{9999, false}, LengthCase{10000, true}, LengthCase{10001, true},
                                           LengthCase{12000, true}));

TEST_F(CustomEditor, ALongTextThatCannotBeOpenedIsNotSaidToBeCut) {
    writeText(CUSTOM_FILE, "");
    edit([](DialogDriver& d) {
        d.setText(ID_CUSTOM_EDIT, textOfLength(12000));
        // A save writes to a new file first, so making that one fail to open stops it before
        // custom.kvx is touched.
        headless::failOpen(FIRST_NEW_FILE);
        headless::answerMessageBox(IDOK);  // Are you sure?
        headless::answerMessageBox(IDOK);  // the error
        d.click(IDOK);
        cancelEdit(d);
    });
    std::vector<std::string> texts = messageTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1], "Error opening file custom.kvx");
    // Nothing was written, so nothing was cut, and the user must not be told otherwise. The long
    // text is still in the editor.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "File too big, truncating to 10000 characters."), 0);
    EXPECT_EQ(readText(CUSTOM_FILE), "");
}

TEST_F(CustomEditor, CutInsideALineEndLeavesNoLoneCr) {
    writeText(CUSTOM_FILE, "");
    std::string kept = textOfLength(9998);
    ASSERT_NE(kept.back(), '\r');
    // The CR falls on byte 9999, the last that fits, and its LF on byte 10000. Keeping the CR
    // alone would leave half a line end, so it goes as well and 9998 bytes remain.
    saveText(kept + "\r\nmore", 1);
    EXPECT_EQ(readText(CUSTOM_FILE), kept);
}

// Said at opening, before the shorter text can be saved over the file.
TEST_F(CustomEditor, LongFileIsShownWithItsFirst9999BytesAndSaysSo) {
    std::string text = textOfLength(12000);
    writeText(CUSTOM_FILE, text);
    // This warning comes up while the file is being read, so its answer is queued before the
    // dialog opens.
    headless::answerMessageBox(IDOK);
    edit([&](DialogDriver& d) {
        ASSERT_EQ(messageTexts(), std::vector<std::string>{"File too big, truncating to 9999 characters."});
        EXPECT_EQ(headless::messageBoxes()[0].ownerName, "CustomDLG");
        EXPECT_EQ(d.text(ID_CUSTOM_EDIT), text.substr(0, 9999));
        // The text in the editor is now 9999 bytes and fits, so this save needs only the answer to
        // its own question.
        save(d);
    });
    EXPECT_EQ(readText(CUSTOM_FILE), text.substr(0, 9999));
}

TEST_F(CustomEditor, FileThatCannotBeWrittenKeepsTheDialogAndTheOldFile) {
    const std::string original = "The old text.\r\n";
    // The faults stop the save at different points: the new file does not open, a write comes up
    // short, or a write fails altogether. The user must get the same result each time, with the
    // dialog open, the edits kept and the old file whole.
    for (int fault = 0; fault < 3; fault++) {
        SCOPED_TRACE(fault);
        writeText(CUSTOM_FILE, original);
        // Without this the boxes of the round before would still be in the list, and index 1 below
        // would find the wrong one.
        headless::clearMessageBoxes();
        edit([fault](DialogDriver& d) {
            d.setText(ID_CUSTOM_EDIT, "A new text that will not be saved.");
            if (fault == 0) headless::failOpen(FIRST_NEW_FILE);
            if (fault == 1) headless::failShortWrite(1, 5);
            if (fault == 2) headless::failWrite();
            headless::answerMessageBox(IDOK);  // Are you sure?
            headless::answerMessageBox(IDOK);  // the error
            d.click(IDOK);
            EXPECT_TRUE(d.isOpen());
            EXPECT_EQ(d.text(ID_CUSTOM_EDIT), "A new text that will not be saved.");
            cancelEdit(d);
        });
        std::vector<std::string> texts = messageTexts();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[1], fault == 0 ? "Error opening file custom.kvx" : "Error writing to file custom.kvx");
        EXPECT_EQ(headless::messageBoxes()[1].ownerName, "CustomDLG");
        EXPECT_EQ(readText(CUSTOM_FILE), original);
        // A new file that was only partly written must not stay behind in the folder.
        EXPECT_FALSE(exists(FIRST_NEW_FILE));
    }
}

TEST_F(CustomEditor, OldFileThatCannotBeReplacedKeepsTheNewTextInTheNewFile) {
    const std::string original = "The old text.\r\n";
    writeText(CUSTOM_FILE, original);
    edit([](DialogDriver& d) {
        d.setText(ID_CUSTOM_EDIT, "The new text.");
        // Here the writing itself succeeds, and only the last step, putting the new file in the
        // place of the old one, fails.
        headless::failDelete(CUSTOM_FILE);  // the old file cannot be replaced
        headless::answerMessageBox(IDOK);  // Are you sure?
        headless::answerMessageBox(IDOK);  // the error
        d.click(IDOK);
        EXPECT_TRUE(d.isOpen());
        cancelEdit(d);
    });
    ASSERT_GE(messageTexts().size(), 2u);
    EXPECT_EQ(messageTexts()[1], "Error writing to file custom.kvx");
    EXPECT_EQ(readText(CUSTOM_FILE), original);
    // Unlike after a failed write, the new file is complete and is left in the folder, so the text
    // is on disk even if the user now gives up the edit.
    EXPECT_EQ(readText(FIRST_NEW_FILE), "The new text.");
}

TEST_F(CustomEditor, EditControlOutOfSpaceIsReportedAndEditingGoesOn) {
    writeText(CUSTOM_FILE, "");
    // Both notifications from the edit control, out of space and text limit reached, lead to the
    // same message.
    for (uint16_t notification : {EN_ERRSPACE, EN_MAXTEXT}) {
        headless::clearMessageBoxes();
        edit([notification](DialogDriver& d) {
            // The fault is set before the text, because it is the next change of the control that
            // raises the notification and with it the box.
            headless::failNextEditChange(notification);
            headless::answerMessageBox(IDOK);
            d.setText(ID_CUSTOM_EDIT, "more text");
            EXPECT_TRUE(d.isOpen());
            cancelEdit(d);
        });
        std::vector<std::string> texts = messageTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], "Not enough memory is currently available for this function.");
        EXPECT_EQ(headless::messageBoxes()[0].ownerName, "CustomDLG");
    }
}

TEST_F(CustomEditor, NoMemoryForTheBufferClosesTheDialogAtOnce) {
    writeText(CUSTOM_FILE, "text");
    // The fault is set before the dialog opens, since the buffer is asked for at that time.
    headless::failAllocation();
    headless::answerMessageBox(IDOK);
    // The dialog is already closed when the script runs, so this script is the exception that has
    // nothing to close.
    edit([](DialogDriver& d) { EXPECT_FALSE(d.isOpen()); });
    // There is only the memory message and no question about cancelling, as no edit was ever
    // begun.
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Not enough memory is currently available for this function."});
    EXPECT_EQ(readText(CUSTOM_FILE), "text");
}

TEST_F(CustomEditor, SavedTextIsTheCustomStyleText) {
    writeText(CUSTOM_FILE, "");
    saveText("Hello there.\r\nSecond line, typed as saved.");
    headless::chooseCommand(IDM_STYLE_CUSTOM);
    startRealTestFromMenu();
    EXPECT_EQ(DisplayState, STATE_SPEED_TEST);
    EXPECT_EQ(loadedLines(), (std::vector<std::string>{"Hello there.", "Second line, typed as saved."}));
}

// ---------------------------------------------------------------------------
// Opened and saved with no edit, a file comes back as it was, but for its
// line ends, which become CR LF.

struct RoundTrip {
    const char* name;
    std::string file;
    std::string saved;
};

class CustomRoundTrip : public CustomEditor, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(CustomRoundTrip, SavedWithNoEditGivesTheFileBack) {
    writeText(CUSTOM_FILE, GetParam().file);
    edit([](DialogDriver& d) { save(d); });
    EXPECT_EQ(readText(CUSTOM_FILE), GetParam().saved);
    // A warning at reading or writing would add a box, so the count also shows that none of these
    // files is reported as cut or damaged.
    EXPECT_TRUE(headless::messageBoxes().size() == 1u);  // only "Are you sure?"
}

// CR CR LF in a file is also the mark of a soft break in the control, yet it must come back as one
// line end and not join the two lines. A lone CR and a lone LF each end a line, two LFs in a row
// keep their blank line, and no line end is added after a last line that had none.
INSTANTIATE_TEST_SUITE_P(
    Files, CustomRoundTrip,
    ::testing::Values(RoundTrip{"CrLf", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
                      RoundTrip{"CrCrLfKeepsTheLinesApart", "one\r\r\ntwo", "one\r\ntwo"},
                      RoundTrip{"LoneCrEndsALine", "one\rtwo\r", "one\r\ntwo\r\n"},
                      RoundTrip{"LfBecomesCrLf", "one\ntwo\n\nthree", "one\r\ntwo\r\n\r\nthree"},
                      RoundTrip{"TabsAndHighBytes", "a\tb \xE9\x7F\r\n", "a\tb \xE9\x7F\r\n"},
                      RoundTrip{"SpacesBeforeLineEnds", "Dear Sir,  \r\nThanks. \r\n", "Dear Sir,  \r\nThanks. \r\n"},
                      RoundTrip{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST_F(CustomEditor, AZeroByteIsShownAsABlankAndSaysSo) {
    // The length is given because a string made from the bare literal would stop at the zero byte:
    // 4 + 1 + 9 = 14.
    writeText(CUSTOM_FILE, std::string("kept\0also kept", 14));
    headless::answerMessageBox(IDOK);
    std::string shown;
    edit([&shown](DialogDriver& d) {
        shown = d.text(ID_CUSTOM_EDIT);
        cancelEdit(d);
    });
    ASSERT_FALSE(messageTexts().empty());
    EXPECT_EQ(messageTexts()[0], "File custom.kvx holds zero bytes; they are shown as blanks.");
    EXPECT_EQ(shown, "kept also kept");
}

TEST_F(CustomEditor, LineEndsThatGrowPastTheBufferAreCutAndSaid) {
    // The file has 3333 lines of three bytes, 9999 in all, which fits as it stands. With CR LF
    // each line takes four bytes, 13332 together, so it only gets too long while it is being
    // converted.
    std::string file;
    while (file.size() < 9999) file += "ab\n";
    file.resize(9999);
    writeText(CUSTOM_FILE, file);
    headless::answerMessageBox(IDOK);
    std::string shown;
    edit([&shown](DialogDriver& d) {
        shown = d.text(ID_CUSTOM_EDIT);
        cancelEdit(d);
    });
    EXPECT_EQ(messageTexts()[0], "File too big, truncating to 9999 characters.");
    EXPECT_LE(shown.size(), 9999u);
    // The numbers are chosen so that this matters: 2499 lines of four bytes make 9996, and the
    // next three, "ab" and a CR, reach 9999 exactly. A plain cut there would leave the CR without
    // its LF.
    EXPECT_NE(shown.back(), '\r');  // never cut inside a line end
    EXPECT_EQ(readText(CUSTOM_FILE), file);
}

// ---------------------------------------------------------------------------
// Whatever the folder holds, the save writes only a file of its own.

TEST_F(CustomEditor, ALeftoverLinkUnderTheNewNameIsNeverFollowed) {
    writeText("@@BOB001", "Bob's history");
    writeText(CUSTOM_FILE, "old");
    // The link has the very name the save wants for its new file and points at a student's file.
    // Writing through it would replace Bob's history with the custom text.
    ASSERT_EQ(symlink("@@BOB001", FIRST_NEW_FILE), 0);
    saveText("new text");
    EXPECT_EQ(readText("@@BOB001"), "Bob's history");
    EXPECT_EQ(readText(CUSTOM_FILE), "new text");
    struct stat info {};
    // lstat looks at the name itself and does not follow a link, so this shows that custom.kvx is
    // a real file and not the old link moved into its place.
    ASSERT_EQ(lstat(CUSTOM_FILE, &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST_F(CustomEditor, ALeftoverFolderUnderTheNewNameDoesNotBlockTheSave) {
    writeText(CUSTOM_FILE, "old");
    // A folder cannot be opened for writing as a file, so the save has to get past this name in
    // some way.
    ASSERT_EQ(mkdir(FIRST_NEW_FILE, 0755), 0);
    saveText("new text");
    EXPECT_EQ(readText(CUSTOM_FILE), "new text");
    // The one box is the confirmation, so the user hears nothing about the leftover folder.
    EXPECT_EQ(messageTexts().size(), 1u);
}

TEST_F(CustomEditor, TheSavedFileKeepsThePermissionsOfTheOldOne) {
    writeText(CUSTOM_FILE, "old");
    // The mode is set outright, so the test does not depend on the umask it runs under. The save
    // puts a new file in the old one's place, and that file would have its own permissions if the
    // old ones were not carried over.
    ASSERT_EQ(chmod(CUSTOM_FILE, 0640), 0);
    saveText("new text");
    struct stat info {};
    ASSERT_EQ(stat(CUSTOM_FILE, &info), 0);
    // The mask removes the file type from the mode and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(CustomEditor, AReadOnlyFileIsReportedAndLeftAsItWas) {
    writeText(CUSTOM_FILE, "old");
    // Replacing a file by renaming needs write permission for the folder and not for the file, so
    // the rename alone would not stop at a read-only file. The save has to respect the file's own
    // mode.
    ASSERT_EQ(chmod(CUSTOM_FILE, 0444), 0);
    edit([](DialogDriver& d) {
        d.setText(ID_CUSTOM_EDIT, "new text");
        headless::answerMessageBox(IDOK);  // Are you sure?
        headless::answerMessageBox(IDOK);  // the error
        d.click(IDOK);
        EXPECT_TRUE(d.isOpen());
        cancelEdit(d);
    });
    ASSERT_GE(messageTexts().size(), 2u);
    EXPECT_EQ(messageTexts()[1], "Error opening file custom.kvx");
    EXPECT_EQ(readText(CUSTOM_FILE), "old");
    struct stat info {};
    ASSERT_EQ(stat(CUSTOM_FILE, &info), 0);
    // The mode is checked as well as the text, since a save that made the file writable for a
    // while would have to put this back.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}
