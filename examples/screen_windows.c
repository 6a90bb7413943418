/* Screen windows: a plot in the main window at the bottom right of the
 * screen and a second window at the top left, a page wait between two pages
 * of the main window, and an end wait that Return also ends.
 *
 * Build: cc screen_windows.c -lkavrix -o screen_windows. Without a display
 * the waits return at once, as if the user had clicked. */

#include <kavrix.h>
#include <stdio.h>

static void report_size(int id, int x, int y, int width, int height)
{
    printf("window %d was resized: %d x %d at (%d, %d)\n", id, width, height, x, y);
}

int main(void)
{
    metafl("XWIN");
    kavini();
    winkey("RETU");                  /* Return ends the end wait too */
    wincbk(report_size, "SIZE");     /* told at kavfin if the user resized a window */
    pagera();

    opnwin(3);                       /* top left, like XWI3 */
    wintit("Second window");
    pagera();
    selwin(1);

    newpag();                        /* waits for the right mouse button */
    pagera();
    kavfin();                        /* waits for the right mouse button or Return */
    return 0;
}
