// The text subsystem's block of the record: first-use defaults and the
// release of the TrueType font.

#include "kernel/global_record.h"

namespace kavrix {

struct TrueTypeFont {};

void set_text_first_use_defaults(GlobalRecord *) {}

void release_text_records(GlobalRecord *ctx)
{
    delete ctx->text.trueTypeFont;
    ctx->text.trueTypeFont = nullptr;
}

} // namespace kavrix
