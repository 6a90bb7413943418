// The registering of the control classes, create_control, the canvas on a
// window's picture, the helpers the control files share, and the functions
// that send the controls' messages.

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "screen/controls/controls_internal.h"

namespace kavrix::controls {

namespace ws = windowing;

// Each control class is registered the first time any control is created or this is called; after
// that, every call returns at once.
void register_controls()
{
    // std::call_once runs the lambda exactly once per process, even if two threads call this at
    // the same time; a call that arrives during registration waits until it finishes.
    static std::once_flag once;
    std::call_once(once, [] {
        detail::register_static_class();
        detail::register_button_class();
        detail::register_edit_class();
        detail::register_list_box_class();
        detail::register_combo_box_class();
        detail::register_scroll_bar_class();
        detail::register_tool_tip_class();
    });
}

WindowHandle create_control(const char *className, const std::string &text, std::uint32_t style,
                            const Rect &frame, WindowHandle parent, int controlId)
{
    // A null class name, or a parent that is not a window of the calling thread, gives 0 before
    // anything is registered or created.
    if (!className || !ws::is_window_of_this_thread(parent)) return 0;
    register_controls();
    ws::WindowParams params;
    params.className = className;
    params.title = text;
    // Child and visible are always added to the caller's bits, so a control is always a visible
    // child whatever style was passed.
    params.style = style | ws::kStyleChild | ws::kStyleVisible;
    params.parent = parent;
    params.x = frame.left;
    params.y = frame.top;
    params.width = frame.width();
    params.height = frame.height();
    params.controlId = controlId;
    return ws::create_window(params);
}

// Draws on the whole client area.
WindowCanvas::WindowCanvas(WindowHandle window) : WindowCanvas(window, ws::client_rect(window)) {}

// dc_ is built from the address of surface_, which works because surface_ is declared before dc_
// and so is constructed first; swapping those two members would hand the context an unbuilt
// surface.
WindowCanvas::WindowCanvas(WindowHandle window, const Rect &part)
    : window_(window), dc_(drawing::window_context(window, &surface_))
{
    const Rect client = ws::client_rect(window);
    // The requested part is clipped to the client area; an empty result leaves the canvas not
    // ready, and the destructor then does nothing.
    area_ = ws::clipped(part, client);
    if (area_.empty()) return;
    // If the window lends its kept pixels, drawing is clipped to the area, and the destructor
    // hands the pixels back together with only the changed part.
    if (ws::lend_window_surface(window, surface_)) {
        drawing::select_clip(dc_, &area_);
        lent_ = true;
        ready_ = true;
        return;
    }
    // Otherwise a fresh 32-bit surface the size of the client area is made; if that fails, the
    // canvas stays not ready.
    if (!drawing::make_surface(surface_, client.width(), client.height(), 32)) return;
    // A fresh surface has no old pixels, so the whole client area is painted: for example, a 10x10
    // part of a 200x100 client becomes 0,0 to 200,100, filled with the class background.
    area_ = client;
    drawing::fill_box(dc_, area_, drawing::colour_of_rgb(ws::window_background(window)));
    ready_ = true;
}

Rect WindowCanvas::changed_area() const
{
    // A part given to changed_only is clipped to the area; with none given, the whole area counts
    // as changed.
    return changed_ ? ws::clipped(*changed_, area_) : area_;
}

WindowCanvas::~WindowCanvas()
{
    // A lent surface is always returned. An unlent one is presented whole, but only if it became
    // ready and the window still exists.
    if (lent_)
        ws::give_back_window_surface(window_, std::move(surface_), changed_area());
    else if (ready_ && ws::is_window(window_))
        ws::present_window_surface(window_, std::move(surface_));
}

namespace detail {

// A null font maps to the standard font, so the callers below can always select a real font.
const FontHandle &font_or_standard(const FontHandle &font)
{
    return font ? font : drawing::standard_font();
}

drawing::TextMetrics metrics_of(const FontHandle &font)
{
    // The measuring context is a memory context with no surface; it only sizes text with the
    // chosen font and draws nothing.
    drawing::DeviceContext dc = drawing::memory_context(nullptr);
    drawing::select_font(dc, font_or_standard(font));
    return drawing::text_metrics(dc);
}

int text_width(const FontHandle &font, std::u32string_view text)
{
    drawing::DeviceContext dc = drawing::memory_context(nullptr);
    drawing::select_font(dc, font_or_standard(font));
    return drawing::text_extent(dc, text).width;
}

// Returns true when the message was kSetFont or kGetFont, so the caller can stop there; result is
// 0 in every case.
bool take_font_message(const Message &message, FontHandle &font, std::intptr_t &result)
{
    result = 0;
    if (message.kind == message::kSetFont) {
        const auto *given = reinterpret_cast<const FontHandle *>(message.first);
        // A null pointer and a pointer to a null handle both clear the font, which means the
        // standard font.
        font = given ? *given : FontHandle{};
        // A nonzero second argument invalidates the whole window so it repaints with the new font.
        if (message.second) ws::invalidate(message.window, nullptr);
        return true;
    }
    if (message.kind == message::kGetFont) {
        // A control with no font set reports the standard font rather than null.
        if (auto *out = reinterpret_cast<FontHandle *>(message.first))
            *out = font_or_standard(font);
        return true;
    }
    return false;
}

// The defaults are filled in first, then the parent may change them. The send is synchronous, so
// the address of the local record stays valid. A control without a parent keeps its defaults.
ControlColours ask_colours(WindowHandle control, ControlKind kind, drawing::Colour text,
                           drawing::Colour background)
{
    ControlColours colours;
    colours.kind = kind;
    colours.enabled = ws::is_window_enabled(control);
    colours.text = text;
    colours.textBackground = background;
    colours.background = drawing::Brush{drawing::BrushStyle::Solid, background, nullptr};
    if (WindowHandle parent = ws::parent_window(control))
        ws::send_message(ws::Message{parent,
                                     message::kControlColours,
                                     reinterpret_cast<std::intptr_t>(&colours),
                                     0,
                                     {},
                                     control});
    return colours;
}

// The Command carries the control ID as first and the code as second; a control without a parent
// reports to no one.
void notify_parent(WindowHandle control, int code)
{
    WindowHandle parent = ws::parent_window(control);
    if (!parent) return;
    ws::send_message(
        ws::Message{parent, MessageKind::Command, ws::control_id_of(control), code, {}, control});
}

std::uint32_t class_style(WindowHandle window)
{
    // Layer styles such as border or visible are masked out, leaving only the class bits the style
    // constants above define.
    return ws::window_style(window) & ws::kStyleClassMask;
}

std::string utf8_of(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text) {
        // Values above U+10FFFF and surrogates become U+FFFD, which then takes the three-byte
        // path.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u32string text_of_window(WindowHandle window)
{
    return drawing::utf8_text(ws::window_text(window));
}

// A press counts as double if it comes within 500 ms of the last one and within 4 pixels of it on
// each axis; presses at 0, 300 and 600 ms give false, true, false.
bool DoubleClick::press(Point at)
{
    constexpr std::int64_t kDoubleClickMs = 500;
    constexpr int kDoubleClickReach = 4;
    const std::int64_t now = ws::clock_now();
    const bool isDouble = now - last_ <= kDoubleClickMs &&
                          std::abs(at.x - at_.x) <= kDoubleClickReach &&
                          std::abs(at.y - at_.y) <= kDoubleClickReach;
    // A third press starts a new pair.
    last_ = isDouble ? -1000000 : now;
    at_ = at;
    return isDouble;
}

} // namespace detail

// ---- The functions that send the messages --------------------------------

namespace {

std::intptr_t ask(WindowHandle control, MessageKind kind, std::intptr_t first = 0,
                  std::intptr_t second = 0)
{
    // The send is synchronous, so any pointers passed in first or second only need to live for the
    // call.
    return ws::send_message(ws::Message{control, kind, first, second});
}

std::intptr_t text_argument(const std::string &text)
{
    // The pointer aims into the caller's string and is valid only while the synchronous send runs.
    return reinterpret_cast<std::intptr_t>(text.c_str());
}

} // namespace

void set_control_font(WindowHandle control, const FontHandle &font, bool redraw)
{
    // The control receives the address of the caller's handle and copies the handle out of it, so
    // a temporary is fine.
    ask(control, message::kSetFont, reinterpret_cast<std::intptr_t>(&font), redraw ? 1 : 0);
}

FontHandle control_font(WindowHandle control)
{
    FontHandle font;
    // If nothing fills the handle, it stays null.
    ask(control, message::kGetFont, reinterpret_cast<std::intptr_t>(&font));
    return font;
}

drawing::TextSize ideal_size(WindowHandle control)
{
    drawing::TextSize size;
    ask(control, message::kGetIdealSize, reinterpret_cast<std::intptr_t>(&size));
    return size;
}

bool set_control_icon(WindowHandle control, const drawing::Icon *icon)
{
    // The image kind goes in first and the pointer in second; any nonzero result counts as
    // success.
    return ask(control, message::kSetImage, static_cast<int>(ImageKind::Icon),
               reinterpret_cast<std::intptr_t>(icon)) != 0;
}

bool set_control_bitmap(WindowHandle control, const drawing::Surface *bitmap)
{
    return ask(control, message::kSetImage, static_cast<int>(ImageKind::Bitmap),
               reinterpret_cast<std::intptr_t>(bitmap)) != 0;
}

int button_check(WindowHandle button)
{
    return static_cast<int>(ask(button, message::kGetCheck));
}
void set_button_check(WindowHandle button, bool checked)
{
    ask(button, message::kSetCheck, checked ? 1 : 0);
}
void set_button_pushed(WindowHandle button, bool pushed)
{
    ask(button, message::kSetState, pushed ? 1 : 0);
}
void click_button(WindowHandle button)
{
    ask(button, message::kClick);
}

TextSelection edit_selection(WindowHandle edit)
{
    // Both stay 0 if the control does not fill them.
    int start = 0, end = 0;
    ask(edit, message::kGetSelection, reinterpret_cast<std::intptr_t>(&start),
        reinterpret_cast<std::intptr_t>(&end));
    return TextSelection{start, end};
}

void set_edit_selection(WindowHandle edit, int start, int end)
{
    ask(edit, message::kSetSelection, start, end);
}
void replace_edit_selection(WindowHandle edit, const std::string &text)
{
    ask(edit, message::kReplaceSelection, text_argument(text));
}
void limit_edit_text(WindowHandle edit, int characters)
{
    ask(edit, message::kLimitText, characters);
}

int add_item(WindowHandle list, const std::string &text)
{
    return static_cast<int>(ask(list, message::kAddString, text_argument(text)));
}
int insert_item(WindowHandle list, int index, const std::string &text)
{
    return static_cast<int>(ask(list, message::kInsertString, index, text_argument(text)));
}
int delete_item(WindowHandle list, int index)
{
    return static_cast<int>(ask(list, message::kDeleteString, index));
}
void clear_items(WindowHandle list)
{
    ask(list, message::kResetContent);
}
int item_count(WindowHandle list)
{
    return static_cast<int>(ask(list, message::kGetCount));
}
int select_item(WindowHandle list, int index)
{
    return static_cast<int>(ask(list, message::kSetCurrentSelection, index));
}
int selected_item(WindowHandle list)
{
    // A handle that is no window gives -1, the value for none, without sending anything.
    return ws::is_window(list) ? static_cast<int>(ask(list, message::kGetCurrentSelection)) : -1;
}
std::string item_text(WindowHandle list, int index)
{
    std::string text;
    ask(list, message::kGetItemText, index, reinterpret_cast<std::intptr_t>(&text));
    return text;
}
bool item_selected(WindowHandle list, int index)
{
    // Only an exact 1 counts as selected, so -1 for a missing item gives false.
    return ask(list, message::kGetSelected, index) == 1;
}
void set_item_selected(WindowHandle list, int index, bool selected)
{
    // The message takes the flag first and the index second, the reverse of this function's
    // parameter order.
    ask(list, message::kSetSelected, selected ? 1 : 0, index);
}
void set_top_item(WindowHandle list, int index)
{
    ask(list, message::kSetTopIndex, index);
}
int top_item(WindowHandle list)
{
    return static_cast<int>(ask(list, message::kGetTopIndex));
}
void set_horizontal_extent(WindowHandle list, int pixels)
{
    ask(list, message::kSetHorizontalExtent, pixels);
}
void set_dropped_width(WindowHandle combo, int pixels)
{
    ask(combo, message::kSetDroppedWidth, pixels);
}
void show_drop_down(WindowHandle combo, bool shown)
{
    ask(combo, message::kShowDropDown, shown ? 1 : 0);
}
bool drop_down_shown(WindowHandle combo)
{
    // Any nonzero result means the list is down.
    return ask(combo, message::kGetDroppedState) != 0;
}

} // namespace kavrix::controls
