// The passive widgets: one-line labels (wglab), labels that show an icon
// (wgicon) or an RGB image (wgimg), and separators (wgsep): a line painted
// between the widgets of a main widget or container, or a separator item of
// a pull-down menu.

#include <new>

#include <algorithm>

#include "kavrix.h"
#include "screen/controls/controls.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/widget_creation.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// Alignment 1 centres the text and 2 right-aligns it; any other value, including an unexpected
// one, falls back to left-aligned static text.
std::uint32_t label_style(const WidgetState &s)
{
    switch (s.labelAlign) {
    case 1:
        return controls::kStaticCenter;
    case 2:
        return controls::kStaticRight;
    default:
        return controls::kStaticLeft;
    }
}

// Icons and images: left (and reporting clicks), centred, or centred
// without clicks, as the label alignment says.
std::uint32_t picture_style(const WidgetState &s, std::uint32_t kind)
{
    switch (s.labelAlign) {
    case 1:
        return kind | controls::kStaticNotify | controls::kStaticCenterImage;
    case 2:
        return kind | controls::kStaticCenterImage;
    default:
        return kind | controls::kStaticNotify;
    }
}

// Takes the next table entry as a separator and allocates its record. If allocation fails, the
// entry is given back and -1 is returned; otherwise the result is the 1-based id.
int add_separator_line(WidgetState *s, int parent)
{
    qqSetWidget(s, parent, kWidgetSeparator);
    const int d = s->widgetCount++;
    WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(d)];
    e.separator.reset(new (std::nothrow) SeparatorRecord());
    if (e.separator == nullptr) {
        show_widget_error(s, "Not enough memory");
        give_back_entry(s, d);
        return -1;
    }
    const int orientation = s->separatorOrientation;
    // Orientation 0 gets half a line and any other orientation 5.5 lines, truncated. For example,
    // a lineHeight of 20 gives 10 or 110 pixels.
    const int height = orientation == 0 ? s->lineHeight / 2 : static_cast<int>(s->lineHeight * 5.5);
    const ws::Rect frame = place_widget(s, d, height);
    SeparatorRecord &r = *e.separator;
    // The record keeps the frame that place_widget chose, plus the current orientation and style;
    // the entry's pixel size copies its width and height.
    r = SeparatorRecord{frame.left,     frame.top,   frame.width(),
                        frame.height(), orientation, s->separatorStyle};
    e.pixelWidth = r.width;
    e.pixelHeight = r.height;
    // A line added to a dialog that shows already appears at once.
    ws::invalidate(s->mainClientWindow, nullptr);
    // Widget ids are the table index plus one, so index 0 is returned as id 1.
    return d + 1;
}

} // namespace
} // namespace kavrix

using namespace kavrix;

extern "C" {

// The static control is created with empty text and gets its text afterwards, converted from the
// widget coding to UTF-8; the font is applied last.
KAVRIX_API int wglab(int parent, const char *text)
{
    WidgetState *s = qqInitWidgets("wglab");
    if (s == nullptr) return -1;
    const int d = add_widget_entry(s, parent, kWidgetLabel);
    if (d < 0) return -1;
    const windowing::Rect frame = place_widget(s, d, s->lineHeight);
    const windowing::WindowHandle window =
        make_widget_control(s, d, controls::kStaticClass, u"", label_style(*s), frame);
    // A text that cannot be converted leaves the label empty.
    if (const std::optional<std::u16string> units = widget_text(s, text))
        windowing::set_window_text(window, utf8_of(*units));
    qqSetFont(s);
    return d + 1;
}

// Both the tip and the file name must convert before add_icon_widget runs, so a bad text returns
// -1 without taking a table entry. The tip serves as the control's text and as its quick-info.
KAVRIX_API int wgicon(int parent, const char *text, int nw, int nh, const char *file)
{
    WidgetState *s = qqInitWidgets("wgicon");
    if (s == nullptr) return -1;
    const std::optional<std::u16string> tip = widget_text(s, text);
    if (!tip) return -1;
    const std::optional<std::u16string> name = widget_text(s, file);
    if (!name) return -1;
    PictureWidget picture = add_icon_widget(s, parent, kWidgetLabel, *name, nw, nh);
    // A negative index means add_icon_widget made no widget, so no control is created.
    if (picture.index < 0) return -1;
    const windowing::WindowHandle window =
        make_widget_control(s, picture.index, controls::kStaticClass, *tip,
                            picture_style(*s, controls::kStaticIcon), picture.frame);
    keep_widget_picture(s, picture, window);
    qqQuickInfo(window, *tip);
    return picture.index + 1;
}

// Follows the same steps as wgicon, but the picture comes from an RGB buffer of nw by nh instead
// of a file, and the style is bitmap instead of icon.
KAVRIX_API int wgimg(int parent, const char *text, const unsigned char *rgb, int nw, int nh)
{
    WidgetState *s = qqInitWidgets("wgimg");
    if (s == nullptr) return -1;
    const std::optional<std::u16string> tip = widget_text(s, text);
    if (!tip) return -1;
    PictureWidget picture = add_image_widget(s, parent, kWidgetLabel, rgb, nw, nh);
    if (picture.index < 0) return -1;
    const windowing::WindowHandle window =
        make_widget_control(s, picture.index, controls::kStaticClass, *tip,
                            picture_style(*s, controls::kStaticBitmap), picture.frame);
    keep_widget_picture(s, picture, window);
    qqQuickInfo(window, *tip);
    return picture.index + 1;
}

KAVRIX_API int wgsep(int parent)
{
    WidgetState *s = qqInitWidgets("wgsep");
    // Separators are refused while qqCheckLevel reports a nonzero result.
    if (s == nullptr || qqCheckLevel(s) != 0) return -1;
    const int p = widget_index(parent);
    // The parent id is range-checked against widgetCount before the table is read, because
    // qqCheckParent is skipped for menu parents.
    if (p < 0 || p >= s->widgetCount) {
        show_widget_error(s, "Not allowed parent ID");
        return -1;
    }
    const bool menu = s->widgetTable[static_cast<std::size_t>(p)].widgetType == kWidgetPopupMenu;
    // Only non-menu parents go through qqCheckParent; every separator needs room for one table
    // entry.
    if ((!menu && qqCheckParent(s, p) != 0) || qqCheckSpace(s, 1) != 0) return -1;
    if (!menu) return add_separator_line(s, p);
    // A menu separator still uses a table entry, so ids keep matching indices. It gets no window
    // of its own and is appended as an item to the menu's window.
    qqSetWidget(s, p, kWidgetMenuSeparator);
    const int d = s->widgetCount++;
    windowing::append_menu_item(s->widgetWindows[static_cast<std::size_t>(p)],
                                windowing::MenuItem{0, "", windowing::kMenuSeparator});
    return d + 1;
}

} // extern "C"
