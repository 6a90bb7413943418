/* The start shared by the pages the reader checks look at: the plot goes to
 * the device named by argv[1] and the file named by argv[2], and argv[3]
 * names the text file that receives what the program measured. A line from
 * (0, 0) to (1000, 0) comes first so that a checker can find the device
 * scale. */
#ifndef KAVRIX_TESTS_MEASURED_PAGE_H
#define KAVRIX_TESTS_MEASURED_PAGE_H

#include <stdio.h>

#include "kavrix.h"

/* Opens the measurements file and the plot; NULL when the file cannot be
 * written. */
static FILE *open_measured_page(char **argv)
{
    FILE *measured = fopen(argv[3], "w");
    if (measured == NULL) return NULL;
    metafl(argv[1]);
    setfil(argv[2]);
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
    line(0, 0, 1000, 0);
    return measured;
}

#endif
