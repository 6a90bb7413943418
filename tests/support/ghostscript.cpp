/*
 * Renders PostScript, EPS and PDF files into pixels, and measures what they draw, by running
 * ghostscript (gs) or pdftoppm as shell commands. render_with_ghostscript writes numbered PPM
 * pages and gs-out.txt into the current directory, reads each page back through read_ppm, and
 * deletes the pages. render_first_page packs one page into 0xRRGGBB ints; for PDF names it uses
 * run_tool and decode_png from the real readers instead. page_ink then counts the non-white pixels
 * and their distinct colours. The fixed file names mean that two calls made in the same directory
 * overwrite each other's files.
 */
#include "support/ghostscript.h"
#include "support/real_readers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <sys/wait.h>

namespace kavrix::test {

namespace {

std::string read_all(const std::string &name)
{
    // A file that cannot be opened gives an empty string.
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The next header token of a PPM file; "#" starts a comment to the line end.
std::string ppm_token(std::istream &in)
{
    // Leading whitespace is skipped. The whitespace byte after a token ends it and is consumed, so
    // after the maxval token exactly one byte is eaten, which is the single separator P6 puts
    // before the raster. At the end of the stream the partial or empty token is returned.
    std::string token;
    for (int c = in.get(); c != EOF; c = in.get()) {
        if (c == '#') {
            while (c != EOF && c != '\n') c = in.get();
            continue;
        }
        if (std::isspace(c)) {
            if (!token.empty()) break;
            continue;
        }
        token += static_cast<char>(c);
    }
    return token;
}

// A binary PPM (P6, maxval 255) as ghostscript's ppmraw device writes it.
bool read_ppm(const std::string &name, RenderedPage &page)
{
    std::ifstream in(name, std::ios::binary);
    if (ppm_token(in) != "P6") return false;
    // atoi gives 0 for a non-numeric token, which the size check below rejects.
    page.width = std::atoi(ppm_token(in).c_str());
    page.height = std::atoi(ppm_token(in).c_str());
    if (ppm_token(in) != "255" || page.width <= 0 || page.height <= 0) return false;
    // Three bytes per pixel, row by row from the top; a 100 by 50 page needs 15000 bytes.
    page.rgb.resize(static_cast<std::size_t>(page.width) * page.height * 3);
    in.read(reinterpret_cast<char *>(page.rgb.data()), static_cast<std::streamsize>(page.rgb.size()));
    // A file cut short of the full raster is rejected.
    return static_cast<std::size_t>(in.gcount()) == page.rgb.size();
}

} // namespace

// The shell exits with 0 only when command -v finds gs on the path.
bool ghostscript_available() { return std::system("command -v gs > /dev/null 2>&1") == 0; }

Rgb RenderedPage::at(int x, int y) const
{
    // Outside the page, -1 in every channel, which white() does not count as white.
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    // For example, with width 10 the pixel (2, 1) starts at byte (1 * 10 + 2) * 3 = 36.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

Rgb RenderedPage::at_points(double x, double y) const
{
    // Points are 1/72 inch, so at 144 pixels per inch the scale is 2. The row is flipped because
    // rows count from the top: with height 200, y = 10 points gives row 200 - 1 - 20 = 179.
    const double scale = resolution / 72.0;
    return at(static_cast<int>(std::floor(x * scale)),
              height - 1 - static_cast<int>(std::floor(y * scale)));
}

Rendering render_with_ghostscript(const std::string &file, double resolution, int width_points,
                                  int height_points)
{
    Rendering result;
    std::ostringstream command;
    // -dFIXEDMEDIA keeps the given paper size whatever the file asks for. %d numbers the pages
    // from 1, which the read-back loop below starts from. All of gs's messages go to gs-out.txt.
    command << "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r" << resolution
            << " -dDEVICEWIDTHPOINTS=" << width_points << " -dDEVICEHEIGHTPOINTS=" << height_points
            << " -dFIXEDMEDIA -sOutputFile=gs-page-%d.ppm '" << file << "' > gs-out.txt 2>&1";
    const int status = std::system(command.str().c_str());
    // A gs stopped by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.errors = read_all("gs-out.txt");
    // Pages are read until the first missing number. A page that read_ppm rejects is still removed
    // but is left out of pages.
    for (int n = 1; std::filesystem::exists("gs-page-" + std::to_string(n) + ".ppm"); ++n) {
        const std::string name = "gs-page-" + std::to_string(n) + ".ppm";
        RenderedPage page;
        page.resolution = resolution;
        if (read_ppm(name, page)) result.pages.push_back(std::move(page));
        std::filesystem::remove(name);
    }
    return result;
}

bool ghostscript_bounding_box(const std::string &file, double box[4])
{
    const std::string command =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + file + "' > gs-bbox.txt 2>&1";
    // Any non-zero exit fails before the output is looked at.
    if (std::system(command.c_str()) != 0) return false;
    const std::string text = read_all("gs-bbox.txt");
    const std::size_t at = text.find("%%HiResBoundingBox:");
    if (at == std::string::npos) return false;
    // "%%%%" in the format matches the literal "%%" of the comment.
    return std::sscanf(text.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box[0], &box[1],
                       &box[2], &box[3]) == 4;
}

PagePixels render_first_page(const std::string &file, double resolution, int width_points,
                             int height_points)
{
    PagePixels out;
    // Only names ending in lower-case ".pdf" go to pdftoppm; everything else goes to gs.
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".pdf") != 0) {
        const Rendering r = render_with_ghostscript(file, resolution, width_points, height_points);
        // Exactly one page is required; more or fewer is reported with the count.
        if (r.status != 0 || r.pages.size() != 1) {
            out.error = "gs: " + r.errors + " (" + std::to_string(r.pages.size()) + " pages)";
            return out;
        }
        const RenderedPage &p = r.pages[0];
        out.width = p.width;
        out.height = p.height;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const Rgb c = p.at(x, y);
                // For example, (255, 128, 0) becomes 0xFF8000.
                out.rgb.push_back(c.r << 16 | c.g << 8 | c.b);
            }
        return out;
    }
    const std::string stem = file.substr(0, file.size() - 4) + "-page";
    // -singlefile makes pdftoppm write stem.png with no page number. The resolution is rounded to
    // whole pixels per inch.
    const ToolRun run = run_tool("pdftoppm -r " + std::to_string(std::lround(resolution)) +
                                 " -png -singlefile " + file + " " + stem);
    // When the run failed nothing is decoded, so page.error is empty and only the tool's output is
    // reported.
    const DecodedImage page = run.ok ? decode_png(stem + ".png") : DecodedImage{};
    if (!run.ok || page.width == 0) {
        out.error = "pdftoppm: " + run.output + page.error;
        return out;
    }
    out.width = page.width;
    out.height = page.height;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) out.rgb.push_back(rgb_at(page, x, y));
    return out;
}

PageInk page_ink(const PagePixels &page)
{
    std::set<int> colours;
    PageInk ink;
    for (const int c : page.rgb) {
        // The same near-white threshold as white(); such pixels are not ink.
        if ((c >> 16 & 0xff) > 230 && (c >> 8 & 0xff) > 230 && (c & 0xff) > 230) continue;
        ++ink.pixels;
        colours.insert(c);
    }
    ink.colours = colours.size();
    return ink;
}

} // namespace kavrix::test
