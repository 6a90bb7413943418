// The widget record of a thread (WidgetState) with its table of widget
// entries and the per-widget arrays beside it, the layout frame of
// containers, the widget type codes, and what every widget routine shares:
// fetching the record, the checks, the error box, the keyword matcher and
// the release of entries.
#pragma once
#ifndef KAVRIX_BUILDING
#error "widget_record.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/drawing/drawing_layer.h"
#include "screen/platform/window_system.h"

namespace kavrix {

struct GlobalRecord;

// Main widgets nest up to this many levels; per-level arrays have a slot
// for each, slot k - 1 for level k.
inline constexpr int kWidgetLevels = 8;
// The table and its parallel arrays start with this many entries and grow
// by multiples of it.
inline constexpr int kWidgetTableStep = 100;
// The most entries a table may hold: no dialog shows more widgets, and a
// wrong count must not ask for gigabytes.
inline constexpr int kMaxWidgetEntries = 1000000;
// Fonts kept by swgfnt.
inline constexpr int kWidgetFontCacheSize = 100;
// Characters of the title of main widgets, dialogs and message boxes.
inline constexpr int kWidgetTitleLength = 132;
// Characters of the routine name that captions the error boxes.
inline constexpr int kWidgetRoutineNameLength = 8;

// Widget type codes (WidgetEntry::widgetType); 16, 17 and 28 to 30 are unused.
enum WidgetType : std::uint8_t {
    kWidgetMain = 1,
    kWidgetContainer = 2,
    kWidgetLabel = 3, // also the labels of scales, progress bars and labelled texts, icons, images
    kWidgetCheckButton = 4,
    kWidgetPushButton = 5,
    kWidgetCommandButton = 6,
    kWidgetList = 7,
    kWidgetDropDownList = 8,
    kWidgetRadioBox = 9, // the box and each of its items
    kWidgetTextField = 10,
    kWidgetScrolledText = 11,
    kWidgetLabelledTextField = 12,
    kWidgetDialogTextField = 13,
    kWidgetFileButton = 14, // an entry of the level's "File" menu
    kWidgetFileField = 15,
    kWidgetHorizontalScale = 18,
    kWidgetVerticalScale = 19,
    kWidgetOkButton = 20,
    kWidgetDialogOkButton = 21,
    kWidgetQuitButton = 22,
    kWidgetPopupMenu = 23,
    kWidgetMenuEntry = 24,
    kWidgetDraw = 25,
    kWidgetProgressBar = 26,
    kWidgetTable = 27,
    kWidgetDialogCancelButton = 31,
    kWidgetSeparator = 32,
    kWidgetMenuSeparator = 33,
};

// Layouts of main widgets and containers (WidgetEntry::layout).
inline constexpr std::uint8_t kLayoutHorizontal = 0;
inline constexpr std::uint8_t kLayoutVertical = 1;
inline constexpr std::uint8_t kLayoutForm = 2;

// Widget statuses (WidgetEntry::status).
inline constexpr std::uint8_t kWidgetActive = 0;
inline constexpr std::uint8_t kWidgetInactive = 1;
inline constexpr std::uint8_t kWidgetInvisible = 2;

// Bits of WidgetEntry::colourFlags.
inline constexpr std::uint8_t kOwnBackground = 1; // widgetBrushes and widgetBackColours apply
inline constexpr std::uint8_t kOwnTextColour = 2; // widgetForeColours applies

// Text codings of the 8-bit texts (widgetCoding, WidgetEntry::coding).
inline constexpr std::uint8_t kCodingAnsi = 0; // ISO 8859-1: each byte is its code point
inline constexpr std::uint8_t kCodingUtf8 = 1;
inline constexpr std::uint8_t kCodingRussian = 2; // Windows-1251
inline constexpr std::uint8_t kCodingGreek = 3;   // ISO 8859-7, 2003 edition

// Positions of defaultColours and colourSet (swgclr's kinds).
enum DefaultColour : int {
    kColourBackground = 0,
    kColourText = 1,
    kColourScale = 2,
    kColourLabelledText = 3,
    kColourProgressBar = 4,
    kDefaultColourCount = 5
};

// The area of a main widget or container in the client window of its main
// widget, in pixels, and where its next child goes.
struct WidgetFrame {
    int areaX = 0, areaY = 0;          // top left of the area
    int areaWidth = 0, areaHeight = 0; // the height is 0 for containers that grow
    int nextX = 0, nextY = 0;          // where the next child goes
};

// A separator line (wgsep in a main widget or container): the strip it is
// painted in, in the client window of its main widget, and its look.
struct SeparatorRecord {
    int x = 0, y = 0;
    int width = 0, height = 0;
    int orientation = 0; // 0 horizontal, 1 vertical (swgtyp SEP)
    int style = 0;       // 0 STAN, 1 SING, 2 DOUB, 3 DASH, 4 DDAS (swgopt SEPA)
};

// Records of progress bars and tables (scales_and_bars.h, table_widget.h).
struct ProgressBarRecord;
struct ProgressBarStyle;
struct TableRecord;

// User routines of the widgets (by value; callbackByAddress passes addresses).
using WidgetValueRoutine = void (*)(int id);
using WidgetDataRoutine = void (*)(int id, void *data);
using WidgetCellRoutine = void (*)(int id, int first, int second);
using WidgetDrawRoutine = void (*)(int id, int direction);

// A number no other widget entry of the process has had.
std::uint64_t new_widget_serial();

// One widget. value and extra hold what the widget's kind keeps there; what
// an entry owns lives in members that release themselves, so that putting
// an entry back to WidgetEntry{} releases it (qqFreeWidgets). Kinds with
// records of their own (tables, separators, bitmaps) add such members.
struct WidgetEntry {
    // Tells the widget from those made at its index before and after it
    // (every creator starts from WidgetEntry{}): what a binding keeps for
    // a widget ID does not reach the next widget with that ID.
    std::uint64_t serial = new_widget_serial();
    std::uint8_t widgetType = 0; // WidgetType
    std::uint8_t layout = 0;     // main widgets and containers: kLayout...
    std::uint8_t fixedSize = 0;  // main widgets and containers: 1 the area does not grow
    std::uint8_t textAlign = 0;  // owner-drawn push buttons: 0 left, 1 centred, 2 right
    std::uint8_t nestLevel = 0;  // main-widget level the widget was made at
    int parentIndex = 0;         // 0-based index of the parent container (0 in main widgets)
    windowing::WindowHandle outerWindow = 0; // main widgets: outer frame of a scrolled one
    // Main widgets: the layer chose where the frame goes (no swgpos), so it
    // keeps the frame in the work area.
    bool placedByLayer = false;
    int pixelWidth = 0, pixelHeight = 0;     // size of the widget's window
    // Where qqGetWidgetFrame put the widget in its main widget's client
    // area, margins applied; empty for entries the layout did not place.
    windowing::Rect layoutBox;

    // value, by kind: state of a button (0, 1), 1-based selection of a list,
    // drop-down list or radio box, scroll flag of a draw widget, lines of a
    // scrolled text.
    int value = 0;
    float scaleValue = 0.0f;            // value of a scale
    std::unique_ptr<WidgetFrame> frame; // value of main widgets and containers
    std::u16string valueText;           // value of text and file fields, command buttons
    // extra, by kind: closeMode of a main widget, 0-based index of the box
    // of a radio item, verify mode of a text field, fileField of a file
    // button, digits of a scale, width of a drop-down list in pixels.
    int extra = 0;
    std::u16string extraText; // extra of a file field: its mask
    // extra of image labels, image push buttons and bitmap menus and entries:
    // the picture (a menu item shows it from here, so it lives as long as
    // the entry); released when the level's loop ends.
    std::shared_ptr<drawing::Surface> bitmap;
    std::shared_ptr<drawing::Icon> icon;        // extra of icon labels and icon push buttons
    std::unique_ptr<SeparatorRecord> separator; // value of separator lines
    // The value label of a scale made under swgopt NOVA: it never shows the
    // value, whatever status the scale is given later.
    bool hidesScaleValue = false;
    // The value label of a scale (the entry after it): value and extra hold
    // the scale's minimum and maximum. Progress bars and tables keep their
    // records here (shared only so that this header need not define them).
    float scaleMinimum = 0.0f, scaleMaximum = 0.0f;
    std::shared_ptr<ProgressBarRecord> progressBar;  // value of progress bars
    std::shared_ptr<ProgressBarStyle> progressStyle; // extra of progress bars
    std::shared_ptr<TableRecord> table;              // value of tables

    WidgetValueRoutine valueCallback = nullptr; // swgcbk
    WidgetDataRoutine dataCallback = nullptr;   // swgcb
    WidgetCellRoutine cellCallback = nullptr;   // swgcb2 (tables and main widgets)
    WidgetDrawRoutine drawCallback = nullptr;   // swgcb3 (draw widgets)
    void *callbackData = nullptr;               // user data of swgcb; a table's edited cell

    std::uint8_t status = kWidgetActive;
    std::uint8_t colourFlags = 0;      // kOwnBackground, kOwnTextColour
    std::uint8_t coding = kCodingAnsi; // widgetCoding when the widget was made
};

// A font of swgfnt's cache: the name as given and the requested height.
struct CachedWidgetFont {
    std::u16string name;
    int height = 0;
    std::shared_ptr<const drawing::Font> font;
};

// The widget record of a thread, made by the first widget routine it calls
// and attached to its GlobalRecord. All widget routines and the widget
// window procedures run on that thread, so the record takes no locks.
// Values in parentheses are those at creation.
struct WidgetState {
    // The widgets (ID = index + 1) and the arrays beside them; all six have
    // widgetCapacity slots.
    std::vector<WidgetEntry> widgetTable;
    std::vector<windowing::WindowHandle> widgetWindows; // window per widget; menus of menu entries
    std::vector<windowing::WindowProcedure> widgetOldProcs; // procedure replaced by subclassing
    std::vector<drawing::Brush> widgetBrushes;              // own background (colourFlags bit 0)
    std::vector<std::uint32_t> widgetBackColours;           // 0x00BBGGRR
    std::vector<std::uint32_t> widgetForeColours;           // 0x00BBGGRR (colourFlags bit 1)
    int widgetCount = 0;                                    // entries in use (0)
    int widgetCapacity = 0;                                 // slots of the six arrays (100)

    // Windows and menus of the current main widget.
    windowing::WindowHandle mainClientWindow = 0; // parents the widgets: the inner window of a
                                                  // scrolled main widget, else its own window
    windowing::WindowHandle mainFrameWindow = 0;  // outer window of a scrolled main widget
    windowing::MenuHandle menuBar = 0;
    windowing::MenuHandle fileMenus[kWidgetLevels] = {}; // per level: the "File" popup of wgfil
    std::uint8_t fileMenuCreated[kWidgetLevels] = {};    // per level: that menu exists
    windowing::FileRequest fileDialog;                   // kept filled for the file dialogs
    std::uint8_t fileDialogReady = 0;                    // fileDialog was filled once (0)

    // Colours of swgclr for new widgets, 0x00BBGGRR, by DefaultColour.
    std::uint32_t defaultColours[kDefaultColourCount] = {};
    std::uint8_t colourSet[kDefaultColourCount] = {}; // 1: the colour applies (all 0)

    // Fonts (swgfnt): the context fonts are selected into and measured in.
    drawing::DeviceContext fontDC;
    std::shared_ptr<const drawing::Font> currentFont;  // sent to new widgets while fontState is 1
    std::shared_ptr<const drawing::Font> standardFont; // fontDC's font before the first user font
    std::vector<CachedWidgetFont> fonts;               // at most kWidgetFontCacheSize
    int fontState = 0;  // 0 no user font, 1 a user font, 2 the standard font again (0)
    int lineHeight = 0; // character height plus external leading of the widget font, pixels
    int charWidth = 0;  // average character width of the widget font, pixels

    std::shared_ptr<const drawing::Surface> backgroundBitmap; // swgopt BACK
    std::uint8_t backgroundBitmapSet = 0;                     // (0)

    std::vector<float> tableColumnWidths; // swgray TABL
    std::vector<float> tableRowHeights;   // row heights in lines; no routine sets them

    std::optional<std::u16string> helpText; // swghlp, separators turned into line feeds (none)
    std::optional<std::u16string> levelHelpTexts[kWidgetLevels]; // per level: wgini's copy (none)
    std::optional<std::u16string> levelTitles[kWidgetLevels];    // per level: wgini's copy (none)
    std::u16string mainTitle;  // swgtit, at most kWidgetTitleLength units (empty)
    std::uint8_t titleSet = 0; // 1 after swgtit (0)

    // Levels of main widgets.
    int levelMainIds[kWidgetLevels] = {};      // ID of each level's main widget
    int levelFirstWidget[kWidgetLevels] = {};  // widgetCount when the level's wgfin began
    int levelClientWidths[kWidgetLevels] = {}; // last client size seen on a resize
    int levelClientHeights[kWidgetLevels] = {};
    int widgetLevel = 0;            // nesting level, 0 when none is open (0)
    std::uint8_t widgetsOpen = 0;   // 1 once wgini has run (0)
    std::uint8_t widgetsClosed = 0; // 1 after the outermost wgfin returned (0)
    int focusWidget = 0;            // 0-based index of the focus widget; 0 none yet (0)
    // Per level: its focusWidget when a deeper level opened, given back when
    // that one ends.
    int levelFocusWidgets[kWidgetLevels] = {};

    // Layout.
    int widgetMargins[4] = {};   // left, top, right, bottom of FORM layouts, pixels (0)
    std::uint8_t marginsSet = 0; // 1 after swgmrg or swgoff (0)
    int defaultWidgetWidth = 20; // above 0 characters, -1 to -100 percent of the screen (20)
    float widgetSpacing[2] = {4.0f, 0.5f};        // horizontal (characters), vertical (lines);
                                                  // below -0.001 a percentage of the screen width
    short hSpacingPixels = 0, vSpacingPixels = 0; // the spacings in pixels
    short firstWidgetX = 0, firstWidgetY = 0;     // first child of a main widget
    int contentWidth = 0, contentHeight = 0;      // extent of the current main widget's children
    int mainX = 0, mainY = 0;                     // next main widget (swgpos, swgwin), pixels
    int mainWidth = 0, mainHeight = 0;            // next main widget (swgsiz, swgwin), pixels
    std::uint8_t mainPositionSet = 0, mainSizeSet = 0; // consumed by one main widget (0)
    std::uint8_t mainCentred = 0;                      // swgopt POSI CENT (0)
    std::uint8_t centreThisMain = 0;     // the current main widget is centred when sized (0)
    std::uint8_t mainShown = 0;          // the current main widget has been sized and shown (0)
    std::uint8_t mainScrolled = 0;       // swgtyp MAI SCRO (0)
    std::uint8_t mainResizable = 0;      // swgtyp MAI: 0 RESI, 1 NORE (0)
    std::uint8_t drawWidgetsPresent = 0; // the current main widget holds a draw widget (0)

    // Items, texts and codings.
    int itemSeparator = '|';                 // byte that separates items and lines (124)
    std::uint8_t widgetCoding = kCodingAnsi; // coding of new widgets and texts (0)

    // Options of the widgets made next (Parts on the widget kinds).
    std::uint8_t widgetMode = 0; // swgmod: AUTO 0, XWIN 1, ASCI 2; stored only (0)
    std::uint8_t menuOk = 1, menuQuit = 1, menuHelp = 1; // swgpop (1)
    std::uint8_t listScroll = 0;                         // swgtyp LIS: AUTO, SCRO, NOSC, VSCR (0)
    std::uint8_t boxLayout = 0;                          // swgtyp BOX: VERT, HORI, GRID (0)
    std::uint8_t scaleOrientation = 0;                   // swgtyp SCA: HORI, VERT (0)
    std::uint8_t drawScroll = 0;                         // swgtyp DRA: NOSC, SCRO (0)
    std::uint8_t fileDialogMode = 0;                     // swgtyp FIL: OPEN, SAVE (0)
    std::uint8_t separatorOrientation = 0;               // swgtyp SEP: HORI, VERT (0)
    std::uint8_t popupStyle = 0;                         // swgtyp POP: MENU, STRI (0)
    std::uint8_t textFieldMode = 0;                      // swgtyp TEX: EDIT, NOED, PASS (0)
    std::uint8_t labelAlign = 0;        // swgjus LABE: 0 left, 1 centred, 2 right (0)
    std::uint8_t buttonAlign = 1;       // swgjus BUTT (1)
    std::uint8_t fileMaskMode = 0;      // swgopt MASK: STAN 0, USER 1 (0)
    std::uint8_t fileField = 1;         // swgopt FILE: NOFI 0, FIEL 1 (1)
    std::uint8_t dialogTopmost = 0;     // swgopt DWGF/DIAL: STAN 0, TOP 1 (0)
    std::uint8_t textCallbackMode = 0;  // swgopt CALL: RETU 0, CHAN 1, BOTH 2 (0)
    std::uint8_t scaleCallbackMode = 0; // swgopt SCRO: BUTT 0, TRAC 1, END 2 (0)
    std::uint8_t closeMode = 0;         // swgopt CLOS: QUIT 0, OK 1 (0)
    std::uint8_t verifyMode = 0;        // swgopt VERI: 0 to 13 (0)
    std::uint8_t separatorStyle = 0;    // swgopt SEPA: STAN, SING, DOUB, DASH, DDAS (0)
    std::uint8_t scaleShowValue = 0;    // swgopt SLID: VALU 0, NOVA 1 (0)
    std::uint8_t pbarOrientation = 0, pbarSmooth = 0, pbarBackground = 1, pbarLabel = 0,
                 pbarFrame = 1;     // progress bars: swgtyp PBA, swgopt PBAR
    std::uint8_t tableEditable = 0; // swgopt EDIT (0)
    std::uint8_t tableScroll = 0;   // swgtyp TAB: AUTO, SCRO, NOSC (0)
    std::uint8_t tableHeaders = 0;  // swgopt HEAD: NONE, COLU, ROWS, BOTH (0)
    std::uint8_t tableAlign = 1;    // swgjus TABL (1)
    std::uint8_t tableBorders = 1;  // swgopt BORD: NONE, BOTH, ROWS, COLU (1)
    std::uint8_t widgetFrame = 1;   // swgopt FRAM: frame of draw widgets and tables (1)
    int tableVisibleRows = 8;       // swgiop TABL (8)
    int listVisibleLines = 8;       // swgiop LIST (8)
    int dropListWidth = 0;          // swgiop DLIS: above 0 characters, below 0 pixels (0)
    int iconId = -1;                // swgiop ICON: -1 the standard application icon
    float scaleStep = -1.0f;        // swgstp (-1)
    float drawScale = 1.0f;         // swgdrw (1)

    // The running loop and the dialogs.
    std::uint8_t exitOnDestroy = 1;     // destroying a widget window ends the process (1)
    std::uint8_t quitPosted = 0;        // sendok ended the loop itself (0)
    std::uint8_t inListSelection = 0;   // a drop-down selection callback runs (0)
    std::uint8_t textSetting = 0;       // the library sets an edit field's text (0)
    std::uint8_t verifyRejected = 0;    // a rejected input restored the old text (0)
    int dialogAccepted = 0;             // a stand-alone dialog ended through OK
    std::uint8_t dialogStatus = 0;      // result of the last stand-alone dialog for dwgerr (0)
    std::uint8_t callbackByAddress = 0; // callbacks receive addresses (qqdlang) (0)
    std::uint8_t levelLoopRunning[kWidgetLevels] = {}; // per level: its wgfin loop runs
    int loopDepth = 0;          // widget loops of this record running (wgfin, dialogs)
    int procedureDepth = 0;     // widget window procedures of this record running
    std::uint8_t isResized = 0; // a resize callback waits for the end of a move or resize
    int lastSizeType = 0;       // last size message: 0 restored, 1 minimised, 2 maximised,
                                // -1 after a move or resize by the user

    // What the first main widget or dialog of the record measured (qqInitApp).
    std::uint8_t appReady = 0; // the record's metrics, spacings and main size are set up
    int screenWidth = 0, screenHeight = 0; // pixels
    int titleHeight = 0;                   // caption of top-level windows
    int frameWidth = 0, frameHeight = 0;   // sizing border

    char widgetRoutineName[kWidgetRoutineNameLength + 1] = {}; // caption of the error boxes
};

// The 0-based index of a widget ID; -1 for IDs below 1.
inline int widget_index(int id)
{
    return id >= 1 ? id - 1 : -1;
}

// The thread's widget record, made with its start values when the thread
// has none; name (at most 8 characters kept) becomes the caption of the
// routine's error boxes. Null after the box "Not enough memory".
WidgetState *qqInitWidgets(const char *name);

// The checks of the widget routines: 0 when the check passes, 1 after its
// error box. index is 0-based (the widget ID minus 1).
// An open main widget and a main widget or container at index.
[[nodiscard]] int qqCheckParent(WidgetState *s, int index);
// Room for n more entries, growing the table and its arrays when needed.
[[nodiscard]] int qqCheckSpace(WidgetState *s, int n);
// An entry in use at index ("Not allowed widget ID").
[[nodiscard]] int qqCheckID(WidgetState *s, int index);
// An entry in use of the type at index ("Not allowed ID").
[[nodiscard]] int qqCheckType(WidgetState *s, int index, int type);
// wgini has run once.
[[nodiscard]] int qqCheckInit(WidgetState *s);
// A main widget is open: after wgini, before the outermost wgfin returned.
[[nodiscard]] int qqCheckLevel(WidgetState *s);

// Releases what the entries from first on own; widgetCount stays (the
// caller sets it).
void qqFreeWidgets(WidgetState *s, int first);

// 0-based index of the first entry whose window is window; -1 when none.
int qqGetWidgetID(const WidgetState *s, windowing::WindowHandle window);

// The error box of the widget routines: ">>>> " + text + "!" (at most 132
// characters in all) with an OK button, owned by no window, captioned with
// caption (the routine's name). Returns the box's answer.
int qqShowError(const char *text, const char *caption);
// The same captioned with the name of the routine being executed.
void show_widget_error(const WidgetState *s, std::string_view text);

// 1-based position of the first four characters of argument (a to z
// upper-cased, blanks added) among count 4-character words of list joined
// by "+"; 0 after the box "Not allowed parameter " + argument captioned
// with routineName.
int qqGetOptionIndex(const char *list, int count, const char *argument, const char *routineName);

// The table name of swgtyp (length 3), swgopt and swgatt (length 4): the
// first length characters of name, a to z upper-cased, compared exactly
// with each entry of names; its index, or -1 after the box "Not allowed
// parameter " + name captioned with routineName.
int match_widget_name(const char *name, int length, const std::vector<const char *> &names,
                      const char *routineName);

// The message box of msgbox and dwgmsg: text in the record's coding, its
// item separators as line breaks, captioned with the title, on top of every
// window when dialogTopmost is set. Nothing is shown when the text cannot
// be converted.
void show_information_box(WidgetState *s, const char *text);

} // namespace kavrix
