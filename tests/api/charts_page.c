/* The chart pages of the demo as one file for the readers' checks.
 * Usage: charts_page DEVICE FILE */
#include "chart_pages.h"

int main(int argc, char **argv)
{
    metafl(argc > 1 ? argv[1] : "POST");
    setfil(argc > 2 ? argv[2] : "charts.ps");
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
    chart_pages();
    kavfin();
    return 0;
}
