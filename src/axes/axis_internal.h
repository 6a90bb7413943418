// Internal helpers of the axis drawing: the calendar of date axes, the
// choice of drawn label indices, the text modes labels are drawn in and the
// place of the colour bar of graf3.
#pragma once
#ifndef KAVRIX_BUILDING
#error "axis_internal.h is internal to the Kavrix library"
#endif

#include <cstdint>

namespace kavrix {

struct GlobalRecord;
struct TextFields;
struct AxisFields;

// Characters of one axis label text, with its end.
inline constexpr int kLabelLength = 81;

// The single-precision 1e-4 of tick, label and circle counts.
inline constexpr double kCountTolerance = 9.999999747378752e-05;

// Days from 1 March of the year 0 in the proleptic Gregorian calendar.
std::int64_t days_from_civil(std::int64_t day, std::int64_t month, std::int64_t year);

// Day, month and year of a day number counted from the base date; false
// without a base date or outside the years 0 .. 999999.
bool date_of_day(const TextFields &t, std::int64_t n, int &day, int &month, int &year);

// Calendar steps of date axes, kind 1 months, 2 quarters, 3 half years,
// 4 years, 5 two months, 6 two years, 7 four years: the number of whole
// steps from x0 towards x1, and the day number i steps from x0.
int jqqnlb(const GlobalRecord *ctx, double x0, double x1, int kind);
double qqxlab(const GlobalRecord *ctx, double x0, double x1, int i, int kind);
// Approximate length in days of one calendar step of kind.
double calendar_period(int kind);

// The label indices drawn for n label intervals under axisEnds ends.
void endpar(int n, int ends, int &first, int &last, int &inc);

// Whether axis i (0..2) is a date axis with a calendar label step.
bool calendar_axis(const AxisFields &a, int i);

// Tick indices first..last of an axis.
struct TickRange {
    long long first = 0, last = -1;
};
// The tick range first..last; false after warning 155 when it is too long
// or beyond the exactly counted integers.
bool tick_range(GlobalRecord *ctx, double first, double last, TickRange &range);

// Whether the labels of axis i are powers of ten.
bool exponent_mode(const AxisFields &a, int i, int scaling);
// Number of label intervals from the first label org to the end e, -1 when
// there would be too many.
double label_count(GlobalRecord *ctx, double e, double org, double step, int i);
// label_count for an axis that draws its labels: too many (a step tiny
// against the range, or a first label far outside it) give warning 155 as
// well. Only such an axis warns: the axis system itself opens with any
// scaling.
double drawn_label_count(GlobalRecord *ctx, double e, double org, double step, int i);
// The value of label k.
double label_value(GlobalRecord *ctx, double org, double e, double step, int k, int i);
// The label text of index k (of count), false when the label is skipped;
// v becomes 0 where tiny exponent labels are shown as 0.
bool label_text(GlobalRecord *ctx, double &v, double step, int k, int count, int scaling, int i,
                char *text);

// Sets one part colour (line, ticks, labels, name) for the duration of a
// part; -1 keeps the current colour.
class PartColour {
public:
    PartColour(GlobalRecord *ctx, int colour);
    ~PartColour();
    PartColour(const PartColour &) = delete;
    PartColour &operator=(const PartColour &) = delete;

private:
    GlobalRecord *ctx_;
    int before_;
    bool active_;
};

// A tick line; every second one is drawn from its far end, so that a pen
// plotter moves less.
void draw_tick_line(GlobalRecord *ctx, int x1, int y1, int x2, int y2);

// The name of axis 1 (X) or 2 (Y) beside an axis of length n from (px, py),
// label side 0 or 1, beyond labels of extent w, in the name height.
void draw_axis_name(GlobalRecord *ctx, const char *name, int n, int side, int px, int py, int w,
                    int axis);

// The text settings labels change while they are drawn or measured; the
// destructor puts the user's settings back.
class LabelTextModes {
public:
    // Switches the modes axis (1..3) needs for labels; exponent tells
    // whether the labels are powers of ten.
    LabelTextModes(GlobalRecord *ctx, int axis, bool exponent);
    ~LabelTextModes();
    LabelTextModes(const LabelTextModes &) = delete;
    LabelTextModes &operator=(const LabelTextModes &) = delete;

private:
    GlobalRecord *ctx_;
    int controlCharsOn_, texMode_, mixedAlphabetsOn_, mixAlphabet_, mixShiftIn_, mixShiftOut_;
    int specialCharShift_, shiftChars_[8];
};

// Where graf3 puts its colour bar: the lower left corner (x, y) of the
// strip, which runs to the right when horizontal and upwards otherwise, and
// the side of its axis as colbar takes it (the side away from the axis
// system: 0 below or right, 1 above or left).
struct ColourBarPlace {
    int x, y;
    bool horizontal;
    int side;
};
ColourBarPlace graf3_bar_place(GlobalRecord *ctx);

} // namespace kavrix
