// Pictures of windows: the client pixels each window presented last, and
// what a person sees of a window, put together from them: the frame parts
// the layer draws (edges, caption, menu bar, scroll bars), the window's
// picture, and its visible children on top, each clipped to its parent's
// client area. The presenter is shown that picture of top-level windows.

#include <algorithm>

#include "screen/drawing/standard_look.h"
#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {
namespace {

// What composing needs of one window, read under the table lock.
struct PictureNode {
    WindowHandle window = 0;
    std::uint32_t style = 0;
    bool enabled = true;
    Point clientOnScreen;
    FrameParts parts;
    ScrollState bars[2];
    std::vector<MenuItem> menuItems;
    std::shared_ptr<const drawing::Surface> picture;
    std::uint32_t background = 0;
    std::string title;
    std::vector<PictureNode> children;
};

bool gather_locked(WindowTables &t, WindowHandle window, PictureNode &node)
{
    WindowRecord *w = find_window_locked(t, window);
    if (!w || w->destroying) return false;
    node.window = window;
    node.style = w->style;
    node.enabled = enabled_locked(t, *w);
    node.clientOnScreen = client_origin_on_screen_locked(t, *w);
    node.parts = frame_parts_locked(*w);
    node.bars[0] = w->bars[0];
    node.bars[1] = w->bars[1];
    if (MenuRecord *m = find_menu_locked(t, w->menu)) node.menuItems = m->items;
    node.picture = w->picture;
    auto found = t.classes.find(w->className);
    node.background = found == t.classes.end() ? 0xF0F0F0 : found->second.windowClass.background;
    node.title = w->text;
    for (WindowHandle child : w->children) {
        WindowRecord *c = find_window_locked(t, child);
        if (!c || !(c->style & kStyleVisible)) continue;
        PictureNode inner;
        if (gather_locked(t, child, inner)) node.children.push_back(std::move(inner));
    }
    return true;
}

bool gather(WindowHandle window, PictureNode &node)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    return gather_locked(t, window, node);
}

Rect shifted(const Rect &r, Point by)
{
    return Rect{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

Rect common(const Rect &a, const Rect &b)
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r.empty() ? Rect{} : r;
}

drawing::Colour colour_of_rgb(std::uint32_t value)
{
    return drawing::rgb(static_cast<int>(value >> 16 & 255), static_cast<int>(value >> 8 & 255),
                        static_cast<int>(value & 255));
}

// Copies the stored pixels with their top left at `at`, inside `clip`.
void copy_picture(drawing::Surface &surface, const drawing::Surface &picture, Point at,
                  const Rect &clip)
{
    const Rect area = common(clip, Rect{at.x, at.y, at.x + picture.width, at.y + picture.height});
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint8_t *from = picture.bits.data() +
                                   static_cast<std::size_t>(y - at.y) * picture.rowBytes +
                                   static_cast<std::size_t>(area.left - at.x) * 4;
        std::uint8_t *to = surface.bits.data() + static_cast<std::size_t>(y) * surface.rowBytes +
                           static_cast<std::size_t>(area.left) * 4;
        for (int x = area.left; x < area.right; ++x, from += 4, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 0;
        }
    }
}

// Edges and caption of a child's or floating window's frame (those of other
// top-level windows are the window manager's and lie outside what is shown).
void paint_edges(drawing::DeviceContext &dc, const PictureNode &node, Point offset)
{
    using drawing::SystemColour;
    const Rect frame = shifted(node.parts.shown, offset);
    if (node.style & kStyleSizingBorder) {
        drawing::fill_box(dc, frame, drawing::system_colour(SystemColour::Face));
        drawing::draw_edge(dc, frame, drawing::Edge::Raised);
    } else if (node.style & (kStyleBorder | kStyleCaption)) {
        drawing::frame_box(dc, frame, drawing::system_colour(SystemColour::Frame));
    }
    if (node.parts.caption.empty()) return;
    const Rect caption = shifted(node.parts.caption, offset);
    drawing::fill_box(dc, caption, drawing::system_colour(SystemColour::Caption));
    drawing::select_font(dc, drawing::standard_font());
    dc.state.textColour = drawing::system_colour(SystemColour::CaptionText);
    drawing::draw_label(dc, caption.left + 4, caption.top + 4,
                        drawing::parse_label(node.title, false));
}

void paint_frame_parts(drawing::DeviceContext &dc, const PictureNode &node, Point offset,
                       bool topLevel)
{
    if (!topLevel || (node.style & kStyleFloating)) paint_edges(dc, node, offset);
    const FrameParts &parts = node.parts;
    if (!parts.menuBar.empty())
        drawing::paint_menu_bar(dc, shifted(parts.menuBar, offset), node.menuItems,
                                pressed_bar_item(node.window));
    if (!parts.verticalBar.empty())
        drawing::paint_scroll_bar(dc, shifted(parts.verticalBar, offset), true, node.bars[1],
                                  node.enabled);
    if (!parts.horizontalBar.empty())
        drawing::paint_scroll_bar(dc, shifted(parts.horizontalBar, offset), false, node.bars[0],
                                  node.enabled);
    if (!parts.verticalBar.empty() && !parts.horizontalBar.empty()) {
        const Rect corner{parts.verticalBar.left, parts.horizontalBar.top, parts.verticalBar.right,
                          parts.horizontalBar.bottom};
        drawing::fill_box(dc, shifted(corner, offset),
                          drawing::system_colour(drawing::SystemColour::Face));
    }
}

// Paints a window and its children; `origin` is the screen point of the
// surface's top left, `clip` what the window may cover of the surface.
void paint_node(drawing::DeviceContext &dc, const PictureNode &node, Point origin, const Rect &clip,
                bool topLevel)
{
    const Point offset{node.clientOnScreen.x - origin.x, node.clientOnScreen.y - origin.y};
    const Rect shown = common(shifted(node.parts.shown, offset), clip);
    if (shown.empty()) return;
    drawing::select_clip(dc, &shown);
    paint_frame_parts(dc, node, offset, topLevel);
    const Rect client = common(shifted(node.parts.client, offset), shown);
    if (client.empty()) return;
    drawing::select_clip(dc, &client);
    drawing::fill_box(dc, client, colour_of_rgb(node.background));
    if (node.picture) copy_picture(*dc.surface, *node.picture, offset, client);
    for (const PictureNode &child : node.children) paint_node(dc, child, origin, client, false);
}

WindowPicture picture_of_surface(const drawing::Surface &surface)
{
    WindowPicture picture;
    picture.width = surface.width;
    picture.height = surface.height;
    picture.pixels.resize(static_cast<std::size_t>(surface.width) * surface.height);
    for (int y = 0; y < surface.height; ++y) {
        const std::uint8_t *row =
            surface.bits.data() + static_cast<std::size_t>(y) * surface.rowBytes;
        for (int x = 0; x < surface.width; ++x) {
            const std::uint8_t *p = row + static_cast<std::size_t>(x) * 4;
            picture.pixels[static_cast<std::size_t>(y) * surface.width + x] =
                static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 |
                p[0];
        }
    }
    return picture;
}

WindowPicture compose(const PictureNode &node, bool topLevel)
{
    const Rect shown = node.parts.shown;
    drawing::Surface surface;
    if (!drawing::make_surface(surface, shown.width(), shown.height(), 32)) return WindowPicture{};
    drawing::DeviceContext dc = drawing::memory_context(&surface);
    const Point origin{node.clientOnScreen.x + shown.left, node.clientOnScreen.y + shown.top};
    paint_node(dc, node, origin, Rect{0, 0, surface.width, surface.height}, topLevel);
    return picture_of_surface(surface);
}

// A top-level window with nothing of its own frame shown and no children
// is shown exactly as it presented itself.
bool shows_only_its_picture(const PictureNode &node)
{
    return node.children.empty() && node.picture && node.parts.menuBar.empty() &&
           node.parts.verticalBar.empty() && node.parts.horizontalBar.empty();
}

// Whether the window holds pixels of its client area's present size.
bool fits_client_locked(const WindowRecord &w)
{
    const Rect client = client_area_locked(w);
    return w.picture && w.picture->width == client.width() && w.picture->height == client.height();
}

void keep_picture(WindowHandle window, std::shared_ptr<drawing::Surface> picture)
{
    if (!change_window(window, [&](WindowRecord &w) { w.picture = std::move(picture); })) return;
    refresh_picture(window);
}

// While a window of the thread has its pixels lent, its pictures are not put
// together (the lent window would show its class background); the windows
// asked for meanwhile are when the last pixels come back.
struct Lending {
    int lent = 0;
    std::vector<WindowHandle> held;
};
thread_local Lending lending;

void hold_picture(WindowHandle window)
{
    const WindowHandle top = top_level_window(window);
    if (top != 0 && std::find(lending.held.begin(), lending.held.end(), top) == lending.held.end())
        lending.held.push_back(top);
}

} // namespace

void present_window(WindowHandle window, const PresenterImage &image)
{
    if (!image.pixels || image.width <= 0 || image.height <= 0 || image.rowPixels < image.width)
        return;
    auto picture = std::make_shared<drawing::Surface>();
    if (!drawing::make_surface(*picture, image.width, image.height, 32)) return;
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t *from = image.pixels + static_cast<std::ptrdiff_t>(y) * image.rowPixels;
        std::uint8_t *to = picture->bits.data() + static_cast<std::size_t>(y) * picture->rowBytes;
        for (int x = 0; x < image.width; ++x, to += 4) {
            to[0] = static_cast<std::uint8_t>(from[x] & 255);
            to[1] = static_cast<std::uint8_t>(from[x] >> 8 & 255);
            to[2] = static_cast<std::uint8_t>(from[x] >> 16 & 255);
        }
    }
    keep_picture(window, std::move(picture));
}

void present_window_surface(WindowHandle window, drawing::Surface &&surface)
{
    if (surface.bitsPerPixel != 32 || surface.width <= 0 || surface.height <= 0) return;
    keep_picture(window, std::make_shared<drawing::Surface>(std::move(surface)));
}

bool lend_window_surface(WindowHandle window, drawing::Surface &surface)
{
    std::shared_ptr<drawing::Surface> picture;
    change_window(window, [&](WindowRecord &w) {
        if (fits_client_locked(w)) picture = std::move(w.picture);
    });
    if (!picture) return false;
    // A picture being put together keeps its pixels; the lender gets a copy.
    if (picture.use_count() == 1)
        surface = std::move(*picture);
    else
        surface = *picture;
    ++lending.lent;
    return true;
}

void give_back_window_surface(WindowHandle window, drawing::Surface &&surface)
{
    if (lending.lent > 0) --lending.lent;
    if (surface.bitsPerPixel == 32 && surface.width > 0 && surface.height > 0)
        change_window(window, [&](WindowRecord &w) {
            w.picture = std::make_shared<drawing::Surface>(std::move(surface));
        });
    hold_picture(window);
    if (lending.lent > 0) return;
    std::vector<WindowHandle> tops;
    tops.swap(lending.held);
    for (WindowHandle top : tops) refresh_picture(top);
}

void refresh_picture(WindowHandle window)
{
    const Presenter &presenter = current_presenter();
    if (!presenter.present) return;
    if (lending.lent > 0) {
        hold_picture(window);
        return;
    }
    const WindowHandle top = top_level_window(window);
    if (!top || !is_window_visible(top)) return;
    PictureNode node;
    if (!gather(top, node)) return;
    if (shows_only_its_picture(node)) {
        const WindowPicture p = picture_of_surface(*node.picture);
        presenter.present(top, PresenterImage{p.pixels.data(), p.width, p.height, p.width});
        return;
    }
    const WindowPicture picture = compose(node, true);
    if (picture.pixels.empty()) return;
    presenter.present(
        top, PresenterImage{picture.pixels.data(), picture.width, picture.height, picture.width});
}

void refresh_menu_bar(MenuHandle menu)
{
    std::vector<WindowHandle> showing;
    {
        WindowTables &t = tables();
        std::lock_guard lock(t.lock);
        for (std::size_t i = 0; i < t.windows.size(); ++i)
            if (t.windows[i].used && t.windows[i].menu == menu &&
                t.windows[i].thread == std::this_thread::get_id())
                showing.push_back(make_handle(i, t.windows[i].generation));
    }
    for (WindowHandle window : showing) refresh_picture(window);
}

WindowPicture client_picture(WindowHandle window)
{
    std::shared_ptr<const drawing::Surface> stored =
        read_window(window, std::shared_ptr<const drawing::Surface>{}, [](WindowRecord &w) {
            return std::shared_ptr<const drawing::Surface>(w.picture);
        });
    return stored ? picture_of_surface(*stored) : WindowPicture{};
}

WindowPicture window_picture(WindowHandle window)
{
    PictureNode node;
    if (!gather(window, node)) return WindowPicture{};
    return compose(node, parent_window(window) == 0);
}

} // namespace kavrix::windowing
