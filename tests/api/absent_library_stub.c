/* A shared library that defines none of the routines of the library it
 * stands in for: found under that library's soname first, it makes the
 * library's loading fail as on a system that lacks it. */
int kavrix_absent_library_stub;
