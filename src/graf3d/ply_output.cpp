// PLY export of shaded 3D output: between plyini and plyfin every polygon
// that reaches the dispatcher is also collected, unclipped, in user
// coordinates with a colour per vertex. Equal vertices (same position and
// colour) are merged; a hash map finds them, giving the same numbering as
// searching the stored vertices in order. plyfin writes the ASCII file.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "device/device.h"
#include "graf3d/ply_output.h"
#include "kavrix.h"
#include "kernel/global_record.h"
#include "raster/raster.h"

namespace kavrix {

namespace {
constexpr std::size_t kObjectNameLength = 80;
} // namespace

struct PlyVertex {
    float x, y, z;
    std::uint8_t r, g, b;
    bool operator==(const PlyVertex &o) const
    {
        return x == o.x && y == o.y && z == o.z && r == o.r && g == o.g && b == o.b;
    }
};

// Hashes what operator== compares: -0 and +0 are equal floats, so both hash
// as +0.
struct PlyVertexHash {
    std::size_t operator()(const PlyVertex &v) const
    {
        std::uint64_t h = 1469598103934665603ULL;
        auto mix = [&h](std::uint32_t word) {
            h ^= word;
            h *= 1099511628211ULL;
        };
        for (float f : {v.x, v.y, v.z}) {
            const float g = f == 0.0f ? 0.0f : f;
            std::uint32_t bits = 0;
            std::memcpy(&bits, &g, sizeof bits);
            mix(bits);
        }
        mix(static_cast<std::uint32_t>(v.r) << 16 | static_cast<std::uint32_t>(v.g) << 8 | v.b);
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

namespace {

std::uint8_t colour_byte(double c)
{
    const double v = c * 255 + 0.5;
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : static_cast<std::uint8_t>(v);
}

} // namespace

struct PlyStore {
    std::vector<PlyVertex> vertices;
    std::vector<int> faceList; // per face its vertex count, then its 0-based indices
    int faceCount = 0;
    std::unordered_map<PlyVertex, int, PlyVertexHash> index;
};

namespace {

// Adds one polygon; false, leaving the store as it was, when memory is missing.
bool add_polygon(PlyStore &store, const PlyVertex *v, int n)
{
    const std::size_t vertices_before = store.vertices.size();
    const std::size_t list_before = store.faceList.size();
    std::vector<PlyVertex> added;
    try {
        added.reserve(static_cast<std::size_t>(n));
        store.faceList.push_back(n);
        for (int i = 0; i < n; ++i) {
            const int next = static_cast<int>(store.vertices.size());
            const auto found = store.index.try_emplace(v[i], next);
            if (found.second) {
                added.push_back(v[i]);
                store.vertices.push_back(v[i]);
            }
            store.faceList.push_back(found.first->second);
        }
    } catch (const std::bad_alloc &) {
        for (const PlyVertex &a : added) store.index.erase(a);
        store.vertices.resize(vertices_before);
        store.faceList.resize(list_before);
        return false;
    }
    ++store.faceCount;
    return true;
}

void put_number(std::string &line, double v)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    line.append(buffer, result.ptr);
}

// The object name as one header line: at most 80 characters, and line
// breaks and other control characters turned into blanks, so that it cannot
// end the comment and add header lines of its own.
std::string header_object_name(const char *object)
{
    std::string name(object != nullptr ? object : "");
    if (name.size() > kObjectNameLength) name.resize(kObjectNameLength);
    for (char &c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return name;
}

bool write_ply(std::FILE *file, const PlyStore *store, const char *object)
{
    const std::size_t vertices = store != nullptr ? store->vertices.size() : 0;
    const int faces = store != nullptr ? store->faceCount : 0;
    std::fprintf(file,
                 "ply\nformat ascii 1.0\ncomment author: Kavrix\ncomment object: %s\n"
                 "element vertex %zu\nproperty float x\nproperty float y\nproperty float z\n"
                 "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                 "element face %d\nproperty list uchar int vertex_indices\nend_header\n",
                 header_object_name(object).c_str(), vertices, faces);
    if (store != nullptr) {
        std::string line;
        for (const PlyVertex &v : store->vertices) {
            line.clear();
            put_number(line, v.x);
            line += ' ';
            put_number(line, v.y);
            line += ' ';
            put_number(line, v.z);
            line += ' ' + std::to_string(v.r) + ' ' + std::to_string(v.g) + ' ' +
                    std::to_string(v.b) + '\n';
            std::fputs(line.c_str(), file);
        }
        const std::vector<int> &list = store->faceList;
        for (std::size_t i = 0; i < list.size(); i += static_cast<std::size_t>(list[i]) + 1) {
            line = std::to_string(list[i]);
            for (int k = 1; k <= list[i]; ++k) line += ' ' + std::to_string(list[i + k]);
            line += '\n';
            std::fputs(line.c_str(), file);
        }
    }
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

} // namespace

int qqply1(GlobalRecord *ctx, const double *x, const double *y, const double *z, const double *r,
           const double *g, const double *b, int n)
{
    if (n < 1 || n > kShadedPolygonCapacity) return 0;
    PlyVertex v[kShadedPolygonCapacity];
    for (int i = 0; i < n; ++i) {
        // A face cannot point at a vertex that is not written.
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(z[i])) return 0;
        v[i] = {static_cast<float>(x[i]), static_cast<float>(y[i]), static_cast<float>(z[i]),
                colour_byte(r[i]), colour_byte(g[i]), colour_byte(b[i])};
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].z)) return 0;
    }
    Graf3dFields &f = ctx->graf3d;
    if (f.plyStore == nullptr) {
        f.plyStore = new (std::nothrow) PlyStore;
        if (f.plyStore == nullptr) return 1;
    }
    return add_polygon(*f.plyStore, v, n) ? 0 : 1;
}

void collect_ply_polygon(GlobalRecord *ctx, const double *x, const double *y, const double *z,
                         const double *r, const double *g, const double *b, int n, int colour)
{
    double ux[kShadedPolygonCapacity], uy[kShadedPolygonCapacity], uz[kShadedPolygonCapacity];
    double cr[kShadedPolygonCapacity], cg[kShadedPolygonCapacity], cb[kShadedPolygonCapacity];
    double one[3] = {0, 0, 0};
    const bool per_vertex = depth_tested(ctx);
    if (!per_vertex) qqgrgb(ctx, colour, &one[0], &one[1], &one[2]);
    for (int i = 0; i < n; ++i) {
        qqusr3(ctx, x[i], y[i], z[i], ux[i], uy[i], uz[i]);
        cr[i] = per_vertex ? r[i] : one[0];
        cg[i] = per_vertex ? g[i] : one[1];
        cb[i] = per_vertex ? b[i] : one[2];
    }
    if (qqply1(ctx, ux, uy, uz, cr, cg, cb, n) != 0) warnin(ctx, 53);
}

void release_ply_store(GlobalRecord *ctx)
{
    delete ctx->graf3d.plyStore;
    ctx->graf3d.plyStore = nullptr;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void plyini(const char *copt)
{
    GlobalRecord *ctx = chkini("plyini");
    if (ctx->graf3d.plyEnabled == 1) {
        qqerror(ctx, 190, "Output to PLY format is already enabled");
        return;
    }
    if (choose_keyword(ctx, "STAN", 1, copt) != 0) ctx->graf3d.plyEnabled = 1;
}

KAVRIX_API void plyfin(const char *file, const char *object)
{
    GlobalRecord *ctx = jqqlev(1, 3, "plyfin");
    if (ctx == nullptr) return;
    Graf3dFields &f = ctx->graf3d;
    if (f.plyEnabled != 1) {
        qqerror(ctx, 191, "Output to PLY format is not enabled");
        return;
    }
    if (file == nullptr) {
        warnin(ctx, 2);
        return;
    }
    f.plyEnabled = 0;
    // The whole name, with room for a version number: it is never cut.
    std::vector<char> name(std::strlen(file) + 64, '\0');
    std::memcpy(name.data(), file, std::strlen(file));
    NewFile out;
    const int status =
        create_named_file(ctx, name.data(), static_cast<int>(name.size()), false, out);
    if (status == 36 || status == 37) {
        warnc1(ctx, status, name.data());
    } else if (status != 0) {
        // The naming rule refused: the polygons stay for a later plyfin.
        warnin(ctx, status);
        return;
    }
    if (out.file != nullptr) {
        const bool written = write_ply(out.file, f.plyStore, object);
        out.file = nullptr; // write_ply closes it
        if (finish_new_file(name.data(), out, written) != 0) warnc1(ctx, 36, name.data());
    }
    release_ply_store(ctx);
}

} // extern "C"
