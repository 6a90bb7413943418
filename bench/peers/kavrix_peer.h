/* What the Kavrix sides of the peer comparisons (bench/peers) share: the
 * command line, the page every peer draws on, a clock, and the surface of
 * the contour comparisons. A program defines _POSIX_C_SOURCE 199309L (for
 * clock_gettime) before it includes anything. */
#ifndef KAVRIX_PEER_H
#define KAVRIX_PEER_H

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "kavrix.h"

/* 0 for the arguments "PNG|PDF file", else 2 after printing the usage. */
static inline int check_peer_arguments(int argc, char **argv)
{
    if (argc == 3 && (strcmp(argv[1], "PNG") == 0 || strcmp(argv[1], "PDF") == 0)) return 0;
    fprintf(stderr, "usage: %s PNG|PDF file\n", argv[0]);
    return 2;
}

/* Black on white, RGB pixels for PNG (the peers draw that way), into the
 * file named; the library's messages off. */
static inline void open_peer_page(const char *format, const char *file)
{
    metafl(format);
    scrmod("REVERS");
    imgfmt("RGB");
    setfil(file);
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
}

static inline double seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

enum { kSurfaceSize = 1000, kSurfaceLevels = 20 };

/* The surface every side of the contour comparisons computes: hills and
 * valleys over [0, 2 pi]^2, z[i * n + j] at (x[i], x[j]), and 20 levels
 * spread over its range. */
static inline void compute_surface(double *x, double *z, double *levels)
{
    const double pi = 3.14159265358979323846;
    int i, j, k;
    for (i = 0; i < kSurfaceSize; ++i) x[i] = 2 * pi * i / (kSurfaceSize - 1);
    for (i = 0; i < kSurfaceSize; ++i)
        for (j = 0; j < kSurfaceSize; ++j)
            z[i * kSurfaceSize + j] = sin(3 * x[i]) * cos(2 * x[j]) + 0.5 * sin(x[i] + x[j]);
    for (k = 0; k < kSurfaceLevels; ++k) levels[k] = -1.5 + 3.0 * (k + 0.5) / kSurfaceLevels;
}

#endif
