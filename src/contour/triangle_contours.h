// Contours of triangles inside the contour folder: the segment each
// triangle of a surface cuts from a level, and the joining of the segments
// into lines, by an index keyed by triangle edge or, as the reference the
// tests compare it with, by a linear search of the list.
#pragma once
#ifndef KAVRIX_BUILDING
#error "triangle_contours.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <vector>

#include "contour/contour_lines.h"

namespace kavrix {

// Scattered points x, y, z[n] and triangles of 1-based point numbers
// i1, i2, i3[ntri].
struct TriangleMesh {
    const double *x, *y, *z;
    int n;
    const int *i1, *i2, *i3;
    int ntri;
};

// An end of a segment and the triangle edge it lies on, as its two point
// numbers; (v, v) when the end is the point v itself.
struct SegmentEnd {
    double x, y;
    int a, b;
};

struct LevelSegment {
    SegmentEnd end[2];
    bool onEdge; // a triangle edge lying on the level: both ends are corners
};

// False after warning 2 for null arrays, counts below 1 or a point number
// outside 1..n.
[[nodiscard]] bool triangle_mesh_usable(GlobalRecord *ctx, const TriangleMesh &mesh);

// The segment triangle t cuts from the level; false when it only touches
// the level, lies on one side or has a corner value that is not finite.
bool triangle_segment(const TriangleMesh &mesh, int t, double level, LevelSegment &out);

// The segments of every triangle in triangle order; false after warning 53.
[[nodiscard]] bool collect_level_segments(GlobalRecord *ctx, const TriangleMesh &mesh, double level,
                                          std::vector<LevelSegment> &out);

enum class JoinMethod {
    EdgeIndex,    // an index of segment ends keyed by edge
    LinearSearch, // the list searched from its start for every step
};

// Joins segments into lines. Both methods pick, at every step, the first
// unused segment in list order that has an end on the edge the line has
// reached, so they give the same lines.
class SegmentJoiner {
public:
    SegmentJoiner(const std::vector<LevelSegment> &segments, JoinMethod method);
    // Allocates the flags, the index and the line, and leaves of the
    // segments lying on the same triangle edge (one from each triangle
    // sharing it) only the first in the list; false after warning 53.
    [[nodiscard]] bool prepare(GlobalRecord *ctx);
    // The next line, from the first unused segment: its second end onwards,
    // then reversed and on from its first end; a closed line ends with its
    // first point again. False when every segment is used.
    bool next_line();
    const std::vector<LinePoint> &line() const { return line_; }

private:
    struct IndexEntry {
        std::uint64_t key;
        int segment;
        int end;
    };

    void remove_duplicate_edges();
    bool find(std::uint64_t key, int &segment, int &end);
    bool find_indexed(std::uint64_t key, int &segment, int &end);
    void extend(const SegmentEnd &from);

    const std::vector<LevelSegment> &segments_;
    JoinMethod method_;
    std::vector<unsigned char> used_;
    std::vector<IndexEntry> index_; // ends sorted by edge, in list order within an edge
    std::vector<int> cursor_;       // per edge (at its first entry): entries before are used
    std::size_t first_ = 0;         // segments before are used
    std::vector<LinePoint> line_;   // room for every segment's end: never grows
};

} // namespace kavrix
