// The results display: newest record first under the header, the scroll
// bar from 12 records on, line, page and thumb scrolling to recordCount,
// only the rows inside the painted area drawn, and damaged logs.
#include <gtest/gtest.h>

#include "engine/context.h"
#include "speedtest/resultsview.h"
#include "tests/speedtest/speed_fixture.h"

namespace {

// The text of record k as drawn (without its LF).
std::string rowText(int k) { return "General\t" + std::to_string(k) + "\t100%\t  Jan 01 2000 00:00  S" + std::to_string(k); }

// Records are laid out oldest first, as record 0 takes the start of the log. The LF belongs to the
// record, and zeros fill the rest: in an 80-byte record, record 0 has 38 characters of text and
// one LF, so 41 zeros follow. The text with its LF must not be longer than RESULTS_RECORD_SIZE, or
// the unsigned subtraction wraps.
std::string logOf(int count) {
    std::string log;
    for (int k = 0; k < count; k++) {
        std::string text = rowText(k) + "\n";
        log += text + std::string(RESULTS_RECORD_SIZE - text.size(), '\0');
    }
    return log;
}

struct Row {
    int y;
    std::string text;
};

// The record rows drawn by the last paint of the dialog.
std::vector<Row> rowsOfLastPaint(Window* dialog) {
    std::vector<Row> rows;
    // The draw list holds the operations of earlier paints too, so the current paint count picks
    // out the last one.
    int last = headless::paintCount(dialog);
    for (const headless::DrawOp& op : headless::drawOps(dialog))
        if (op.paintNumber == last && op.op == headless::Op::TabbedText) rows.push_back({op.y, op.text});
    return rows;
}

// Unlike rowsOfLastPaint, this takes the scrolls of the whole draw list. A test that counts the
// scrolls of one step has to call clearDrawOps() before it.
std::vector<headless::DrawOp> scrollsOf(Window* dialog) {
    std::vector<headless::DrawOp> scrolls;
    for (const headless::DrawOp& op : headless::drawOps(dialog))
        if (op.op == headless::Op::Scroll) scrolls.push_back(op);
    return scrolls;
}

// Screen rows are counted from 0 at the top of the window. The header starts on row 0 and the
// first record is on row 2.
int rowY(int screenRow) { return screenRow * lineHeight; }

}  // namespace

class ResultsDisplay : public SpeedTest {
protected:
    // Opens the display, runs the script on it, then closes it with Esc.
    static void show(const std::function<void(headless::DialogDriver&)>& script) {
        // The script must be registered before the command is chosen, because the command opens
        // the dialog that runs it.
        headless::onDialog("ResultsDLG", [script](headless::DialogDriver& d) {
            script(d);
            d.pressEscape();
        });
        headless::chooseCommand(IDM_RESULTS_DISPLAY);
    }
};

TEST_F(ResultsDisplay, EmptyMissingOrPartialLogSaysNoTestsYet) {
    // "none" is a marker for a missing file and is never written. It has to come first, since the
    // later turns leave a file behind. The last log has 15 bytes, less than one record, and so
    // counts as none.
    for (const char* log : {"none", "", "General\t40\t100%"}) {
        SCOPED_TRACE(log);
        if (std::string(log) != "none") writeText(RESULTS_FILE, log);
        show([](headless::DialogDriver& d) {
            d.repaint();
            EXPECT_EQ(headless::textsDrawn(d.window()).back(), NO_RESULTS_TEXT);
            // Starting from -1 shows that the call really filled in the values, as 0 is the
            // expected maximum.
            int minimum = -1, maximum = -1;
            d.scrollRange(&minimum, &maximum);
            EXPECT_EQ(maximum, 0);
        });
        // A missing log is a normal state before the first test, not an error to report.
        EXPECT_TRUE(headless::messageBoxes().empty());
    }
}

TEST_F(ResultsDisplay, ThreeRecordsShowNewestOnTheThirdRowUnderTheHeader) {
    writeText(RESULTS_FILE, logOf(3));
    show([](headless::DialogDriver& d) {
        d.repaint();
        int last = headless::paintCount(d.window());
        bool header = false;
        for (const headless::DrawOp& op : headless::drawOps(d.window())) {
            // Operations of earlier paints are skipped, so that the header must come from the same
            // paint as the rows.
            if (op.paintNumber != last) continue;
            if (op.op == headless::Op::Text && op.text == RESULTS_HEADER && op.x == 0 && op.y == 0) header = true;
            if (op.op == headless::Op::TabbedText) {
                EXPECT_EQ(op.x, 0);
                EXPECT_EQ(op.tabStops, (std::vector<int>{65, 100, 145}));
            }
        }
        EXPECT_TRUE(header);
        std::vector<Row> rows = rowsOfLastPaint(d.window());
        ASSERT_EQ(rows.size(), 3u);
        // Records 2, 1 and 0 take screen rows 2, 3 and 4.
        EXPECT_EQ(rows[0].y, rowY(2));
        EXPECT_EQ(rows[0].text, rowText(2));
        EXPECT_EQ(rows[2].y, rowY(4));
        EXPECT_EQ(rows[2].text, rowText(0));
    });
}

TEST_F(ResultsDisplay, ScrollBarAppearsFromTwelveRecords) {
    // These counts lie on both sides of the limit. With a bar, the range runs to the record count
    // itself, so 12 records give 0 to 12.
    for (int count : {11, 12}) {
        writeText(RESULTS_FILE, logOf(count));
        show([count](headless::DialogDriver& d) {
            int minimum = -1, maximum = -1;
            d.scrollRange(&minimum, &maximum);
            EXPECT_EQ(minimum, 0);
            EXPECT_EQ(maximum, count == 12 ? 12 : 0) << count;
        });
    }
}

TEST_F(ResultsDisplay, PagesOfElevenRunDownToTheRecordCount) {
    writeText(RESULTS_FILE, logOf(30));
    show([](headless::DialogDriver& d) {
        // The third page would end at 33 and is cut to 30, the record count. The first row shows
        // record 29 - top: 18 after one page and 7 after two.
        for (int expectedTop : {11, 22, 30}) {
            d.scroll(SB_PAGEDOWN);
            EXPECT_EQ(d.scrollPos(), expectedTop);
            d.repaint();
            std::vector<Row> rows = rowsOfLastPaint(d.window());
            if (expectedTop == 30) {
                EXPECT_TRUE(rows.empty());  // the header alone
            } else {
                ASSERT_FALSE(rows.empty());
                EXPECT_EQ(rows[0].y, rowY(2));
                EXPECT_EQ(rows[0].text, rowText(29 - expectedTop));
            }
        }
        std::vector<headless::DrawOp> scrolls = scrollsOf(d.window());
        ASSERT_EQ(scrolls.size(), 3u);
        EXPECT_EQ(scrolls[0].y2, -11 * lineHeight);
        // The last page moves the rows by the distance left, 30 - 22 = 8 lines, not by a full
        // page. Negative distances move them up.
        EXPECT_EQ(scrolls[2].y2, -8 * lineHeight);
        d.scroll(SB_PAGEUP);
        // A page up goes back a full 11 lines from the end: 30 - 11 = 19.
        EXPECT_EQ(d.scrollPos(), 19);
    });
}

TEST_F(ResultsDisplay, ScrollingPastEitherEndChangesNothing) {
    writeText(RESULTS_FILE, logOf(15));
    show([](headless::DialogDriver& d) {
        d.scroll(SB_LINEUP);
        d.scroll(SB_PAGEUP);
        EXPECT_EQ(d.scrollPos(), 0);
        EXPECT_TRUE(scrollsOf(d.window()).empty());
        d.scroll(SB_THUMBPOSITION, 15);
        // The jump to the end records a scroll of its own, which would spoil the check for an
        // empty list below.
        headless::clearDrawOps();
        d.scroll(SB_LINEDOWN);
        d.scroll(SB_PAGEDOWN);
        EXPECT_EQ(d.scrollPos(), 15);
        EXPECT_TRUE(scrollsOf(d.window()).empty());
    });
}

TEST_F(ResultsDisplay, RowsFollowTheThumbOnlyWhenItIsReleased) {
    writeText(RESULTS_FILE, logOf(20));
    show([](headless::DialogDriver& d) {
        // Dragging reports positions while the button is down. They must not move the rows; the
        // final SB_THUMBPOSITION moves them all 7 lines in one scroll.
        d.scroll(SB_THUMBTRACK, 7);
        EXPECT_TRUE(scrollsOf(d.window()).empty());
        d.scroll(SB_THUMBPOSITION, 7);
        EXPECT_EQ(d.scrollPos(), 7);
        std::vector<headless::DrawOp> scrolls = scrollsOf(d.window());
        ASSERT_EQ(scrolls.size(), 1u);
        EXPECT_EQ(scrolls[0].y2, -7 * lineHeight);
        d.repaint();
        // The newest record is 19, so position 7 puts record 19 - 7 = 12 on top.
        EXPECT_EQ(rowsOfLastPaint(d.window())[0].text, rowText(12));
    });
}

TEST_F(ResultsDisplay, ThousandRecordsShowNewestFirstAndOldestLast) {
    writeText(RESULTS_FILE, logOf(1000));
    show([](headless::DialogDriver& d) {
        d.repaint();
        EXPECT_EQ(rowsOfLastPaint(d.window())[0].text, rowText(999));
        // Position 999 leaves one record below the header, the oldest: 999 - 999 = 0.
        d.scroll(SB_THUMBPOSITION, 999);
        d.repaint();
        std::vector<Row> rows = rowsOfLastPaint(d.window());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].text, rowText(0));
    });
}

TEST_F(ResultsDisplay, LogBeyondSixteenBitsStillCountsAndScrolls) {
    // 40000 is above 32767, the largest signed 16-bit value, so a count or a scroll position kept
    // in 16 bits would fail here.
    writeText(RESULTS_FILE, logOf(40000));
    show([](headless::DialogDriver& d) {
        int minimum = -1, maximum = -1;
        d.scrollRange(&minimum, &maximum);
        EXPECT_EQ(maximum, 40000);
        d.repaint();
        EXPECT_EQ(rowsOfLastPaint(d.window())[0].text, rowText(39999));
        d.scroll(SB_THUMBPOSITION, 39990);
        d.repaint();
        // The top record is 39999 - 39990 = 9.
        EXPECT_EQ(rowsOfLastPaint(d.window())[0].text, rowText(9));
    });
}

TEST_F(ResultsDisplay, PaintAfterALineDownDrawsOnlyTheUncoveredRows) {
    writeText(RESULTS_FILE, logOf(100));
    show([](headless::DialogDriver& d) {
        d.repaint();
        size_t fullPaintRows = rowsOfLastPaint(d.window()).size();
        Rect client = d.clientRect();
        // The division rounds up, so a row cut off by the lower edge counts too, and the two rows
        // above the records are taken off. With a line height of 16 and a bottom of 200 this gives
        // 13 - 2 = 11.
        EXPECT_EQ(fullPaintRows, static_cast<size_t>((client.bottom + lineHeight - 1) / lineHeight - 2));
        d.scroll(SB_LINEDOWN);
        // pump() lets the paint caused by the scroll run. A call to repaint() would draw the whole
        // area again and hide what the scroll uncovered.
        headless::pump();
        std::vector<Row> rows = rowsOfLastPaint(d.window());
        ASSERT_FALSE(rows.empty());
        // Moving up by one line uncovers one line height, which can touch two rows when the lower
        // edge cuts through a row.
        EXPECT_LE(rows.size(), 2u);
        int last = headless::paintCount(d.window());
        for (const headless::DrawOp& op : headless::drawOps(d.window()))
            if (op.paintNumber == last && op.op == headless::Op::TabbedText) {
                EXPECT_TRUE(op.visible) << op.text;
            }
    });
}

TEST_F(ResultsDisplay, EachOpeningStartsAtTheNewestRecord) {
    writeText(RESULTS_FILE, logOf(40));
    show([](headless::DialogDriver& d) {
        for (int i = 0; i < 5; i++) d.scroll(SB_LINEDOWN);
        EXPECT_EQ(d.scrollPos(), 5);
    });
    // The five scrolls of the first opening would otherwise be counted with the single one
    // expected below.
    headless::clearDrawOps();
    show([](headless::DialogDriver& d) {
        EXPECT_EQ(d.scrollPos(), 0);
        d.repaint();
        EXPECT_EQ(rowsOfLastPaint(d.window())[0].text, rowText(39));
        d.scroll(SB_LINEDOWN);
        std::vector<headless::DrawOp> scrolls = scrollsOf(d.window());
        ASSERT_EQ(scrolls.size(), 1u);
        EXPECT_EQ(scrolls[0].y2, -lineHeight);
        EXPECT_EQ(scrolls[0].y, 2 * lineHeight);  // the header stays in place
    });
}

TEST_F(ResultsDisplay, DamagedRecordsAreShownWithinTheirEightyBytes) {
    // The oldest record is 80 letters with neither LF nor zero, so its text must end at the record
    // size. The next is all zeros, and the newest is sound. On screen they take rows 4, 3 and 2 in
    // that order.
    std::string log = std::string(80, 'A') + std::string(80, '\0') + logOf(1);
    writeText(RESULTS_FILE, log);
    show([](headless::DialogDriver& d) {
        d.repaint();
        std::vector<Row> rows = rowsOfLastPaint(d.window());
        // The empty record keeps its row, blank.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].y, rowY(2));
        EXPECT_EQ(rows[0].text, rowText(0));
        EXPECT_EQ(rows[1].y, rowY(4));
        EXPECT_EQ(rows[1].text, std::string(80, 'A'));
    });
}

TEST_F(ResultsDisplay, LogThatCannotBeOpenedForAPaintIsReportedEachTime) {
    writeText(RESULTS_FILE, logOf(3));
    show([](headless::DialogDriver& d) {
        headless::clearMessageBoxes();
        // The failure is set up inside the script, after the dialog has opened, so that it hits
        // the paint and not the opening. The answer to the message box must also be waiting before
        // repaint() runs.
        headless::failOpen(RESULTS_FILE);
        headless::answerMessageBox(IDOK);
        d.repaint();
        ASSERT_EQ(headless::messageBoxes().size(), 1u);
        EXPECT_EQ(headless::messageBoxes()[0].text, "Error opening file RESULTS");
        EXPECT_FALSE(headless::messageBoxes()[0].captionGiven);
        EXPECT_EQ(headless::messageBoxes()[0].ownerName, "");
        int last = headless::paintCount(d.window());
        // A paint that cannot read the log draws no text at all, not even the header.
        for (const headless::DrawOp& op : headless::drawOps(d.window()))
            EXPECT_FALSE(op.paintNumber == last && (op.op == headless::Op::Text || op.op == headless::Op::TabbedText));
    });
}
