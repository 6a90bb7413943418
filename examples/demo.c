/* The Kavrix demo: writes its plots into the folder given as the first
 * argument (default "kavrix-demo") and says where they are. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kavrix.h"

int main(int argc, char **argv)
{
    const char *folder = argc > 1 ? argv[1] : "kavrix-demo";
    FILE *info;

    mkdir(folder, 0777);
    if (chdir(folder) != 0) {
        fprintf(stderr, "cannot enter %s\n", folder);
        return 1;
    }
    info = fopen("version.txt", "w");
    if (info == NULL) return 1;
    fprintf(info, "Kavrix %.1f patch level %d\n", getver(), getplv());
    fclose(info);
    printf("Kavrix demo: output written to %s\n", folder);
    return 0;
}
