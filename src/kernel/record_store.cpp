// The per-thread records: creation with first-use defaults, the level checks
// that open every public routine, thread slots and their release.
//
// Without thread mode one record serves the whole process. thrini switches to
// a fixed number of slots, each owned by one thread and found by the thread's
// identifier. The slot search runs without the lock: a slot's owner is stored
// before its taken flag is published, and a thread only ever matches the
// identifier it stored itself.

#include <atomic>
#include <cstdlib>
#include <new>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

struct ThreadSlot {
    std::atomic<int> taken;              // 1 while a thread owns the slot
    std::atomic<std::uint64_t> owner;    // identifier of that thread
    GlobalRecord *record;                // its record, written by the owner only
};

// No process has more thread identifiers than the kernel's largest process
// id (PID_MAX_LIMIT, 2^22 on 64-bit Linux): more slots could only ever be
// allocated, never taken, so thrini refuses them as memory it cannot have.
constexpr int kMaxThreadSlots = 1 << 22;

// Process-wide state of the store; slots are made and destroyed under the
// library lock, p_kavrix is only used without thread mode. Slots are taken
// from the first free one, so the search for a thread's own slot stops at
// slots_in_use, the highest slot ever taken plus one.
GlobalRecord *p_kavrix = nullptr;
std::atomic<bool> ithrini{false};
int nthreads = 1;
ThreadSlot *slots = nullptr;
std::atomic<int> slots_in_use{0};

// What thrini and thrfin remember of their own calls.
bool thrini_called = false;

// A record whose widget dialog is running (delglb or thrfin called from a
// widget callback) is still in use by the loop below the callback.
bool widget_dialog_running()
{
    if (!ithrini.load(std::memory_order_acquire)) return qqdbusy(p_kavrix);
    platform::LockGuard guard;
    for (int i = 0; i < nthreads && slots != nullptr; ++i)
        if (qqdbusy(slots[i].record)) return true;
    return false;
}

[[noreturn]] void fatal(const char *message)
{
    std::fputs(message, stdout);
    std::fflush(stdout);
    std::exit(1);
}

ThreadSlot *find_own_slot()
{
    const std::uint64_t me = platform::current_thread_id();
    const int used = slots_in_use.load(std::memory_order_acquire);
    for (int i = 0; i < used; ++i) {
        if (slots[i].taken.load(std::memory_order_acquire) == 1 &&
            slots[i].owner.load(std::memory_order_relaxed) == me)
            return &slots[i];
    }
    return nullptr;
}

ThreadSlot *take_free_slot()
{
    platform::LockGuard guard;
    for (int i = 0; i < nthreads; ++i) {
        if (slots[i].taken.load(std::memory_order_relaxed) == 0) {
            slots[i].owner.store(platform::current_thread_id(), std::memory_order_relaxed);
            slots[i].record = nullptr;
            slots[i].taken.store(1, std::memory_order_release);
            if (i >= slots_in_use.load(std::memory_order_relaxed))
                slots_in_use.store(i + 1, std::memory_order_release);
            return &slots[i];
        }
    }
    return nullptr;
}

GlobalRecord *new_record()
{
    auto *record = new (std::nothrow) GlobalRecord();
    if (record == nullptr) fatal("Not enough memory for global variables!\n");
    return record;
}

// Frees one record with every attached record it still holds. The owners'
// release routines accept null pointers, so a record whose subsystems already
// released their state is freed the same way.
void free_record(GlobalRecord *record)
{
    if (record == nullptr) return;
    if (record->kernel.errorFileOpen != 0 && record->kernel.errorFile != nullptr)
        std::fclose(record->kernel.errorFile);
    qqwfree(record);
    qqdfree(record);
    release_device_records(record);
    release_text_records(record);
    release_axes_records(record);
    release_raster_records(record);
    release_contour_records(record);
    release_graf3d_records(record);
    delete record;
}

void set_first_use_defaults(GlobalRecord *ctx)
{
    set_kernel_first_use_defaults(ctx);
    set_device_first_use_defaults(ctx);
    set_text_first_use_defaults(ctx);
    set_axes_first_use_defaults(ctx);
    set_raster_first_use_defaults(ctx);
    set_graf3d_first_use_defaults(ctx);
}

} // namespace

void set_kernel_first_use_defaults(GlobalRecord *ctx)
{
    KernelFields &k = ctx->kernel;
    k.pi = kSinglePi;
    k.degToRad = kDegToRad;
    k.epsilon = 1e-35;
    k.messageUnit = 6;
    k.warningsOn = 1;
    k.screenModeKeyword = 4;
    k.pageWidthReal = 2969.0;
    k.pageHeightReal = 2099.0;
    copy_field(k.pageFormatName, "DA4L");
    k.unitFactor = 1.0;
    k.scalingFactor = 1.0;
    k.hardwareScale = 1.0;
    k.deviceLineWidth = 1;
    k.pdfMode = 1;
}

GlobalRecord *qqsglb(int op, int &io)
{
    switch (op) {
    case 0: {
        if (!ithrini.load(std::memory_order_acquire)) {
            io = 1;
            if (p_kavrix == nullptr) {
                p_kavrix = new_record();
                io = 0;
            }
            return p_kavrix;
        }
        ThreadSlot *slot = find_own_slot();
        if (slot == nullptr) {
            slot = take_free_slot();
            if (slot == nullptr) fatal(">>>> Too many threads!\n");
        }
        io = 1;
        if (slot->record == nullptr) {
            slot->record = new_record();
            io = 0;
        }
        return slot->record;
    }
    case 1: {
        io = 0;
        if (!ithrini.load(std::memory_order_acquire)) {
            free_record(p_kavrix);
            p_kavrix = nullptr;
            return nullptr;
        }
        if (ThreadSlot *slot = find_own_slot()) {
            free_record(slot->record);
            platform::LockGuard guard;
            slot->record = nullptr;
            slot->owner.store(0, std::memory_order_relaxed);
            slot->taken.store(0, std::memory_order_release);
        }
        return nullptr;
    }
    case 2: {
        platform::LockGuard guard;
        auto *made =
            io > kMaxThreadSlots ? nullptr : new (std::nothrow) ThreadSlot[io > 0 ? io : 1]();
        if (made == nullptr) {
            io = 2;
            return nullptr;
        }
        slots = made;
        nthreads = io;
        slots_in_use.store(0, std::memory_order_release);
        ithrini.store(true, std::memory_order_release);
        io = p_kavrix != nullptr ? 3 : 0;
        return nullptr;
    }
    case 3: {
        platform::LockGuard guard;
        ithrini.store(false, std::memory_order_release);
        for (int i = 0; i < nthreads && slots != nullptr; ++i) free_record(slots[i].record);
        delete[] slots;
        slots = nullptr;
        nthreads = 1;
        slots_in_use.store(0, std::memory_order_release);
        io = 0;
        return nullptr;
    }
    case 4: {
        if (ithrini.load(std::memory_order_acquire) && io >= 0 && io < nthreads) {
            GlobalRecord *record = slots[io].record;
            io = 0;
            return record;
        }
        io = 1;
        return nullptr;
    }
    default:
        return nullptr;
    }
}

GlobalRecord *qqgglb()
{
    if (!ithrini.load(std::memory_order_acquire)) return p_kavrix;
    ThreadSlot *slot = find_own_slot();
    return slot != nullptr ? slot->record : nullptr;
}

int qqmutex(int op)
{
    // The lock is taken whether or not thread mode is on: an enter and its
    // leave must pair even when thread mode changes between them.
    if (op == 0) platform::lock_enter();
    else if (op == 1) platform::lock_leave();
    return 0;
}

void set_plot_level(GlobalRecord *ctx, int level) { ctx->kernel.level = level; }

GlobalRecord *jqqlev(int lo, int hi, const char *name)
{
    int existed = 0;
    GlobalRecord *ctx = qqsglb(0, existed);
    if (existed == 0) set_first_use_defaults(ctx);
    copy_field(ctx->kernel.routineName, name != nullptr ? name : "");
    const int level = ctx->kernel.level;
    if (level >= lo && level <= hi) return ctx;
    if (level == 0) ctx->kernel.messageUnit = 6;
    warni1(ctx, 3, level);
    return nullptr;
}

GlobalRecord *chkini(const char *name)
{
    GlobalRecord *ctx = qqgglb();
    if (ctx == nullptr) {
        jqqlev(1, 3, name);
        return qqgglb();
    }
    copy_field(ctx->kernel.routineName, name != nullptr ? name : "");
    if (ctx->kernel.level < 1 || ctx->kernel.level > 3) warni1(ctx, 3, ctx->kernel.level);
    return ctx;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void thrini(int n)
{
    if (thrini_called || ithrini.load()) {
        std::fputs(">>>> thrini is already called before!\n", stdout);
        return;
    }
    if (n <= 0) {
        std::fputs(">>>> Invalid parameter in thrini!\n", stdout);
        return;
    }
    int io = n;
    qqsglb(2, io);
    if (io == 2) {
        // A library must not end its caller: the count is refused and
        // thread mode stays off, so that thrini can be called again.
        warn_without_record(53, "thrini", n);
        return;
    }
    if (io == 3) {
        // Thread mode is in force, but the existing single record was made
        // before it; thrini does not count as called.
        std::fputs(">>>> A KAVRIX routine is called before thrini!\n", stdout);
        return;
    }
    thrini_called = true;
}

KAVRIX_API void thrfin()
{
    if (!ithrini.load()) {
        std::fputs(">>>> thrini is not called before!\n", stdout);
        return;
    }
    if (widget_dialog_running()) {
        std::fputs(">>>> thrfin is not allowed while a widget dialog runs!\n", stdout);
        return;
    }
    // Also ends thread mode that thrini entered after a record already
    // existed, so that a program can always leave it again.
    int io = 0;
    qqsglb(3, io);
    thrini_called = false;
}

KAVRIX_API void delglb()
{
    GlobalRecord *ctx = qqgglb();
    if (ctx == nullptr || ctx->kernel.level != 0) return;
    if (qqdbusy(ctx)) {
        std::fputs(">>>> delglb is not allowed while a widget dialog runs!\n", stdout);
        return;
    }
    int io = 0;
    qqsglb(1, io);
}

} // extern "C"
