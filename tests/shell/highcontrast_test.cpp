// Options > High contrast: every view drawn exactly as on a display that has
// no grey, whether the user chose it, the desktop asked for it or the
// display lacks colours; and the choice kept, the desktop followed until then.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/game.h"
#include "resources/controlids.h"
#include "shell/settings.h"
#include "shell_fixture.h"
#include "tests/support/klavio_program.h"
#include "tests/support/lesson_results.h"
#include "tests/support/practice_text.h"

namespace {

using headless::DrawOp;

enum class Look { Colour, MonochromeDisplay, HighContrastChosen, HighContrastDesktop };

std::string described(const DrawOp& op) {
    std::ostringstream out;
    out << static_cast<int>(op.op) << " (" << op.x << "," << op.y << ")-(" << op.x2 << "," << op.y2 << ") '" << op.text
        << "' text " << std::hex << op.textColour << " bk " << op.bkColour << " mode " << op.bkMode << " pen "
        << op.penColour << "/" << std::dec << op.penWidth << " brush " << std::hex << op.brushColour;
    return out.str();
}

struct ViewCase {
    const char* name;
    void (*show)();
};

void showTyping() {
    putPracticeText({"ab cd", "ef gh"}, STATE_SPEED_TEST);
    headless::pump();
    headless::typeText("ab x");
}

void showScreenResults() {
    putThirdScreenOfLessonTwo();
    DisplayState = STATE_SCREEN_RESULTS;
    invalidateAll();
}

void showLessonResults() {
    putThirdScreenOfLessonTwo();
    DisplayState = STATE_LESSON_RESULTS;
    invalidateAll();
}

void showKeyboard() {
    headless::chooseCommand(IDM_FINGERS_ANY);
    headless::pump();
    headless::typeChar('j');
}

void showGame() {
    headless::onDialog("GameDLG", [](headless::DialogDriver& dialog) { dialog.click(IDOK); });
    headless::chooseCommand(IDM_START_GAME);
    headless::advanceClock(12 * GAME_TICK_MS);
}

const ViewCase VIEWS[] = {
    {"idle", nullptr},           {"typing", showTyping}, {"screen results", showScreenResults},
    {"lesson results", showLessonResults}, {"keyboard", showKeyboard}, {"game", showGame},
};

// What a fresh program draws for the view, in paints and between them,
// with the given look; the last step is a full repaint.
std::vector<std::string> drawnWith(Look look, const ViewCase& view) {
    headless::reset();
    klaviotest::useKlavio();
    if (look == Look::MonochromeDisplay) headless::setSysColour(COLOR_GRAYTEXT, 0);
    if (look == Look::HighContrastDesktop) headless::setDesktopHighContrast(true);
    EXPECT_TRUE(headless::startProgram());
    headless::pump();
    // Every run leaves the opening screen by a command that repaints all.
    if (look == Look::HighContrastChosen) {
        headless::chooseCommand(IDM_HIGH_CONTRAST);
    } else {
        headless::chooseCommand(IDM_STATUS_BAR);
        headless::chooseCommand(IDM_STATUS_BAR);
    }
    headless::pump();
    headless::clearDrawOps();
    if (view.show) view.show();
    headless::pump();
    invalidateAll();
    headless::pump();
    std::vector<std::string> ops;
    for (const DrawOp& op : headless::drawOps(headless::mainWindow())) ops.push_back(described(op));
    return ops;
}

}  // namespace

class HighContrastTest : public ShellTest {};

TEST_F(HighContrastTest, EveryViewIsDrawnAsOnADisplayWithNoGrey) {
    for (const ViewCase& view : VIEWS) {
        std::vector<std::string> mono = drawnWith(Look::MonochromeDisplay, view);
        std::vector<std::string> colour = drawnWith(Look::Colour, view);
        EXPECT_NE(colour, mono) << view.name << ": the view has colours to lose";
        for (Look look : {Look::HighContrastChosen, Look::HighContrastDesktop}) {
            std::vector<std::string> contrast = drawnWith(look, view);
            ASSERT_EQ(contrast.size(), mono.size()) << view.name;
            for (size_t i = 0; i < mono.size(); ++i)
                ASSERT_EQ(contrast[i], mono[i]) << view.name << ", operation " << i << " of look " << static_cast<int>(look);
        }
    }
}

// Turned on or off while a view shows, the window is drawn again at once
// with the pens and brushes of the new look.
TEST_F(HighContrastTest, ChoosingItRedrawsTheWindowInTheNewColours) {
    putThirdScreenOfLessonTwo();
    DisplayState = STATE_SCREEN_RESULTS;
    invalidateAll();
    headless::pump();
    auto colours = [this] {
        std::vector<Colour> brushes;
        for (const DrawOp& op : lastPaint())
            if (op.op == headless::Op::Rectangle) brushes.push_back(op.brushColour);
        return brushes;
    };
    std::vector<Colour> before = colours();
    ASSERT_FALSE(before.empty());

    int paints = headless::paintCount(window);
    headless::chooseCommand(IDM_HIGH_CONTRAST);
    headless::pump();
    EXPECT_GT(headless::paintCount(window), paints);
    EXPECT_TRUE(isMonochrome());
    for (Colour c : colours()) EXPECT_TRUE(c == rgb(0, 0, 0) || c == rgb(255, 255, 255)) << std::hex << c;

    headless::chooseCommand(IDM_HIGH_CONTRAST);
    headless::pump();
    EXPECT_FALSE(isMonochrome());
    EXPECT_EQ(colours(), before);
}
