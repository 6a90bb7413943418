/* Kavrix: the public C API.
 *
 * Every routine takes and returns plain C values: double, int, strings and
 * arrays.  A program opens a plot with kavini and closes it with kavfin; all
 * state lives in a per-thread record that the routines fetch themselves.
 * Failures never abort: a bad argument or a call at the wrong plot level
 * prints a numbered warning (widget routines show an error box instead)
 * and the routine returns without effect.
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

/* ---- Kernel: parameter getters --------------------------------------------------------- */
/* A getter at a wrong level gives warning 3, returns 0 or NULL and leaves its outputs alone;
 * NULL output arguments are skipped. Texts stay valid until the same getter runs again. */

KAVRIX_API int getlev(void);                  /* plot level 0..3 */
KAVRIX_API int getbpp(void);                  /* colour depth in bits; the screen's at level 0 */
KAVRIX_API void getscr(int *nw, int *nh);     /* the display's size in pixels, else 1920 x 1080 */
KAVRIX_API void getwin(int *nx, int *ny, int *nw, int *nh); /* current screen window, pixels */
KAVRIX_API void getpag(int *nx, int *ny);     /* page size in plot units */
KAVRIX_API void getor(int *nx, int *ny);      /* origin shift of plot coordinates */
KAVRIX_API void getclp(int *nx, int *ny, int *nw, int *nh); /* clipping window: corner, size */
KAVRIX_API FILE *getuni(void);                /* message stream, NULL while messages are off */
KAVRIX_API const char *getmfl(void);          /* output format keyword of metafl */
KAVRIX_API const char *getfil(void);          /* plot file name */
KAVRIX_API int getclr(void);                  /* current colour value */
KAVRIX_API void getrgb(double *r, double *g, double *b); /* current colour, components 0..1 */
KAVRIX_API void getind(int i, double *r, double *g, double *b); /* components of colour i */
KAVRIX_API void getran(int *n1, int *n2);     /* colour range of colour scales */
KAVRIX_API const char *getvlt(void);          /* name of the colour table: SMALL .. TEMP */
KAVRIX_API int getlit(double x, double y, double z, double xn, double yn, double zn); /* lit colour */
KAVRIX_API int getpat(void);                  /* current shading pattern */
KAVRIX_API int getlin(void);                  /* line width */
KAVRIX_API int gettyp(void);                  /* line style 0..7 */
KAVRIX_API void getsym(int *n, int *size);    /* symbol of curve points and symbol size */
KAVRIX_API void getres(int *nw, int *nh);     /* size of coloured rectangles */
KAVRIX_API int getang(void);                  /* text angle in degrees */
KAVRIX_API int gethgt(void);                  /* character height */
KAVRIX_API const char *getalf(void);          /* base alphabet: STANDARD .. RUSSIAN */
KAVRIX_API const char *getmix(const char *item); /* control character of EXP, IND, RES, LEG, TEX */
KAVRIX_API const char *getshf(const char *item); /* shift character of GERM .. TURK, blank off */
KAVRIX_API int gethnm(void);                  /* height of axis names */
KAVRIX_API void getlen(int *nx, int *ny, int *nz); /* axis lengths */
KAVRIX_API void getpos(int *nx, int *ny);     /* lower-left corner of the axis system */
KAVRIX_API void getdig(int *nx, int *ny, int *nz); /* label decimals per axis */
KAVRIX_API void gettic(int *nx, int *ny, int *nz); /* ticks between labels per axis */
KAVRIX_API void gettcl(int *major, int *minor); /* tick lengths */
KAVRIX_API void getsp1(int *nx, int *ny, int *nz); /* distance of labels from the axes */
KAVRIX_API void getsp2(int *nx, int *ny, int *nz); /* distance of names from the labels */
KAVRIX_API void getscl(int *nx, int *ny, int *nz); /* 0 linear, 1 logarithmic per axis */
KAVRIX_API void getscm(int *nx, int *ny, int *nz); /* 1 automatic scaling per axis */
KAVRIX_API void getlab(char *cx, char *cy, char *cz); /* label types, into buffers of 8 bytes */
KAVRIX_API void getvk(int *title, int *barx, int *bary); /* shifts of titles and colour bar */
KAVRIX_API int getwid(void);                  /* width of the colour bar */
KAVRIX_API void getgrf(double *a, double *e, double *org, double *step, const char *axis); /* scaling of axis X, Y or Z */

/* ---- Kernel: gridding of scattered data ------------------------------------------------ */

KAVRIX_API void getmat(const double *x, const double *y, const double *z, int n, double *zmat, int nx, int ny, double zval, int *imat, double *wmat); /* n points onto nx by ny nodes */

/* ---- Kernel: user binary files --------------------------------------------------------- */

KAVRIX_API int openfl(const char *name, int slot, int mode); /* slot 0..99; read, write, append */
KAVRIX_API int closfl(int slot);              /* close slot; 0 done, 1 write error, -1 not open */
KAVRIX_API int readfl(int slot, unsigned char *buffer, int n); /* bytes read, -1 refused */
KAVRIX_API int writfl(int slot, const unsigned char *buffer, int n); /* bytes written, -1 refused */
KAVRIX_API int skipfl(int slot, int n);       /* move n bytes on; 0 done */
KAVRIX_API int posifl(int slot, int n);       /* move to byte n; 0 done */
KAVRIX_API int tellfl(int slot);              /* byte position, -1 refused */

/* ---- Kernel: sending plot files to a driver -------------------------------------------- */

KAVRIX_API int symfil(const char *device, const char *status); /* KEEP or DELE: driver's status */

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
KAVRIX_API void flab3d(void);                 /* 3D axes keep the axends settings on every face */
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
KAVRIX_API void autres(int ix, int iy);       /* size of coloured rectangles from point counts */
KAVRIX_API void autres3d(int ix, int iy, int iz); /* point counts of coloured 3D rectangles */
KAVRIX_API void colran(int n1, int n2);       /* colour range of colour scales, 0..255 */
KAVRIX_API void posbar(const char *option);   /* colour bar FIXE, LEFT, RIGH, BOTT or TOP */
KAVRIX_API void jusbar(const char *option);   /* colour bar STAR, CENT or END along the axes */
KAVRIX_API void widbar(int n);                /* width of the colour bar, 0..10000 */
KAVRIX_API void spcbar(int n);                /* space between axis system and colour bar */
KAVRIX_API void vkxbar(int n);                /* shift of the colour bar to the right */
KAVRIX_API void vkybar(int n);                /* shift of the colour bar upwards */
KAVRIX_API void frmbar(int n);                /* frame thickness around the colour bar, 0 none */
KAVRIX_API void nobar(void);                  /* graf3 draws no colour bar */
KAVRIX_API void expzlb(const char *option);   /* log colour bar to whole decades: NONE, FIRS, BOTH */

/* ---- Axes: axis systems, axes and scaling ---------------------------------------------- */

KAVRIX_API void graf(double xa, double xe, double xor_, double xstep, double ya, double ye, double yor, double ystep); /* cartesian axis system, level 2 */
KAVRIX_API void graf3(double xa, double xe, double xor_, double xstep, double ya, double ye, double yor, double ystep, double za, double ze, double zor, double zstep); /* colour axis system, level 3 */
KAVRIX_API void endgrf(void);                 /* closes the axis system, level 1 */
KAVRIX_API void xaxis(double a, double e, double org, double step, int n, const char *name, int side, int nx, int ny); /* linear X axis from (nx, ny) */
KAVRIX_API void xaxlg(double a, double e, double org, double step, int n, const char *name, int side, int nx, int ny); /* logarithmic X axis (exponents) */
KAVRIX_API void yaxis(double a, double e, double org, double step, int n, const char *name, int side, int nx, int ny); /* linear Y axis upwards from (nx, ny) */
KAVRIX_API void yaxlg(double a, double e, double org, double step, int n, const char *name, int side, int nx, int ny); /* logarithmic Y axis (exponents) */
KAVRIX_API void zaxis(double a, double e, double org, double step, int n, const char *name, int side, int direction, int nx, int ny); /* colour bar from (nx, ny), direction 0 vertical */
KAVRIX_API void zaxlg(double a, double e, double org, double step, int n, const char *name, int side, int direction, int nx, int ny); /* logarithmic colour bar (exponents) */
KAVRIX_API void gaxpar(double v1, double v2, const char *option, const char *axis, double *a, double *e, double *org, double *step, int *ndig); /* automatic scaling */

/* ---- Axes: titles, grids and frames --------------------------------------------------- */

KAVRIX_API void titlin(const char *text, int n); /* title line |n| = 1..4, underlined for n < 0 */
KAVRIX_API void titpos(const char *option);   /* titles ABOV or BELO the axis system */
KAVRIX_API void titjus(const char *option);   /* titles CENT, LEFT or RIGH */
KAVRIX_API void lfttit(void);                 /* titles left-justified */
KAVRIX_API void htitle(int n);                /* height of titles, 1..10000 */
KAVRIX_API void vkytit(int n);                /* shift of titles upwards */
KAVRIX_API void title(void);                  /* draws the title lines */
KAVRIX_API void grid(int ix, int iy);         /* grid lines per label step */
KAVRIX_API void axgit(void);                  /* lines through the origin */
KAVRIX_API void xaxgit(void);                 /* the horizontal line through the origin */
KAVRIX_API void cross(void);                  /* axes through the origin */
KAVRIX_API void xcross(void);                 /* X axis through the origin */
KAVRIX_API void ycross(void);                 /* Y axis through the origin */
KAVRIX_API void box2d(void);                  /* frame of the axis system */
KAVRIX_API void axsers(void);                 /* erases the inside of the axis system */
KAVRIX_API void addlab(const char *text, double v, int itic, const char *axis); /* extra label */

/* ---- Axes: coordinate conversions ------------------------------------------------------ */

KAVRIX_API void pos2pt(double x, double y, double *xp, double *yp); /* user to plot coordinates */
KAVRIX_API double x2dpos(double x, double y); /* plot X of a user point */
KAVRIX_API double y2dpos(double x, double y); /* plot Y of a user point */
KAVRIX_API double xposn(double x);            /* plot X of a user X value */
KAVRIX_API double yposn(double y);            /* plot Y of a user Y value */
KAVRIX_API int nxposn(double x);              /* plot X of a user X value, rounded */
KAVRIX_API int nyposn(double y);              /* plot Y of a user Y value, rounded */
KAVRIX_API void pt2pos(double xp, double yp, double *x, double *y); /* plot to user coordinates */
KAVRIX_API double xinvrs(int nx);             /* user X value of a plot X */
KAVRIX_API double yinvrs(int ny);             /* user Y value of a plot Y */
KAVRIX_API int nxpixl(int nx, int ny);        /* pixel column of a page point */
KAVRIX_API int nypixl(int nx, int ny);        /* pixel row of a page point */
KAVRIX_API void getrco(double r, double x, double *u, double *v); /* reflection coefficient */
KAVRIX_API void getico(double u, double v, double *r, double *x); /* impedance */
KAVRIX_API void polmod(const char *zero, const char *sense); /* polar angle 0 and sense */
KAVRIX_API void setcbk(void (*routine)(double *x, double *y), const char *opt); /* MYPR projection */
KAVRIX_API void piecbk(void (*routine)(int, double, double, int *, int *, double *, int *, int *, int *, int *)); /* segment routine */
KAVRIX_API void wincbk(void (*routine)(int, int, int, int, int), const char *opt); /* SIZE, NOSI */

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

/* ---- 3D: axis system, view and projection ---------------------------------------------- */

KAVRIX_API void graf3d(double xa, double xe, double xor_, double xstep, double ya, double ye, double yor, double ystep, double za, double ze, double zor, double zstep); /* open a 3D axis system (level 1 to 3) */
KAVRIX_API void view3d(double x, double y, double z, const char *copt); /* view point: ABS, USER, ANGL */
KAVRIX_API void vfoc3d(double x, double y, double z, const char *copt); /* focus point: ABS, USER */
KAVRIX_API void vup3d(double a);             /* roll of the picture about the line of sight, degrees */
KAVRIX_API void vang3d(double a);            /* view angle, 0 < a < 180 degrees */
KAVRIX_API void vclp3d(double front, double back); /* front and back clipping distances (back <= 0 none) */
KAVRIX_API void vscl3d(double s);            /* scale of the orthographic projection, > 0 */
KAVRIX_API void proj3d(const char *copt);    /* PERS or ORTH projection */
KAVRIX_API void clip3d(const char *copt);    /* clip 3D output at the box (WORL), view volume (EYE) or NONE */
KAVRIX_API void grfini(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3, double z3); /* project 2D output onto the plane of three box points */
KAVRIX_API void grffin(void);                /* end the plane projection of grfini */

/* ---- 3D: coordinate conversions and user transformation -------------------------------- */

KAVRIX_API void abs3pt(double x, double y, double z, double *xp, double *yp); /* box point to plot */
KAVRIX_API void pos3pt(double x, double y, double z, double *xb, double *yb, double *zb); /* user to box */
KAVRIX_API void rel3pt(double x, double y, double z, double *xp, double *yp); /* user point to plot */
KAVRIX_API double x3dpos(double x, double y, double z); /* box X of a user point */
KAVRIX_API double y3dpos(double x, double y, double z); /* box Y of a user point */
KAVRIX_API double z3dpos(double x, double y, double z); /* box Z of a user point */
KAVRIX_API double x3dabs(double x, double y, double z); /* plot X of a box point */
KAVRIX_API double y3dabs(double x, double y, double z); /* plot Y of a box point */
KAVRIX_API double x3drel(double x, double y, double z); /* plot X of a user point */
KAVRIX_API double y3drel(double x, double y, double z); /* plot Y of a user point */
KAVRIX_API void tr3rot(double a, double b, double c); /* rotate 3D output about X, Y, Z (degrees) */
KAVRIX_API void tr3scl(double sx, double sy, double sz); /* scale 3D output */
KAVRIX_API void tr3shf(double dx, double dy, double dz); /* shift 3D output (user units) */
KAVRIX_API void tr3axs(double x, double y, double z, double a); /* rotate about an axis (degrees) */
KAVRIX_API void tr3res(void);                /* end the 3D user transformation */

/* ---- 3D: lines, box and surface grids ------------------------------------------------- */

KAVRIX_API void strt3d(double x, double y, double z); /* move the 3D pen to a box point */
KAVRIX_API void conn3d(double x, double y, double z); /* draw a 3D line to a box point */
KAVRIX_API void box3d(void);                 /* the edges of the 3D box */
KAVRIX_API void surfce(const double *xray, int nx, const double *yray, int ny, const double *zmat); /* surface grid (or 3D bars) over x and y values */
KAVRIX_API void surmat(const double *zmat, int nx, int ny, int ixpts, int iypts); /* surface grid of a matrix over the axis or sursze range */
KAVRIX_API void surfun(double (*zfun)(double, double), int ixpts, double xdel, int iypts, double ydel); /* surface grid of a function */
KAVRIX_API void surclr(int ictop, int icbot); /* colours of the top and bottom side (-1 current) */
KAVRIX_API void suropt(const char *copt);    /* grid lines of surfce: BOTH, XISO, YISO */
KAVRIX_API void sursze(double xa, double xe, double ya, double ye); /* range of surmat and surfun */
KAVRIX_API void survis(const char *copt);    /* visible sides: AUTO, TOP, BOTT, BOTH */
KAVRIX_API void nohide(void);                /* surface grids without hidden-line removal */
KAVRIX_API void grid3d(int nx, int ny, const char *option); /* grid lines on the 3D box walls: ALL, BACK, BOTT */

/* ---- 3D: shaded surfaces, depth sort and lighting -------------------------------------- */

KAVRIX_API void surshd(const double *xray, int nx, const double *yray, int ny, const double *zmat); /* shaded surface coloured by z */
KAVRIX_API void surshc(const double *xray, int nx, const double *yray, int ny, const double *zmat, const double *wmat); /* shaded surface coloured by w */
KAVRIX_API void surmsh(const char *copt);    /* cells: OFF filled, ON with outline, ONLY outline, LINE edges, POIN corners */
KAVRIX_API void mshclr(int colour);          /* colour of mesh lines on shaded output, -1 the current colour */
KAVRIX_API void mshcrv(int n);               /* segments around tube curves, n < 4 automatic */
KAVRIX_API void surfcp(double (*zfun)(double, double, int), double a1, double a2, double astp, double b1, double b2, double bstp); /* shaded parametric surface, zfun(a, b, k) gives x, y, z */
KAVRIX_API void surtri(const double *xray, const double *yray, const double *zray, int n, const int *i1ray, const int *i2ray, const int *i3ray, int ntri); /* shaded surface of triangles over points */
KAVRIX_API void suriso(const double *xray, int nx, const double *yray, int ny, const double *zray, int nz, const double *wmat, double wlev); /* isosurface w = wlev of a 3D grid */
KAVRIX_API void isopts(const double *xray, int nx, const double *yray, int ny, const double *zray, int nz, const double *wmat, double wlev, double *xtri, double *ytri, double *ztri, int nmax, int *ntri); /* isosurface triangle corners, or their count for nmax 0 */
KAVRIX_API void vtx3d(const double *xray, const double *yray, const double *zray, int n, const char *copt); /* vertex array in the current colour */
KAVRIX_API void vtxc3d(const double *xray, const double *yray, const double *zray, const int *icray, int n, const char *copt); /* vertex array with a colour per vertex */
KAVRIX_API void vtxn3d(const double *xray, const double *yray, const double *zray, const double *xn, const double *yn, const double *zn, int n, const char *copt); /* vertex array with a normal per vertex */
KAVRIX_API void txture(int *itmat, int nw, int nh); /* fills nw by nh ints with reproducible noise 0..255 */
KAVRIX_API void setfce(const char *copt);    /* side the material settings change: TOP, BOTT, BOTH */
KAVRIX_API int nzposn(double z);             /* colour of z in the colour scale */
KAVRIX_API void zscale(double zmin, double zmax); /* fixed colour range of shaded output */
KAVRIX_API int dbfini(void);                 /* open the depth sort: 0, or 1 when refused */
KAVRIX_API void dbffin(void);                /* paint the depth-sorted polygons and close */
KAVRIX_API void dbfmod(const char *copt);    /* depth sort ON or OFF */
KAVRIX_API int zbfini(void);                 /* start the z-buffer: 0, or 1 (refused, no depths) */
KAVRIX_API void zbffin(void);                /* end the z-buffer (embeds its raster on PS/PDF) */
KAVRIX_API void zbfres(void);                /* reset every depth of the z-buffer */
KAVRIX_API void zbfers(void);                /* erase the picture under the z-buffer */
KAVRIX_API void zbfmod(const char *copt);    /* z-buffer with a depth array ON or without OFF */
KAVRIX_API void zbfscl(double factor);       /* raster resolution of z-buffered PS/PDF pages, 1..10 */
KAVRIX_API void zbftri(const double *x, const double *y, const double *z, const int *ic); /* z-buffered triangle, colour per corner */
KAVRIX_API void zbflin(double x1, double y1, double z1, double x2, double y2, double z2); /* depth-tested 3D line */
KAVRIX_API void tprini(void);                /* begin a transparent section on RGB raster output */
KAVRIX_API void tprfin(void);                /* end it: the section is composed onto the picture */
KAVRIX_API void tprval(double x);            /* opacity of transparent drawing, 0..1 */
KAVRIX_API void tprmod(const char *value, const char *key); /* FIGU NOAU/AUTO, BACK OPAQ/NOOP */
KAVRIX_API void plyini(const char *copt);    /* collect shaded 3D polygons for PLY output (STAN) */
KAVRIX_API void plyfin(const char *file, const char *object); /* write the PLY file and stop collecting */
KAVRIX_API void light(const char *copt);     /* lighting ON or OFF */
KAVRIX_API void litmod(int id, const char *copt); /* light 1..8 ON or OFF */
KAVRIX_API void litpos(int id, double x, double y, double z, const char *copt); /* light position: ABS, USER, ANGL */
KAVRIX_API void litopt(int id, double xval, const char *copt); /* a light's ambient, diffuse or specular term, or its constant, linear or quadratic attenuation */
KAVRIX_API void litop3(int id, double xr, double xg, double xb, const char *copt); /* a light's ambient, diffuse or specular colour */
KAVRIX_API void matopt(double xval, const char *copt); /* the front material's ambient, diffuse or specular reflectance, or its exponent */
KAVRIX_API void matop3(double xr, double xg, double xb, const char *copt); /* the material's ambient, diffuse or specular colour */

/* ---- 3D: solids, symbols and arrows ------------------------------------------------------- */

KAVRIX_API void rot3d(double xa, double ya, double za); /* rotation of following solids about X, Y, Z, degrees */
KAVRIX_API void cone3d(double x, double y, double z, double r, double h1, double h2, int nsk1, int nsk2); /* cone or truncated cone on its base centre */
KAVRIX_API void cyli3d(double x, double y, double z, double r, double h, int nsk1, int nsk2); /* cylinder on its base centre */
KAVRIX_API void tube3d(double x1, double y1, double z1, double x2, double y2, double z2, double r, int nsk1, int nsk2); /* tube between two points */
KAVRIX_API void pike3d(double x1, double y1, double z1, double x2, double y2, double z2, double r, int nsk1, int nsk2); /* tube narrowing to a point at the second point */
KAVRIX_API void disk3d(double x, double y, double z, double r1, double r2, int nsk1, int nsk2); /* horizontal disk or annulus */
KAVRIX_API void sphe3d(double x, double y, double z, double r, int nsk1, int nsk2); /* sphere */
KAVRIX_API void torus3d(double x, double y, double z, double r1, double r2, double h, double a1, double a2, int nsk1, int nsk2); /* torus or torus segment, angles in degrees */
KAVRIX_API void pyra3d(double x, double y, double z, double xl, double h1, double h2, int n); /* pyramid or truncated pyramid, base of 3 or 4 corners */
KAVRIX_API void quad3d(double x, double y, double z, double xl, double yl, double zl); /* cuboid about its centre */
KAVRIX_API void plat3d(double x, double y, double z, double xl, const char *copt); /* platonic solid: CUBE, TETR, OCTA, DODE, ICOS */
KAVRIX_API void tria3d(const double *xray, const double *yray, const double *zray); /* one shaded triangle of 3 user points */
KAVRIX_API void hsym3d(double x);            /* size of 3D symbols, box units */
KAVRIX_API void symb3d(int isym, double x, double y, double z); /* 3D symbol 0..5 at a user point */
KAVRIX_API void vectr3(double x1, double y1, double z1, double x2, double y2, double z2, int ivec); /* arrow between two box points, code -2 solid */
KAVRIX_API void thkc3d(double x);            /* radius of tube curves, box units */
KAVRIX_API void curv3d(const double *x, const double *y, const double *z, int n); /* 3D curve as lines or a tube, with the curve attributes and symbols */
KAVRIX_API void crvt3d(const double *x, const double *y, const double *z, const double *r, const int *ic, int n); /* tube with a radius (box units) and a colour per point */
KAVRIX_API void curv4d(const double *x, const double *y, const double *z, const double *w, int n); /* 3D symbol at every point, coloured by w */
KAVRIX_API void field3d(const double *x1, const double *y1, const double *z1, const double *x2, const double *y2, const double *z2, int n, int ivec); /* 3D arrows from (x1, y1, z1)[i] to (x2, y2, z2)[i] */
KAVRIX_API void vecf3d(const double *xv, const double *yv, const double *zv, const double *xp, const double *yp, const double *zp, int n, int ivec); /* 3D vectors v[i] at the points p[i], scaled */
KAVRIX_API void vecmat3d(const double *xv, const double *yv, const double *zv, int nx, int ny, int nz, const double *xp, const double *yp, const double *zp, int ivec); /* 3D vectors at (xp[i], yp[j], zp[l]), index (i * ny + j) * nz + l */

/* ---- Contours: label settings ---------------------------------------------------------- */

KAVRIX_API void shdcha(void);             /* fill the characters of the filled fonts */

/* ---- Text: fonts, code sets and alphabets ---------------------------------------------- */

KAVRIX_API void kavalf(void);             /* default font: the 6 by 7 grid font */
KAVRIX_API void complx(void);             /* complex Roman font, all accented letters */
KAVRIX_API void simplx(void);             /* simplex Roman font */
KAVRIX_API void duplx(void);              /* duplex Roman font */
KAVRIX_API void triplx(void);             /* triplex Roman font */
KAVRIX_API void gothic(void);             /* gothic font: English, Italian and German gothic */
KAVRIX_API void helve(void);              /* filled sans-serif font */
KAVRIX_API void helves(void);             /* filled bold sans-serif font */
KAVRIX_API void helvet(void);             /* filled sans-serif font of typewriter shapes */
KAVRIX_API void serif(void);              /* filled serif font */
KAVRIX_API void basalf(const char *name); /* base alphabet: STAN, GREE, MATH, ITAL, SCRI, RUSS */
KAVRIX_API void chacod(const char *name); /* code set: STAN, ISO1..ISO3, ISO5, KOI8, UTF8, ISO7 */

/* ---- Text: device fonts ---------------------------------------------------------------- */

KAVRIX_API void psfont(const char *name); /* PostScript font on PostScript, PDF, SVG and IPE output */
KAVRIX_API void winfnt(const char *name); /* Windows font (Arial, Times, Courier...) on WMF and EMF */
KAVRIX_API void x11fnt(const char *name, const char *opt); /* X11 font: refused on this system */
KAVRIX_API void bmpfnt(const char *name); /* BDF bitmap font on raster output: COMP, SIMP, HELV */
KAVRIX_API void ttfont(const char *file); /* TrueType font file, drawn as outlines on any device */
KAVRIX_API void hwfont(void);             /* the standard font of the current output device */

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

/* ---- Text: formulas -------------------------------------------------------------------- */

KAVRIX_API void texmod(const char *opt);  /* formula mode of strings: ON or OFF */
KAVRIX_API void texopt(const char *opt, const char *type); /* LIMI, ITAL: ON/OFF; BRAC: STAN/VECT */
KAVRIX_API void texval(double x, const char *opt); /* EXP, H1BR, H2BR, VBRA, WBRA, OPER factors */

/* ---- Text: numbers --------------------------------------------------------------------- */

KAVRIX_API void number(double x, int ndig, int nx, int ny); /* x with ndig decimals at a position */
KAVRIX_API int nlnumb(double x, int ndig); /* length of the number as drawn, plot units */
KAVRIX_API void rlnumb(double x, int ndig, double xp, double yp); /* number at user coordinates (levels 2, 3) */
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
KAVRIX_API void imgfmt(const char *format); /* raster device pixels: IND, RGB, BIL (level 0) */
KAVRIX_API void bmpmod(int n, const char *unit, const char *key); /* BMP resolution (level 0) */
KAVRIX_API void tifmod(int n, const char *unit, const char *key); /* TIFF resolution (level 0) */
KAVRIX_API void pngmod(const char *mode, const char *key); /* PNG transparency (level 0) */
KAVRIX_API void gifmod(const char *mode, const char *key); /* GIF transparency (level 0) */
KAVRIX_API void tiforg(int nx, int ny);   /* position of included TIFF pictures */
KAVRIX_API void tifwin(int nx, int ny, int nw, int nh); /* window cut from included TIFFs */

/* ---- Raster output: image mode and pixel access ---------------------------------------- */

KAVRIX_API void imgini(void);             /* open image mode: direct pixel access */
KAVRIX_API void imgfin(void);             /* close image mode (embeds it on PS and PDF) */
KAVRIX_API void imgmod(const char *option); /* pixel arrays: IND or RGB, rows TOP or BOT */
KAVRIX_API void imgbox(int nx, int ny, int nw, int nh); /* page rectangle of PS/PDF images */
KAVRIX_API void imgsiz(int nw, int nh);   /* pixel size of the PS/PDF image raster */
KAVRIX_API void imgclp(int nx, int ny, int nw, int nh); /* part of the raster files write */
KAVRIX_API void imgtpr(int iclr);         /* colour index that row writes skip, -1 none */
KAVRIX_API void wpixel(int ix, int iy, int iclr); /* write one pixel in a colour value */
KAVRIX_API void wpxrow(const unsigned char *iray, int ix, int iy, int n); /* write a row */
KAVRIX_API void wpixls(const unsigned char *iray, int ix, int iy, int nw, int nh); /* rectangle */
KAVRIX_API void rpixel(int ix, int iy, int *iclr); /* read one pixel */
KAVRIX_API void rpxrow(unsigned char *iray, int ix, int iy, int n); /* read n pixels of a row */
KAVRIX_API void rpixls(unsigned char *iray, int ix, int iy, int nw, int nh); /* read a rectangle */
KAVRIX_API void rimage(const char *file); /* save the picture as a picture file */
KAVRIX_API void wimage(const char *file); /* load a picture file into the picture */
KAVRIX_API int ldimg(const char *cfil, short *iray, int nmax, int mode); /* picture into array */
KAVRIX_API void filbox(int nx, int ny, int nw, int nh); /* page rectangle of included files */
KAVRIX_API void filwin(int nx, int ny, int nw, int nh); /* part of included pictures, pixels */
KAVRIX_API void filclr(const char *option); /* metafile colours: ALL kept, NONE current colour */
KAVRIX_API int filtyp(const char *cfil); /* kind of a file: 1 BMP .. 12 WMF, -1 not opened */
KAVRIX_API int filsiz(const char *cfil, int *nw, int *nh); /* kind and size of a picture */
KAVRIX_API void incfil(const char *cfil); /* place a picture or GKSLIN/CGM file into the page */
KAVRIX_API void wtiff(const char *cfil);  /* paint an uncompressed TIFF file at tiforg */
KAVRIX_API void mapimg(const char *cfil, double a, double b, double c, double d, double e, double f); /* picture into an axis system by pixel-to-user mapping */
KAVRIX_API void grfimg(const char *cfil); /* picture onto the 3D plane of grfini */

/* ---- FITS files: one open file per thread ---------------------------------------------- */

KAVRIX_API int fitsopn(const char *cfil); /* open a FITS file: 0, or -1 .. -5 */
KAVRIX_API void fitscls(void);            /* close the FITS file */
KAVRIX_API int fitshdu(int nhdu);         /* select header-data unit nhdu: its kind 0 .. 3 */
KAVRIX_API int fitsval(const char *ckey); /* integer or logical value of a keyword */
KAVRIX_API double fitsflt(const char *ckey); /* floating-point value of a keyword */
KAVRIX_API int fitstyp(const char *ckey);    /* value type 0 .. 9 of a keyword */
KAVRIX_API int fitsstr(const char *ckey, char *cbuf, int n); /* string value; its length */
KAVRIX_API int fitsimg(unsigned char *iray, int n); /* data bytes; n 0 gives the size */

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
KAVRIX_API void window(int nx, int ny, int nw, int nh); /* screen window position and size, pixels; also the picture size */
KAVRIX_API void winsiz(int nw, int nh);      /* screen window and raster, SVG, Java, EMF picture size, pixels */
KAVRIX_API void winjus(const char *option); /* corner of screen windows: RBOT, RTOP, LTOP, LBOT, CENT */
KAVRIX_API void wintyp(const char *option); /* screen windows with frame (STAN) or without (POPU) */
KAVRIX_API void winmod(const char *option); /* end of a screen plot: FULL, NOER, NONE, NOHO, DELA, NOMB */
KAVRIX_API void winkey(const char *option); /* key that also ends the end wait: NONE, RETU, ESCA */
KAVRIX_API void winopt(int n, const char *option); /* delay of winmod DELA: n seconds (DELA) or ms (MDEL) */
KAVRIX_API void winapp(const char *option); /* console (CONS) or windowed (WIND) program */
KAVRIX_API void x11mod(const char *option); /* back buffers of screen windows: STOR, NOST, AUTO, PIXM */
KAVRIX_API void opnwin(int id);              /* open screen window id 1..8 and draw into it */
KAVRIX_API void selwin(int id);              /* draw into open screen window id */
KAVRIX_API void clswin(int id);              /* close screen window id (not the main window) */
KAVRIX_API void hidwin(int id, const char *option); /* hide (YES) or show (NO) screen window id */
KAVRIX_API int winid(void);                  /* ID of the current screen window */
KAVRIX_API void wintit(const char *text);    /* title of the current screen window */
KAVRIX_API void winico(const char *file);    /* icon of the screen windows from an icon file */
KAVRIX_API void pagwin(int nw, int nh);      /* page size in plot units of windows opened later */
KAVRIX_API void winfin(void);                /* close every screen window of the thread */

/* ---- Screen: cursor input --------------------------------------------------------------- */

KAVRIX_API void csrpt1(int *ix, int *iy);    /* position of one left-button click */
KAVRIX_API void csrlin(int *ix1, int *iy1, int *ix2, int *iy2); /* end points of a rubber line dragged with the left button */
KAVRIX_API void csrrec(int *ix1, int *iy1, int *ix2, int *iy2); /* corners of a rubber rectangle dragged with the left button */
KAVRIX_API void csrpts(int *xs, int *ys, int cap, int *n, int *full); /* left clicks until the right button; full 1 past cap */
KAVRIX_API void csrpol(int *xs, int *ys, int cap, int *n, int *full); /* polygon vertices with rubber lines until the right button */
KAVRIX_API void csrmov(int *xs, int *ys, int cap, int *n, int *full); /* mouse path from left-button press to release */
KAVRIX_API int csrpos(int *ix, int *iy);     /* cursor position and key by csrmod's mode; -1 on error */
KAVRIX_API int csrkey(void);                 /* last key pressed (mouse buttons as 0); -1 on error */
KAVRIX_API void csruni(const char *option);  /* units of cursor positions: PLOT or PIXE (window pixels) */
KAVRIX_API void csrtyp(const char *option);  /* cursor during input: NONE, CROS, ARRO, VARR */
KAVRIX_API void csrmod(const char *mode, const char *item); /* csrpos mode STAN, SET, READ, GET; item POS */
KAVRIX_API void setcsr(const char *option);  /* cursor of the plot windows now: CROS, ARRO, VARR */

/* ---- Screen: widget boxes and item lists ----------------------------------------------- */

KAVRIX_API void msgbox(const char *text);    /* information box titled by swgtit; the item separator breaks lines */
KAVRIX_API int itmcnt(const char *list);     /* items of a list joined by the item separator (|), -1 on error */
KAVRIX_API char *itmstr(const char *list, int n); /* item n as a new text to release with free(); NULL on error */
KAVRIX_API void itmcat(char *list, const char *item); /* append an item; the list is cut at 4095 bytes (itmncat for longer) */
KAVRIX_API void itmncat(char *list, int size, const char *item); /* append an item within a buffer of size bytes */
KAVRIX_API int gwgxid(int id);               /* number of the window of widget id, -1 on error */

/* ---- Screen: widget options ------------------------------------------------------------- */

KAVRIX_API void swgclr(double r, double g, double b, const char *kind); /* colour of new widgets: BACK, FORE, SCRO, LTEX, PBAR; RESE */
KAVRIX_API void swgbgd(int id, double r, double g, double b); /* background of widget id now, components 0..1 */
KAVRIX_API void swgfgd(int id, double r, double g, double b); /* text colour of widget id now, components 0..1 */
KAVRIX_API void swgpop(const char *option);  /* menu of main widgets: OK, QUIT, HELP; NOOK, NOQU, NOHE */
KAVRIX_API void swghlp(const char *text);    /* help text of the next main widget */
KAVRIX_API void swgpos(int x, int y);        /* position of the next main widget, pixels */
KAVRIX_API void swgsiz(int width, int height); /* size of the next main widget, pixels */
KAVRIX_API void swgwin(int x, int y, int width, int height); /* position and size of the next main widget or FORM widget */
KAVRIX_API void swgoff(int value, int index); /* margin 0..3 (left, top, right, bottom) of FORM layouts, pixels */
KAVRIX_API void swgmrg(int value, const char *margin); /* margin LEFT, TOP, RIGH, BOTT of FORM layouts, pixels */
KAVRIX_API void swgmod(const char *mode);    /* widget mode AUTO, XWIN, ASCI (kept only) */
KAVRIX_API void swgtit(const char *title);   /* title of main widgets, dialogs and boxes, 132 characters */
KAVRIX_API void swgfnt(const char *name, int height); /* font of new widgets and its height in pixels; STANDARD */
KAVRIX_API void swgtyp(const char *value, const char *widgetClass); /* kind of new widgets: SCRO for LIST, VERT for SCALE, ... */
KAVRIX_API void swgjus(const char *alignment, const char *widgetClass); /* LEFT, CENT, RIGH for LABE, BUTT, TABL */
KAVRIX_API void swgopt(const char *value, const char *option); /* widget option: CODI (ANSI, UTF8, RUSS, GREE), POSI, CLOS, ... */
KAVRIX_API void swgiop(int value, const char *option); /* integer option LIST, TABL, DLIS, ICON */
KAVRIX_API void swgatt(int id, const char *value, const char *attribute); /* STAT, LIST, CLOS, MENU, MINI, MAXI, ICON, WGST of widget id */
KAVRIX_API void swgmix(const char *character, const char *keyword); /* SEP: the item separator of lists, lines and boxes */

/* ---- Screen: main widgets, layout and the widget loop ---------------------------------- */

KAVRIX_API int wgini(const char *layout);    /* open a main widget: VERT, HORI, FORM; its ID, -1 on error */
KAVRIX_API int wgbas(int parent, const char *layout); /* container in parent: VERT, HORI, FORM; its ID */
KAVRIX_API void wgfin(void);                 /* show the current main widget and run it until it closes */
KAVRIX_API void reawgt(void);                /* size and show the current main widget now */
KAVRIX_API void doevnt(void);                /* dispatch the waiting messages of dialogs and screen plots */
KAVRIX_API void sendok(void);                /* take the values and close the current main widget (callbacks) */
KAVRIX_API void sendmb(void);                /* end the wait of the current plot window as a right click */
KAVRIX_API void swgwth(int n);               /* widget width: n characters, or -n percent of the screen */
KAVRIX_API void swgspc(double horizontal, double vertical); /* spacings in characters and lines; below 0 percent */
KAVRIX_API void swgstp(double x);            /* step of scale widgets, above 0 */
KAVRIX_API void swgdrw(double x);            /* height of draw widgets as a multiple of their width */

/* ---- Screen: widget callbacks ----------------------------------------------------------- */

KAVRIX_API void swgcbk(int id, void (*routine)(int)); /* routine(id) when widget id is used */
KAVRIX_API void swgcb(int id, void (*routine)(int, void *), void *data); /* routine(id, data) when widget id is used */
KAVRIX_API void swgcb2(int id, void (*routine)(int, int, int)); /* table cell (id, row, column); main widget resized (id, w, h) */
KAVRIX_API void swgcb3(int id, void (*routine)(int, int)); /* draw widget wheel: (id, +1 or -1) */

/* ---- Screen: labels, buttons and menus -------------------------------------------------- */

KAVRIX_API int wglab(int parent, const char *text); /* label of one line; its ID, -1 on error */
KAVRIX_API int wgicon(int parent, const char *text, int nw, int nh, const char *file); /* icon label, text as tool tip */
KAVRIX_API int wgimg(int parent, const char *text, const unsigned char *rgb, int nw, int nh); /* image label of RGB triples */
KAVRIX_API int wgsep(int parent);            /* separator line, or a separator in a menu */
KAVRIX_API int wgbut(int parent, const char *text, int state); /* check button, checked for state 1 */
KAVRIX_API int wgok(int parent);             /* OK button: takes the values and closes the dialog */
KAVRIX_API int wgquit(int parent);           /* Quit button: closes the dialog and ends the program */
KAVRIX_API int wgpbut(int parent, const char *text); /* push button */
KAVRIX_API int wgpicon(int parent, const char *text, int nw, int nh, const char *file); /* push button with an icon */
KAVRIX_API int wgpimg(int parent, const char *text, const unsigned char *rgb, int nw, int nh); /* push button with an image */
KAVRIX_API int wgcmd(int parent, const char *text, const char *command); /* push button that starts a program */
KAVRIX_API int wgpop(int parent, const char *text); /* pull-down menu of a main widget or sub-menu of a menu */
KAVRIX_API int wgpopb(int parent, const unsigned char *rgb, int nw, int nh); /* the same with an image */
KAVRIX_API int wgapp(int menu, const char *text); /* menu entry */
KAVRIX_API int wgappb(int menu, const unsigned char *rgb, int nw, int nh); /* menu entry with an image */

/* ---- Screen: scales, progress bars, draw widgets, tables and their values --------------- */

KAVRIX_API int wgscl(int parent, const char *text, double xmin, double xmax, double v0, int digits); /* scale at v0, value shown with digits decimals; SCRO of swgopt says when it calls back */
KAVRIX_API int wgpbar(int parent, double xmin, double xmax, double xstep); /* progress bar from xmin to xmax in blocks of xstep; swgval moves it */
KAVRIX_API int wgdraw(int parent);           /* draw widget: setxid(id, "WIDG") sends the next screen plot into it */
KAVRIX_API int wgtbl(int parent, int nrows, int ncols); /* table of nrows x ncols text cells */
KAVRIX_API int gwgatt(int id, const char *attribute); /* STAT of widget id: 0 active, 1 inactive, 2 invisible; -1 on error */
KAVRIX_API int gwgbut(int id);               /* state 0 or 1 of a check or push button; -1 on error */
KAVRIX_API int gwggui(void);                 /* the window system of the widgets: 3 */
KAVRIX_API double gwgscl(int id);            /* value of a scale; scroll position 0..100 of a draw widget (-id vertical) */
KAVRIX_API void gwgsiz(int id, int *width, int *height); /* size of widget id in pixels */
KAVRIX_API void swgbut(int id, int state);   /* check (1) or clear a check button; 1 presses a push button */
KAVRIX_API void swgfoc(int id);              /* keyboard focus to widget id */
KAVRIX_API void swgscl(int id, double value); /* value of a scale; scroll position of a draw widget (-id vertical) */
KAVRIX_API void swgval(int id, double value); /* value of a progress bar; dispatches what waits */
KAVRIX_API void swgray(const double *xray, int n, const char *option); /* TABL: column widths of the next tables (characters, -percent) */
KAVRIX_API int gwgtbi(int id, int row, int col); /* cell as an integer; 0 on error */
KAVRIX_API double gwgtbf(int id, int row, int col); /* cell as a number; 0 on error */
KAVRIX_API void gwgtbs(int id, int row, int col, char *text); /* cell text (80 characters) into a buffer of 81 bytes */
KAVRIX_API void gwgtbl(int id, double *xray, int n, int idx, const char *opt); /* n cells into xray: ROW idx, COLU idx, RTAB, CTAB */
KAVRIX_API void swgtbs(int id, const char *text, int row, int col, const char *opt); /* VALU, EDIT (ON, OFF), ALIG, VERI of cells; -1 all, 0 headers */
KAVRIX_API void swgtbf(int id, double x, int digits, int row, int col, const char *opt); /* VALU: x with digits decimals into cells */
KAVRIX_API void swgtbi(int id, int value, int row, int col, const char *opt); /* VALU, BACK, FORE (colour), SYST of cells */
KAVRIX_API void swgtbl(int id, const double *xray, int n, int digits, int idx, const char *opt); /* n values into cells: ROW idx, COLU idx, RTAB, CTAB */

/* ---- Screen: stand-alone dialogs, lists, boxes, text and file fields ------------------- */

KAVRIX_API void dwgmsg(const char *text);    /* message box titled by swgtit; the item separator breaks lines */
KAVRIX_API int dwgbut(const char *text, int ival); /* Yes (1) or No (0); No is the default for ival 0; -1 on error */
KAVRIX_API int dwglis(const char *label, const char *list, int isel); /* item chosen from a list, isel when cancelled */
KAVRIX_API char *dwgtxt(const char *label, const char *text); /* text entered (text when cancelled); release with free() */
KAVRIX_API char *dwgfil(const char *title, const char *file, const char *mask); /* file name chosen (file when none); release with free() */
KAVRIX_API int dwgerr(void);                 /* 0 when the last dwglis, dwgtxt or dwgfil was confirmed, 1 cancelled */
KAVRIX_API int wglis(int parent, const char *list, int isel); /* list box, item isel selected (0 none) */
KAVRIX_API int wgdlis(int parent, const char *list, int isel); /* drop-down list */
KAVRIX_API int wgbox(int parent, const char *list, int isel); /* radio buttons, one per item; the ID of the first */
KAVRIX_API int wgtxt(int parent, const char *text); /* text field (swgtyp EDIT, NOED, PASS for TEXT; swgopt VERI masks) */
KAVRIX_API int wgltxt(int parent, const char *label, const char *text, int share); /* label and field taking share percent */
KAVRIX_API int wgstxt(int parent, int nlines, int nmax); /* scrolled text of nlines lines keeping nmax; lines by swgtxt */
KAVRIX_API int wgfil(int parent, const char *label, const char *file, const char *mask); /* "File" menu entry and file name field */
KAVRIX_API int gwglis(int id);               /* selected item of a list or drop-down list, 0 none; -1 on error */
KAVRIX_API int gwgbox(int id);               /* selected item of a radio box; -1 on error */
KAVRIX_API void gwgtxt(int id, char *text);  /* text of a text field into a buffer of at least 257 bytes */
KAVRIX_API int gwgint(int id);               /* text of a text field as an integer, 0 on error */
KAVRIX_API double gwgflt(int id);            /* text of a text field as a number (D exponents too), 0 on error */
KAVRIX_API void gwgfil(int id, char *file);  /* file name of a file field into a buffer of at least 257 bytes */
KAVRIX_API void swglis(int id, int isel);    /* select item isel of a list or drop-down list, 0 none */
KAVRIX_API void swgbox(int id, int isel);    /* check item isel of a radio box */
KAVRIX_API void swgtxt(int id, const char *text); /* text of a field, label or button; a new line of a scrolled text */
KAVRIX_API void swgint(int id, int value);   /* an integer into a text field */
KAVRIX_API void swgflt(int id, double value, int ndig); /* a number with ndig decimals (-2 as needed) into a text field */
KAVRIX_API void swgfil(int id, const char *file); /* file name of a file field */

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

/* ---- Axes: curves, splines and symbols ------------------------------------------------ */

KAVRIX_API void polcrv(const char *mode);     /* LINE, STEP, BARS, SPLI, PSPL, STEM, STAI, FBAR, CURV */
KAVRIX_API void chncrv(const char *mode);     /* NONE, COLO, LINE, BOTH change between curves */
KAVRIX_API void inccrv(int n);                /* curves drawn with the same attributes, 1..32000 */
KAVRIX_API void incmrk(int n);                /* 0 lines, n lines and every n-th symbol, -n symbols */
KAVRIX_API void marker(int n);                /* symbol of the curve points */
KAVRIX_API void mrkclr(int colour);           /* colour of the symbols, -1 the curve's */
KAVRIX_API void thkcrv(int n);                /* curve thickness, parallel lines 1..10000 */
KAVRIX_API void gapcrv(double x);             /* break curves where X jumps more than x */
KAVRIX_API void barwth(double x);             /* bar width: > 0 fraction, <= 0 plot units */
KAVRIX_API void splmod(int k, int m);         /* spline degree 2..10 and segments 5..30000 */
KAVRIX_API void spline(const double *x, const double *y, int n, double *xs, double *ys, int *ns); /* m + 1 points */
KAVRIX_API void sortr1(double *x, int n, const char *order); /* Shell sort, A or D */
KAVRIX_API void symbol(int n, int x, int y);  /* symbol n at a page point */
KAVRIX_API void mysymb(const double *xs, const double *ys, int count, int n, int fill); /* user symbol */
KAVRIX_API void hsymbl(int n);                /* symbol size, plot units 1..10000 */
KAVRIX_API void symrot(double angle);         /* rotation of symbols, degrees */

KAVRIX_API void curve(const double *x, const double *y, int n); /* a curve in the axis system */
KAVRIX_API void chnatt(void);                 /* change the automatic curve attributes now */
KAVRIX_API void strtpt(double x, double y);   /* pen to a plot point */
KAVRIX_API void connpt(double x, double y);   /* line to a plot point */
KAVRIX_API void linfit(const double *x, const double *y, int n, double *a, double *b, double *r, const char *mode); /* y = a x + b */
KAVRIX_API void curve3(const double *x, const double *y, const double *z, int n); /* points coloured by z */
KAVRIX_API void curvx3(const double *x, double y, const double *z, int n); /* coloured points at a fixed Y */
KAVRIX_API void curvy3(double x, const double *y, const double *z, int n); /* coloured points at a fixed X */

/* ---- Axes: legends --------------------------------------------------------------------- */

KAVRIX_API void legini(char *cbuf, int nlin, int nmaxln); /* legend buffer of nlin lines */
KAVRIX_API void leglin(char *cbuf, const char *text, int n); /* text of legend line n */
KAVRIX_API void legend(const char *cbuf, int ncor); /* draws the legend at corner 1..10 */
KAVRIX_API int nxlegn(const char *cbuf);      /* width of the legend box */
KAVRIX_API int nylegn(const char *cbuf);      /* height of the legend box */
KAVRIX_API void legtit(const char *title);    /* legend title */
KAVRIX_API void legpos(int nx, int ny);       /* upper left corner of the legend */
KAVRIX_API void legopt(double patt, double marg, double line); /* sample, margin, line spacing */
KAVRIX_API void legval(double value, const char *key); /* PATT, MARG, LINE, SYMB, HSPA, DIST */
KAVRIX_API void legtyp(const char *type);     /* VERT, HORI, TABL (before legini) */
KAVRIX_API void legtbl(int n, const char *dir); /* table columns, VERT or HORI filling */
KAVRIX_API void legsel(const int *list, int n); /* lines shown, -1 all */
KAVRIX_API void legpat(int ltype, int nthk, int nsym, int ncol, int npat, int ilin); /* a slot */
KAVRIX_API void legbgd(int colour);           /* legend background, -1 none */
KAVRIX_API void legclr(void);                 /* texts in their curves' colours */
KAVRIX_API void mixleg(void);                 /* several text lines per legend line */

/* ---- Axes: bar graphs ----------------------------------------------------------------- */

KAVRIX_API void bars(double *x, double *y1, double *y2, int n); /* a bar set from y1 to y2 */
KAVRIX_API void fbars(const double *x, const double *open, const double *high, const double *low, const double *close, int n); /* financial bars */
KAVRIX_API void bars3d(const double *x, const double *y, const double *z1, const double *z2, const double *xw, const double *yw, const int *colours, int n); /* blocks in a 3D axis system */
KAVRIX_API void barbor(int colour);           /* bar outlines, -1 none */
KAVRIX_API void barclr(int front, int side, int top); /* bar colours, -1 current */
KAVRIX_API void bargrp(int n, double gap);    /* sets side by side, gap between them */
KAVRIX_API void barmod(const char *mode, const char *option); /* FIXE or VARI with WIDTH */
KAVRIX_API void baropt(double depth, double angle); /* depth and angle of 3D bars */
KAVRIX_API void barpos(const char *mode);     /* NONE, TICK, AXIS, BOTH */
KAVRIX_API void bartyp(const char *type);     /* VERT, HORI, 3DVE, 3DHO, TICK, CAND */
KAVRIX_API void chnbar(const char *mode);     /* NONE, COLO, PATT, BOTH within a set */

/* ---- Axes: pie charts, error bars and shaded curves ----------------------------------- */

KAVRIX_API void piegrf(const char *cbuf, int nlin, const double *xray, int n); /* pie chart, level 1 */
KAVRIX_API void piebor(int colour);           /* segment outlines, -1 segment colour */
KAVRIX_API void pieclr(const int *c1, const int *c2, int n); /* colour pairs of segments */
KAVRIX_API void pieexp(void);                 /* every segment moved out */
KAVRIX_API void pielab(const char *text, const char *side); /* text LEFT or RIGH of values */
KAVRIX_API void pieopt(double thick, double angle); /* thickness and view angle of 3D pies */
KAVRIX_API void pierot(double angle);         /* direction of the first segment, degrees */
KAVRIX_API void pietyp(const char *type);     /* 2D or 3D */
KAVRIX_API void pieval(double value, const char *key); /* GAP or DIST of labels */
KAVRIX_API void pievec(int ivec, const char *type); /* pointer form, BROK, STRA, NONE */
KAVRIX_API void chnpie(const char *mode);     /* NONE, COLO, PATT, BOTH for segments */
KAVRIX_API void usrpie(int iseg, double xdat, double xper, int *nrad, int *noff, double *angle, int *nyoff, int *idrw, int *iann); /* per segment, does nothing */
KAVRIX_API void errbar(const double *x, const double *y, const double *e1, const double *e2, int n); /* error bars */
KAVRIX_API void shdcrv(const double *x1, const double *y1, int n1, const double *x2, const double *y2, int n2); /* shaded area */
KAVRIX_API void histog(const double *x, int n, double *xh, double *yh, int *nh); /* distinct values, counts */

/* ---- Axes: quick plots ---------------------------------------------------------------- */
/* Each opens the plot at level 0, fills the page at level 1, and ends the plot with kavfin. */

KAVRIX_API void qplot(const double *x, const double *y, int n); /* whole plot of a curve */
KAVRIX_API void qplsca(const double *x, const double *y, int n); /* whole plot of scattered points as symbols */
KAVRIX_API void qplcrv(const double *x, const double *y, int n, const char *opt); /* several curves: FIRS, NEXT, LAST */
KAVRIX_API void qplbar(const double *y, int n); /* whole bar chart of up to 100 values */
KAVRIX_API void qplpie(const double *x, int n); /* whole pie chart */
KAVRIX_API void qplcon(const double *z, int nx, int ny, int nlev); /* whole contour plot of a matrix with nlev levels */
KAVRIX_API void qplclr(const double *z, int nx, int ny); /* whole colour plot of a matrix with its colour bar */
KAVRIX_API void qplsur(const double *z, int nx, int ny); /* whole surface plot of a matrix */
KAVRIX_API void qplscl(double a, double e, double or_, double step, const char *axis); /* fixed quick-plot scaling of X, Y, Z; XRES, YRES, ZRES, RESET release it */

/* ---- Axes: polar and Smith axis systems ------------------------------------------------ */

KAVRIX_API void grafp(double xe, double xor_, double xstep, double yor, double ystep); /* polar axis system, level 2 */
KAVRIX_API void polar(double xe, double xor_, double xstep, double yor, double ystep); /* the same as grafp */
KAVRIX_API void ypolar(double a, double e, double org, double step, const char *name, int ndist); /* a further angle axis */
KAVRIX_API void grafr(const double *zre, int nre, const double *zim, int nim); /* Smith chart, level 2 */
KAVRIX_API void grdpol(int ncircles, int nsectors); /* polar grid of circles and radial lines */
KAVRIX_API void gridre(double zre, double zim1, double zim2, int n); /* Smith curve of constant real part */
KAVRIX_API void gridim(double zim, double zre1, double zre2, int n); /* Smith curve of constant imaginary part */

/* ---- Axes: base transformation and transformation utilities ---------------------------- */

KAVRIX_API void trfrot(double angle, int nx, int ny); /* rotate the page about (nx, ny), degrees */
KAVRIX_API void trfscl(double xs, double ys); /* scale the page about its origin */
KAVRIX_API void trfshf(int nx, int ny);       /* shift the page, plot units */
KAVRIX_API void trfres(void);                 /* switch the base transformation off */
KAVRIX_API void xmove(double x, double y);    /* start a polyline at a plot point, no origin shift */
KAVRIX_API void xdraw(double x, double y);    /* add a plot point to the polyline */
KAVRIX_API void trfrel(double *x, double *y, int n); /* user to plot coordinates in place */
KAVRIX_API void trfco1(double *values, int n, const char *from, const char *to); /* DEGR, RADI */
KAVRIX_API void trfco2(double *x, double *y, int n, const char *from, const char *to); /* RECT, POLA */
KAVRIX_API void trfco3(double *x, double *y, double *z, int n, const char *from, const char *to); /* RECT, SPHE, CYLI */
KAVRIX_API void trfmat(const double *z, int nx, int ny, double *z2, int nx2, int ny2); /* bilinear resampling */
KAVRIX_API void trfdat(int n, int *day, int *month, int *year); /* date of day number n */

/* ---- Axes: figures in plot coordinates ------------------------------------------------- */

KAVRIX_API void circle(int xm, int ym, int r);  /* circle */
KAVRIX_API void ellips(int xm, int ym, int a, int b); /* ellipse */
KAVRIX_API void arcell(int xm, int ym, int a, int b, double alpha, double beta, double theta); /* elliptical arc, turned theta degrees */
KAVRIX_API void pie(int xm, int ym, int r, double alpha, double beta); /* pie slice, degrees */
KAVRIX_API void rectan(int x, int y, int w, int h); /* rectangle from its upper left corner */
KAVRIX_API void rndrec(int x, int y, int w, int h, int k); /* rectangle with rounded corners, k 0..9 */
KAVRIX_API void recfll(int x, int y, int w, int h, int colour); /* rectangle filled in a colour */
KAVRIX_API void point(int x, int y, int w, int h, int colour); /* filled box centred at (x, y) */
KAVRIX_API void sector(int xm, int ym, int r1, int r2, double alpha, double beta, int colour); /* filled ring sector */
KAVRIX_API void circ3p(double x1, double y1, double x2, double y2, double x3, double y3, double *xm, double *ym, double *r); /* circle through three points */
KAVRIX_API void bezier(const double *x, const double *y, int n, double *xp, double *yp, int np); /* np points of a Bezier curve */
KAVRIX_API void circsp(int n);                /* point spacing of circles, plot units 1..10000 */
KAVRIX_API void frmess(int n);                /* frame thickness around strings, 0 none */

/* ---- Axes: figures in user coordinates (levels 2, 3) ----------------------------------- */

KAVRIX_API void rlarc(double x, double y, double a, double b, double alpha, double beta, double theta); /* elliptical arc */
KAVRIX_API void rlarea(const double *x, const double *y, int n); /* polygon */
KAVRIX_API void rlcirc(double x, double y, double r); /* circle */
KAVRIX_API void rlconn(double x, double y);   /* line to a user point */
KAVRIX_API void rlell(double x, double y, double a, double b); /* ellipse */
KAVRIX_API void rline(double x1, double y1, double x2, double y2); /* line between user points */
KAVRIX_API void rlmess(const char *text, double x, double y); /* text at a user point; 999, 999 goes on */
KAVRIX_API void rlpie(double x, double y, double r, double alpha, double beta); /* pie slice */
KAVRIX_API void rlpoin(double x, double y, int w, int h, int colour); /* filled box of w by h plot units */
KAVRIX_API void rlrec(double x, double y, double w, double h); /* rectangle from its upper left corner */
KAVRIX_API void rlrnd(double x, double y, double w, double h, int k); /* rectangle with rounded corners */
KAVRIX_API void rlsec(double x, double y, double r1, double r2, double alpha, double beta, int colour); /* ring sector */
KAVRIX_API void rlstrt(double x, double y);   /* pen to a user point */
KAVRIX_API void rlsymb(int n, double x, double y); /* symbol at a user point */
KAVRIX_API void rlvec(double x1, double y1, double x2, double y2, int form); /* arrow between user points */
KAVRIX_API void rlwind(double speed, double x, double y, int length, double angle); /* wind barb at a user point */

/* ---- Axes: vectors and wind barbs ------------------------------------------------------ */

KAVRIX_API void vector(int x1, int y1, int x2, int y2, int form); /* arrow of form -1..9999 */
KAVRIX_API void windbr(double speed, int x, int y, int length, double direction); /* wind barb */
KAVRIX_API void vecopt(double value, const char *keyword); /* arrow option ANGL, SCAL, LENG, SIZE */
KAVRIX_API void vecclr(int colour);           /* arrow head colour: a colour, -1 current, -2 by length */

/* ---- Contours: lines, labels and points ------------------------------------------------ */

KAVRIX_API void contur(const double *x, int nx, const double *y, int ny, const double *z, double zlev); /* contour lines of level zlev, z[i * ny + j] at (x[i], y[j]) */
KAVRIX_API void contur2(const double *x, const double *y, const double *z, int nx, int ny, double zlev); /* contour lines on a grid of nx by ny points (x, y) */
KAVRIX_API void conmat(const double *z, int nx, int ny, double zlev); /* contour lines of a matrix spread over the axis scaling */
KAVRIX_API void concrv(const double *x, const double *y, int n, double zlev); /* a computed contour line, with labels and thickness */
KAVRIX_API void conpts(const double *x, int nx, const double *y, int ny, const double *z, double zlev, double *xray, double *yray, int maxpts, int *nray, int maxray, int *nlins); /* the points of contur's lines */
KAVRIX_API void conclr(const int *colours, int n); /* colours of the filled contour bands */
KAVRIX_API void confll(const double *x, const double *y, const double *z, int n, const int *i1, const int *i2, const int *i3, int ntri, const double *zlev, int nlev); /* filled contours of triangles */
KAVRIX_API void conshd(const double *x, int nx, const double *y, int ny, const double *z, const double *zlev, int nlev); /* filled contours of a rectangular grid */
KAVRIX_API void conshd2(const double *x, const double *y, const double *z, int nx, int ny, const double *zlev, int nlev); /* filled contours of a curvilinear grid */
KAVRIX_API void conshd3d(const double *x, int nx, const double *y, int ny, const double *z, const double *zlev, int nlev); /* filled contours on a surface in a 3D axis system */
KAVRIX_API void contri(const double *x, const double *y, const double *z, int n, const int *i1, const int *i2, const int *i3, int ntri, double zlev); /* contour lines of triangles */
KAVRIX_API void tripts(const double *x, const double *y, const double *z, int n, const int *i1, const int *i2, const int *i3, int ntri, double zlev, double *xray, double *yray, int maxpts, int *nray, int maxray, int *nlins); /* the points of contri's lines */
KAVRIX_API int triang(const double *x, const double *y, int n, int *i1, int *i2, int *i3, int nmax); /* Delaunay triangulation, returns the triangle count */
KAVRIX_API void trifll(const double *x, const double *y); /* fills a triangle of plot coordinates */
KAVRIX_API void triflc(const double *x, const double *y, const int *ic, int n); /* triangles of plot coordinates, colours shaded from their corners */
KAVRIX_API void conlab(const char *text);     /* text of CONL labels, up to 20 characters */
KAVRIX_API void congap(double xfac);          /* gap beside labels, factor of the height >= 0 */
KAVRIX_API void conmod(double xfac, double yfac); /* room around labels >= 0, path/chord limit > 1 */
KAVRIX_API void mdfmat(int nx, int ny, double weight); /* window and weight of gridding scattered points */

/* ---- Contours: colour surfaces --------------------------------------------------------- */

KAVRIX_API void crvmat(const double *zmat, int nx, int ny, int ixpts, int iypts); /* matrix as coloured cells in a graf3 system */
KAVRIX_API void crvqdr(const double *x, const double *y, const double *z, int n); /* quadrilaterals of every four points, coloured by their values */
KAVRIX_API void crvtri(const double *x, const double *y, const double *z, int n, const int *i1, const int *i2, const int *i3, int ntri); /* triangles coloured by their corner values */

/* ---- Contours: vector fields, stream lines and line integral convolution --------------- */

KAVRIX_API void field(const double *x1, const double *y1, const double *x2, const double *y2, int n, int ivec); /* n arrows from (x1, y1) to (x2, y2) */
KAVRIX_API void vecfld(const double *u, const double *v, const double *x, const double *y, int n, int ivec); /* vectors (u, v) at the points (x, y) */
KAVRIX_API void vecmat(const double *u, const double *v, int nx, int ny, const double *x, const double *y, int ivec); /* vectors u[i * ny + j], v[i * ny + j] at (x[i], y[j]) */
KAVRIX_API void stmmod(const char *cval, const char *ckey); /* stream-line switches INTE, CLOS, ARRO */
KAVRIX_API void stmopt(int n, const char *ckey); /* stream-line counts POIN, CLOS, ARRO, STRE, HITS, LICM, LICL */
KAVRIX_API void stmval(double x, const char *ckey); /* stream-line fractions STEP, DIST, TEST, CLOS, ARRO, LICS */
KAVRIX_API void stream(const double *u, const double *v, int nx, int ny, const double *x, const double *y, const double *xp, const double *yp, int n); /* stream lines through n start points, n = 0 seeds evenly */
KAVRIX_API void stmpts(const double *u, const double *v, int nx, int ny, const double *x, const double *y, double x0, double y0, double *xray, double *yray, int nmax, int *nout); /* the points of the stream line through (x0, y0) */
KAVRIX_API void stream3d(const double *u, const double *v, const double *w, int nx, int ny, int nz, const double *x, const double *y, const double *z, const double *xp, const double *yp, const double *zp, int n); /* 3D stream lines through n start points, n = 0 seeds evenly */
KAVRIX_API void stmtri(const double *u, const double *v, const double *x, const double *y, int n, const int *i1, const int *i2, const int *i3, int ntri, const double *xp, const double *yp, int nseed); /* stream lines of a field at the points of a triangulation */
KAVRIX_API void licmod(const char *cval, const char *ckey); /* line integral convolution switches FAST, SCAL */
KAVRIX_API void licpts(const double *u, const double *v, int nx, int ny, const int *itmat, int *iwmat, double *wmat); /* texture itmat averaged along the field's stream lines */

/* ---- Maps: projections and map options ------------------------------------------------ */

KAVRIX_API void grafmp(double xa, double xe, double xor_, double xstep, double ya, double ye, double yor, double ystep); /* map axis system, level 2 */
KAVRIX_API void curvmp(const double *x, const double *y, int n); /* curve of longitudes and latitudes on a map */
KAVRIX_API void gridmp(int nx, int ny); /* meridians and parallels, nx and ny lines per label step */
KAVRIX_API void xaxmap(double a, double e, double xor_, double xstep, const char *name, int side, int ny); /* further X axis of a map at page row ny */
KAVRIX_API void yaxmap(double a, double e, double yor, double ystep, const char *name, int side, int nx); /* further Y axis of a map at page column nx */
KAVRIX_API void projct(const char *keyword); /* map projection: CYLI, MERC, ..., LAMB, MYPR (level 1) */
KAVRIX_API void mapbas(const char *keyword); /* coastline data: KAVR, GSHL, GSHI, GSHH, GSHF, MAPF */
KAVRIX_API void mapfil(const char *file, const char *keyword); /* user map file, GSHH or MAPG */
KAVRIX_API void maplab(const char *keyword, const char *key); /* LATI labels of curved maps: NONE, LEFT, RIGH, BOTH */
KAVRIX_API void maplev(const char *keyword); /* map polygon level: ALL, LAND, LAKE, BOTH, RIVE */
KAVRIX_API void mapmod(const char *keyword); /* map line connection: STRA, INTE, GREA */
KAVRIX_API void mapopt(const char *keyword, const char *key); /* XAXI: STAN, AUTO; WORL: COAS, BORD, BOTH */
KAVRIX_API void mappol(double lon, double lat); /* centre of azimuthal hemisphere maps (level 1) */
KAVRIX_API void mapref(double lat1, double lat2); /* reference latitudes of the next conical map (level 1) */
KAVRIX_API void mapsph(double radius); /* visible radius of azimuthal maps, degrees 0..90 (level 1) */

/* ---- Maps: map data, shading and logos ------------------------------------------------ */

KAVRIX_API void world(void); /* coastlines, lakes or rivers and borders of the map data on the open map */
KAVRIX_API void shdmap(const char *keyword); /* shade continents, lakes, LAND, SEA or the GSHHS land and sea */
KAVRIX_API void shdafr(const int *codes, const int *patterns, const int *colours, int n); /* shade countries of Africa */
KAVRIX_API void shdasi(const int *codes, const int *patterns, const int *colours, int n); /* shade countries of Asia */
KAVRIX_API void shdaus(const int *codes, const int *patterns, const int *colours, int n); /* shade countries of Australia and Oceania */
KAVRIX_API void shdeur(const int *codes, const int *patterns, const int *colours, int n); /* shade countries of Europe */
KAVRIX_API void shdnor(const int *codes, const int *patterns, const int *colours, int n); /* shade countries of North America */
KAVRIX_API void shdsou(const int *codes, const int *patterns, const int *colours, int n); /* shade countries of South America */
KAVRIX_API void shdusa(const int *codes, const int *patterns, const int *colours, int n); /* shade states of the USA */
KAVRIX_API int polclp(const double *xray, const double *yray, int n, double *xout, double *yout, int nmax, double value, const char *side); /* cut a polygon at the line TOP, LEFT, BOTT or RIGH = value */
KAVRIX_API void urnepl(int corner); /* the vector logo at page corner 1..4 or at the zlgpos position */
KAVRIX_API void zlgclr(int background, int emblem); /* logo colours, 0..255 (background 0: none) */
KAVRIX_API void colzlg(int background, int emblem); /* logo colours within the current colour table */
KAVRIX_API void zlgang(double angle); /* rotation of the logo, degrees */
KAVRIX_API void zlgpos(int x, int y); /* upper left corner of the logo instead of a page corner */
KAVRIX_API void zlgcor(int x, int y); /* the same as zlgpos */
KAVRIX_API void zlgsiz(int n); /* edge of the logo square, plot units 1..10000 */
KAVRIX_API void nofill(void); /* the logo emblem outlined only */
KAVRIX_API void voklogo(int nx, int ny, int size, const char *keyword); /* a GIF picture of the logo (NOTE, TEXT) at nx, ny */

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
