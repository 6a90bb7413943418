// Internal helpers of the axis drawing: the calendar of date axes, the
// choice of drawn label indices and the text modes labels are drawn in.
#pragma once
#ifndef KAVRIX_BUILDING
#error "axis_internal.h is internal to the Kavrix library"
#endif

#include <cstdint>

namespace kavrix {

struct GlobalRecord;
struct TextFields;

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

} // namespace kavrix
