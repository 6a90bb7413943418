// libFuzzer target of the map data readers: the first byte of an input
// chooses a map file and the routine that reads it, the rest is the file,
// written into a library directory of the process's own and read on an open
// world map. A crash, a hang or a sanitizer report is a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_plot.h"

namespace {

struct MapReader {
    const char *file; // below the library directory, or the user file
    void (*read)();
};

void shade_land() { shdmap("LAND"); }
void shade_all()
{
    shdpat(16);
    shdmap("ALL");
    shdpat(0);
}
void shade_europe()
{
    const int code[2] = {0, 31}, pattern[2] = {16, 5}, colour[2] = {-1, 3};
    shdeur(code, pattern, colour, 2);
}
void draw_borders()
{
    mapopt("BORD", "WORL");
    world();
    mapopt("COAS", "WORL");
}
void shade_gshhs_land()
{
    shdpat(16);
    shdmap("GSHL");
    shdpat(0);
}
void shade_gshhs_sea() { shdmap("LSEA"); }
void draw_shorelines()
{
    mapbas("GSHL");
    world();
    mapbas("KAVR");
}
std::string user_file; // the text map file, a path in the library directory
std::string library;   // the library directory, removed when the process ends

void remove_library() { std::filesystem::remove_all(library); }

void draw_text_file()
{
    mapfil(user_file.c_str(), "MAPG");
    mapbas("MAPF");
    world();
    mapbas("KAVR");
}

const MapReader kReaders[] = {
    {"map/map1.dat", shade_land},      {"map/map1.dat", shade_all},
    {"map/map2.dat", shade_europe},    {"map/map0.dat", draw_borders},
    {"map/gshhs_l.b", shade_gshhs_land}, {"map/gshhs_l.b", shade_gshhs_sea},
    {"map/gshhs_l.b", draw_shorelines}, {"user.txt", draw_text_file},
};
constexpr std::size_t kReaderCount = sizeof kReaders / sizeof kReaders[0];

// The library directory and the open map, made once per process. The
// working directory stays: libFuzzer reads its corpus from there.
std::filesystem::path open_world_map()
{
    std::string folder = (std::filesystem::temp_directory_path() / "kavrix-map-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    std::filesystem::create_directories(std::filesystem::path(folder) / "map");
    setenv("KAVRIX", folder.c_str(), 1);
    user_file = folder + "/user.txt";
    library = folder;
    std::atexit(remove_library);
    kavrix::fuzz::open_silent_plot();
    projct("AITO"); // elliptical: polygons are cut to the window as well
    grafmp(-180, 180, -180, 90, -90, 90, -90, 30);
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::filesystem::path folder = open_world_map();
    if (size < 1) return 0;
    const MapReader &reader = kReaders[data[0] % kReaderCount];
    const std::filesystem::path path = folder / reader.file;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 1 && std::fwrite(data + 1, 1, size - 1, file) != size - 1) std::abort();
    std::fclose(file);
    reader.read();
    std::filesystem::remove(path);
    return 0;
}
