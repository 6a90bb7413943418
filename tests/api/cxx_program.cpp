// The public header compiles as C++ and links against the shared library.
#include <cstring>

#include "kavrix.h"

int main()
{
    char text[] = "abc";
    upstr(text);
    if (std::strcmp(text, "ABC") != 0) return 1;
    if (getver() != 11.5) return 2;
    return trmlen("ab  ") == 2 ? 0 : 3;
}
