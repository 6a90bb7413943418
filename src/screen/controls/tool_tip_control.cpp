// Tool tips: a control given a tip has its procedure wrapped (the wrapper
// sees its messages first and passes each on), so that the pointer resting
// on it starts a timer; when the timer fires with the pointer still there, a
// floating window of the tooltip class shows the text below the pointer. A
// second timer hides it once the pointer has left; a button, a key or the
// wheel hide it at once, and the tip goes with its control.

#include <algorithm>
#include <vector>

#include "screen/controls/controls_internal.h"

namespace kavrix::controls {
namespace {

namespace ws = windowing;
using detail::Message;

constexpr int kShowTimer = 1;
constexpr int kWatchTimer = 2;
constexpr int kShowDelayMs = 500;
constexpr int kWatchMs = 100;
constexpr int kTipPadding = 4;
constexpr int kBelowPointer = 20;

struct TipRecord {
    WindowHandle tip = 0; // the floating window, 0 once the tip was removed
    std::string text;
    ws::WindowProcedure previous = nullptr;
};

thread_local detail::RecordTable<TipRecord> tip_records;

WindowHandle control_of_tip(WindowHandle tip)
{
    return static_cast<WindowHandle>(ws::window_user_data(tip));
}

std::vector<std::u32string> tip_lines(const std::string &text)
{
    std::vector<std::u32string> lines;
    const std::u32string all = drawing::utf8_text(text);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool pointer_on(WindowHandle control)
{
    const windowing::Point p = ws::cursor_position();
    return ws::is_window_visible(control) && ws::screen_rect(control).contains(p);
}

void hide_tip(WindowHandle tip)
{
    ws::kill_timer(tip, kShowTimer);
    ws::kill_timer(tip, kWatchTimer);
    if (ws::is_window_visible(tip)) ws::show_window(tip, ws::ShowCommand::Hide);
}

void watch_pointer(WindowHandle tip, int)
{
    if (!pointer_on(control_of_tip(tip))) hide_tip(tip);
}

void show_tip(WindowHandle tip, int)
{
    ws::kill_timer(tip, kShowTimer);
    const TipRecord *record = tip_records.find(control_of_tip(tip));
    if (!record || !pointer_on(control_of_tip(tip))) return;
    int width = 0;
    const std::vector<std::u32string> lines = tip_lines(record->text);
    for (const std::u32string &line : lines)
        width = std::max(width, detail::text_width(nullptr, line));
    const int height = static_cast<int>(lines.size()) * detail::metrics_of(nullptr).height;
    const windowing::Point p = ws::cursor_position();
    const int screenWidth = ws::screen_metric(ws::Metric::ScreenWidth);
    const int fullWidth = width + 2 * kTipPadding, fullHeight = height + 2 * kTipPadding;
    ws::move_window(tip, std::max(0, std::min(p.x, screenWidth - fullWidth)), p.y + kBelowPointer,
                    fullWidth, fullHeight);
    ws::show_window(tip, ws::ShowCommand::Show);
    ws::set_timer(tip, kWatchTimer, kWatchMs, watch_pointer);
}

void paint_tip(WindowHandle tip)
{
    const TipRecord *record = tip_records.find(control_of_tip(tip));
    detail::paint_control(tip, nullptr, [&](drawing::DeviceContext &dc, const Rect &area) {
        drawing::fill_box(dc, area, drawing::system_colour(drawing::SystemColour::ToolTip));
        drawing::frame_box(dc, area, drawing::system_colour(drawing::SystemColour::Frame));
        if (!record) return;
        dc.state.textColour = drawing::system_colour(drawing::SystemColour::ToolTipText);
        int y = kTipPadding;
        for (const std::u32string &line : tip_lines(record->text)) {
            drawing::draw_label(dc, kTipPadding, y, drawing::Label{line, -1});
            y += detail::metrics_of(nullptr).height;
        }
    });
}

std::intptr_t tip_procedure(const Message &message)
{
    if (message.kind == MessageKind::Paint) {
        paint_tip(message.window);
        return 0;
    }
    return ws::default_procedure(message);
}

// Sees the messages of a control with a tip before the control does.
std::intptr_t tip_relay(const Message &message)
{
    const WindowHandle control = message.window;
    TipRecord *record = tip_records.find(control);
    if (!record) return ws::default_procedure(message);
    const ws::WindowProcedure previous = record->previous;
    switch (message.kind) {
    case MessageKind::MouseMove:
        if (record->tip && !ws::is_window_visible(record->tip))
            ws::set_timer(record->tip, kShowTimer, kShowDelayMs, show_tip);
        break;
    case MessageKind::ButtonDown:
    case MessageKind::KeyDown:
    case MessageKind::MouseWheel:
        if (record->tip) hide_tip(record->tip);
        break;
    case MessageKind::Destroy:
        if (record->tip) ws::destroy_window(record->tip);
        tip_records.remove(control);
        break;
    default:
        break;
    }
    return ws::call_procedure(previous, message);
}

WindowHandle make_tip_window(WindowHandle control)
{
    ws::WindowParams params;
    params.className = kToolTipClass;
    params.style = ws::kStylePopup | ws::kStyleFloating | ws::kStyleTopmost;
    params.x = params.y = 0;
    params.width = params.height = 1;
    params.owner = ws::top_level_window(control);
    params.userData = static_cast<std::intptr_t>(control);
    return ws::create_window(params);
}

} // namespace

namespace detail {

void register_tool_tip_class()
{
    ws::WindowClass windowClass{kToolTipClass, tip_procedure};
    windowClass.background = drawing::system_colour_rgb(drawing::SystemColour::ToolTip);
    ws::register_window_class(windowClass);
}

} // namespace detail

bool add_tool_tip(WindowHandle control, const std::string &text)
{
    if (!ws::is_window_of_this_thread(control)) return false;
    if (text.empty()) {
        remove_tool_tip(control);
        return true;
    }
    register_controls();
    TipRecord *record = tip_records.find(control);
    if (!record) {
        record = &tip_records.add(control);
        record->previous = ws::set_window_procedure(control, tip_relay);
    }
    record->text = text;
    if (!record->tip) record->tip = make_tip_window(control);
    if (record->tip) ws::invalidate(record->tip, nullptr);
    return record->tip != 0;
}

void remove_tool_tip(WindowHandle control)
{
    TipRecord *record = tip_records.find(control);
    if (!record || !record->tip) return;
    // The wrapper stays (another procedure may wrap it by now) and passes
    // every message on.
    const WindowHandle tip = record->tip;
    record->tip = 0;
    ws::destroy_window(tip);
}

WindowHandle tool_tip_of(WindowHandle control)
{
    const TipRecord *record = tip_records.find(control);
    return record ? record->tip : 0;
}

} // namespace kavrix::controls
