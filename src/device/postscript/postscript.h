// Internals of the PostScript writer shared by its files.
#pragma once
#ifndef KAVRIX_BUILDING
#error "postscript.h is internal to the Kavrix library"
#endif

#include <string>

namespace kavrix {

struct GlobalRecord;

inline constexpr int kPostScriptDevice = 501; // POST: white paper
inline constexpr int kPostScriptColour = 502; // PSCL: black background unless reversed
inline constexpr int kEpsDevice = 503;        // EPS: one page, no DSC page comments
inline constexpr int kPsDevice = 504;         // PS: black background unless reversed

inline bool is_postscript_device(int code) { return code >= 501 && code <= 504; }

// Points per device unit of 0.05 mm: 72 / 508, the prolog's "cm".
inline constexpr double kPsPointsPerUnit = 0.1417322835;

// The procedure definitions of the prolog, one per line, each ended by a
// line feed.
std::string postscript_procedures();

// The clipping rectangle (plot units) for the reader to clip with as well:
// mode 0 clips to it, mode 1 lifts the clip (back to the page on EPS).
void clip_postscript(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int mode);

} // namespace kavrix
