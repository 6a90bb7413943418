// OpenGL windows for the tests: plots opened without a display (the canvas
// draws all the same), what a window shows read after its buffers are
// copied, the memory raster's picture for comparisons, and nothing left
// behind: windows, forced failures, scripts.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "kavrix.h"
#include "screen/platform/scripted_input.h"
#include "screen/screen_gl.h"
#include "screen/surface_picture.h"
#include "support/kavrix_test.h"

namespace kavrix::test {

inline constexpr int kGlWidth = 240;
inline constexpr int kGlHeight = 160;

// 0xRRGGBB of every pixel of a picture, rows top first.
using GlPicture = std::vector<int>;

inline int picture_pixel(const GlPicture &p, int width, int x, int y)
{
    return p[static_cast<std::size_t>(y) * width + x];
}

// Pixels of a picture whose colours differ by more than tolerance in a
// component from the other's; the other's pixels unlike background count
// as inked.
struct PictureDifference {
    int differing = 0;
    int inked = 0;
};
inline PictureDifference compare_pictures(const GlPicture &a, const GlPicture &b, int background,
                                          int tolerance = 8)
{
    PictureDifference d;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        d.inked += b[i] != background;
        for (int shift : {0, 8, 16}) {
            const int ca = (a[i] >> shift) & 255, cb = (b[i] >> shift) & 255;
            if (ca - cb > tolerance || cb - ca > tolerance) {
                ++d.differing;
                break;
            }
        }
    }
    return d;
}

class GlWindowTest : public MessageCaptureTest {
protected:
    void SetUp() override
    {
        MessageCaptureTest::SetUp();
        ctx = record();
    }
    void TearDown() override
    {
        gl::set_canvas_failure_for_testing(false);
        if (ctx->kernel.level != 0) {
            winmod("NONE");
            kavfin();
        }
        winfin();
        windowing::remove_script();
        MessageCaptureTest::TearDown();
    }

    // Opens a plot on the device with a picture of width x height pixels,
    // white (else black) behind it, in RGB, without the end protocol.
    void open_plot(const char *device, int width = kGlWidth, int height = kGlHeight,
                   bool white = true)
    {
        winsiz(width, height);
        scrmod(white ? "REVERS" : "NOREVERS");
        imgfmt("RGB");
        metafl(device);
        kavini();
        messages->attach();
        ctx->kernel.protocolMode = 0;
        width_ = width;
        height_ = height;
    }

    // What the current window shows once its buffers are copied.
    GlPicture shown()
    {
        sendbf();
        const WindowSlot *slot = current_window_slot(ctx);
        return slot != nullptr ? surface_rgb(slot->slotBitmap, width_, height_) : GlPicture{};
    }
    int shown_at(int x, int y)
    {
        const GlPicture p = shown();
        return p.empty() ? -1 : picture_pixel(p, width_, x, y);
    }

    // The memory raster's picture of an RGB raster plot (VIRT).
    GlPicture raster_picture() const
    {
        const ScreenState &s = *ctx->screen.screenState;
        GlPicture out;
        if (s.rasterBuffer == nullptr || s.pictureWidth != width_ || s.pictureHeight != height_)
            return out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const std::uint8_t *p =
                    s.rasterBuffer.get() + static_cast<std::size_t>(y) * s.rowBytes + 4 * x;
                out.push_back(p[0] << 16 | p[1] << 8 | p[2]);
            }
        return out;
    }

    ScreenState &screen() { return *ctx->screen.screenState; }
    gl::Canvas *canvas() { return current_canvas(screen()); }

    GlobalRecord *ctx = nullptr;
    int width_ = kGlWidth, height_ = kGlHeight;
};

} // namespace kavrix::test
