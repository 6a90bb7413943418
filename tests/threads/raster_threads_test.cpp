// Two threads write PNG files at once, each from its own record and raster,
// once through the raster routines and once as whole plots through the
// public routines: the files are valid and hold the same bytes as the one a
// single thread writes of the same picture.

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "support/real_readers.h"
#include "threads_fixture.h"

namespace kavrix {
namespace {

class RasterThreadsTest : public test::ThreadsTest<4> {};

// Draws a picture with lines, a polygon and a disc into a fresh raster of
// the calling thread's record and writes it as name.
void draw_and_write(bool rgba, const std::string &name)
{
    GlobalRecord *ctx = jqqlev(0, 3, "worker");
    ctx->kernel.messageUnit = 0;
    int w = 400, h = 300;
    ASSERT_EQ(qqvini(ctx, 2969, 2099, w, h, 1, 0, rgba ? 1 : 0), 0);
    int table[256];
    for (int i = 0; i < 256; ++i) table[i] = (i << 16) | ((255 - i) << 8) | (i * 7 & 0xFF);
    std::copy(table, table + 256, ctx->raster.colourTable);
    qqvvlt(ctx, 1, table);
    ctx->kernel.level = 1;
    ctx->device.deviceCode = 604;
    ctx->raster.rasterFormat = rgba ? 1 : 0;
    for (int i = 0; i < 200; ++i) {
        qqvclr(ctx, i % 256);
        qqwwid(ctx, 26, 1 + i % 7, 1);
        qqvdrw(ctx, (i * 37) % 400, (i * 11) % 300, 3);
        qqvdrw(ctx, (i * 53) % 400, (i * 29) % 300, 2);
    }
    const double px[] = {10, 390, 200, 50}, py[] = {20, 40, 290, 200};
    qqvclr(ctx, 0x01336699);
    (void)qqvpol(ctx, px, py, 4);
    qqvcircf(ctx->screen.screenState, 200, 150, 60, 0);
    rpng(name.c_str());
    qqvfin(ctx);
    ctx->kernel.level = 0;
    delglb(); // gives the thread's slot back
}

// A whole plot on the PNG device: lines of several widths, caps and colours,
// written by kavfin as name.
void plot_png(const char *format, const std::string &name)
{
    imgfmt(format);
    metafl("PNG");
    setfil(name.c_str());
    filmod("DELETE");
    kavini();
    errmod("ALL", "OFF");
    for (int i = 0; i < 60; ++i) {
        setclr(1 + (i * 37) % 254);
        linwid(1 + 5 * (i % 4));
        lncap(i % 3 == 0 ? "ROUND" : "LONG");
        line((i * 97) % 2969, (i * 41) % 2099, (i * 53) % 2969, (i * 89) % 2099);
    }
    color("WHITE");
    pagera();
    kavfin();
    delglb();
}

TEST_F(RasterThreadsTest, ParallelPlotsWriteTheFilesOfOneThread)
{
    for (const char *format : {"IND", "RGB"}) {
        SCOPED_TRACE(format);
        const std::string tag = format;
        std::thread single([&] { plot_png(format, tag + "_plot_single.png"); });
        single.join();
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back(
                [&, t] { plot_png(format, tag + "_plot_" + std::to_string(t) + ".png"); });
        for (auto &thread : threads) thread.join();

        const std::string expected = read_file(tag + "_plot_single.png");
        ASSERT_FALSE(expected.empty());
        for (int t = 0; t < 2; ++t) {
            const std::string name = tag + "_plot_" + std::to_string(t) + ".png";
            EXPECT_EQ(read_file(name), expected) << name;
        }
        const test::PngCheck check = test::run_pngcheck(tag + "_plot_single.png");
        EXPECT_TRUE(check.ok) << check.output;
        // The white page border runs along the top row.
        const test::DecodedImage image = test::decode_png(tag + "_plot_single.png");
        ASSERT_TRUE(image.error.empty()) << image.error;
        EXPECT_EQ(image.pixel(400, 0)[0], 255);
        EXPECT_EQ(image.pixel(400, 0)[2], 255);
    }
}

TEST_F(RasterThreadsTest, ParallelPngFilesMatchOneThread)
{
    for (const bool rgba : {false, true}) {
        SCOPED_TRACE(rgba ? "RGBA" : "index");
        const std::string tag = rgba ? "rgb" : "ind";
        std::thread single([&] { draw_and_write(rgba, tag + "_single.png"); });
        single.join();
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back(
                [&, t] { draw_and_write(rgba, tag + "_" + std::to_string(t) + ".png"); });
        for (auto &thread : threads) thread.join();

        const std::string expected = read_file(tag + "_single.png");
        ASSERT_FALSE(expected.empty());
        for (int t = 0; t < 2; ++t) {
            const std::string name = tag + "_" + std::to_string(t) + ".png";
            EXPECT_EQ(read_file(name), expected) << name;
        }
        const test::PngCheck check = test::run_pngcheck(tag + "_single.png");
        EXPECT_TRUE(check.ok) << check.output;
    }
}

} // namespace
} // namespace kavrix
