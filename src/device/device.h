// The device layer as the other folders see it: its block of the per-thread
// record (device selection, output file and its naming, the writers' attached
// states) and the routines of the layer that other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "device.h is internal to the Kavrix library"
#endif

#include <cstdio>

namespace kavrix {

struct GlobalRecord;
struct PdfWriter; // attached record of the PDF writer
struct WmfWriter; // attached record of the Windows metafile writer

struct DeviceFields {
    // Device selection
    int deviceCode;        // selected device code, 0 before metafl
    char formatName[5];    // the device keyword, upper-cased, cut to four characters
    int previousScreenMode; // screen mode of the previous plot, -1 at first use
    int littleEndianHost;  // 1: binary formats swap bytes on output
    int cgmVersion;        // CGM version written, 1 or 4

    // Output file and its naming
    char outputFileName[257]; // plot file name, up to 256 characters
    std::FILE *outputFile;    // the open plot file
    int fileMode;             // filmod: 0 COUNT, 1 DELETE, 2 BREAK, 3 VERSION
    int fileNameSeparator;    // filopt SEPA: 0 "_", 1 "-", 2 none
    int fileNumberForm;       // filopt NUMB: 0 plain number, 1 zero-padded to the digit count
    int fileNumberDigits;     // filopt DIGI: 2..6, 4 at first use

    int metaflCalled;      // 1 after metafl: setpag then keeps the device
    int screenMode;        // effective screen mode of the plot: 0 erase, 1 no erase, 2 reverse
    int bitsPerPixel;      // colour depth of the output; 8 or less: the device works with indices
    double deviceScale;    // device units per plot unit
    int windowSystem;      // native window system of the output: 0 none, 1 Windows

    // Counters
    int vectorCount; // vectors drawn in the current plot, for the protocol

    // Colour
    int currentColour; // colour value last made current (index 0..255 or 0x01BBGGRR)

    // Line pattern of the pen
    int lineStyle;         // lintyp style 0..7
    int linePattern[10];   // dash element lengths in plot units, drawn and skipped in turn
    int linePatternCount;  // elements in use, 1..10; 1 is a solid line
    double dashRemaining;  // length left of the current element, plot units
    int dashPenUp;         // 0 while the current element draws, 1 while it skips
    int dashIndex;         // 1-based index of the current element
    int dashColourIndex;   // 1-based index of the next dash colour in lineColours

    // Shading patterns
    int shadingPattern;   // current pattern: 0..17 or a code angle*1000+type*100+density*10+cross
    int patternAngle;     // hatch angle in degrees, 0..179
    int patternType;      // type digit 0..7
    int patternDensity;   // density digit 0..9
    int patternCross;     // 1 cross-hatched
    double hatchDistance; // distance of the hatch lines, plot units
    int hatchGroupLines;  // lines drawn per group (types 2, 3, 4)
    int hatchGroupGap;    // lines skipped between groups (types 2, 3, 4)
    int scanFillActive;   // 1 while the scan-line filler runs

    // Shielded regions
    int shieldTableLength;  // words of the region table in use, 0..1000
    int shieldCount;        // regions in the table
    int autoShield[5];      // MESS, SYMB, BARS, PIE, LEGE: 1 the element shields its own area
    int shieldSource;       // source of regions being added: 0 user, 1..5 the elements above
    int keepSurfaceHorizon; // shlsur: 1 surface grids keep their hidden-line horizon

    // Format options kept per plot
    int psFontMode;       // psmode: 0 NONE, 1 GREE, 2 ITAL, 3 BOTH (PostScript fonts for symbols)
    int psMetaSet;        // 1 while a psmeta header text is held
    double metafileShift; // shift of CGM coordinates, plot units

    // Attached records, owned and freed by their writers
    PdfWriter *pdfWriter;
    WmfWriter *wmfWriter;
};

void set_device_first_use_defaults(GlobalRecord *ctx);

// The device block's plot defaults (resall) and its part of reset.
enum class ResetGroup : int;
void fill_device_plot_defaults(const GlobalRecord *ctx, DeviceFields &out);
void reset_device_group(GlobalRecord *ctx, ResetGroup group);

// Back to the default output device (GKSLIN) unless metafl chose one.
void select_default_device(GlobalRecord *ctx);

// Shading pattern selection: qqshdpat takes a standard pattern 0..17 or a
// code, qqmypat a code's digits (checked by the caller).
void qqshdpat(GlobalRecord *ctx, int n);
void qqmypat(GlobalRecord *ctx, int angle, int type, int density, int cross);

// Frees the attached records of the device layer; accepts null pointers and
// may run twice.
void release_device_records(GlobalRecord *ctx);

// Makes a plot or error file name unique according to fileMode. 0 when the
// (possibly changed) name may be created; otherwise the number of the warning
// to give (37, 168, 169 or 170), with its text stored by qqserr for numbers
// above 100. The caller holds the library lock.
int gfilnn(GlobalRecord *ctx, char *name, int capacity);

// Names and creates a new output file under the library lock: gfilnn, then an
// exclusive creation, naming again when another process took the name first.
// 0 with *file set, or the warning number (36 when the file cannot be made).
int create_named_file(GlobalRecord *ctx, char *name, int capacity, bool binary,
                      std::FILE **file);

} // namespace kavrix
