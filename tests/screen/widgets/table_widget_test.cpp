// The table widget: where each cell sits for every header mode, the rows
// shown and the scroll bars a table gets, column widths from swgray, edits
// checked by the verify mask and reported with their cell, clicks in
// read-only cells, scrolling by requests and by clicks on the bars, Tab in
// and out of the cells (the focused cell scrolled into view), the grid
// lines with and without the frame, and what a person is shown while a
// table scrolls.

#include "widget_fixture.h"

#include "screen/widgets/table_widget.h"
#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

TableRecord &table_record(int id)
{
    return *test::record()->screen.widgetState->widgetTable[static_cast<std::size_t>(id - 1)].table;
}

ws::WindowHandle cell_window(int id, int row, int column)
{
    const TableRecord &t = table_record(id);
    return t.cells[static_cast<std::size_t>(qqGetCellIndex(t, row, column))].cellWindow;
}

struct CellCall {
    int id, row, column, value;
    bool operator==(const CellCall &) const = default;
};

std::vector<CellCall> &cell_calls()
{
    static std::vector<CellCall> calls;
    return calls;
}

void note_table_cell(int id, int row, int column)
{
    cell_calls().push_back(CellCall{id, row, column, gwgtbi(id, row, column)});
}

class TableWidgetTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        cell_calls().clear();
    }
};

// A wide editable table of 30 rows and 12 columns with both headers, every
// cell holding a number, shown in its dialog.
int open_large_table()
{
    swgopt("BOTH", "HEAD");
    swgopt("ON", "EDIT");
    const int main = wgini("VERT");
    const std::vector<double> widths(13, 8.0);
    swgray(widths.data(), static_cast<int>(widths.size()), "TABL");
    const int table = wgtbl(main, 30, 12);
    for (int row = 1; row <= 30; ++row)
        for (int column = 1; column <= 12; ++column)
            swgtbi(table, row * 100 + column, row, column, "VALU");
    wgok(main);
    reawgt();
    settle_widgets();
    return table;
}

// The table's client area as the person sees it, with the scroll positions
// the table had when it was shown.
struct TableView {
    std::vector<std::uint32_t> pixels;
    int horizontal = 0, vertical = 0;
};

// A presenter that keeps the picture of the dialog, as the X11 presenter
// does, and the table's part of each picture it is handed.
struct TableViewer {
    ws::WindowHandle top = 0, table = 0;
    const TableRecord *record = nullptr;
    ws::WindowPicture shown;
    std::vector<TableView> views;

    // The table's client area inside the top-level window's shown picture.
    ws::Rect area() const
    {
        const ws::Rect client = ws::client_rect(table);
        const ws::Point at = ws::client_to_screen(table, ws::Point{0, 0});
        const ws::Rect frame = ws::frame_parts(top).shown;
        const ws::Point origin = ws::client_to_screen(top, ws::Point{frame.left, frame.top});
        const int x = at.x - origin.x, y = at.y - origin.y;
        return ws::Rect{x, y, x + client.width(), y + client.height()};
    }
    std::vector<std::uint32_t> crop(const ws::WindowPicture &picture) const
    {
        const ws::Rect a = area();
        std::vector<std::uint32_t> pixels;
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x)
                pixels.push_back(picture.pixels[static_cast<std::size_t>(y) * picture.width + x]);
        return pixels;
    }
    void note()
    {
        views.push_back(TableView{crop(shown), record->horizontalScroll, record->verticalScroll});
    }
};

TableViewer *table_viewer = nullptr;

void view_whole(ws::WindowHandle window, const ws::PresenterImage &image)
{
    if (table_viewer == nullptr || window != table_viewer->top) return;
    ws::WindowPicture &shown = table_viewer->shown;
    shown = ws::WindowPicture{{}, image.width, image.height};
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t *row = image.pixels + std::ptrdiff_t{y} * image.rowPixels;
        shown.pixels.insert(shown.pixels.end(), row, row + image.width);
    }
    table_viewer->note();
}

bool view_part(ws::WindowHandle window, int width, int height, ws::Point at,
               const ws::PresenterImage &part)
{
    if (table_viewer == nullptr || window != table_viewer->top) return false;
    ws::WindowPicture &shown = table_viewer->shown;
    if (shown.width != width || shown.height != height) return false;
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            shown.pixels[static_cast<std::size_t>(at.y + y) * width + at.x + x] =
                part.pixels[std::ptrdiff_t{y} * part.rowPixels + x];
    table_viewer->note();
    return true;
}

TEST_F(TableWidgetTest, EveryCellSitsWhereItsRowAndColumnSay)
{
    struct Case {
        const char *headers;
        std::size_t cells;
        int firstRow, firstColumn;
    };
    const Case cases[] = {
        {"NONE", 6, 1, 1}, {"COLU", 8, 0, 1}, {"ROWS", 9, 1, 0}, {"BOTH", 12, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.headers);
        swgopt(c.headers, "HEAD");
        const int main = wgini("VERT");
        const int table = wgtbl(main, 3, 2);
        const TableRecord &t = table_record(table);
        ASSERT_EQ(t.cells.size(), c.cells);
        for (int row = c.firstRow; row <= 3; ++row)
            for (int column = c.firstColumn; column <= 2; ++column) {
                const TableCell &cell =
                    t.cells[static_cast<std::size_t>(qqGetCellIndex(t, row, column))];
                EXPECT_EQ(cell.cellRow, row);
                EXPECT_EQ(cell.cellColumn, column);
            }
        run_dialog({ws::script::menu(kMenuOkId)});
    }
    swgopt("BOTH", "HEAD");
    wgini("VERT");
    const TableRecord &t = table_record(wgtbl(1, 3, 2));
    EXPECT_EQ(qqGetCellIndex(t, 1, 1), 4);
    EXPECT_EQ(qqGetCellIndex(t, 0, 0), 0);
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(TableWidgetTest, RowsShownAndScrollBarsFollowTheTableAndItsOptions)
{
    struct Case {
        const char *name;
        const char *scroll; // swgtyp for TABLE
        std::vector<double> widths;
        int rows, columns;
        int shownRows;
        bool vertical, horizontal;
    };
    const Case cases[] = {
        {"20 rows: the bar covers columns", "AUTO", {}, 20, 2, 8, true, true},
        {"5 rows", "AUTO", {}, 5, 2, 5, false, false},
        {"every row shown", "NOSC", {}, 20, 2, 20, false, false},
        {"always scrolled", "SCRO", {}, 2, 2, 2, true, true},
        {"percentages of 100", "AUTO", {-50, -50}, 2, 3, 2, false, false},
        {"wider than the table", "AUTO", {-60, -60}, 2, 3, 2, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        swgtyp(c.scroll, "TABLE");
        const int main = wgini("VERT");
        if (!c.widths.empty()) swgray(c.widths.data(), static_cast<int>(c.widths.size()), "TABL");
        const int table = wgtbl(main, c.rows, c.columns);
        const std::uint32_t style = ws::window_style(window_of_widget(table));
        EXPECT_EQ((style & ws::kStyleVerticalScroll) != 0, c.vertical);
        EXPECT_EQ((style & ws::kStyleHorizontalScroll) != 0, c.horizontal);
        int width = 0, height = 0;
        gwgsiz(table, &width, &height);
        EXPECT_EQ(height, c.shownRows * (widgets().lineHeight * 4 / 3));
        run_dialog({ws::script::menu(kMenuOkId)});
        widgets().tableColumnWidths.clear();
    }
}

TEST_F(TableWidgetTest, ColumnWidthsComeFromTheLatestSwgray)
{
    wgini("VERT");
    const double first[] = {5.0, -50.0};
    swgray(first, 2, "TABL");
    const TableRecord &a = table_record(wgtbl(1, 1, 3));
    const int inner = widgets().widgetTable[1].pixelWidth;
    const int charWidth = widgets().charWidth;
    EXPECT_EQ(a.columnWidths,
              (std::vector<int>{5 * charWidth, (inner * 50 + 50) / 100, inner / 3}));
    const double second[] = {3.0};
    swgray(second, 1, "TABL");
    const TableRecord &b = table_record(wgtbl(1, 1, 3));
    EXPECT_EQ(b.columnWidths, (std::vector<int>{3 * charWidth, inner / 3, inner / 3}));
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(TableWidgetTest, EditsPassTheMaskAndReportTheirCellAndReadOnlyCellsReportClicks)
{
    swgopt("ON", "EDIT");
    swgopt("INTE", "VERI");
    swgopt("BOTH", "HEAD");
    const int main = wgini("VERT");
    const int table = wgtbl(main, 2, 2);
    swgcb2(table, note_table_cell);
    swgtbs(table, "OFF", 2, 1, "EDIT");
    const int beeps = ws::beep_count();
    run_dialog({ws::script::click(cell_window(table, 1, 1), ws::Point{3, 3}),
                ws::script::type("12a", cell_window(table, 1, 1)),
                ws::script::click(cell_window(table, 2, 1), ws::Point{3, 3}),
                ws::script::key(ws::key::kReturn, 0, cell_window(table, 1, 2)),
                ws::script::click(cell_window(table, 0, 1), ws::Point{3, 3}),
                ws::script::menu(kMenuOkId)});
    EXPECT_EQ(cell_calls(),
              (std::vector<CellCall>{{table, 1, 1, 1}, {table, 1, 1, 12}, {table, 2, 1, 0}}))
        << "the refused letter, the editable cell's Return and the header call nothing";
    EXPECT_EQ(ws::beep_count(), beeps + 1);
    EXPECT_EQ(gwgtbi(table, 1, 1), 12) << "the value taken by OK";
    char text[81] = "";
    gwgtbs(table, 1, 1, text);
    EXPECT_STREQ(text, "12");
}

// Tab from the last cell into a text field shows the field's text selected,
// as Tab between fields does.
TEST_F(TableWidgetTest, TabOutOfTheTableSelectsTheTextOfTheField)
{
    swgopt("ON", "EDIT");
    const int main = wgini("VERT");
    const int table = wgtbl(main, 1, 1);
    const int field = wgtxt(main, "old");
    run_dialog({ws::script::run([table] { ws::set_focus(cell_window(table, 1, 1)); }),
                ws::script::key(ws::key::kTab), ws::script::type("new"),
                ws::script::menu(kMenuOkId)});
    char text[257] = "";
    gwgtxt(field, text);
    EXPECT_STREQ(text, "new");
}

TEST_F(TableWidgetTest, ScrollingMovesTheCellsAndTabLeavesTheTable)
{
    swgopt("ON", "EDIT");
    const int main = wgini("VERT");
    const int before = wgpbut(main, "before");
    const int table = wgtbl(main, 20, 2);
    const int after = wgpbut(main, "after");
    const TableRecord &t = table_record(table);
    const int span = t.cellsHeight - (t.clientHeight - 1);
    const auto scroll = [&](ws::ScrollRequest r) {
        return ws::script::scroll(window_of_widget(table), ws::ScrollBar::Vertical, r);
    };
    run_dialog({scroll(ws::ScrollRequest::ToEnd), ws::script::run([&] {
                    EXPECT_EQ(t.verticalScroll, 100);
                    EXPECT_EQ(ws::window_rect(cell_window(table, 1, 1)).top, -span);
                }),
                scroll(ws::ScrollRequest::PageBack), ws::script::run([&] {
                    EXPECT_EQ(t.verticalScroll, 90);
                    EXPECT_EQ(ws::window_rect(cell_window(table, 1, 1)).top, -span * 90 / 100);
                    ws::set_focus(cell_window(table, 20, 2));
                }),
                ws::script::key(ws::key::kTab), ws::script::run([&] {
                    EXPECT_EQ(ws::focus_window(), window_of_widget(after));
                    EXPECT_EQ(widgets().focusWidget, after - 1);
                    ws::set_focus(cell_window(table, 1, 1));
                }),
                ws::script::key(ws::key::kTab, ws::kModifierShift),
                ws::script::run([&] { EXPECT_EQ(ws::focus_window(), window_of_widget(before)); }),
                ws::script::menu(kMenuOkId)});
}

// The table's bars take a person's clicks: an arrow scrolls a line, the
// track a page, the thumb as far as it is dragged, and none of them reaches
// the cells that lie beneath the bars, which show over them.
TEST_F(TableWidgetTest, TheScrollBarsTakeClicksAndNoCellBeneathThemDoes)
{
    const int main = wgini("VERT");
    const int table = wgtbl(main, 20, 2);
    for (int row = 1; row <= 20; ++row) swgtbi(table, row, row, 1, "VALU");
    swgcb2(table, note_table_cell);
    reawgt();
    const ws::WindowHandle window = window_of_widget(table);
    const ws::FrameParts parts = ws::frame_parts(window);
    const ws::Rect v = parts.verticalBar, h = parts.horizontalBar;
    ASSERT_FALSE(v.empty());
    ASSERT_FALSE(h.empty());
    const TableRecord &t = table_record(table);
    const auto click = [window](int x, int y) {
        return ws::script::click(window, ws::Point{x, y});
    };
    const ws::Point down{v.left + v.width() / 2, v.bottom - 5};
    // The thumb at 13 (three lines and a page), dragged 30 pixels down.
    const ws::ScrollState at13{0, 100, 13};
    const drawing::ScrollBarParts thumb13 = drawing::scroll_bar_parts(v, true, at13);
    const ws::Point grab{down.x, thumb13.thumb.top + 5};
    const int dragged =
        drawing::scroll_position_for_thumb(thumb13, true, at13, thumb13.thumb.top + 30);
    ASSERT_GT(dragged, 13);
    std::vector<int> seen;
    const auto note = [&] { return ws::script::run([&] { seen.push_back(t.verticalScroll); }); };
    std::uint32_t trackShown = 0;
    run_dialog({ws::script::run([&] {
                    settle_widgets();
                    const ws::WindowPicture p = ws::window_picture(window);
                    const int x = v.left + 3 - parts.shown.left,
                              y = v.bottom - 20 - parts.shown.top;
                    trackShown = p.pixels[static_cast<std::size_t>(y) * p.width + x];
                }),
                click(down.x, down.y), click(down.x, down.y), click(down.x, down.y), note(),
                click(down.x, v.top + v.height() * 3 / 4), note(),
                ws::script::drag(window, grab, ws::Point{grab.x, grab.y + 30}), note(),
                click(h.right - 5, h.top + h.height() / 2), ws::script::run([&] {
                    const int span = t.cellsHeight - (t.clientHeight - 1);
                    EXPECT_EQ(ws::window_rect(cell_window(table, 1, 1)).top,
                              -span * t.verticalScroll / 100);
                }),
                ws::script::menu(kMenuOkId)});
    EXPECT_EQ(trackShown, drawing::system_colour_rgb(drawing::SystemColour::ScrollTrack))
        << "the bar shows over the cells";
    EXPECT_EQ(seen, (std::vector<int>{3, 13, dragged}));
    EXPECT_EQ(t.horizontalScroll, 1);
    EXPECT_TRUE(cell_calls().empty()) << "no click reached a cell";
}

// What the person is shown while the table scrolls: five clicks on the down
// arrow and three on the right one waiting in the queue at once, as quick
// clicks do, and a quick drag of the thumb. Every picture shows the cells
// and their grid at the scroll positions the table had then (as a settled
// table shows them), never cells half moved or without the grid between
// them, and the person is left with the picture the window has, its grid
// lines where the rows and columns end.
TEST_F(TableWidgetTest, EveryPictureShownWhileTheTableScrollsHasItsCellsAndGridTogether)
{
    const int table = open_large_table();
    const TableRecord &t = table_record(table);
    TableViewer viewer;
    viewer.table = window_of_widget(table);
    viewer.top = ws::top_level_window(viewer.table);
    viewer.record = &t;
    table_viewer = &viewer;
    ws::Presenter presenter = ws::headless_presenter;
    presenter.name = "table viewer";
    presenter.present = view_whole;
    presenter.presentPart = view_part;
    ws::set_presenter(&presenter);
    const ws::FrameParts parts = ws::frame_parts(viewer.table);
    const ws::Rect v = parts.verticalBar, h = parts.horizontalBar;
    ASSERT_FALSE(v.empty());
    ASSERT_FALSE(h.empty());
    const auto queue = [&](ws::MessageKind kind, ws::Point at) {
        ws::deliver_mouse(viewer.table, kind, at, ws::MouseButton::Left, 0);
    };
    const auto queue_clicks = [&](ws::Point at, int count) {
        for (int i = 0; i < count; ++i) {
            queue(ws::MessageKind::ButtonDown, at);
            queue(ws::MessageKind::ButtonUp, at);
        }
    };
    const auto queue_drag = [&] {
        const drawing::ScrollBarParts bar = drawing::scroll_bar_parts(
            v, true, ws::scroll_state(viewer.table, ws::ScrollBar::Vertical));
        ws::Point at{v.left + v.width() / 2, (bar.thumb.top + bar.thumb.bottom) / 2};
        queue(ws::MessageKind::ButtonDown, at);
        for (int i = 0; i < 4; ++i) {
            at.y += 7;
            queue(ws::MessageKind::MouseMove, at);
        }
        queue(ws::MessageKind::ButtonUp, at);
    };
    // The view of the table settled at scroll positions, reached by requests.
    const auto settled_view = [&](int horizontal, int vertical) {
        for (auto [kind, position] : {std::pair{ws::MessageKind::HorizontalScroll, horizontal},
                                      std::pair{ws::MessageKind::VerticalScroll, vertical}})
            ws::send_message(ws::Message{
                viewer.table, kind, static_cast<int>(ws::ScrollRequest::ThumbPosition), position});
        settle_widgets();
        return viewer.crop(viewer.shown);
    };
    // Black where each row ends (across the middle) and where each column
    // ends; the number of lines checked.
    const auto grid_lines = [&](const std::vector<std::uint32_t> &view) {
        const ws::Rect a = viewer.area();
        const int ox = (t.cellsWidth - t.clientWidth + 1) * t.horizontalScroll / 100;
        const int oy = (t.cellsHeight - t.clientHeight + 1) * t.verticalScroll / 100;
        const auto pixel = [&](int x, int y) {
            return view[static_cast<std::size_t>(y) * a.width() + x];
        };
        int lines = 0;
        for (int row = 1; row <= 31; ++row) {
            const int y = row * t.rowHeight - 1 - oy;
            if (y < 0 || y >= a.height()) continue;
            EXPECT_EQ(pixel(a.width() / 2, y), 0u) << "the line below row " << row - 1;
            ++lines;
        }
        int right = 0;
        for (int width : t.columnWidths) {
            right += width;
            const int x = right - 1 - ox;
            if (x < 0 || x >= a.width()) continue;
            EXPECT_EQ(pixel(x, a.height() / 2), 0u) << "the line at " << x;
            ++lines;
        }
        return lines;
    };
    const auto check_views = [&](const char *what) {
        return ws::script::run([&, what] {
            SCOPED_TRACE(what);
            settle_widgets();
            const std::vector<TableView> views = std::move(viewer.views);
            const TableView last{viewer.crop(viewer.shown), t.horizontalScroll, t.verticalScroll};
            EXPECT_EQ(last.pixels, viewer.crop(ws::window_picture(viewer.top)))
                << "the person is not shown the window's picture";
            EXPECT_GT(grid_lines(last.pixels), 5);
            // Each settled view costs a scroll: the first wrong one is enough.
            std::size_t shown = 0;
            while (shown < views.size() &&
                   views[shown].pixels ==
                       settled_view(views[shown].horizontal, views[shown].vertical))
                ++shown;
            EXPECT_EQ(shown, views.size()) << "a picture shows the table half scrolled";
            settled_view(last.horizontal, last.vertical);
            viewer.views.clear();
        });
    };
    const ws::Point down{v.left + v.width() / 2, v.bottom - 5};
    const ws::Point right{h.right - 5, h.top + h.height() / 2};
    // Presented anew: the viewer keeps the whole picture first.
    ws::invalidate(viewer.top, nullptr);
    settle_widgets();
    viewer.views.clear();
    run_dialog({ws::script::run([&] { queue_clicks(down, 5); }), check_views("down"),
                ws::script::run([&] { queue_clicks(right, 3); }), check_views("right"),
                ws::script::run(queue_drag), check_views("thumb"), ws::script::run([&] {
                    EXPECT_GT(t.verticalScroll, 5) << "the thumb was dragged down";
                    EXPECT_EQ(t.horizontalScroll, 3);
                }),
                ws::script::menu(kMenuOkId)});
    ws::set_presenter(nullptr);
    table_viewer = nullptr;
}

// Tab and Shift+Tab move the focus through cells out of view: the table
// scrolls each into view along both bars, so what the person types shows.
TEST_F(TableWidgetTest, TabScrollsTheFocusedCellIntoView)
{
    const int table = open_large_table();
    const ws::WindowHandle window = window_of_widget(table);
    const auto tabs = [](int count, int modifiers = 0) {
        return std::vector<ws::ScriptAction>(static_cast<std::size_t>(count),
                                             ws::script::key(ws::key::kTab, modifiers));
    };
    struct Step {
        const char *name;
        std::vector<ws::ScriptAction> keys;
        int row, column;
    };
    const std::vector<Step> steps = {
        {"right along the first row", tabs(11), 1, 12},
        {"back to the header column", tabs(1), 2, 0},
        {"down the rows", tabs(13 * 12 + 5), 14, 5},
        {"back up and left", tabs(13 * 12 + 4, ws::kModifierShift), 2, 1},
    };
    std::vector<ws::ScriptAction> actions{
        ws::script::run([&] { ws::set_focus(cell_window(table, 1, 1)); })};
    for (const Step &step : steps) {
        actions.insert(actions.end(), step.keys.begin(), step.keys.end());
        actions.push_back(ws::script::run([&] {
            SCOPED_TRACE(step.name);
            const ws::WindowHandle cell = cell_window(table, step.row, step.column);
            ASSERT_EQ(ws::focus_window(), cell);
            const ws::Rect shown = ws::client_rect(window), at = ws::window_rect(cell);
            EXPECT_TRUE(at.left >= 0 && at.top >= 0 && at.right <= shown.right &&
                        at.bottom <= shown.bottom)
                << "the cell lies at " << at.left << "," << at.top << " outside " << shown.right
                << "x" << shown.bottom;
        }));
    }
    actions.push_back(ws::script::type("77"));
    actions.push_back(ws::script::menu(kMenuOkId));
    run_dialog(actions);
    EXPECT_EQ(gwgtbi(table, 2, 1), 77) << "typed over the text of the cell that shows";
}

TEST_F(TableWidgetTest, GridLinesLeaveTheLastRowOpenWithoutTheFrame)
{
    for (const char *frame : {"ON", "OFF"}) {
        SCOPED_TRACE(frame);
        swgopt(frame, "FRAM");
        const int main = wgini("VERT");
        const int table = wgtbl(main, 2, 2);
        reawgt();
        settle_widgets();
        const ws::WindowPicture p = ws::client_picture(window_of_widget(table));
        const int rowHeight = table_record(table).rowHeight;
        const auto pixel = [&](int x, int y) {
            return p.pixels[static_cast<std::size_t>(y) * p.width + x];
        };
        EXPECT_EQ(pixel(3, rowHeight - 1), 0u) << "between the rows";
        // Inside the frame the border of the window closes the last row.
        if (std::string(frame) == "OFF") {
            ASSERT_EQ(p.height, 2 * rowHeight);
            EXPECT_NE(pixel(3, 2 * rowHeight - 1), 0u) << "below the last row";
            EXPECT_NE(pixel(p.width - 1, 3), 0u) << "right of the last column";
        }
        run_dialog({ws::script::menu(kMenuOkId)});
    }
}

} // namespace
} // namespace kavrix::widget_test
