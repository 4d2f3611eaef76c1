// The history display: the caption, the heading and the rows drawn from the
// newest records, the scroll range and scrolling, paints limited to the
// area asked for, and the buffer given back however the dialog ends.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/context.h"
#include "students/historyview.h"
#include "students/studentfile.h"
#include "tests/students/students_fixture.h"

using namespace headless;

namespace {

// Drives the history display through the command that opens it and checks what it draws, how it
// scrolls and what it leaves behind. The helpers write a student file with a known number of
// records, open the student, register a script and then choose the command, so the script runs
// while the dialog is up. Drawing is judged from a recorded list of operations, which a script
// clears just before the repaint or scroll it wants to look at. The display keeps its state in the
// shared historyView, whose top row and buffer the tests read directly.
constexpr int32_t MARCH_5_2000_1407 = 952265220;

// The speed of a record is its index, so a drawn row tells which record it came from: with 30
// records the newest has speed 29 and the oldest 0. Lessons cycle through 0 to 7.
std::vector<Record> numberedRecords(int count) {
    std::vector<Record> records;
    for (int i = 0; i < count; ++i)
        records.push_back({static_cast<int16_t>(i % 8), static_cast<int16_t>(i), 90, MARCH_5_2000_1407});
    return records;
}

// The speed of each row drawn (the second field), in drawing order.
std::vector<int> rowSpeeds(Window* window) {
    std::vector<int> speeds;
    for (const DrawOp& op : drawOps(window)) {
        if (op.op != Op::TabbedText || !op.visible) continue;
        // The fields are parted by tabs and stoi stops at the next one, so a row of lesson 3,
        // speed 35 and accuracy 96% gives 35.
        size_t tab = op.text.find('\t');
        speeds.push_back(std::stoi(op.text.substr(tab + 1)));
    }
    return speeds;
}

std::vector<DrawOp> scrollOps(Window* window) {
    std::vector<DrawOp> scrolls;
    for (const DrawOp& op : drawOps(window))
        if (op.op == Op::Scroll) scrolls.push_back(op);
    return scrolls;
}

class HistoryTest : public StudentsTest {
protected:
    void openWithRecords(int count, const std::string& name = "Bob") {
        // The file name stays the same whatever the student is called; the name that counts is the
        // one in the header. Opening shows a report box, so the list is emptied afterwards to let
        // a test see just the boxes that follow.
        writeFileBytes("@@BOB001", historyBytes(name, {}, numberedRecords(count)));
        openStudent(name);
        clearMessageBoxes();
    }
    void showHistory(DialogScript script) {
        onDialog("HistoryDLG", std::move(script));
        chooseCommand(3450);
    }
};

TEST_F(HistoryTest, NoRecordsShowsOnlyTheNotice) {
    openWithRecords(0);
    showHistory([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.caption(), "Bob's History");
        clearDrawOps();
        dialog.repaint();
        EXPECT_EQ(textsDrawn(dialog.window()), std::vector<std::string>{"No lessons have been completed yet."});
        int low = -1, high = -1;
        dialog.scrollRange(&low, &high);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 0);
        dialog.pressEnter();
    });
}

TEST_F(HistoryTest, CaptionTakesTheNameAsData) {
    // The percent signs would be expanded if the name were used as a format string, so it has to
    // reach the caption unchanged.
    openWithRecords(1, "50%s %d");
    showHistory([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.caption(), "50%s %d's History");
        dialog.pressEnter();
    });
}

TEST_F(HistoryTest, RowsAreNewestFirstWithTabsAndDate) {
    writeFileBytes("@@BOB001", historyBytes("Bob", {}, {{0, 12, 80, 946684800}, {2, 35, 96, MARCH_5_2000_1407}}));
    openStudent("Bob");
    showHistory([](DialogDriver& dialog) {
        clearDrawOps();
        dialog.repaint();
        std::vector<DrawOp> texts;
        for (const DrawOp& op : drawOps(dialog.window()))
            if (op.op == Op::Text || op.op == Op::TabbedText) texts.push_back(op);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0].op, Op::Text);
        EXPECT_EQ(texts[0].text, "Lesson Speed Accuracy   Date");
        EXPECT_EQ(texts[0].y, 0);
        EXPECT_EQ(texts[1].op, Op::TabbedText);
        // The stored lesson 2 is shown as 3, since lessons count from 0 in the file. The time is
        // 5580420 seconds after that of the other record, which is 64 days, 14 hours and 7 minutes
        // past midnight on January 1, giving March 5 in a leap year.
        EXPECT_EQ(texts[1].text, "3\t35\t96%\t  Mar 05 2000 14:07");
        EXPECT_EQ(texts[1].x, 0);
        EXPECT_EQ(texts[1].y, 2 * lineHeight);
        EXPECT_EQ(texts[1].tabStops, (std::vector<int>{55, 100, 145}));
        EXPECT_EQ(texts[1].font, FontKind::System);
        EXPECT_EQ(texts[2].text, "1\t12\t80%\t  Jan 01 2000 00:00");
        EXPECT_EQ(texts[2].y, 3 * lineHeight);
        dialog.pressEnter();
    });
}

// The upper end of the scroll range is 0 for 11 records but 12 for 12 and 30 for 30. It is the
// record count itself, not the count less a page, so the last position lies past the oldest
// record.
struct Range {
    int records;
    int high;
};
void PrintTo(const Range& p, std::ostream* out) { *out << p.records << " records"; }
class HistoryRangeTest : public HistoryTest, public ::testing::WithParamInterface<Range> {};

TEST_P(HistoryRangeTest, ScrollBarOnlyFromTwelveRecords) {
    openWithRecords(GetParam().records);
    int expected = GetParam().high;
    showHistory([expected](DialogDriver& dialog) {
        int low = -1, high = -1;
        dialog.scrollRange(&low, &high);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, expected);
        dialog.pressEnter();
    });
}
INSTANTIATE_TEST_SUITE_P(Counts, HistoryRangeTest, ::testing::Values(Range{11, 0}, Range{12, 12}, Range{30, 30}));

TEST_F(HistoryTest, ScrollingThirtyRecords) {
    openWithRecords(30);
    showHistory([](DialogDriver& dialog) {
        Window* window = dialog.window();
        Rect client = dialog.clientRect();
        clearDrawOps();
        dialog.scroll(SB_LINEUP);
        EXPECT_EQ(dialog.scrollPos(), 0);
        EXPECT_TRUE(scrollOps(window).empty());

        struct Step {
            uint16_t code;
            int thumb;
            int top;
            int rowsMoved;  // positive: rows move down
        };
        // Each step starts where the one before ended, so their order matters. A page is 11 rows:
        // 0, 11, 22, then 33 is held to 30, a move of just 8. Page up gives 19, the thumb dropped
        // at 5 moves the rows down by 19 - 5 = 14, and tracking it to 9 changes nothing.
        const Step steps[] = {
            {SB_PAGEDOWN, 0, 11, -11}, {SB_PAGEDOWN, 0, 22, -11}, {SB_PAGEDOWN, 0, 30, -8},
            {SB_LINEDOWN, 0, 30, 0},   {SB_PAGEUP, 0, 19, 11},    {SB_THUMBPOSITION, 5, 5, 14},
            {SB_THUMBTRACK, 9, 5, 0},  {SB_LINEUP, 0, 4, 1},      {SB_LINEDOWN, 0, 5, -1},
        };
        for (const Step& step : steps) {
            clearDrawOps();
            dialog.scroll(step.code, step.thumb);
            EXPECT_EQ(dialog.scrollPos(), step.top) << "code " << step.code;
            EXPECT_EQ(historyView.topRow, step.top);
            std::vector<DrawOp> scrolls = scrollOps(window);
            if (step.rowsMoved == 0) {
                EXPECT_TRUE(scrolls.empty()) << "code " << step.code;
                continue;
            }
            ASSERT_EQ(scrolls.size(), 1u) << "code " << step.code;
            EXPECT_EQ(scrolls[0].x2, 0);
            EXPECT_EQ(scrolls[0].y2, step.rowsMoved * lineHeight);
            // Only the area below the heading moves.
            EXPECT_EQ(scrolls[0].y, 2 * lineHeight);
            EXPECT_EQ(scrolls[0].bottom, client.bottom);
        }
        dialog.pressEnter();
    });
}

TEST_F(HistoryTest, PagingToTheEndLeavesOnlyTheHeading) {
    openWithRecords(30);
    showHistory([](DialogDriver& dialog) {
        for (int i = 0; i < 3; ++i) dialog.scroll(SB_PAGEDOWN);
        clearDrawOps();
        dialog.repaint();
        EXPECT_EQ(textsDrawn(dialog.window()), std::vector<std::string>{"Lesson Speed Accuracy   Date"});
        dialog.pressEnter();
    });
}

TEST_F(HistoryTest, TwelveHundredRecordsShowTheNewestThousand) {
    openWithRecords(1200);
    showHistory([](DialogDriver& dialog) {
        int low = -1, high = -1;
        dialog.scrollRange(&low, &high);
        EXPECT_EQ(high, 1000);
        clearDrawOps();
        dialog.repaint();
        ASSERT_FALSE(rowSpeeds(dialog.window()).empty());
        EXPECT_EQ(rowSpeeds(dialog.window()).front(), 1199);

        // Row 0 is record 1199, so row 999 is record 1199 - 999 = 200, the oldest of the thousand
        // kept, and nothing follows it.
        dialog.scroll(SB_THUMBPOSITION, 999);
        clearDrawOps();
        dialog.repaint();
        EXPECT_EQ(rowSpeeds(dialog.window()), std::vector<int>{200});

        // A thumb position past the end is held to the last row limit.
        dialog.scroll(SB_THUMBPOSITION, 0xFFFF);
        // Taken as a signed 16-bit number, 0xFFFF would be -1 and land at the top; here it has to
        // count as a large position.
        EXPECT_EQ(historyView.topRow, 1000);
        clearDrawOps();
        dialog.repaint();
        EXPECT_TRUE(rowSpeeds(dialog.window()).empty());
        dialog.pressEnter();
    });
}

TEST_F(HistoryTest, ReadHistoryTailCutsTheCapacityToWholeRecords) {
    openWithRecords(1200);
    std::string file = readFileBytes("@@BOB001");
    // Room for 1000 records of 10 bytes, with 5 bytes over. The filler shows whether those last 5
    // were touched.
    std::vector<char> buffer(10005, '\x7F');

    EXPECT_EQ(readHistoryTail(headless::mainWindow(), 10005, buffer.data()), 1000);
    EXPECT_EQ(std::string(buffer.data(), 10000), file.substr(file.size() - 10000));
    EXPECT_EQ(std::string(buffer.data() + 10000, 5), std::string(5, '\x7F'));
}

// The paint of a strip draws just the rows inside it, exactly as the full
// drawing would have put them there.
TEST_F(HistoryTest, PaintOfAStripDrawsOnlyTheRowsInIt) {
    openWithRecords(30);
    showHistory([](DialogDriver& dialog) {
        Window* window = dialog.window();
        // One line down makes the top row 1, so a strip drawn as if the display stood at the top
        // would show the wrong records.
        dialog.scroll(SB_LINEDOWN);
        Rect client = dialog.clientRect();
        Dc* dc = getDC(window);
        clearDrawOps();
        paintHistory(dc, &client);
        std::vector<DrawOp> full = drawOps(window);

        const Rect strips[] = {
            {0, 5 * lineHeight + 3, client.right, 7 * lineHeight + 1},
            {0, 0, client.right, lineHeight},
            {0, client.bottom - lineHeight, client.right, client.bottom},
        };
        for (const Rect& strip : strips) {
            clearDrawOps();
            paintHistory(dc, &strip);
            std::vector<std::pair<int, std::string>> drawn, expected;
            for (const DrawOp& op : drawOps(window)) drawn.emplace_back(op.y, op.text);
            for (const DrawOp& op : full)
                if (op.y < strip.bottom && op.y + lineHeight > strip.top) expected.emplace_back(op.y, op.text);
            EXPECT_EQ(drawn, expected) << "strip at " << strip.top;
            // Two empty lists would compare equal, so a strip that drew nothing is caught here.
            EXPECT_FALSE(drawn.empty());
        }
        releaseDC(window, dc);
        dialog.pressEnter();
    });
}

struct Ending {
    const char* label;
    void (*end)(DialogDriver&);
};
void PrintTo(const Ending& p, std::ostream* out) { *out << p.label; }
class HistoryEndingTest : public HistoryTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(HistoryEndingTest, ReleasesTheBuffer) {
    openWithRecords(5);
    auto end = GetParam().end;
    showHistory([end](DialogDriver& dialog) {
        // Seeing the buffer held while the dialog is open gives the null check afterwards its
        // meaning.
        EXPECT_NE(historyView.buffer, nullptr);
        end(dialog);
    });
    EXPECT_EQ(historyView.buffer, nullptr);
    EXPECT_EQ(activeDialog(), nullptr);
}
INSTANTIATE_TEST_SUITE_P(
    Ways, HistoryEndingTest,
    ::testing::Values(Ending{"Enter", [](DialogDriver& d) { d.pressEnter(); }},
                      Ending{"Escape", [](DialogDriver& d) { d.pressEscape(); }},
                      Ending{"CloseBox", [](DialogDriver& d) { d.close(); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.label); });

TEST_F(HistoryTest, NoMemoryIsReported) {
    openWithRecords(5);
    // The fault is armed after the student is open, so that opening does not use it up.
    failAllocation(1);
    answerMessageBox(IDOK);
    // No script: a dialog left open would fail the test.
    chooseCommand(3450);

    EXPECT_EQ(activeDialog(), nullptr);
    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{"Not enough memory is currently available for this function."});
    EXPECT_EQ(lastBox().flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(lastBox().ownerName, "HistoryDLG");
    EXPECT_EQ(historyView.buffer, nullptr);
}

// The records come in one read after the header's: cut short or failed, the
// display says so and shows nothing it did not read.
TEST_F(HistoryTest, ARecordReadThatFailsOrComesBackShortIsReported) {
    // In the short case five whole records do arrive, yet anything less than the 300 bytes of 30
    // records counts as an error, just like a read that fails outright.
    for (int fault = 0; fault < 2; ++fault) {
        SCOPED_TRACE(fault == 0 ? "short" : "failed");
        openWithRecords(30);
        if (fault == 0)
            failShortRead(2, 5 * LESSON_RECORD_SIZE);
        else
            failRead(2);
        answerMessageBox(IDOK);
        chooseCommand(3450);  // no script: the dialog must end by itself
        EXPECT_EQ(activeDialog(), nullptr);
        EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{"Error reading from history file."});
        EXPECT_EQ(lastBox().ownerName, "HistoryDLG");
        EXPECT_EQ(historyView.buffer, nullptr);
        clearFaults();
    }
}

TEST_F(HistoryTest, SecondOpeningStartsAtTheNewestRecord) {
    openWithRecords(30);
    showHistory([](DialogDriver& dialog) {
        dialog.scroll(SB_PAGEDOWN);
        dialog.scroll(SB_LINEDOWN);
        dialog.pressEscape();
    });
    // historyView outlives the dialog, and the first showing left its top row at 11 + 1 = 12, so
    // opening again has to set it back to 0.
    showHistory([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.scrollPos(), 0);
        clearDrawOps();
        dialog.repaint();
        ASSERT_FALSE(rowSpeeds(dialog.window()).empty());
        EXPECT_EQ(rowSpeeds(dialog.window()).front(), 29);
        clearDrawOps();
        dialog.scroll(SB_PAGEDOWN);
        ASSERT_EQ(scrollOps(dialog.window()).size(), 1u);
        // The distance is the old top less the new one, 0 - 11. A stale 12 mixed with the new 11
        // would give 1 instead.
        EXPECT_EQ(scrollOps(dialog.window())[0].y2, -11 * lineHeight);
        dialog.pressEnter();
    });
}

}  // namespace
