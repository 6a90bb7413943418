// The kernel as the other folders see it: its block of the per-thread record
// and its services: fetching the record and checking the plot level,
// numbered warnings, keyword and range checks, the end-of-plot protocol, and
// the string, number and sort utilities shared by the whole library.
#pragma once
#ifndef KAVRIX_BUILDING
#error "kernel.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <cstdio>
#include <string>

#include "kernel/platform.h"

namespace kavrix {

struct GlobalRecord;

// ---- The kernel's block of the record -------------------------------------------------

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
    int screenModeKeyword;     // screen mode keyword position, 4 AUTO at first use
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

    // Lines
    int deviceLineWidth; // line width on the device in device units, 1 at first use

    // Output options
    int pdfMode;           // bit 0 compress PDF streams, bit 1 keep the PDF in memory
    int hpglMode;          // hpgmod PLOT: 0 STAN, 1 ARIS
    int kavenvSet;         // 1 when kavenv gave a library directory
    char kavenvPath[257];  // that directory
};

// First-use defaults of the kernel's block, set when a thread's record is made.
void set_kernel_first_use_defaults(GlobalRecord *ctx);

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

// ---- Messages ---------------------------------------------------------------------------

const char *errmes(int n);                                 // text of message n
void warni1(GlobalRecord *ctx, int n, int value);          // warning n with an integer
void warnc1(GlobalRecord *ctx, int n, const char *value);  // warning n with a string
void warnin(GlobalRecord *ctx, int n);                     // warning n alone
void qqerror(GlobalRecord *ctx, int n, const char *text);  // warning n with its own text
void qqserr(GlobalRecord *ctx, const char *text);          // text of the next number above 100
void qqprint(GlobalRecord *ctx, const char *line);         // a line to the message output
void qqerrfil(GlobalRecord *ctx);                          // open the error file when due
void close_error_file(GlobalRecord *ctx);                  // at the end of a plot

// ---- Keyword, range, date and monotonic checks -----------------------------------------

// Position 1..n of the first four letters of word in a list of four-letter
// items joined by "+", or 0 after warning 2.
int jqqind(GlobalRecord *ctx, const char *list, int n, const char *word);
// 0 when min <= v and (max < min or v <= max), else 1 after warning 2.
int jqqval(GlobalRecord *ctx, int v, int min, int max);
int jqqdat(GlobalRecord *ctx, int day, int month, int year); // 0 valid date, else 1
int jqqcmo(GlobalRecord *ctx, const double *values, int n);  // 0 strictly monotonic, else 1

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

// Copies text into a fixed character field of a record, cut to fit.
template <std::size_t N> void copy_field(char (&field)[N], const char *text)
{
    qqscpy(field, text, static_cast<int>(N) - 1);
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
int jqquni(GlobalRecord *ctx, int n);     // base units to plot units
int jqqyvl(GlobalRecord *ctx, int y);     // Y flip of a bottom page origin
void trfro2(double *x, double *y, int n, double s, double c);

// Truncates toward zero after adding a half, as plot coordinates are made
// integers; NaN gives 0 and values beyond the int range are clamped.
int trunc_to_int(double v);

// The single-precision constants used as doubles throughout the library.
inline constexpr double kSinglePi = 3.1415927410125732;
inline constexpr double kDegToRad = 0.01745329277777778;

} // namespace kavrix
