// Headless painting and drawing: invalid regions as lists of rectangles,
// paints, scrolling that invalidates only the uncovered strip, device
// contexts with their objects and clip, fixed font metrics, and the record
// of every drawing operation.
#include "platform/headless/machine.h"
#include "platform/tabstops.h"

#include <algorithm>
#include <string_view>

using namespace headless;

namespace {

// The stock objects live outside Machine, so pointers to them stay valid across resets. Their last
// flag, stock, lets deletePen() and deleteBrush() succeed without marking them deleted, which
// matters because every new context starts with them selected.
Pen BLACK_PEN = {PS_SOLID, 1, rgb(0, 0, 0), false, true};
Brush WHITE_BRUSH = {rgb(255, 255, 255), false, true};
Font SYSTEM = {FontKind::System};
Font OEM = {FontKind::Oem};
Font PRINTER = {FontKind::Printer};

// Every printer has this one page size. It decides the visible flag of printer operations, whose
// contexts have no clip list of their own.
constexpr Rect PRINTER_PAGE = {0, 0, 2550, 3300};

// Right and bottom edges are exclusive, so equal edges already mean empty. Inverted rectangles
// count as empty too, which intersect() relies on.
bool isEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Disjoint inputs give an inverted rectangle, not a zero one: {0,0,10,10} with {20,0,30,10} gives
// {20,0,10,10}. Test the result with isEmpty() before using its size.
Rect intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

Rect offset(const Rect& r, int dx, int dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

bool contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// a minus b as up to four rectangles.
void subtract(const Rect& a, const Rect& b, std::vector<Rect>* out) {
    // Cuts full-width bands above and below, then side pieces only as high as the cut, so the
    // pieces do not overlap. {0,0,100,100} minus {20,30,60,50} leaves {0,0,100,30},
    // {0,50,100,100}, {0,30,20,50} and {60,30,100,50}. If b misses a, a is passed on whole; if b
    // covers it, nothing is added.
    Rect cut = intersect(a, b);
    if (isEmpty(cut)) {
        out->push_back(a);
        return;
    }
    if (a.top < cut.top) out->push_back(Rect{a.left, a.top, a.right, cut.top});
    if (cut.bottom < a.bottom) out->push_back(Rect{a.left, cut.bottom, a.right, a.bottom});
    if (a.left < cut.left) out->push_back(Rect{a.left, cut.top, cut.left, cut.bottom});
    if (cut.right < a.right) out->push_back(Rect{cut.right, cut.top, a.right, cut.bottom});
}

void subtractFromRegion(std::vector<Rect>* region, const Rect& cut) {
    std::vector<Rect> result;
    for (const Rect& r : *region) subtract(r, cut, &result);
    region->swap(result);
}

// Merges by containment only. A rectangle inside an existing one is dropped, and existing ones
// inside the new one are removed, but partial overlaps stay side by side: {0,0,10,10} and
// {5,0,15,10} are both kept. The area of a region is therefore not the sum of its rectangles.
void addToRegion(std::vector<Rect>* region, const Rect& rect) {
    if (isEmpty(rect)) return;
    for (const Rect& r : *region)
        if (contains(r, rect)) return;
    region->erase(std::remove_if(region->begin(), region->end(), [&](const Rect& r) { return contains(rect, r); }),
                  region->end());
    region->push_back(rect);
}

Rect boundingBox(const std::vector<Rect>& region) {
    if (region.empty()) return Rect{0, 0, 0, 0};
    // Starts from a real member, since starting from a zero rectangle would stretch the box to the
    // origin.
    Rect box = region.front();
    for (const Rect& r : region) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

bool touches(const std::vector<Rect>& region, const Rect& rect) {
    if (isEmpty(rect)) return false;
    for (const Rect& r : region)
        if (!isEmpty(intersect(r, rect))) return true;
    return false;
}

// A null context fails quietly, as programs may pass on a failed getDC(). A released one is misuse
// and goes to the test's failure handler.
bool usable(Dc* dc, const char* operation) {
    if (!dc) return false;
    if (!dc->inUse) {
        reportFailure(std::string(operation) + " on a device context that has been released");
        return false;
    }
    return true;
}

// Prefers a released context, the latest one first, over allocating. A reused object still holds
// its former state, so every field is set again below; a field added to Dc needs a line here as
// well.
Dc* newDc(DcKind kind) {
    Machine& m = machine();
    Dc* dc;
    if (!m.freeDcs.empty()) {
        dc = m.freeDcs.back();
        m.freeDcs.pop_back();
    } else {
        m.dcs.push_back(std::make_unique<Dc>());
        dc = m.dcs.back().get();
    }
    dc->kind = kind;
    dc->inUse = true;
    dc->window = nullptr;
    dc->inPaint = false;
    dc->paintNumber = 0;
    // A printer context starts with the printer font, so its widths and heights differ from a
    // window's before the program selects anything.
    dc->font = kind == DcKind::Printer ? &PRINTER : &SYSTEM;
    dc->pen = &BLACK_PEN;
    dc->brush = &WHITE_BRUSH;
    dc->bitmap = nullptr;
    dc->textColour = rgb(0, 0, 0);
    dc->bkColour = rgb(255, 255, 255);
    dc->bkMode = OPAQUE;
    dc->position = Point{0, 0};
    dc->clip.clear();
    dc->job = -1;
    dc->driver.clear();
    dc->device.clear();
    dc->port.clear();
    dc->documentStarted = false;
    dc->abortProc = nullptr;
    return dc;
}

void releaseDc(Dc* dc) {
    // The inUse test also keeps a context from entering the free list twice, which would later
    // hand the same object to two callers.
    if (!dc || !dc->inUse) return;
    dc->inUse = false;
    dc->window = nullptr;
    machine().freeDcs.push_back(dc);
}

int charWidth(FontKind font, unsigned char c) {
    switch (font) {
    case FontKind::System: return systemCharWidth(c);
    case FontKind::Oem: return OEM_CELL_WIDTH;
    case FontKind::Printer: return 20;
    }
    return 0;
}

void metricsOf(FontKind font, TextMetrics* tm) {
    switch (font) {
    case FontKind::System: *tm = TextMetrics{SYSTEM_FONT_HEIGHT, 13, 3, 3, SYSTEM_FONT_LEADING, 7, 10}; break;
    case FontKind::Oem: *tm = TextMetrics{OEM_CELL_HEIGHT, 10, 2, 0, 0, OEM_CELL_WIDTH, OEM_CELL_WIDTH}; break;
    case FontKind::Printer: *tm = TextMetrics{40, 32, 8, 0, 8, 20, 30}; break;
    }
}

int widthOf(FontKind font, const char* text, int length) {
    int width = 0;
    for (int i = 0; i < length; ++i) width += charWidth(font, static_cast<unsigned char>(text[i]));
    return width;
}

// Copies colours and widths out of the selected objects rather than pointing at them, so later
// changes to the context do not alter the record. The font, pen and brush must not be null.
// Visibility and clip box are placeholders that record() or the caller fills in.
DrawOp makeOp(Dc* dc, Op op, int x, int y, int x2, int y2) {
    DrawOp record;
    record.op = op;
    record.x = x;
    record.y = y;
    record.x2 = x2;
    record.y2 = y2;
    record.right = x2;
    record.bottom = y2;
    record.font = dc->font->kind;
    record.textColour = dc->textColour;
    record.bkColour = dc->bkColour;
    record.bkMode = dc->bkMode;
    record.penColour = dc->pen->colour;
    record.penWidth = dc->pen->width;
    record.brushColour = dc->brush->colour;
    record.inPaint = dc->inPaint;
    record.paintNumber = dc->paintNumber;
    record.visible = false;
    record.clipBox = Rect{0, 0, 0, 0};
    return record;
}

// Opens a job at the first output or mark, with one blank page so that pages.back() is valid. The
// context keeps an index, since pointers into the jobs vector would break when it grows.
void ensureJob(Dc* dc) {
    if (dc->job >= 0) return;
    Machine& m = machine();
    m.jobs.push_back(PrintJob{std::string(), {PrintedPage{}}, false, dc->driver, dc->device, dc->port});
    dc->job = static_cast<int>(m.jobs.size()) - 1;
}

// Files the operation under its window or printer page, with whether any of
// it shows through the clip region.
void record(Dc* dc, DrawOp op, const Rect& bounds) {
    Machine& m = machine();
    // With recording off a printer operation does not open a job either, though
    // recordPrinterMark() still does.
    if (!m.recording) return;
    if (dc->kind == DcKind::Printer) {
        // What is sent while no document is started is kept (a test reads
        // what the program sent), except after a document has ended.
        if (dc->job >= 0 && m.jobs[static_cast<size_t>(dc->job)].ended) return;
        ensureJob(dc);
        op.visible = !isEmpty(intersect(bounds, PRINTER_PAGE));
        op.clipBox = PRINTER_PAGE;
        m.jobs[static_cast<size_t>(dc->job)].pages.back().ops.push_back(std::move(op));
        return;
    }
    // Drawing into a memory context leaves no record; its bitmap shows up only by name, when
    // stretchBlt() copies from it.
    if (dc->kind != DcKind::WindowDc || !dc->window) return;
    Window* window = dc->window;
    // Visibility is settled at the moment of drawing. Operations on a hidden window or outside the
    // clip are still kept, just marked as not visible.
    op.visible = window->alive && window->visible && touches(dc->clip, bounds);
    op.clipBox = boundingBox(dc->clip);
    window->ops.push_back(std::move(op));
}

// Drawing on a printer reaches paper only inside a document; the result
// says so, as a real print engine's does.
bool reachesPage(const Dc* dc) { return dc->kind != DcKind::Printer || dc->documentStarted; }

Size textExtent(Dc* dc, const char* text, int length) {
    TextMetrics tm{};
    metricsOf(dc->font->kind, &tm);
    return Size{widthOf(dc->font->kind, text, length), tm.height};
}

}  // namespace

namespace headless {

// Fixed widths give the same layout on every host. "Will" measures 10 + 4 + 4 + 4 = 22, and
// characters in neither list take 7.
int systemCharWidth(unsigned char c) {
    if (c && std::string_view(" .,:;'!|il").find(static_cast<char>(c)) != std::string_view::npos) return 4;
    if (c && std::string_view("MWmw@").find(static_cast<char>(c)) != std::string_view::npos) return 10;
    return 7;
}

Font* stockFont(FontKind kind) {
    switch (kind) {
    case FontKind::System: return &SYSTEM;
    case FontKind::Oem: return &OEM;
    case FontKind::Printer: return &PRINTER;
    }
    return &SYSTEM;
}

// Needs no work: pens, contexts and regions belong to the Machine that reset() has just replaced,
// and the stock objects are never marked deleted.
void resetDrawing() {}

void invalidateWhole(Window* window, bool erase) { invalidateRect(window, nullptr, erase); }

bool hasInvalid(const Window* window) { return window && !window->invalid.empty(); }

// Controls are passed over because invalidateRect() keeps no region for them. A hidden window
// keeps its region and becomes eligible once it is visible.
Window* windowNeedingPaint() {
    for (auto& window : machine().windows)
        if (window->alive && window->visible && window->kind != WindowKind::Control && !window->invalid.empty())
            return window.get();
    return nullptr;
}

void paintNow(Window* window) {
    if (!window || !window->alive) return;
    // beginPaint() raises the count, so an unchanged count after WM_PAINT shows that the handler
    // never began a paint.
    int before = window->paints;
    sendMessage(window, WM_PAINT, 0, 0);
    if (window->alive && window->paints == before && !window->invalid.empty()) {
        reportFailure("window \"" + ownerName(window) + "\" did not paint on WM_PAINT");
        // Without this the window would stay in need of paint, and windowNeedingPaint() would keep
        // returning it. The alive test above covers a handler that destroys its own window.
        window->invalid.clear();
        window->eraseNeeded = false;
    }
}

Dc* printerDc() { return newDc(DcKind::Printer); }

// Marks bypass record(), so they are filed even with recording off and must set their own
// visibility and clip box.
void recordPrinterMark(Dc* dc, Op op, const std::string& text) {
    Machine& m = machine();
    ensureJob(dc);
    PrintJob& job = m.jobs[static_cast<size_t>(dc->job)];
    DrawOp mark = makeOp(dc, op, 0, 0, 0, 0);
    mark.text = text;
    mark.visible = true;
    mark.clipBox = PRINTER_PAGE;
    if (op == Op::StartDoc) job.document = text;
    // A page ended with NEWFRAME and nothing after it is not a page of its own.
    if (op == Op::EndDoc && job.pages.size() > 1 && job.pages.back().ops.empty()) job.pages.pop_back();
    // The mark goes in before a new page is opened, so NewFrame stands last on the page it ends.
    // StartDoc, text, NewFrame and EndDoc leave one page with four operations: the blank second
    // page is popped first, and EndDoc lands on the first.
    job.pages.back().ops.push_back(std::move(mark));
    if (op == Op::NewFrame) job.pages.push_back(PrintedPage{});
    // From here on record() drops whatever the program still draws on this context.
    if (op == Op::EndDoc) job.ended = true;
}

}  // namespace headless

// ---------------------------------------------------------------------------
// Invalidation, paints and scrolling.

void invalidateRect(Window* window, const Rect* rect, bool erase) {
    if (!window || !window->alive) return;
    Rect client = clientRectOf(window);
    Rect asked = rect ? *rect : client;
    // Logged before clipping to the client area, so a test sees exactly what the program asked
    // for. For controls this log entry is the only effect.
    window->invalidations.push_back(Invalidation{asked, erase});
    if (window->kind == WindowKind::Control) return;
    addToRegion(&window->invalid, intersect(asked, client));
    // The request to erase sticks: a later call with erase false does not withdraw it. It lasts
    // until the next paint or until nothing is left invalid.
    if (erase) window->eraseNeeded = true;
}

void validateRect(Window* window, const Rect* rect) {
    if (!window) return;
    if (!rect) {
        window->invalid.clear();
        window->eraseNeeded = false;
        return;
    }
    subtractFromRegion(&window->invalid, *rect);
    // A partial validation keeps the pending erase for the rectangles that remain.
    if (window->invalid.empty()) window->eraseNeeded = false;
}

void updateWindow(Window* window) {
    // With nothing invalid, no WM_PAINT is sent at all.
    if (window && window->alive && window->visible && !window->invalid.empty()) paintNow(window);
}

// Starts a paint by turning the invalid region into the context's clip. The paint number links the
// operations drawn through this context to this paint.
Dc* beginPaint(Window* window, PaintInfo* paint) {
    if (!window || !window->alive) return nullptr;
    Dc* dc = newDc(DcKind::WindowDc);
    dc->window = window;
    dc->inPaint = true;
    dc->paintNumber = ++window->paints;
    dc->clip = window->invalid;
    Rect box = boundingBox(dc->clip);
    bool erase = window->eraseNeeded;
    // Cleared only after the clip has its copy, and before the program draws, so anything
    // invalidated during the paint calls for another one.
    window->invalid.clear();
    window->eraseNeeded = false;
    if (erase) {
        // The erase covers the invalid region only: two bands far apart
        // leave what lies between them as it was.
        int colourIndex = window->windowClass ? window->windowClass->info.backgroundSysColour : COLOR_WINDOW;
        for (const Rect& area : dc->clip) {
            DrawOp op = makeOp(dc, Op::Erase, area.left, area.top, area.right, area.bottom);
            op.brushColour = getSysColour(colourIndex);
            record(dc, std::move(op), area);
            // record() stored the bounding box of the whole clip, which is narrowed here to the
            // one band erased. With recording off nothing was pushed, so ops.back() would be an
            // older operation or not exist.
            if (machine().recording) window->ops.back().clipBox = area;
        }
    }
    if (paint) {
        paint->dc = dc;
        paint->erase = erase;
        paint->paintRect = box;
    }
    return dc;
}

void endPaint(Window*, PaintInfo* paint) {
    if (paint && paint->dc) {
        releaseDc(paint->dc);
        // Makes a second endPaint() on the same structure do nothing.
        paint->dc = nullptr;
    }
}

Dc* getDC(Window* window) {
    if (!window || !window->alive) return nullptr;
    Dc* dc = newDc(DcKind::WindowDc);
    dc->window = window;
    // Drawing outside a paint may touch the whole client area, whatever is invalid, and leaves the
    // invalid region as it was.
    dc->clip.push_back(clientRectOf(window));
    return dc;
}

int releaseDC(Window*, Dc* dc) {
    if (!dc || !dc->inUse) return 0;
    releaseDc(dc);
    return 1;
}

void scrollWindow(Window* window, int dx, int dy, const Rect* scroll, const Rect* clip) {
    if (!window || !window->alive) return;
    Machine& m = machine();
    Rect client = clientRectOf(window);
    // Pixels move only where the scroll rectangle, the clip and the client area overlap; a null
    // rectangle stands for the whole client area.
    Rect moved = intersect(scroll ? intersect(*scroll, client) : client, clip ? intersect(*clip, client) : client);
    if (m.recording) {
        Dc dummy = {};
        dummy.font = &SYSTEM;
        dummy.pen = &BLACK_PEN;
        dummy.brush = &WHITE_BRUSH;
        // For a scroll the second point holds the distances dx and dy, so right and bottom are set
        // separately below.
        DrawOp op = makeOp(&dummy, Op::Scroll, moved.left, moved.top, dx, dy);
        op.right = moved.right;
        op.bottom = moved.bottom;
        op.visible = window->visible && !isEmpty(moved);
        op.clipBox = moved;
        window->ops.push_back(std::move(op));
    }
    // Scrolls that move nothing have already been recorded at this point; they just change no
    // region.
    if (isEmpty(moved) || (dx == 0 && dy == 0)) return;

    // What was already invalid inside the moved area moves with the pixels.
    std::vector<Rect> kept;
    std::vector<Rect> carried;
    for (const Rect& r : window->invalid) {
        Rect inside = intersect(r, moved);
        if (isEmpty(inside)) {
            kept.push_back(r);
            continue;
        }
        // The parts outside the moved area stay where they are; only the inside part travels.
        // Scrolling a 100 by 80 client by dy = -16 turns an invalid {0,0,100,20} into {0,0,100,4},
        // and whatever leaves the moved area is dropped.
        subtract(r, moved, &kept);
        Rect shifted = intersect(offset(inside, dx, dy), moved);
        if (!isEmpty(shifted)) carried.push_back(shifted);
    }
    window->invalid.swap(kept);
    for (const Rect& r : carried) addToRegion(&window->invalid, r);

    std::vector<Rect> uncovered;
    // The uncovered strip is the moved area minus its shifted self. For {0,0,100,80} and dy = -16
    // the overlap is {0,0,100,64}, so {0,64,100,80} is invalidated. A shift larger than the area
    // leaves no overlap and uncovers all of it. Each strip goes through invalidateRect() and so
    // shows in the invalidation log.
    subtract(moved, intersect(offset(moved, dx, dy), moved), &uncovered);
    for (const Rect& strip : uncovered) invalidateRect(window, &strip, true);

    Caret& caret = m.caret;
    // The caret is judged by its top-left corner against the scroll rectangle as given; the clip
    // plays no part.
    Rect scrolled = scroll ? *scroll : client;
    if (caret.owner == window && caret.x >= scrolled.left && caret.x < scrolled.right && caret.y >= scrolled.top &&
        caret.y < scrolled.bottom) {
        caret.x += dx;
        caret.y += dy;
    }
}

// ---------------------------------------------------------------------------
// Objects.

Font* getStockFont(int which) { return which == OEM_FIXED_FONT ? &OEM : &SYSTEM; }

// A width below 1 becomes 1. The machine owns the pen for its whole life; deletePen() only sets a
// flag, so later use of a deleted pen can be reported.
Pen* createPen(int style, int width, Colour colour) {
    auto pen = std::make_unique<Pen>(Pen{style, width < 1 ? 1 : width, colour, false, false});
    machine().pens.push_back(std::move(pen));
    return machine().pens.back().get();
}

Brush* createSolidBrush(Colour colour) {
    machine().brushes.push_back(std::make_unique<Brush>(Brush{colour, false, false}));
    return machine().brushes.back().get();
}

bool deletePen(Pen* pen) {
    if (!pen) return false;
    // Taken before the stock test, so deleting a stock pen also uses up one step of the countdown,
    // which pens and brushes share. The pen is left undeleted and a later attempt can succeed.
    if (takeFault(Fault::DeleteObject)) return false;
    if (pen->stock) return true;
    if (pen->deleted) {
        reportFailure("a pen was deleted twice");
        return false;
    }
    pen->deleted = true;
    return true;
}

bool deleteBrush(Brush* brush) {
    if (!brush) return false;
    if (takeFault(Fault::DeleteObject)) return false;
    if (brush->stock) return true;
    if (brush->deleted) {
        reportFailure("a brush was deleted twice");
        return false;
    }
    brush->deleted = true;
    return true;
}

// Unlike pens and brushes, a second deletion just returns false, and DeleteObject faults are not
// consulted.
bool deleteBitmap(Bitmap* bitmap) {
    if (!bitmap || bitmap->deleted) return false;
    bitmap->deleted = true;
    return true;
}

Font* selectFont(Dc* dc, Font* font) {
    if (!usable(dc, "selectFont") || !font) return nullptr;
    Font* old = dc->font;
    dc->font = font;
    return old;
}

Pen* selectPen(Dc* dc, Pen* pen) {
    if (!usable(dc, "selectPen") || !pen) return nullptr;
    // Reported but still selected, so the program carries on if the failure handler returns.
    if (pen->deleted) reportFailure("a deleted pen was selected");
    Pen* old = dc->pen;
    dc->pen = pen;
    return old;
}

Brush* selectBrush(Dc* dc, Brush* brush) {
    if (!usable(dc, "selectBrush") || !brush) return nullptr;
    if (brush->deleted) reportFailure("a deleted brush was selected");
    Brush* old = dc->brush;
    dc->brush = brush;
    return old;
}

// A null bitmap is accepted and deselects the current one. The first selection returns null
// because a new context has none, so null alone does not mean failure.
Bitmap* selectBitmap(Dc* dc, Bitmap* bitmap) {
    if (!usable(dc, "selectBitmap")) return nullptr;
    if (dc->kind != DcKind::Memory) {
        reportFailure("a bitmap was selected into a context that is not a memory context");
        return nullptr;
    }
    Bitmap* old = dc->bitmap;
    dc->bitmap = bitmap;
    return old;
}

Colour setTextColour(Dc* dc, Colour colour) {
    if (!usable(dc, "setTextColour")) return 0;
    Colour old = dc->textColour;
    dc->textColour = colour;
    return old;
}

Colour setBkColour(Dc* dc, Colour colour) {
    if (!usable(dc, "setBkColour")) return 0;
    Colour old = dc->bkColour;
    dc->bkColour = colour;
    return old;
}

int setBkMode(Dc* dc, int mode) {
    if (!usable(dc, "setBkMode")) return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

Colour getSysColour(int index) {
    if (index < 0 || index >= 32) return 0;
    return machine().sysColours[index];
}

bool isDesktopHighContrast() { return machine().desktopHighContrast; }

// ---------------------------------------------------------------------------
// Drawing.

bool textOut(Dc* dc, int x, int y, const char* text, int length) {
    if (!usable(dc, "textOut")) return false;
    // Null text or a negative length is treated as empty. The call is still recorded, but with
    // zero width it never counts as visible.
    if (!text || length < 0) length = 0;
    Size extent = textExtent(dc, text, length);
    DrawOp op = makeOp(dc, Op::Text, x, y, x + extent.cx, y + extent.cy);
    op.text.assign(text ? text : "", static_cast<size_t>(length));
    record(dc, std::move(op), Rect{x, y, x + extent.cx, y + extent.cy});
    return reachesPage(dc);
}

int32_t tabbedTextOut(Dc* dc, int x, int y, const char* text, int length, int tabCount, const int* tabStops,
                      int tabOrigin) {
    if (!usable(dc, "tabbedTextOut")) return 0;
    if (!text || length < 0) length = 0;
    TextMetrics tm{};
    metricsOf(dc->font->kind, &tm);
    TabStops tabs = makeTabStops(tabCount, tabStops, tabOrigin, tm.aveCharWidth);
    int position = x;
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A tab jumps to a stop measured from the running position, not by a fixed width, so the
        // same text can come out wider or narrower at another x.
        position = c == '\t' ? nextTabStop(&tabs, position) : position + charWidth(dc->font->kind, c);
    }
    int width = position - x;
    DrawOp op = makeOp(dc, Op::TabbedText, x, y, x + width, y + tm.height);
    op.text.assign(text ? text : "", static_cast<size_t>(length));
    // Keeps the stops as the program passed them, not the positions worked out from them.
    if (tabStops)
        for (int s = 0; s < tabCount; ++s) op.tabStops.push_back(tabStops[s]);
    record(dc, std::move(op), Rect{x, y, x + width, y + tm.height});
    return makeLong(static_cast<uint16_t>(width), static_cast<uint16_t>(tm.height));
}

Size getTextExtent(Dc* dc, const char* text, int length) {
    if (!usable(dc, "getTextExtent")) return Size{0, 0};
    if (!text || length < 0) length = 0;
    return textExtent(dc, text, length);
}

bool getTextMetrics(Dc* dc, TextMetrics* metrics) {
    if (!usable(dc, "getTextMetrics") || !metrics) return false;
    metricsOf(dc->font->kind, metrics);
    return true;
}

// The corners are used as given, so a rectangle with swapped edges is recorded but counts as empty
// and not visible.
bool rectangle(Dc* dc, int left, int top, int right, int bottom) {
    if (!usable(dc, "rectangle")) return false;
    record(dc, makeOp(dc, Op::Rectangle, left, top, right, bottom), Rect{left, top, right, bottom});
    return reachesPage(dc);
}

void fillRect(Dc* dc, const Rect* rect, Brush* brush) {
    if (!usable(dc, "fillRect") || !rect) return;
    if (brush && brush->deleted) reportFailure("fillRect with a deleted brush");
    DrawOp op = makeOp(dc, Op::FillRect, rect->left, rect->top, rect->right, rect->bottom);
    // Without a brush the operation keeps the colour of the brush selected in the context.
    if (brush) op.brushColour = brush->colour;
    record(dc, std::move(op), *rect);
}

Point moveTo(Dc* dc, int x, int y) {
    if (!usable(dc, "moveTo")) return Point{0, 0};
    Point old = dc->position;
    dc->position = Point{x, y};
    return old;
}

bool lineTo(Dc* dc, int x, int y) {
    if (!usable(dc, "lineTo")) return false;
    Point from = dc->position;
    int half = dc->pen->width / 2;
    // Widened by half the pen, plus 1 because right and bottom are exclusive. A width 1 line from
    // (10,20) to (50,20) gets {10,20,51,21}; without the 1 it would have no height and never be
    // visible.
    Rect bounds = {std::min(from.x, x) - half, std::min(from.y, y) - half, std::max(from.x, x) + half + 1,
                   std::max(from.y, y) + half + 1};
    DrawOp op = makeOp(dc, Op::Line, from.x, from.y, x, y);
    // The end point stays in x2 and y2, while right and bottom describe the area the pen covers.
    op.right = bounds.right;
    op.bottom = bounds.bottom;
    record(dc, std::move(op), bounds);
    dc->position = Point{x, y};
    return reachesPage(dc);
}

int excludeClipRect(Dc* dc, int left, int top, int right, int bottom) {
    if (!usable(dc, "excludeClipRect")) return 0;
    subtractFromRegion(&dc->clip, Rect{left, top, right, bottom});
    if (dc->clip.empty()) return 1;          // no region left
    // Counts the rectangles that remain. Cutting a full-width band off the bottom of one rectangle
    // leaves one and returns 2; a hole in its middle leaves four and returns 3.
    return dc->clip.size() == 1 ? 2 : 3;      // simple or complex
}

Dc* createCompatibleDC(Dc*) { return newDc(DcKind::Memory); }

bool deleteDC(Dc* dc) {
    if (!dc || !dc->inUse) return false;
    releaseDc(dc);
    return true;
}

// The source rectangle and the raster operation are ignored; the record names the source bitmap
// and gives the target area.
bool stretchBlt(Dc* dest, int x, int y, int width, int height, Dc* source, int, int, int, int, uint32_t) {
    if (!usable(dest, "stretchBlt") || !usable(source, "stretchBlt")) return false;
    if (!source->bitmap) {
        reportFailure("stretchBlt from a context with no bitmap selected");
        return false;
    }
    DrawOp op = makeOp(dest, Op::StretchBlt, x, y, x + width, y + height);
    op.text = source->bitmap->name;
    // A negative width or height is allowed, so the edges are sorted for the visibility test: x =
    // 100 with width -40 covers 60 to 100.
    record(dest, std::move(op), Rect{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width),
                                     std::max(y, y + height)});
    return reachesPage(dest);
}

// ---------------------------------------------------------------------------
// The record, for the tests.

namespace headless {

// Returns the live list, not a copy, so it grows with further drawing and clearDrawOps() empties
// it. The static empty list gives a null window something lasting to refer to.
const std::vector<DrawOp>& drawOps(Window* window) {
    static const std::vector<DrawOp> none;
    return window ? window->ops : none;
}

void clearDrawOps() {
    for (auto& window : machine().windows) window->ops.clear();
}

// Leaves out text that was clipped away or drawn while the window was hidden; drawOps() has those
// too.
std::vector<std::string> textsDrawn(Window* window) {
    std::vector<std::string> texts;
    if (!window) return texts;
    for (const DrawOp& op : window->ops)
        if ((op.op == Op::Text || op.op == Op::TabbedText) && op.visible) texts.push_back(op.text);
    return texts;
}

int paintCount(Window* window) { return window ? window->paints : 0; }

// Takes the text in drawing order and does not check visibility, so lines that fall off the page
// are listed as well.
std::vector<PrintedLine> printedLines(const PrintedPage& page) {
    std::vector<PrintedLine> lines;
    for (const DrawOp& op : page.ops)
        if (op.op == Op::Text || op.op == Op::TabbedText)
            lines.push_back(PrintedLine{op.x, op.y, op.right, op.text, op.op == Op::TabbedText});
    return lines;
}

const std::vector<Invalidation>& invalidations(Window* window) {
    static const std::vector<Invalidation> none;
    return window ? window->invalidations : none;
}

void clearInvalidations() {
    for (auto& window : machine().windows) window->invalidations.clear();
}

// Affects drawing operations only; paints are still counted and invalidations still logged.
void recordDrawing(bool on) { machine().recording = on; }

void setSysColour(int index, Colour colour) {
    // Changes the table alone and invalidates no window, so the new colour shows once something
    // asks for it again.
    if (index >= 0 && index < 32) machine().sysColours[index] = colour;
}

void setDesktopHighContrast(bool on) { machine().desktopHighContrast = on; }

}  // namespace headless
