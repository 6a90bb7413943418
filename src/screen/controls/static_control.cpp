// The static control: a text wrapped at blanks and aligned left, centred or
// right, an icon or a bitmap, or a groove (a line or a frame). It takes no
// input, except a click it reports with kStaticNotify.

#include <algorithm>
#include <vector>

#include "screen/controls/controls_internal.h"

namespace kavrix::controls::detail {
namespace {

namespace ws = windowing;

// One per static window: the font set through the font messages and, when a picture has been set,
// an icon or a bitmap with a flag saying it is present.
struct StaticRecord {
    FontHandle font;
    bool hasIcon = false;
    drawing::Icon icon;
    bool hasBitmap = false;
    drawing::Surface bitmap;
};

// Per thread, like the other control tables; windows from another thread are not found.
thread_local RecordTable<StaticRecord> static_records;

// The lines of a text: broken at '\n' and, where a line is wider than the
// width, at the last blank that lets it fit (a word wider than the width
// stays whole).
std::vector<std::u32string> wrapped_lines(const std::u32string &text, const FontHandle &font,
                                          int width)
{
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    // Using <= gives one line past a final '\n' and one empty line for empty text: "ab\n" yields
    // "ab" and "".
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        std::u32string rest = text.substr(start, end - start);
        // For example, with "one two three" where only "one two" fits, the cut lands at 7. "one
        // two" is pushed and "three" stays in rest.
        while (text_width(font, rest) > width) {
            std::size_t cut = rest.rfind(U' ');
            while (cut != std::u32string::npos && cut > 0 &&
                   text_width(font, rest.substr(0, cut)) > width)
                cut = rest.rfind(U' ', cut - 1);
            // No fitting blank, or only a leading one, leaves the rest whole even though it is too
            // wide.
            if (cut == std::u32string::npos || cut == 0) break;
            lines.push_back(rest.substr(0, cut));
            // Erasing cut + 1 also drops the blank at the break.
            rest.erase(0, cut + 1);
        }
        lines.push_back(rest);
        start = end + 1;
    }
    return lines;
}

std::uint32_t kind_of(WindowHandle window)
{
    return class_style(window) & kStaticKindMask;
}

bool shows_text(std::uint32_t kind)
{
    return kind == kStaticLeft || kind == kStaticCenter || kind == kStaticRight;
}

void paint_groove(drawing::DeviceContext &dc, std::uint32_t kind, const Rect &area)
{
    // A horizontal groove runs along the top edge for the full width and a vertical one down the
    // left edge. Every other kind gets an etched frame round the whole area.
    if (kind == kStaticEtchedHorizontal)
        drawing::draw_etched_line(dc, ws::Point{area.left, area.top}, area.width(), false);
    else if (kind == kStaticEtchedVertical)
        drawing::draw_etched_line(dc, ws::Point{area.left, area.top}, area.height(), true);
    else
        drawing::draw_edge(dc, area, drawing::Edge::Etched);
}

// The top left corner of a picture of the size: the control's, or centred.
ws::Point picture_corner(WindowHandle window, const Rect &area, int width, int height)
{
    // Centring can give negative corners when the picture is larger than the area. An area of
    // 100x40 with a 32x32 icon gives (34, 4).
    if (!(class_style(window) & kStaticCenterImage)) return ws::Point{0, 0};
    return ws::Point{(area.width() - width) / 2, (area.height() - height) / 2};
}

void paint_text(drawing::DeviceContext &dc, WindowHandle window, const StaticRecord &record,
                const ControlColours &colours, const Rect &area)
{
    const std::uint32_t style = class_style(window);
    // Unless kStaticNoPrefix is set, prefix marks are taken out and the mnemonic's index in the
    // whole text is kept.
    const drawing::Label whole =
        drawing::parse_label(ws::window_text(window), !(style & kStaticNoPrefix));
    const std::vector<std::u32string> lines = wrapped_lines(whole.text, record.font, area.width());
    const int lineHeight = metrics_of(record.font).height;
    // The same kStaticCenterImage bit centres the block of lines vertically: three lines of 16 in
    // a height of 60 start at y 6.
    int y = (style & kStaticCenterImage)
                ? (area.height() - lineHeight * static_cast<int>(lines.size())) / 2
                : 0;
    int mnemonic = whole.mnemonic;
    dc.state.textColour =
        colours.enabled ? colours.text : drawing::system_colour(drawing::SystemColour::GreyText);
    const std::uint32_t kind = style & kStaticKindMask;
    for (const std::u32string &line : lines) {
        const int width = text_width(record.font, line);
        const int x = kind == kStaticCenter  ? (area.width() - width) / 2
                      : kind == kStaticRight ? area.width() - width
                                             : 0;
        // Only the text's own box gets the text background; the rest of the area keeps the
        // background filled earlier.
        drawing::fill_box(dc, Rect{x, y, x + width, y + lineHeight}, colours.textBackground);
        drawing::Label label{
            line, mnemonic >= 0 && mnemonic < static_cast<int>(line.size()) ? mnemonic : -1};
        drawing::draw_label(dc, x, y, label);
        // Lines broken at a blank lose it; lines broken at '\n' the break.
        mnemonic -= static_cast<int>(line.size()) + 1;
        y += lineHeight;
    }
}

void paint_static(WindowHandle window, StaticRecord &record)
{
    paint_control(window, record.font, [&](drawing::DeviceContext &dc, const Rect &area) {
        const ControlColours colours = ask_colours(
            window, ControlKind::Static, drawing::system_colour(drawing::SystemColour::WindowText),
            drawing::system_colour(drawing::SystemColour::Face));
        // The whole area is cleared first, so a kind that draws nothing, or a picture kind with no
        // picture set, shows only the background.
        drawing::fill_rect(dc, area, colours.background);
        const std::uint32_t kind = kind_of(window);
        if (shows_text(kind)) {
            paint_text(dc, window, record, colours, area);
        } else if (kind == kStaticIcon && record.hasIcon) {
            const ws::Point at =
                picture_corner(window, area, record.icon.image.width, record.icon.image.height);
            drawing::draw_icon(dc, at.x, at.y, record.icon);
        } else if (kind == kStaticBitmap && record.hasBitmap) {
            const ws::Point at =
                picture_corner(window, area, record.bitmap.width, record.bitmap.height);
            drawing::bit_blt(dc, at.x, at.y, record.bitmap.width, record.bitmap.height,
                             &record.bitmap, 0, 0, drawing::BlitOp::SourceCopy);
        } else if (kind >= kStaticEtchedHorizontal && kind <= kStaticEtchedFrame) {
            paint_groove(dc, kind, area);
        }
    });
}

drawing::TextSize ideal_static_size(WindowHandle window, const StaticRecord &record)
{
    const std::uint32_t kind = kind_of(window);
    if (kind == kStaticIcon)
        return drawing::TextSize{record.icon.image.width, record.icon.image.height};
    if (kind == kStaticBitmap) return drawing::TextSize{record.bitmap.width, record.bitmap.height};
    // Grooves and other non-text kinds ask for no size.
    if (!shows_text(kind)) return drawing::TextSize{};
    const drawing::Label label =
        drawing::parse_label(ws::window_text(window), !(class_style(window) & kStaticNoPrefix));
    drawing::TextSize size;
    // A width of 1 << 30 leaves only the '\n' breaks. The width is the widest line and the height
    // is one line height per line.
    const std::vector<std::u32string> lines = wrapped_lines(label.text, record.font, 1 << 30);
    for (const std::u32string &line : lines)
        size.width = std::max(size.width, text_width(record.font, line));
    size.height = metrics_of(record.font).height * static_cast<int>(lines.size());
    return size;
}

std::intptr_t static_procedure(const Message &message)
{
    const WindowHandle window = message.window;
    if (message.kind == MessageKind::Create) {
        static_records.add(window);
        return 0;
    }
    StaticRecord *record = static_records.find(window);
    if (!record) return ws::default_procedure(message);
    std::intptr_t result = 0;
    // Font messages are handled first and store the font in the record, so they never reach the
    // switch.
    if (take_font_message(message, record->font, result)) return result;
    switch (message.kind) {
    case MessageKind::Destroy:
        static_records.remove(window);
        return 0;
    case MessageKind::Paint:
        paint_static(window, *record);
        return 0;
    case MessageKind::SetText:
        // The repaint is queued, then the default procedure stores the new text.
        ws::invalidate(window, nullptr);
        return ws::default_procedure(message);
    case MessageKind::Enable:
        ws::invalidate(window, nullptr);
        return 0;
    case MessageKind::ButtonUp:
        // A click is reported on the release of the left button, and only when kStaticNotify is
        // set.
        if (message.first == static_cast<int>(ws::MouseButton::Left) &&
            (class_style(window) & kStaticNotify))
            notify_parent(window, notify::kClicked);
        return 0;
    default:
        break;
    }
    if (message.kind == message::kSetImage) return take_control_image(window, *record, message);
    if (message.kind == message::kGetIdealSize) {
        // first carries a pointer to the answer; when it is null, nothing is written.
        if (auto *out = reinterpret_cast<drawing::TextSize *>(message.first))
            *out = ideal_static_size(window, *record);
        return 0;
    }
    return ws::default_procedure(message);
}

} // namespace

void register_static_class()
{
    ws::WindowClass windowClass{kStaticClass, static_procedure};
    windowClass.background = drawing::system_colour_rgb(drawing::SystemColour::Face);
    ws::register_window_class(windowClass);
}

} // namespace kavrix::controls::detail
