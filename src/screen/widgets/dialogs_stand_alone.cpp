// The stand-alone dialogs that ask without a widget tree: a message
// (dwgmsg), a yes-or-no question (dwgbut), an item of a list (dwglis) and a
// line of text (dwgtxt), and whether the last one was confirmed (dwgerr).
// The list and text dialogs are small "MainWidget" windows whose controls
// are three entries lent from the widget table while their loop runs.
// Nobody to answer (no display, no script): the caption and text go to
// standard error and the dialog answers its default at once.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kavrix.h"
#include "screen/controls/controls.h"
#include "screen/widgets/item_lists.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/text_fields.h"
#include "screen/widgets/widget_controls.h"
#include "screen/widgets/widget_layout.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"
#include "screen/x11/x11_presenter.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// The most lines the list of dwglis shows at once.
constexpr int kDialogListLines = 12;

// A dialog's text with its item separators as line breaks; none after the
// coding's box.
std::optional<std::u16string> dialog_lines(WidgetState *s, const char *text)
{
    std::optional<std::u16string> units = qqGetUnicode(s, text, s->widgetCoding);
    if (units) separators_to_line_feeds(*units, separator_unit(*s, s->widgetCoding));
    return units;
}

std::string dialog_caption(WidgetState *s)
{
    if (s->titleSet == 0) s->mainTitle.clear();
    return utf8_of(s->mainTitle);
}

// True when a person (or a test's script) can answer a dialog; otherwise
// the dialog's caption and text are printed as the boxes print theirs.
bool someone_answers(WidgetState *s, std::u16string_view text)
{
    x11::select_presenter(true);
    if (!ws::unattended()) return true;
    std::fprintf(stderr, "%s: %s\n", dialog_caption(s).c_str(), utf8_of(text).c_str());
    return false;
}

// A dialog window and the entries lent to its controls.
struct DialogFrame {
    ws::WindowHandle window = 0;
    int firstEntry = 0; // the first lent entry
    int x0 = 0;         // left edge of the controls
    int y = 0;          // below the label lines
    int width = 0;      // width of the controls
    // What the record held before the dialog, given back after it, and the
    // window that had the focus (a field of the main widget whose callback
    // asks), which has it again so that the person types on there.
    std::uint8_t exitOnDestroy = 1;
    int focusWidget = 0;
    ws::WindowHandle focusWindow = 0;
};

int count_lines(std::u16string_view label)
{
    int lines = 1;
    for (const char16_t c : label)
        if (c == u'\n') ++lines;
    return lines;
}

// The room the work area leaves to a dialog's frame.
ws::Rect dialog_room()
{
    return ws::placement_area(ws::kStyleOverlapped);
}

// The lines of a label a dialog has room for: its first ones, and where
// lines are left out an ellipsis as the last, a line of its own so that no
// line too wide for the dialog hides it.
std::u16string first_label_lines(std::u16string_view label, int lines)
{
    std::size_t end = 0;
    for (int line = 0; line < lines && end != std::u16string_view::npos; ++line)
        end = label.find(u'\n', line == 0 ? 0 : end + 1);
    if (end == std::u16string_view::npos) return std::u16string(label);
    const std::size_t kept = lines > 1 ? label.rfind(u'\n', end - 1) : 0;
    return lines > 1 ? std::u16string(label.substr(0, kept)) + u"\n\u2026" : u"\u2026";
}

// How many of `wanted` lines a dialog keeps so that `height` fits the work
// area, dropping lines of lineHeight each; at least `least`.
long long lines_within_room(long long wanted, long long least, long long height, int lineHeight)
{
    const long long excess = height - dialog_room().height();
    if (excess <= 0 || lineHeight <= 0) return wanted;
    return std::max(least, wanted - (excess + lineHeight - 1) / lineHeight);
}

// Steps 2 to 4 of the common frame, after qqInitApp has measured: the
// window, centred, with one static line per label line. A width setting
// wider than the work area gives the controls the area's width.
DialogFrame open_dialog_window(WidgetState *s, std::u16string_view label, int height)
{
    DialogFrame f;
    f.exitOnDestroy = s->exitOnDestroy;
    f.focusWidget = s->focusWidget;
    f.focusWindow = ws::focus_window();
    const long long sides = 2LL * s->frameWidth + 2LL * s->firstWidgetX;
    f.width = layout_pixels(std::clamp<long long>(width_of_setting(*s, s->defaultWidgetWidth), 1,
                                                  std::max(dialog_room().width() - sides, 1LL)));
    f.x0 = s->firstWidgetX;
    const int width = layout_pixels(f.width + sides);
    ws::WindowParams params;
    params.className = kMainWidgetClass;
    params.title = dialog_caption(s);
    params.style = ws::kStyleOverlapped;
    const ws::Rect placed = ws::centred_frame(params.style, width, height);
    params.x = placed.left;
    params.y = placed.top;
    params.width = placed.width();
    params.height = placed.height();
    f.window = ws::create_window(params);
    f.y = s->firstWidgetY;
    std::size_t start = 0;
    while (f.window != 0) {
        const std::size_t end = std::min(label.find(u'\n', start), label.size());
        const ws::WindowHandle line = controls::create_control(
            controls::kStaticClass, utf8_of(label.substr(start, end - start)),
            controls::kStaticLeft | controls::kStaticNoPrefix,
            ws::Rect{f.x0, f.y, f.x0 + f.width, f.y + s->lineHeight}, f.window, -1);
        if (s->fontState == 1) controls::set_control_font(line, s->currentFont, true);
        f.y += s->lineHeight;
        if (end >= label.size()) break;
        start = end + 1;
    }
    f.y += s->vSpacingPixels;
    f.firstEntry = s->widgetCount;
    return f;
}

// A lent entry with its control: status 0, no callbacks, no colours, the
// record's coding; subclassed for Return and Tab, with the user font.
ws::WindowHandle add_dialog_control(WidgetState *s, const DialogFrame &f, int type,
                                    const char *className, const std::u16string &text,
                                    std::uint32_t style, const ws::Rect &frame)
{
    const int index = s->widgetCount++;
    const auto slot = static_cast<std::size_t>(index);
    s->widgetTable[slot] = WidgetEntry{};
    s->widgetTable[slot].widgetType = static_cast<std::uint8_t>(type);
    s->widgetTable[slot].nestLevel = static_cast<std::uint8_t>(s->widgetLevel);
    s->widgetTable[slot].coding = s->widgetCoding;
    s->widgetOldProcs[slot] = nullptr;
    s->widgetBrushes[slot] = drawing::Brush{};
    s->widgetWindows[slot] =
        controls::create_control(className, utf8_of(text), style, frame, f.window, index);
    subclass_widget(s, index);
    if (s->fontState == 1) controls::set_control_font(s->widgetWindows[slot], s->currentFont);
    return s->widgetWindows[slot];
}

// Step 6: OK (the default push button) and Cancel at y.
void add_dialog_buttons(WidgetState *s, const DialogFrame &f, int y)
{
    const int w = 8 * s->charWidth, h = s->lineHeight * 3 / 2;
    const int left = f.x0 + s->charWidth, right = f.x0 + f.width - 9 * s->charWidth;
    add_dialog_control(s, f, kWidgetDialogOkButton, controls::kButtonClass, u"OK",
                       controls::kButtonDefaultPush, ws::Rect{left, y, left + w, y + h});
    add_dialog_control(s, f, kWidgetDialogCancelButton, controls::kButtonClass, u"Cancel",
                       controls::kButtonPush, ws::Rect{right, y, right + w, y + h});
}

// Steps 7 and 8: shows the dialog and runs it until its window has gone
// (OK, Cancel, its close box or Escape, which cancel it, or nobody left to
// answer).
void run_dialog(WidgetState *s, const DialogFrame &f)
{
    ws::show_window(f.window, ws::ShowCommand::Show);
    ws::update_window(f.window);
    if (s->dialogTopmost == 1) ws::set_topmost(f.window, true);
    s->dialogAccepted = 0;
    {
        WidgetRecordInUse inUse(s, &WidgetState::loopDepth);
        ws::Message message;
        while (ws::is_window(f.window) || (ws::queue_status() & ws::kQueueQuit) != 0) {
            if (!ws::get_message(message)) break;
            ws::translate_message(message);
            ws::dispatch_message(message);
        }
    }
    if (ws::is_window(f.window)) {
        // Its loop has ended: the window goes without a quit message.
        const std::uint8_t quitPosted = s->quitPosted;
        s->quitPosted = 1;
        ws::destroy_window(f.window);
        s->quitPosted = quitPosted;
    }
}

// Step 9: the lent entries go back, and the record's loop state is as
// before, so that an enclosing main widget goes on as it was.
void end_dialog(WidgetState *s, const DialogFrame &f)
{
    for (int i = f.firstEntry; i < s->widgetCount; ++i) {
        s->widgetWindows[static_cast<std::size_t>(i)] = 0;
        s->widgetOldProcs[static_cast<std::size_t>(i)] = nullptr;
    }
    qqFreeWidgets(s, f.firstEntry);
    s->widgetCount = f.firstEntry;
    s->exitOnDestroy = f.exitOnDestroy;
    s->focusWidget = f.focusWidget;
    if (f.focusWindow != 0 && ws::is_window(f.focusWindow)) ws::set_focus(f.focusWindow);
}

// The dialogs keep to the work area: a label of more lines than it leaves
// room for shows its first lines, and then the list fewer of its items at
// once.
int list_dialog(WidgetState *s, const std::u16string &label,
                const std::vector<std::u16string> &items, int selected)
{
    long long lines = count_lines(label);
    long long visible =
        std::min<long long>(static_cast<long long>(items.size()) + 1, kDialogListLines);
    const auto height_of = [&] {
        return visible * s->lineHeight + 2LL * s->titleHeight +
               2LL * (s->firstWidgetY + s->frameHeight) + s->vSpacingPixels +
               (lines + 1LL) * s->lineHeight;
    };
    lines = lines_within_room(lines, 1, height_of(), s->lineHeight);
    visible = lines_within_room(visible, 1, height_of(), s->lineHeight);
    const DialogFrame f = open_dialog_window(s, first_label_lines(label, static_cast<int>(lines)),
                                             layout_pixels(height_of()));
    if (f.window == 0) return selected;
    const int listHeight = static_cast<int>(visible * s->lineHeight);
    const ws::WindowHandle list =
        add_dialog_control(s, f, kWidgetList, controls::kListBoxClass, u"",
                           ws::kStyleBorder | ws::kStyleVerticalScroll | controls::kListNotify,
                           ws::Rect{f.x0, f.y, f.x0 + f.width, f.y + listHeight});
    take_list_entry_messages(list);
    const int listIndex = f.firstEntry;
    s->widgetTable[static_cast<std::size_t>(listIndex)].value = selected;
    fill_list_control(s, listIndex, items);
    add_dialog_buttons(s, f, f.y + listHeight);
    focus_widget_by_key(s, listIndex + 1);
    run_dialog(s, f);
    const bool accepted = s->dialogAccepted == 1;
    s->dialogStatus = accepted ? 0 : 1;
    const int chosen = s->widgetTable[static_cast<std::size_t>(listIndex)].value;
    end_dialog(s, f);
    return accepted ? chosen : selected;
}

std::u16string text_dialog(WidgetState *s, const std::u16string &label,
                           const std::u16string &initial)
{
    long long lines = count_lines(label);
    const auto height_of = [&] {
        return lines * s->lineHeight +
               2LL * (s->titleHeight + 2LL * s->lineHeight + s->frameHeight + s->firstWidgetY) +
               s->vSpacingPixels;
    };
    lines = lines_within_room(lines, 1, height_of(), s->lineHeight);
    const DialogFrame f = open_dialog_window(s, first_label_lines(label, static_cast<int>(lines)),
                                             layout_pixels(height_of()));
    if (f.window == 0) return initial;
    const int fieldIndex = f.firstEntry;
    const ws::WindowHandle field =
        add_dialog_control(s, f, kWidgetDialogTextField, controls::kEditClass, initial,
                           ws::kStyleBorder | controls::kEditAutoHScroll,
                           ws::Rect{f.x0, f.y, f.x0 + f.width, f.y + s->lineHeight * 3 / 2});
    controls::limit_edit_text(field, static_cast<int>(kFieldTextUnits));
    s->widgetTable[static_cast<std::size_t>(fieldIndex)].valueText = initial;
    // The default text shows selected, so that typing replaces it.
    focus_widget_by_key(s, fieldIndex);
    add_dialog_buttons(s, f, f.y + s->lineHeight * 5 / 2);
    run_dialog(s, f);
    const bool accepted = s->dialogAccepted == 1;
    s->dialogStatus = accepted ? 0 : 1;
    std::u16string entered = s->widgetTable[static_cast<std::size_t>(fieldIndex)].valueText;
    end_dialog(s, f);
    return accepted ? entered : initial;
}

} // namespace
} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void dwgmsg(const char *text)
{
    WidgetState *s = qqInitWidgets("dwgmsg");
    if (s == nullptr) return;
    show_information_box(s, text);
}

KAVRIX_API int dwgbut(const char *text, int ival)
{
    WidgetState *s = qqInitWidgets("dwgbut");
    if (s == nullptr) return -1;
    const std::optional<std::u16string> lines = dialog_lines(s, text);
    if (!lines) return -1;
    ws::BoxRequest request;
    request.text = utf8_of(*lines);
    request.caption = dialog_caption(s);
    request.buttons = ws::BoxButtons::YesNo;
    request.defaultButton = ival == 0 ? 1 : 0;
    request.topmost = s->dialogTopmost == 1;
    x11::select_presenter(true);
    return ws::message_box(request) == ws::BoxAnswer::Yes ? 1 : 0;
}

KAVRIX_API int dwglis(const char *label, const char *list, int isel)
{
    WidgetState *s = qqInitWidgets("dwglis");
    if (s == nullptr) return -1;
    const std::optional<std::vector<std::u16string>> items = widget_items(s, list);
    if (!items) return isel;
    if (isel < 1 || static_cast<std::size_t>(isel) > items->size()) {
        show_widget_error(s, "Selected list element out of range");
        isel = 1;
    }
    const std::optional<std::u16string> lines = dialog_lines(s, label);
    if (!lines) return isel;
    if (qqCheckSpace(s, 3) != 0) return -1;
    s->dialogStatus = 0;
    if (!someone_answers(s, *lines)) return isel;
    qqInitApp(s);
    return list_dialog(s, *lines, *items, isel);
}

KAVRIX_API char *dwgtxt(const char *label, const char *text)
{
    WidgetState *s = qqInitWidgets("dwgtxt");
    if (s == nullptr) return nullptr;
    const std::optional<std::u16string> initial = qqGetUnicode(s, text, s->widgetCoding);
    if (!initial) return nullptr;
    const std::u16string start(cut_units(*initial, kFieldTextUnits));
    const std::optional<std::u16string> lines = dialog_lines(s, label);
    if (!lines || qqCheckSpace(s, 3) != 0) return nullptr;
    s->dialogStatus = 0;
    if (!someone_answers(s, *lines)) return caller_owned_text(s, start);
    qqInitApp(s);
    return caller_owned_text(s, text_dialog(s, *lines, start));
}

KAVRIX_API int dwgerr(void)
{
    WidgetState *s = qqInitWidgets("dwgerr");
    return s == nullptr ? -1 : s->dialogStatus;
}

} // extern "C"
