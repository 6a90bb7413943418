/* The program of check_absent_libraries.sh: a window plot that reports the
 * screen it found, asks for a system font, writes a text and closes at
 * once, with the warnings the library gives. The script runs it where
 * libX11, or FreeType and fontconfig, cannot be loaded. */
#include <stdio.h>

#include <kavrix.h>

int main(void)
{
    int width = 0, height = 0;
    metafl("XWIN");
    kavini();
    winmod("NONE");
    getscr(&width, &height);
    printf("screen %d x %d\n", width, height);
    fflush(stdout);
    winfnt("Times New Roman");
    messag("Window", 100, 100);
    kavfin();
    winfin();
    return 0;
}
