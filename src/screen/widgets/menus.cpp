// The menus of main widgets: pull-down menus and command items of the menu
// bar and their sub-menus (wgpop, with an image wgpopb), and their entries
// (wgapp, with an image wgappb). Each menu and entry is a widget; choosing
// an entry runs its callbacks (KavWidget).

#include "kavrix.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/widget_creation.h"
#include "screen/widgets/widget_layout.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

std::uint8_t type_of(const WidgetState &s, int index)
{
    return s.widgetTable[static_cast<std::size_t>(index)].widgetType;
}

// The parent ID of wgpop and wgpopb: an entry that is a main widget or a
// menu; its index, or -1 after the box.
int menu_parent(WidgetState *s, int parentId, bool menusOnly)
{
    const int p = widget_index(parentId);
    const bool ok =
        p >= 0 && p < s->widgetCount &&
        (type_of(*s, p) == kWidgetPopupMenu || (!menusOnly && type_of(*s, p) == kWidgetMain));
    if (ok) return p;
    show_widget_error(s, "Not allowed parent ID");
    return -1;
}

} // namespace

void add_bar_item(const WidgetState &s, ws::WindowHandle frame, const ws::MenuItem &item)
{
    const ws::MenuHandle bar = ws::window_menu(frame);
    // After swgpop NOHE a bar made earlier may still hold "&Help": the new
    // item then goes after it, at the end.
    int position = ws::menu_item_count(bar);
    for (int i = 0; s.menuHelp == 1 && i < position; ++i) {
        ws::MenuItem existing;
        if (ws::menu_item_at(bar, i, existing) && existing.id == kMenuHelpId) position = i;
    }
    ws::insert_menu_item(bar, position, item);
    if (!ws::is_window_visible(frame)) return;
    keep_menu_bar_in_view(frame, false);
    for (int level = 0; level < s.widgetLevel && level < kWidgetLevels; ++level) {
        const int main = s.levelMainIds[level] - 1;
        if (main >= 0 && main < s.widgetCount && main_frame_of(s, main) == frame &&
            s.widgetTable[static_cast<std::size_t>(main)].placedByLayer)
            ws::keep_in_placement_area(frame);
    }
}

namespace {

// The menu (or bar item) of the new menu entry d under parent p: a sub-menu
// of a menu, a command item of the bar (popupStyle STRI) or a pull-down
// menu of the bar; the item shows the text or the bitmap.
void add_menu(WidgetState *s, int p, int d, const std::string &text, const drawing::Surface *bitmap)
{
    ws::MenuItem item{0, text, 0, 0, reinterpret_cast<std::intptr_t>(bitmap)};
    const auto slot = static_cast<std::size_t>(d);
    const ws::MenuHandle parentSlot = s->widgetWindows[static_cast<std::size_t>(p)];
    if (type_of(*s, p) == kWidgetPopupMenu) {
        item.flags = ws::kMenuPopup;
        item.submenu = ws::create_popup_menu();
        ws::append_menu_item(parentSlot, item);
        s->widgetWindows[slot] = item.submenu;
        return;
    }
    // The bar of the main widget named, which need not be the current one.
    const ws::WindowHandle frame = main_frame_of(*s, p);
    if (s->popupStyle == 1) {
        item.id = d;
        add_bar_item(*s, frame, item);
        s->widgetWindows[slot] = ws::window_menu(frame);
        return;
    }
    item.flags = ws::kMenuPopup;
    item.submenu = ws::create_popup_menu();
    add_bar_item(*s, frame, item);
    s->widgetWindows[slot] = item.submenu;
}

int new_menu_entry(WidgetState *s, int parent, int type)
{
    if (qqCheckSpace(s, 1) != 0) return -1;
    qqSetWidget(s, parent, type);
    return s->widgetCount++;
}

// The picture of wgpopb and wgappb: RGB triples of nw x nh pixels.
struct MenuImage {
    const unsigned char *rgb;
    int nw, nh;
};

// The item's bitmap, or none after the box: the entry is given back then.
bool make_item_bitmap(WidgetState *s, int d, const MenuImage *image,
                      std::shared_ptr<drawing::Surface> &bitmap)
{
    if (image == nullptr) return true;
    bitmap = make_rgb_bitmap(s, image->rgb, image->nw, image->nh);
    if (bitmap != nullptr) return true;
    give_back_entry(s, d);
    return false;
}

int make_popup(const char *routine, int parentId, const char *text, const MenuImage *image)
{
    WidgetState *s = qqInitWidgets(routine);
    if (s == nullptr) return -1;
    std::optional<std::u16string> label;
    if (image == nullptr && !(label = widget_text(s, text))) return -1;
    if (qqCheckLevel(s) != 0) return -1;
    const int p = menu_parent(s, parentId, false);
    if (p < 0) return -1;
    const int d = new_menu_entry(s, p, kWidgetPopupMenu);
    std::shared_ptr<drawing::Surface> bitmap;
    if (d < 0 || !make_item_bitmap(s, d, image, bitmap)) return -1;
    add_menu(s, p, d, label ? utf8_of(*label) : std::string(), bitmap.get());
    s->widgetTable[static_cast<std::size_t>(d)].bitmap = std::move(bitmap);
    return d + 1;
}

int make_menu_entry(const char *routine, int menuId, const char *text, const MenuImage *image)
{
    WidgetState *s = qqInitWidgets(routine);
    if (s == nullptr) return -1;
    std::optional<std::u16string> label;
    if (image == nullptr && !(label = widget_text(s, text))) return -1;
    if (qqCheckLevel(s) != 0) return -1;
    const int p = menu_parent(s, menuId, true);
    if (p < 0) return -1;
    const int d = new_menu_entry(s, p, kWidgetMenuEntry);
    std::shared_ptr<drawing::Surface> bitmap;
    if (d < 0 || !make_item_bitmap(s, d, image, bitmap)) return -1;
    const ws::MenuHandle menu = s->widgetWindows[static_cast<std::size_t>(p)];
    ws::append_menu_item(menu, ws::MenuItem{d, label ? utf8_of(*label) : std::string(), 0, 0,
                                            reinterpret_cast<std::intptr_t>(bitmap.get())});
    s->widgetWindows[static_cast<std::size_t>(d)] = menu;
    s->widgetTable[static_cast<std::size_t>(d)].bitmap = std::move(bitmap);
    return d + 1;
}

} // namespace
} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int wgpop(int parent, const char *text)
{
    return make_popup("wgpop", parent, text, nullptr);
}

KAVRIX_API int wgpopb(int parent, const unsigned char *rgb, int nw, int nh)
{
    const MenuImage image{rgb, nw, nh};
    return make_popup("wgpopb", parent, nullptr, &image);
}

KAVRIX_API int wgapp(int menu, const char *text)
{
    return make_menu_entry("wgapp", menu, text, nullptr);
}

KAVRIX_API int wgappb(int menu, const unsigned char *rgb, int nw, int nh)
{
    const MenuImage image{rgb, nw, nh};
    return make_menu_entry("wgappb", menu, nullptr, &image);
}

} // extern "C"
