// The pieces filled contours cut from a cell crossed by one level and from
// a triangle crossed by several: together they cover the cell or triangle
// exactly, and each lies in the band it is filled for.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "contour/filled_bands.h"
#include "contour/filled_cells.h"

namespace kavrix {
namespace {

double piece_area(const GridPoint *p, int n)
{
    double twice = 0;
    for (int i = 0; i < n; ++i)
        twice += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return std::fabs(twice) / 2;
}

// Every pattern of low and high corners of the unit cell, with values that
// put the centre on either side: the pieces cover the cell, each one on its
// side of the level (its corners' values at most, or at least, the level).
TEST(FilledPiecesTest, CellPiecesCoverTheCellOnTheirSideOfTheLevel)
{
    const double level = 0.5;
    const GridPoint corner[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double lows[2] = {0.0, 0.45}, highs[2] = {0.55, 1.0};
    int centresHigh = 0;
    for (int pattern = 1; pattern < 15; ++pattern) {
        for (int strength = 0; strength < 4; ++strength) {
            GridPoint c[4];
            int bands[4];
            for (int k = 0; k < 4; ++k) {
                const bool high = (pattern >> k & 1) != 0;
                c[k] = corner[k];
                c[k].z = high ? highs[strength & 1] : lows[strength >> 1];
                bands[k] = high ? 1 : 0;
            }
            SCOPED_TRACE("pattern " + std::to_string(pattern) + " strength " + std::to_string(strength));
            CellPiece pieces[8];
            const int n = cut_cell_by_level(c, bands, 0, level, pieces);
            double area = 0;
            for (int i = 0; i < n; ++i) {
                area += piece_area(pieces[i].p, pieces[i].n);
                for (int k = 0; k < pieces[i].n; ++k) {
                    const GridPoint &p = pieces[i].p[k];
                    EXPECT_TRUE(p.x >= -1e-12 && p.x <= 1 + 1e-12 && p.y >= -1e-12 && p.y <= 1 + 1e-12);
                    if (pieces[i].upper) {
                        EXPECT_GE(p.z, level - 1e-12);
                    } else {
                        EXPECT_LE(p.z, level + 1e-12);
                    }
                }
            }
            EXPECT_NEAR(area, 1.0, 1e-12);
            centresHigh += (c[0].z + c[1].z + c[2].z + c[3].z) / 4 > level ? 1 : 0;
        }
    }
    EXPECT_GT(centresHigh, 10); // both sides of the saddles were seen
    EXPECT_LT(centresHigh, 46);
}

TEST(FilledPiecesTest, TrianglesAreCutAlongEveryLevel)
{
    const GridPoint t[3] = {{0, 0, 0}, {4, 0, 1}, {0, 3, 2}};
    struct Case {
        const char *what;
        double z[3];
        double levels[3];
        int nlev;
        int pieces;
    } cases[] = {
        {"two levels through the triangle", {0, 1, 2}, {0.5, 1.5}, 2, 7},
        {"a level through a corner", {0, 1, 2}, {1}, 1, 2},
        {"a level touching one corner", {1, 2, 3}, {1}, 1, 1},
        {"levels beside the triangle", {1, 2, 3}, {-1, 5}, 2, 1},
        {"a corner on each of three levels", {0, 1, 2}, {0, 1, 2}, 3, 2},
    };
    TrianglePiece pieces[kTrianglePieces];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GridPoint corners[3] = {t[0], t[1], t[2]};
        for (int k = 0; k < 3; ++k) corners[k].z = c.z[k];
        const int n = cut_triangle_by_levels(corners, c.levels, c.nlev, pieces);
        EXPECT_EQ(n, c.pieces);
        double area = 0;
        for (int i = 0; i < n; ++i) {
            area += piece_area(pieces[i].p, 3);
            // No level passes between a piece's corners.
            const int band = qqLevIndex((pieces[i].p[0].z + pieces[i].p[1].z + pieces[i].p[2].z) / 3,
                                        c.levels, c.nlev);
            for (const GridPoint &p : pieces[i].p) {
                if (band > 0) {
                    EXPECT_GE(p.z, c.levels[band - 1]);
                }
                if (band < c.nlev) {
                    EXPECT_LE(p.z, c.levels[band]);
                }
            }
        }
        EXPECT_NEAR(area, 6.0, 1e-12);
    }
}

// Many levels through one triangle: the list stops growing at its size
// and still covers the triangle.
TEST(FilledPiecesTest, ATriangleNeedingTooManyPiecesIsCutAsFarAsTheListAllows)
{
    const GridPoint t[3] = {{0, 0, 0}, {4, 0, 100}, {0, 3, 50}};
    double levels[99];
    for (int k = 0; k < 99; ++k) levels[k] = k + 0.5;
    TrianglePiece pieces[kTrianglePieces];
    const int n = cut_triangle_by_levels(t, levels, 99, pieces);
    EXPECT_LE(n, kTrianglePieces);
    double area = 0;
    for (int i = 0; i < n; ++i) area += piece_area(pieces[i].p, 3);
    EXPECT_NEAR(area, 6.0, 1e-9);
}

TEST(FilledPiecesTest, BandOfAValue)
{
    const double levels[3] = {1, 2, 3};
    EXPECT_EQ(qqLevIndex(0.5, levels, 3), 0);
    EXPECT_EQ(qqLevIndex(1, levels, 3), 0); // on a level: the band below
    EXPECT_EQ(qqLevIndex(1.5, levels, 3), 1);
    EXPECT_EQ(qqLevIndex(3, levels, 3), 2);
    EXPECT_EQ(qqLevIndex(3.5, levels, 3), 3);
    EXPECT_EQ(qqLevIndex(NAN, levels, 3), 0);
}

} // namespace
} // namespace kavrix
