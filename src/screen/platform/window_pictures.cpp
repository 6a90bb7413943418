// Pictures of windows: the client pixels each window presented last, and
// what a person sees of a window, put together from them: the frame parts
// the layer draws (edges, caption, menu bar, scroll bars), the window's
// picture, and its visible children on top, each clipped to its parent's
// client area. The presenter is shown that picture of top-level windows;
// after a repaint, only the part it changed is put together again and, where
// the presenter takes parts, handed over.

#include <algorithm>
#include <limits>

#include "kernel/platform.h"
#include "screen/drawing/standard_look.h"
#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {

// What composing needs of one window, read under the table lock.
struct PictureNode {
    WindowHandle window = 0;
    std::uint32_t style = 0;
    bool enabled = true;
    Point clientOnScreen;
    FrameParts parts;
    ScrollState bars[2];
    std::vector<MenuItem> menuItems;
    int pressedItem = -1; // of the menu bar
    std::shared_ptr<const drawing::Surface> picture;
    std::uint32_t background = 0;
    std::string title;
    std::vector<PictureNode> children;
};

// What the presenter was last shown of a top-level window: the layout it was
// put together from (everything but the windows' pixels, which change only
// with a refresh of the part they changed) and the picture put together, or
// none when the window showed its own pixels as they were.
struct ShownPicture {
    std::uint64_t presenterEpoch = 0;
    PictureNode layout;
    int width = 0;
    int height = 0;
    drawing::Surface composed;
};

namespace {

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
    node.pressedItem = pressed_bar_item(window);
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

// Copies the stored pixels with their top left at `at`, inside `clip`.
void copy_picture(drawing::Surface &surface, const drawing::Surface &picture, Point at,
                  const Rect &clip)
{
    const Rect area = clipped(clip, Rect{at.x, at.y, at.x + picture.width, at.y + picture.height});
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
                                node.pressedItem);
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
    const Rect shown = clipped(shifted(node.parts.shown, offset), clip);
    if (shown.empty()) return;
    drawing::select_clip(dc, &shown);
    paint_frame_parts(dc, node, offset, topLevel);
    const Rect client = clipped(shifted(node.parts.client, offset), shown);
    if (client.empty()) return;
    drawing::select_clip(dc, &client);
    drawing::fill_box(dc, client, drawing::colour_of_rgb(node.background));
    if (node.picture) copy_picture(*dc.surface, *node.picture, offset, client);
    for (const PictureNode &child : node.children) paint_node(dc, child, origin, client, false);
}

// Writes the pixels of a part of a 32-bit surface as 0x00RRGGBB words, rows
// top first.
void convert_area(const drawing::Surface &surface, const Rect &area, std::uint32_t *to)
{
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint8_t *p = surface.bits.data() +
                                static_cast<std::size_t>(y) * surface.rowBytes +
                                static_cast<std::size_t>(area.left) * 4;
        for (int x = area.left; x < area.right; ++x, p += 4)
            *to++ = static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 |
                    p[0];
    }
}

// The same in a block not cleared first: a window of a large font has
// hundreds of megabytes.
std::unique_ptr<std::uint32_t[]> converted_area(const drawing::Surface &surface, const Rect &area)
{
    const std::size_t count = static_cast<std::size_t>(area.width()) * area.height();
    std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[count]);
    platform::prefer_large_pages(pixels.get(), count * 4);
    convert_area(surface, area, pixels.get());
    return pixels;
}

WindowPicture picture_of_surface(const drawing::Surface &surface)
{
    WindowPicture picture{{}, surface.width, surface.height};
    picture.pixels.resize(static_cast<std::size_t>(surface.width) * surface.height);
    convert_area(surface, Rect{0, 0, surface.width, surface.height}, picture.pixels.data());
    return picture;
}

// Puts the window and its children together inside `clip`, a part of the
// surface, which stands for the window's shown area.
void paint_picture(drawing::Surface &surface, const PictureNode &node, bool topLevel,
                   const Rect &clip)
{
    drawing::DeviceContext dc = drawing::memory_context(&surface);
    const Point origin{node.clientOnScreen.x + node.parts.shown.left,
                       node.clientOnScreen.y + node.parts.shown.top};
    paint_node(dc, node, origin, clip, topLevel);
}

WindowPicture compose(const PictureNode &node, bool topLevel)
{
    const Rect shown = node.parts.shown;
    drawing::Surface surface;
    if (!drawing::make_surface(surface, shown.width(), shown.height(), 32)) return WindowPicture{};
    paint_picture(surface, node, topLevel, Rect{0, 0, surface.width, surface.height});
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

// ---- Layouts: what a picture was put together from, pixels aside --------

bool same_rect(const Rect &a, const Rect &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool same_parts(const FrameParts &a, const FrameParts &b)
{
    return same_rect(a.shown, b.shown) && same_rect(a.caption, b.caption) &&
           same_rect(a.menuBar, b.menuBar) && same_rect(a.client, b.client) &&
           same_rect(a.verticalBar, b.verticalBar) && same_rect(a.horizontalBar, b.horizontalBar);
}

bool same_bar(const ScrollState &a, const ScrollState &b)
{
    return a.minimum == b.minimum && a.maximum == b.maximum && a.position == b.position;
}

bool same_item(const MenuItem &a, const MenuItem &b)
{
    return a.id == b.id && a.text == b.text && a.flags == b.flags && a.submenu == b.submenu &&
           a.bitmap == b.bitmap;
}

// The windows' pixels are not compared: each change of them is refreshed
// with the part it changed.
bool same_layout(const PictureNode &a, const PictureNode &b)
{
    if (a.window != b.window || a.style != b.style || a.enabled != b.enabled ||
        a.clientOnScreen.x != b.clientOnScreen.x || a.clientOnScreen.y != b.clientOnScreen.y ||
        !same_parts(a.parts, b.parts) || !same_bar(a.bars[0], b.bars[0]) ||
        !same_bar(a.bars[1], b.bars[1]) || a.pressedItem != b.pressedItem ||
        a.background != b.background || a.title != b.title)
        return false;
    return std::equal(a.menuItems.begin(), a.menuItems.end(), b.menuItems.begin(),
                      b.menuItems.end(), same_item) &&
           std::equal(a.children.begin(), a.children.end(), b.children.begin(), b.children.end(),
                      same_layout);
}

// The layout of a node, without the pixels: pictures kept here would be
// copied when lent.
PictureNode layout_of(const PictureNode &node)
{
    PictureNode layout = node;
    std::vector<PictureNode *> open{&layout};
    while (!open.empty()) {
        PictureNode *n = open.back();
        open.pop_back();
        n->picture.reset();
        for (PictureNode &child : n->children) open.push_back(&child);
    }
    return layout;
}

// ---- Changes to show -----------------------------------------------------

// A change to a top-level window's picture: where, in the picture's
// coordinates, or everything of it.
struct Change {
    WindowHandle top = 0;
    Rect area;
    bool whole = false;
};

// The whole client area of a window, in its client coordinates.
constexpr Rect kWholeClient{0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};

// The change a new picture of `clientPart` of the window (everything when
// null) makes; false for a window that is gone.
bool locate_change(WindowHandle window, const Rect *clientPart, Change &change)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    WindowRecord *w = find_window_locked(t, window);
    WindowRecord *top = w;
    change.top = window;
    while (top && top->parent) {
        change.top = top->parent;
        top = find_window_locked(t, change.top);
    }
    if (!w || !top) return false;
    change.whole = clientPart == nullptr;
    if (change.whole) return true;
    const Rect client = client_area_locked(*w);
    const Rect part = clipped(*clientPart, Rect{0, 0, client.width(), client.height()});
    const Point from = client_origin_on_screen_locked(t, *w);
    const Point topOrigin = client_origin_on_screen_locked(t, *top);
    const Rect shown = frame_parts_locked(*top).shown;
    change.area =
        shifted(part, Point{from.x - topOrigin.x - shown.left, from.y - topOrigin.y - shown.top});
    return true;
}

// Hands the presenter the pixels of a picture inside `area`: the whole
// picture through present, a part of it through presentPart; false when the
// presenter takes no parts or had no picture of that size.
bool present_area(const Presenter &presenter, WindowHandle top, const drawing::Surface &picture,
                  const Rect &area)
{
    const bool whole = area.left == 0 && area.top == 0 && area.right == picture.width &&
                       area.bottom == picture.height;
    if (!whole && !presenter.presentPart) return false;
    const std::unique_ptr<std::uint32_t[]> pixels = converted_area(picture, area);
    const PresenterImage image{pixels.get(), area.width(), area.height(), area.width()};
    if (whole) {
        presenter.present(top, image);
        return true;
    }
    return presenter.presentPart(top, picture.width, picture.height, Point{area.left, area.top},
                                 image);
}

// The window's own pixels, as they are: a part of them when the presenter was
// last shown the same layout and pixels of that size.
void show_own_picture(const Presenter &presenter, const Change &change, const PictureNode &node,
                      std::shared_ptr<ShownPicture> &shown, bool sameLayout)
{
    const drawing::Surface &picture = *node.picture;
    if (!change.whole && sameLayout && shown->composed.bits.empty() &&
        shown->width == picture.width && shown->height == picture.height) {
        // Its pixels start at the client's origin, the shown area's top left.
        const Rect area =
            clipped(shifted(change.area, Point{node.parts.shown.left, node.parts.shown.top}),
                   Rect{0, 0, picture.width, picture.height});
        if (area.empty() || present_area(presenter, change.top, picture, area)) return;
    }
    shown = std::make_shared<ShownPicture>();
    shown->width = picture.width;
    shown->height = picture.height;
    present_area(presenter, change.top, picture, Rect{0, 0, picture.width, picture.height});
}

// The picture put together from the layout: only the changed part of it again
// when the presenter was last shown the same layout.
void show_composed(const Presenter &presenter, const Change &change, const PictureNode &node,
                   std::shared_ptr<ShownPicture> &shown, bool sameLayout)
{
    const Rect all{0, 0, node.parts.shown.width(), node.parts.shown.height()};
    const bool reuse = shown && !shown->composed.bits.empty() &&
                       shown->composed.width == all.right && shown->composed.height == all.bottom;
    if (!reuse) {
        shown = std::make_shared<ShownPicture>();
        if (!drawing::make_surface(shown->composed, all.right, all.bottom, 32)) {
            shown.reset();
            return;
        }
    }
    shown->width = all.right;
    shown->height = all.bottom;
    const bool partial = reuse && sameLayout && !change.whole;
    // What the layer does not paint stays clear, as on a new surface.
    if (reuse && !partial) std::fill(shown->composed.bits.begin(), shown->composed.bits.end(), 0);
    const Rect area = partial ? clipped(change.area, all) : all;
    if (area.empty()) return;
    paint_picture(shown->composed, node, true, area);
    if (partial && present_area(presenter, change.top, shown->composed, area)) return;
    present_area(presenter, change.top, shown->composed, all);
}

// The layout of a visible top-level window, with what the presenter was
// shown of it taken out of its record; that of a hidden one is forgotten, as
// the presenter is not shown its changes.
bool gather_for_showing(WindowHandle top, PictureNode &node, std::shared_ptr<ShownPicture> &shown,
                        bool &ownThread)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    WindowRecord *w = find_window_locked(t, top);
    if (!w || w->destroying) return false;
    shown = std::move(w->shown);
    if (!visible_locked(t, *w)) return false;
    ownThread = w->thread == std::this_thread::get_id();
    return gather_locked(t, top, node);
}

void show_change(const Change &change)
{
    // Read first: a presenter installed meanwhile makes what is kept stale.
    const std::uint64_t epoch = presenter_epoch();
    const Presenter &presenter = current_presenter();
    if (!presenter.present) return;
    PictureNode node;
    std::shared_ptr<ShownPicture> shown;
    bool ownThread = false;
    if (!gather_for_showing(change.top, node, shown, ownThread)) return;
    const bool sameLayout =
        shown && shown->presenterEpoch == epoch && same_layout(shown->layout, node);
    if (shows_only_its_picture(node))
        show_own_picture(presenter, change, node, shown, sameLayout);
    else
        show_composed(presenter, change, node, shown, sameLayout);
    // Only the window's thread keeps what was shown: the presenter shows a
    // window on its thread alone.
    if (!shown || !ownThread) return;
    shown->presenterEpoch = epoch;
    shown->layout = layout_of(node);
    change_window(change.top, [&](WindowRecord &w) { w.shown = std::move(shown); });
}

// While a window of the thread has its pixels lent, its pictures are not put
// together (the lent window would show its class background); the changes
// made meanwhile are shown when the last pixels come back, those of one
// top-level window together.
struct Lending {
    int lent = 0;
    std::vector<Change> held;
};
thread_local Lending lending;

void hold_change(const Change &change)
{
    for (Change &held : lending.held) {
        if (held.top != change.top) continue;
        held.whole = held.whole || change.whole;
        held.area = united(held.area, change.area);
        return;
    }
    lending.held.push_back(change);
}

// Shows the presenter what a new picture of `clientPart` of the window
// (everything of its top-level window when null) changed.
void refresh(WindowHandle window, const Rect *clientPart)
{
    if (!current_presenter().present) return;
    Change change;
    if (!locate_change(window, clientPart, change)) return;
    if (lending.lent > 0)
        hold_change(change);
    else
        show_change(change);
}

void keep_picture(WindowHandle window, std::shared_ptr<drawing::Surface> picture)
{
    if (!change_window(window, [&](WindowRecord &w) { w.picture = std::move(picture); })) return;
    refresh(window, &kWholeClient);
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

void give_back_window_surface(WindowHandle window, drawing::Surface &&surface, const Rect &changed)
{
    if (lending.lent > 0) --lending.lent;
    if (surface.bitsPerPixel == 32 && surface.width > 0 && surface.height > 0)
        change_window(window, [&](WindowRecord &w) {
            w.picture = std::make_shared<drawing::Surface>(std::move(surface));
        });
    Change change;
    if (current_presenter().present && locate_change(window, &changed, change)) hold_change(change);
    if (lending.lent > 0) return;
    std::vector<Change> held;
    held.swap(lending.held);
    for (const Change &c : held) show_change(c);
}

void refresh_picture(WindowHandle window)
{
    refresh(window, nullptr);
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

std::shared_ptr<const drawing::Surface> client_surface(WindowHandle window)
{
    return read_window(window, std::shared_ptr<const drawing::Surface>{}, [](WindowRecord &w) {
        return std::shared_ptr<const drawing::Surface>(w.picture);
    });
}

WindowPicture client_picture(WindowHandle window)
{
    const std::shared_ptr<const drawing::Surface> stored = client_surface(window);
    return stored ? picture_of_surface(*stored) : WindowPicture{};
}

WindowPicture window_picture(WindowHandle window)
{
    PictureNode node;
    if (!gather(window, node)) return WindowPicture{};
    return compose(node, parent_window(window) == 0);
}

} // namespace kavrix::windowing
