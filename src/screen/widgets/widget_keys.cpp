// MyEditProc, the subclass of fields, buttons and lists: it notes the
// widget that takes the focus, turns Return into a click of push, OK and
// Quit buttons (shown pressed while it runs), into the callbacks of text
// fields and into OK or Cancel of a dialog, Escape into Cancel of a
// stand-alone dialog, and moves the focus along the widgets with Tab and
// Shift+Tab, selecting the text of a field it comes to, as of the field a
// dialog opens with. Everything else goes to the control's own procedure.

#include "screen/controls/controls.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

bool tab_stop(const WidgetState &s, int i)
{
    const WidgetEntry &e = s.widgetTable[static_cast<std::size_t>(i)];
    switch (e.widgetType) {
    case kWidgetTextField:
    case kWidgetLabelledTextField:
    case kWidgetPushButton:
    case kWidgetOkButton:
    case kWidgetQuitButton:
    case kWidgetDialogTextField:
    case kWidgetDialogOkButton:
    case kWidgetDialogCancelButton:
    case kWidgetList:
    case kWidgetCheckButton:
        return true;
    case kWidgetFileField:
        return i > 0 && s.widgetTable[static_cast<std::size_t>(i - 1)].extra == 1;
    default:
        return false;
    }
}

// A stop the focus can go to: in the same dialog as the widget that has
// it, shown and enabled.
bool reachable_stop(const WidgetState &s, int i, ws::WindowHandle from)
{
    const ws::WindowHandle window = s.widgetWindows[static_cast<std::size_t>(i)];
    return tab_stop(s, i) && ws::is_window(window) &&
           ws::top_level_window(window) == ws::top_level_window(from) &&
           ws::is_window_visible(window) && ws::is_window_enabled(window);
}

int next_stop(const WidgetState &s, ws::WindowHandle from, bool backwards)
{
    const int focus = s.focusWidget, last = s.widgetCount - 1;
    if (!backwards) {
        for (int i = focus + 1; i <= last; ++i)
            if (reachable_stop(s, i, from)) return i;
        for (int i = 0; i < focus; ++i)
            if (reachable_stop(s, i, from)) return i;
    } else {
        for (int i = focus - 1; i >= 0; --i)
            if (reachable_stop(s, i, from)) return i;
        for (int i = last; i > focus; --i)
            if (reachable_stop(s, i, from)) return i;
    }
    return -1;
}

// Return on a push, OK or Quit button clicks it through the main widget;
// the button shows pressed while the click runs and is released after it
// (unless the click closed its dialog).
void press_with_return(WidgetState *s, ws::WindowHandle button, int id)
{
    controls::set_button_pushed(button, true);
    ws::send_message(ws::Message{
        s->mainClientWindow, ws::MessageKind::Command, id, controls::notify::kClicked, {}, button});
    if (ws::is_window(button)) controls::set_button_pushed(button, false);
}

// What Return does to the subclassed widget; false when it goes on to the
// control.
bool take_return(WidgetState *s, const ws::Message &m, int id)
{
    switch (s->widgetTable[static_cast<std::size_t>(id)].widgetType) {
    case kWidgetPushButton:
    case kWidgetOkButton:
    case kWidgetQuitButton:
        press_with_return(s, m.window, id);
        return true;
    case kWidgetTextField:
    case kWidgetLabelledTextField:
    case kWidgetFileField:
        if (s->textCallbackMode != 1) qqExecCB(s, id);
        return true;
    case kWidgetDialogTextField:
    case kWidgetDialogOkButton:
        qqSaveValues(s);
        s->exitOnDestroy = 0;
        s->dialogAccepted = 1;
        ws::send_message(ws::Message{ws::parent_window(m.window), ws::MessageKind::Close});
        return true;
    case kWidgetDialogCancelButton:
        s->exitOnDestroy = 0;
        ws::send_message(ws::Message{ws::parent_window(m.window), ws::MessageKind::Close});
        return true;
    default:
        return false;
    }
}

// Escape on any control of a stand-alone dialog (dwglis, dwgtxt) cancels
// it as its close box does; in a main widget it is the control's.
bool take_escape(WidgetState *s, const ws::Message &m)
{
    const ws::WindowHandle dialog = ws::parent_window(m.window);
    if (dialog == 0 || main_widget_of_window(*s, dialog) >= 0) return false;
    ws::send_message(ws::Message{dialog, ws::MessageKind::Close});
    return true;
}

void move_focus(WidgetState *s, const ws::Message &m)
{
    const int stop = next_stop(*s, m.window, (m.second & ws::kModifierShift) != 0);
    if (stop >= 0) focus_widget_by_key(s, stop);
}

// A text field shows its whole text selected, so that what the person types
// next replaces it.
void select_field_text(const WidgetState &s, int index)
{
    switch (s.widgetTable[static_cast<std::size_t>(index)].widgetType) {
    case kWidgetTextField:
    case kWidgetLabelledTextField:
    case kWidgetDialogTextField:
    case kWidgetFileField:
        controls::set_edit_selection(s.widgetWindows[static_cast<std::size_t>(index)], 0, -1);
        break;
    default:
        break;
    }
}

} // namespace

void focus_widget_by_key(WidgetState *s, int index)
{
    ws::set_focus(s->widgetWindows[static_cast<std::size_t>(index)]);
    s->focusWidget = index;
    select_field_text(*s, index);
}

void select_opening_focus_text(WidgetState *s, ws::WindowHandle dialog)
{
    const int index = s->focusWidget;
    if (index <= 0 || index >= s->widgetCount) return;
    const ws::WindowHandle window = s->widgetWindows[static_cast<std::size_t>(index)];
    // A field of another window that has the focus (the dialog's own
    // widgets took none) is left as it is.
    if (window == 0 || ws::focus_window() != window ||
        ws::top_level_window(window) != ws::top_level_window(dialog))
        return;
    select_field_text(*s, index);
}

std::intptr_t MyEditProc(const ws::Message &m)
{
    WidgetState *s = current_widget_state();
    const int id = ws::control_id_of(m.window);
    if (s == nullptr || id < 0 || id >= s->widgetCount ||
        s->widgetWindows[static_cast<std::size_t>(id)] != m.window ||
        s->widgetOldProcs[static_cast<std::size_t>(id)] == nullptr)
        return ws::default_procedure(m);
    const ws::WindowProcedure previous = s->widgetOldProcs[static_cast<std::size_t>(id)];
    WidgetRecordInUse inUse(s, &WidgetState::procedureDepth);
    if (m.kind == ws::MessageKind::GainedFocus) s->focusWidget = id;
    if (m.kind == ws::MessageKind::KeyDown && m.first == ws::key::kReturn && take_return(s, m, id))
        return 0;
    if (m.kind == ws::MessageKind::KeyDown && m.first == ws::key::kEscape && take_escape(s, m))
        return 0;
    if (m.kind == ws::MessageKind::KeyDown && m.first == ws::key::kTab) move_focus(s, m);
    return ws::call_procedure(previous, m);
}

} // namespace kavrix
