// Internals of the Qt backend shared by its files: the records behind the
// opaque handles of platform.h, the message queue's wake-up, fonts and the
// widget classes that turn Qt events into the program's messages.
#pragma once

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRawFont>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/menumodel.h"
#include "platform/platform.h"

class QAccessibleInterface;
class QIcon;
class QMenuBar;
class QScrollBar;
class QTimer;
class QPainter;
class QPagedPaintDevice;
class QPdfWriter;

namespace qtb {

class Surface;
struct Speech;
enum class Kind : uint8_t { TopLevel, Dialog, Control };
// Pixels drawn outside a paint are shown in this many separate areas at most.
constexpr int UNSHOWN_AREAS = 4;

// What the image held under the text drawn outside a paint since the loop
// last showed the window, so that an area drawn back to what it was (a
// running figure drawn again, unchanged, over the blanks that wipe it) is
// not shown again. Device pixels; the buffers only grow.
constexpr int KEPT_AREAS = 8;
constexpr int KEPT_AREA_PIXELS = 64 * 64;
struct KeptArea {
    QRect device;
    std::vector<QRgb> pixels;
};
struct KeptPixels {
    KeptArea areas[KEPT_AREAS];
    int count;
    bool incomplete;  // something else was drawn or moved too: every area is shown
};

struct ClassRecord {
    WindowClass data;
    std::string className, iconName, menuName;
};

// What a dialog control keeps beside its widget.
struct ControlState {
    ControlKind kind;
    int id;
    uint32_t style;
    std::string text;       // buttons, statics, group boxes: the text as given (bytes)
    int group;              // radio buttons: the group, counted by WS_GROUP
    bool formatLines;       // edits: EM_FMTLINES(1) in force
    int limit;              // edits: the text limit in bytes
    bool quiet;             // a change made by a control message, not by the user
};

}  // namespace qtb

struct Window {
    qtb::Kind kind;
    qtb::ClassRecord* windowClass;  // top-level windows
    DialogProc dialogProc;          // dialogs
    QWidget* frame;                 // the top-level widget, or the control's widget
    qtb::Surface* surface;          // the client area (top-level windows, dialogs)
    QWidget* content;               // dialogs larger than the screen: the scrolled widget holding the client
    Window* parent;                 // the owner of a dialog, the dialog of a control
    Menu* menu;
    QMenuBar* menuBar;
    std::string title;
    QImage image;                   // the kept pixels of the client area; null while all background
    QPainter* imagePainter;         // kept open on the image between drawing operations
    QRect unshown[qtb::UNSHOWN_AREAS];  // drawn outside a paint, to show at the next turn of the loop
    bool unshownForced[qtb::UNSHOWN_AREAS];  // ...holding the caret's move: shown whatever its pixels
    qtb::KeptPixels kept;           // the pixels under this turn's drawn text, before it
    QRegion invalid;                // logical pixels, client coordinates
    bool eraseInvalid;
    Colour background;
    int paintMessages;              // WM_PAINT delivered so far (test hook)
    bool painted;                   // a paint has completed at least once
    bool dressed;                   // top-level windows: icon and cursor given after the first frame
    QRegion handed;                 // painted for the window system while the tests watch (qttesting)
    QSize outerAsked;               // top-level windows: the outer size asked for at creation
    QMargins marginsAssumed;        // ...and the window manager's frame assumed then
    bool outerSettled;              // ...until the real frame was known
    int clientHeightWanted;         // ...and the client height it must at least have then
    bool noComposition;             // top-level windows: every key comes as it is (enableKeyComposition)
    // dialogs
    const DialogTemplate* dialogTemplate;
    bool ended;
    int result;
    int defaultId;                  // the default push button, 0 for none
    std::vector<Window*> controls;
    QScrollBar* scrollBar;
    bool scrollBarShown;
    int scrollMin, scrollMax, scrollPos;
    // controls
    std::unique_ptr<qtb::ControlState> control;
    // top-level windows: what the program says of them (speech.cpp), made with the first part
    qtb::Speech* speech;
};

namespace qtb {
struct TextCache;
}

struct Font {
    QFont qfont;
    bool oem;                // code page 437, one cell of maxCharWidth per byte
    TextMetrics metrics;
    QFontMetrics* fm;        // owned; never freed for the stock fonts
    QRawFont raw;            // OEM: glyphs placed cell by cell; others: the cached runs' glyphs
    qtb::TextCache* cache;   // screen fonts: advances learnt per byte and per pair; owned
};

struct Pen {
    Colour colour;
    int width;
    bool stock;
    int selected;  // device contexts holding it
};

struct Brush {
    Colour colour;
    bool stock;
    int selected;
};

struct Bitmap {
    QImage image;
    bool stock;
    int selected;
    const PictureTemplate* picture;  // what it was loaded from, or null
    std::vector<QImage> detail;      // the picture drawn larger once it has been shown so, then its halves
};

struct Cursor {
    CursorKind kind;
};

struct AccelTable {
    std::vector<AccelEntry> entries;
};

namespace qtb {

struct PrinterJob;

}  // namespace qtb

struct Dc {
    enum class Type : uint8_t { Window, Memory, Printer, Measure } type;
    Window* window;
    bool inPaint;
    bool clipped;      // window contexts: the drawable area is limited
    bool clipIsRect;   // ...to clipRect; otherwise to clip
    QRect clipRect;
    QRegion clip;
    QRegion painted;   // paint contexts: the region the paint validated, shown at its end
    Font* font;
    Pen* pen;
    Brush* brush;
    Bitmap* bitmap;    // memory contexts
    Colour textColour, bkColour;
    int bkMode;
    QPoint position;
    qtb::PrinterJob* printer;  // printer contexts; freed by deletePrinterJob
};

namespace qtb {

// ---------------------------------------------------------------------------
// Widgets.

// The client area of a top-level window or a dialog: shows the kept image
// and the caret, and turns input into messages.
class Surface : public QWidget {
public:
    Surface(Window* window, QWidget* parent);
    Window* window;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class TopFrame : public QWidget {
public:
    explicit TopFrame(Window* window);
    Window* window;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

class DialogFrame : public QDialog {
public:
    DialogFrame(Window* window, QWidget* parent);
    Window* window;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// ---------------------------------------------------------------------------
// Windows (windows.cpp).

bool isLive(Window* window);
Window* windowOfWidget(QWidget* widget);  // the window or control a widget belongs to
void registerWindow(Window* window, QWidget* widget);
void forgetWidget(QWidget* widget);
const std::vector<Window*>& liveWindows();
Window* firstTopLevel();
void layoutTopFrame(Window* window);
void layoutDialog(Window* window);
QMargins estimatedFrameMargins();  // the window manager's frame, as last seen on a shown window
// The screen's work area (less the desktop's panels) that a window shows on,
// and the largest inside of a window that fits it with the frame around.
QRect availableArea(const QWidget* frame);
QSize roomForInside(const QWidget* frame);
// The outer top-left at which a window of that outer size lies wholly on
// the work area, as near the asked-for place as it can be.
QPoint heldOnScreen(const QWidget* frame, QPoint topLeft, QSize outer);
// Once a window's frame is known, its outer size becomes the one asked for.
void settleOuterSize(Window* window);
void raiseWindow(QWidget* window);  // on top and active
// When a modal dialog or message box ends: its owner active again, and a
// top-level owner's client area holding the keyboard.
void giveKeyboardBack(Window* owner);
// A modal dialog's or message box's frame: a title, a close box when it has
// a system menu, no minimize or maximize box, a fixed size; and if a window
// manager minimizes it anyway (openbox offers the button on every window),
// it comes back, since its owner takes no input while it is up.
void setModalFrame(QWidget* frame, bool closeBox);

// ---------------------------------------------------------------------------
// Messages (messages.cpp).

void wake();                       // a message or paint became available
void post(Window* window, uint16_t message, uint16_t wParam, LParam lParam);
bool takeMessage(Message* message);  // next message, paint or timer; false when there is none
// Runs messages until done() holds; firstIdle runs once when nothing is left to do.
// While it runs, the windows behind the modal one have lost the mouse
// capture and the pointer is the arrow (see ModalPointer).
void runModalLoop(const std::function<bool()>& done, const std::function<void()>& firstIdle);
void killTimersOf(Window* window);
// For the life of a modal loop: a modal dialog or message box disables the
// windows behind it, and a disabled window loses the mouse capture, so the
// box can be clicked; over it the pointer is the arrow even while the
// program shows the hourglass, which comes back afterwards (services.cpp).
class ModalPointer {
public:
    ModalPointer();
    ~ModalPointer();
    ModalPointer(const ModalPointer&) = delete;
    ModalPointer& operator=(const ModalPointer&) = delete;
};
void purgeMessagesOf(Window* window);
int32_t defaultDialogProc(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
int32_t controlProc(Window* control, uint16_t message, uint16_t wParam, LParam lParam);

// Above the position and state that every key message carries, the
// WM_KEYDOWN's lParam holds the character it types, plus one.
constexpr int KEY_CHAR_SHIFT = 16;
constexpr LParam KEY_CHAR_MASK = 0x1FF;

// ---------------------------------------------------------------------------
// Painting (paint.cpp).

// The kept image matches the client size and pixel ratio. It is made only
// when something is drawn (MAKE): until then the client is all background,
// which a dialog of controls alone stays.
void syncImage(Window* window, bool make = false);
void invalidateAll(Window* window, bool erase);
bool wantsPaint(Window* window);
void drawCaret(Window* window, QPainter& painter, const QRegion& painted);
void caretWindowDestroyed(Window* window);
void clientResized(Window* window, QSize oldSize);
// The painter kept open on a window's image (null when it cannot be had),
// and its end, due before the image is replaced, copied or drawn by another.
QPainter* imagePainter(Window* window);
void endImagePainter(Window* window);
// Drops a kept painter's clip. (QPainter::setClipping(false) would do, but
// in Qt 6.4 a region clip set after it is then ignored.)
void unclip(QPainter& painter);
// Pixels drawn outside a paint are shown together, once per turn of the
// loop: each window's areas go to the screen at once, in one repaint, before
// the loop waits (the posted update would cost Qt a wake-up and another pass
// of its loop for every key).
// An area is shown unless its only drawing was text whose pixels were kept
// (drawKeptPixels) and are unchanged; forced: shown all the same.
void showLater(Window* window, const QRect& area, bool forced = false);
void showDrawnPixels();
// Copies text's pixels (at the image's whole pixel ratio) into a window's
// image at cell outside a paint, keeping what they cover for showLater;
// false when it cannot, and nothing is drawn.
bool drawKeptPixels(Window* window, const QRect& cell, const QImage& pixels);
// Pixels moved or drawn by other means: this turn's areas are all shown.
void forgetKeptPixels(Window* window);

// ---------------------------------------------------------------------------
// Fonts and text (fonts.cpp).

Font* systemFont();
Font* oemFont();
Font* dialogFont(const char* name, int pointSize);
Font* newPrinterFont(int dotsPerInch);
void deleteFontObject(Font* font);
int32_t baseUnitsOf(const Font* font);    // horizontal (low word), vertical (high word)
QString decodeText(const Font* font, const char* text, int length);
int textWidth(const Font* font, const char* text, int length);
// Draws single-byte text with its cell's top-left corner at (x, y).
void drawText(QPainter& painter, const Font* font, int x, int y, const char* text, int length);
// Printable ASCII whose every glyph's ink lies within its own advance and
// the font's height: drawn opaque, its pixels depend on nothing under it.
bool inkStaysInCell(const Font* font, const char* text, int length);
// Drops the pixels kept of text in a font that goes away (drawing.cpp).
void forgetRenderedText(const Font* font);
// The drawable area of a context as a region (clip or clipRect).
QRegion clipRegionOf(const Dc* dc);
QString latin1(const char* text);
std::string bytesOf(const QString& text);  // Latin-1; characters outside it become '?'

// ---------------------------------------------------------------------------
// Pictures, menus, dialogs, controls.

QImage pictureImage(const PictureTemplate* picture);
const PictureTemplate* findIcon(Instance* instance, const char* name);
QPixmap iconPixmap(const PictureTemplate* picture, qreal pixelRatio);
QIcon windowIcon(const PictureTemplate* picture, qreal pixelRatio);  // the sizes a window manager shows
// The menu bar's overflow button's icon, drawn when it is first shown
// (overflowicon.cpp); and the same drawn at once, to hold it against.
QIcon overflowIcon();
QIcon overflowIconDrawnAtOnce();
// Whether a picture has a drawing to be shown larger than its pixels from,
// and that drawing at least SIDE pixels square, kept with the bitmap.
bool hasDrawing(const PictureTemplate* picture);
const QImage& drawingFor(Bitmap* bitmap, int side);
void attachMenu(Window* window, Menu* menu);
void deleteMenu(Menu* menu);
void buildControls(Window* dialog, const DialogTemplate* dialogTemplate, const Font* font, Instance* instance);
QString displayText(const std::string& text);  // "&" mnemonics removed
Window* controlById(Window* dialog, int id);
void radioClicked(Window* control);
void editSetText(QWidget* edit, const char* text);
std::string editText(QWidget* edit, bool formatLines, std::vector<int>* positions);
void postNotification(Window* control, uint16_t code);

// A message box of any text (the program's own are Latin-1); text is what
// the test hooks match.
int showMessageBox(Window* owner, const QString& message, const QString& caption, uint16_t flags, const char* text);

// Text from the desktop as the program's Latin-1 (platform/desktoptext):
// typographic punctuation turned into what a keyboard types; refused holds
// the characters that had no place, each once.
struct DesktopText {
    QString text;
    QString refused;
};
DesktopText fromDesktop(const QString& text);
// Says which characters were left out of a paste, owned by the control's dialog.
void reportRefusedPaste(Window* control, const QString& refused);

// ---------------------------------------------------------------------------
// Speech (speech.cpp): the parts a window says, as Qt accessibility objects.

struct SpokenPart;
void installSpeech();               // before the first window: the client areas' accessibility
void forgetSpeech(Window* window);  // before the window goes
void speechFocusIn(Window* window); // the client area got the keyboard
QAccessibleInterface* accessiblePart(Window* window, int part);  // null when there is none
const SpokenPart* spokenPartOf(Window* window, int part);

// ---------------------------------------------------------------------------
// Colours.

inline QColor qcolour(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }
Colour dialogBackground();

// ---------------------------------------------------------------------------
// Device contexts (drawing.cpp).

// A new context of the given type with the defaults of a fresh window
// context (system font, black pen, white brush, black on white, opaque).
Dc* newDc(Dc::Type type, Window* window);
bool isLiveDc(Dc* dc);

// ---------------------------------------------------------------------------
// Test hooks and start-up timing (qttesting.cpp, startup.cpp).

void dialogShownHook(Window* dialog);
void messageBoxShownHook(QWidget* box, const char* text, Window* owner);
bool topLevelIdleHook();  // true when a hook ran
bool anyIdleHook();       // the innermost loop is idle; true when a hook ran
void noteFramePainted(Window* window);
// What each client area's paints handed to the window system, collected
// into Window::handed once a test has asked for it.
void noteHanded(Window* window, const QRegion& region);
int beepsRequested();     // messageBeep calls so far (sound.cpp)

// Printers (printer.cpp).
void deletePrinterJob(Dc* dc);
QPainter* printerPainter(Dc* dc);  // null outside a document

}  // namespace qtb
