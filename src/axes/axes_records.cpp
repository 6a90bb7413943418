// The axis subsystem's block of the record: first-use defaults.

#include "kernel/global_record.h"

namespace kavrix {

void set_axes_first_use_defaults(GlobalRecord *) {}

} // namespace kavrix
