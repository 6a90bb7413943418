// The button widgets: check buttons (wgbut), the OK and Quit buttons that
// end a dialog (wgok, wgquit), push buttons with a text, an icon or an
// image (wgpbut, wgpicon, wgpimg) and command buttons that start a program
// (wgcmd). OK, Quit and text push buttons are drawn by the main widget's
// procedure; what a press does is KavWidget's and MyEditProc's.

#include <algorithm>

#include "kavrix.h"
#include "screen/controls/controls.h"
#include "screen/widgets/widget_creation.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

std::uint32_t button_alignment(const WidgetState &s)
{
    switch (s.buttonAlign) {
    case 0:
        return controls::kButtonLeft;
    case 2:
        return controls::kButtonRight;
    default:
        return controls::kButtonCenter;
    }
}

int push_button_height(const WidgetState &s)
{
    return s.lineHeight * 3 / 2;
}

// An OK, Quit or text push button: owner-drawn with its text aligned by
// textAlign, subclassed for Return and Tab, given the focus when it is the
// first such widget, and the user font.
int add_drawn_button(WidgetState *s, int parent, int type, std::u16string_view text, int align)
{
    const int d = add_widget_entry(s, parent, type);
    if (d < 0) return -1;
    s->widgetTable[static_cast<std::size_t>(d)].textAlign = static_cast<std::uint8_t>(align);
    const ws::Rect frame = place_widget(s, d, push_button_height(*s));
    make_widget_control(s, d, controls::kButtonClass, text, controls::kButtonOwnerDraw, frame);
    subclass_widget(s, d);
    qqSetFocus(s);
    qqSetFont(s);
    return d + 1;
}

// The end of an icon or image push button: the picture shown, Return and
// Tab, the focus, and the text as its tool tip.
void finish_picture_button(WidgetState *s, int d, std::u16string_view tip)
{
    subclass_widget(s, d);
    qqSetFocus(s);
    qqQuickInfo(s->widgetWindows[static_cast<std::size_t>(d)], tip);
}

} // namespace
} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int wgbut(int parent, const char *text, int state)
{
    WidgetState *s = qqInitWidgets("wgbut");
    if (s == nullptr) return -1;
    const std::optional<std::u16string> label = widget_text(s, text);
    if (!label) return -1;
    const int d = add_widget_entry(s, parent, kWidgetCheckButton);
    if (d < 0) return -1;
    // The check mark shows what the value holds: any state but 0 checks.
    const int value = state != 0 ? 1 : 0;
    s->widgetTable[static_cast<std::size_t>(d)].value = value;
    const ws::Rect frame = place_widget(s, d, s->lineHeight);
    const ws::WindowHandle window =
        make_widget_control(s, d, controls::kButtonClass, *label,
                            controls::kButtonAutoCheckBox | button_alignment(*s), frame);
    subclass_widget(s, d);
    controls::set_button_check(window, value == 1);
    qqSetFont(s);
    return d + 1;
}

KAVRIX_API int wgok(int parent)
{
    WidgetState *s = qqInitWidgets("wgok");
    if (s == nullptr) return -1;
    return add_drawn_button(s, parent, kWidgetOkButton, u"OK", 1);
}

KAVRIX_API int wgquit(int parent)
{
    WidgetState *s = qqInitWidgets("wgquit");
    if (s == nullptr) return -1;
    return add_drawn_button(s, parent, kWidgetQuitButton, u"Quit", 1);
}

KAVRIX_API int wgpbut(int parent, const char *text)
{
    WidgetState *s = qqInitWidgets("wgpbut");
    if (s == nullptr) return -1;
    const std::optional<std::u16string> label = widget_text(s, text);
    if (!label) return -1;
    return add_drawn_button(s, parent, kWidgetPushButton, *label, s->buttonAlign);
}

KAVRIX_API int wgpicon(int parent, const char *text, int nw, int nh, const char *file)
{
    WidgetState *s = qqInitWidgets("wgpicon");
    if (s == nullptr) return -1;
    const std::optional<std::u16string> tip = widget_text(s, text);
    if (!tip) return -1;
    const std::optional<std::u16string> name = widget_text(s, file);
    if (!name) return -1;
    PictureWidget picture = add_icon_widget(s, parent, kWidgetPushButton, *name, nw, nh);
    if (picture.index < 0) return -1;
    const ws::WindowHandle window = make_widget_control(
        s, picture.index, controls::kButtonClass, *tip,
        controls::kButtonPush | controls::kButtonIcon | button_alignment(*s), picture.frame);
    keep_widget_picture(s, picture, window);
    finish_picture_button(s, picture.index, *tip);
    return picture.index + 1;
}

KAVRIX_API int wgpimg(int parent, const char *text, const unsigned char *rgb, int nw, int nh)
{
    WidgetState *s = qqInitWidgets("wgpimg");
    if (s == nullptr) return -1;
    const std::optional<std::u16string> tip = widget_text(s, text);
    if (!tip) return -1;
    PictureWidget picture = add_image_widget(s, parent, kWidgetPushButton, rgb, nw, nh);
    if (picture.index < 0) return -1;
    const ws::WindowHandle window = make_widget_control(
        s, picture.index, controls::kButtonClass, *tip,
        controls::kButtonPush | controls::kButtonBitmap | button_alignment(*s), picture.frame);
    keep_widget_picture(s, picture, window);
    finish_picture_button(s, picture.index, *tip);
    return picture.index + 1;
}

KAVRIX_API int wgcmd(int parent, const char *text, const char *command)
{
    WidgetState *s = qqInitWidgets("wgcmd");
    if (s == nullptr) return -1;
    const std::optional<std::u16string> label = widget_text(s, text);
    if (!label) return -1;
    std::optional<std::u16string> line = widget_text(s, command);
    if (!line) return -1;
    const int d = add_widget_entry(s, parent, kWidgetCommandButton);
    if (d < 0) return -1;
    s->widgetTable[static_cast<std::size_t>(d)].valueText = std::move(*line);
    const ws::Rect frame = place_widget(s, d, push_button_height(*s));
    make_widget_control(s, d, controls::kButtonClass, *label, controls::kButtonPush, frame);
    // Not a stop of Tab, but a click gives it the focus: Tab goes on from it.
    subclass_widget(s, d);
    qqSetFont(s);
    return d + 1;
}

} // extern "C"
