// PDF plots in a test folder, with the readers that check them: qpdf for the
// structure, poppler's pdfinfo, pdftoppm, pdftotext and pdffonts for what a
// viewer sees. The clock is fixed, so that documents can be compared byte for
// byte.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/pdf/pdf_writer.h"
#include "support/kavrix_test.h"

namespace kavrix::test {

struct ToolResult {
    int status;         // exit status, -1 when the tool could not run
    std::string output; // standard output and standard error
};

// A rendered page: 8-bit RGB pixels, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // The pixel as 0xRRGGBB; -1 outside the picture.
    long pixel(double x, double y) const
    {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= width || py >= height) return -1;
        const std::size_t at = 3 * (static_cast<std::size_t>(py) * width + px);
        return (long{rgb[at]} << 16) | (long{rgb[at + 1]} << 8) | rgb[at + 2];
    }
};

class PdfTest : public TempDirTest {
protected:
    GlobalRecord *ctx = nullptr;
    MessageCapture *messages = nullptr;

    static platform::DateTime fixed_clock() { return {2024, 1, 2, 3, 4, 5}; }

    void SetUp() override
    {
        TempDirTest::SetUp();
        platform::set_clock_for_testing(fixed_clock);
        messages = new MessageCapture;
    }
    void TearDown() override
    {
        set_pdf_memory_limit_for_testing(0);
        platform::set_clock_for_testing(nullptr);
        delete messages;
        TempDirTest::TearDown();
    }

    // Opens a PDF plot; name empty keeps the document in memory.
    void open(const std::string &name, bool compress = true, const char *page = "DA4L")
    {
        pdfmod(compress ? "ON" : "OFF", "COMP");
        pdfmod(name.empty() ? "ON" : "OFF", "BUFF");
        setpag(page);
        metafl("PDF");
        if (!name.empty()) setfil(name.c_str());
        kavini();
        messages->attach();
        ctx = record();
        ctx->kernel.protocolMode = 0;
    }

    static bool have_tools()
    {
        return std::system("command -v qpdf > /dev/null && command -v pdftoppm > /dev/null") == 0;
    }

    static ToolResult run(const std::string &command)
    {
        ToolResult result{-1, ""};
        std::FILE *pipe = popen((command + " 2>&1").c_str(), "r");
        if (pipe == nullptr) return result;
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            result.output.append(chunk, n);
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // qpdf's verdict on a file: empty when it found nothing wrong.
    static std::string qpdf_problems(const std::string &file)
    {
        const ToolResult r = run("qpdf --check " + file);
        if (r.status == 0 &&
            r.output.find("No syntax or stream encoding errors") != std::string::npos)
            return "";
        return r.output.empty() ? "qpdf did not run" : r.output;
    }

    // The page rendered by poppler at 72 dots per inch: one pixel per point.
    static Picture render(const std::string &file, int page = 1)
    {
        Picture picture;
        const std::string n = std::to_string(page);
        if (run("pdftoppm -r 72 -f " + n + " -l " + n + " -singlefile " + file + " rendered")
                .status != 0)
            return picture;
        const std::string data = read_file("rendered.ppm");
        int maximum = 0, consumed = 0;
        if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &picture.width, &picture.height, &maximum,
                        &consumed) != 3)
            return picture;
        const std::size_t size = 3 * static_cast<std::size_t>(picture.width) * picture.height;
        const std::size_t start = static_cast<std::size_t>(consumed) + 1;
        if (data.size() < start + size) return picture;
        picture.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(start),
                           data.begin() + static_cast<std::ptrdiff_t>(start + size));
        return picture;
    }

    // The data of every content stream of an uncompressed document, in order.
    static std::vector<std::string> content_streams(const std::string &pdf)
    {
        std::vector<std::string> streams;
        for (std::size_t at = pdf.find("<< /Length "); at != std::string::npos;
             at = pdf.find("<< /Length ", at + 1)) {
            const std::size_t begin = pdf.find("stream\n", at);
            const std::size_t end = pdf.find("endstream\n", begin);
            if (begin == std::string::npos || end == std::string::npos) break;
            streams.push_back(pdf.substr(begin + 7, end - begin - 7));
        }
        return streams;
    }

    // The body of the object whose text contains marker, and its number.
    static std::string object_with(const std::string &pdf, const std::string &marker,
                                   int *number = nullptr)
    {
        const std::size_t at = pdf.find(marker);
        if (at == std::string::npos) return "";
        const std::size_t head = pdf.rfind(" 0 obj\n", at);
        const std::size_t line = pdf.rfind('\n', head - 1);
        if (number != nullptr) *number = std::atoi(pdf.c_str() + line + 1);
        return pdf.substr(head, pdf.find("endobj", at) - head);
    }
};

} // namespace kavrix::test
