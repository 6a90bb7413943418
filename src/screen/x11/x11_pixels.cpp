// Pixels and cursors on the X server: the client pixels the library painted
// go to the window as an image and are kept for the Expose events that ask
// for them again; the layer's cursor shapes become font cursors.

#include <algorithm>
#include <cstring>

#include <X11/cursorfont.h>

#include "screen/x11/x11_internal.h"

namespace kavrix::x11 {

namespace {

// Scales an 8-bit component into the bits of a visual's colour mask.
unsigned long into_mask(std::uint32_t component, unsigned long mask)
{
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long maximum = mask >> shift;
    return ((component * maximum + 127) / 255) << shift;
}

// 32-bit pixels laid out as 0x00RRGGBB in the host's order: rows can be copied.
bool rows_copy_directly(const XImage &image)
{
    const std::uint32_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    const int hostOrder = first ? LSBFirst : MSBFirst;
    return image.bits_per_pixel == 32 && image.byte_order == hostOrder &&
           image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

XImage *image_without_data(const Connection &c, int width, int height)
{
    return routines().XCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, 0,
                                   nullptr, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 32, 0);
}

// The stored pixels inside `area` converted into the visual's pixels, sent
// as an image of the area's size.
void put_converted_pixels(Connection &c, const ShownWindow &shown, const Rect &area)
{
    XImage *image = image_without_data(c, area.width(), area.height());
    if (!image) return;
    std::vector<char> bytes(static_cast<std::size_t>(image->bytes_per_line) * area.height());
    image->data = bytes.data();
    for (int y = 0; y < area.height(); ++y) {
        const std::uint32_t *row =
            &shown.pixels[static_cast<std::size_t>(area.top + y) * shown.width + area.left];
        if (rows_copy_directly(*image))
            std::memcpy(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line, row,
                        static_cast<std::size_t>(area.width()) * 4);
        else
            for (int x = 0; x < area.width(); ++x) XPutPixel(image, x, y, visual_pixel(c, row[x]));
    }
    routines().XPutImage(c.display, shown.id, c.gc, image, 0, 0, area.left, area.top,
                         static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()));
    image->data = nullptr; // the vector owns the bytes
    XDestroyImage(image);
}

// An invisible cursor, for CursorShape::None.
Cursor blank_cursor(Connection &c)
{
    const char bits[1] = {0};
    Pixmap empty = routines().XCreateBitmapFromData(c.display, c.root, bits, 1, 1);
    XColor black{};
    Cursor cursor = routines().XCreatePixmapCursor(c.display, empty, empty, &black, &black, 0, 0);
    routines().XFreePixmap(c.display, empty);
    return cursor;
}

} // namespace

unsigned long visual_pixel(const Connection &c, std::uint32_t rgb)
{
    const Visual *v = c.visual;
    if (v->red_mask == 0) // not a true-colour visual: only black and white are sure
        return (rgb & 0x808080) ? WhitePixel(c.display, c.screen) : BlackPixel(c.display, c.screen);
    return into_mask((rgb >> 16) & 0xFF, v->red_mask) | into_mask((rgb >> 8) & 0xFF, v->green_mask) |
           into_mask(rgb & 0xFF, v->blue_mask);
}

void draw_stored_pixels(Connection &c, const ShownWindow &shown, const Rect &area)
{
    const Rect part = windowing::clipped(area, Rect{0, 0, shown.width, shown.height});
    if (shown.pixels.empty() || part.empty()) return;
    XImage *whole = image_without_data(c, shown.width, shown.height);
    if (!whole) return;
    if (!rows_copy_directly(*whole) || whole->bytes_per_line != shown.width * 4) {
        XDestroyImage(whole);
        put_converted_pixels(c, shown, part);
        return;
    }
    // The stored pixels are the image itself; Xlib sends the rows of the part.
    whole->data = reinterpret_cast<char *>(const_cast<std::uint32_t *>(shown.pixels.data()));
    routines().XPutImage(c.display, shown.id, c.gc, whole, part.left, part.top, part.left, part.top,
                         static_cast<unsigned>(part.width()), static_cast<unsigned>(part.height()));
    whole->data = nullptr; // the window's record owns the pixels
    XDestroyImage(whole);
}

void take_expose(Connection &c, ShownWindow &shown, const XExposeEvent &event)
{
    const Rect asked{event.x, event.y, event.x + event.width, event.y + event.height};
    shown.exposed = windowing::united(shown.exposed, asked);
    if (event.count != 0) return;
    draw_stored_pixels(c, shown, shown.exposed);
    shown.exposed = Rect{};
}

void present(WindowHandle window, const PresenterImage &image)
{
    if (!windowing::is_window_of_this_thread(window)) return;
    if (image.width <= 0 || image.height <= 0 || image.rowPixels < image.width) return;
    Connection *c = thread_connection();
    if (!c) return;
    auto found = c->windows.find(window);
    ShownWindow *shown = found != c->windows.end() ? &found->second : sync_window(*c, window);
    if (!shown) return;
    shown->width = image.width;
    shown->height = image.height;
    // Copied row by row as they come: a window of a large font has hundreds
    // of megabytes, not to be cleared first (nor faulted in by small pages).
    shown->pixels.clear();
    shown->pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    platform::prefer_large_pages(shown->pixels.data(), shown->pixels.capacity() * 4);
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t *row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.rowPixels;
        shown->pixels.insert(shown->pixels.end(), row, row + image.width);
    }
    draw_stored_pixels(*c, *shown, Rect{0, 0, image.width, image.height});
    // The pixels are on the screen when the paint that presented them ends.
    routines().XSync(c->display, False);
}

bool present_part(WindowHandle window, int width, int height, Point at, const PresenterImage &part)
{
    if (!windowing::is_window_of_this_thread(window)) return false;
    if (part.width <= 0 || part.height <= 0 || part.rowPixels < part.width) return false;
    Connection *c = thread_connection();
    if (!c) return false;
    auto found = c->windows.find(window);
    if (found == c->windows.end()) return false;
    ShownWindow &shown = found->second;
    if (shown.pixels.empty() || shown.width != width || shown.height != height || at.x < 0 ||
        at.y < 0 || part.width > width - at.x || part.height > height - at.y)
        return false;
    for (int y = 0; y < part.height; ++y)
        std::memcpy(&shown.pixels[static_cast<std::size_t>(at.y + y) * width + at.x],
                    part.pixels + static_cast<std::ptrdiff_t>(y) * part.rowPixels,
                    static_cast<std::size_t>(part.width) * 4);
    draw_stored_pixels(*c, shown, Rect{at.x, at.y, at.x + part.width, at.y + part.height});
    // Sent, not waited for: parts come often (each drawing routine on a
    // window without back buffer), and a round trip each would cost more
    // than the drawing.
    routines().XFlush(c->display);
    return true;
}

Cursor cursor_for(Connection &c, CursorShape shape)
{
    const int index = static_cast<int>(shape);
    if (index < 0 || index > 4) return 0;
    if (c.cursors[index]) return c.cursors[index];
    static constexpr unsigned kFontCursors[5] = {0, XC_crosshair, XC_left_ptr, XC_sb_up_arrow,
                                                 XC_watch};
    c.cursors[index] =
        index == 0 ? blank_cursor(c) : routines().XCreateFontCursor(c.display, kFontCursors[index]);
    return c.cursors[index];
}

void cursor_changed(CursorShape shape)
{
    Connection *c = thread_connection();
    if (!c) return;
    const Cursor cursor = cursor_for(*c, shape);
    for (const auto &entry : c->windows)
        routines().XDefineCursor(c->display, entry.second.id, cursor);
    routines().XFlush(c->display);
}

} // namespace kavrix::x11
