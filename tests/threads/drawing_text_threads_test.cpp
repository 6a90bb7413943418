// Text of the drawing layer from several threads at once: FreeType's library
// and one font shared by every thread, each drawing on its own surface, give
// every thread the same pixels.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "screen/drawing/drawing_layer.h"

namespace kavrix::drawing {
namespace {

std::vector<std::uint8_t> draw_words(const std::shared_ptr<const Font> &shared)
{
    Surface surface;
    make_surface(surface, 160, 60, 32);
    DeviceContext dc = memory_context(&surface);
    select_font(dc, shared);
    dc.state.transparentBackground = true;
    for (int i = 0; i < 20; ++i) {
        text_out(dc, 2, 2, U"Shared glyphs");
        // A font of its own too, made and dropped while others draw.
        auto own = create_font(FontRequest{"Times", 14, 300, 700, true});
        if (own) {
            select_font(dc, own);
            text_out(dc, 10, 50, U"turned");
            select_font(dc, shared);
        }
    }
    return surface.bits;
}

TEST(DrawingTextThreadsTest, ThreadsDrawingTextGetTheSamePixels)
{
    const auto shared = create_font(FontRequest{"Arial", 18, 0, 400, false});
    ASSERT_TRUE(shared);
    const std::vector<std::uint8_t> alone = draw_words(shared);
    std::vector<std::vector<std::uint8_t>> results(4);
    std::vector<std::thread> threads;
    for (auto &result : results) threads.emplace_back([&result, &shared] { result = draw_words(shared); });
    for (auto &t : threads) t.join();
    for (const auto &result : results) EXPECT_EQ(result, alone);
}

}  // namespace
}  // namespace kavrix::drawing
