// The history display on the Qt offscreen platform with the real program:
// the dialog at its template size with its caption and scroll bar, the
// heading on line 0 and the rows from line 2 on, and a page down that moves
// the rows but never the heading. The dialog is saved as historydialog.png
// and, paged down, as historydialog-paged.png.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "engine/context.h"
#include "platform/qt/qttesting.h"
#include "students/historyview.h"
#include "students/studentfile.h"
#include "students/studentmenus.h"
#include "tests/support/student_bytes.h"

namespace {

QRgb at(const QImage& image, int x, int y) {
    qreal ratio = image.devicePixelRatio();
    return image.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
}

// Pixels darker than the background in the band of rows [top, bottom).
int inkIn(const QImage& image, int top, int bottom, int width) {
    int pixels = 0;
    for (int y = top; y < bottom; y++)
        for (int x = 0; x < width; x++)
            if (std::min({qRed(at(image, x, y)), qGreen(at(image, x, y)), qBlue(at(image, x, y))}) < 160) pixels++;
    return pixels;
}

QImage band(const QImage& image, int top, int bottom) {
    qreal ratio = image.devicePixelRatio();
    return image.copy(0, static_cast<int>(top * ratio), image.width(), static_cast<int>((bottom - top) * ratio));
}

void writeBob() {
    std::string bytes = bobWithThirtyLessonsBytes();
    std::ofstream("@@BOB001", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(HistoryDialogQt, LaysOutTheRowsBelowAFixedHeading) {
    std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "klavio-historydialog-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    setenv("TZ", "UTC", 1);
    writeBob();

    QImage before, after, grabbed;
    QSize clientSize;
    std::string caption;
    bool scrollBarShown = false, okHidden = false;
    int barMaximum = -1, topAfter = -1;

    qttesting::onIdle([&] {
        openFile("@@BOB001", &StudentFileRef, OF_EXIST);
        studentOpen = 1;
        updateStudentMenus();
        qttesting::onDialogShown("HistoryDLG", [&](QWidget* widget, Window* dialog) {
            caption = widget->windowTitle().toStdString();
            clientSize = qttesting::clientWidget(dialog)->size();
            for (QScrollBar* bar : widget->findChildren<QScrollBar*>())
                if (bar->orientation() == Qt::Vertical && bar->isVisible()) {
                    scrollBarShown = true;
                    barMaximum = bar->maximum();
                }
            QWidget* ok = qttesting::controlWidget(dialog, IDOK);
            okHidden = ok && !ok->isVisible();
            before = qttesting::keptImage(dialog);
            grabbed = widget->grab().toImage();
            sendMessage(dialog, WM_VSCROLL, SB_PAGEDOWN, 0);
            qttesting::pumpUntilIdle();
            topAfter = historyView.topRow;
            after = qttesting::keptImage(dialog);
            widget->grab().toImage().save("historydialog-paged.png");
            postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        postMessage(mainWindow, WM_COMMAND, 3450, 0);
        qttesting::onIdle([] {
            studentOpen = 0;  // nothing to save on closing
            postMessage(mainWindow, WM_CLOSE, 0, 0);
        });
    });
    klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);
    std::filesystem::current_path(home);
    grabbed.save("historydialog.png");
    std::filesystem::rename(folder / "historydialog-paged.png", "historydialog-paged.png");
    std::filesystem::remove_all(folder);

    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(caption, "Bob's History");
    EXPECT_TRUE(scrollBarShown);
    EXPECT_EQ(barMaximum, 30);
    EXPECT_TRUE(okHidden);
    EXPECT_EQ(topAfter, 11);
    // The template is 169 x 131 dialog units; the client is that less the
    // frame and caption, so it is at least most of it.
    int32_t units = getDialogBaseUnits();
    EXPECT_GT(clientSize.height(), 131 * highWord(units) / 8 * 3 / 4);
    EXPECT_GT(clientSize.width(), 169 * lowWord(units) / 4 * 3 / 4);

    const int line = lineHeight;
    const int width = clientSize.width();
    const int rows = clientSize.height() / line - 2;
    ASSERT_GT(rows, 8);
    // Heading on line 0, line 1 empty, a row of text on every line after.
    EXPECT_GT(inkIn(before, 0, line, width), 50);
    EXPECT_EQ(inkIn(before, line, 2 * line, width), 0);
    for (int row = 0; row < rows; ++row) EXPECT_GT(inkIn(before, (row + 2) * line, (row + 3) * line, width), 20) << row;
    // A page down keeps the heading where it was and shows other rows.
    EXPECT_EQ(band(after, 0, 2 * line), band(before, 0, 2 * line));
    EXPECT_NE(band(after, 2 * line, 3 * line), band(before, 2 * line, 3 * line));
    EXPECT_EQ(historyView.buffer, nullptr);
}

}  // namespace
