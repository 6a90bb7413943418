// What the setup's two windows share: their classes, a window of the setup
// centred in the work area, the layout units measured on the font the standard
// controls draw with, and showing and painting a window with its controls
// at once.

#include "screen/drawing/standard_look.h"
#include "setup/setup.h"

namespace kavrix::setup {

namespace ws = windowing;

void ensure_window_class(const char *name, ws::WindowProcedure procedure)
{
    if (ws::window_class_exists(name)) return;
    ws::WindowClass windowClass{name, procedure};
    // The face colour of the controls, so that labels show no box of their own.
    windowClass.background = drawing::system_colour_rgb(drawing::SystemColour::Face);
    ws::register_window_class(windowClass);
}

WindowHandle open_setup_window(const char *className, int width, int height, std::intptr_t userData)
{
    ws::WindowParams params;
    params.className = className;
    params.title = kSetupTitle;
    params.style = ws::kStyleOverlapped;
    const ws::Rect placed = ws::centred_frame(params.style, width, height);
    params.x = placed.left;
    params.y = placed.top;
    params.width = placed.width();
    params.height = placed.height();
    params.userData = userData;
    return ws::create_window(params);
}

LayoutUnits setup_layout_units()
{
    LayoutUnits units;
    const auto &font = drawing::standard_font();
    if (!font) return units;
    drawing::DeviceContext dc = drawing::memory_context(nullptr);
    drawing::select_font(dc, font);
    const drawing::TextMetrics metrics = drawing::text_metrics(dc);
    if (metrics.averageCharWidth <= 0 || metrics.height <= 0) return units;
    units.charWidth = metrics.averageCharWidth;
    units.lineHeight = metrics.height + metrics.externalLeading;
    return units;
}

void show_setup_window(WindowHandle window)
{
    ws::show_window(window, ws::ShowCommand::Show);
    ws::bring_to_front(window);
    update_setup_window(window);
}

// Each control presents the window's picture as it paints.
void update_setup_window(WindowHandle window)
{
    ws::update_window(window);
    for (WindowHandle child = ws::first_child(window); child; child = ws::next_sibling(child))
        ws::update_window(child);
}

} // namespace kavrix::setup
