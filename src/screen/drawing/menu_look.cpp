// Menus: the boxes of the items of a menu bar and of a pop-up menu, and
// their painting, with greyed, checked and separator items, arrows to
// submenus and bitmap items.

#include <algorithm>

#include "screen/drawing/standard_look.h"

namespace kavrix::drawing {

namespace {

constexpr int kBarItemPadding = 7; // left and right of a bar item's text
constexpr int kPopupBorder = 2;    // the raised edge around a pop-up menu
constexpr int kCheckColumn = 20;   // room for the tick left of the text
constexpr int kArrowColumn = 18;   // room for the submenu arrow right of it
constexpr int kItemPadding = 3;    // above and below an item's text
// A separator's row height is fixed and takes neither the item padding nor the font's height into
// account.
constexpr int kSeparatorHeight = 8;

// A non-null result makes the item a bitmap item in content_size and draw_content; otherwise the
// item's label text is measured and drawn.
const Surface *item_bitmap(const windowing::MenuItem &item)
{
    return reinterpret_cast<const Surface *>(item.bitmap);
}

bool is_separator(const windowing::MenuItem &item)
{
    return (item.flags & windowing::kMenuSeparator) != 0;
}
bool is_greyed(const windowing::MenuItem &item)
{
    return (item.flags & windowing::kMenuDisabled) != 0;
}

// A context that measures in the standard font.
DeviceContext measuring_context()
{
    // This context has no surface and is used only for metrics and extents in the standard font.
    DeviceContext dc = memory_context(nullptr);
    select_font(dc, standard_font());
    return dc;
}

int text_height()
{
    // A fresh measuring context is made on every call, so each item measured costs one context and
    // font selection.
    const DeviceContext dc = measuring_context();
    return text_metrics(dc).height;
}

// The width and height of an item's content: its bitmap or its label.
TextSize content_size(const windowing::MenuItem &item)
{
    // A bitmap item measures as its bitmap's size; a text item measures the label returned by
    // parse_label(item.text, true).
    if (const Surface *bitmap = item_bitmap(item)) return TextSize{bitmap->width, bitmap->height};
    const DeviceContext dc = measuring_context();
    return text_extent(dc, parse_label(item.text, true).text);
}

int popup_item_height(const windowing::MenuItem &item)
{
    if (is_separator(item)) return kSeparatorHeight;
    // The row is the taller of the font height and the content, plus padding above and below. For
    // example, font 13 and bitmap 20 give 20 + 6 = 26.
    return std::max(text_height(), content_size(item).height) + 2 * kItemPadding;
}

void draw_content(DeviceContext &dc, const windowing::MenuItem &item, int x, const Rect &box,
                  Colour colour)
{
    if (const Surface *bitmap = item_bitmap(item)) {
        // The bitmap is centred vertically in the box. For example, a box 19 high and a bitmap 16
        // high put the top at box.top + 1.
        bit_blt(dc, x, box.top + (box.height() - bitmap->height) / 2, bitmap->width, bitmap->height,
                bitmap, 0, 0, BlitOp::SourceCopy);
        return;
    }
    // The text colour is left set on dc after the call, so each caller passes the colour it wants
    // for every item.
    dc.state.textColour = colour;
    draw_label(dc, x, box.top + (box.height() - text_metrics(dc).height) / 2,
               parse_label(item.text, true));
}

} // namespace

std::vector<Rect> menu_bar_item_boxes(const std::vector<windowing::MenuItem> &items,
                                      const Rect &strip)
{
    // Boxes are laid left to right from strip.left and span the strip's full height. Separators
    // get zero-width boxes, so the boxes' indexes still match the items'. For example, a label 30
    // wide gives a box of 30 + 14 = 44.
    std::vector<Rect> boxes;
    int x = strip.left;
    for (const windowing::MenuItem &item : items) {
        const int width = is_separator(item) ? 0 : content_size(item).width + 2 * kBarItemPadding;
        boxes.push_back(Rect{x, strip.top, x + width, strip.bottom});
        x += width;
    }
    return boxes;
}

void paint_menu_bar(DeviceContext &dc, const Rect &strip,
                    const std::vector<windowing::MenuItem> &items, int pressed)
{
    fill_box(dc, strip, system_colour(SystemColour::Face));
    select_font(dc, standard_font());
    const std::vector<Rect> boxes = menu_bar_item_boxes(items, strip);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (is_separator(items[i])) continue;
        // Any pressed value outside 0..size-1 highlights no item.
        const bool down = static_cast<int>(i) == pressed;
        if (down) fill_box(dc, boxes[i], system_colour(SystemColour::Selection));
        // On the bar a pressed item shows selection text even when greyed; the pop-up at 601 does
        // the reverse.
        const SystemColour text = down                  ? SystemColour::SelectionText
                                  : is_greyed(items[i]) ? SystemColour::GreyText
                                                        : SystemColour::WindowText;
        draw_content(dc, items[i], boxes[i].left + kBarItemPadding, boxes[i], system_colour(text));
    }
}

TextSize popup_menu_size(const std::vector<windowing::MenuItem> &items)
{
    int width = 0, height = 0;
    for (const windowing::MenuItem &item : items) {
        if (!is_separator(item)) width = std::max(width, content_size(item).width);
        height += popup_item_height(item);
    }
    // The width is the widest non-separator content plus the tick and arrow columns and both
    // borders. For example, widest content 60 gives 60 + 20 + 18 + 4 = 102. The height is never
    // less than one text height, so an empty menu still has a body.
    return TextSize{width + kCheckColumn + kArrowColumn + 2 * kPopupBorder,
                    std::max(height, text_height()) + 2 * kPopupBorder};
}

std::vector<Rect> popup_menu_item_boxes(const std::vector<windowing::MenuItem> &items)
{
    const int width = popup_menu_size(items).width;
    std::vector<Rect> boxes;
    // Rows start inside the border and stack down using the same height function as
    // popup_menu_size. Their right edge is the total width less the border.
    int y = kPopupBorder;
    for (const windowing::MenuItem &item : items) {
        const int height = popup_item_height(item);
        boxes.push_back(Rect{kPopupBorder, y, width - kPopupBorder, y + height});
        y += height;
    }
    return boxes;
}

void paint_popup_menu(DeviceContext &dc, const std::vector<windowing::MenuItem> &items,
                      int highlighted)
{
    const TextSize size = popup_menu_size(items);
    // The pop-up is painted with its top-left at the context's origin, matching the boxes from
    // popup_menu_item_boxes.
    const Rect whole{0, 0, size.width, size.height};
    fill_box(dc, whole, system_colour(SystemColour::Face));
    draw_edge(dc, whole, Edge::Raised);
    select_font(dc, standard_font());
    const std::vector<Rect> boxes = popup_menu_item_boxes(items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const windowing::MenuItem &item = items[i];
        const Rect &box = boxes[i];
        if (is_separator(item)) {
            // The etched line sits one pixel above the row's middle and is inset one pixel on each
            // side. For example, a row 8 high at top 40 puts it at y 43.
            draw_etched_line(dc, Point{box.left + 1, box.top + box.height() / 2 - 1},
                             box.width() - 2, false);
            continue;
        }
        const bool lit = static_cast<int>(i) == highlighted;
        if (lit) fill_box(dc, box, system_colour(SystemColour::Selection));
        // Greyed text stays grey even on the highlighted row.
        const Colour text = system_colour(is_greyed(item) ? SystemColour::GreyText
                                          : lit           ? SystemColour::SelectionText
                                                          : SystemColour::WindowText);
        if (item.flags & windowing::kMenuChecked)
            draw_check_mark(dc, Rect{box.left, box.top, box.left + kCheckColumn, box.bottom}, text);
        // Content always starts after the tick column, checked or not, so all labels line up.
        draw_content(dc, item, box.left + kCheckColumn, box, text);
        // Only items flagged as pop-ups get the right arrow, drawn in the reserved arrow column.
        if (item.flags & windowing::kMenuPopup)
            draw_arrow(dc, Rect{box.right - kArrowColumn, box.top, box.right, box.bottom},
                       Arrow::Right, text);
    }
}

} // namespace kavrix::drawing
