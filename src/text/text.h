// The text subsystem as the other folders see it: its block of the
// per-thread record and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "text.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;
struct TrueTypeFont; // attached record of the TrueType reader

struct TextFields {
    TrueTypeFont *trueTypeFont; // the loaded TrueType font, owned by the reader
};

void set_text_first_use_defaults(GlobalRecord *ctx);
void release_text_records(GlobalRecord *ctx);

} // namespace kavrix
