// The setup program's steps and records: the file manifest, the installation
// directory, copying with progress, the menu entry and pkg-config file, the
// installation settings that the library's directory look-up reads, and the
// run that strings them together. The windows are the window-system layer's,
// and the labels, fields, buttons and progress bar in them its standard
// controls.
#pragma once
#ifndef KAVRIX_BUILDING
#error "setup.h is internal to the Kavrix setup program"
#endif

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "screen/platform/window_system.h"

namespace kavrix::setup {

using windowing::WindowHandle;

// ---- Constants of this distribution, fixed when the program is built ----

inline constexpr const char *kVersionText = KAVRIX_SETUP_VERSION;
inline constexpr const char *kProductText = "Ruby 64-bit on Linux";
inline constexpr const char *kSetupTitle = "KAVRIX Setup";
// The file list beside the program (or in the folder given with --source).
inline constexpr const char *kManifestName = "kavrix-setup.manifest";
// Most entries a manifest may hold; the build's holds about a hundred.
inline constexpr std::size_t kManifestCapacity = 500;
// The library directory written to the settings file may have at most this
// many bytes: the library's look-up reads no more (a longer value would
// count as missing there).
inline constexpr std::size_t kMaxLibraryDirectoryLength = 131;
// The placeholder of the template files that stands for the installation directory.
inline constexpr std::string_view kPrefixPlaceholder = "@KAVRIX_PREFIX@";

// ---- The installation layout, below the installation directory ----------

// <dir>/share/kavrix: fonts, map data and logos.
std::string library_directory_of(const std::string &installDir);
// The settings file of an installation: the compiled-in one for the build's
// own prefix, else <dir>/etc/kavrix.conf, which the library installed
// there finds beside itself.
std::filesystem::path settings_file_of(const std::string &installDir);
// The folder of the shared library, which the loader must find.
std::string shared_library_directory_of(const std::string &installDir);
std::string default_install_directory();
// Where the user's desktop reads menu entries, as freedesktop desktops
// look for them: for the administrator the first absolute folder of
// $XDG_DATA_DIRS (else /usr/local/share), for other users $XDG_DATA_HOME
// (else ~/.local/share), each with "applications"; empty when the user's
// home is not known.
std::filesystem::path desktop_menu_folder(bool administrator);

// ---- Checks of outside text ----------------------------------------------

bool has_control_character(std::string_view text);
bool is_utf8_text(std::string_view text);

// ---- The file manifest (file_manifest.cpp) -------------------------------

// file: a plain copy of source; link: a symbolic link whose text is source;
// template: a text file made from source with kPrefixPlaceholder replaced.
enum class EntryKind { File, Link, Template };

struct ManifestEntry {
    EntryKind kind = EntryKind::File;
    std::uint64_t weight = 0; // the file's share of the progress (its size)
    std::string source;       // below the manifest's folder; a link's text
    std::string target;       // below the installation directory
};

enum class ManifestStatus { Read, TooManyFiles, NoMemory, Unreadable, Malformed };

struct FileManifest {
    ManifestStatus status = ManifestStatus::Read;
    std::string problem; // what was wrong, for Unreadable and Malformed
    std::vector<ManifestEntry> entries;
};

FileManifest parse_file_manifest(std::string_view text, std::size_t capacity);
FileManifest read_file_manifest(const std::filesystem::path &file);

// ---- The windows (setup_windows.cpp) ------------------------------------

// Layout units in pixels: the average character width and the line height
// of the font the controls draw with; 8 and 16 when no font can be loaded.
struct LayoutUnits {
    int charWidth = 8;
    int lineHeight = 16;
};
LayoutUnits setup_layout_units();

// Registers a class of the setup's windows once per process.
void ensure_window_class(const char *name, windowing::WindowProcedure procedure);
// A top-level window of the class with the setup's title, of the given outer
// size, centred on the screen and not yet shown; userData is its window data.
WindowHandle open_setup_window(const char *className, int width, int height,
                               std::intptr_t userData);
// Shows the window with the keyboard focus and paints it with its controls.
void show_setup_window(WindowHandle window);
// Paints at once what waits to be painted of the window and its controls
// (no message loop runs while files are copied).
void update_setup_window(WindowHandle window);

// ---- Messages ------------------------------------------------------------

// A modal box with OK; in the unattended mode its caption and text go to
// standard error.
void show_message(const std::string &text, const std::string &caption, WindowHandle owner = 0);

// ---- The installation directory (install_directory.cpp, directory_window.cpp)

// The directory as typed, without trailing slashes.
std::string normalised_directory(std::string_view typed);
// Why a directory cannot be the installation directory (the root folder,
// a relative path or a file, among others); empty when it can.
std::string install_directory_problem(const std::string &dir);
// The directory window, preset with a directory: a directory is taken once
// it passes the checks and create_install_dirs has made its folders for the
// entries; one that does not is named in a box, with the reason, and the
// window stays for another. Nothing when the user cancelled or closed it.
std::optional<std::string> ask_install_dir(const std::string &preset,
                                           const std::vector<ManifestEntry> &entries);
// Creates the installation directory (its parent must exist) and every
// folder the manifest's targets lie in, and checks that the user may write
// into each folder that receives a file (those there already too); false
// after the box (owned by `owner`) that names the first folder that could
// not be made or written into, and why.
bool create_install_dirs(const std::string &installDir, const std::vector<ManifestEntry> &entries,
                         WindowHandle owner = 0);

// ---- Writing files (file_writing.cpp) ------------------------------------

// Makes one folder that everyone may read and enter (0755, as the files are
// 0644), whatever the umask: 0 when it was made or is a folder already (or a
// link to one), else the errno of the failure (EEXIST when something else
// stands there).
int make_public_folder(const std::filesystem::path &folder);
// Makes a folder and its missing parents in the same way; 0 when they all
// are folders afterwards, else the errno and, in failed, the one that could
// not be made.
int make_public_folders(const std::filesystem::path &folder, std::filesystem::path &failed);

// Each writes through a new file beside the target that is then renamed
// over it, so an existing file or symbolic link at the target is replaced,
// never written through, and a failed write leaves the old target alone.
// Each reports its failure in a box and returns false.
bool copy_one_file(const std::filesystem::path &source, const std::filesystem::path &target);
bool make_link(const std::string &text, const std::filesystem::path &target);
bool write_text_file(const std::filesystem::path &target, std::string_view text);
// Reads a small file (at most maxBytes); false when it is missing, not a
// plain file, larger, or, unless followLink, a symbolic link.
bool read_small_file(const std::filesystem::path &file, std::size_t maxBytes, std::string &text,
                     bool followLink = true);
// Why a file could not be opened or read, for the message that names it: the
// system's reason, or what kind of thing stands there instead of a file.
std::string unreadable_reason(const std::filesystem::path &file, int error);

// ---- Partial files (partial_files.cpp) -----------------------------------

// A file is written under a hidden name beside its target,
// ".<name>.setup-<run>-<count>", and renamed over the target once it is
// complete. <run> is the run's own number, 16 hexadecimal digits drawn at
// random: process IDs repeat, the first process of every container is 1.
// While a run writes into a folder it holds a lock there keyed by its
// number, an open file description lock, which ends with the process however
// it ends: a partial file whose run holds no lock is one that an ended run
// left behind.
class PartialFile {
public:
    // Takes the run's lock in the target's folder, then removes the partial
    // files of the target that ended runs left; those of runs that are
    // writing stay.
    explicit PartialFile(const std::filesystem::path &target);
    // Forgets the partial file and lets the lock go.
    ~PartialFile();
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;

    // The next partial name beside the target (the last is taken when a
    // name is in the way), noted for an interrupting signal, which removes it.
    const std::filesystem::path &next_name();
    const std::filesystem::path &name() const { return name_; }

private:
    std::filesystem::path target_;
    std::filesystem::path name_;
    int folder_ = -1; // the target's folder, open while the lock is held
};
// While it lives, SIGINT, SIGTERM and SIGHUP, unless ignored or handled
// already, remove the partial file being written and end the program with
// the status a shell gives a program the signal ended (128 + its number),
// as the first process of a PID namespace too, which their default action
// would leave running.
class InterruptionsEndTheRun {
public:
    InterruptionsEndTheRun();
    ~InterruptionsEndTheRun();
    InterruptionsEndTheRun(const InterruptionsEndTheRun &) = delete;
    InterruptionsEndTheRun &operator=(const InterruptionsEndTheRun &) = delete;

private:
    std::vector<int> handled_; // the signals whose handler is ours
};

// ---- Copying and the files made at the end -------------------------------

struct SetupTally {
    int installed = 0;
    int failed = 0;
    bool settingsWritten = false;
    std::set<std::string> failedTargets; // the manifest's targets that could not be written
};

// The percentage shown with entry `index` of the copy: its cumulative weight's
// share of the total, truncated, 100 for the last (and by count when every
// weight is 0).
int progress_percent(const std::vector<std::uint64_t> &weights, std::size_t index);
// Copies the files and links of the manifest, with the copy window when
// showWindow is set; failures are reported and counted.
void copy_manifest_files(const std::vector<ManifestEntry> &entries,
                         const std::filesystem::path &sourceDir, const std::string &installDir,
                         bool showWindow, SetupTally &tally);
// Writes the template entries (the pkg-config file and the menu entry) with
// the installation directory in them, and the menu entry once more into the
// menu folder, where the desktop finds it whatever the directory (a copy
// that fails is reported and counted). Returns that copy's name, empty when
// none was written.
std::string write_program_entries(const std::vector<ManifestEntry> &entries,
                                  const std::filesystem::path &sourceDir,
                                  const std::string &installDir, SetupTally &tally,
                                  const std::filesystem::path &menuFolder);
// The folder of the Ruby extension the manifest installs (the file
// "kavrix.so") when this run put it in place below the directory; empty
// otherwise.
std::string installed_ruby_folder(const std::vector<ManifestEntry> &entries,
                                  const std::string &installDir, const SetupTally &tally);
// The folder of the pkg-config file (a template "*.pc") when this run wrote
// it; empty otherwise.
std::string installed_pkgconfig_folder(const std::vector<ManifestEntry> &entries,
                                       const std::string &installDir, const SetupTally &tally);
// True when this run put every shared library of the manifest's library
// folder in place, the files and their links alike.
bool shared_library_installed(const std::vector<ManifestEntry> &entries, const SetupTally &tally);
// Sets "Path" and "Version" in the settings file, keeping its other lines.
bool write_installation_settings(const std::filesystem::path &file, const std::string &path,
                                 const std::string &version);

// ---- The loader of shared libraries (loader_cache.cpp) -------------------

// The folders the loader always searches: /lib and /usr/lib, and their
// multiarch folders.
std::vector<std::filesystem::path> trusted_library_folders();

// Where the loader reads the folders it looks in, and the program that
// brings its cache up to date; the real ones unless a test points them
// elsewhere.
struct LoaderSettings {
    std::filesystem::path configuration = "/etc/ld.so.conf";
    std::filesystem::path ldconfig = "/sbin/ldconfig";
    std::vector<std::filesystem::path> trustedFolders = trusted_library_folders();
};

// The folders the configuration names, in the files it includes too, and
// the trusted folders.
std::vector<std::filesystem::path> loader_folders(const LoaderSettings &loader);

// How programs find the installed shared library.
enum class LibraryLookup {
    NotInstalled,       // the library was not installed
    CacheUpdated,       // its folder is the loader's and ldconfig has run
    CacheNotUpdated,    // its folder is the loader's, but ldconfig failed
    NeedsAdministrator, // its folder is the loader's, but only root may run ldconfig
    NotNamed,           // the loader does not look in its folder
};
// Runs ldconfig, for the administrator only, when the loader looks in the
// folder; what programs need to find the library there.
LibraryLookup update_loader_cache(const LoaderSettings &loader, const std::string &libraryFolder,
                                  bool administrator);

// What the box that ends a run names besides the directory: only what this
// run installed.
struct InstalledExtras {
    std::string rubyFolder;      // the Ruby extension's, empty when it was not installed
    std::string menuEntry;       // the menu entry where the desktop reads it, empty when none
    std::string pkgconfigFolder; // the pkg-config file's, empty when it was not installed
    LibraryLookup library = LibraryLookup::NotInstalled;
};
// The box that ends a run; its lines that set a variable are shell commands
// to paste.
std::string final_text(const std::string &installDir, const SetupTally &tally,
                       const InstalledExtras &extras, const LoaderSettings &loader);

// ---- The run -------------------------------------------------------------

struct SetupOptions {
    std::string prefix;           // preset of the window, or the unattended directory
    std::filesystem::path source; // the folder of the manifest
    bool unattended = false;      // no windows: the directory comes from prefix
    LoaderSettings loader;
};

// Exit codes of a run.
inline constexpr int kExitDone = 0;       // installed, or cancelled by the user
inline constexpr int kExitFailed = 1;     // nothing installed: a bad file list or directory,
                                          // or a folder that could not be made
inline constexpr int kExitIncomplete = 2; // installed, but files or the settings failed

// The run, from the file list to the final box; SIGINT, SIGTERM and SIGHUP
// end it at any step (InterruptionsEndTheRun).
int run_setup(const SetupOptions &options);
// The whole program: the command line (--prefix, --source, --unattended,
// --help, --version) over the defaults given, then the run; its exit code.
// A bad command line is refused with a message and the usage text on
// standard error before anything is written.
int setup_program(int argc, char **argv, SetupOptions defaults);

} // namespace kavrix::setup
