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

/* ---- Kernel: string, bit and sort utilities -------------------------------------------- */

KAVRIX_API void upstr(char *s);       /* upper-case a to z in place */
KAVRIX_API int trmlen(const char *s); /* length without trailing blanks */
KAVRIX_API short bitsi2(int nbits, short in, int shl, short out, int shr); /* 16-bit field */
KAVRIX_API int bitsi4(int nbits, int in, int shl, int out, int shr);       /* 32-bit field */
KAVRIX_API void swapi2(short *a, int n); /* reverse the byte order of n 16-bit values */
KAVRIX_API void swapi4(int *a, int n);   /* reverse the byte order of n 32-bit values */
KAVRIX_API void sortr2(double *x, double *y, int n, const char *order); /* Shell sort by x */

#ifdef __cplusplus
}
#endif

#endif /* KAVRIX_H */
