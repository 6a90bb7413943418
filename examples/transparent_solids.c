/* A lit surface under a half-transparent sphere inside labelled 3D axes,
 * drawn through the z-buffer into transparent_solids.png, with the shaded
 * geometry exported as transparent_solids.ply for mesh programs.
 * Build: cc transparent_solids.c -lkavrix -lm -o transparent_solids, or scripts/demo.sh, which builds
 * every example as build/release/examples/<name>; it writes into the
 * current folder. */

#include <math.h>

#include "kavrix.h"

enum { N = 40 };

static double lines[N], zmat[N * N];

static void hill(void)
{
    int i, j;
    for (i = 0; i < N; ++i) lines[i] = 10.0 * i / (N - 1);
    for (i = 0; i < N; ++i)
        for (j = 0; j < N; ++j)
            zmat[i * N + j] = 2 + 1.5 * sin(lines[i] / 2) * cos(lines[j] / 3);
}

int main(void)
{
    hill();
    metafl("PNG");
    imgfmt("RGB");
    scrmod("REVERS");
    setfil("transparent_solids.png");
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
    axspos(400, 1900);
    axslen(2000, 1700);
    name("X-axis", "X");
    name("Y-axis", "Y");
    name("Z-axis", "Z");
    labl3d("HORI");
    view3d(4, -5, 3, "ABS");
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    box3d();
    light("ON");
    plyini("STAN");
    zbfini();
    surshd(lines, N, lines, N, zmat);
    tprval(0.5);
    tprmod("AUTO", "FIGU");
    sphe3d(5, 5, 6, 2.5, 40, 20);
    zbffin();
    plyfin("transparent_solids.ply", "surface and sphere");
    kavfin();
    return 0;
}
