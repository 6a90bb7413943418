// Polygons of the map data on their way to the page: buffers bounded by the
// limits of the shading routines, the window test, projection and the
// even-odd fill of many polygons at once.

#include "maps/map_polygons.h"

#include <algorithm>
#include <optional>

#include "maps/far_points.h"
#include "maps/map_clipping.h"
#include "maps/map_files.h"
#include "maps/projections.h"

namespace kavrix {

namespace {

// Scan lines of the LAND and SEA fills: the single-precision 0.9999 plot
// units, so that neighbouring lines overlap instead of leaving gaps.
constexpr double kStoreLineDistance = 0.9998999834060669;

// The first n points of a projected polygon, cut to the plot limit.
void limited_polygon(const std::vector<double> &px, const std::vector<double> &py, int n,
                     std::vector<double> &x, std::vector<double> &y)
{
    x.assign(px.begin(), px.begin() + n);
    y.assign(py.begin(), py.begin() + n);
    clip_polygon_to_plot_limit(x, y);
}

// The map of an elliptical projection is its outline, not its rectangle:
// each line of a sea fill runs between the boundary meridians at the line's
// height. The lines go down the page, so the latitude where the left
// meridian passes below a line is sought from the one of the line before,
// down from the top of the map in single-precision twentieths of a degree.
// Lines above or below the outline miss the map.
class EllipticalOutline {
public:
    explicit EllipticalOutline(GlobalRecord *ctx)
        : ctx_(ctx), latitude_(ctx->axes.yScale[1]), bottom_(ctx->axes.yScale[0])
    {
        double x = 0;
        true_map_position(ctx, ctx->axes.xScale[0], latitude_, x, top_);
        top_ += ctx->kernel.plotOffsetY;
    }

    bool narrow(double line, double &left, double &right)
    {
        const AxisFields &a = ctx_->axes;
        const KernelFields &k = ctx_->kernel;
        constexpr double kLatitudeStep = 0.05000000074505806;
        if (top_ > line) return false;
        double x = 0, y = 0;
        for (;;) {
            true_map_position(ctx_, a.xScale[0], latitude_, x, y);
            if (y + k.plotOffsetY > line) break;
            if (latitude_ == bottom_) return false;
            latitude_ = std::max(latitude_ - kLatitudeStep, bottom_);
        }
        left = x + k.plotOffsetX;
        true_map_position(ctx_, a.xScale[1], latitude_, x, y);
        right = x + k.plotOffsetX;
        return true;
    }

private:
    GlobalRecord *ctx_;
    double latitude_, bottom_;
    double top_ = 0; // where the left meridian leaves the map's top, with the origin shift
};

} // namespace

MapPolygon::MapPolygon(int limit_)
    : limit(limit_), x(std::size_t(2) * std::size_t(limit_)), y(x.size()), workX(x.size()),
      workY(x.size())
{
}

void MapPolygon::add(double lon, double lat)
{
    if (n >= limit) {
        overflow = true;
        return;
    }
    x[std::size_t(n)] = lon;
    y[std::size_t(n)] = lat;
    ++n;
}

bool visible_map_polygon(GlobalRecord *ctx, MapPolygon &p, bool cut)
{
    if (p.n == 0) return false;
    const MapFields &m = ctx->maps;
    if (m.mapCurvedOutline == 1 && is_azimuthal(m.projection))
        return qqchkazi(ctx, p.x.data(), p.y.data(), p.n) != 1;
    if (m.projection != 0 && !is_elliptical(m.projection)) return true;
    const AxisFields &a = ctx->axes;
    const int where =
        qqchkmap(p.x.data(), p.y.data(), p.n, a.xScale[0], a.xScale[1], a.yScale[0], a.yScale[1]);
    if (where == 1) return false;
    if (where == -1 && cut && is_elliptical(m.projection))
        return qqclpmap(ctx, p.x.data(), p.y.data(), p.workX.data(), p.workY.data(), p.n,
                        2 * p.limit) == 0;
    return true;
}

void project_map_polygon(GlobalRecord *ctx, const MapPolygon &p, std::vector<double> &px,
                         std::vector<double> &py)
{
    px.resize(std::size_t(p.n));
    py.resize(std::size_t(p.n));
    for (int i = 0; i < p.n; ++i)
        true_map_position(ctx, p.x[std::size_t(i)], p.y[std::size_t(i)], px[std::size_t(i)],
                          py[std::size_t(i)]);
}

void fill_map_area(GlobalRecord *ctx, const std::vector<double> &px, const std::vector<double> &py,
                   int n)
{
    std::vector<double> x, y;
    limited_polygon(px, py, n, x, y);
    if (!x.empty()) dareaf(ctx, x.data(), y.data(), int(x.size()));
}

void outline_map_area(GlobalRecord *ctx, const std::vector<double> &px,
                      const std::vector<double> &py, int n)
{
    std::vector<double> x, y;
    limited_polygon(px, py, n, x, y);
    if (!x.empty()) arealx(ctx, x.data(), y.data(), int(x.size()));
}

bool walk_map_file(GlobalRecord *ctx, int fileNumber, double s, double o, double f, MapPolygon &p,
                   const std::function<RecordChoice(int code)> &select,
                   const std::function<void(MapPolygon &p)> &polygon)
{
    MapFile file(sopnfl(ctx, fileNumber));
    if (file.file == nullptr) return false;
    MapWordWalker walker(file.file);
    bool take = false;
    p.clear();
    for (;;) {
        double lon = 0, lat = 0;
        int code = 0;
        const MapItem item = walker.next(lon, lat, code);
        if (item == MapItem::Point) {
            if (take) p.add(s + lon, lat * f + o);
            continue;
        }
        if (item == MapItem::Broken) {
            qqerror(ctx, 119, "Read error");
            break;
        }
        if (p.n > 0) polygon(p);
        p.clear();
        if (item == MapItem::End) break;
        const RecordChoice choice = select(code);
        if (choice == RecordChoice::Stop) break;
        take = choice == RecordChoice::Take;
    }
    p.clear();
    return true;
}

bool PolygonStore::append(const double *px, const double *py, int n)
{
    if (n <= 0) return true;
    if (int(counts.size()) >= maxPolygons || int(x.size()) + n > maxPoints) {
        overflow = true;
        return false;
    }
    x.insert(x.end(), px, px + n);
    y.insert(y.end(), py, py + n);
    counts.push_back(n);
    return true;
}

void fill_polygon_store(GlobalRecord *ctx, const PolygonStore &store, int mode)
{
    if (store.counts.empty() && mode == 0) return;
    std::vector<double> px, py;
    std::vector<int> counts;
    const KernelFields &k = ctx->kernel;
    std::size_t first = 0;
    for (const int n : store.counts) {
        std::vector<double> x(static_cast<std::size_t>(n)), y(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            true_map_position(ctx, store.x[first + i], store.y[first + i], x[i], y[i]);
        first += std::size_t(n);
        clip_polygon_to_plot_limit(x, y);
        if (x.empty()) continue;
        for (double &v : x) v += k.plotOffsetX;
        for (double &v : y) v += k.plotOffsetY;
        px.insert(px.end(), x.begin(), x.end());
        py.insert(py.end(), y.begin(), y.end());
        counts.push_back(int(x.size()));
    }
    // A scan line crosses at most every edge once.
    const int maxCuts = int(px.size()) + 20 * int(counts.size()) + 20;
    OutsideLineRange range;
    std::optional<EllipticalOutline> outline;
    if (mode == 1 && is_elliptical(ctx->maps.projection)) {
        outline.emplace(ctx);
        range = [&outline](double line, double &left, double &right) {
            return outline->narrow(line, left, right);
        };
    }
    const int saved = ctx->kernel.internalCoordinates;
    ctx->kernel.internalCoordinates = 1;
    if (counts.empty()) {
        // The whole map is sea: one polygon off the map leaves it whole.
        const double far = -1e6;
        const int one = 1;
        gkwfa2(ctx, mode, &far, &far, &one, 1, kStoreLineDistance, maxCuts, range);
    } else {
        gkwfa2(ctx, mode, px.data(), py.data(), counts.data(), int(counts.size()),
               kStoreLineDistance, maxCuts, range);
    }
    ctx->kernel.internalCoordinates = saved;
}

void report_map_overflow(GlobalRecord *ctx)
{
    qqerror(ctx, 114, "Internal error: Overflow of map coordinates");
}

ColourKeeper::ColourKeeper(GlobalRecord *ctx) : ctx_(ctx), colour_(ctx->device.currentColour) {}

ColourKeeper::~ColourKeeper()
{
    if (ctx_->device.currentColour != colour_) qqsclr(ctx_, colour_);
}

MapClipping::MapClipping(GlobalRecord *ctx) : ctx_(ctx), on_(!elliptical_map(ctx))
{
    if (on_) sclpax(ctx_, 0);
}

MapClipping::~MapClipping()
{
    if (on_) sclpax(ctx_, 1);
}

} // namespace kavrix
