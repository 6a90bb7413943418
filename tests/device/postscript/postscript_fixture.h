// A plot on one of the PostScript devices, read back as text, and the place
// on the paper (in points) where a plot point lands.
#pragma once

#include <string>

#include "device/device.h"
#include "device/devices.h"
#include "support/kavrix_test.h"

namespace kavrix::test {

class PostScriptTest : public TempDirTest {
protected:
    static constexpr double kPointsPerUnit = 0.1417322835; // points per device unit of 0.05 mm
    static constexpr int kPaperWidth = 595, kPaperHeight = 842; // A4 in points

    GlobalRecord *ctx = nullptr;
    MessageCapture *messages = nullptr;
    std::string file;

    void SetUp() override
    {
        TempDirTest::SetUp();
        messages = new MessageCapture;
    }
    void TearDown() override
    {
        delete messages;
        TempDirTest::TearDown();
    }

    // Opens a plot on device keyword (POST, PSCL, EPS, PS) into name.
    void open_plot(const char *keyword, const char *name = "plot.ps")
    {
        file = name;
        read_ = 0;
        metafl(keyword);
        setfil(name);
        filmod("DELETE");
        kavini();
        messages->attach();
        ctx = record();
        ctx->kernel.protocolMode = 0;
    }

    // Ends the plot and returns the file.
    std::string close_plot()
    {
        kavfin();
        return read_file(file);
    }

    // What the plot wrote since the last call (the pen, the path and the
    // line buffer are flushed first; the buffer's line ends there).
    std::string written()
    {
        qqstrk(ctx);
        drwpsc(ctx, 0, 0, 9);
        if (ctx->device.lineBufferPos > 0) qpsbuf(ctx, nullptr, -1);
        std::fflush(ctx->device.outputFile.file);
        // A file that replaces an older one is written beside it until kavfin.
        const char *temporary = ctx->device.outputTemporaryName;
        const std::string text = read_file(*temporary != '\0' ? temporary : file);
        const std::string fresh = text.substr(std::min(read_, text.size()));
        read_ = text.size();
        return fresh;
    }

    // The paper point (points from the lower left corner) of a plot point
    // without the origin shift, placed as the header places the picture.
    void paper_point(double x, double y, double &px, double &py) const
    {
        double dx = 0, dy = 0;
        convert_to_device(ctx, x + ctx->kernel.plotOffsetX, y + ctx->kernel.plotOffsetY, dx, dy);
        px = (dx + 150.0) * kPointsPerUnit;
        py = (dy + 200.0) * kPointsPerUnit;
    }

    std::size_t read_ = 0;

    static int count(const std::string &text, const std::string &word)
    {
        int n = 0;
        for (std::size_t at = text.find(word); at != std::string::npos;
             at = text.find(word, at + word.size()))
            ++n;
        return n;
    }
};

} // namespace kavrix::test
