// reset: puts one group of parameters, named by a keyword, back to its plot
// defaults, or all of them with ALL. The keyword is compared as a whole
// after taking at most four characters and upper-casing them, so "ALL "
// with its blank names no group. Every block restores its own fields.

#include <cstring>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "kernel/parameters.h"

namespace kavrix {

namespace {

// Pairs an upper-case keyword with its group. Several keywords share a group: CLPW with CLPB, NOCL
// with CLPM, SETC with COLO, SETM with NEWM and WINS with WIND.
struct ResetKeyword {
    const char *name;
    ResetGroup group;
};

// Searched front to back by reset, which acts on the first entry equal to the key. Each name has
// at most four characters, the most the key can hold.
constexpr ResetKeyword kKeywords[] = {
    {"ALL", ResetGroup::All},   {"ANGL", ResetGroup::Angl}, {"AUTR", ResetGroup::Autr},
    {"AX3L", ResetGroup::Ax3l}, {"AXCL", ResetGroup::Axcl}, {"AXEN", ResetGroup::Axen},
    {"AXIS", ResetGroup::Axis}, {"AXSL", ResetGroup::Axsl}, {"AXSP", ResetGroup::Axsp},
    {"BARD", ResetGroup::Bard}, {"BARG", ResetGroup::Barg}, {"BARP", ResetGroup::Barp},
    {"BART", ResetGroup::Bart}, {"BARW", ResetGroup::Barw}, {"BASA", ResetGroup::Basa},
    {"CENT", ResetGroup::Cent}, {"CHAA", ResetGroup::Chaa}, {"CHAS", ResetGroup::Chas},
    {"CHAW", ResetGroup::Chaw}, {"CHNC", ResetGroup::Chnc}, {"CHNP", ResetGroup::Chnp},
    {"CIRC", ResetGroup::Circ}, {"CLPB", ResetGroup::Clpb}, {"CLPW", ResetGroup::Clpb},
    {"CLPM", ResetGroup::Clpm}, {"NOCL", ResetGroup::Clpm}, {"CLRC", ResetGroup::Clrc},
    {"COLM", ResetGroup::Colm}, {"COLO", ResetGroup::Colo}, {"SETC", ResetGroup::Colo},
    {"COLR", ResetGroup::Colr}, {"CONC", ResetGroup::Conc}, {"CONG", ResetGroup::Cong},
    {"CONM", ResetGroup::Conm}, {"DIGI", ResetGroup::Digi}, {"EUSH", ResetGroup::Eush},
    {"EXPZ", ResetGroup::Expz}, {"FILB", ResetGroup::Filb}, {"FILC", ResetGroup::Filc},
    {"FIXS", ResetGroup::Fixs}, {"FLAB", ResetGroup::Flab}, {"FRAM", ResetGroup::Fram},
    {"FRME", ResetGroup::Frme}, {"GAPC", ResetGroup::Gapc}, {"GRAC", ResetGroup::Grac},
    {"HEIG", ResetGroup::Heig}, {"HNAM", ResetGroup::Hnam}, {"HTIT", ResetGroup::Htit},
    {"IANG", ResetGroup::Iang}, {"IMGC", ResetGroup::Imgc}, {"INTA", ResetGroup::Inta},
    {"LABC", ResetGroup::Labc}, {"LABD", ResetGroup::Labd}, {"LABE", ResetGroup::Labe},
    {"LABJ", ResetGroup::Labj}, {"LABP", ResetGroup::Labp}, {"LABT", ResetGroup::Labt},
    {"LEGC", ResetGroup::Legc}, {"LEGE", ResetGroup::Lege}, {"LFTT", ResetGroup::Lftt},
    {"LINC", ResetGroup::Linc}, {"LINS", ResetGroup::Lins}, {"LOGT", ResetGroup::Logt},
    {"MAPD", ResetGroup::Mapd}, {"MAPM", ResetGroup::Mapm}, {"MAPP", ResetGroup::Mapp},
    {"MAPR", ResetGroup::Mapr}, {"MAPS", ResetGroup::Maps}, {"MDFM", ResetGroup::Mdfm},
    {"MIXA", ResetGroup::Mixa}, {"MIXL", ResetGroup::Mixl}, {"MYLA", ResetGroup::Myla},
    {"NAMD", ResetGroup::Namd}, {"NAME", ResetGroup::Name}, {"NEGL", ResetGroup::Negl},
    {"NEWM", ResetGroup::Newm}, {"SETM", ResetGroup::Newm}, {"NOAR", ResetGroup::Noar},
    {"NOBA", ResetGroup::Noba}, {"NOBG", ResetGroup::Nobg}, {"NOCH", ResetGroup::Noch},
    {"NOFI", ResetGroup::Nofi}, {"NOGR", ResetGroup::Nogr}, {"NOHI", ResetGroup::Nohi},
    {"NOLI", ResetGroup::Noli}, {"NUMF", ResetGroup::Numf}, {"NUMO", ResetGroup::Numo},
    {"ORIG", ResetGroup::Orig}, {"PATC", ResetGroup::Patc}, {"PIEC", ResetGroup::Piec},
    {"PIEE", ResetGroup::Piee}, {"PIEL", ResetGroup::Piel}, {"PIEV", ResetGroup::Piev},
    {"POLC", ResetGroup::Polc}, {"PROJ", ResetGroup::Proj}, {"PSME", ResetGroup::Psme},
    {"RGTL", ResetGroup::Rgtl}, {"RVYN", ResetGroup::Rvyn}, {"SCAL", ResetGroup::Scal},
    {"SETB", ResetGroup::Setb}, {"SETE", ResetGroup::Sete}, {"SETG", ResetGroup::Setg},
    {"SETR", ResetGroup::Setr}, {"SETS", ResetGroup::Sets}, {"SHDC", ResetGroup::Shdc},
    {"SHDP", ResetGroup::Shdp}, {"SHIE", ResetGroup::Shie}, {"SHLS", ResetGroup::Shls},
    {"SMXA", ResetGroup::Smxa}, {"SPLM", ResetGroup::Splm}, {"SURC", ResetGroup::Surc},
    {"SURS", ResetGroup::Surs}, {"SURV", ResetGroup::Surv}, {"SYMR", ResetGroup::Symr},
    {"THKC", ResetGroup::Thkc}, {"TICK", ResetGroup::Tick}, {"TICL", ResetGroup::Ticl},
    {"TICP", ResetGroup::Ticp}, {"TIMO", ResetGroup::Timo}, {"TITL", ResetGroup::Titl},
    {"UNIT", ResetGroup::Unit}, {"VIEW", ResetGroup::View}, {"VKXB", ResetGroup::Vkxb},
    {"VKYB", ResetGroup::Vkyb}, {"VKYT", ResetGroup::Vkyt}, {"WIDB", ResetGroup::Widb},
    {"WIND", ResetGroup::Wind}, {"WINS", ResetGroup::Wind}, {"WINM", ResetGroup::Winm},
    {"ZLGA", ResetGroup::Zlga}, {"ZLGC", ResetGroup::Zlgc}, {"ZLGS", ResetGroup::Zlgs},
    {"ZSCA", ResetGroup::Zsca},
};

} // namespace

// Fills a fresh KernelFields with the plot defaults, then copies back only the fields of the named
// group. reset passes the same group to every subsystem, and groups outside this switch leave the
// kernel fields unchanged.
void reset_kernel_group(GlobalRecord *ctx, ResetGroup group)
{
    // Value-initialised, so any field that fill_kernel_plot_defaults leaves alone is zero, not
    // indeterminate.
    KernelFields d{};
    fill_kernel_plot_defaults(ctx, d);
    KernelFields &k = ctx->kernel;
    switch (group) {
    case ResetGroup::Clpb: restore_page_clipping(ctx); break;
    // clipMode is set before the call, so renew_axis_clipping runs with mode 0.
    case ResetGroup::Clpm:
        k.clipMode = 0;
        renew_axis_clipping(ctx);
        break;
    case ResetGroup::Linc: restore_field(k.lineCycle, d.lineCycle); break;
    case ResetGroup::Noar: restore_field(k.areaOutline, d.areaOutline); break;
    case ResetGroup::Noch: restore_field(k.checkPoints, d.checkPoints); break;
    case ResetGroup::Orig:
        restore_field(k.plotOffsetX, d.plotOffsetX);
        restore_field(k.plotOffsetY, d.plotOffsetY);
        break;
    case ResetGroup::Patc: restore_field(k.patternCycle, d.patternCycle); break;
    // The message file and unit are restored together by plain assignment rather than through
    // restore_field.
    case ResetGroup::Unit:
        k.messageFile = d.messageFile;
        k.messageUnit = d.messageUnit;
        break;
    default: break;
    }
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void reset(const char *keyword)
{
    GlobalRecord *ctx = chkini("reset");
    // Five zeroed bytes hold up to four characters and the terminator. A null or empty keyword
    // leaves the key empty, which matches no entry and ends in the warning.
    char key[5] = {};
    // Only the first four characters count: "axisX" becomes "AXIS" and matches, while "ax" becomes
    // "AX", which matches nothing.
    for (int i = 0; i < 4 && keyword != nullptr && keyword[i] != '\0'; ++i) {
        const char c = keyword[i];
        // Only ASCII a to z are upper-cased; any other byte is kept as it is.
        key[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    for (const ResetKeyword &entry : kKeywords) {
        if (std::strcmp(entry.name, key) != 0) continue;
        // ALL goes to resall and returns before any group routine runs.
        if (entry.group == ResetGroup::All) {
            resall(ctx);
            return;
        }
        // Every subsystem gets the same group and ignores the ones it does not own, as the default
        // case of reset_kernel_group does.
        reset_kernel_group(ctx, entry.group);
        reset_device_group(ctx, entry.group);
        reset_text_group(ctx, entry.group);
        reset_axes_group(ctx, entry.group);
        reset_raster_group(ctx, entry.group);
        reset_contour_group(ctx, entry.group);
        reset_graf3d_group(ctx, entry.group);
        reset_maps_group(ctx, entry.group);
        reset_screen_group(ctx, entry.group);
        return;
    }
    // Warning 2 reports the cut, upper-cased key, not the caller's full string.
    warnc1(ctx, 2, key);
}

} // extern "C"
