// Line integral convolution: a zero field collects nothing, a uniform field
// averages the texture along its rows up to the last column and row, the
// fast and the plain mode agree there, scaling by length, and the refusals.

#include <string>
#include <vector>

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

struct LicResult {
    std::vector<int> counts;
    std::vector<double> values;
};

class LicTest : public test::PlotTest {
protected:
    static constexpr int nx = 12, ny = 9;

    LicResult convolve(const std::vector<double> &u, const std::vector<double> &v,
                       const std::vector<int> &texture)
    {
        LicResult r{std::vector<int>(nx * ny, -1), std::vector<double>(nx * ny, -1.0)};
        licpts(u.data(), v.data(), nx, ny, texture.data(), r.counts.data(), r.values.data());
        return r;
    }
    // Texture 10 j, constant along X rows.
    static std::vector<int> row_texture()
    {
        std::vector<int> t(nx * ny);
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) t[i * ny + j] = 10 * j;
        return t;
    }
};

TEST_F(LicTest, ZeroFieldGivesZero)
{
    open_plot();
    for (const char *scale : {"OFF", "ON"}) {
        licmod(scale, "SCAL");
        const LicResult r = convolve(std::vector<double>(nx * ny, 0.0),
                                     std::vector<double>(nx * ny, 0.0), row_texture());
        for (int k = 0; k < nx * ny; ++k) {
            EXPECT_EQ(r.counts[k], 0);
            EXPECT_EQ(r.values[k], 0.0);
        }
    }
}

TEST_F(LicTest, UniformFieldAveragesAlongRowsUpToTheBorder)
{
    open_plot();
    for (const char *fast : {"ON", "OFF"}) {
        SCOPED_TRACE(fast);
        licmod(fast, "FAST");
        std::vector<double> u(nx * ny, 2.0), v(nx * ny, 0.0);
        u[5] = 4.0; // a longer vector: weights only with SCAL
        const LicResult r = convolve(u, v, row_texture());
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                EXPECT_GE(r.counts[i * ny + j], 1) << i << " " << j;
                EXPECT_DOUBLE_EQ(r.values[i * ny + j], 10.0 * j) << i << " " << j;
            }
    }
    licmod("ON", "SCAL");
    std::vector<double> u(nx * ny, 2.0), v(nx * ny, 0.0);
    u[5] = 4.0;
    const LicResult r = convolve(u, v, row_texture());
    EXPECT_DOUBLE_EQ(r.values[5], 50.0);
    EXPECT_DOUBLE_EQ(r.values[ny + 5], 25.0);
}

TEST_F(LicTest, BadCallsWarn)
{
    open_plot();
    std::vector<double> u(4, 1.0);
    std::vector<int> t(4, 1), counts(4, 7);
    std::vector<double> out(4, 7.0);
    licpts(u.data(), u.data(), 1, 4, t.data(), counts.data(), out.data());
    EXPECT_NE(messages->take().find("( 1)"), std::string::npos);
    licpts(u.data(), u.data(), 2, 2, nullptr, counts.data(), out.data());
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    EXPECT_EQ(counts[0], 7);
}

} // namespace
} // namespace kavrix
