// Legends: the slots in which every plotting routine records its drawing
// attributes, the caller's text buffer (nlin lines of nmaxln characters,
// row after row, no terminators), the measurement of the box in its three
// layouts, its placement at a corner or a point, and the drawing of the
// samples and texts.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "axes/charts.h"
#include "axes/figures.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// Indices into legendSpacing, in the order of the keys of legval (key k sets index k - 1); legini
// starts them at 4, 0.5, 1, 0.8, 2 and 1.
enum Spacing { kSpacePattern, kSpaceMargin, kSpaceLine, kSpaceSymbol, kSpaceHorizontal, kSpaceDistance };

// A legend text line is measured up to 256 characters.
constexpr int kMaxLegendText = 256;

// Spacing in plot units: a factor of base, or for a negative value its
// magnitude in plot units.
int spacing(double value, double base)
{
    // For a value of 4 and a base of 30 this gives 120 plot units; for -12 it gives 12, whatever
    // the base.
    return clamped_trunc(value >= 0 ? value * base : std::fabs(value));
}

// One shown legend line: its slot number, its cell in the grid of columns and rows, and the pieces
// its buffer text splits into.
struct Entry {
    int line; // legend line number 1..nlin
    int col, row;
    std::vector<std::string> texts; // text lines of the entry
};

// Sizes in plot units. col_x and row_y are offsets of each column and row from the entries' upper
// left corner, and width and height are the whole box with margins and frame.
struct Layout {
    int H = 0;
    int sample = 0, margin = 0, dist = 0, hspace = 0, row_pitch = 0, text_pitch = 0;
    int symbol_size = 0;
    int columns = 0, rows = 0;
    std::vector<int> col_width, row_lines, col_x, row_y;
    std::vector<Entry> entries;
    int entries_width = 0;
    bool title_wider = false;
    int width = 0, height = 0;
};

} // namespace

// Reads line n of the caller's buffer at offset (n - 1) * nmaxln, up to the first NUL or nmaxln
// characters, with trailing blanks dropped. A null buffer or an n outside 1..nlin gives an empty
// string.
std::string legend_buffer_line(const GlobalRecord *ctx, const char *cbuf, int n)
{
    const AxisFields &a = ctx->axes;
    if (cbuf == nullptr || n < 1 || n > a.legendLineCount) return {};
    const char *line = cbuf + static_cast<std::size_t>(n - 1) * a.legendLineLength;
    int length = 0;
    while (length < a.legendLineLength && line[length] != '\0') ++length;
    while (length > 0 && line[length - 1] == ' ') --length;
    return std::string(line, static_cast<std::size_t>(length));
}

namespace {

// Splits only when mixleg was called and the separator character is set. For a separator s, "AsB"
// gives A and B, and a trailing s gives an empty last piece.
std::vector<std::string> split_entry(const GlobalRecord *ctx, const std::string &text)
{
    std::vector<std::string> parts;
    const char separator = ctx->text.controlChars[3];
    if (ctx->axes.legendMultiLine != 1 || separator == '\0') {
        parts.push_back(text);
        return parts;
    }
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// Empty text measures 0 without calling the text routine; longer text is measured on its first 256
// characters only.
int text_width(GlobalRecord *ctx, const std::string &text)
{
    if (text.empty()) return 0;
    return measure_text(ctx, text.substr(0, kMaxLegendText).c_str());
}

// The shown lines in display order: all lines, or the selection (entries
// beyond nlin are skipped).
std::vector<int> shown_lines(const GlobalRecord *ctx, int nlin)
{
    // A negative selection count (legsel -1) shows every line. Otherwise the listed lines are
    // shown in legsel's order, duplicates included, so a count of 0 shows nothing.
    const AxisFields &a = ctx->axes;
    std::vector<int> lines;
    if (a.legendSelectCount < 0) {
        for (int i = 1; i <= nlin; ++i) lines.push_back(i);
        return lines;
    }
    for (int i = 0; i < std::min(a.legendSelectCount, nlin); ++i)
        if (a.legendSelect[i] <= nlin) lines.push_back(a.legendSelect[i]);
    return lines;
}

// Measures the legend of the first nlin lines.
Layout measure_legend(GlobalRecord *ctx, const char *cbuf, int nlin)
{
    // Spacings are derived from charHeight H and lineSpacing L. The margin is based on L * H, the
    // row pitch is L * H, and the pitch between text lines of one entry is LINE * L * H.
    const AxisFields &a = ctx->axes;
    const double H = ctx->text.charHeight, L = ctx->text.lineSpacing;
    const double *sp = a.legendSpacing;
    Layout g;
    g.H = ctx->text.charHeight;
    g.sample = spacing(sp[kSpacePattern], H);
    g.margin = spacing(sp[kSpaceMargin], L * H);
    g.dist = spacing(sp[kSpaceDistance], H);
    g.hspace = spacing(sp[kSpaceHorizontal], H);
    g.row_pitch = clamped_trunc((H * L));
    g.text_pitch = spacing(sp[kSpaceLine], H * L);
    // The symbol size is capped at 10000 plot units.
    g.symbol_size = std::min(clamped_trunc(H * sp[kSpaceSymbol]), 10000);

    const std::vector<int> lines = shown_lines(ctx, nlin);
    const int c = static_cast<int>(lines.size());
    bool any_line = false;
    for (int line : lines)
        if (line <= kLegendSlots && a.legendLineStyle[line - 1] >= 0) any_line = true;
    // Halves the sample width when no shown slot draws a line, so patterns and symbols get a
    // narrower sample.
    if (!any_line) g.sample /= 2;

    // legendLayout 1 is one row, 2 a table of legendTableCount columns, and anything else one
    // column. For 7 lines in 3 columns the table has (7 + 2) / 3 = 3 rows.
    if (a.legendLayout == 1) {
        g.columns = c;
        g.rows = c > 0 ? 1 : 0;
    } else if (a.legendLayout == 2) {
        g.columns = std::max(1, a.legendTableCount);
        g.rows = (c + g.columns - 1) / g.columns;
    } else {
        g.columns = c > 0 ? 1 : 0;
        g.rows = c;
    }
    g.col_width.assign(static_cast<std::size_t>(g.columns), 0);
    // Each row starts at one text line, so an empty entry still takes a row pitch.
    g.row_lines.assign(static_cast<std::size_t>(g.rows), 1);
    for (int s = 0; s < c; ++s) {
        Entry e;
        e.line = lines[static_cast<std::size_t>(s)];
        if (a.legendLayout == 1) {
            e.col = s;
            e.row = 0;
        } else if (a.legendLayout == 2 && a.legendTableDir == 1) {
            e.col = s % g.columns;
            e.row = s / g.columns;
        } else if (a.legendLayout == 2) {
            e.col = s / g.rows;
            e.row = s % g.rows;
        } else {
            e.col = 0;
            e.row = s;
        }
        e.texts = split_entry(ctx, legend_buffer_line(ctx, cbuf, e.line));
        int &width = g.col_width[static_cast<std::size_t>(e.col)];
        for (const std::string &t : e.texts) width = std::max(width, text_width(ctx, t));
        int &count = g.row_lines[static_cast<std::size_t>(e.row)];
        count = std::max(count, static_cast<int>(e.texts.size()));
        g.entries.push_back(std::move(e));
    }
    // Each column starts after the previous columns' sample, distance, horizontal space and text
    // width. With a sample of 120, dist 30, hspace 60 and text widths 200 and 150, col_x is 0 and
    // 410.
    const int cell = g.sample + g.dist;
    long long width = 0;
    g.col_x.resize(static_cast<std::size_t>(g.columns));
    for (int i = 0; i < g.columns; ++i) {
        g.col_x[static_cast<std::size_t>(i)] = static_cast<int>(width);
        width += cell + g.hspace + g.col_width[static_cast<std::size_t>(i)];
    }
    // In that example the entries' width is 200 + 150 + 2 * 150 + 60 = 710. Sums run in 64 bits
    // and are capped at 1 << 30.
    width = 0;
    for (int w : g.col_width) width += w;
    width += static_cast<long long>(g.columns) * cell;
    if (g.columns > 1) width += static_cast<long long>(g.columns - 1) * g.hspace;
    g.entries_width = static_cast<int>(std::min<long long>(width, 1 << 30));
    long long box_width = g.entries_width + 2LL * g.margin;
    const std::string title = a.legendTitle;
    const int title_width = text_width(ctx, title);
    // A title wider than the entries sets the box width instead and marks the title as wider,
    // which later centres the entries.
    if (title_width > g.entries_width) {
        box_width = title_width + 2LL * g.margin;
        g.title_wider = true;
    }
    const int frame = bounded_distance(a.frameThickness);
    if (frame > 0) box_width += 2LL * frame;

    // Height for the title (1.5 * L * H) is added only when the title has a non-blank character.
    long long height =
        title.find_first_not_of(' ') != std::string::npos ? clamped_trunc((L * 1.5 * H)) : 0;
    g.row_y.resize(static_cast<std::size_t>(g.rows));
    long long y = 0;
    for (int r = 0; r < g.rows; ++r) {
        g.row_y[static_cast<std::size_t>(r)] = static_cast<int>(y);
        const long long extra =
            static_cast<long long>(g.row_lines[static_cast<std::size_t>(r)] - 1) * g.text_pitch;
        y += extra + g.row_pitch;
        height += extra + (r == g.rows - 1 ? g.H : g.row_pitch);
    }
    height += 2LL * g.margin;
    if (frame > 0) height += 2LL * frame;
    g.width = static_cast<int>(std::min<long long>(box_width, 1 << 30));
    g.height = static_cast<int>(std::min<long long>(height, 1 << 30));
    return g;
}

// Measures the legend of the first nlin lines as its width is measured for
// the caller: the width of the entries and whether the title is wider are
// kept for centring the entries under a wider title.
Layout measure_legend_width(GlobalRecord *ctx, const char *cbuf, int nlin)
{
    // legendTitleWider is set here but never cleared; only legini resets it.
    Layout g = measure_legend(ctx, cbuf, nlin);
    ctx->axes.legendWidth = g.entries_width;
    if (g.title_wider) ctx->axes.legendTitleWider = 1;
    return g;
}

// The upper left corner of the box at corner ncor 1..10.
void corner_position(const GlobalRecord *ctx, int ncor, int w, int h, int &x, int &y)
{
    const AxisFields &a = ctx->axes;
    const KernelFields &k = ctx->kernel;
    const int c = spacing(a.legendSpacing[kSpaceMargin], ctx->text.charHeight);
    // In 64 bits: the origin shift may be any int.
    const long long ox = k.plotOffsetX, oy = k.plotOffsetY;
    long long cx = 0, cy = 0;
    switch (ncor) {
    case 1:
    case 4:
    case 9:
        cx = c - ox;
        break;
    case 2:
    case 3:
    case 10:
        cx = k.pageWidth - ox - w - c + 2;
        break;
    case 5:
    case 8:
        cx = c + static_cast<long long>(a.axisPosition[0]);
        break;
    default:
        cx = a.axisEnd[0] - static_cast<long long>(w) - c + 2;
        break;
    }
    switch (ncor) {
    case 1:
    case 2:
        cy = k.pageHeight - oy - h - c + 2;
        break;
    case 3:
    case 4:
        cy = c - oy;
        break;
    case 9:
    case 10:
        cy = a.axisPosition[1] - a.axisLength[1] / 2 - h / 2 - oy;
        break;
    case 5:
    case 6:
        cy = a.axisPosition[1] - static_cast<long long>(h) - c + 2;
        break;
    default:
        cy = c + static_cast<long long>(a.axisEnd[1]);
        break;
    }
    x = bounded_position(cx);
    y = bounded_position(cy);
}

// Once legpat has been used, only the slots it set are drawn; before that, any slot from 1 to
// kLegendSlots is drawn.
bool slot_usable(const GlobalRecord *ctx, int line)
{
    const AxisFields &a = ctx->axes;
    if (line < 1 || line > kLegendSlots) return false;
    return a.legendPatternsSet == 0 || a.legendLineSet[line - 1] == '1';
}

// Attributes that the samples change, kept to be put back.
struct SavedAttributes {
    int colour, symbol_size, style, pattern_count, colour_count, shading, width;
    int pattern[10], colours[10];
};

// Captures the pen state that draw_sample changes, so restore_attributes can put it back after all
// samples.
SavedAttributes save_attributes(const GlobalRecord *ctx)
{
    const DeviceFields &d = ctx->device;
    const KernelFields &k = ctx->kernel;
    SavedAttributes s{};
    s.colour = d.currentColour;
    s.symbol_size = ctx->axes.symbolSize;
    s.style = d.lineStyle;
    s.pattern_count = d.linePatternCount;
    std::copy(d.linePattern, d.linePattern + 10, s.pattern);
    s.colour_count = k.lineColourCount;
    std::copy(k.lineColours, k.lineColours + 10, s.colours);
    s.shading = d.shadingPattern;
    s.width = k.lineWidth;
    return s;
}

// Counts outside 1..10 leave the current dash pattern as it is.
void set_dashes(GlobalRecord *ctx, const int *lengths, int count)
{
    if (count >= 1 && count <= 10) set_dash_pattern(ctx, lengths, count);
}

// A count of 0 resets the line colours only when some are set.
void set_dash_colours(GlobalRecord *ctx, const int *colours, int count)
{
    if (count >= 1 && count <= 10)
        linclr(colours, count);
    else if (count == 0 && ctx->kernel.lineColourCount != 0)
        linclr(colours, 0);
}

// The colour is set last, after the pattern and width calls; a style outside 0..7 is not written
// back.
void restore_attributes(GlobalRecord *ctx, const SavedAttributes &s)
{
    ctx->axes.symbolSize = s.symbol_size;
    if (s.style >= 0 && s.style <= 7) ctx->device.lineStyle = s.style;
    set_dashes(ctx, s.pattern, s.pattern_count);
    set_dash_colours(ctx, s.colours, s.colour_count);
    if (ctx->kernel.lineWidth != s.width) linwid(s.width);
    qqshdpat(ctx, s.shading);
    set_colour_if_changed(ctx, s.colour);
}

// A slot with a shading pattern draws only a filled box, sample wide and H tall, in line style 0,
// with no line or symbol. Otherwise the line runs through the middle of the text height, followed
// by the symbol at the sample's centre.
void draw_sample(GlobalRecord *ctx, const Layout &g, int line, int x, int y)
{
    AxisFields &a = ctx->axes;
    const int i = line - 1;
    qqsclr(ctx, a.legendColour[i]);
    if (a.legendPattern[i] != -1) {
        qqshdpat(ctx, a.legendPattern[i]);
        set_line_style(ctx, 0);
        const int xs[4] = {x, x + g.sample, x + g.sample, x};
        const int ys[4] = {y, y, y + g.H - 1, y + g.H - 1};
        areaf(xs, ys, 4);
        return;
    }
    const int mid = y + g.H / 2;
    if (a.legendLineStyle[i] >= 0) {
        if (a.legendLineStyle[i] <= 7) ctx->device.lineStyle = a.legendLineStyle[i];
        set_dashes(ctx, a.legendDashes[i] + 1, a.legendDashes[i][0]);
        set_dash_colours(ctx, a.legendLineColours[i] + 1, a.legendLineColours[i][0]);
        if (a.legendLineWidth[i] != ctx->kernel.lineWidth && a.legendLineWidth[i] >= 1 &&
            a.legendLineWidth[i] <= 32000)
            linwid(a.legendLineWidth[i]);
        const int passes = std::clamp(a.legendThickness[i], 1, 10000);
        // Thickness is drawn as parallel passes whose lineShift runs 0, 1, -1, 2, -2…; it is reset
        // to 0 afterwards.
        for (int p = 1; p <= passes; ++p) {
            a.lineShift = p % 2 == 0 ? p / 2 : -(p / 2);
            inityp(ctx);
            strtqq(ctx, x, mid);
            connqq(ctx, x + g.sample, mid);
        }
        a.lineShift = 0;
    }
    if (a.legendSymbol[i] >= 0 && g.symbol_size >= 1 &&
        symbol_number_valid(ctx, a.legendSymbol[i])) {
        if (a.legendMarkerColour[i] != -1) qqsclr(ctx, a.legendMarkerColour[i]);
        dsymbl(ctx, a.legendSymbol[i], x + g.sample / 2, mid);
    }
}

// Without legpat, warning 42 gives how many of the nlin lines slegnd never recorded. With legpat,
// warning 149 names each line it did not set. legsel entries beyond nlin also get warning 149.
void report_missing_lines(GlobalRecord *ctx, int nlin)
{
    AxisFields &a = ctx->axes;
    if (a.legendPatternsSet == 0) {
        if (a.legendSlotCount < nlin) warni1(ctx, 42, nlin - a.legendSlotCount);
    } else {
        qqserr(ctx, "Undefined legend line");
        for (int i = 1; i <= nlin; ++i)
            if (i > kLegendSlots || a.legendLineSet[i - 1] != '1') warni1(ctx, 149, i);
    }
    if (a.legendSelectCount > 0) {
        qqserr(ctx, "Undefined legend line by legsel");
        for (int i = 0; i < a.legendSelectCount; ++i)
            if (a.legendSelect[i] > nlin) warni1(ctx, 149, a.legendSelect[i]);
    }
}

// The steps run in order: warnings, then measurement, which also refreshes legendWidth and
// legendTitleWider, then position, background, frame, title, samples, texts, and finally the
// shield record.
void draw_legend(GlobalRecord *ctx, const char *cbuf, int ncor)
{
    AxisFields &a = ctx->axes;
    KernelFields &k = ctx->kernel;
    const int nlin = a.legendLineCount;
    report_missing_lines(ctx, nlin);
    const Layout g = measure_legend_width(ctx, cbuf, nlin);
    // legpos and frame take any int; bounded, the box sums below fit an int.
    int x = bounded_position(a.legendPosition[0]), y = bounded_position(a.legendPosition[1]);
    if (a.legendCornerMode == 1) corner_position(ctx, ncor, g.width, g.height, x, y);

    const bool shielded = ctx->device.autoShield[4] == 1;
    if (shielded) shield("legend", "delete");
    const int f = bounded_distance(a.frameThickness);
    int bx = x, by = y, bw = g.width, bh = g.height;
    // A frame of thickness f moves the inner box in by f - 1 and shrinks it by 2f: x 100 with f 3
    // and width 500 gives bx 102 and bw 494.
    if (f > 0) {
        bx = x + f - 1;
        by = y + f - 1;
        bw = g.width - 2 * f;
        bh = g.height - 2 * f;
    }
    // A background colour of -1 means no fill.
    if (a.legendBackground != -1 && bw > 0 && bh > 0)
        fill_rectangle(ctx, bx, by, bw, bh, a.legendBackground);
    if (f != 0) dframe(ctx, bx, by, bw, bh, f, 0.0);

    int cy = y + g.margin + (f > 0 ? f : 0);
    const int title_width = text_width(ctx, a.legendTitle);
    if (title_width > 0) {
        dtext(ctx, a.legendTitle, x + (g.width - title_width) / 2, cy, 0, g.H);
        cy += clamped_trunc((1.5 * ctx->text.lineSpacing * g.H));
    }
    int cx = x + g.margin + (f > 0 ? f : 0);
    // Centres the entries under a wider title using (PATT + 1) * H + legendWidth. With PATT 4, H
    // 30 and 710, that is 860; in a box 1000 wide, cx is x + 70.
    if (a.legendTitleWider == 1) {
        const double entries = (a.legendSpacing[kSpacePattern] + 1) * g.H + a.legendWidth;
        cx = x + (g.width - clamped_trunc((entries))) / 2;
    }

    const SavedAttributes saved = save_attributes(ctx);
    if (g.symbol_size >= 1) a.symbolSize = g.symbol_size;
    // A pattern spacing of about 0 leaves out all samples, but the texts still start sample + dist
    // to the right.
    if (std::fabs(a.legendSpacing[kSpacePattern]) > 0.001) {
        for (const Entry &e : g.entries) {
            if (!slot_usable(ctx, e.line)) continue;
            draw_sample(ctx, g, e.line, cx + g.col_x[static_cast<std::size_t>(e.col)],
                        cy + g.row_y[static_cast<std::size_t>(e.row)]);
        }
    }
    restore_attributes(ctx, saved);
    copy_field(k.routineName, "legend");

    // With legclr, each text takes its slot's colour; the colour in use before is set again
    // afterwards.
    const int colour = ctx->device.currentColour;
    for (const Entry &e : g.entries) {
        if (a.legendCurveColours == 1 && e.line <= kLegendSlots)
            qqsclr(ctx, a.legendColour[e.line - 1]);
        const int tx = cx + g.col_x[static_cast<std::size_t>(e.col)] + g.sample + g.dist;
        const int ty = cy + g.row_y[static_cast<std::size_t>(e.row)];
        // Piece j of an entry goes j text pitches below the row's top; empty pieces keep their
        // place but draw nothing.
        for (std::size_t j = 0; j < e.texts.size(); ++j) {
            if (e.texts[j].empty()) continue;
            const std::string text = e.texts[j].substr(0, kMaxLegendText);
            dtext(ctx, text.c_str(), tx, ty + static_cast<int>(j) * g.text_pitch, 0, g.H);
        }
    }
    set_colour_if_changed(ctx, colour);
    copy_field(k.routineName, "legend");

    // Records the inner box as a shield area with source 5, then resets the source to 0.
    if (shielded) {
        set_shield_source(ctx, 5);
        shlrec(bx, by, bw, bh);
        set_shield_source(ctx, 0);
        copy_field(k.routineName, "legend");
    }
}

// Setters that need legini first; warning 15 and null otherwise.
GlobalRecord *legend_setter(const char *name)
{
    GlobalRecord *ctx = chkini(name);
    if (ctx->axes.legendActive != 1) {
        warnin(ctx, 15);
        return nullptr;
    }
    return ctx;
}

// Legend routines with a level check that also need legini.
GlobalRecord *legend_routine(int lo, int hi, const char *name)
{
    GlobalRecord *ctx = jqqlev(lo, hi, name);
    if (ctx == nullptr) return nullptr;
    if (ctx->axes.legendActive != 1) {
        warnin(ctx, 15);
        return nullptr;
    }
    return ctx;
}

} // namespace

// Plotting routines call this with their legend line n to record the pen state in slot n. For n 1
// with automatic shielding, the largest extent leglin measured is recorded as a shield.
// routineName is kept across the shield calls and copied back.
void slegnd(GlobalRecord *ctx, int n)
{
    AxisFields &a = ctx->axes;
    if (n == 1 && ctx->device.autoShield[4] == 1) {
        int x = a.legendPosition[0], y = a.legendPosition[1];
        if (a.legendCornerMode != 0) {
            const double margin = a.legendSpacing[kSpaceMargin] * ctx->text.charHeight;
            x = clamped_trunc((a.axisEnd[0] - a.legendMaxExtent[0] - margin));
            y = clamped_trunc((margin + a.axisEnd[1]));
        }
        char routine[9];
        std::memcpy(routine, ctx->kernel.routineName, sizeof routine);
        set_shield_source(ctx, 5);
        shlrec(x, y, a.legendMaxExtent[0], a.legendMaxExtent[1]);
        set_shield_source(ctx, 0);
        std::memcpy(ctx->kernel.routineName, routine, sizeof routine);
    }
    // After legpat, slegnd records nothing and does not raise the slot count; the shield record
    // above still happens.
    if (a.legendPatternsSet == 1) return;
    if (n >= 1 && n <= kLegendSlots) {
        const DeviceFields &d = ctx->device;
        const KernelFields &k = ctx->kernel;
        const int i = n - 1;
        // A negative marker step records no line; any nonzero step records the marker symbol, and
        // a step of 0 records none.
        if (a.markerStep < 0) {
            a.legendLineStyle[i] = -1;
        } else {
            a.legendLineStyle[i] = d.lineStyle;
            const int dashes = std::clamp(d.linePatternCount, 0, 10);
            a.legendDashes[i][0] = dashes;
            std::copy(d.linePattern, d.linePattern + dashes, a.legendDashes[i] + 1);
            const int colours = std::clamp(k.lineColourCount, 0, 10);
            a.legendLineColours[i][0] = colours;
            std::copy(k.lineColours, k.lineColours + colours, a.legendLineColours[i] + 1);
        }
        a.legendSymbol[i] = a.markerStep != 0 ? a.markerSymbol : -1;
        a.legendThickness[i] = a.curveThickness;
        a.legendLineWidth[i] = k.lineWidth;
        a.legendColour[i] = d.currentColour;
        a.legendMarkerColour[i] = a.markerColour;
        // The shading pattern is recorded only for area curves; -1 makes draw_sample draw a line
        // sample.
        a.legendPattern[i] = a.areaCurve == 1 ? d.shadingPattern : -1;
    }
    // The count grows to n even beyond kLegendSlots, so report_missing_lines counts only lines
    // never recorded.
    if (a.legendSlotCount < n) a.legendSlotCount = n;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void legini(char *cbuf, int nlin, int nmaxln)
{
    GlobalRecord *ctx = jqqlev(1, 3, "legini");
    if (ctx == nullptr) return;
    if (jqqval(ctx, nlin, 1, kLegendSlots) != 0 || jqqval(ctx, nmaxln, 1, 256) != 0) return;
    if (cbuf == nullptr) return;
    std::memset(cbuf, ' ', static_cast<std::size_t>(nlin) * nmaxln);
    cbuf[0] = '\0';
    // The layout, selection, background, curve colours and multi-line mode are not reset here;
    // legtyp is refused after this call.
    AxisFields &a = ctx->axes;
    a.legendLineCount = nlin;
    a.legendLineLength = nmaxln;
    a.legendActive = 1;
    a.legendWidth = 0;
    a.legendMaxExtent[0] = a.legendMaxExtent[1] = 0;
    const double spacings[6] = {4.0, 0.5, 1.0, 0.800000011920929, 2.0, 1.0};
    std::copy(spacings, spacings + 6, a.legendSpacing);
    a.legendCornerMode = 1;
    copy_field(a.legendTitle, "Legende");
    std::memset(a.legendLineSet, ' ', kLegendSlots);
    a.legendLineSet[kLegendSlots] = '\0';
    a.legendPatternsSet = 0;
    a.legendTitleWider = 0;
    a.legendTableCount = 3;
    a.legendTableDir = 0;
}

// Trailing blanks are dropped before the length check. A text longer than nmaxln gets warning 16
// and leaves the buffer untouched; a shorter one is padded with blanks.
KAVRIX_API void leglin(char *cbuf, const char *text, int n)
{
    GlobalRecord *ctx = legend_routine(1, 3, "leglin");
    if (ctx == nullptr) return;
    AxisFields &a = ctx->axes;
    if (jqqval(ctx, n, 1, a.legendLineCount) != 0) return;
    if (cbuf == nullptr || text == nullptr) return;
    std::size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') --length;
    if (length > static_cast<std::size_t>(a.legendLineLength)) {
        warnc1(ctx, 16, text);
        return;
    }
    char *line = cbuf + static_cast<std::size_t>(n - 1) * a.legendLineLength;
    std::memset(line, ' ', static_cast<std::size_t>(a.legendLineLength));
    std::memcpy(line, text, length);
    // Measures only the first n lines. The recorded maximum extents only grow, and slegnd uses
    // them for the shield.
    const Layout g = measure_legend_width(ctx, cbuf, n);
    a.legendMaxExtent[0] = std::max(a.legendMaxExtent[0], g.width);
    a.legendMaxExtent[1] = std::max(a.legendMaxExtent[1], g.height);
}

// ncor is checked only in corner mode; after legpos it is ignored.
KAVRIX_API void legend(const char *cbuf, int ncor)
{
    GlobalRecord *ctx = legend_routine(2, 3, "legend");
    if (ctx == nullptr) return;
    if (ctx->axes.legendCornerMode == 1 && jqqval(ctx, ncor, 1, 10) != 0) return;
    KernelFields &k = ctx->kernel;
    // Raised around the drawing, so the plot-coordinate routines called inside take the computed
    // positions as they are.
    k.internalCoordinates = 1;
    draw_legend(ctx, cbuf, ncor);
    k.internalCoordinates = 0;
}

KAVRIX_API int nxlegn(const char *cbuf)
{
    GlobalRecord *ctx = legend_routine(1, 3, "nxlegn");
    if (ctx == nullptr) return 0;
    return measure_legend_width(ctx, cbuf, ctx->axes.legendLineCount).width;
}

// Uses measure_legend, so unlike nxlegn it leaves legendWidth and legendTitleWider unchanged.
KAVRIX_API int nylegn(const char *cbuf)
{
    GlobalRecord *ctx = legend_routine(1, 3, "nylegn");
    if (ctx == nullptr) return 0;
    return measure_legend(ctx, cbuf, ctx->axes.legendLineCount).height;
}

KAVRIX_API void legtit(const char *title)
{
    GlobalRecord *ctx = legend_setter("legtit");
    if (ctx == nullptr) return;
    char text[81] = {};
    // The title is cut to 80 characters.
    if (title != nullptr) qqscpy(text, title, 80);
    copy_field(ctx->axes.legendTitle, text);
}

KAVRIX_API void legpos(int nx, int ny)
{
    GlobalRecord *ctx = legend_setter("legpos");
    if (ctx == nullptr) return;
    ctx->axes.legendPosition[0] = nx;
    // The Y passes jqqyvl; legpos also ends corner mode.
    ctx->axes.legendPosition[1] = jqqyvl(ctx, ny);
    ctx->axes.legendCornerMode = 0;
}

KAVRIX_API void legopt(double patt, double marg, double line)
{
    GlobalRecord *ctx = legend_setter("legopt");
    if (ctx == nullptr) return;
    // Written as !(x > 0) so that NaN is rejected too. The pattern spacing may be 0, while the
    // margin and line spacing must be positive; negative (absolute) values come only through
    // legval.
    if (!(patt >= 0) || !(marg > 0) || !(line > 0) || !std::isfinite(patt) ||
        !std::isfinite(marg) || !std::isfinite(line)) {
        warnin(ctx, 2);
        return;
    }
    ctx->axes.legendSpacing[kSpacePattern] = patt;
    ctx->axes.legendSpacing[kSpaceMargin] = marg;
    ctx->axes.legendSpacing[kSpaceLine] = line;
}

KAVRIX_API void legval(double value, const char *key)
{
    GlobalRecord *ctx = legend_setter("legval");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "PATT+MARG+LINE+SYMB+HSPA+DIST", 6, key);
    if (k == 0 || check_finite(ctx, value) != 0) return;
    ctx->axes.legendSpacing[k - 1] = value;
}

KAVRIX_API void legtyp(const char *type)
{
    GlobalRecord *ctx = chkini("legtyp");
    if (ctx->axes.legendActive == 1) {
        qqserr(ctx, "legtyp must be called before legini");
        warnin(ctx, 182);
        return;
    }
    const int k = jqqind(ctx, "VERT+HORI+TABL", 3, type);
    // VERT gives 0, HORI 1 and TABL 2, the values measure_legend tests.
    if (k != 0) ctx->axes.legendLayout = k - 1;
}

KAVRIX_API void legtbl(int n, const char *dir)
{
    GlobalRecord *ctx = legend_setter("legtbl");
    if (ctx == nullptr) return;
    if (jqqval(ctx, n, 1, -1) != 0) return;
    // VERT gives 0 (fill by columns) and HORI gives 1 (fill by rows).
    const int k = jqqind(ctx, "VERT+HORI", 2, dir);
    if (k == 0) return;
    ctx->axes.legendTableCount = n;
    ctx->axes.legendTableDir = k - 1;
}

KAVRIX_API void legsel(const int *list, int n)
{
    GlobalRecord *ctx = chkini("legsel");
    // n runs from -1 to 30; -1 selects every line, and 0 selects none.
    if (jqqval(ctx, n, -1, 30) != 0) return;
    if (n > 0 && list == nullptr) return;
    // A non-positive entry rejects the whole list and leaves the previous selection.
    for (int i = 0; i < n; ++i) {
        if (list[i] <= 0) {
            warni1(ctx, 2, list[i]);
            return;
        }
    }
    AxisFields &a = ctx->axes;
    for (int i = 0; i < n; ++i) a.legendSelect[i] = list[i];
    a.legendSelectCount = n;
}

KAVRIX_API void legpat(int ltype, int nthk, int nsym, int ncol, int npat, int ilin)
{
    GlobalRecord *ctx = legend_setter("legpat");
    if (ctx == nullptr) return;
    const int bad = jqqval(ctx, ltype, -1, 7) + jqqval(ctx, nthk, 1, -1) +
                    jqqval(ctx, nsym, -1, 23) + jqqval(ctx, ncol, -1, -2) +
                    jqqval(ctx, ilin, 1, kLegendSlots);
    if (bad != 0) return;
    AxisFields &a = ctx->axes;
    DeviceFields &d = ctx->device;
    const int i = ilin - 1;
    // Marks legpat mode, so slegnd stops recording and only the slots set here are drawn.
    a.legendPatternsSet = 1;
    a.legendLineSet[i] = '1';
    a.legendLineStyle[i] = ltype;
    a.legendDashes[i][0] = 0;
    a.legendLineColours[i][0] = 0;
    if (ltype >= 0) {
        // The dash lengths of the style in the current unit: set it for a
        // moment and put the pen's pattern back.
        const int style = d.lineStyle, count = d.linePatternCount;
        int pattern[10];
        std::copy(d.linePattern, d.linePattern + 10, pattern);
        // Sets the style only to read its dash lengths, then writes lineStyle back and reapplies
        // the saved pattern.
        set_line_style(ctx, ltype);
        a.legendDashes[i][0] = d.linePatternCount;
        std::copy(d.linePattern, d.linePattern + d.linePatternCount, a.legendDashes[i] + 1);
        d.lineStyle = style;
        set_dashes(ctx, pattern, count);
        const int colours = std::clamp(ctx->kernel.lineColourCount, 0, 10);
        a.legendLineColours[i][0] = colours;
        std::copy(ctx->kernel.lineColours, ctx->kernel.lineColours + colours,
                  a.legendLineColours[i] + 1);
    }
    a.legendSymbol[i] = nsym;
    a.legendThickness[i] = 1;
    a.legendLineWidth[i] = nthk;
    a.legendMarkerColour[i] = a.markerColour;
    // An ncol of -1 takes the colour in use now.
    a.legendColour[i] = ncol == -1 ? d.currentColour : ncol;
    a.legendPattern[i] = npat;
}

KAVRIX_API void legbgd(int colour)
{
    GlobalRecord *ctx = chkini("legbgd");
    ctx->axes.legendBackground = colour;
}

KAVRIX_API void legclr(void)
{
    GlobalRecord *ctx = chkini("legclr");
    ctx->axes.legendCurveColours = 1;
}

KAVRIX_API void mixleg(void)
{
    GlobalRecord *ctx = chkini("mixleg");
    ctx->axes.legendMultiLine = 1;
}

} // extern "C"
