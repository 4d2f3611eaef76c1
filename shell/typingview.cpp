// The typing view: the practice lines double-spaced, under each the copy
// typed so far in grey, and the caret under the next character. Drawing
// done by the engine between paints relies on the same geometry.
#include <cstring>

#include "engine/cells.h"
#include "engine/context.h"
#include "engine/practice.h"
#include "engine/scoring.h"
#include "shell/paint.h"

void paintTypingView(Dc* dc) {
    PracticeText& text = practiceText;
    // After the window has shrunk, the current line may lie below the view:
    // bring it back as the view's second line.
    if (text.currentLine - text.firstVisibleLine >= visibleRows / 2)
        text.firstVisibleLine = static_cast<int16_t>(text.currentLine - 1 > 0 ? text.currentLine - 1 : 0);

    int16_t first = text.firstVisibleLine;
    int16_t count = text.lineCount < MAX_PRACTICE_LINES ? text.lineCount : MAX_PRACTICE_LINES;
    // Lines whose row starts below the view could only be clipped away;
    // measuring and drawing them would cost a paint after every scroll.
    for (int16_t i = first; i < count && 2 * (i - first) * lineHeight < typingRect.bottom; i++)
        drawTextRow(dc, 2 * (i - first), text.lines[i]);

    Colour previous = setTextColour(dc, typedTextColour());
    int16_t current = text.currentLine < count ? text.currentLine : count;
    for (int16_t i = first; i < current; i++) drawTextRow(dc, 2 * (i - first) + 1, text.lines[i]);
    if (current == text.currentLine && current < count) {
        char prefix[PRACTICE_LINE_SIZE];
        int16_t typed = text.typedOnLine;
        int16_t length = practiceLineLength(current);
        if (typed > length) typed = length;
        if (typed < 0) typed = 0;
        memcpy(prefix, text.lines[current], static_cast<size_t>(typed));
        prefix[typed] = '\0';
        drawTextRow(dc, 2 * (current - first) + 1, prefix);
    }
    setTextColour(dc, previous);

    placeCaret(dc);
}
