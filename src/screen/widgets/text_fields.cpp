// The widgets that hold text typed by a person: text fields (wgtxt; plain,
// read-only or password), labelled text fields (wgltxt), scrolled texts
// that show the program's lines (wgstxt) and file fields (wgfil: an entry
// of the level's "File" menu that opens the file dialog, and a field that
// shows the name), with the verify masks that restrict what a field takes.

#include <algorithm>

#include "kavrix.h"
#include "screen/controls/controls.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/text_fields.h"
#include "screen/widgets/widget_creation.h"
#include "screen/widgets/widget_layout.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

bool is_mask_digit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool is_mask_letter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool is_mask_sign(char16_t c, std::u16string_view set)
{
    return set.find(c) != std::u16string_view::npos;
}

// The characters of each mask (swgopt VERI: NONE, INTE, FLOA, DLOA, EFLO,
// DIGI, ALPH, NALP, EMAI, TIME, DATE, PHON, HEXA, OCT).
bool accepted_by_mask(char16_t c, int mask)
{
    switch (mask) {
    case 1:
        return is_mask_digit(c) || is_mask_sign(c, u"+-");
    case 2:
        return is_mask_digit(c) || is_mask_sign(c, u"+-.");
    case 3:
        return is_mask_digit(c) || is_mask_sign(c, u"+-.Dd");
    case 4:
        return is_mask_digit(c) || is_mask_sign(c, u"+-.Ee");
    case 5:
        return is_mask_digit(c);
    case 6:
        return is_mask_letter(c) || c == u' ';
    case 7:
        return is_mask_digit(c) || is_mask_letter(c) || c == u' ';
    case 8:
        return is_mask_digit(c) || is_mask_letter(c) || is_mask_sign(c, u".-@");
    case 9:
        return is_mask_digit(c) || c == u':';
    case 10:
        return is_mask_digit(c) || is_mask_sign(c, u"./");
    case 11:
        return is_mask_digit(c) || is_mask_sign(c, u"-/ ");
    case 12:
        return is_mask_digit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f') ||
               is_mask_sign(c, u"xX");
    case 13:
        return (c >= u'0' && c <= u'7') || is_mask_sign(c, u"oO");
    default:
        return true;
    }
}

WidgetEntry &field_entry(WidgetState &s, int index)
{
    return s.widgetTable[static_cast<std::size_t>(index)];
}

ws::WindowHandle field_window(const WidgetState &s, int index)
{
    return s.widgetWindows[static_cast<std::size_t>(index)];
}

// Sets a field's window text without the notices reaching the field's
// handling (they are the library's own change, not a person's).
void show_field_text(WidgetState *s, ws::WindowHandle window, std::u16string_view text)
{
    if (window == 0) return;
    s->textSetting = 1;
    ws::set_window_text(window, utf8_of(text));
    s->textSetting = 0;
}

// The text a field starts with: the given text unless the verify mask
// refuses it, when the field starts empty after the box.
std::u16string checked_start_text(WidgetState *s, const std::u16string &text)
{
    if (qqVerifyText(text, s->verifyMode) != 0) {
        show_widget_error(s, "String does not match verify mask");
        return std::u16string();
    }
    return std::u16string(cut_units(text, kFieldTextUnits));
}

std::uint32_t field_style(const WidgetState &s)
{
    std::uint32_t style = ws::kStyleBorder | controls::kEditAutoHScroll;
    if (s.textFieldMode == 1) style |= controls::kEditReadOnly;
    if (s.textFieldMode == 2) style |= controls::kEditPassword;
    return style;
}

// The edit control of a text or file field at index, showing its value;
// it takes at most what the field's buffer holds.
void make_field_control(WidgetState *s, int index, std::uint32_t style, const ws::Rect &frame)
{
    const ws::WindowHandle window =
        make_widget_control(s, index, controls::kEditClass, u"", style, frame);
    controls::limit_edit_text(window, static_cast<int>(kFieldTextUnits));
    show_field_text(s, window, field_entry(*s, index).valueText);
    subclass_widget(s, index);
    qqSetFocus(s);
    qqSetFont(s);
}

// The level's "File" menu, made by the first file field of the level and
// put into the menu bar, opened by Alt+F as well; 0 when no level is open.
ws::MenuHandle level_file_menu(WidgetState *s)
{
    const int level = s->widgetLevel - 1;
    if (level < 0 || level >= kWidgetLevels) return 0;
    const int main = s->levelMainIds[level] - 1;
    if (main < 0 || main >= s->widgetCount) return 0;
    if (s->fileMenuCreated[level] == 0 || s->fileMenus[level] == 0) {
        s->fileMenus[level] = ws::create_popup_menu();
        s->fileMenuCreated[level] = 1;
        add_bar_item(*s, main_frame_of(*s, main),
                     ws::MenuItem{0, "&File", ws::kMenuPopup, s->fileMenus[level], 0});
    }
    return s->fileMenus[level];
}

// The text of a field's window, cut to what its buffer holds.
std::u16string field_window_text(ws::WindowHandle window)
{
    std::u16string text;
    if (decode_widget_text(ws::window_text(window), kCodingUtf8, text) != DecodeStatus::Done)
        return std::u16string();
    return std::u16string(cut_units(text, kFieldTextUnits));
}

// A person's edit of a text or file field: kept when the field takes it (a
// text its verify mask, a file name its length), else the beep, and the
// kept text and the selection back.
void check_typed_text(WidgetState *s, int index, ws::WindowHandle window)
{
    WidgetEntry &e = field_entry(*s, index);
    std::optional<std::u16string> typed;
    if (e.widgetType == kWidgetFileField) {
        typed = file_field_name(window, e.valueText);
    } else if (std::u16string text = field_window_text(window); qqVerifyText(text, e.extra) == 0) {
        typed = std::move(text);
    }
    if (typed) {
        e.valueText = std::move(*typed);
        return;
    }
    ws::beep();
    const controls::TextSelection selection = controls::edit_selection(window);
    s->verifyRejected = 1;
    show_field_text(s, window, e.valueText);
    controls::set_edit_selection(window, selection.start, selection.end);
}

} // namespace

int qqVerifyText(std::u16string_view text, int mask)
{
    if (mask <= 0 || mask >= kVerifyMaskCount) return 0;
    for (const char16_t c : text)
        if (!accepted_by_mask(c, mask)) return 1;
    return 0;
}

void on_text_field_notice(WidgetState *s, int index, int notice)
{
    if (s->textSetting == 1) return;
    const ws::WindowHandle window = field_window(*s, index);
    if (notice == controls::notify::kEditUpdate) {
        check_typed_text(s, index, window);
        return;
    }
    if (notice != controls::notify::kEditChange) return;
    if (s->verifyRejected == 1) {
        s->verifyRejected = 0;
        return;
    }
    if (s->textCallbackMode == 1 || s->textCallbackMode == 2) qqExecCB(s, index);
}

bool file_name_fits(std::u16string_view units)
{
    return file_name_bytes(units).size() <= kFileNameBytes;
}

bool file_name_refused(const WidgetState *s, std::u16string_view units)
{
    if (file_name_fits(units)) return false;
    show_widget_error(s, "File name is longer than " + std::to_string(kFileNameBytes) + " bytes");
    return true;
}

std::optional<std::u16string> file_field_name(ws::WindowHandle window, const std::u16string &kept)
{
    const std::string shown = ws::window_text(window);
    if (shown == utf8_of(kept)) return kept;
    std::u16string name = file_name_units(shown);
    if (!file_name_fits(name)) return std::nullopt;
    return name;
}

void on_file_button(WidgetState *s, int index, ws::WindowHandle owner)
{
    const int field = index + 1;
    if (field >= s->widgetCount || field_entry(*s, field).widgetType != kWidgetFileField) return;
    if (s->fileDialogReady == 0) qqInitFilebox(s, std::string(), std::string());
    s->fileDialog.filter = file_filter_of(*s, field_entry(*s, field).extraText);
    s->fileDialog.title.clear();
    std::u16string name = field_entry(*s, field).valueText;
    if (qqGetFile(s, owner, name) == 0) return;
    field_entry(*s, field).valueText = std::move(name);
    show_field_text(s, field_window(*s, field), field_entry(*s, field).valueText);
    qqExecCB(s, field);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int wgtxt(int parent, const char *text)
{
    WidgetState *s = qqInitWidgets("wgtxt");
    if (s == nullptr) return -1;
    const int d = add_widget_entry(s, parent, kWidgetTextField);
    if (d < 0) return -1;
    const std::optional<std::u16string> units = widget_text(s, text);
    if (!units) {
        give_back_entry(s, d);
        return -1;
    }
    WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(d)];
    e.valueText = checked_start_text(s, *units);
    e.extra = s->verifyMode;
    make_field_control(s, d, field_style(*s), place_widget(s, d, s->lineHeight * 3 / 2));
    return d + 1;
}

KAVRIX_API int wgltxt(int parent, const char *label, const char *text, int share)
{
    WidgetState *s = qqInitWidgets("wgltxt");
    if (s == nullptr) return -1;
    const std::optional<std::u16string> caption = widget_text(s, label);
    if (!caption) return -1;
    const std::optional<std::u16string> units = widget_text(s, text);
    if (!units) return -1;
    const int l = add_widget_entry(s, parent, kWidgetLabel, 2);
    if (l < 0) return -1;
    const ws::Rect frame = place_widget(s, l, s->lineHeight * 3 / 2);
    make_widget_control(s, l, controls::kStaticClass, *caption, controls::kStaticLeft, frame);
    qqSetFont(s);
    qqSetWidget(s, widget_index(parent), kWidgetLabelledTextField);
    const int d = s->widgetCount++;
    WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(d)];
    e.valueText = checked_start_text(s, *units);
    e.extra = s->verifyMode;
    // The field covers the right part of the label's frame, share percent of it.
    const int fieldWidth =
        static_cast<int>(static_cast<long long>(frame.width()) * std::clamp(share, 0, 100) / 100);
    const ws::Rect field{frame.right - fieldWidth, frame.top, frame.right, frame.bottom};
    make_field_control(s, d, field_style(*s), field);
    e.pixelWidth = frame.width();
    e.pixelHeight = frame.height();
    return d + 1;
}

KAVRIX_API int wgstxt(int parent, int nlines, int nmax)
{
    WidgetState *s = qqInitWidgets("wgstxt");
    if (s == nullptr) return -1;
    if (nlines <= 0 || nmax <= 0) {
        show_widget_error(s, "Non positive paramter");
        return -1;
    }
    const int d = add_widget_entry(s, parent, kWidgetScrolledText);
    if (d < 0) return -1;
    WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(d)];
    e.value = 0;
    e.extra = nmax;
    const int height = layout_pixels((static_cast<long long>(nlines) + 2) * s->lineHeight);
    const ws::WindowHandle window =
        make_widget_control(s, d, controls::kListBoxClass, u"",
                            ws::kStyleBorder | ws::kStyleVerticalScroll |
                                ws::kStyleHorizontalScroll | controls::kListNotify,
                            place_widget(s, d, height));
    take_list_entry_messages(window);
    // Not a stop of Tab, but a click gives it the focus: Tab goes on from it.
    subclass_widget(s, d);
    controls::set_horizontal_extent(window, 1280);
    qqSetFont(s);
    return d + 1;
}

KAVRIX_API int wgfil(int parent, const char *label, const char *file, const char *mask)
{
    WidgetState *s = qqInitWidgets("wgfil");
    if (s == nullptr) return -1;
    const std::optional<std::u16string> caption = widget_text(s, label);
    if (!caption) return -1;
    const std::optional<std::u16string> name = given_file_name(s, file);
    if (!name) return -1;
    const std::optional<std::u16string> filter = widget_text(s, mask);
    if (!filter) return -1;
    const int b = add_widget_entry(s, parent, kWidgetFileButton, 2);
    if (b < 0) return -1;
    s->widgetTable[static_cast<std::size_t>(b)].extra = s->fileField;
    const ws::MenuHandle menu = level_file_menu(s);
    ws::append_menu_item(menu, ws::MenuItem{b, utf8_of(*caption), 0, 0, 0});
    s->widgetWindows[static_cast<std::size_t>(b)] = menu;
    qqSetWidget(s, widget_index(parent), kWidgetFileField);
    const int d = s->widgetCount++;
    WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(d)];
    // A name longer than the field takes leaves it empty, after the box.
    if (!file_name_refused(s, *name)) e.valueText = *name;
    e.extraText = std::u16string(cut_units(*filter, kFileMaskUnits));
    // Without a field (swgopt NOFI) the name is chosen through the menu only
    // and takes no room.
    if (s->fileField == 1)
        make_field_control(s, d, ws::kStyleBorder | controls::kEditAutoHScroll,
                           place_widget(s, d, s->lineHeight * 3 / 2));
    return d + 1;
}

} // extern "C"
