// The shared steps of the widget creators: filling and counting the new
// entry with its default colours, giving it back when a later step fails,
// placing it by its parent's layout, making its control with the record's
// font, focus and subclass, and the icons, RGB bitmaps and tool tips of the
// icon and image widgets.

#include <algorithm>

#include "screen/controls/controls.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/widget_creation.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// Marks the entry as having its own background and gives it a solid brush of that colour.
// qqSetWidget may call this twice for one entry; the later call wins, so a scale's scale colour
// replaces the general background colour.
void own_background(WidgetState &s, std::size_t slot, std::uint32_t colour)
{
    s.widgetTable[slot].colourFlags |= kOwnBackground;
    s.widgetBackColours[slot] = colour;
    s.widgetBrushes[slot] = drawing::Brush{drawing::BrushStyle::Solid, colour, nullptr};
}

// An icon at another size than it was drawn at: each pixel takes the one
// nearest in the source. False when the size cannot be held.
bool resize_icon(drawing::Icon &icon, int width, int height)
{
    // Nearest-neighbour scaling: each target pixel copies the source pixel at the proportional row
    // and column. For example, stretching a 16-pixel-high image to 32 rows maps y = 5 to sy = 5 *
    // 16 / 32 = 2. The products are taken in long long so that large sizes cannot overflow int.
    const drawing::Surface &from = icon.image;
    drawing::Surface to;
    // Returns false, leaving the icon untouched, when the source has no pixels or the new 32-bit
    // surface cannot be made.
    if (from.width <= 0 || from.height <= 0 || !drawing::make_surface(to, width, height, 32))
        return false;
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y) * from.height / height);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * from.width / width);
            std::copy_n(&from.bits[static_cast<std::size_t>(sy) * from.rowBytes + sx * 4], 4,
                        &to.bits[static_cast<std::size_t>(y) * to.rowBytes + x * 4]);
        }
    }
    // The image is replaced only after every pixel has been copied, so a failure never leaves a
    // half-filled icon.
    icon.image = std::move(to);
    return true;
}

std::shared_ptr<drawing::Icon> icon_from_file(std::u16string_view file, int nw, int nh)
{
    auto icon = std::make_shared<drawing::Icon>();
    // Negative sizes are clamped to 0. A resize happens only when both sizes are positive and
    // differ from what the file gave.
    const int width = std::max(nw, 0), height = std::max(nh, 0);
    if (!drawing::load_icon_file(utf8_of(file), width, height, *icon)) return nullptr;
    // The icon is shown at the size asked for, as the file's nearest entry stretched.
    if (width > 0 && height > 0 && (icon->image.width != width || icon->image.height != height) &&
        !resize_icon(*icon, width, height))
        return nullptr;
    return icon;
}

} // namespace

// Fills slot widgetCount without counting it; add_widget_entry increments widgetCount afterwards.
// Every slot-owned array is reset first, so nothing left by an earlier widget in that slot carries
// over.
void qqSetWidget(WidgetState *s, int parentIndex, int type)
{
    const auto d = static_cast<std::size_t>(s->widgetCount);
    s->widgetTable[d] = WidgetEntry{};
    s->widgetWindows[d] = 0;
    s->widgetOldProcs[d] = nullptr;
    s->widgetBrushes[d] = drawing::Brush{};
    WidgetEntry &e = s->widgetTable[d];
    e.widgetType = static_cast<std::uint8_t>(type);
    e.nestLevel = static_cast<std::uint8_t>(s->widgetLevel);
    e.parentIndex = parentIndex;
    e.coding = s->widgetCoding;
    // A default colour applies only when its colourSet flag is exactly 1.
    if (s->colourSet[kColourBackground] == 1)
        own_background(*s, d, s->defaultColours[kColourBackground]);
    if (s->colourSet[kColourText] == 1) {
        s->widgetForeColours[d] = s->defaultColours[kColourText];
        e.colourFlags |= kOwnTextColour;
    }
    const bool scale = type == kWidgetHorizontalScale || type == kWidgetVerticalScale;
    if (scale && s->colourSet[kColourScale] == 1)
        own_background(*s, d, s->defaultColours[kColourScale]);
    if (type == kWidgetLabelledTextField && s->colourSet[kColourLabelledText] == 1)
        own_background(*s, d, s->defaultColours[kColourLabelledText]);
}

void qqSetFocus(WidgetState *s)
{
    // Acts only while focusWidget is 0 and some entry exists. It targets widgetCount - 1, so it
    // must run after the entry is counted and its window is stored.
    if (s->focusWidget != 0 || s->widgetCount < 1) return;
    const int index = s->widgetCount - 1;
    ws::set_focus(s->widgetWindows[static_cast<std::size_t>(index)]);
    s->focusWidget = index;
}

void qqSetFont(WidgetState *s)
{
    // Only while fontState is 1 and a font is held; the font goes to the newest entry's window.
    if (s->fontState != 1 || s->currentFont == nullptr || s->widgetCount < 1) return;
    controls::set_control_font(s->widgetWindows[static_cast<std::size_t>(s->widgetCount - 1)],
                               s->currentFont, true);
}

int add_widget_entry(WidgetState *s, int parentId, int type, int entries)
{
    // The parent must pass its check, and room for all `entries` must exist before anything is
    // written. Only the first entry is filled. For example, with widgetCount 7, slot 7 is filled,
    // 7 is returned and widgetCount becomes 8.
    const int parent = widget_index(parentId);
    if (qqCheckParent(s, parent) != 0 || qqCheckSpace(s, entries) != 0) return -1;
    qqSetWidget(s, parent, type);
    return s->widgetCount++;
}

void give_back_entry(WidgetState *s, int index)
{
    // An index outside the counted entries is ignored.
    if (index < 0 || index >= s->widgetCount) return;
    const auto slot = static_cast<std::size_t>(index);
    // The window is destroyed only if it still exists. Its slot is cleared either way, so no later
    // step uses a stale handle.
    if (s->widgetWindows[slot] != 0 && ws::is_window(s->widgetWindows[slot]))
        ws::destroy_window(s->widgetWindows[slot]);
    s->widgetWindows[slot] = 0;
    s->widgetOldProcs[slot] = nullptr;
    qqFreeWidgets(s, index);
    // Resets the count to index, which also drops any entries counted after it.
    s->widgetCount = index;
}

ws::Rect place_widget(WidgetState *s, int index, int preferredHeight)
{
    // height starts as the preferred height; qqGetWidgetFrame may replace it, as inside a FORM
    // parent.
    int x = 0, y = 0, width = 0, height = preferredHeight;
    qqGetWidgetFrame(s, s->widgetTable[static_cast<std::size_t>(index)].parentIndex, x, y, width,
                     height);
    return ws::Rect{x, y, x + width, y + height};
}

ws::WindowHandle make_widget_control(WidgetState *s, int index, const char *className,
                                     std::u16string_view text, std::uint32_t style,
                                     const ws::Rect &frame)
{
    // The entry's index becomes the control ID, which lets window messages be traced back to the
    // table entry.
    const ws::WindowHandle window = controls::create_control(className, utf8_of(text), style, frame,
                                                             s->mainClientWindow, index);
    const auto slot = static_cast<std::size_t>(index);
    s->widgetWindows[slot] = window;
    WidgetEntry &e = s->widgetTable[slot];
    e.pixelWidth = frame.width();
    e.pixelHeight = frame.height();
    return window;
}

void subclass_widget(WidgetState *s, int index)
{
    const auto slot = static_cast<std::size_t>(index);
    // An entry without a window is left unsubclassed. The previous procedure is kept so that
    // messages MyEditProc does not take can be passed on.
    if (s->widgetWindows[slot] == 0) return;
    s->widgetOldProcs[slot] = ws::set_window_procedure(s->widgetWindows[slot], MyEditProc);
}

std::shared_ptr<drawing::Icon> load_widget_icon(WidgetState *s, std::u16string_view file, int &nw,
                                                int &nh)
{
    std::shared_ptr<drawing::Icon> icon;
    // iconId -1 reads the file at nw x nh. An iconId in the system range gives that icon at 32
    // pixels. Any other iconId yields no icon, so the error box follows.
    if (s->iconId == -1) {
        icon = icon_from_file(file, nw, nh);
    } else if (s->iconId >= drawing::kFirstSystemIcon && s->iconId <= drawing::kLastSystemIcon) {
        // A system icon comes at its standard size; the file is not read.
        icon = std::make_shared<drawing::Icon>();
        if (!drawing::system_icon(s->iconId, 32, *icon)) icon.reset();
        // Zeroing the caller's nw and nh makes add_icon_widget fall back to the icon's own height.
        nw = nh = 0;
    } else {
        // Programs carry no icon resources here: a numbered icon is not found.
        nw = nh = 0;
    }
    if (icon == nullptr) show_widget_error(s, "Icon could not be loaded");
    return icon;
}

std::shared_ptr<drawing::Surface> make_rgb_bitmap(WidgetState *s, const unsigned char *rgb, int nw,
                                                  int nh)
{
    auto bitmap = std::make_shared<drawing::Surface>();
    // A null buffer, a non-positive size, or a failed surface each show the box and return
    // nothing.
    if (rgb == nullptr || nw <= 0 || nh <= 0 || !drawing::make_surface(*bitmap, nw, nh, 32)) {
        show_widget_error(s, "Cannot create bitmap");
        return nullptr;
    }
    for (int j = 0; j < nh; ++j)
        for (int k = 0; k < nw; ++k) {
            // Input is packed 3 bytes per pixel. For nw = 4, the pixel at row 1, column 2 starts
            // at byte 3 * (4 + 2) = 18. The first three output bytes take blue, green, red in that
            // order; the fourth byte is not written here.
            const unsigned char *in = rgb + 3 * (static_cast<std::size_t>(j) * nw + k);
            std::uint8_t *out =
                &bitmap->bits[static_cast<std::size_t>(j) * bitmap->rowBytes + 4 * k];
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    return bitmap;
}

PictureWidget add_icon_widget(WidgetState *s, int parentId, int type, std::u16string_view file,
                              int nw, int nh)
{
    PictureWidget picture;
    const int d = add_widget_entry(s, parentId, type);
    // add_widget_entry already showed its box, and there is no entry to give back.
    if (d < 0) return picture;
    picture.icon = load_widget_icon(s, file, nw, nh);
    if (picture.icon == nullptr) {
        // Giving the entry back restores widgetCount, so the failed widget leaves no slot behind.
        give_back_entry(s, d);
        return picture;
    }
    // With nw and nh both 0 (possibly zeroed by load_widget_icon), the icon is placed at its own
    // image height.
    const int height = nw == 0 && nh == 0 ? picture.icon->image.height : std::max(nh, 0);
    picture.frame = place_widget(s, d, height);
    picture.index = d;
    return picture;
}

PictureWidget add_image_widget(WidgetState *s, int parentId, int type, const unsigned char *rgb,
                               int nw, int nh)
{
    PictureWidget picture;
    const int d = add_widget_entry(s, parentId, type);
    if (d < 0) return picture;
    picture.bitmap = make_rgb_bitmap(s, rgb, nw, nh);
    if (picture.bitmap == nullptr) {
        give_back_entry(s, d);
        return picture;
    }
    picture.frame = place_widget(s, d, nh);
    picture.index = d;
    return picture;
}

void keep_widget_picture(WidgetState *s, PictureWidget &picture, ws::WindowHandle control)
{
    WidgetEntry &entry = s->widgetTable[static_cast<std::size_t>(picture.index)];
    // The control receives a raw pointer while the entry takes ownership, which keeps the picture
    // alive as long as the entry. After each move, the picture's own pointer is empty.
    if (picture.icon) {
        controls::set_control_icon(control, picture.icon.get());
        entry.icon = std::move(picture.icon);
    }
    if (picture.bitmap) {
        controls::set_control_bitmap(control, picture.bitmap.get());
        entry.bitmap = std::move(picture.bitmap);
    }
}

void qqQuickInfo(ws::WindowHandle control, std::u16string_view text)
{
    // An empty text adds no tool tip.
    if (!text.empty()) controls::add_tool_tip(control, utf8_of(text));
}

std::optional<std::u16string> widget_text(WidgetState *s, const char *text)
{
    // Converts from the coding currently held in the record, not from the entry's stored coding.
    return qqGetUnicode(s, text, s->widgetCoding);
}

} // namespace kavrix
