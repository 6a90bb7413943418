// The output stream shared by all writers: buffered writes into the plot
// file, a sticky first error, and one locale-free number formatter.
#pragma once
#ifndef KAVRIX_BUILDING
#error "out_stream.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "device/device.h"

namespace kavrix {

// Takes over an open file; writes go through a large stdio buffer.
void out_attach(OutStream &out, std::FILE *file);

// Appends bytes; nothing once a write has failed or while no file is open.
void out_write(OutStream &out, std::string_view bytes);

// Writes bytes over earlier output at offset (a header whose sizes are known
// only at the end), then goes on at the end of the file. The plot file is a
// regular file we created, so it can be positioned.
void out_patch(OutStream &out, std::uint64_t offset, std::string_view bytes);

// Flushes and closes the file. 0 when every write and the close succeeded,
// else the errno of the first failure. The stream is empty afterwards.
[[nodiscard]] int out_close(OutStream &out);

// Integers as "%d" and reals as "%<width>.<decimals>f" would write them in
// the C locale, except that a value that rounds to zero never gets a minus
// sign. Non-finite reals are written as 0.
std::string format_int(int value);
std::string format_integral(double value); // a device coordinate already rounded, as "%d"

std::string format_fixed(double value, int decimals, int width = 0);

} // namespace kavrix
