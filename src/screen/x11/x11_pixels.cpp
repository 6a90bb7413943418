// Pixels and cursors on the X server: the client pixels the library painted
// go to the window as an image and are kept for the Expose events that ask
// for them again; the layer's cursor shapes become font cursors.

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

void fill_image(const Connection &c, XImage &image, const std::vector<std::uint32_t> &pixels,
                int width, int height)
{
    if (rows_copy_directly(image)) {
        for (int y = 0; y < height; ++y)
            std::memcpy(image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line,
                        &pixels[static_cast<std::size_t>(y) * width],
                        static_cast<std::size_t>(width) * 4);
        return;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            XPutPixel(&image, x, y,
                      visual_pixel(c, pixels[static_cast<std::size_t>(y) * width + x]));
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

void draw_stored_pixels(Connection &c, const ShownWindow &shown)
{
    if (shown.pixels.empty()) return;
    XImage *image = routines().XCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth),
                                            ZPixmap, 0, nullptr, static_cast<unsigned>(shown.width),
                                            static_cast<unsigned>(shown.height), 32, 0);
    if (!image) return;
    std::vector<char> bytes(static_cast<std::size_t>(image->bytes_per_line) * shown.height);
    image->data = bytes.data();
    fill_image(c, *image, shown.pixels, shown.width, shown.height);
    routines().XPutImage(c.display, shown.id, c.gc, image, 0, 0, 0, 0,
                         static_cast<unsigned>(shown.width), static_cast<unsigned>(shown.height));
    image->data = nullptr; // the vector owns the bytes
    XDestroyImage(image);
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
    shown->pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&shown->pixels[static_cast<std::size_t>(y) * image.width],
                    image.pixels + static_cast<std::ptrdiff_t>(y) * image.rowPixels,
                    static_cast<std::size_t>(image.width) * 4);
    draw_stored_pixels(*c, *shown);
    // The pixels are on the screen when the paint that presented them ends.
    routines().XSync(c->display, False);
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
