// The table of shielded regions as the shielding files read it.
//
// A record is a sequence of 32-bit words: the code word (shape x 100 +
// source x 10 + hidden flag), the identifier, then the geometry in plot
// units with the origin shift, angles in milliradians:
//
//   1 rectangle          x1 y1 x2 y2 (inclusive corners)            6 words
//   2 rotated rectangle  x1 y1 x2 y2 of the unturned box, angle     7 words
//   3 circle             cx cy r                                    5 words
//   4 ellipse            cx cy a b angle                            7 words
//   5 pie sector         cx cy r start end (start <= end)           7 words
//   6 polygon            n x1 y1 ... xn yn                          2n + 3 words
//
// The rotated shapes turn counter-clockwise on the page about their first
// corner or centre: a page offset (x, y) from it lies in the unturned shape
// at (cos a x - sin a y, sin a x + cos a y).
#pragma once
#ifndef KAVRIX_BUILDING
#error "shield_regions.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;

enum ShieldShape {
    kShieldRectangle = 1,
    kShieldRotatedRectangle = 2,
    kShieldCircle = 3,
    kShieldEllipse = 4,
    kShieldPie = 5,
    kShieldPolygon = 6,
};

// Words of a record of shape whose polygon has n points.
int shield_record_words(int shape, int n);

// Shape, source and hidden flag of the record starting at word i.
inline int shield_shape(const int *table, int i) { return table[i] / 100; }
inline int shield_source(const int *table, int i) { return table[i] / 10 % 10; }
inline bool shield_hidden(const int *table, int i) { return table[i] % 10 == 1; }

// Words of the record starting at word i of the table.
inline int shield_record_length(const int *table, int i)
{
    const int shape = shield_shape(table, i);
    return shield_record_words(shape, shape == kShieldPolygon ? table[i + 2] : 0);
}

// Intersection of the lines through (x1[0], y1[0])-(x1[1], y1[1]) and
// (x2[0], y2[0])-(x2[1], y2[1]); false when both are vertical or their slopes
// differ by less than 0.001.
bool qqcut2(const double *x1, const double *y1, const double *x2, const double *y2, double &x,
            double &y);

// Intersection of the lines through (x1, y1) and (x2, y2) with the angles a1
// and a2 (radians, counter-clockwise on the page); false when the angles
// differ by less than 0.001 or both lines are vertical.
bool qqcut1(double x1, double y1, double x2, double y2, double a1, double a2, double &x,
            double &y);

} // namespace kavrix
