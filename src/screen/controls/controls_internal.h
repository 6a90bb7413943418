// What the controls share: the records of each class's windows on a thread,
// fonts and their metrics, the colours asked of the parent, notifications,
// painting through a WindowCanvas, UTF-8 text and the double click.
#pragma once
#ifndef KAVRIX_BUILDING
#error "controls_internal.h is internal to the Kavrix library"
#endif

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "screen/controls/controls.h"
#include "screen/drawing/standard_look.h"

namespace kavrix::controls::detail {

using windowing::Message;
using windowing::Point;

// The records of one class's controls, by window. Windows belong to the
// thread that made them, so each thread keeps its own table.
template <typename Record> class RecordTable {
public:
    Record *find(WindowHandle window)
    {
        auto found = records_.find(window);
        return found == records_.end() ? nullptr : found->second.get();
    }
    Record &add(WindowHandle window)
    {
        auto &slot = records_[window];
        slot = std::make_unique<Record>();
        return *slot;
    }
    void remove(WindowHandle window) { records_.erase(window); }

private:
    std::map<WindowHandle, std::unique_ptr<Record>> records_;
};

// The registering of each class (one file each).
void register_static_class();
void register_button_class();
void register_edit_class();
void register_list_box_class();
void register_combo_box_class();
void register_scroll_bar_class();
void register_tool_tip_class();

// A list box dropped by a combo box: it reports the item the person chose
// (or -1 when the list was left) to the combo box with this message, first
// the index.
inline constexpr MessageKind kDropListChosen = control_message(0x100);
// Makes a list box the dropped list of a combo box.
void make_drop_list(WindowHandle list, WindowHandle combo);

const FontHandle &font_or_standard(const FontHandle &font);
drawing::TextMetrics metrics_of(const FontHandle &font);
int text_width(const FontHandle &font, std::u32string_view text);
// kSetFont and kGetFont; true when the message was one of them.
bool take_font_message(const Message &message, FontHandle &font, std::intptr_t &result);

// The control's colours: its defaults, handed to the parent to change.
ControlColours ask_colours(WindowHandle control, ControlKind kind, drawing::Colour text,
                           drawing::Colour background);
// Sends Command with the control's ID and the code to its parent.
void notify_parent(WindowHandle control, int code);

std::uint32_t class_style(WindowHandle window);
std::string utf8_of(std::u32string_view text);
std::u32string text_of_window(WindowHandle window);

// The image of a button or static control: the icon or bitmap a set-image
// message hands over, copied (a null one clears it); the control is
// painted again. 0 for a message of another image kind, else 1.
template <typename Record>
std::intptr_t take_control_image(WindowHandle window, Record &record, const Message &message)
{
    const auto kind = static_cast<ImageKind>(message.first);
    if (kind == ImageKind::Icon) {
        const auto *icon = reinterpret_cast<const drawing::Icon *>(message.second);
        record.hasIcon = icon != nullptr;
        record.icon = icon ? *icon : drawing::Icon{};
    } else if (kind == ImageKind::Bitmap) {
        const auto *bitmap = reinterpret_cast<const drawing::Surface *>(message.second);
        record.hasBitmap = bitmap != nullptr;
        record.bitmap = bitmap ? *bitmap : drawing::Surface{};
    } else {
        return 0;
    }
    windowing::invalidate(window, nullptr);
    return 1;
}

// Paints a control on its picture inside its paint, with its font selected.
template <typename Paint>
void paint_control(WindowHandle window, const FontHandle &font, Paint paint)
{
    windowing::begin_paint(window);
    {
        WindowCanvas canvas(window);
        if (canvas.ready()) {
            drawing::select_font(canvas.dc(), font_or_standard(font));
            paint(canvas.dc(), canvas.area());
        }
    }
    windowing::end_paint(window);
}

// Tells a second press of the left button soon after the first and near it.
class DoubleClick {
public:
    bool press(Point at);

private:
    std::int64_t last_ = -1000000;
    Point at_;
};

} // namespace kavrix::controls::detail
