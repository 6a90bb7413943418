// The kernel as the other folders see it: its block of the per-thread record
// and its services: fetching the record and checking the plot level,
// numbered warnings, keyword and range checks, the end-of-plot protocol, and
// the string, number and sort utilities shared by the whole library.
#pragma once
#ifndef KAVRIX_BUILDING
#error "kernel.h is internal to the Kavrix library"
#endif

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "kernel/platform.h"

namespace kavrix {

struct GlobalRecord;

// ---- The kernel's block of the record -------------------------------------------------

// The cap and join of lines at the start of every plot: LONG and TRUN.
inline constexpr int kPlotDefaultLineCap = 2;
inline constexpr int kPlotDefaultLineJoin = 2;

struct KernelFields {
    // Record and levels
    int level;             // plot level 0..3: 0 outside a plot, 1 page, 2 2D axis system, 3 3D
    char routineName[9];   // public routine being executed, cut to 8 characters, for warnings
    double epsilon;        // tolerance of real equality tests, 1e-35
    double degToRad;       // degrees to radians, from the single-precision pi
    double pi;             // pi as the single-precision value widened: 3.1415927410125732

    // Messages
    int warningCount;        // warnings of the current plot, also those not printed
    int messageUnit;         // 0 messages off; 6 stdout or message file; 17 error file; 1 caller's file
    std::FILE *messageFile;  // where messages and the protocol go; null is standard output
    int warningsOn;          // 1 warnings printed, 0 suppressed (errmod WARN)
    int checkPoints;         // 1 points outside the axis scaling are reported (errmod CHEC)
    int protocolMode;        // end-of-plot protocol: 0 OFF, 1 ON, 2 also into the error file
    int errorDevice;         // errdev: 0 CONS, 1 FILE, 2 APPE
    int errorFileNameSet;    // 1 after errfil
    char errorFileName[257]; // the error file's name, numbered when the default existed
    int errorFileOpen;       // 1 while the error file is open
    std::FILE *errorFile;    // the open error file
    char customMessage[81];  // text of message numbers above 100 (qqserr)

    // Page, units and coordinates
    int screenModeKeyword;     // scrmod: 0 ERAS, 1 NOER, 2 REVE, 4 AUTO at first use (NORE is 0)
    double pageWidthReal;      // page width in base units of 0.1 mm
    double pageHeightReal;     // page height in base units of 0.1 mm
    char pageFormatName[5];    // page format keyword, "DA4L" at first use
    double unitFactor;         // base units per plot unit, 1.0 for CM
    double scalingFactor;      // scaling of the whole plot, 1.0
    double hardwareScale;      // scaling of hardware page settings, 1.0
    int pageWidth;             // integer page width in plot units, set by kavini
    int pageHeight;            // integer page height in plot units, set by kavini
    int pageOriginBottom;      // 1 when public plot coordinates count Y from the bottom
    int internalCoordinates;   // 1 while converted coordinates pass public routines (no Y flip)
    int pageOrientation;       // pagmod: 0 landscape (LAND, COMI), 1 portrait rotated, 2 NONE
    int pageScaleMode;         // sclmod: 0 DOWN, 1 FULL, 2 NONE (fitting into a screen window)
    int plotOffsetX;           // origin shift added to all plot coordinates, plot units
    int plotOffsetY;           // the same for Y (negated by origin when Y counts from the bottom)
    int hwPageSet;             // 1 after hwpage
    int hwPageWidth;           // hardware page width in base units
    int hwPageHeight;          // hardware page height in base units
    int hwOriginSet;           // 1 after hworig
    int hwOriginX;             // hardware origin, base units
    int hwOriginY;             // hardware origin, base units
    int defaultAxisLength[2];  // X and Y axis length of a plot, 2/3 of the page, plot units
    int defaultAxisPosition[2]; // lower-left corner of the default axis system, plot units
    int pageCount;             // page number of multi-page output, 1 at kavini

    // Clipping
    int clipXmin;     // clipping rectangle in plot units, both corners inside
    int clipYmin;     // upper edge (Y grows downwards)
    int clipXmax;     // right edge, pageWidth by default
    int clipYmax;     // lower edge, pageHeight by default
    int clipBorder;   // what the rectangle is: 0 the page, 1 a clpwin window, 2 the axis system
    int clipMode;     // clpmod: 0 AUTO, 1 NONE, 2 CIRC, 3 RECT (used when axis clipping starts)
    int circleClipOn; // 1 while points are clipped against a circle instead of the rectangle
    int savedClipWindow[4]; // clipping rectangle kept while clipping is switched to the axes

    // Lines
    int deviceLineWidth;      // Windows metafile pen width in device units, 1 at the start of a plot
    int lineWidth;            // line width in plot units 1..32000; -n: width n drawn by the device
    int lineCap;              // lncap: 0 CUT, 1 ROUN, 2 LONG (also the PostScript/PDF code)
    int lineJoin;             // lnjoin: 0 SHAR (miter), 1 ROUN, 2 TRUN (bevel)
    double miterLimit;        // lnmlt, >= 1.0
    int hwLineMode;           // hwmode LINE: 1 the device draws wide lines, 0 emulated
    int hwShadeMode;          // hwmode SHAD: 1 the device fills areas, 0 emulated
    double vectorStrokeWidth; // current stroke width of SVG and IPE output, device units
    int lineColours[10];      // linclr: colour values cycled along patterned lines
    int lineColourCount;      // entries of lineColours in use, 0 = no cycling
    int lineCycle[30];        // lincyc: line styles 0..7 of the curve attribute cycle
    int areaOutline;          // noarln: 1 filled areas and figures are outlined, 0 not

    // Colour and shading settings
    double shadeDensityFactor; // shdfac: factor of the hatch line distance, > 0
    int patternCycle[30];      // patcyc: shading pattern codes of the curve attribute cycle
    int smoothShading;         // shdmod SURF: 0 FLAT, 1 SMOO
    int shadeContourMethod;    // shdmod CONT: 0 CELL, 1 POLY
    int colourPointMode;       // shdmod CURV: 0 RECT, 1 SYMB, 2 PIXE
    int curveTubeMode;         // shdmod CURV: 0 2D, 1 3D
    int shadeCellMode;         // shdmod CELL: 0 BOTH, 1 UPPE, 2 LOWE, 3 NONE
    int contourColourMode;     // shdmod COLO: 0 LOWE, 1 MIDD, 2 UPPE
    int cullMode;              // shdmod CULL: 0 OFF, 1 ON, 2 FRON
    int symbol3dMode;          // shdmod SYMB: 0 2D, 1 3D
    int zScaleColoring;        // shdmod ZSCA: 0 ON, 1 OFF

    // Output options
    int pdfMode;           // bit 0 compress PDF streams, bit 1 keep the PDF in memory
    int hpglMode;          // hpgmod PLOT: 0 STAN, 1 ARIS
    int bufferMode;        // bufmod SEND: 1 endgrf sends buffered screen output, 0 not
    int kavenvSet;         // 1 when kavenv gave a library directory
    char kavenvPath[257];  // that directory

    // Texts returned by the getters, valid until the same getter runs again
    char alphabetNameBuffer[11]; // getalf: STANDARD .. RUSSIAN
    char colourTableName[8];     // getvlt: SMALL .. TEMP
    char mixCharStrings[5][2];   // getmix: one character per control function, as a string
    char shiftCharBuffer[8][2];  // getshf: one character per shift group, as a string
};

// First-use defaults of the kernel's block, set when a thread's record is made.
void set_kernel_first_use_defaults(GlobalRecord *ctx);

// ---- Plot defaults and reset -----------------------------------------------------------

// The parameter groups of reset, one per keyword (keywords with two names
// share a group). Every block restores its own fields of a group in its
// reset_<sub>_group routine.
enum class ResetGroup : int {
    All, Angl, Autr, Ax3l, Axcl, Axen, Axis, Axsl, Axsp, Bard, Barg, Barp, Bart, Barw, Basa,
    Cent, Chaa, Chas, Chaw, Chnc, Chnp, Circ, Clpb, Clpm, Clrc, Colm, Colo, Colr, Conc, Cong,
    Conm, Digi, Eush, Expz, Filb, Filc, Fixs, Flab, Fram, Frme, Gapc, Grac, Heig, Hnam, Htit,
    Iang, Imgc, Inta, Labc, Labd, Labe, Labj, Labp, Labt, Legc, Lege, Lftt, Linc, Lins, Logt,
    Mapd, Mapm, Mapp, Mapr, Maps, Mdfm, Mixa, Mixl, Myla, Namd, Name, Negl, Newm, Noar, Noba,
    Nobg, Noch, Nofi, Nogr, Nohi, Noli, Numf, Numo, Orig, Patc, Piec, Piee, Piel, Piev, Polc,
    Proj, Psme, Rgtl, Rvyn, Scal, Setb, Sete, Setg, Setr, Sets, Shdc, Shdp, Shie, Shls, Smxa,
    Splm, Surc, Surs, Surv, Symr, Thkc, Tick, Ticl, Ticp, Timo, Titl, Unit, View, Vkxb, Vkyb,
    Vkyt, Widb, Wind, Winm, Zlga, Zlgc, Zlgs, Zsca,
};

// The page-dependent values of a plot: integer page size, default axis
// length and position, page count. kavini calls it before resall.
void defvar(GlobalRecord *ctx);

// Counts the next page of a multi-page plot (newpag).
void count_new_page(GlobalRecord *ctx);

// Puts every drawing parameter back to its plot default; kavini calls it
// after opening the device, reset with ALL at any level.
void resall(GlobalRecord *ctx);

// Switches clipping to the area of the open axis system (mode 0) or back
// to the rectangle kept before (mode 1).
void sclpax(GlobalRecord *ctx, int mode);

// The kernel's plot defaults and its part of reset.
void fill_kernel_plot_defaults(const GlobalRecord *ctx, KernelFields &out);
void reset_kernel_group(GlobalRecord *ctx, ResetGroup group);

// ---- Record store and level checks -----------------------------------------------------

// The calling thread's record when lo <= level <= hi, else null after warning 3.
// Creates the record on the thread's first call and always records name.
GlobalRecord *jqqlev(int lo, int hi, const char *name);

// The calling thread's record for a parameter routine: warning 3 outside the
// levels 1..3, but the record is always returned so the value is stored.
GlobalRecord *chkini(const char *name);

// The calling thread's record, or null; never creates one.
GlobalRecord *qqgglb();

// The record store: op 0 fetch (io 0 new, 1 existing), 1 free own, 2 make io
// slots (io 0 done, 2 no memory, 3 done but a single record existed), 3 end
// thread mode, 4 record of slot io (io 0 found, 1 out of range).
GlobalRecord *qqsglb(int op, int &io);

// The library lock: op 0 enters, op 1 leaves. Returns 0.
int qqmutex(int op);

// Sets the plot level; called by the routines that open and close plots and
// axis systems.
void set_plot_level(GlobalRecord *ctx, int level);

// ---- Messages ---------------------------------------------------------------------------

const char *errmes(int n);                                 // text of message n
void warni1(GlobalRecord *ctx, int n, int value);          // warning n with an integer
void warnc1(GlobalRecord *ctx, int n, const char *value);  // warning n with a string
void warnin(GlobalRecord *ctx, int n);                     // warning n alone
void qqerror(GlobalRecord *ctx, int n, const char *text);  // warning n with its own text
// Warning n of a table message with an integer, on standard output and not
// counted: for thrini, which must not create a record before thread mode.
void warn_without_record(int n, const char *routine, int value);
void qqserr(GlobalRecord *ctx, const char *text);          // text of the next number above 100
void qqprint(GlobalRecord *ctx, const char *line);         // a line to the message output
void qqerrfil(GlobalRecord *ctx);                          // open the error file when due
void close_error_file(GlobalRecord *ctx);                  // end of a plot; start on the console
void clear_warning_count(GlobalRecord *ctx);               // at the start of a plot

// ---- Keyword, range, date and monotonic checks -----------------------------------------

// Position 1..n of the first four letters of word in a list of four-letter
// items joined by "+", or 0 after warning 2.
int jqqind(GlobalRecord *ctx, const char *list, int n, const char *word);
// 0 when min <= v and (max < min or v <= max), else 1 after warning 2.
int jqqval(GlobalRecord *ctx, int v, int min, int max);
int jqqdat(GlobalRecord *ctx, int day, int month, int year); // 0 valid date, else 1
int jqqcmo(GlobalRecord *ctx, const double *values, int n);  // 0 strictly monotonic, else 1
// 0 for a window of a non-negative corner and a positive size, else 1 after
// warning 2 with the offending corner or size value.
int check_window(GlobalRecord *ctx, int nx, int ny, int nw, int nh);

// 0 when every value is finite, else 1 after warning 2: setters refuse NaN
// and infinity before they store anything.
int check_finite(GlobalRecord *ctx, double value);

// ---- End-of-plot protocol ---------------------------------------------------------------

std::string dddate();                      // "dd.mm.yyyy", made per call
std::string ddtime();                      // "hh:mm:ss", made per call
void dprcol(GlobalRecord *ctx, int mode);  // the protocol box

// ---- String and number utilities --------------------------------------------------------

int qqscpy(char *dst, const char *src, int n);  // copy at most n characters
int qqscat(char *dst, const char *src, int n);  // append while the length is below n
int qqicha(int i, char *buf, int nmax, int width, int zero);
int qqfcha(double x, int ndec, char *buf, int nmax, int width);
void qqicat(char *dst, int i, int n);
void qqfcat(char *dst, double x, int ndec, int n);
int qqgint(const char *s, int k);               // k-th integer of a blank-separated list
int jindex(const char *s, const char *pattern); // 1-based position, 0 when absent
// The decimal number at the start of text (after blanks and tabs, with an
// optional sign), read the same in every locale of the host program; 0 when
// there is none. Readers of files use it instead of strtod and atof, whose
// decimal point follows the locale.
double leading_number(const char *text);

// Puts one field of a block (a scalar or a whole array) back to the value it
// has in a block of defaults; used by the reset routines.
template <class T> void restore_field(T &field, const T &value)
{
    std::memcpy(&field, &value, sizeof(T));
}

// Copies text into a fixed character field of a record, cut to fit.
template <std::size_t N> void copy_field(char (&field)[N], const char *text)
{
    qqscpy(field, text, static_cast<int>(N) - 1);
}

// Characters of names: a whole UTF-8 sequence, or any other single byte (a
// name in a single-byte code set). character_prefix gives the bytes of the
// first `characters` characters of text; whole_character_length the longest
// start of at most `bytes` bytes that ends between two characters.
std::size_t character_prefix(std::string_view text, std::size_t characters);
std::size_t whole_character_length(std::string_view text, std::size_t bytes);
// Copies text into a buffer of limit bytes and its end, cut between two
// characters where it is longer: a UTF-8 text of fewer characters than the
// limit may have more bytes.
void copy_whole_characters(char *buffer, std::string_view text, std::size_t limit);

// Copies a file name into a fixed field of a record, cut to fit between two
// characters, so that a long UTF-8 name keeps no piece of a character.
template <std::size_t N> void copy_name_field(char (&field)[N], const char *text)
{
    copy_whole_characters(field, text != nullptr ? text : "", N - 1);
}

// ---- Arithmetic utilities ---------------------------------------------------------------

int jqqmax(const int *a, int n);
int jqqmin(const int *a, int n);
double qqmaxf(const double *a, int n);
double qqminf(const double *a, int n);
double amin1(double a, double b);
int nintqq(double x);                     // nearest integer, halves away from zero
double qqang1(double degrees);            // degrees to radians
double qqang2(double radians);            // into -1e-5 .. 2 pi + 1e-5
int jqquni(const GlobalRecord *ctx, int n); // base units to plot units
int jqqyvl(GlobalRecord *ctx, int y);     // Y flip of a bottom page origin
void trfro2(double *x, double *y, int n, double s, double c);

// The sort order of sortr1 and sortr2: "A..." ascending, "D..." descending
// (either case). Anything else gives warning 2 naming it and false.
bool sort_order(GlobalRecord *ctx, const char *order, bool &ascending);

// Shell sort in place with the gaps n/2, n/4 .. 1, carrying y (when not
// null) along with x. Within a gap an element moves down past every element
// it does not stand above in the order, equal values and NaN included, so
// the sort is not stable: x {1, 1} carries y {10, 20} to {20, 10}. Each
// chain's arrangement is computed, not walked, so that constant data sorts
// in n log n steps, not n^2.
void shell_sort(double *x, double *y, int n, bool ascending);

// Truncates toward zero; NaN gives 0 and values beyond the int range are
// clamped, so that no value reaches an int unchecked. Inline: every point
// of every line passes here on its way to a device.
inline int truncate_to_int(double v)
{
    if (v != v) return 0; // NaN
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// Truncates toward zero after adding a half, as plot coordinates are made
// integers; NaN gives 0 and values beyond the int range are clamped.
inline int trunc_to_int(double v) { return truncate_to_int(v + 0.5); }

// -v without overflow: the most negative int gives the largest one.
inline int negate_saturating(int v) { return v == INT_MIN ? INT_MAX : -v; }

// The single-precision constants used as doubles throughout the library.
inline constexpr double kSinglePi = 3.1415927410125732;
inline constexpr double kDegToRad = 0.01745329277777778;

} // namespace kavrix
