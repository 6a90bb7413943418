/* Kavrix: the public C API.
 *
 * Every routine takes and returns plain C values: double, int, strings and
 * arrays.  A program opens a plot with kavini and closes it with kavfin; all
 * state lives in a per-thread record that the routines fetch themselves.
 * Failures never abort: a bad argument or a call at the wrong plot level
 * prints a numbered warning and the routine returns without effect.
 */
#ifndef KAVRIX_H
#define KAVRIX_H

#include <stdio.h>

#if defined(__GNUC__)
#define KAVRIX_API __attribute__((visibility("default")))
#else
#define KAVRIX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Kernel: threads and records ------------------------------------------------------- */

KAVRIX_API void thrini(int n);        /* switch to thread mode with n record slots */
KAVRIX_API void thrfin(void);         /* end thread mode and free every record */
KAVRIX_API void delglb(void);         /* free the calling thread's record (level 0) */

/* ---- Kernel: messages ------------------------------------------------------------------ */

KAVRIX_API void errmod(const char *item, const char *mode); /* WARN, CHEC, PROT, ALL on/off */
KAVRIX_API void errdev(const char *device);   /* CONS, FILE or APPE (level 0) */
KAVRIX_API void errfil(const char *name);     /* name of the error file (level 0) */
KAVRIX_API void unit(FILE *file);             /* message stream; NULL switches messages off */

/* ---- Kernel: version ------------------------------------------------------------------- */

KAVRIX_API double getver(void);       /* library version, 11.5 */
KAVRIX_API int getplv(void);          /* patch level */

/* ---- Kernel: output, device and environment options ----------------------------------- */

KAVRIX_API void bufmod(const char *mode, const char *item); /* SEND: OFF or ON */
KAVRIX_API void hpgmod(const char *mode, const char *item); /* PLOT: STAN or ARIS (level 0) */
KAVRIX_API void pdfmod(const char *mode, const char *item); /* COMP or BUFF: OFF or ON (level 0) */
KAVRIX_API void setxid(int id, const char *kind); /* draw into a window, pixmap or widget */
KAVRIX_API void kavenv(const char *path);    /* library directory, NONE clears it */
KAVRIX_API int getxid(const char *kind);     /* WIND, SCRE or PIXM identifier, -1 none */
KAVRIX_API const char *getdsp(void);         /* kind of display: NONE, XWIN, WIND or MAC */

/* ---- Kernel: string, bit and sort utilities -------------------------------------------- */

KAVRIX_API void upstr(char *s);       /* upper-case a to z in place */
KAVRIX_API int trmlen(const char *s); /* length without trailing blanks */
KAVRIX_API short bitsi2(int nbits, short in, int shl, short out, int shr); /* 16-bit field */
KAVRIX_API int bitsi4(int nbits, int in, int shl, int out, int shr);       /* 32-bit field */
KAVRIX_API void swapi2(short *a, int n); /* reverse the byte order of n 16-bit values */
KAVRIX_API void swapi4(int *a, int n);   /* reverse the byte order of n 32-bit values */
KAVRIX_API void sortr2(double *x, double *y, int n, const char *order); /* Shell sort by x */

/* ---- Kernel: plot defaults and reset --------------------------------------------------- */

KAVRIX_API void reset(const char *keyword); /* restore one parameter group (or ALL) */
KAVRIX_API void resatt(void);         /* restart the automatic curve attributes */

/* ---- Kernel: page, units and origin ---------------------------------------------------- */

KAVRIX_API void setpag(const char *name);     /* page format DA4L..USEL, P for portrait (level 0) */
KAVRIX_API void page(int nx, int ny);         /* free page size in plot units (level 0) */
KAVRIX_API void units(const char *name);      /* plot unit CM, INCH, POIN or TWIP (level 0) */
KAVRIX_API void origin(int nx, int ny);       /* origin shift of plot coordinates (level 1) */
KAVRIX_API void pagorg(const char *name);     /* Y of plot coordinates from TOP or BOTT */
KAVRIX_API void pagmod(const char *name);     /* page mode LAND, PORT, COMI, MOVI, NONE (level 0) */
KAVRIX_API void sclmod(const char *name);     /* fit to a window: DOWN, FULL, NONE (level 0) */
KAVRIX_API void sclfac(double x);             /* scaling of the whole plot, > 0 (level 0) */
KAVRIX_API void scrmod(const char *name);     /* screen mode ERAS, NOER, REVE, NORE, AUTO */
KAVRIX_API void hwpage(int nx, int ny);       /* hardware page size (level 0) */
KAVRIX_API void hworig(int nx, int ny);       /* hardware origin (level 0) */
KAVRIX_API void hwscal(double x);             /* hardware scaling, > 0 (level 0) */
KAVRIX_API void pagfll(int colour);           /* fill the page with a colour */
/* paghdr: a header line of two texts, date and version at a page corner 1..4, direction 0/1 */
KAVRIX_API void paghdr(const char *text1, const char *text2, int corner, int direction);

/* ---- Kernel: line attributes ----------------------------------------------------------- */

KAVRIX_API void linwid(int n);                /* line width in plot units, 1..32000 */
KAVRIX_API void penwid(double x);             /* line width as a real, 0 < x <= 32000 */
KAVRIX_API void lncap(const char *name);      /* line cap CUT, ROUN, LONG */
KAVRIX_API void lnjoin(const char *name);     /* line join SHAR, ROUN, TRUN */
KAVRIX_API void lnmlt(double x);              /* miter limit, >= 1 */
KAVRIX_API void linmod(const char *mode, const char *item); /* screen line smoothing (SMOO) */
KAVRIX_API void hwmode(const char *mode, const char *item); /* device LINE widths, SHAD fills */
KAVRIX_API void lincyc(int index, int style); /* line style of attribute cycle entry 1..30 */
KAVRIX_API void linclr(const int *colours, int n); /* colours cycled along patterned lines */

/* ---- Kernel: clipping ------------------------------------------------------------------ */

KAVRIX_API void clpbor(const char *name);     /* clip to the PAGE or the AXIS system */
KAVRIX_API void clpwin(int nx, int ny, int nw, int nh); /* clip to a window of the page */
KAVRIX_API void clpmod(const char *name);     /* axis clipping AUTO, NONE, CIRC, RECT */
KAVRIX_API void noclip(void);                 /* no axis clipping */

/* ---- Kernel: colour and shading -------------------------------------------------------- */

KAVRIX_API void setclr(int colour);           /* current colour by value */
KAVRIX_API void setrgb(double r, double g, double b); /* current colour by components 0..1 */
KAVRIX_API void setind(int index, double r, double g, double b); /* one colour-table entry */
KAVRIX_API void revscr(void);                 /* exchange background and foreground entries */
KAVRIX_API void shdpat(int n);                /* shading pattern 0..17 or a pattern code */
KAVRIX_API void mypat(int angle, int type, int density, int cross); /* hatch pattern */
KAVRIX_API void shdfac(double x);             /* factor of the hatch line distance, > 0 */
KAVRIX_API void patcyc(int index, int pattern); /* pattern of attribute cycle entry 1..30 */
KAVRIX_API void shdmod(const char *mode, const char *item); /* shading modes of surfaces etc. */

/* ---- Kernel: text, axis and plot switches ---------------------------------------------- */

KAVRIX_API void nochek(void);                 /* do not report points outside the scaling */
KAVRIX_API void noarln(void);                 /* no outlines around filled areas */

/* ---- Text: plot settings --------------------------------------------------------------- */

KAVRIX_API void setbas(double x);             /* raise of exponents, factor of the height */
KAVRIX_API void setexp(double x);             /* height factor of exponents and indices */
KAVRIX_API void linesp(double x);             /* line spacing, factor of the height */
KAVRIX_API void setmix(const char *character, const char *item); /* in-string control character */
KAVRIX_API void eushft(const char *item, const char *character); /* shift character of accents */

/* ---- Axes: axis options ---------------------------------------------------------------- */

KAVRIX_API void axslen(int nx, int ny);       /* axis lengths (level 1) */
KAVRIX_API void ax3len(int nx, int ny, int nz); /* axis lengths with Z (level 1) */
KAVRIX_API void axspos(int nx, int ny);       /* lower-left corner of the axis system (level 1) */
KAVRIX_API void axsorg(int nx, int ny);       /* page position of the origin (level 1) */
KAVRIX_API void axstyp(const char *option);   /* RECT, CROS, IMPE, ADMI (level 1) */
KAVRIX_API void center(void);                 /* centre the next axis system */
KAVRIX_API void ax2grf(void);                 /* only the lower X and left Y axis */
KAVRIX_API void frame(int n);                 /* frame thickness */
KAVRIX_API void frmclr(int colour);           /* frame colour, -1 current */
KAVRIX_API void grace(int n);                 /* margin around the axis system */
KAVRIX_API void axsbgd(int colour);           /* background of the axis system, -1 none */
KAVRIX_API void axsscl(const char *option, const char *axes); /* LIN or LOG scaling */
KAVRIX_API void scale(const char *option, const char *axes);  /* LIN or LOG scaling */
KAVRIX_API void neglog(double x);             /* replacement of non-positive log values */
KAVRIX_API void ticks(int n, const char *axes); /* ticks between labels, 0..1000 */
KAVRIX_API void ticlen(int major, int minor); /* tick lengths, 1..10000 */
KAVRIX_API void ticpos(const char *option, const char *axes); /* LABE, REVE, CENT */
KAVRIX_API void ticmod(const char *option, const char *axes); /* date ticks */
KAVRIX_API void logtic(const char *option);   /* AUTO or FULL log ticks */
KAVRIX_API void labels(const char *option, const char *axes); /* label type: axes, BAR, PIE, CON */
KAVRIX_API void intax(void);                  /* integer labels on all axes */
KAVRIX_API void labpos(const char *option, const char *axes); /* label position */
KAVRIX_API void labtyp(const char *option, const char *axes); /* label orientation */
KAVRIX_API void labjus(const char *option, const char *axes); /* label justification */
KAVRIX_API void labdis(int n, const char *axes); /* distance of labels from the axis */
KAVRIX_API void labclr(int colour, const char *option); /* colour of BAR, PIE, CON labels */
KAVRIX_API void labmod(const char *key, const char *value, const char *axes); /* date labels */
KAVRIX_API void labl3d(const char *option);   /* 3D label style STAN, HORI, PARA, OTHE */
KAVRIX_API void axends(const char *option, const char *axes); /* labels at the axis ends */
KAVRIX_API void mylab(const char *text, int n, const char *axes); /* user label 1..100 */
KAVRIX_API void rgtlab(void);                 /* user labels right-justified */
KAVRIX_API void name(const char *text, const char *axes); /* axis name */
KAVRIX_API void namdis(int n, const char *axes); /* distance of the name from the labels */
KAVRIX_API void namjus(const char *option, const char *axes); /* CENT, LEFT, RIGH */
KAVRIX_API void hname(int n);                 /* height of axis names, 1..10000 */
KAVRIX_API void rvynam(void);                 /* Y names read upwards */
KAVRIX_API void axclrs(int colour, const char *part, const char *axes); /* axis part colours */
KAVRIX_API void gapsiz(double x, const char *axes); /* break curves at gaps, RES off */
KAVRIX_API void axis3d(double x, double y, double z); /* lengths of the 3D box */
KAVRIX_API void setgrf(const char *c1, const char *c2, const char *c3, const char *c4); /* sides */
KAVRIX_API void setscl(const double *values, int n, const char *axis); /* automatic scaling */
KAVRIX_API void noline(const char *axes);     /* no axis lines */
KAVRIX_API void nograf(void);                 /* compute but do not draw axis systems */
KAVRIX_API void timopt(void);                 /* time labels with colons */
KAVRIX_API void nobgd(void);                  /* skip points in the underflow colour */
KAVRIX_API void setres(int nx, int ny);       /* size of coloured rectangles */

/* ---- Raster: colour tables and conversions --------------------------------------------- */

KAVRIX_API void setvlt(const char *name);     /* predefined colour table SMAL..TEMP */
KAVRIX_API void myvlt(const double *red, const double *green, const double *blue, int n); /* own */
KAVRIX_API void vltfil(const char *file_name, const char *option); /* SAVE or LOAD a table file */
KAVRIX_API void clrcyc(int index, int colour); /* colour of attribute cycle entry 1..30 */
KAVRIX_API void clrmod(const char *mode);     /* screen colour mode NONE, FULL, CONT (level 0) */
KAVRIX_API int intrgb(double r, double g, double b); /* explicit colour value, -1 out of range */
KAVRIX_API int indrgb(double r, double g, double b); /* nearest colour-table index */
KAVRIX_API void hsvrgb(double h, double s, double v, double *r, double *g, double *b); /* HSV */
KAVRIX_API void rgbhsv(double r, double g, double b, double *h, double *s, double *v); /* to HSV */
KAVRIX_API void colray(const double *z, int *colours, int n); /* colours of Z values (level 3) */

/* ---- 3D: plot settings ----------------------------------------------------------------- */

KAVRIX_API void setres3d(double x, double y, double z); /* size of coloured 3D rectangles */

/* ---- Text: fonts, code sets and alphabets ---------------------------------------------- */

KAVRIX_API void kavalf(void);             /* default font: the 6 by 7 grid font */
KAVRIX_API void complx(void);             /* complex Roman font, all accented letters */
KAVRIX_API void simplx(void);             /* simplex Roman font */
KAVRIX_API void duplx(void);              /* duplex Roman font */
KAVRIX_API void triplx(void);             /* triplex Roman font */
KAVRIX_API void basalf(const char *name); /* base alphabet: STAN, GREE, MATH, ITAL, SCRI, RUSS */
KAVRIX_API void chacod(const char *name); /* code set: STAN, ISO1..ISO3, ISO5, KOI8, UTF8, ISO7 */

/* ---- Text: strings -------------------------------------------------------------------- */

KAVRIX_API void messag(const char *text, int nx, int ny); /* text at a page position; 999, 999 goes on */
KAVRIX_API int nlmess(const char *text);  /* length of text as drawn, plot units */
KAVRIX_API void height(int n);            /* character height, 1..10000 plot units */
KAVRIX_API void angle(int n);             /* text angle, degrees counter-clockwise */
KAVRIX_API void txtjus(const char *opt);  /* justification: LEFT, CENT, RIGH, TOP, MIDD, BOTT */
KAVRIX_API void txtbgd(int clr);          /* colour of a box behind strings, -1 none */
KAVRIX_API void chaang(double x);         /* slant of characters, -60..60 degrees */
KAVRIX_API void chaspc(double x);         /* extra space between characters, factor of the height */
KAVRIX_API void chawth(double x);         /* width factor of characters, 0 < x < 2 */
KAVRIX_API void fixspc(double x);         /* fixed-pitch characters, cell width factor > 0 */

/* ---- Text: mixed alphabets and control characters -------------------------------------- */

KAVRIX_API void smxalf(const char *alph, const char *c1, const char *c2, int n); /* shift pair 1..6 */
KAVRIX_API int gmxalf(const char *alph, char *c1, char *c2); /* pair of an alphabet, 0 none */
KAVRIX_API void mixalf(void);             /* interpret exponent, index and reset characters */
KAVRIX_API void newmix(void);             /* control characters ^ _ % instead of [ ] $ */

/* ---- Text: numbers --------------------------------------------------------------------- */

KAVRIX_API void number(double x, int ndig, int nx, int ny); /* x with ndig decimals at a position */
KAVRIX_API int nlnumb(double x, int ndig); /* length of the number as drawn, plot units */
KAVRIX_API void numfmt(const char *opt);  /* number format: FLOA, EXP, FEXP, LOG, XEXP */
KAVRIX_API void numode(const char *cdec, const char *cgrp, const char *cpos, const char *cfix); /* number mode */
KAVRIX_API void digits(int ndig, const char *opt); /* label decimals of axes, BAR, PIE, CON, ... */
KAVRIX_API void labdig(int ndig, const char *opt); /* the same as digits */
KAVRIX_API int fcha(double x, int ndig, char *str); /* x with ndig decimals into str[81] */
KAVRIX_API int flen(double x, int ndig);            /* characters of x with ndig decimals */
KAVRIX_API int intcha(int n, char *str);            /* n into str[12] */
KAVRIX_API int intlen(int n);                       /* characters of n */

/* ---- Text: calendar and code points ---------------------------------------------------- */

KAVRIX_API void basdat(int day, int month, int year);  /* base date of date axes */
KAVRIX_API int incdat(int day, int month, int year);   /* days from the base date */
KAVRIX_API int nwkday(int day, int month, int year);   /* weekday, 1 Monday .. 7 Sunday */
KAVRIX_API int utfint(const char *text, int *codes, int n); /* UTF-8 to code points */
KAVRIX_API int intutf(const int *codes, int n, char *text, int nbytes); /* code points to UTF-8 */

/* ---- Raster output: export and format settings ---------------------------------------- */

KAVRIX_API void expimg(const char *file, const char *format); /* write the picture: PNG, ... */
KAVRIX_API void rtiff(const char *file);  /* write the picture as a TIFF file */
KAVRIX_API void rpng(const char *file);   /* write the picture as a PNG file */
KAVRIX_API void rppm(const char *file);   /* write the picture as a PPM file */
KAVRIX_API void rbmp(const char *file);   /* write the picture as a BMP file */
KAVRIX_API void rgif(const char *file);   /* write the picture as a GIF file */
KAVRIX_API int rbfpng(char *buffer, int n); /* PNG file into a buffer; n 0 gives the size */
KAVRIX_API void bmpmod(int n, const char *unit, const char *key); /* BMP resolution (level 0) */
KAVRIX_API void tifmod(int n, const char *unit, const char *key); /* TIFF resolution (level 0) */
KAVRIX_API void pngmod(const char *mode, const char *key); /* PNG transparency (level 0) */
KAVRIX_API void gifmod(const char *mode, const char *key); /* GIF transparency (level 0) */
KAVRIX_API void tiforg(int nx, int ny);   /* position of included TIFF pictures */
KAVRIX_API void tifwin(int nx, int ny, int nw, int nh); /* window cut from included TIFFs */
/* ---- Device: plot opening and closing, output files ------------------------------------ */

KAVRIX_API void metafl(const char *keyword); /* output device: GKSL, HPGL, JAVA, ... (level 0) */
KAVRIX_API void setfil(const char *name);    /* plot file name (level 0) */
KAVRIX_API void filmod(const char *mode);    /* existing files: COUN, DELE, BREA or VERS */
KAVRIX_API void filopt(const char *value, const char *option); /* SEPA, NUMB, DIGI, SCAL */
KAVRIX_API void kavini(void);                /* open a plot */
KAVRIX_API void kavfin(void);                /* close the plot and print the protocol */

/* ---- Device: pages and screen output --------------------------------------------------- */

KAVRIX_API void newpag(void);                /* end the page and start the next */
KAVRIX_API void erase(void);                 /* clear the picture */
KAVRIX_API void pagera(void);                /* draw the page border */
KAVRIX_API void sendbf(void);                /* stroke pending lines and show screen output */
KAVRIX_API void winupd(void);                /* show buffered screen output */
KAVRIX_API void winini(void);                /* the program is a windowed application (level 0) */

/* ---- Device: lines and colours --------------------------------------------------------- */

KAVRIX_API void line(int x1, int y1, int x2, int y2); /* a line in plot coordinates */
KAVRIX_API void lintyp(int n);               /* line style 0..7 */
KAVRIX_API void myline(const int *lengths, int n); /* dash pattern of n lengths, plot units */
KAVRIX_API void solid(void);                 /* line style 0 */
KAVRIX_API void dot(void);                   /* line style 1 */
KAVRIX_API void dash(void);                  /* line style 2 */
KAVRIX_API void chndsh(void);                /* line style 3 */
KAVRIX_API void chndot(void);                /* line style 4 */
KAVRIX_API void dashm(void);                 /* line style 5 */
KAVRIX_API void dotl(void);                  /* line style 6 */
KAVRIX_API void dashl(void);                 /* line style 7 */
KAVRIX_API void color(const char *name);     /* colour by name: RED, FORE, GRAY, HALF, ... */

/* ---- Device: areas --------------------------------------------------------------------- */

KAVRIX_API void areaf(const int *xs, const int *ys, int n); /* outline and fill a polygon */

/* ---- Device: shielded regions ---------------------------------------------------------- */

KAVRIX_API void shlrec(int x, int y, int w, int h); /* shield a rectangle (y not flipped) */
KAVRIX_API void shlrct(int x, int y, int w, int h, double angle); /* a turned rectangle */
KAVRIX_API void shlcir(int x, int y, int r);        /* shield a circle */
KAVRIX_API void shlell(int x, int y, int a, int b, double angle); /* a turned ellipse */
KAVRIX_API void shlpie(int x, int y, int r, double alpha, double beta); /* a pie sector */
KAVRIX_API void shlpol(const int *xs, const int *ys, int n); /* shield a polygon of 3..2000 */
KAVRIX_API void shldel(int id);              /* delete region id; 0 all user regions */
KAVRIX_API void shlres(int n);               /* delete the last n user regions */
KAVRIX_API void shlvis(int id, const char *mode); /* ON or OFF: show or hide region id (0 all) */
KAVRIX_API int shlind(void);                 /* number of regions */
KAVRIX_API void shlsur(void);                /* surfaces keep their hidden-line horizon */
KAVRIX_API void shield(const char *element, const char *mode); /* MESS, SYMB, ...: ON, OFF, ... */

/* ---- Device: PostScript options -------------------------------------------------------- */

KAVRIX_API void psmeta(const char *text, const char *option); /* INFO: a header comment (level 0) */
KAVRIX_API void psmode(const char *keyword); /* NONE, GREE, ITAL, BOTH fonts; MULT, SING pages */
/* ---- Device: PDF documents ------------------------------------------------------------- */

KAVRIX_API int pdfbuf(char *buffer, int size); /* copy the PDF kept in memory; size 0 asks its size */
KAVRIX_API void pdfmrk(const char *text, const char *keyword); /* bookmark CHAP..SUBP to the page */
/* ---- Device: format settings ----------------------------------------------------------- */

KAVRIX_API void cgmver(int n);               /* CGM version 1 or 4 (level 0) */
KAVRIX_API void cgmpic(const char *text);    /* CGM picture identifier, up to 256 characters */
KAVRIX_API void cgmbgd(double r, double g, double b); /* CGM background colour, components 0..1 */
KAVRIX_API void wmfmod(const char *mode, const char *option); /* FORM: STAN or PLAC (level 0) */

#ifdef __cplusplus
}
#endif

#endif /* KAVRIX_H */
