// User binary files: 100 numbered slots through which a program reads and
// writes plain byte streams, for example data for a later plot. The library
// writes no headers and reads no meaning into the bytes.
//
// The slots belong to the whole process, so that a file opened by one
// thread may be used by another; every use of a slot holds the library
// lock. A slot that is not open is never touched: the routines refuse it.

#include <climits>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kSlotCount = 100;

// The process-wide slots, guarded by the library lock: the open stream of
// each, null for a free slot.
std::FILE *fp[kSlotCount];

// Binary streams that a program started later (symfil) does not inherit.
constexpr const char *kOpenModes[] = {"rbe", "wbe", "abe"};

bool is_slot(int slot)
{
    return slot >= 0 && slot < kSlotCount;
}

// The open stream of a slot, or null; the caller holds the lock.
std::FILE *open_stream(int slot)
{
    return is_slot(slot) ? fp[slot] : nullptr;
}

// A seek on an open slot: 0 done, nonzero failed, -1 for a slot that is
// not open.
int seek_slot(int slot, long offset, int origin)
{
    platform::LockGuard guard;
    std::FILE *file = open_stream(slot);
    if (file == nullptr) return -1;
    return std::fseek(file, offset, origin);
}

// Moves n bytes between a slot and a buffer with move (fread or fwrite):
// the number moved, or -1 for a negative count, a missing buffer or a slot
// that is not open.
template <class Bytes, class Move> int transfer(int slot, Bytes *buffer, int n, Move move)
{
    if (n < 0 || (n > 0 && buffer == nullptr)) return -1;
    platform::LockGuard guard;
    std::FILE *file = open_stream(slot);
    if (file == nullptr) return -1;
    if (n == 0) return 0;
    return static_cast<int>(move(buffer, static_cast<std::size_t>(n), file));
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int openfl(const char *name, int slot, int mode)
{
    GlobalRecord *ctx = jqqlev(0, 3, "OPENFL");
    if (jqqval(ctx, slot, 0, kSlotCount - 1) != 0) return -1;
    if (jqqval(ctx, mode, 0, 2) != 0) return -1;
    if (name == nullptr) {
        warnc1(ctx, 2, "");
        return 1;
    }
    platform::LockGuard guard;
    if (fp[slot] != nullptr) return 2;
    std::FILE *file = std::fopen(name, kOpenModes[mode]);
    if (file == nullptr) return 1;
    fp[slot] = file;
    return 0;
}

KAVRIX_API int closfl(int slot)
{
    GlobalRecord *ctx = jqqlev(0, 3, "CLOSFL");
    if (jqqval(ctx, slot, 0, kSlotCount - 1) != 0) return -1;
    platform::LockGuard guard;
    std::FILE *file = open_stream(slot);
    if (file == nullptr) return -1;
    fp[slot] = nullptr;
    // Buffered bytes are written now: a failure here is a lost write.
    return std::fclose(file) == 0 ? 0 : 1;
}

KAVRIX_API int readfl(int slot, unsigned char *buffer, int n)
{
    return transfer(slot, buffer, n, [](unsigned char *bytes, std::size_t count, std::FILE *file) {
        return std::fread(bytes, 1, count, file);
    });
}

KAVRIX_API int writfl(int slot, const unsigned char *buffer, int n)
{
    return transfer(slot, buffer, n,
                    [](const unsigned char *bytes, std::size_t count, std::FILE *file) {
                        return std::fwrite(bytes, 1, count, file);
                    });
}

KAVRIX_API int skipfl(int slot, int n)
{
    return seek_slot(slot, n, SEEK_CUR);
}

KAVRIX_API int posifl(int slot, int n)
{
    return seek_slot(slot, n, SEEK_SET);
}

KAVRIX_API int tellfl(int slot)
{
    platform::LockGuard guard;
    std::FILE *file = open_stream(slot);
    if (file == nullptr) return -1;
    const long position = std::ftell(file);
    // A position beyond the int range cannot be told.
    return position >= 0 && position <= INT_MAX ? static_cast<int>(position) : -1;
}

} // extern "C"
