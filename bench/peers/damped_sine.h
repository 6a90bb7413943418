/* The curve of the plot comparison (bench/peers/run), computed the same way
 * by every C side and by points_only.c, which times this alone: one million
 * points of exp(-x/25) sin x, x = 0..100 in equal steps. */
#ifndef DAMPED_SINE_H
#define DAMPED_SINE_H

#include <math.h>

enum { kDampedSinePoints = 1000000 };

static inline void compute_damped_sine(double *x, double *y)
{
    for (int i = 0; i < kDampedSinePoints; ++i) {
        x[i] = 100.0 * i / (kDampedSinePoints - 1);
        y[i] = exp(-x[i] / 25.0) * sin(x[i]);
    }
}

#endif
