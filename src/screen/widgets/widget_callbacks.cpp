// The routines that give widgets their callbacks: swgcbk (called with the
// widget's ID), swgcb (with the ID and user data), swgcb2 (tables, and main
// widgets told their new size) and swgcb3 (the wheel of draw widgets).
// KavWidget calls them (qqExecCB) when the person uses the widget.

#include "kavrix.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

// The entry of an open main widget's ID that may take a callback of swgcbk
// or swgcb: its index, or -1 after the box.
int callback_widget(WidgetState *s, int id)
{
    const int index = widget_index(id);
    if (qqCheckLevel(s) != 0 || qqCheckID(s, index) != 0) return -1;
    switch (s->widgetTable[static_cast<std::size_t>(index)].widgetType) {
    case kWidgetMain:
    case kWidgetContainer:
        show_widget_error(s, "Callbacks cannot be defined for parent widgets");
        return -1;
    case kWidgetLabel:
        show_widget_error(s, "Callbacks cannot be defined for label widgets");
        return -1;
    default:
        return index;
    }
}

// Sets the callback on the entry and, for a radio box, on each of its
// items that follow it.
template <class Set> void set_on_widget(WidgetState *s, int index, Set set)
{
    set(s->widgetTable[static_cast<std::size_t>(index)]);
    if (s->widgetTable[static_cast<std::size_t>(index)].widgetType != kWidgetRadioBox) return;
    for (int i = index + 1; i < s->widgetCount; ++i) {
        WidgetEntry &item = s->widgetTable[static_cast<std::size_t>(i)];
        if (item.widgetType != kWidgetRadioBox || item.extra != index) break;
        set(item);
    }
}

// The entry of ID when it is of one of the two types; -1 after the box.
int typed_widget(WidgetState *s, int id, int type, int otherType, const char *message)
{
    const int index = widget_index(id);
    if (qqCheckLevel(s) != 0 || qqCheckID(s, index) != 0) return -1;
    const int t = s->widgetTable[static_cast<std::size_t>(index)].widgetType;
    if (t == type || t == otherType) return index;
    show_widget_error(s, message);
    return -1;
}

} // namespace
} // namespace kavrix

using namespace kavrix;

extern "C" {

// The callback setters leave the alignment of a button's text as it was.
KAVRIX_API void swgcbk(int id, void (*routine)(int))
{
    WidgetState *s = qqInitWidgets("swgcbk");
    if (s == nullptr) return;
    const int index = callback_widget(s, id);
    if (index < 0) return;
    set_on_widget(s, index, [routine](WidgetEntry &e) { e.valueCallback = routine; });
}

KAVRIX_API void swgcb(int id, void (*routine)(int, void *), void *data)
{
    WidgetState *s = qqInitWidgets("swgcb");
    if (s == nullptr) return;
    const int index = callback_widget(s, id);
    if (index < 0) return;
    set_on_widget(s, index, [routine, data](WidgetEntry &e) {
        e.dataCallback = routine;
        e.callbackData = data;
    });
}

KAVRIX_API void swgcb2(int id, void (*routine)(int, int, int))
{
    WidgetState *s = qqInitWidgets("swgcb2");
    if (s == nullptr) return;
    const int index =
        typed_widget(s, id, kWidgetTable, kWidgetMain, "Widget is not a Table or Parent widget");
    if (index >= 0) s->widgetTable[static_cast<std::size_t>(index)].cellCallback = routine;
}

KAVRIX_API void swgcb3(int id, void (*routine)(int, int))
{
    WidgetState *s = qqInitWidgets("swgcb3");
    if (s == nullptr) return;
    const int index = typed_widget(s, id, kWidgetDraw, kWidgetDraw, "Widget is not a DRAW widget");
    if (index >= 0) s->widgetTable[static_cast<std::size_t>(index)].drawCallback = routine;
}

} // extern "C"
