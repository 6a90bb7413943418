// The option setters that store what the widgets and dialogs made later
// read: the next main widget's position, size, title, help text, menu and
// margins, the item separator, the kinds and alignments of the following
// widgets (swgtyp, swgjus), and the keyword and integer options (swgopt,
// swgiop). They need no open main widget.

#include <string>
#include <vector>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/drawing/drawing_layer.h"
#include "screen/screen.h"
#include "screen/widgets/item_lists.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

// A keyword of list stored as its position - 1 in field; false when it
// matched nothing (the box is shown).
bool store_keyword(std::uint8_t &field, const char *list, int count, const char *word,
                   const char *routine)
{
    const int k = qqGetOptionIndex(list, count, word, routine);
    if (k == 0) return false;
    field = static_cast<std::uint8_t>(k - 1);
    return true;
}

// swgtyp's classes by their first three letters, with the value lists.
struct TypeClass {
    const char *name;
    const char *list;
    int count;
    std::uint8_t WidgetState::*field; // null for MAI, which sets two fields
};

const TypeClass kTypeClasses[] = {
    {"LIS", "AUTO+SCRO+NOSC+VSCR", 4, &WidgetState::listScroll},
    {"BOX", "VERT+HORI+GRID", 3, &WidgetState::boxLayout},
    {"SCA", "HORI+VERT", 2, &WidgetState::scaleOrientation},
    {"DRA", "NOSC+SCRO", 2, &WidgetState::drawScroll},
    {"PBA", "HORI+VERT", 2, &WidgetState::pbarOrientation},
    {"TAB", "AUTO+SCRO+NOSC", 3, &WidgetState::tableScroll},
    {"MAI", "NOSC+SCRO+RESI+NORE", 4, nullptr},
    {"FIL", "OPEN+SAVE", 2, &WidgetState::fileDialogMode},
    {"SEP", "HORI+VERT", 2, &WidgetState::separatorOrientation},
    {"POP", "MENU+STRI", 2, &WidgetState::popupStyle},
    {"TEX", "EDIT+NOED+PASS", 3, &WidgetState::textFieldMode},
};

// swgopt's options that store a keyword's position - 1 in one field.
struct KeywordOption {
    const char *name;
    const char *list;
    int count;
    std::uint8_t WidgetState::*field;
};

const KeywordOption kKeywordOptions[] = {
    {"POSI", "STAN+CENT", 2, &WidgetState::mainCentred},
    {"FILE", "NOFI+FIEL", 2, &WidgetState::fileField},
    {"MASK", "STAN+USER", 2, &WidgetState::fileMaskMode},
    {"DWGF", "STAN+TOP ", 2, &WidgetState::dialogTopmost},
    {"DIAL", "STAN+TOP ", 2, &WidgetState::dialogTopmost},
    {"CALL", "RETU+CHAN+BOTH", 3, &WidgetState::textCallbackMode},
    {"SCRO", "BUTT+TRAC+END ", 3, &WidgetState::scaleCallbackMode},
    {"CLOS", "QUIT+OK  ", 2, &WidgetState::closeMode},
    {"EDIT", "OFF +ON  ", 2, &WidgetState::tableEditable},
    {"FRAM", "OFF +ON  ", 2, &WidgetState::widgetFrame},
    {"HEAD", "NONE+COLU+ROWS+BOTH", 4, &WidgetState::tableHeaders},
    {"BORD", "NONE+BOTH+ROWS+COLU", 4, &WidgetState::tableBorders},
    // The last word is padded like the others, so that OCT can be chosen.
    {"VERI", "NONE+INTE+FLOA+DLOA+EFLO+DIGI+ALPH+NALP+EMAI+TIME+DATE+PHON+HEXA+OCT ", 14,
     &WidgetState::verifyMode},
    {"SEPA", "STAN+SING+DOUB+DASH+DDAS", 5, &WidgetState::separatorStyle},
    {"SLID", "VALU+NOVA", 2, &WidgetState::scaleShowValue},
    {"CODI", "ANSI+UTF8+RUSS+GREE", 4, &WidgetState::widgetCoding},
};

std::vector<const char *> option_names()
{
    std::vector<const char *> names;
    for (const KeywordOption &o : kKeywordOptions) names.push_back(o.name);
    names.push_back("PBAR");
    names.push_back("BACK");
    names.push_back("MAIN");
    return names;
}

// PBAR: NOSM/SMOO, NOBA/BACK, NOFR/FRAM, NOLA/LABE set a progress-bar
// option off or on.
void set_progress_bar_option(WidgetState &s, const char *value)
{
    const int k = qqGetOptionIndex("NOSM+SMOO+NOBA+BACK+NOFR+FRAM+NOLA+LABE", 8, value, "swgopt");
    if (k == 0) return;
    std::uint8_t *const fields[] = {&s.pbarSmooth, &s.pbarBackground, &s.pbarFrame, &s.pbarLabel};
    *fields[(k - 1) / 2] = static_cast<std::uint8_t>((k - 1) % 2);
}

// BACK: the bitmap file of the widget windows' background; the one loaded
// before goes first.
void load_background_bitmap(WidgetState &s, const char *file)
{
    s.backgroundBitmap.reset();
    s.backgroundBitmapSet = 0;
    const std::optional<std::u16string> name = qqGetUnicode(&s, file, s.widgetCoding);
    if (!name) return;
    auto bitmap = std::make_shared<drawing::Surface>();
    if (!drawing::load_bitmap_file(utf8_of(*name), *bitmap)) {
        show_widget_error(&s, "Cannot load bitmap file");
        return;
    }
    s.backgroundBitmap = std::move(bitmap);
    s.backgroundBitmapSet = 1;
}

// MAIN FULL: the next main widget covers the screen.
void cover_screen_with_next_main(WidgetState &s, const char *value)
{
    if (qqGetOptionIndex("FULL", 1, value, "swgopt") == 0) return;
    int width = 0, height = 0, depth = 0;
    qqwscr(qqgglb(), width, height, depth, 0);
    s.mainX = 0;
    s.mainY = 0;
    s.mainWidth = width;
    s.mainHeight = height;
    s.mainPositionSet = 1;
    s.mainSizeSet = 1;
    s.mainCentred = 0;
}

} // namespace
} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void swgpos(int x, int y)
{
    WidgetState *s = qqInitWidgets("swgpos");
    if (s == nullptr) return;
    s->mainX = x;
    s->mainY = y;
    s->mainPositionSet = 1;
    s->mainCentred = 0;
}

KAVRIX_API void swgsiz(int width, int height)
{
    WidgetState *s = qqInitWidgets("swgsiz");
    if (s == nullptr) return;
    s->mainWidth = width;
    s->mainHeight = height;
    s->mainSizeSet = 1;
}

KAVRIX_API void swgwin(int x, int y, int width, int height)
{
    WidgetState *s = qqInitWidgets("swgwin");
    if (s == nullptr) return;
    s->mainX = x;
    s->mainY = y;
    s->mainWidth = width;
    s->mainHeight = height;
    s->mainPositionSet = 1;
    s->mainSizeSet = 1;
    s->mainCentred = 0;
}

KAVRIX_API void swgpop(const char *option)
{
    WidgetState *s = qqInitWidgets("swgpop");
    if (s == nullptr) return;
    const int k = qqGetOptionIndex("NOOK+NOQU+NOHE+OK  +QUIT+HELP", 6, option, "swgpop");
    if (k == 0) return;
    std::uint8_t *const entries[] = {&s->menuOk, &s->menuQuit, &s->menuHelp};
    *entries[(k - 1) % 3] = k > 3 ? 1 : 0;
}

KAVRIX_API void swgtit(const char *title)
{
    WidgetState *s = qqInitWidgets("swgtit");
    if (s == nullptr) return;
    const std::optional<std::u16string> units = qqGetUnicode(s, title, s->widgetCoding);
    if (!units) return;
    s->mainTitle = cut_units(*units, kWidgetTitleLength);
    s->titleSet = 1;
}

KAVRIX_API void swghlp(const char *text)
{
    WidgetState *s = qqInitWidgets("swghlp");
    if (s == nullptr) return;
    s->helpText.reset();
    std::optional<std::u16string> units = qqGetUnicode(s, text, s->widgetCoding);
    if (!units) return;
    separators_to_line_feeds(*units, separator_unit(*s, s->widgetCoding));
    s->helpText = std::move(units);
}

KAVRIX_API void swgmrg(int value, const char *margin)
{
    WidgetState *s = qqInitWidgets("swgmrg");
    if (s == nullptr) return;
    const int k = qqGetOptionIndex("LEFT+TOP +RIGH+BOTT", 4, margin, "swgmrg");
    if (k == 0) return;
    s->widgetMargins[k - 1] = value;
    s->marginsSet = 1;
}

KAVRIX_API void swgoff(int value, int index)
{
    WidgetState *s = qqInitWidgets("swgoff");
    if (s == nullptr || index < 0 || index > 3) return;
    s->widgetMargins[index] = value;
    s->marginsSet = 1;
}

KAVRIX_API void swgmix(const char *character, const char *keyword)
{
    WidgetState *s = qqInitWidgets("swgmix");
    if (s == nullptr || qqGetOptionIndex("SEP ", 1, keyword, "swgmix") == 0) return;
    // A 0 would end every list at its first item; a byte above 127 is no
    // character of UTF-8 texts.
    const auto byte = static_cast<unsigned char>(character == nullptr ? 0 : character[0]);
    if (byte == 0 || (byte > 127 && s->widgetCoding == kCodingUtf8)) {
        show_widget_error(s, "Not allowed parameter");
        return;
    }
    s->itemSeparator = byte;
}

KAVRIX_API void swgmod(const char *mode)
{
    WidgetState *s = qqInitWidgets("swgmod");
    if (s == nullptr) return;
    store_keyword(s->widgetMode, "AUTO+XWIN+ASCI", 3, mode, "swgmod");
}

KAVRIX_API void swgtyp(const char *value, const char *widgetClass)
{
    WidgetState *s = qqInitWidgets("swgtyp");
    if (s == nullptr) return;
    std::vector<const char *> names;
    for (const TypeClass &c : kTypeClasses) names.push_back(c.name);
    const int k = match_widget_name(widgetClass, 3, names, "swgtyp");
    if (k < 0) return;
    const TypeClass &c = kTypeClasses[k];
    if (c.field != nullptr) {
        store_keyword(s->*c.field, c.list, c.count, value, "swgtyp");
        return;
    }
    const int v = qqGetOptionIndex(c.list, c.count, value, "swgtyp");
    if (v == 0) return;
    // NOSC and SCRO choose the scrolled frame, RESI and NORE the sizing border.
    if (v <= 2)
        s->mainScrolled = static_cast<std::uint8_t>(v - 1);
    else
        s->mainResizable = static_cast<std::uint8_t>(v - 3);
}

KAVRIX_API void swgjus(const char *alignment, const char *widgetClass)
{
    WidgetState *s = qqInitWidgets("swgjus");
    if (s == nullptr) return;
    const int a = qqGetOptionIndex("LEFT+CENT+RIGH", 3, alignment, "swgjus");
    if (a == 0) return;
    const int k = qqGetOptionIndex("LABE+BUTT+TABL", 3, widgetClass, "swgjus");
    if (k == 0) return;
    std::uint8_t *const fields[] = {&s->labelAlign, &s->buttonAlign, &s->tableAlign};
    *fields[k - 1] = static_cast<std::uint8_t>(a - 1);
}

KAVRIX_API void swgopt(const char *value, const char *option)
{
    WidgetState *s = qqInitWidgets("swgopt");
    if (s == nullptr) return;
    static const std::vector<const char *> names = option_names();
    const int k = match_widget_name(option, 4, names, "swgopt");
    if (k < 0) return;
    const std::string name = names[static_cast<std::size_t>(k)];
    if (name == "PBAR") {
        set_progress_bar_option(*s, value);
    } else if (name == "BACK") {
        load_background_bitmap(*s, value);
    } else if (name == "MAIN") {
        cover_screen_with_next_main(*s, value);
    } else {
        const KeywordOption &o = kKeywordOptions[k];
        store_keyword(s->*o.field, o.list, o.count, value, "swgopt");
    }
}

KAVRIX_API void swgiop(int value, const char *option)
{
    WidgetState *s = qqInitWidgets("swgiop");
    if (s == nullptr) return;
    const int k = qqGetOptionIndex("LIST+TABL+DLIS+VMAR+HMAR+ICON", 6, option, "swgiop");
    if ((k == 1 || k == 2) && value <= 0) {
        show_widget_error(s, "Non positive parameter ");
        return;
    }
    switch (k) {
    case 1:
        s->listVisibleLines = value;
        break;
    case 2:
        s->tableVisibleRows = value;
        break;
    case 3:
        s->dropListWidth = value;
        break;
    case 6:
        s->iconId = value;
        break;
    default:
        break; // VMAR and HMAR are accepted and change nothing
    }
}

} // extern "C"
