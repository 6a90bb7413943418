// Repainting dialogs: the dialog's window paints again only where it is
// invalid, and a dialog of every kind of widget in a large font looks the
// same after its first paint as when every window paints everything again.

#include "widget_fixture.h"

#include "../../../bench/widget_dialogs.h"

#include "screen/controls/controls.h"
#include "screen/controls/controls_fixture.h"
#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

using controls::test::pixel_at;

class WidgetRepaintTest : public WidgetTest {};

TEST_F(WidgetRepaintTest, TheDialogsWindowPaintsAgainOnlyWhereItIsInvalid)
{
    const int main = wgini("VERT");
    wglab(main, "Label");
    wgsep(main);
    reawgt();
    settle_widgets();
    const ws::WindowHandle window = widgets().mainClientWindow;
    const ws::WindowPicture before = ws::client_picture(window);
    ASSERT_GT(before.width, 20);
    const int right = before.width - 1, bottom = before.height - 1;
    {
        // Marks in two corners, as if something had drawn there.
        controls::WindowCanvas canvas(window);
        ASSERT_TRUE(canvas.ready());
        drawing::fill_box(canvas.dc(), ws::Rect{0, 0, 2, 2}, drawing::rgb(255, 0, 255));
        drawing::fill_box(canvas.dc(), ws::Rect{right - 1, bottom - 1, right + 1, bottom + 1},
                          drawing::rgb(255, 0, 255));
    }
    const ws::Rect corner{0, 0, 10, 10};
    ws::invalidate(window, &corner);
    ws::update_window(window);
    const ws::WindowPicture after = ws::client_picture(window);
    EXPECT_EQ(pixel_at(after, 0, 0), pixel_at(before, 0, 0)) << "painted again";
    EXPECT_EQ(pixel_at(after, right, bottom), 0xFF00FFu) << "left as it was";
    run_dialog({ws::script::menu(kMenuOkId)});
}

// Every window of the dialog, the dialog's own first.
std::vector<ws::WindowHandle> dialog_windows(const WidgetState &s)
{
    std::vector<ws::WindowHandle> windows{s.mainClientWindow};
    for (int id = 0; id < s.widgetCount; ++id)
        if (ws::WindowHandle child = ws::child_with_id(s.mainClientWindow, id))
            windows.push_back(child);
    return windows;
}

TEST_F(WidgetRepaintTest, ADialogOfEveryKindLooksTheSameWhenEverythingPaintsAgain)
{
    swgopt("LABE", "PBAR");
    int bar = 0;
    make_dialog_of_every_kind(40, &bar);
    reawgt();
    swgval(bar, 40.0);
    settle_widgets();
    const ws::WindowHandle top = ws::top_level_window(widgets().mainClientWindow);
    const ws::WindowPicture first = ws::window_picture(top);
    ASSERT_GT(first.width, 200);
    for (ws::WindowHandle window : dialog_windows(widgets())) ws::invalidate(window, nullptr);
    settle_widgets();
    const ws::WindowPicture again = ws::window_picture(top);
    ASSERT_EQ(again.width, first.width);
    ASSERT_EQ(again.height, first.height);
    EXPECT_TRUE(again.pixels == first.pixels);
    run_dialog({ws::script::menu(kMenuOkId)});
}

} // namespace
} // namespace kavrix::widget_test
