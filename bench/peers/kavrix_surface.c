/* The Kavrix side of the surface comparison (bench/peers/surface): the lit
 * surface z = 5 + 4 sin(x/2) cos(y/3) of a 500 x 500 grid over 0..10, shaded
 * smoothly through the z-buffer in a 3D axis system with its box (hidden
 * where the surface is in front), and written to the PNG named on the
 * command line. Prints the seconds of the surshd call
 * ("surface").
 *   kavrix_surface PNG file */
#define _POSIX_C_SOURCE 199309L
#include "kavrix_peer.h"

enum { kGrid = 500 };

int main(int argc, char **argv)
{
    static double x[kGrid], z[kGrid * kGrid];
    double start, surface_seconds;
    int i, j;
    if (check_peer_arguments(argc, argv) != 0) return 2;
    for (i = 0; i < kGrid; ++i) x[i] = 10.0 * i / (kGrid - 1);
    for (i = 0; i < kGrid; ++i)
        for (j = 0; j < kGrid; ++j) z[i * kGrid + j] = 5 + 4 * sin(x[i] / 2) * cos(x[j] / 3);

    open_peer_page(argv[1], argv[2]);
    titlin("Lit surface of a 500 x 500 grid", 1);
    graf3d(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0);
    title();
    shdmod("SMOOTH", "SURFACE");
    light("ON");
    zbfini();
    start = seconds();
    surshd(x, kGrid, x, kGrid, z);
    surface_seconds = seconds() - start;
    box3d();
    zbffin();
    endgrf();
    kavfin();
    printf("surface %.6f\n", surface_seconds);
    return 0;
}
