// world: coastlines, lakes or rivers, and borders on the open map, from the
// library's map files, the GSHHS shorelines and rivers, or the user's map
// file of mapfil (GSHHS or text).

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kavrix.h"
#include "kernel/kernel.h"
#include "maps/far_points.h"
#include "maps/map_files.h"
#include "maps/map_polygons.h"
#include "maps/map_shading.h"

namespace kavrix {

namespace {

constexpr int kLibraryFiles = 0;
constexpr int kUserFile = 5;
constexpr int kBordersOnly = 1;
constexpr int kBothOutlines = 2;
constexpr int kRivers = 4;
// Lines of the text format: longer lines are read as several.
constexpr int kTextLine = 131;

// The pen of world: a point starts a new line or continues the last one.
class MapPen {
public:
    MapPen(GlobalRecord *ctx, double s, double o, double f) : ctx_(ctx), s_(s), o_(o), f_(f) {}
    // Draws (lon, lat) of the data; false when the point is not visible.
    bool point(double lon, double lat, bool startLine)
    {
        const double x = lon + s_, y = lat * f_ + o_;
        if (elliptical_map(ctx_) && !inside_map_ranges(ctx_, x, y)) {
            visible_ = false;
            return false;
        }
        double px = 0, py = 0;
        true_map_position(ctx_, x, y, px, py);
        if (startLine || !visible_)
            start_map_line(ctx_, end_, px, py);
        else
            continue_map_line(ctx_, end_, px, py);
        visible_ = true;
        return true;
    }
    void lift() { visible_ = false; }

private:
    GlobalRecord *ctx_;
    double s_, o_, f_;
    bool visible_ = false;
    MapLineEnd end_ = {0, 0, 0};
};

// The polygons of a GSHHS file: a point is drawn when the level is wanted.
void draw_gshhs_file(GlobalRecord *ctx, std::FILE *file, MapPen &pen)
{
    const int wanted = ctx->maps.mapLevel;
    for (;;) {
        GshhsHeader h;
        const GshhsRead r = read_gshhs_header(file, h);
        if (r == GshhsRead::End) return;
        if (r == GshhsRead::Broken) {
            qqerror(ctx, 119, "Read error");
            return;
        }
        const bool drawn = wanted == 0 || wanted == kRivers || wanted == h.level;
        double previous = 0;
        pen.lift();
        for (int i = 0; i < h.points; ++i) {
            double lon = 0, lat = 0;
            if (!read_gshhs_point(file, lon, lat)) {
                qqerror(ctx, 119, "Read error");
                return;
            }
            if (drawn) pen.point(lon, lat, i == 0 || std::fabs(lon - previous) > kShorelineJump);
            previous = lon;
        }
    }
}

// The text format: "#" lines start a new line, others hold longitude and
// latitude separated by the first blank (or tab).
void draw_text_file(std::FILE *file, MapPen &pen)
{
    char line[kTextLine + 1];
    bool start = true;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (line[0] == '#') {
            start = true;
            continue;
        }
        const char *p = line;
        while (*p == ' ') ++p;
        const char *split = std::strchr(p, ' ');
        if (split == nullptr) split = std::strchr(p, '\t');
        double lon = 0, lat = 0;
        if (split != nullptr) {
            lon = leading_number(p);
            lat = leading_number(split);
        }
        if (pen.point(lon, lat, start)) start = false;
    }
}

// Coastlines from a GSHHS or text file, once per window copy; false when a
// file is missing or mapfil named none, which ends world.
bool draw_shorelines(GlobalRecord *ctx)
{
    const MapFields &m = ctx->maps;
    if (m.mapBase == kUserFile && m.mapFileFormat == 0) {
        qqerror(ctx, 118, "No call to MAPFIL before");
        return false;
    }
    MapClipping clipping(ctx);
    const WindowCopies w = qqshfmap(ctx);
    const bool text = m.mapBase == kUserFile && m.mapFileFormat == 2;
    for (int i = 0; i < w.shifts; ++i) {
        for (int j = 0; j < w.variants; ++j) {
            MapFile file(sopnfl(ctx, 20 + m.mapBase));
            if (file.file == nullptr) return false;
            MapPen pen(ctx, w.shift[i], w.offset[j], w.factor[j]);
            if (text) draw_text_file(file.file, pen);
            else draw_gshhs_file(ctx, file.file, pen);
        }
    }
    return true;
}

// The continents and lakes of map1.dat as outlines, whatever the pattern.
void outline_library_continents(GlobalRecord *ctx)
{
    KernelFields &k = ctx->kernel;
    const int outline = k.areaOutline, pattern = ctx->device.shadingPattern;
    k.areaOutline = 1;
    qqshdpat(ctx, 0);
    outline_continents(ctx);
    k.areaOutline = outline;
    qqshdpat(ctx, pattern);
}

} // namespace

void qqborder(GlobalRecord *ctx)
{
    ColourKeeper colour(ctx);
    MapClipping clipping(ctx);
    KernelFields &k = ctx->kernel;
    const int saved = k.internalCoordinates;
    k.internalCoordinates = 1;
    const WindowCopies w = qqshfmap(ctx);
    bool opened = true;
    for (int i = 0; i < w.shifts && opened; ++i) {
        for (int j = 0; j < w.variants && opened; ++j) {
            MapFile file(sopnfl(ctx, 0));
            opened = file.file != nullptr;
            if (!opened) break;
            MapPen pen(ctx, w.shift[i], w.offset[j], w.factor[j]);
            MapWordWalker walker(file.file);
            bool start = true;
            for (;;) {
                double lon = 0, lat = 0;
                int code = 0;
                const MapItem item = walker.next(lon, lat, code);
                if (item == MapItem::Point) {
                    pen.point(lon, lat, start);
                    start = false;
                    continue;
                }
                if (item == MapItem::Broken) qqerror(ctx, 119, "Read error");
                if (item != MapItem::Separator) break;
                start = true;
            }
        }
    }
    k.internalCoordinates = saved;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void world()
{
    GlobalRecord *ctx = jqqlev(2, 3, "world");
    if (ctx == nullptr) return;
    const MapFields &m = ctx->maps;
    bool complete = true;
    {
        ColourKeeper colour(ctx);
        if (m.mapWorldMode != kBordersOnly) {
            if (m.mapBase == kLibraryFiles) outline_library_continents(ctx);
            else complete = draw_shorelines(ctx);
        }
    }
    if (complete && (m.mapWorldMode == kBordersOnly || m.mapWorldMode == kBothOutlines))
        qqborder(ctx);
}

} // extern "C"
