#include "support/real_readers.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace kavrix::test {

namespace {

// Runs a command and returns its standard output (and error) and exit status.
std::string run(const std::string &command, int &status)
{
    std::string output;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    status = pclose(pipe);
    return output;
}

std::string quoted(const std::string &path)
{
    return "'" + path + "'";
}

} // namespace

PngCheck run_pngcheck(const std::string &path)
{
    PngCheck result;
    int status = 0;
    result.output = run("pngcheck -v " + quoted(path), status);
    result.ok = status == 0;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find("chunk ");
        if (at == std::string::npos || line.find(" at offset ") == std::string::npos) continue;
        result.chunks.push_back(line.substr(at + 6, 4));
    }
    return result;
}

DecodedImage decode_png(const std::string &path)
{
    static const char *kScript = "import png, sys\n"
                                 "w, h, rows, info = png.Reader(filename=sys.argv[1]).asRGBA8()\n"
                                 "print(w, h)\n"
                                 "for row in rows: print(bytes(row).hex())\n";
    DecodedImage image;
    int status = 0;
    const std::string output =
        run("/usr/bin/python3 -c " + quoted(kScript) + " " + quoted(path), status);
    if (status != 0) {
        image.error = output;
        return image;
    }
    std::istringstream in(output);
    in >> image.width >> image.height;
    std::string hex;
    while (in >> hex) {
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            image.rgba.push_back(
                static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    if (image.rgba.size() != 4 * static_cast<std::size_t>(image.width) * image.height) {
        image.error = "unexpected reader output: " + output.substr(0, 200);
        image.rgba.clear();
    }
    return image;
}

bool write_bytes(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace kavrix::test
