// Raster output and images as the other folders see them: their block of the
// per-thread record and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "raster.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;
struct ImageStore; // attached record of the image readers
struct FitsFile;   // attached record of an open FITS file
enum class ResetGroup : int;

struct RasterFields {
    int rasterFormat;       // pixel format of raster output: 0 IND, 1 RGB, 2 BIL
    int bmpResolution;      // BMP resolution in pixels per metre, 2500 at first use
    int tiffResolution;     // TIFF resolution, 100 at first use
    int tiffResolutionUnit; // TIFF resolution unit, 2 (inch) at first use

    // Colour table and the colours derived from it
    int colourTable[256];   // entries 0x00RRGGBB
    int colourTableKind;    // 0 SMAL (9 entries), 1 RAIN, 2 SPEC, 3 GREY, 4 RRAI, 5 RSPE,
                            // 6 RGRE, 7 VGA (16 entries), 8 TEMP
    int namedColours[9];    // colour values of WHIT, RED, GREE, YELL, BLUE, ORAN, CYAN, MAGE, BLAC
    int foregroundColour;   // colour value of FORE
    int backgroundIndex;    // index of the background colour (BACK)
    int colourUnderOver[2]; // first and last index of the table (colours below and above a scale)
    int colourRangeStart;   // first index of colour scales
    int colourRangeEnd;     // last index of colour scales
    int colourCycle[30];    // clrcyc: colour values of the curve attribute cycle
    int userColourTable;    // 1 after myvlt at level 0: the next setvlt keeps the table
    int colourMode;         // clrmod: 0 NONE, 1 FULL, 2 CONT (8-bit screens)
    char colourFileName[257]; // colour-table file written by vltfil SAVE
    int colourTableSaved;     // 1 after vltfil SAVE

    // Images and included pictures
    int imageModeOn;       // 1 between imgini and imgfin
    int imageSizeSet;      // 1 after imgsiz
    int imageBoxSet;       // 1 after imgbox
    int pixelFormat;       // pixel format of the pixel routines
    int pixelRowOrder;     // row order of the pixel routines
    int includeBoxSet;     // 1 after filbox
    int includeColours;    // filclr: 0 ALL, 1 NONE
    int includeWindowSet;  // 1 after filwin
    int tiffOrigin[2];     // origin of TIFF pictures placed into a plot
    int tiffWindowSet;     // 1 after a TIFF window is set
    int exportWindowSet;   // 1 after imgclp
    int transparentColour; // imgtpr: colour index skipped by row writes, -1 none

    ImageStore *imageStore;
    FitsFile *fitsFile;
};

void set_raster_first_use_defaults(GlobalRecord *ctx);
void release_raster_records(GlobalRecord *ctx);

// The raster block's plot defaults (resall, without the colour table) and
// its part of reset.
void fill_raster_plot_defaults(const GlobalRecord *ctx, RasterFields &out);
void reset_raster_group(GlobalRecord *ctx, ResetGroup group);

// Loads the predefined colour table of kind 0..8 with the colours derived
// from it, as setvlt does, without a level check.
void load_colour_table(GlobalRecord *ctx, int kind);

// The components 0..1 of a colour value: an explicit colour's bytes, or the
// table entry of an index taken modulo 256.
void qqgrgb(const GlobalRecord *ctx, int colour, double *r, double *g, double *b);

// Sets table entry index from components 0..1: 0, or 1 after warning 2 when
// the index lies outside 0..255 or a component outside 0..1.
int store_colour_table_entry(GlobalRecord *ctx, int index, double r, double g, double b);

// Swaps entry 0 with the last entry of the table in use.
void swap_background_and_foreground(GlobalRecord *ctx);

} // namespace kavrix
