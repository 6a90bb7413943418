// shdcha: the characters of the filled fonts are filled, not only outlined.
// The flag is read by the fill of character outlines in the device layer and
// goes back to 0 with reset and the plot defaults.

#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

extern "C" {

KAVRIX_API void shdcha()
{
    chkini("shdcha")->contour.shadeCharacters = 1;
}

} // extern "C"
