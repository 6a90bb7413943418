# Included by the install script: installs one of the setup's templates with the
# installation's prefix in place of @KAVRIX_PREFIX@, as kavrix-setup does for
# its installation directory, and lists it among the installed files.
#   kavrix_template_source   the template, configured but for the prefix
#   kavrix_template_target   its place below the prefix
set(KAVRIX_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(kavrix_template_installed "${CMAKE_INSTALL_PREFIX}/${kavrix_template_target}")
file(READ "${kavrix_template_source}" kavrix_template_text)
message(STATUS "Installing: $ENV{DESTDIR}${kavrix_template_installed}")
file(CONFIGURE OUTPUT "$ENV{DESTDIR}${kavrix_template_installed}" CONTENT "${kavrix_template_text}"
     @ONLY)
# The list of installed files names them without DESTDIR, as file(INSTALL) does.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${kavrix_template_installed}")
