// The contract's driver on the headless backend: input through the harness,
// and what a window shows replayed from its record of fills, erases and
// scrolls (the backend keeps operations, not pixels).
#include <map>

#include "platform/headless/harness.h"
#include "tests/contract/contract.h"

// Runs the TEST_P cases of Contract linked into this program, once with the parameter "headless".
INSTANTIATE_TEST_SUITE_P(Headless, Contract, ::testing::Values("headless"));

namespace contract {

const char* backendName() { return "headless"; }

void resetBackend() {
    // Turns what the harness reports into GoogleTest failures. They are not fatal, so the case
    // runs on. The handler is in place before the reset, so a failure reported during it counts
    // too.
    headless::setFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    headless::reset();
}

void pump() { headless::pump(); }

// Characters and other keys take different ways into the harness. 'S' without Control is typed as
// 's' (83 - 65 + 97 = 115), digits and the space as they are; VK_ESCAPE, VK_DOWN or Control with a
// letter go on as virtual keys.
void pressKey(uint16_t virtualKey, bool control) {
    bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
    bool digit = virtualKey >= '0' && virtualKey <= '9';
    if (!control && (letter || digit || virtualKey == ' ')) {
        headless::typeChar(static_cast<unsigned char>(letter ? virtualKey - 'A' + 'a' : virtualKey));
        return;
    }
    headless::pressKey(virtualKey, control);
}

void typeText(const char* text) { headless::typeText(text); }

void pressKeyAt(int position, int character, LParam state) { headless::typeKeyAt(position, character, state); }

void useAccelerators(Window* window, AccelTable* table) { headless::setMainLoopAccelerators(window, table); }

void tapAlt() {}

void openMenuAndEscape(char) {}

// The letters are ignored, so a case with the wrong ones still gets its command here.
void chooseByMenuKeys(char, char, uint16_t command) { headless::chooseCommand(command); }

void whenDialogShown(const char* templateName, std::function<void(Window* dialog)> act) {
    // act is copied into the handler, which runs after this function has returned. Locals that act
    // itself captured by reference must still exist when the dialog opens.
    headless::onDialog(templateName, [act](headless::DialogDriver& driver) { act(driver.window()); });
}

void answerNextMessageBox(int button) { headless::answerMessageBox(button); }

// Starts with a client area in the window colour, replays the recorded operations in order and
// reads one pixel of the result. The whole record is replayed on every call. A point outside the
// client area gives 0.
Colour shownPixel(Window* window, int x, int y) {
    Rect client;
    getClientRect(window, &client);
    int width = client.right, height = client.bottom;
    // Also keeps an empty client area from reaching the allocation below, since no point lies
    // inside it.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    std::vector<Colour> pixels(static_cast<size_t>(width * height), getSysColour(COLOR_WINDOW));
    // Right and bottom are exclusive, and the area is cut to the client area so that the index
    // stays inside pixels.
    auto fill = [&](Rect area, Colour colour) {
        for (int py = std::max(area.top, 0); py < std::min(area.bottom, height); ++py)
            for (int px = std::max(area.left, 0); px < std::min(area.right, width); ++px)
                pixels[static_cast<size_t>(py * width + px)] = colour;
    };
    // Rectangles that do not meet come out with left beyond right or top beyond bottom, and fill
    // then has nothing to loop over: 0..10 against 20..30 gives 20..10.
    auto clipped = [](Rect a, const Rect& b) {
        return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    };
    for (const headless::DrawOp& op : headless::drawOps(window)) {
        if (!op.visible) continue;
        switch (op.op) {
        case headless::Op::Erase:
        case headless::Op::FillRect:
            fill(clipped(Rect{op.x, op.y, op.x2, op.y2}, op.clipBox), op.brushColour);
            break;
        case headless::Op::Scroll: {
            // Source and target overlap, so the pixels are read from a copy; otherwise a row
            // already moved could be moved again.
            std::vector<Colour> before = pixels;
            for (int py = op.y; py < op.bottom; ++py)
                for (int px = op.x; px < op.right; ++px) {
                    // For a scroll x2 and y2 are the distances moved, not a corner. With y 20,
                    // bottom 100 and y2 -10, row 20 takes row 30. Row 90 would need row 100,
                    // outside the area, and keeps its colour until a later erase or fill.
                    int sx = px - op.x2, sy = py - op.y2;
                    if (sx >= op.x && sx < op.right && sy >= op.y && sy < op.bottom)
                        pixels[static_cast<size_t>(py * width + px)] = before[static_cast<size_t>(sy * width + sx)];
                }
            break;
        }
        // Other operations leave no mark, so a pixel under them shows the fill beneath.
        default:
            break;
        }
    }
    return pixels[static_cast<size_t>(y * width + x)];
}

CaretView caretNow() {
    headless::CaretState caret = headless::caret();
    return CaretView{caret.owner, caret.visible, caret.x, caret.y};
}

namespace {

// Blanks and tabs as one space, none at the ends, as a line read off paper.
std::string runTogether(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool blank = c == ' ' || c == '\t';
        // Drops a blank at the start or after another one. Tabs are stored as spaces, so looking
        // for a space is enough: "\tPage  1 " becomes "Page 1 " here and loses its last blank
        // below.
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out.push_back(blank ? ' ' : c);
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

std::vector<std::vector<std::string>> pagesPrinted(const std::string& pdfFile) {
    std::vector<std::vector<std::string>> pages;
    for (const headless::PrintJob& job : headless::printJobs()) {
        if (job.port != pdfFile) continue;
        // A later job to the same file replaces the earlier one, so the last remains. With no such
        // job the result is empty.
        pages.clear();
        for (const headless::PrintedPage& page : job.pages) {
            std::vector<std::string> texts;
            for (const headless::PrintedLine& line : headless::printedLines(page)) texts.push_back(runTogether(line.text));
            pages.push_back(texts);
        }
    }
    return pages;
}

void setDesktopHighContrast(bool on) { headless::setDesktopHighContrast(on); }

void waitMilliseconds(int milliseconds) { headless::advanceClock(static_cast<uint32_t>(milliseconds)); }

bool frameMarginsKnown() { return true; }

bool programPlacesWindows() { return true; }
bool framedFromOutside() { return false; }

bool shownAsOwnedBy(Window* dialog, Window* owner) { return getParent(dialog) == owner; }

}  // namespace contract

namespace contract {

namespace {

PartRead readPart(Window* window, int number, const headless::SpokenPart& part) {
    PartRead read{};
    read.role = part.role;
    read.name = part.name;
    read.description = part.description;
    read.text = part.text;
    read.caret = part.caret;
    read.selected = part.selected;
    // Both must hold: the part is the one spoken as focused, and its window has the keyboard
    // focus.
    read.focused = headless::spokenFocus(window) == number && getFocus() == window;
    // The empty string keeps a part without a value apart from one whose value is 0.
    read.value = part.hasValue ? std::to_string(part.value) : "";
    read.rows = part.rows;
    read.columns = part.columns;
    for (size_t i = 0; i < part.cells.size(); i++)
        (static_cast<int>(i) < part.columns ? read.headings : read.cells).push_back(part.cells[i]);
    return read;
}

}  // namespace

std::vector<PartRead> partsRead(Window* window) {
    std::vector<PartRead> parts, panes;
    std::vector<headless::SpokenPart> spoken = headless::spokenParts(window);
    for (size_t i = 0; i < spoken.size(); i++) {
        if (spoken[i].role == ACCESSIBLE_NONE) continue;
        (spoken[i].role == ACCESSIBLE_PANE ? panes : parts).push_back(readPart(window, static_cast<int>(i), spoken[i]));
    }
    parts.insert(parts.end(), panes.begin(), panes.end());
    return parts;
}

std::vector<int> caretMovesTold(Window* window) {
    std::vector<int> moves;
    for (const headless::SpeechEvent& e : headless::speechEvents(window))
        if (e.what == headless::Told::Caret) moves.push_back(e.caret);
    return moves;
}

int descriptionChangesTold(Window* window) { return headless::speechEventCount(window, headless::Told::Description); }

// Notices in the order they were told, including those no longer showing; noticeShown asks for the
// current one.
std::vector<std::string> noticesTold(Window* window) {
    std::vector<std::string> notices;
    for (const headless::SpeechEvent& e : headless::speechEvents(window))
        if (e.what == headless::Told::Notice) notices.push_back(e.text);
    return notices;
}

std::string noticeShown(Window* window) { return headless::spokenNotice(window); }

std::string viewRead(Window* window) { return headless::spokenView(window); }

std::vector<std::string> viewsTold(Window* window) {
    std::vector<std::string> views;
    for (const headless::SpeechEvent& e : headless::speechEvents(window))
        if (e.what == headless::Told::View) views.push_back(e.text);
    return views;
}

}  // namespace contract
