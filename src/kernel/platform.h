// Operating-system services. This is the only place in the library that calls
// the operating system directly: the library lock, thread identifiers, the
// local clock, exclusive file creation, paths and the installation setting.
#pragma once
#ifndef KAVRIX_BUILDING
#error "platform.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace kavrix::platform {

// The library's one process-wide lock. The holding thread may take it again;
// every enter needs its leave.
void lock_enter();
void lock_leave();

// Scoped holder of the library lock.
class LockGuard {
public:
    LockGuard() { lock_enter(); }
    ~LockGuard() { lock_leave(); }
    LockGuard(const LockGuard &) = delete;
    LockGuard &operator=(const LockGuard &) = delete;
};

// A large work block (a raster, the rows of a picture file) of bytes,
// uninitialised, or null without memory; freed by free_large_block, which
// accepts null. Where the system has 2 MB pages the block lies on them, so
// that filling it costs a page fault per 2 MB rather than per 4 KB: on a
// virtual machine those faults can take longer than drawing the picture.
std::uint8_t *allocate_large_block(std::size_t bytes);
void free_large_block(std::uint8_t *block);

// Asks for 2 MB pages under the whole 2 MB pages of a block allocated
// otherwise (the pixels of a window's surface), for the same reason; only a
// hint, and nothing for blocks of less than a few such pages.
void prefer_large_pages(void *block, std::size_t bytes);

struct LargeBlockFree {
    void operator()(std::uint8_t *block) const { free_large_block(block); }
};
using LargeBlock = std::unique_ptr<std::uint8_t[], LargeBlockFree>;

// An identifier of the calling thread, unique for the life of the process
// (identifiers are never reused, so a new thread never inherits the record
// of a finished one). Never 0.
std::uint64_t current_thread_id();

struct DateTime {
    int year;   // four digits
    int month;  // 1..12
    int day;    // 1..31
    int hour;   // 0..23
    int minute; // 0..59
    int second; // 0..60
};

// The local date and time. When the environment variable SOURCE_DATE_EPOCH
// holds a number of seconds, that moment (in UTC) is used instead, so that
// output files and protocols can be reproduced.
DateTime local_date_time();

// Replaces the clock for tests; nullptr restores the real one.
using ClockFunction = DateTime (*)();
void set_clock_for_testing(ClockFunction clock);

// Whether a directory entry of this name exists, whatever its kind and
// whatever our rights on it (a dangling symbolic link exists too). A name
// that no path leads to (a folder on the way missing, no folder, or one
// this process may not search) names none.
bool path_exists(const char *path);

// Creates a new file for writing; fails when any entry of that name exists,
// so an existing file or link is never followed or overwritten.
std::FILE *create_exclusive(const char *path, bool binary);

// Opens a file for appending, creating it when absent.
std::FILE *open_for_append(const char *path);

// Reads the first limit bytes of a file (all of a shorter one) into bytes,
// which grows only as far as the file goes; false when the file does not
// open. Throws std::bad_alloc when memory runs out.
bool read_file_start(const char *path, std::size_t limit, std::string &bytes);

// Removes a plain file or a symbolic link (never a device, pipe, socket or
// directory); true on success.
bool remove_file(const char *path);

// Whether an entry of this name is a plain file or a symbolic link, the
// kinds that remove_file and replace_file take away.
bool is_plain_file_or_link(const char *path);

// Whether this process may take the entry of that name out of its folder
// (remove it, or rename another file over it), as the system decides: write
// and search permission on the folder and, in a folder with the sticky bit
// (such as the system's temporary folder), ownership of the entry or the
// folder, or the superuser's rights.
bool may_remove_entry(const char *path);

// Gives the file from its name to, in one step: a plain file or link that
// had that name is gone at the same moment, so a reader finds either the
// old file or the new one, never none. true on success (errno set on
// failure).
bool replace_file(const char *from, const char *to);

// Length of the directory part of a name: the position after its last "/" or
// "\", 0 when it has none.
std::size_t directory_part_length(std::string_view name);

// A path with every "\" made a "/": data-file names are written with
// backslashes throughout the library, so this is applied before opening them.
std::string native_path(std::string_view path);

// The value of an environment variable, or false when it is not set.
bool get_environment(const char *name, std::string &value);

// One setting of the installation settings file, which stands where other
// systems keep registry entries: the value of the first line "key=value",
// false when the file or the key is missing or the value is longer than
// max_length bytes.
bool read_installation_setting(const char *key, std::size_t max_length, std::string &value);

// The installation setting that records the library directory ("Path=..." in
// the settings file, at most 132 bytes); false when it is missing or longer.
bool read_installation_directory(std::string &value);

// Reads the settings from another file for tests; nullptr restores the
// installed one. The caller keeps the name alive while it is in use.
void set_settings_file_for_testing(const char *path);

// The directory used when no other source names one.
const char *default_library_directory();

// System libraries loaded at their first use, so that a program that never
// needs them neither loads nor relocates them at every start. A family of
// routines is an X-macro list X(library, name); its table holds a slot of
// the routine's own type for each (KAVRIX_ROUTINE_SLOT), and its look-up
// function opens the libraries under the names the list uses and fills every
// slot with KAVRIX_LOOK_UP_ROUTINE. loaded_routines runs that function once.

// Opens a system library by its soname on its own (RTLD_LOCAL: its names
// stay out of the global scope; RTLD_NOW: a library that cannot be bound
// fails here rather than at a call); null when it cannot be loaded. The
// library stays loaded to the end of the process.
void *open_system_library(const char *soname);
// The address of a routine of an opened library; null when the library is
// null or lacks the routine.
void *system_library_routine(void *library, const char *name);

template <class Routine> bool look_up_routine(void *library, const char *name, Routine &slot)
{
    slot = reinterpret_cast<Routine>(system_library_routine(library, name));
    return slot != nullptr;
}

template <class Routines> struct LoadedRoutines {
    bool complete = false; // every library and every routine was found
    Routines table;
};

// The family's table, looked up at the first call (once per process, from
// any thread); a failure is remembered, not tried again.
template <class Routines, bool (*look_up)(Routines &)>
const LoadedRoutines<Routines> &loaded_routines()
{
    static const LoadedRoutines<Routines> loaded = [] {
        LoadedRoutines<Routines> fresh;
        fresh.complete = look_up(fresh.table);
        return fresh;
    }();
    return loaded;
}

// What became of a program started by run_program.
struct ProgramResult {
    bool started;   // false: the program could not be started at all
    bool exited;    // true: it ended by itself, with exit_status
    int exit_status; // 0..255 when exited
    int error;      // errno of a failed start
};

// Starts the program at an absolute path with the argument vector argv
// (argv[0] first, null-terminated) and the caller's environment, without a
// command interpreter, and waits for it to end.
ProgramResult run_program(const char *path, const char *const *argv);

} // namespace kavrix::platform

// The slot of routine `name` in a table of system library routines.
#define KAVRIX_ROUTINE_SLOT(library, name) decltype(&::name) name = nullptr;
// Fills the slot of `name` in `table` from the opened `library`, inside a
// look-up function whose `found` turns false when a routine is missing.
#define KAVRIX_LOOK_UP_ROUTINE(library, name)                                                      \
    found = ::kavrix::platform::look_up_routine(library, #name, table.name) && found;
