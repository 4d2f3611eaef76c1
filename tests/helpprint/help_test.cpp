// The help topic reader against small help files that each show one rule
// (the key as a substring, the joining of lines, the end of a topic, the
// 2,047-character limit), its error messages, and the delivered help text.
#include <string>
#include <vector>

#include "helpprint/help.h"
#include "resources/controlids.h"
#include "tests/support/klavio_test.h"

namespace {

using HelpTopics = KlavioTest;

const uint16_t HELP_BOX = MB_OK | MB_ICONINFORMATION;
const uint16_t WARNING_BOX = MB_OK | MB_ICONEXCLAMATION;

// Shows key from the given help file; returns the boxes that came up.
std::vector<headless::MessageBoxRecord> showFrom(const std::string& helpFile, const char* key) {
    klaviotest::writeFileBytes("klavio.hlp", helpFile);
    headless::clearMessageBoxes();
    headless::answerMessageBox(IDOK);
    showHelpTopic(nullptr, key);
    std::vector<headless::MessageBoxRecord> boxes = headless::messageBoxes();
    headless::clearMessageBoxes();
    return boxes;
}

struct TopicCase {
    const char* name;
    std::string file;
    const char* key;
    std::string text;  // the Help box's text; empty: no box at all
};

void PrintTo(const TopicCase& c, std::ostream* out) { *out << c.name; }

class TopicText : public KlavioTest, public ::testing::WithParamInterface<TopicCase> {};

TEST_P(TopicText, JoinsTheLinesOfTheTopic) {
    const TopicCase& c = GetParam();
    std::vector<headless::MessageBoxRecord> boxes = showFrom(c.file, c.key);
    if (c.text.empty()) {
        EXPECT_TRUE(boxes.empty()) << boxes.front().text;
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, "Help");
    EXPECT_TRUE(boxes[0].captionGiven);
    EXPECT_EQ(boxes[0].flags, HELP_BOX);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TopicText,
    ::testing::Values(
        TopicCase{"ParagraphsAsInTheExample", "@k\nOne\ntwo\n\nThree\n@z\n", "@k", "One two \n\nThree "},
        TopicCase{"CrLfLinesJoinTheSameWay", "@k\r\nOne\r\ntwo\r\n\r\nThree\r\n@z\r\n", "@k", "One two \n\nThree "},
        TopicCase{"TwoEmptyLinesGiveFourLineFeeds", "@k\none\n\n\ntwo\n@z\n", "@k", "one \n\n\n\ntwo "},
        TopicCase{"KeyAnywhereInTheLineAndTheLineNotShown", "intro\n== @k title ==\ntext\n@z\n", "@k", "text "},
        TopicCase{"FirstLineHoldingTheKeyAsASubstringWins", "@speedy\nfast\n@speed\nslow\n", "@speed", "fast "},
        TopicCase{"LastTopicRunsToTheEndOfTheFile", "@a\nnot this\n@last\nx\ny", "@last", "x y"},
        TopicCase{"AtSignInTheTextEndsTheTopic", "@k\nwrite to\nme@example.org\nfor more\n", "@k", "write to "},
        TopicCase{"CtrlZEndsTheFile", "@k\nshown\n\x1Ahidden\n", "@k", "shown "},
        TopicCase{"OneCharacterLines", "@k\na\nb", "@k", "a b"},
        TopicCase{"TopicFollowedByATopicShowsNothing", "@k\n@next\ntext of next\n", "@k", ""},
        TopicCase{"TopicOfOnlyAtSignsShowsNothing", "@k\nuser@host\n", "@k", ""},
        TopicCase{"TopicAtTheEndWithNothingAfterIt", "@a\ntext\n@k", "@k", ""}),
    [](const ::testing::TestParamInfo<TopicCase>& info) { return std::string(info.param.name); });

TEST_F(HelpTopics, ErrorsAreWarningsOwnedByTheCaller) {
    struct Case {
        const char* file;  // null: no help file
        const char* key;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "@speed", "Error opening file klavio.hlp"},
        {"@Speed\nUpper case key\n", "@speed", "Error - can't find topic in help file."},
        {"@speed\nonly this\n", "@game", "Error - can't find topic in help file."},
        {"", "@game", "Error - can't find topic in help file."},
    };
    ASSERT_TRUE(headless::startProgram());
    Window* owner = headless::mainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.file) {
            klaviotest::writeFileBytes("klavio.hlp", c.file);
        } else {
            std::remove("klavio.hlp");
        }
        headless::clearMessageBoxes();
        headless::answerMessageBox(IDOK);
        showHelpTopic(owner, c.key);
        ASSERT_EQ(headless::messageBoxes().size(), 1u);
        const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
        EXPECT_EQ(box.text, c.message);
        EXPECT_FALSE(box.captionGiven);
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.flags, WARNING_BOX);
        EXPECT_EQ(box.owner, owner);
    }
}

TEST_F(HelpTopics, TheSearchLooksAtLongLinesInPiecesOf2047) {
    // A key starting right after the first 2,047 characters lies whole in the second piece.
    std::string whole = std::string(2047, 'a') + "@find\ntext\n";
    EXPECT_EQ(showFrom(whole, "@find").at(0).text, "text ");

    // A key across the boundary of two pieces is in neither.
    std::string split = std::string(2045, 'a') + "@find\ntext\n";
    std::vector<headless::MessageBoxRecord> boxes = showFrom(split, "@find");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error - can't find topic in help file.");
}

TEST_F(HelpTopics, ALongTopicIsCutAt2047Characters) {
    // 30 lines of 99 characters and their line ends: 3,000 characters joined.
    std::string file = "@k\n";
    std::string expected;
    for (int i = 0; i < 30; ++i) {
        std::string line(99, static_cast<char>('a' + i % 26));
        file += line + "\n";
        expected += line + " ";
    }
    file += "@z\n";
    std::vector<headless::MessageBoxRecord> boxes = showFrom(file, "@k");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, expected.substr(0, HELP_BUFFER_SIZE - 1));
}

TEST_F(HelpTopics, AParagraphBreakThatNoLongerFitsEndsTheText) {
    // 2,046 characters joined, then an empty line: its two LF would need 2,048.
    std::string file = "@k\n" + std::string(2045, 'x') + "\n\nafter\n";
    std::vector<headless::MessageBoxRecord> boxes = showFrom(file, "@k");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string(2045, 'x') + " ");

    // One character less and the break fits exactly, with nothing after it.
    file = "@k\n" + std::string(2044, 'x') + "\n\nafter\n";
    boxes = showFrom(file, "@k");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string(2044, 'x') + " \n\n");
}

TEST_F(HelpTopics, TheFileIsReadAfreshForEveryRequest) {
    EXPECT_EQ(showFrom("@k\nfirst\n", "@k").at(0).text, "first ");
    EXPECT_EQ(showFrom("@k\nsecond\n", "@k").at(0).text, "second ");
}

// ---------------------------------------------------------------------------
// The delivered help text.

const char* const KEYS[] = {"@general", "@speed", "@style",   "@results", "@custom",  "@tutorial", "@wpm",
                            "@screen",  "@lesson", "@history", "@game",    "@beeper", "@statusbar"};

TEST_F(HelpTopics, TheDeliveredHelpTextHasEveryTopicAndEachFits) {
    setDataFolder(KLAVIO_SOURCE_DIR "/data");  // found where Klavio is installed
    std::vector<std::string> texts;
    for (const char* key : KEYS) {
        SCOPED_TRACE(key);
        headless::clearMessageBoxes();
        headless::answerMessageBox(IDOK);
        showHelpTopic(nullptr, key);
        ASSERT_EQ(headless::messageBoxes().size(), 1u);
        const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
        EXPECT_EQ(box.caption, "Help");
        EXPECT_EQ(box.flags, HELP_BOX);
        // Cut at the limit would mean the topic is too long to show whole.
        EXPECT_GT(box.text.size(), 200u);
        EXPECT_LT(box.text.size(), static_cast<size_t>(HELP_BUFFER_SIZE - 1));
        EXPECT_EQ(box.text.find('@'), std::string::npos);
        texts.push_back(box.text);
    }
    // No key finds another topic's line first.
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) EXPECT_NE(texts[i], texts[j]) << KEYS[i] << " " << KEYS[j];
}

TEST_F(HelpTopics, HelpInADialogLeavesTheDialogOpen) {
    klaviotest::copyDataFile("klavio.hlp");
    ASSERT_TRUE(headless::startProgram());
    headless::clearMessageBoxes();
    bool stillOpen = false;
    headless::onDialog("SpeedDLG", [&](headless::DialogDriver& dialog) {
        headless::answerMessageBox(IDOK);
        dialog.click(ID_SPEED_HELP);
        stillOpen = dialog.isOpen();
        dialog.pressEscape();
    });
    headless::chooseCommand(2050);
    EXPECT_TRUE(stillOpen);
    ASSERT_FALSE(headless::messageBoxes().empty());
    const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
    EXPECT_EQ(box.caption, "Help");
    EXPECT_EQ(box.ownerName, "SpeedDLG");
    EXPECT_NE(box.text.find("Warm Up"), std::string::npos);
}

}  // namespace
