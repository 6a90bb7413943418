// Transparent sections on RGBA rasters: the layer that collects transparent
// drawing without a z-buffer, direct blending with one, and the automatic
// sections of solids and figures.
#pragma once
#ifndef KAVRIX_BUILDING
#error "transparency.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;
struct ScreenState;

// Mode 1 begins, 2 ends a transparent section; nested begins only count up
// and only the outermost end composes. An end without a begin does nothing.
// Missing memory gives warning 53 and leaves the section closed.
void qqalpha(GlobalRecord *ctx, int mode);
// Operation 1 makes the layer the drawing target, 2 composes it onto the
// picture and draws on the picture again, 3 and 4 switch the direct blending
// of spans on and off. 1 when memory is missing, else 0.
int qqwabl(GlobalRecord *ctx, int operation);
// Ends a section left open, however deeply nested (kavfin).
void close_transparency(GlobalRecord *ctx);

// Automatic transparency of one drawing routine: a section for its lifetime
// when tprmod asked for AUTO and the opacity is below 1.
class TransparentSection {
public:
    explicit TransparentSection(GlobalRecord *ctx);
    ~TransparentSection();
    TransparentSection(const TransparentSection &) = delete;
    TransparentSection &operator=(const TransparentSection &) = delete;

private:
    GlobalRecord *ctx_;
    bool open_;
};

} // namespace kavrix
