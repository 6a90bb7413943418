/*
 * Drives external readers (pngcheck, Python scripts using the png module or Pillow, gif2rgb,
 * bmptopnm, tiff2rgba and any command given to run_tool) and turns what they print into RGBA
 * pixels or check results. Every command goes through run, which merges standard error into the
 * captured text and returns pclose's status. The Python readers print the width, the height and
 * then hex pixels, which parse_decoded decodes. bmptopnm and tiff2rgba first convert the image
 * into a file beside it, which Pillow then reads. On failure the image stays empty and error holds
 * the tool's text.
 */
#include "support/real_readers.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kavrix::test {

namespace {

// Runs a command and returns its standard output (and error) and exit status.
std::string run(const std::string &command, int &status)
{
    std::string output;
    // 2>&1 puts the tool's messages into the returned text as well.
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    // pclose gives a wait status; callers accept only 0, which is a normal exit with code 0.
    status = pclose(pipe);
    return output;
}

std::string shell_quoted(const std::string &path)
{
    // Single quotes keep spaces and shell characters in the path as one argument.
    return "'" + path + "'";
}

int hex_digit(char c)
{
    // Only lower-case digits, which is what Python's hex() prints; anything else, such as a line
    // break, gives -1.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes the hexadecimal rows printed by the reader scripts: the width and
// height, then red, green, blue, alpha of every pixel. Digit by digit: a
// window's pictures have millions of them, too many for a string apiece
// under the sanitizers.
DecodedImage parse_decoded(const std::string &output)
{
    DecodedImage image;
    std::istringstream in(output);
    in >> image.width >> image.height;
    // tellg is just past the height. If reading the size failed it is -1, so no pixels are read
    // and the size check below reports the output.
    const std::streamoff rows = in.tellg();
    int high = -1;
    for (std::size_t i = rows > 0 ? static_cast<std::size_t>(rows) : output.size();
         i < output.size(); ++i) {
        const int digit = hex_digit(output[i]);
        if (digit < 0) { // the line breaks between rows
            high = -1;
            continue;
        }
        // The first digit of a pair waits in high: "ff" gives 16 * 15 + 15 = 255.
        if (high < 0) {
            high = digit;
        } else {
            image.rgba.push_back(static_cast<std::uint8_t>(16 * high + digit));
            high = -1;
        }
    }
    // A 2 by 3 image must yield 4 * 2 * 3 = 24 bytes.
    if (image.width <= 0 ||
        image.rgba.size() != 4 * static_cast<std::size_t>(image.width) * image.height) {
        image.error = "unexpected reader output: " + output.substr(0, 200);
        image.rgba.clear();
    }
    return image;
}

// Runs a Python reader script on the file; its printed pixels.
DecodedImage run_reader_script(const char *script, const std::string &path)
{
    int status = 0;
    // With -c the script runs from the argument, and the path becomes sys.argv[1].
    const std::string output =
        run("/usr/bin/python3 -c " + shell_quoted(script) + " " + shell_quoted(path), status);
    if (status == 0) return parse_decoded(output);
    DecodedImage image;
    image.error = output;
    return image;
}

} // namespace

PngCheck run_pngcheck(const std::string &path)
{
    PngCheck result;
    int status = 0;
    result.output = run("pngcheck -v " + shell_quoted(path), status);
    result.ok = status == 0;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find("chunk ");
        if (at == std::string::npos || line.find(" at offset ") == std::string::npos) continue;
        // The four letters after "chunk ", so a line "chunk IHDR at offset ..." gives "IHDR".
        result.chunks.push_back(line.substr(at + 6, 4));
    }
    return result;
}

DecodedImage decode_png(const std::string &path)
{
    // asRGBA8 turns every PNG format into 8-bit RGBA; one hex line is printed per row.
    static const char *kScript = "import png, sys\n"
                                 "w, h, rows, info = png.Reader(filename=sys.argv[1]).asRGBA8()\n"
                                 "print(w, h)\n"
                                 "for row in rows: print(bytes(row).hex())\n";
    return run_reader_script(kScript, path);
}

namespace {

DecodedImage decode_with_pillow(const std::string &path)
{
    // The whole image is printed as one hex line, which parse_decoded handles just as well as one
    // line per row.
    static const char *kScript = "from PIL import Image\n"
                                 "import sys\n"
                                 "im = Image.open(sys.argv[1])\n"
                                 "im.load()\n"
                                 "im = im.convert(\"RGBA\")\n"
                                 "print(im.width, im.height)\n"
                                 "print(im.tobytes().hex())\n";
    return run_reader_script(kScript, path);
}

// gif2rgb writes bare triples: the size comes from the logical screen.
DecodedImage decode_with_gif2rgb(const std::string &path)
{
    DecodedImage image;
    std::ifstream in(path, std::ios::binary);
    unsigned char screen[10] = {};
    in.read(reinterpret_cast<char *>(screen), sizeof screen);
    // Bytes 6 to 9 of a GIF hold the logical screen size, low byte first: 0x40, 0x01 gives 320.
    const int width = screen[6] | screen[7] << 8, height = screen[8] | screen[9] << 8;
    int status = 0;
    const std::string raw = path + ".rgb";
    const std::string output =
        run("gif2rgb -1 -o " + shell_quoted(raw) + " " + shell_quoted(path), status);
    std::ifstream rgb(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(rgb)),
                            std::istreambuf_iterator<char>());
    // gif2rgb must produce exactly three bytes for each pixel of that size.
    if (status != 0 || bytes.size() != 3 * static_cast<std::size_t>(width) * height) {
        image.error = "gif2rgb: " + output;
        return image;
    }
    image.width = width;
    image.height = height;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        for (int c = 0; c < 3; ++c) image.rgba.push_back(static_cast<std::uint8_t>(bytes[i + c]));
        // Opaque alpha, to match the RGBA layout of the other readers.
        image.rgba.push_back(255);
    }
    return image;
}

} // namespace

DecodedImage decode_image(const std::string &reader, const std::string &path)
{
    int status = 0;
    // These two decode directly; bmptopnm and tiff2rgba convert first, then Pillow reads the
    // result.
    if (reader == "pillow") return decode_with_pillow(path);
    if (reader == "gif2rgb") return decode_with_gif2rgb(path);
    std::string converted, output;
    if (reader == "bmptopnm") {
        converted = path + ".pnm";
        // Grouped, so that only the image goes into the file and the
        // messages into the output.
        output = run("{ bmptopnm " + shell_quoted(path) + " > " + shell_quoted(converted) + "; }",
                     status);
    } else if (reader == "tiff2rgba") {
        converted = path + ".rgba.tif";
        output = run("tiff2rgba " + shell_quoted(path) + " " + shell_quoted(converted), status);
    } else {
        DecodedImage image;
        image.error = "unknown reader " + reader;
        return image;
    }
    if (status != 0) {
        DecodedImage image;
        image.error = reader + ": " + output;
        return image;
    }
    // Pillow reads the converted file, which is left beside the original.
    return decode_with_pillow(converted);
}

ToolRun run_tool(const std::string &command)
{
    ToolRun result;
    int status = 0;
    result.output = run(command, status);
    result.ok = status == 0;
    return result;
}

bool write_bytes(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // False when the file could not be opened or written.
    return static_cast<bool>(out);
}

} // namespace kavrix::test
