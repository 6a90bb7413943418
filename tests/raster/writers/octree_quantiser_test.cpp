// The octree quantiser: exact palettes for few colours, reduction of the
// most recent deepest node, near colours for many, and a page of one colour
// too large for 32-bit sums.

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "raster/writers/octree_quantiser.h"

namespace kavrix {
namespace {

struct Quantised {
    int status;
    std::vector<std::uint8_t> indices;
    std::uint8_t red[256], green[256], blue[256];
};

Quantised quantise(const std::vector<std::uint8_t> &rgb, int width, int height)
{
    Quantised q{};
    q.indices.assign(static_cast<std::size_t>(width) * height, 0);
    q.status = qqquant(rgb.data(), width, height, q.indices.data(), q.red, q.green, q.blue);
    return q;
}

// The colour a pixel gets through its palette entry.
std::vector<std::uint8_t> colour_of(const Quantised &q, std::size_t i)
{
    const std::uint8_t k = q.indices[i];
    return {q.red[k], q.green[k], q.blue[k]};
}

TEST(OctreeQuantiserTest, AtMost256ColoursKeepTheirValues)
{
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 256; ++i) {
        // Scattered over the cube, each colour on two pixels.
        const std::uint8_t c[3] = {static_cast<std::uint8_t>(i * 37),
                                   static_cast<std::uint8_t>(i * 91 + 3),
                                   static_cast<std::uint8_t>(255 - i)};
        for (int twice = 0; twice < 2; ++twice) rgb.insert(rgb.end(), c, c + 3);
    }
    const Quantised q = quantise(rgb, 32, 16);
    ASSERT_EQ(q.status, 0);
    for (std::size_t i = 0; i < q.indices.size(); ++i)
        ASSERT_EQ(colour_of(q, i),
                  std::vector<std::uint8_t>(rgb.begin() + 3 * i, rgb.begin() + 3 * i + 3))
            << "pixel " << i;
}

// Reds 0..255 fill 128 nodes of level 7 with two leaves each; a 257th
// colour folds the most recently made of them, (254, 255), into one leaf of
// their mean.
TEST(OctreeQuantiserTest, TheMostRecentDeepestNodeIsReducedFirst)
{
    std::vector<std::uint8_t> rgb;
    for (int r = 0; r < 256; ++r) rgb.insert(rgb.end(), {static_cast<std::uint8_t>(r), 0, 0});
    rgb.insert(rgb.end(), {0, 0, 1});
    const Quantised q = quantise(rgb, 257, 1);
    ASSERT_EQ(q.status, 0);
    EXPECT_EQ(colour_of(q, 254), (std::vector<std::uint8_t>{254, 0, 0}));
    EXPECT_EQ(colour_of(q, 255), (std::vector<std::uint8_t>{254, 0, 0}));
    EXPECT_EQ(q.indices[254], q.indices[255]);
    EXPECT_EQ(colour_of(q, 253), (std::vector<std::uint8_t>{253, 0, 0}));
    EXPECT_EQ(colour_of(q, 256), (std::vector<std::uint8_t>{0, 0, 1}));
}

TEST(OctreeQuantiserTest, ManyColoursGetNearPaletteEntries)
{
    std::vector<std::uint8_t> rgb;
    for (int r = 0; r < 16; ++r)
        for (int g = 0; g < 16; ++g)
            for (int b = 0; b < 16; ++b)
                rgb.insert(rgb.end(),
                           {static_cast<std::uint8_t>(17 * r), static_cast<std::uint8_t>(17 * g),
                            static_cast<std::uint8_t>(17 * b)});
    const Quantised q = quantise(rgb, 64, 64);
    ASSERT_EQ(q.status, 0);
    int worst = 0;
    for (std::size_t i = 0; i < q.indices.size(); ++i) {
        const std::vector<std::uint8_t> got = colour_of(q, i);
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - rgb[3 * i + c]));
    }
    // Every leaf stands for a cube of at most 64 values a side, and the
    // reduction leaves many of them.
    EXPECT_LT(worst, 64);
    EXPECT_GT(std::set<std::uint8_t>(q.indices.begin(), q.indices.end()).size(), 100u);
}

// 3000 x 3000 pixels of one colour: 9 million times 255 overflows a 32-bit
// sum, which would turn the page's colour into another.
TEST(OctreeQuantiserTest, APageOfOneColourKeepsItsColour)
{
    constexpr int kSide = 3000;
    std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(kSide) * kSide);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 255;
        rgb[i + 1] = 200;
        rgb[i + 2] = 7;
    }
    const Quantised q = quantise(rgb, kSide, kSide);
    ASSERT_EQ(q.status, 0);
    EXPECT_EQ(colour_of(q, 0), (std::vector<std::uint8_t>{255, 200, 7}));
    EXPECT_EQ(colour_of(q, q.indices.size() - 1), (std::vector<std::uint8_t>{255, 200, 7}));

    // Beyond unsigned 32 bits too.
    Octree tree;
    ASSERT_TRUE(start_octree(tree));
    qqoctadd(tree, 255, 200, 7, std::uint64_t{1} << 33);
    std::uint8_t r[256], g[256], b[256];
    qqoctvlt(tree, r, g, b);
    EXPECT_EQ(r[0], 255);
    EXPECT_EQ(g[0], 200);
    EXPECT_EQ(b[0], 7);
}

TEST(OctreeQuantiserTest, ColoursOffTheTreeMapToEntryZero)
{
    Octree tree;
    ASSERT_TRUE(start_octree(tree));
    qqoctadd(tree, 10, 20, 30, 1);
    std::uint8_t r[256], g[256], b[256];
    EXPECT_EQ(qqoctvlt(tree, r, g, b), 1);
    EXPECT_EQ(qqoctclr(tree, 10, 20, 30), 0);
    EXPECT_EQ(qqoctclr(tree, 200, 20, 30), 0); // no path: entry 0
    EXPECT_EQ(r[1], 0);                        // entries beyond the leaves are black
    qqoctdel(tree);
    EXPECT_EQ(qqoctclr(tree, 10, 20, 30), 0);
}

} // namespace
} // namespace kavrix
