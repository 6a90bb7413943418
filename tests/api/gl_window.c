/* A program plotting in an OpenGL window (metafl "GL") without a display:
 * a red box on white, saved from the window as gl_window.png. Where no
 * OpenGL context can be made, metafl reports error 181 and the same plot
 * goes to an ordinary window of screen size. */
#include <kavrix.h>

int main(void)
{
    metafl("GL");
    scrmod("REVERS");
    winsiz(300, 200);
    imgfmt("RGB");
    kavini();
    recfll(500, 500, 1000, 800, intrgb(1.0, 0.0, 0.0));
    rpng("gl_window.png");
    winmod("NONE");
    kavfin();
    winfin();
    return 0;
}
