// The values of buttons, scales, draw widgets and progress bars read and
// set by a program: the status, state and size of a widget (gwgatt, gwgbut,
// gwgsiz, gwggui), a scale's value or a draw widget's scroll position
// (gwgscl, swgscl), a button's state (swgbut), the keyboard focus (swgfoc),
// a progress bar's value (swgval) and the column widths of the next table
// (swgray).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/controls/controls.h"
#include "screen/screen.h"
#include "screen/screen_driver.h"
#include "screen/widgets/scales_and_bars.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// The 0-based index of a widget ID, negative IDs naming the same widget
// (the vertical bar of a draw widget); -1 outside the table, after the box
// "Not allowed ID".
int index_of_either_sign(WidgetState *s, int id)
{
    // The magnitude is taken in long long so that the most negative int does not overflow; for
    // example IDs 3 and -3 both give index 2, while 0 or a count past widgetCount shows the box.
    const long long n = std::llabs(static_cast<long long>(id));
    if (n >= 1 && n <= s->widgetCount) return static_cast<int>(n - 1);
    show_widget_error(s, "Not allowed ID");
    return -1;
}

// No bounds check is made here: every caller first holds the index within 0..widgetCount-1.
WidgetEntry &entry_at_index(WidgetState &s, int index)
{
    return s.widgetTable[static_cast<std::size_t>(index)];
}

// The entry at the ID when it is of one of the types; -1 after the box
// "Not allowed ID".
int index_of_type(WidgetState *s, int id, std::initializer_list<int> types)
{
    // The range is checked before the type is read, because entry_at_index reads the table
    // unchecked.
    const int index = widget_index(id);
    if (index >= 0 && index < s->widgetCount &&
        std::find(types.begin(), types.end(), entry_at_index(*s, index).widgetType) != types.end())
        return index;
    show_widget_error(s, "Not allowed ID");
    return -1;
}

bool is_scale(const WidgetEntry &e)
{
    return e.widgetType == kWidgetHorizontalScale || e.widgetType == kWidgetVerticalScale;
}

ws::ScrollBar draw_bar_of(int id)
{
    return id < 0 ? ws::ScrollBar::Vertical : ws::ScrollBar::Horizontal;
}

// Draw widgets only: the ID's sign picks the bar, so a negative ID moves the vertical bar and a
// positive one the horizontal bar.
void scroll_draw_widget(WidgetState *s, int index, int id, double value)
{
    // A draw widget whose value is 0 is left unscrolled, just as gwgscl reports 0 for it.
    if (entry_at_index(*s, index).value == 0) return;
    const ws::WindowHandle window = s->widgetWindows[static_cast<std::size_t>(index)];
    const ws::ScrollState bar = ws::scroll_state(window, draw_bar_of(id));
    // NaN becomes 0, and other values are rounded half up: 2.5 gives 3 and -2.5 gives -2. The
    // result is then clamped to the bar's range, so 150 on a bar of 0..100 becomes 100.
    const double wanted = std::isnan(value) ? 0.0 : std::trunc(value + 0.5);
    const int position = static_cast<int>(
        std::clamp(wanted, static_cast<double>(bar.minimum), static_cast<double>(bar.maximum)));
    ws::set_scroll_position(window, draw_bar_of(id), position);
    qqwsbf(qqgglb());
}

void move_scale(WidgetState *s, int index, double value)
{
    // The scale's range is held by the entry after it, its label; swgscl has made sure that this
    // entry exists.
    const WidgetEntry &label = entry_at_index(*s, index + 1);
    // The negated comparison also rejects NaN, which fails both tests.
    if (!(label.scaleMinimum <= value && value <= label.scaleMaximum)) {
        show_widget_error(s, "Value is out of range");
        return;
    }
    WidgetEntry &e = entry_at_index(*s, index);
    // The range is checked before the status, so an out-of-range value shows the box even on an
    // inactive scale.
    if (e.status == kWidgetInactive) return;
    const ws::WindowHandle bar = s->widgetWindows[static_cast<std::size_t>(index)];
    // The control's own maximum is the scale that scale_position maps the value onto.
    const int m = ws::scroll_state(bar, ws::ScrollBar::Control).maximum;
    ws::set_scroll_position(bar, ws::ScrollBar::Control,
                            scale_position(m, value, label.scaleMinimum, label.scaleMaximum,
                                           e.widgetType == kWidgetVerticalScale, false));
    ws::update_window(bar);
    // gwgscl reads this stored value back without asking the control.
    e.scaleValue = single_of(value);
    show_scale_value(s, index, value);
    ws::update_window(s->widgetWindows[static_cast<std::size_t>(index + 1)]);
}

} // namespace
} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int gwgatt(int id, const char *attribute)
{
    WidgetState *s = qqInitWidgets("gwgatt");
    if (s == nullptr || qqCheckLevel(s) != 0) return -1;
    const int index = widget_index(id);
    // Only the option STAT is accepted; a result of 0 from the option lookup ends with -1.
    if (qqCheckID(s, index) != 0 || qqGetOptionIndex("STAT", 1, attribute, "gwgatt") == 0)
        return -1;
    const int status = entry_at_index(*s, index).status;
    // An active widget gives 0, an inactive one 1, and any other status 2.
    return status == kWidgetActive ? 0 : status == kWidgetInactive ? 1 : 2;
}

KAVRIX_API int gwgbut(int id)
{
    WidgetState *s = qqInitWidgets("gwgbut");
    if (s == nullptr || qqCheckInit(s) != 0) return -1;
    const int index = index_of_type(s, id, {kWidgetCheckButton, kWidgetPushButton});
    return index < 0 ? -1 : entry_at_index(*s, index).value;
}

KAVRIX_API int gwggui(void)
{
    return 3;
}

KAVRIX_API double gwgscl(int id)
{
    WidgetState *s = qqInitWidgets("gwgscl");
    if (s == nullptr || qqCheckInit(s) != 0) return -1.0;
    const int index = index_of_either_sign(s, id);
    if (index < 0) return -1.0;
    const WidgetEntry &e = entry_at_index(*s, index);
    // A scale answers for either sign of its ID, because index_of_either_sign accepts both.
    if (is_scale(e)) return e.scaleValue;
    if (e.widgetType != kWidgetDraw) {
        show_widget_error(s, "Not allowed ID");
        return -1.0;
    }
    if (e.value == 0) return 0.0;
    return ws::scroll_state(s->widgetWindows[static_cast<std::size_t>(index)], draw_bar_of(id))
        .position;
}

KAVRIX_API void gwgsiz(int id, int *width, int *height)
{
    WidgetState *s = qqInitWidgets("gwgsiz");
    if (s == nullptr || qqCheckInit(s) != 0) return;
    const int index = widget_index(id);
    // The lambda runs only when the index is in range, because && evaluates its right side only
    // after the range test passes.
    const bool sized = index >= 0 && index < s->widgetCount && [&] {
        const int type = entry_at_index(*s, index).widgetType;
        return type != kWidgetMain && type != kWidgetContainer && type != kWidgetPopupMenu &&
               type != kWidgetMenuEntry;
    }();
    if (!sized) {
        show_widget_error(s, "Not allowed ID");
        return;
    }
    // Each output is written only when its pointer is not null, so a caller can ask for one size
    // alone.
    if (width != nullptr) *width = entry_at_index(*s, index).pixelWidth;
    if (height != nullptr) *height = entry_at_index(*s, index).pixelHeight;
}

KAVRIX_API void swgbut(int id, int state)
{
    WidgetState *s = qqInitWidgets("swgbut");
    if (s == nullptr || qqCheckLevel(s) != 0) return;
    const int index = index_of_type(s, id, {kWidgetCheckButton, kWidgetPushButton});
    if (index < 0) return;
    WidgetEntry &e = entry_at_index(*s, index);
    if (e.status == kWidgetInactive) return;
    // Only a push button with state 1 posts a click. A push button with another state falls
    // through and is unchecked like a check button.
    if (e.widgetType == kWidgetPushButton && state == 1) {
        // A press the loop serves as a click: the callbacks run after swgbut.
        ws::post_message(ws::Message{s->mainClientWindow, ws::MessageKind::Command, index,
                                     controls::notify::kClicked});
        return;
    }
    controls::set_button_check(s->widgetWindows[static_cast<std::size_t>(index)], state == 1);
    // Any state other than 1 stores 0, so 2 or -1 unchecks the button.
    e.value = state == 1 ? 1 : 0;
}

KAVRIX_API void swgfoc(int id)
{
    WidgetState *s = qqInitWidgets("swgfoc");
    if (s == nullptr || qqCheckLevel(s) != 0) return;
    const int index = index_of_type(s, id,
                                    {kWidgetCheckButton, kWidgetPushButton, kWidgetList,
                                     kWidgetTextField, kWidgetLabelledTextField, kWidgetFileField,
                                     kWidgetOkButton, kWidgetQuitButton});
    // Widgets that are inactive or have any other non-active status keep the focus where it is,
    // and no box is shown.
    if (index < 0 || entry_at_index(*s, index).status != kWidgetActive) return;
    const ws::WindowHandle window = s->widgetWindows[static_cast<std::size_t>(index)];
    // A file field made without its field has no window to take the focus.
    if (window == 0) return;
    ws::set_focus(window);
    // The 0-based index is stored here, not the widget ID.
    s->focusWidget = index;
}

KAVRIX_API void swgscl(int id, double value)
{
    WidgetState *s = qqInitWidgets("swgscl");
    if (s == nullptr || qqCheckLevel(s) != 0) return;
    const int index = index_of_either_sign(s, id);
    if (index < 0) return;
    const WidgetEntry &e = entry_at_index(*s, index);
    if (e.widgetType == kWidgetDraw) {
        scroll_draw_widget(s, index, id, value);
        return;
    }
    // A scale at the last index has no label entry after it, so it is refused before move_scale
    // reads index + 1.
    if (!is_scale(e) || index + 1 >= s->widgetCount) {
        show_widget_error(s, "Not allowed ID");
        return;
    }
    move_scale(s, index, value);
}

KAVRIX_API void swgval(int id, double value)
{
    WidgetState *s = qqInitWidgets("swgval");
    if (s == nullptr || qqCheckLevel(s) != 0) return;
    const int index = index_of_type(s, id, {kWidgetProgressBar});
    if (index < 0 || entry_at_index(*s, index).progressBar == nullptr) return;
    ProgressBarRecord &bar = *entry_at_index(*s, index).progressBar;
    // NaN fails this test and gets the box. The range is checked before the status, as for scales.
    if (!(bar.minimum <= value && value <= bar.maximum)) {
        show_widget_error(s, "Value is out of range");
        return;
    }
    if (entry_at_index(*s, index).status == kWidgetInactive) return;
    // The values are compared after rounding to single precision. An unchanged value skips the
    // redraw and the draining of messages.
    if (single_of(value) == bar.value) return;
    bar.value = single_of(value);
    qqPlotPBars(s, index);
    // A long computation that advances the bar keeps its dialog answering.
    drain_messages();
}

KAVRIX_API void swgray(const double *xray, int n, const char *option)
{
    WidgetState *s = qqInitWidgets("swgray");
    if (s == nullptr || qqCheckLevel(s) != 0) return;
    // An empty or missing array shows the box and leaves the widths of the last call in place.
    if (n <= 0 || xray == nullptr) {
        show_widget_error(s, "Bad value");
        return;
    }
    // An option other than TABL leaves the stored widths unchanged.
    if (qqGetOptionIndex("TABL", 1, option, "swgray") == 0) return;
    // The old widths are dropped first. If the resize fails, the list is left empty rather than
    // holding the widths of an earlier call.
    s->tableColumnWidths.clear();
    try {
        s->tableColumnWidths.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc &) {
        s->tableColumnWidths = {};
        show_widget_error(s, "Not enough memory");
        return;
    }
    // Each width is stored in single precision through single_of.
    std::transform(xray, xray + n, s->tableColumnWidths.begin(), single_of);
}

} // extern "C"
