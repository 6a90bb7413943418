// The stand-alone dialogs that ask without a widget tree: a message
// (dwgmsg), a yes-or-no question (dwgbut), an item of a list (dwglis) and a
// line of text (dwgtxt), and whether the last one was confirmed (dwgerr).
// The list and text dialogs are small "MainWidget" windows whose controls
// are three entries lent from the widget table while their loop runs.
// Nobody to answer (no display, no script): the caption and text go to
// standard error and the dialog answers its default at once.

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

// Steps 2 to 4 of the common frame, after qqInitApp has measured: the
// window, centred, with one static line per label line.
DialogFrame open_dialog_window(WidgetState *s, std::u16string_view label, int height)
{
    DialogFrame f;
    f.exitOnDestroy = s->exitOnDestroy;
    f.focusWidget = s->focusWidget;
    f.focusWindow = ws::focus_window();
    f.width = width_of_setting(*s, s->defaultWidgetWidth);
    f.x0 = s->firstWidgetX;
    const int width = layout_pixels(static_cast<long long>(f.width) + 2LL * s->frameWidth +
                                    2LL * s->firstWidgetX);
    ws::WindowParams params;
    params.className = kMainWidgetClass;
    params.title = dialog_caption(s);
    params.style = ws::kStyleOverlapped;
    const ws::Point at = ws::centred_frame_position(params.style, width, height);
    params.x = at.x;
    params.y = at.y;
    params.width = width;
    params.height = height;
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

int list_dialog(WidgetState *s, const std::u16string &label,
                const std::vector<std::u16string> &items, int selected)
{
    const int lines = count_lines(label) - 1;
    const long long visible =
        std::min<long long>(static_cast<long long>(items.size()) + 1, kDialogListLines);
    const long long height = visible * s->lineHeight + 2LL * s->titleHeight +
                             2LL * (s->firstWidgetY + s->frameHeight) + s->vSpacingPixels +
                             (lines + 2LL) * s->lineHeight;
    const DialogFrame f = open_dialog_window(s, label, layout_pixels(height));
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
    const int lines = count_lines(label) - 1;
    const long long height =
        (lines + 1LL) * s->lineHeight +
        2LL * (s->titleHeight + 2LL * s->lineHeight + s->frameHeight + s->firstWidgetY) +
        s->vSpacingPixels;
    const DialogFrame f = open_dialog_window(s, label, layout_pixels(height));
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
