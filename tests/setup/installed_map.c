/* A map drawn by a program built against an installed library: its coastlines
 * come from the map data of the library directory, which the library finds
 * through the installation's settings file. Warnings (a missing map file
 * among them) go to standard output, where the test looks for them. */
#include <kavrix.h>
#include <stdio.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: installed_map PLOT.ps\n");
        return 2;
    }
    printf("Kavrix %.1f\n", getver());
    metafl("PS");
    setfil(argv[1]);
    kavini();
    errmod("PROT", "OFF");
    grafmp(-180.0, 180.0, -180.0, 90.0, -90.0, 90.0, -90.0, 30.0);
    world();
    endgrf();
    kavfin();
    return 0;
}
