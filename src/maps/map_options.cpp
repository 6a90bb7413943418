// The setters of the map choices: projection, map data, latitude labels,
// line connection, the centre and radius of azimuthal maps and the
// reference latitudes of conical maps. None of them draws.

#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

namespace {

// Codes of the projection keywords, in the order of the keyword list.
constexpr int kProjectionCodes[23] = {0,  1,  2,  3,  4,  5,  6,  10, 11, 12, 13, 14,
                                      15, 20, 21, 22, 23, 30, 31, 32, 33, 34, 100};

// Whether a number lies inside its range; warning 2 when not.
bool in_range(GlobalRecord *ctx, bool ok)
{
    if (!ok) warnin(ctx, 2);
    return ok;
}

} // namespace

extern "C" {

KAVRIX_API void projct(const char *keyword)
{
    GlobalRecord *ctx = jqqlev(1, 1, "projct");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx,
                         "CYLI+MERC+EXAC+CORR+UTM +OBLI+EQUA+MOLL+AITO+HAMM+WINK+"
                         "SANS+ELLI+CONF+ALBE+POLY+CONI+GNOM+ORTH+STER+AZIM+LAMB+MYPR",
                         23, keyword);
    if (k != 0) ctx->maps.projection = kProjectionCodes[k - 1];
}

KAVRIX_API void mapbas(const char *keyword)
{
    GlobalRecord *ctx = chkini("mapbas");
    const int k = jqqind(ctx, "KAVR+GSHL+GSHI+GSHH+GSHF+MAPF", 6, keyword);
    if (k != 0) ctx->maps.mapBase = k - 1;
}

KAVRIX_API void mapfil(const char *file, const char *keyword)
{
    GlobalRecord *ctx = chkini("mapfil");
    const int k = jqqind(ctx, "GSHH+MAPG", 2, keyword);
    if (k == 0) return;
    ctx->maps.mapFileFormat = k;
    copy_name_field(ctx->maps.mapFileName, file != nullptr ? file : "");
}

KAVRIX_API void maplab(const char *keyword, const char *key)
{
    GlobalRecord *ctx = chkini("maplab");
    if (jqqind(ctx, "LATI", 1, key) == 0) return;
    const int k = jqqind(ctx, "NONE+LEFT+RIGH+BOTH", 4, keyword);
    if (k != 0) ctx->maps.mapLatLabels = k - 1;
}

KAVRIX_API void maplev(const char *keyword)
{
    GlobalRecord *ctx = chkini("maplev");
    const int k = jqqind(ctx, "ALL +LAND+LAKE+BOTH+RIVE", 5, keyword);
    if (k == 0) return;
    // BOTH draws every level, as ALL does.
    ctx->maps.mapLevel = k == 4 ? 0 : k - 1;
}

KAVRIX_API void mapmod(const char *keyword)
{
    GlobalRecord *ctx = chkini("mapmod");
    const int k = jqqind(ctx, "STRA+INTE+GREA", 3, keyword);
    if (k != 0) ctx->maps.mapConnectMode = k - 1;
}

KAVRIX_API void mapopt(const char *keyword, const char *key)
{
    GlobalRecord *ctx = chkini("mapopt");
    const int option = jqqind(ctx, "XAXI+WORL", 2, key);
    if (option == 1) {
        const int k = jqqind(ctx, "STAN+AUTO", 2, keyword);
        if (k != 0) ctx->maps.mapXAxisMode = k - 1;
    } else if (option == 2) {
        const int k = jqqind(ctx, "COAS+BORD+BOTH", 3, keyword);
        if (k != 0) ctx->maps.mapWorldMode = k - 1;
    }
}

KAVRIX_API void mappol(double lon, double lat)
{
    GlobalRecord *ctx = jqqlev(1, 1, "mappol");
    if (ctx == nullptr) return;
    if (!in_range(ctx, lon >= -180.1 && lon <= 180.1 && lat >= -90.1 && lat <= 90.1)) return;
    ctx->maps.mapPole[0] = lon;
    ctx->maps.mapPole[1] = lat;
}

KAVRIX_API void mapref(double lat1, double lat2)
{
    GlobalRecord *ctx = jqqlev(1, 1, "mapref");
    if (ctx == nullptr) return;
    // A cone cannot reach across the equator.
    const bool crosses = lat1 < -0.1 && lat2 > 0.1;
    if (!in_range(ctx, lat1 >= -90.1 && lat2 <= 90.1 && !crosses)) return;
    ctx->maps.conicRefLat[0] = lat1;
    ctx->maps.conicRefLat[1] = lat2;
    ctx->maps.conicState = -1;
}

KAVRIX_API void mapsph(double radius)
{
    GlobalRecord *ctx = jqqlev(1, 1, "mapsph");
    if (ctx == nullptr) return;
    if (!in_range(ctx, radius > 0 && radius <= 90)) return;
    ctx->maps.azimuthalRadius = radius * ctx->kernel.degToRad;
}

} // extern "C"
