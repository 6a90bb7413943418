// The land and sea shadings of the GSHHS shorelines (shdmap GSHL ... HSEA).
// Shoreline polygons cross the date line and the Antarctic coast runs round
// the pole, so polygons are broken where their longitude jumps: land is
// filled in two pieces, the Antarctic polygon is closed along the pole, and
// sea polygons that run round the north pole are split in two.

#include <cmath>
#include <vector>

#include "maps/far_points.h"
#include "maps/map_files.h"
#include "maps/map_polygons.h"
#include "maps/map_shading.h"
#include "maps/projections.h"

namespace kavrix {

namespace {

constexpr int kFirstKind = 11;
constexpr int kFirstSeaKind = 14;

// Limits per resolution (low, intermediate, high): points of one polygon,
// polygons and points of the sea store, and the fewest points a polygon
// needs to join the sea.
struct GshhsLimits {
    int polygonPoints, storePolygons, storePoints, seaMinimum;
};
constexpr GshhsLimits kLimits[3] = {
    {8200, 300, 50000, 20}, {35000, 600, 200000, 50}, {170000, 1200, 900000, 100}};

constexpr double kPolarJump = 100;    // a sea polygon running round a pole
constexpr double kPolarLatitude = 60; // ... north of this latitude
constexpr double kSouthPolar = -60;   // polygons wholly south of it run round the south pole
constexpr double kDateLineWest = 179.99000549316406; // the single-precision 179.99

// A polygon read from the file, with where its longitude jumps.
struct ShorelinePolygon {
    MapPolygon points;
    int fromFile = 0;   // points taken from the file, the inserted polar points not counted
    int cutStart = -1;  // first and last jump
    int cutEnd = -1;
    explicit ShorelinePolygon(int limit) : points(limit) {}
};

// Reads the n points of one polygon into p (shifted and mirrored); false
// after a short read.
bool read_shoreline(std::FILE *file, const GshhsHeader &h, bool use, double s, double o, double f,
                    ShorelinePolygon &p)
{
    p.points.clear();
    p.fromFile = 0;
    p.cutStart = p.cutEnd = -1;
    const bool polar = h.north < kSouthPolar;
    double previous = 0;
    for (int i = 0; i < h.points; ++i) {
        double lon = 0, lat = 0;
        if (!read_gshhs_point(file, lon, lat)) return false;
        if (!use) continue;
        MapPolygon &m = p.points;
        if (i > 0 && std::fabs(lon - previous) > kShorelineJump) {
            if (polar && m.n + 2 <= m.limit) {
                // Closed along the pole; the points go with their window copy.
                m.add(s + previous, -90 * f + o);
                m.add(s + lon, -90 * f + o);
                previous = lon;
                continue;
            }
            if (p.cutStart < 0) p.cutStart = m.n;
            p.cutEnd = m.n;
        }
        previous = lon;
        m.add(s + lon, lat * f + o);
        if (!m.overflow) ++p.fromFile;
    }
    return true;
}

void draw_land(GlobalRecord *ctx, ShorelinePolygon &p)
{
    std::vector<double> px, py;
    MapPolygon &m = p.points;
    project_map_polygon(ctx, m, px, py);
    if (ctx->kernel.areaOutline == 1) {
        const int last = std::min(p.fromFile, m.n);
        MapLineEnd end{};
        for (int i = 0; i < last; ++i) {
            const std::size_t k = std::size_t(i);
            if (i == 0 || i == p.cutStart || i == p.cutEnd)
                start_map_line(ctx, end, px[k], py[k]);
            else
                continue_map_line(ctx, end, px[k], py[k]);
        }
    }
    if (ctx->device.patternType == 0) return;
    if (p.cutStart >= 0 && p.cutStart != p.cutEnd) {
        // The piece between the jumps on its own, then the rest with a
        // straight run where that piece was.
        const std::size_t a = std::size_t(p.cutStart), b = std::size_t(p.cutEnd);
        const std::vector<double> qx(px.begin() + long(a), px.begin() + long(b)),
            qy(py.begin() + long(a), py.begin() + long(b));
        fill_map_area(ctx, qx, qy, int(qx.size()));
        const std::size_t run = b - a;
        for (std::size_t j = 0; j < run; ++j) {
            px[a + j] = px[b];
            py[a + j] = py[a] + (py[b] - py[a]) * double(j) / double(run);
        }
    }
    fill_map_area(ctx, px, py, m.n);
}

// Stores a sea polygon; one that runs round the north pole is split at its
// crossings into two polygons that each stay on the map.
void store_sea(PolygonStore &store, MapPolygon &m, double s, double o)
{
    std::vector<int> crossings;
    for (int i = 0; i < m.n; ++i) {
        const std::size_t k = std::size_t(i), p = std::size_t(i == 0 ? m.n - 1 : i - 1);
        if (std::fabs(m.x[k] - m.x[p]) > kPolarJump && m.y[k] - o > kPolarLatitude)
            crossings.push_back(i);
    }
    if (crossings.empty()) {
        store.append(m.x.data(), m.y.data(), m.n);
        return;
    }
    const int first = crossings.front(), last = crossings.back();
    const int second = crossings.size() > 1 ? crossings[1] : m.n;
    for (int i = first; i < second; ++i)
        if (m.x[std::size_t(i)] < s) m.x[std::size_t(i)] = s + 180;
    store.append(m.x.data(), m.y.data(), m.n);
    std::vector<double> x(m.x.begin() + first, m.x.begin() + last),
        y(m.y.begin() + first, m.y.begin() + last);
    for (double &v : x)
        if (v > s) v = s - kDateLineWest;
    store.append(x.data(), y.data(), int(x.size()));
}

} // namespace

void qqgshhs(GlobalRecord *ctx, int kind)
{
    const int resolution = (kind - kFirstKind) % 3;
    const bool sea = kind >= kFirstSeaKind;
    const GshhsLimits &limits = kLimits[resolution];
    ShorelinePolygon p(limits.polygonPoints);
    PolygonStore store(sea ? limits.storePolygons : 0, sea ? limits.storePoints : 0);
    const bool southless = is_conical(ctx->maps.projection) && ctx->axes.yScale[0] > -0.1;
    const WindowCopies w = qqshfmap(ctx);
    ColourKeeper colour(ctx);
    for (int i = 0; i < w.shifts; ++i) {
        for (int j = 0; j < w.variants; ++j) {
            MapFile file(sopnfl(ctx, 21 + resolution));
            if (file.file == nullptr) return;
            const double s = w.shift[i], o = w.offset[j], f = w.factor[j];
            for (;;) {
                GshhsHeader h;
                const GshhsRead r = read_gshhs_header(file.file, h);
                if (r == GshhsRead::End) break;
                bool use = h.level == 1 || h.level == 2;
                if (southless && h.north < kSouthPolar) use = false;
                if (r == GshhsRead::Broken || !read_shoreline(file.file, h, use, s, o, f, p)) {
                    qqerror(ctx, 119, "Read error");
                    break;
                }
                if (!use || !visible_map_polygon(ctx, p.points, false)) continue;
                if (!sea) draw_land(ctx, p);
                else if (p.points.n > limits.seaMinimum) store_sea(store, p.points, s, o);
            }
        }
    }
    if (sea) fill_polygon_store(ctx, store, 1);
    if (p.points.overflow || store.overflow) report_map_overflow(ctx);
}

} // namespace kavrix
