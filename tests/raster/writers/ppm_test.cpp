// The PPM writer: the header of the Netpbm format and the rows of colours.

#include <string>
#include <vector>

#include "raster/raster_fixture.h"

namespace kavrix {
namespace {

class PpmTest : public test::RasterTest {};

TEST_F(PpmTest, HeaderAndRows)
{
    make_raster(3, 2, false);
    qqvpix(ctx(), 2, 1, 4);
    int status = 0;
    const std::vector<std::uint8_t> ppm =
        write_with(qqpppm, whole_picture(), default_settings(), status);
    ASSERT_EQ(status, kWriteOk);
    ASSERT_EQ(ppm.size(), 11u + 18);
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + 11), "P6\n3 2\n255\n");
    EXPECT_EQ(std::vector<std::uint8_t>(ppm.end() - 3, ppm.end()),
              (std::vector<std::uint8_t>{0, 0, 255}));
}

} // namespace
} // namespace kavrix
