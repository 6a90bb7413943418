// KavWidget, the window procedure of main widgets: the commands of their
// menus and controls turned into widget values and callbacks, the close and
// destroy of main widgets that end their loops, owner-drawn buttons, the
// colours of the controls, resizing reported to the program, the scrolled
// main widget, the painting of the widget window (background, separator
// lines, progress bars and table grids), the scroll requests of scales and
// tables, the notices of table cells, and the wheel and presses of draw
// widgets.

#include <algorithm>
#include <utility>

#include "kernel/global_record.h"
#include "screen/controls/controls.h"
#include "screen/drawing/standard_look.h"
#include "screen/screen.h"
#include "screen/widgets/command_line.h"
#include "screen/widgets/scales_and_bars.h"
#include "screen/widgets/table_widget.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/text_fields.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"
#include "screen/widgets/widgets.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// The window of the entry at index; the index is not checked here, so each caller keeps it below
// widgetCount or inside the table.
ws::WindowHandle slot_window(const WidgetState &s, int index)
{
    return s.widgetWindows[static_cast<std::size_t>(index)];
}

// Returns a reference into widgetTable, which stays valid only while the table is not reallocated;
// qqExecCB copies what it needs for that reason.
WidgetEntry &entry_at(WidgetState &s, int index)
{
    return s.widgetTable[static_cast<std::size_t>(index)];
}

// A program that takes every argument by address registered its routine
// under the type that takes values; the cast goes through the generic
// routine type, as C allows.
template <class ByAddress, class Routine> ByAddress by_address(Routine routine)
{
    // Only the type through which the routine is called changes, so the caller must choose the
    // pointer type whose argument count matches what the routine was registered to take.
    return reinterpret_cast<ByAddress>(reinterpret_cast<void (*)()>(routine));
}

void send_close(ws::WindowHandle window)
{
    // When the window's procedure is KavWidget, this Close is handled by on_close.
    ws::send_message(ws::Message{window, ws::MessageKind::Close});
}

// OK: the values are taken, closing ends only the loop.
void take_values_and_close(WidgetState *s, ws::WindowHandle window, bool dialogOk)
{
    // The field texts are read before the close, while their windows still exist; clearing
    // exitOnDestroy keeps on_close from ending the process. The menu's OK passes false, so only
    // the buttons set dialogAccepted.
    qqSaveValues(s);
    s->exitOnDestroy = 0;
    if (dialogOk) s->dialogAccepted = 1;
    send_close(window);
}

void close_and_quit(ws::WindowHandle window)
{
    // The window is closed before the process ends; when nobody is present, end_process_for_quit
    // does nothing and only the close takes effect.
    send_close(window);
    end_process_for_quit();
}

// The main widget's window is destroyed: the loop that runs it ends. A
// window of an outer level (closed while a nested dialog runs) ends its
// loop when that loop comes back; a dialog's window (no entry) ends the
// dialog's loop.
std::intptr_t on_destroy(WidgetState *s, const ws::Message &m)
{
    // No quit is posted twice, none when no loop runs, and none for child windows: only a
    // top-level window can end a loop.
    if (s->quitPosted == 1 || s->loopDepth == 0 || ws::parent_window(m.window) != 0) return 0;
    const int main = main_widget_of_window(*s, m.window);
    // levelLoopRunning is indexed by widgetLevel - 1, so a level of at least 1 is assumed.
    // Example: a main widget of level 1 destroyed while a level-2 dialog runs has nestLevel 1
    // against widgetLevel 2, and no quit is posted now.
    const bool innermost = main < 0 || (entry_at(*s, main).nestLevel == s->widgetLevel &&
                                        s->levelLoopRunning[s->widgetLevel - 1] == 1);
    if (innermost) ws::post_quit_message(0);
    return 0;
}

std::intptr_t on_close(WidgetState *s, const ws::Message &m)
{
    const int main = main_widget_of_window(*s, m.window);
    if (main >= 0) {
        // A main entry whose extra is 1 treats its close box like OK: values taken and the process
        // kept.
        if (entry_at(*s, main).extra == 1) {
            qqSaveValues(s);
            s->exitOnDestroy = 0;
        }
        // Close may reach either the inner or the outer window of a scrolled main widget;
        // main_frame_of picks the top-level frame in both cases.
        ws::destroy_window(main_frame_of(*s, main));
    } else {
        // A stand-alone dialog (dwglis, dwgtxt) closed by its close box is
        // cancelled, as its Cancel button would: the caller gets its answer
        // with dwgerr 1, and nothing the program holds is lost.
        s->exitOnDestroy = 0;
        ws::destroy_window(m.window);
    }
    // Closed without taking the values: the program ends, as a person asked.
    if (s->exitOnDestroy == 1) end_process_for_quit();
    return 0;
}

void call_resize_callback(WidgetState *s, int main)
{
    // For a main widget, cellCallback is the resize routine: it gets the 1-based id and the client
    // size stored for its level. Example: the main widget at index 4 is reported as id 5.
    const WidgetCellRoutine routine = entry_at(*s, main).cellCallback;
    const int level = entry_at(*s, main).nestLevel - 1;
    if (routine == nullptr || level < 0 || level >= kWidgetLevels) return;
    int id = main + 1;
    // By address, the routine receives pointers into levelClientWidths and levelClientHeights
    // themselves, not copies.
    if (s->callbackByAddress == 1)
        by_address<void (*)(int *, int *, int *)>(routine)(&id, &s->levelClientWidths[level],
                                                           &s->levelClientHeights[level]);
    else
        routine(id, s->levelClientWidths[level], s->levelClientHeights[level]);
}

std::intptr_t on_size(WidgetState *s, const ws::Message &m)
{
    const int type = static_cast<int>(m.first);
    // A minimised window keeps the stored size, so restoring it reports an unchanged size and
    // calls nothing.
    if (type == static_cast<int>(ws::SizeType::Minimised)) {
        s->lastSizeType = type;
        return 0;
    }
    const int main = main_widget_of_window(*s, m.window);
    const int level = main >= 0 ? entry_at(*s, main).nestLevel - 1 : -1;
    if (level >= 0 && level < kWidgetLevels) {
        int &width = s->levelClientWidths[level];
        int &height = s->levelClientHeights[level];
        // The first report after creation (stored 0 by 0) only records the size; the callback runs
        // from the second change on.
        const bool first = width == 0 && height == 0;
        const bool changed = width != m.point.x || height != m.point.y;
        width = m.point.x;
        height = m.point.y;
        // Example: stored 400 by 300, dragged to 500 by 300: changed is true, but neither this nor
        // the last type is Maximised, so isResized is set and the callback waits for SizeMoveEnd.
        if (!first && changed && entry_at(*s, main).cellCallback != nullptr) {
            // Maximising and restoring are single steps; a drag reports at its end.
            if (type == static_cast<int>(ws::SizeType::Maximised) ||
                s->lastSizeType == static_cast<int>(ws::SizeType::Maximised)) {
                s->isResized = 0;
                call_resize_callback(s, main);
            } else {
                s->isResized = 1;
            }
        }
    }
    // Recorded after the test above, so the next Size can tell whether it restores from Maximised.
    s->lastSizeType = type;
    return 0;
}

std::intptr_t on_size_move_end(WidgetState *s, const ws::Message &m)
{
    // A drag that changed the size reports once here; lastSizeType is reset so the next Size is
    // not treated as leaving Maximised.
    if (s->isResized == 1) {
        if (const int main = main_widget_of_window(*s, m.window); main >= 0)
            call_resize_callback(s, main);
        s->isResized = 0;
        s->lastSizeType = -1;
    }
    // The end of the move also goes on to the default procedure.
    return ws::default_procedure(m);
}

// ---- Painting ------------------------------------------------------------

drawing::Colour gray(int level)
{
    // Equal red, green and blue: 0 is black, 250 nearly white.
    return drawing::rgb(level, level, level);
}

void paint_separator(drawing::DeviceContext &dc, const WidgetState &s, int index)
{
    const WidgetEntry &e = s.widgetTable[static_cast<std::size_t>(index)];
    const SeparatorRecord &r = *e.separator;
    // Styles: 0 two-tone solid, one pixel apart; 1 one solid line; 2 two solid lines two pixels
    // apart; 3 one dashed line; 4 two dashed lines two pixels apart.
    const bool dashed = r.style == 3 || r.style == 4;
    drawing::Colour first = r.style == 0 ? gray(100) : gray(0);
    if ((e.colourFlags & kOwnTextColour) != 0)
        first = s.widgetForeColours[static_cast<std::size_t>(index)];
    drawing::Colour second = first;
    int offset = 0;
    if (r.style == 0) {
        offset = 1;
        second = (e.colourFlags & kOwnBackground) != 0
                     ? s.widgetBackColours[static_cast<std::size_t>(index)]
                     : gray(250);
    } else if (r.style == 2 || r.style == 4) {
        offset = 2;
    }
    // The gaps of dashed lines show the dialog's face.
    drawing::set_background(dc, drawing::system_colour(drawing::SystemColour::Face), false);
    const auto line = [&](drawing::Colour colour, bool dashes, int shift) {
        drawing::select_pen(
            dc,
            drawing::Pen{dashes ? drawing::PenStyle::Dash : drawing::PenStyle::Solid, 1, colour});
        if (r.orientation == 0) {
            // The line runs through the middle of the record's thickness. Example: y 10, height 5
            // gives a line at 12, and a second one at 13 for style 0 or 14 for styles 2 and 4.
            const int y = r.y + r.height / 2 + shift;
            drawing::move_to(dc, r.x, y);
            drawing::line_to(dc, r.x + r.width - 1, y);
        } else {
            const int x = r.x + r.width / 2 + shift;
            drawing::move_to(dc, x, r.y);
            drawing::line_to(dc, x, r.y + r.height - 1);
        }
    };
    line(first, dashed, 0);
    // The second line is dashed only for style 4; style 0 draws it in its second colour.
    if (offset != 0) line(second, dashed && r.style == 4, offset);
}

void paint_background(drawing::DeviceContext &dc, const WidgetState &s, int main,
                      const ws::Rect &area)
{
    // Order of choice: the main widget's own background brush, then the background bitmap as a
    // pattern brush, then the system face colour.
    if (main >= 0 && (s.widgetTable[static_cast<std::size_t>(main)].colourFlags & kOwnBackground))
        drawing::fill_rect(dc, area, s.widgetBrushes[static_cast<std::size_t>(main)]);
    else if (s.backgroundBitmapSet == 1 && s.backgroundBitmap != nullptr)
        drawing::fill_rect(dc, area,
                           drawing::Brush{drawing::BrushStyle::Pattern, 0, s.backgroundBitmap});
    else
        drawing::fill_box(dc, area, drawing::system_colour(drawing::SystemColour::Face));
}

std::intptr_t on_paint(WidgetState *s, const ws::Message &m)
{
    // Only the invalid area is painted again: a dialog's window can be large
    // and its controls paint their own windows.
    const ws::Rect invalid = ws::begin_paint(m.window);
    // Runs before the canvas is made, and only when draw widgets are present.
    if (s->drawWidgetsPresent == 1) qqwsbf(qqgglb());
    {
        controls::WindowCanvas canvas(m.window,
                                      invalid.empty() ? ws::client_rect(m.window) : invalid);
        if (canvas.ready()) {
            const int main = main_widget_of_window(*s, m.window);
            paint_background(canvas.dc(), *s, main, canvas.area());
            for (int i = 0; i < s->widgetCount; ++i) {
                const WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(i)];
                if (e.widgetType != kWidgetSeparator || e.separator == nullptr) continue;
                // A separator belongs to the nearest main widget before it; only separators of the
                // window being painted are drawn.
                const int owner = main_widget_before(*s, i);
                if (owner >= 0 && slot_window(*s, owner) == m.window)
                    paint_separator(canvas.dc(), *s, i);
            }
            paint_table_grid(s, m.window, canvas.dc());
        }
    }
    // The inner block ends the canvas before end_paint is called.
    ws::end_paint(m.window);
    // Progress bars and tables are plotted after painting ends, so they are drawn over the
    // repainted background.
    qqPlotPBars(s, -1);
    qqPlotTables(s, -1);
    return 0;
}

// The frame of an owner-drawn button is two pixels wide and its focus
// rectangle a pixel line three pixels inside the item; text aligned to the
// left or right keeps a pixel clear of that line, so that neither covers it.
constexpr int kButtonTextInset = 5;

// An owner-drawn button (OK, Quit, push buttons): its text by the entry's
// alignment inside the frame, centred on the line, a two-pixel frame raised
// or pressed, and the focus rectangle.
std::intptr_t on_draw_item(WidgetState *s, const ws::Message &m)
{
    // m.second carries the item's drawing record and m.first the control's identifier, which is
    // the entry index; both are checked before use.
    auto *item = reinterpret_cast<controls::DrawItem *>(m.second);
    const int index = static_cast<int>(m.first);
    if (item == nullptr || item->dc == nullptr || index < 0 || index >= s->widgetCount) return 0;
    drawing::DeviceContext &dc = *item->dc;
    const ws::Rect box = item->item;
    if (item->action & controls::kDrawEntire) {
        const drawing::Label label = drawing::parse_label(ws::window_text(item->control), true);
        const int width = drawing::text_extent(dc, label.text).width;
        const int align = entry_at(*s, index).textAlign;
        // Example: box from 0 to 100 and text 40 wide: left gives x 5, right gives x 55, and any
        // other alignment centres it at x 30.
        const int x = align == 0   ? box.left + kButtonTextInset
                      : align == 2 ? box.right - kButtonTextInset - width
                                   : box.left + (box.width() - width) / 2;
        // The text is centred vertically on the record's lineHeight, not on a measured label
        // height.
        drawing::draw_label(dc, x, box.top + (box.height() - s->lineHeight) / 2, label);
    }
    if (item->action & (controls::kDrawEntire | controls::kDrawSelect)) {
        const bool pressed = (item->state & controls::kItemSelected) != 0;
        const drawing::Colour light = drawing::system_colour(drawing::SystemColour::Light);
        const drawing::Colour shadow = drawing::system_colour(drawing::SystemColour::Shadow);
        // Pressed swaps the colours, so the top and left bands turn dark and the bottom and right
        // light.
        const drawing::Colour lit = pressed ? shadow : light, shaded = pressed ? light : shadow;
        drawing::fill_box(dc, ws::Rect{box.left, box.top, box.right, box.top + 2}, lit);
        drawing::fill_box(dc, ws::Rect{box.left, box.top, box.left + 2, box.bottom}, lit);
        // The bottom and right bands are drawn last, so they overlap the lit bands at the corners.
        drawing::fill_box(dc, ws::Rect{box.left, box.bottom - 2, box.right, box.bottom}, shaded);
        drawing::fill_box(dc, ws::Rect{box.right - 2, box.top, box.right, box.bottom}, shaded);
    }
    // The focus rectangle is drawn on a focus change, or on a full redraw of an item that has the
    // focus.
    const bool focusNow =
        (item->action & controls::kDrawFocus) ||
        ((item->action & controls::kDrawEntire) && (item->state & controls::kItemFocus));
    if (focusNow)
        drawing::draw_focus_rect(
            dc, ws::Rect{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3});
    return 0;
}

// ---- Colours of the controls -----------------------------------------------

std::intptr_t on_control_colours(WidgetState *s, const ws::Message &m)
{
    // m.first carries the colour record to fill and m.source the control asking.
    auto *colours = reinterpret_cast<controls::ControlColours *>(m.first);
    const int index = qqGetWidgetID(s, m.source);
    // A control with no entry may be a table cell; when table_cell_colours handles it, nothing
    // more is done.
    if (index < 0 && table_cell_colours(s, m)) return 0;
    if (colours == nullptr || index < 0) return ws::default_procedure(m);
    const auto slot = static_cast<std::size_t>(index);
    const WidgetEntry &e = s->widgetTable[slot];
    const bool button = colours->kind == controls::ControlKind::Button;
    const bool faceKind = button || colours->kind == controls::ControlKind::Static;
    const auto system = [](drawing::SystemColour c) { return drawing::system_colour(c); };
    // Inactive buttons get grey text, even when the entry sets its own text colour.
    const drawing::Colour windowText = button && e.status == kWidgetInactive
                                           ? system(drawing::SystemColour::GreyText)
                                           : system(drawing::SystemColour::WindowText);
    const drawing::Colour ownText = button && e.status == kWidgetInactive
                                        ? system(drawing::SystemColour::GreyText)
                                        : s->widgetForeColours[slot];
    const auto solid = [](drawing::Colour c) {
        return drawing::Brush{drawing::BrushStyle::Solid, c, nullptr};
    };
    switch (e.colourFlags & (kOwnBackground | kOwnTextColour)) {
    case kOwnBackground | kOwnTextColour:
        colours->text = ownText;
        colours->textBackground = s->widgetBackColours[slot];
        colours->background = s->widgetBrushes[slot];
        break;
    case kOwnTextColour: {
        colours->text = ownText;
        // With only a text colour set, buttons and static texts keep the dialog face behind them,
        // other controls a white one.
        const drawing::Colour back =
            faceKind ? system(drawing::SystemColour::Face) : drawing::rgb(255, 255, 255);
        colours->textBackground = back;
        colours->background = solid(back);
        break;
    }
    case kOwnBackground:
        colours->text = windowText;
        colours->textBackground = s->widgetBackColours[slot];
        colours->background = s->widgetBrushes[slot];
        break;
    default:
        // Controls with no colours of their own keep the default, except buttons, which are given
        // the face colour.
        if (!button) return ws::default_procedure(m);
        colours->text = windowText;
        colours->textBackground = system(drawing::SystemColour::Face);
        colours->background = solid(colours->textBackground);
        break;
    }
    return 0;
}

// ---- Commands -------------------------------------------------------------

// A command button: its command line, in the widget's coding, started as a
// program; the box tells when it could not be.
void run_command_button(WidgetState *s, int index)
{
    const WidgetEntry &e = entry_at(*s, index);
    // No string (a null optional) starts nothing and shows nothing.
    const std::optional<std::string> line = qqGetString(s, e.valueText, e.coding);
    if (!line) return;
    if (start_command_line(*line)) return;
    std::u16string shown;
    decode_widget_text(*line, e.coding, shown);
    // At most 80 units of the decoded command line are shown in the error.
    const std::string message = "Command " + utf8_of(cut_units(shown, 80)) + " failed";
    qqShowError(message.c_str(), "wgcmd");
}

void select_radio_item(WidgetState *s, int index)
{
    // extra holds the radio box that the item belongs to; all items with the same extra form one
    // group.
    const int box = entry_at(*s, index).extra;
    for (int i = 0; i < s->widgetCount; ++i) {
        WidgetEntry &item = entry_at(*s, i);
        if (item.widgetType != kWidgetRadioBox || item.extra != box) continue;
        if (slot_window(*s, i) != 0) controls::set_button_check(slot_window(*s, i), i == index);
        // Every item of the group stores the same value. Example: box 7, chosen index 9 gives a
        // value of 3; items with no window only get the value.
        item.value = index - box + 1;
    }
}

void show_level_help(WidgetState *s, ws::WindowHandle window)
{
    const int main = main_widget_of_window(*s, window);
    const int level = main >= 0 ? entry_at(*s, main).nestLevel - 1 : -1;
    // Nothing is shown unless the level has a help text; the caption is empty when it has no
    // title.
    if (level < 0 || level >= kWidgetLevels || !s->levelHelpTexts[level]) return;
    ws::BoxRequest request;
    request.owner = main_frame_of(*s, main);
    request.text = utf8_of(*s->levelHelpTexts[level]);
    request.caption = s->levelTitles[level] ? utf8_of(*s->levelTitles[level]) : "";
    ws::message_box(request);
}

void on_entry_command(WidgetState *s, const ws::Message &m, int index)
{
    const int notice = static_cast<int>(m.second);
    const ws::WindowHandle window = slot_window(*s, index);
    WidgetEntry &e = entry_at(*s, index);
    switch (e.widgetType) {
    case kWidgetCheckButton:
        // The check button's value is read back from the control rather than toggled here.
        e.value = controls::button_check(window);
        break;
    case kWidgetPushButton:
        e.value = 1;
        break;
    case kWidgetCommandButton:
        run_command_button(s, index);
        break;
    case kWidgetList:
        if (notice != controls::notify::kSelectionChange) return;
        // The selection is made one-based; other list notices are ignored.
        e.value = controls::selected_item(window) + 1;
        break;
    case kWidgetDropDownList:
        if (notice != controls::notify::kSelectionChange) return;
        e.value = controls::selected_item(window) + 1;
        // inListSelection is set only while the drop-down's callback runs, and the return skips
        // the qqExecCB below.
        s->inListSelection = 1;
        qqExecCB(s, index);
        s->inListSelection = 0;
        return;
    case kWidgetRadioBox:
        select_radio_item(s, index);
        break;
    case kWidgetOkButton:
    case kWidgetDialogOkButton:
        take_values_and_close(s, m.window, true);
        return;
    case kWidgetQuitButton:
        close_and_quit(m.window);
        return;
    case kWidgetDialogCancelButton:
        // Cancel neither takes the values nor ends the process; the close only ends the loop.
        s->exitOnDestroy = 0;
        send_close(m.window);
        return;
    case kWidgetTextField:
    case kWidgetLabelledTextField:
    case kWidgetDialogTextField:
    case kWidgetFileField:
        // Field notices go to the text-field code, which decides itself about callbacks.
        on_text_field_notice(s, index, notice);
        return;
    case kWidgetFileButton:
        on_file_button(s, index, m.window);
        return;
    default:
        break;
    }
    qqExecCB(s, index);
}

std::intptr_t on_command(WidgetState *s, const ws::Message &m)
{
    const int id = static_cast<int>(m.first);
    // Menu identifiers are tested first, so an entry index equal to one of them is handled as that
    // menu entry.
    switch (id) {
    case kMenuOkId:
        take_values_and_close(s, m.window, false);
        return 0;
    case kMenuQuitId:
        close_and_quit(m.window);
        return 0;
    case kMenuNothingId:
        return 0;
    case kMenuHelpId:
        show_level_help(s, m.window);
        return 0;
    default:
        break;
    }
    // Identifiers outside the widget table are ignored.
    if (id >= 0 && id < s->widgetCount && entry_at(*s, id).widgetType == kWidgetTable)
        table_cell_command(s, id, m);
    else if (id >= 0 && id < s->widgetCount)
        on_entry_command(s, m, id);
    return 0;
}

// ---- Scrolling, wheel and presses ------------------------------------------

// A scale's bar control, a table window's own bar, or the outer frame of a
// scrolled main widget.
std::intptr_t on_scroll(WidgetState *s, const ws::Message &m)
{
    // A nonzero source is a bar control; only scales among them are served.
    if (m.source != 0) {
        const int scale = qqGetWidgetID(s, m.source);
        const int type = scale >= 0 ? entry_at(*s, scale).widgetType : 0;
        if (type == kWidgetHorizontalScale || type == kWidgetVerticalScale)
            scroll_scale(s, scale, m);
        return 0;
    }
    const int main = main_widget_of_window(*s, m.window);
    // A window's own bar that is not the outer frame of a main widget can only be a table
    // window's.
    if (main < 0 || entry_at(*s, main).outerWindow != m.window) {
        const int table = qqGetWidgetID(s, m.window);
        if (table >= 0 && entry_at(*s, table).widgetType == kWidgetTable) scroll_table(s, table, m);
        return 0;
    }
    const ws::ScrollBar bar = m.kind == ws::MessageKind::HorizontalScroll
                                  ? ws::ScrollBar::Horizontal
                                  : ws::ScrollBar::Vertical;
    bool stop = false;
    // stop is set for requests that move nothing; the bar and the inner window then stay as they
    // are.
    const int position = scrolled_position(m, ws::scroll_state(m.window, bar), stop);
    if (stop) return 0;
    ws::set_scroll_position(m.window, bar, position);
    // After the bar moves, the inner window is moved to match it.
    qqScrollMain(s, main);
    return 0;
}

std::intptr_t on_wheel(WidgetState *s, const ws::Message &m)
{
    for (int i = 0; i < s->widgetCount; ++i) {
        const WidgetEntry &e = entry_at(*s, i);
        // The pointer position is compared with each draw widget's screen rectangle; the first one
        // that contains it is taken.
        if (e.widgetType != kWidgetDraw || !ws::screen_rect(slot_window(*s, i)).contains(m.point))
            continue;
        // A draw widget under the pointer with no callback ends the search, and the wheel goes to
        // the default procedure.
        if (e.drawCallback == nullptr) break;
        // Any negative wheel amount is -1 and anything else, zero included, is 1; the id is
        // one-based.
        int id = i + 1, direction = m.first < 0 ? -1 : 1;
        if (s->callbackByAddress == 1)
            by_address<void (*)(int *, int *)>(e.drawCallback)(&id, &direction);
        else
            e.drawCallback(id, direction);
        return 0;
    }
    return ws::default_procedure(m);
}

std::intptr_t on_parent_notify(WidgetState *s, const ws::Message &m)
{
    // Only left-button presses on child windows are passed on, and only draw widgets run their
    // callbacks.
    if (m.first != static_cast<std::intptr_t>(ws::MouseButton::Left)) return 0;
    const int index = qqGetWidgetID(s, m.source);
    if (index >= 0 && entry_at(*s, index).widgetType == kWidgetDraw) qqExecCB(s, index);
    return 0;
}

std::intptr_t serve(WidgetState *s, const ws::Message &m)
{
    switch (m.kind) {
    case ws::MessageKind::Create:
        return 0;
    case ws::MessageKind::Destroy:
        return on_destroy(s, m);
    case ws::MessageKind::Close:
        return on_close(s, m);
    case ws::MessageKind::Size:
        return on_size(s, m);
    case ws::MessageKind::SizeMoveEnd:
        return on_size_move_end(s, m);
    case ws::MessageKind::Paint:
        return on_paint(s, m);
    case ws::MessageKind::Command:
        return on_command(s, m);
    case ws::MessageKind::HorizontalScroll:
    case ws::MessageKind::VerticalScroll:
        return on_scroll(s, m);
    case ws::MessageKind::MouseWheel:
        return on_wheel(s, m);
    case ws::MessageKind::ParentNotify:
        return on_parent_notify(s, m);
    default:
        break;
    }
    // The control messages are not members of the switch's enumeration, so they are tested after
    // it.
    if (m.kind == controls::message::kDrawItem) return on_draw_item(s, m);
    if (m.kind == controls::message::kControlColours) return on_control_colours(s, m);
    return ws::default_procedure(m);
}

} // namespace

int main_widget_before(const WidgetState &s, int index)
{
    // The search starts before index, so a main widget is never its own owner. Example: main
    // widgets at 0 and 5: index 5 gives 0, index 6 gives 5.
    for (int i = index - 1; i >= 0; --i)
        if (s.widgetTable[static_cast<std::size_t>(i)].widgetType == kWidgetMain) return i;
    return -1;
}

int scrolled_position(const ws::Message &m, const ws::ScrollState &bar, bool &stop)
{
    // stop is only ever set, never cleared, so the caller passes it false.
    const int u = bar.position;
    int l = u;
    switch (static_cast<ws::ScrollRequest>(m.first)) {
    case ws::ScrollRequest::LineBack:
        l = u - 1;
        break;
    case ws::ScrollRequest::LineForward:
        l = u + 1;
        break;
    case ws::ScrollRequest::PageBack:
        // A page is ten units. Example: position 95, maximum 100, PageForward gives 105, clamped
        // to 100.
        l = u - 10;
        break;
    case ws::ScrollRequest::PageForward:
        l = u + 10;
        break;
    case ws::ScrollRequest::ThumbPosition:
    case ws::ScrollRequest::ThumbTrack:
        l = static_cast<int>(m.second);
        break;
    case ws::ScrollRequest::ToStart:
        l = 0;
        break;
    case ws::ScrollRequest::ToEnd:
        l = bar.maximum;
        break;
    default:
        stop = true;
        break;
    }
    // The lower bound is 0 whatever the bar's minimum; a negative maximum is treated as 0.
    return std::clamp(l, 0, std::max(bar.maximum, 0));
}

WidgetState *current_widget_state()
{
    const GlobalRecord *ctx = qqgglb();
    // Null when there is no global record, as well as when it holds no widget state.
    return ctx != nullptr ? ctx->screen.widgetState : nullptr;
}

int widget_text_coding(int id)
{
    const WidgetState *s = current_widget_state();
    if (s == nullptr) return 0;
    // A one-based id inside the table gives its entry's coding; any other id gives the record's
    // widgetCoding, and no record gives 0.
    if (id >= 1 && static_cast<std::size_t>(id) <= s->widgetTable.size())
        return s->widgetTable[static_cast<std::size_t>(id) - 1].coding;
    return s->widgetCoding;
}

std::uint64_t widget_serial(int id)
{
    const WidgetState *s = current_widget_state();
    // 0 when there is no record or the id lies outside either widgetCount or the table's size.
    if (s == nullptr || id < 1 || id > s->widgetCount ||
        static_cast<std::size_t>(id) > s->widgetTable.size())
        return 0;
    return s->widgetTable[static_cast<std::size_t>(id) - 1].serial;
}

WidgetRecordInUse::WidgetRecordInUse(WidgetState *s, int WidgetState::*counter)
    : s_(s), counter_(counter)
{
    // The counter is chosen by member pointer, so one guard type serves several counters; the
    // destructor undoes this, also when the scope is left by an exception.
    ++(s_->*counter_);
}

WidgetRecordInUse::~WidgetRecordInUse()
{
    --(s_->*counter_);
}

ws::WindowHandle main_frame_of(const WidgetState &s, int index)
{
    const ws::WindowHandle outer = s.widgetTable[static_cast<std::size_t>(index)].outerWindow;
    // An outer window of 0 means the main widget is not scrolled.
    return outer != 0 ? outer : slot_window(s, index);
}

int main_widget_of_window(const WidgetState &s, ws::WindowHandle window)
{
    // Window 0 never matches; otherwise the first main widget whose inner or outer window matches
    // wins.
    if (window == 0) return -1;
    for (int i = 0; i < s.widgetCount; ++i) {
        const WidgetEntry &e = s.widgetTable[static_cast<std::size_t>(i)];
        if (e.widgetType == kWidgetMain && (slot_window(s, i) == window || e.outerWindow == window))
            return i;
    }
    return -1;
}

std::intptr_t KavWidget(const ws::Message &message)
{
    WidgetState *s = current_widget_state();
    // With no record the message gets default handling only.
    if (s == nullptr) return ws::default_procedure(message);
    // procedureDepth counts each nesting, so a message served while a callback runs adds one more.
    WidgetRecordInUse inUse(s, &WidgetState::procedureDepth);
    return serve(s, message);
}

void qqExecCB(WidgetState *s, int index)
{
    if (index < 0 || index >= s->widgetCount) return;
    // A callback may add widgets (the table may move) or run a nested dialog:
    // what is called is taken first.
    const WidgetEntry &e = entry_at(*s, index);
    // The routines and data are copied out before any call, since a callback may move the table
    // that the entry lives in.
    const WidgetValueRoutine value = e.valueCallback;
    const WidgetDataRoutine data = e.dataCallback;
    const WidgetCellRoutine cell = e.widgetType == kWidgetTable ? e.cellCallback : nullptr;
    void *const userData = e.callbackData;
    const bool byAddress = s->callbackByAddress == 1;
    int id = index + 1;
    if (value != nullptr) {
        if (byAddress)
            by_address<void (*)(int *)>(value)(&id);
        else
            value(index + 1);
    }
    // id is reset before each call because a routine called by address could have changed it.
    id = index + 1;
    if (data != nullptr) {
        if (byAddress)
            by_address<void (*)(int *, void *)>(data)(&id, userData);
        else
            data(index + 1, userData);
    }
    id = index + 1;
    // A table's cell routine takes the first two ints of callbackData, and runs only when that
    // data is present. Example: index 3 is called as id 4.
    if (cell != nullptr && userData != nullptr) {
        int *pair = static_cast<int *>(userData);
        if (byAddress)
            by_address<void (*)(int *, int *, int *)>(cell)(&id, &pair[0], &pair[1]);
        else
            cell(index + 1, pair[0], pair[1]);
    }
}

void qqSaveValues(WidgetState *s)
{
    for (int i = 0; i < s->widgetCount; ++i) {
        WidgetEntry &e = entry_at(*s, i);
        const bool field = e.widgetType == kWidgetTextField ||
                           e.widgetType == kWidgetLabelledTextField ||
                           e.widgetType == kWidgetDialogTextField;
        const bool fileField =
            e.widgetType == kWidgetFileField && i > 0 && entry_at(*s, i - 1).extra == 1;
        // Every table saves its cell texts, whether or not its window exists.
        if (e.widgetType == kWidgetTable) save_table_texts(s, i);
        const ws::WindowHandle window = slot_window(*s, i);
        if ((!field && !fileField) || !ws::is_window(window)) continue;
        if (fileField) {
            if (std::optional<std::u16string> name = file_field_name(window, e.valueText))
                e.valueText = std::move(*name);
            continue;
        }
        std::u16string text;
        // Text that does not decode completely as UTF-8 leaves the old value; a decoded one is cut
        // to kFieldTextUnits.
        if (decode_widget_text(ws::window_text(window), kCodingUtf8, text) == DecodeStatus::Done)
            e.valueText = cut_units(text, kFieldTextUnits);
    }
}

void qqScrollMain(WidgetState *s, int index)
{
    const ws::WindowHandle inner = slot_window(*s, index);
    const ws::WindowHandle outer = entry_at(*s, index).outerWindow;
    // Only a scrolled main widget has both windows; any other returns at once.
    if (inner == 0 || outer == 0) return;
    const ws::Rect frame = ws::window_rect(inner);
    const ws::Rect client = ws::client_rect(outer);
    const auto offset = [](ws::ScrollState bar, int content, int shown) {
        if (bar.maximum <= bar.minimum) return 0;
        // Example: range 0 to 100, position 50, content 1000 and client 400: the offset is 50 ×
        // 600 / 100 = 300, so the inner window moves to -300. The product is taken in 64 bits.
        const long long x = static_cast<long long>(bar.position - bar.minimum) * (content - shown) /
                            (bar.maximum - bar.minimum);
        // Content smaller than the client makes the offset negative, which is clamped to 0.
        return static_cast<int>(std::clamp(x, 0LL, 1LL << 28));
    };
    const int x =
        offset(ws::scroll_state(outer, ws::ScrollBar::Horizontal), frame.width(), client.width());
    const int y =
        offset(ws::scroll_state(outer, ws::ScrollBar::Vertical), frame.height(), client.height());
    ws::move_window(inner, -x, -y, frame.width(), frame.height());
    // The whole outer frame is repainted after the move.
    ws::invalidate(outer, nullptr);
}

} // namespace kavrix
