// Tubes along 3D curves: the faces of a tube through points of the box, with
// a radius per point, and the tube worker of curv3d and crvt3d that lights,
// colours and outputs them.
#pragma once
#ifndef KAVRIX_BUILDING
#error "tube_curves.h is internal to the Kavrix library"
#endif

#include <functional>
#include <vector>

#include "graf3d/solids/solids.h"

namespace kavrix {

// A turn whose mitre would move a joint corner more than this many radii
// along its edge (about 150 degrees), or further than the shorter segment is
// long, gets a flat joint: each segment ends in its own ring instead of a
// spike reaching across the page.
inline constexpr double kTubeMitreLimit = 4.0;

// Points of a tube in box coordinates, before the user transformation.
struct TubePath {
    std::vector<double> x, y, z;
    std::vector<double> radius; // per point
    std::vector<char> gapBefore; // 1: no tube between point i-1 and i
    std::vector<int> source;    // the caller's index of each point
};

// Receives a face and the caller's index of the point its segment starts at.
using TubeFaceSink = std::function<void(SolidFace &, int)>;

// The faces of the tube: m quadrangles around each segment between two
// points at least epsilon apart, joined by mitres within the limit. The
// rings turn from segment to segment by the smallest rotation, so that
// corners of one angle meet across a joint. Corners and normal points pass
// through the placement.
void tube_path_faces(const TubePath &path, int m, double epsilon, const Placement &at,
                     const TubeFaceSink &sink);

// The tube worker: the user points of n points with a radius per point
// (nr = n) or rray[0] for all, colour values iray (ni entries, -1 the colour
// of the call), one pass (back 1 the back side).
void qqcurv3d(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n,
              const double *rray, int nr, const int *iray, int ni, int back);

} // namespace kavrix
