// The run of the setup program: the file manifest, the welcome box, the
// installation directory (from the window, or from the command line when
// unattended), its folders, the copy with progress, the pkg-config file and
// menu entry (also in the desktop's menu folder), the loader's cache, the
// installation settings and the final box. Nothing is undone when a later
// step fails: folders made and files copied stay.

#include <cstdio>

#include <unistd.h>

#include "setup/setup.h"

namespace kavrix::setup {

namespace ws = windowing;

namespace {

// The caption of the file-list failures, before any window.
constexpr const char *kManifestCaption = "setup";

bool manifest_is_usable(const FileManifest &manifest)
{
    switch (manifest.status) {
    case ManifestStatus::Read:
        return true;
    case ManifestStatus::TooManyFiles:
        show_message("<<<< Too many files!", kManifestCaption);
        return false;
    case ManifestStatus::NoMemory:
        show_message("<<<< Not enough memory!", kManifestCaption);
        return false;
    case ManifestStatus::Unreadable:
        show_message("<<<< Cannot read the file list " + manifest.problem, kManifestCaption);
        return false;
    case ManifestStatus::Malformed:
        show_message("<<<< The file list is damaged, " + manifest.problem, kManifestCaption);
        return false;
    }
    return false;
}

std::string welcome_text()
{
    return std::string("This is the setup program for the graphics software\n") + "KAVRIX " +
           kVersionText + " and " + kProductText + ".\n\n" +
           "If you want to continue, press the OK button.\n";
}

// True when the user chose OK.
bool confirm_setup()
{
    ws::BoxRequest request;
    request.text = welcome_text();
    request.caption = kSetupTitle;
    request.buttons = ws::BoxButtons::OkCancel;
    return ws::message_box(request) == ws::BoxAnswer::Ok;
}

std::string preset_directory(const SetupOptions &options)
{
    return normalised_directory(options.prefix);
}

// The directory of an unattended run; nothing after the box that says why
// the given one cannot be used.
std::optional<std::string> given_directory(const SetupOptions &options)
{
    const std::string dir = preset_directory(options);
    const std::string problem = install_directory_problem(dir);
    if (problem.empty()) return dir;
    show_message(problem, kSetupTitle);
    return std::nullopt;
}

// With windows the final text also goes to standard output, where its
// commands can be copied from, which a box does not allow; first, so that
// it is there while the box is.
void finish_setup(const std::string &installDir, SetupTally &tally, const InstalledExtras &extras,
                  const SetupOptions &options)
{
    tally.settingsWritten = write_installation_settings(
        settings_file_of(installDir), library_directory_of(installDir), kVersionText);
    const std::string text = final_text(installDir, tally, extras, options.loader);
    if (!options.unattended) {
        std::fputs((text + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
    show_message(text, kSetupTitle);
}

// The command that puts a folder in front of a path list and keeps what the
// shell had there; no colon is added to a list that was empty or unset,
// where the empty entry it made would stand for the current folder.
std::string export_in_front(const std::string &variable, const std::string &folder)
{
    return "export " + variable + "=" + folder + "${" + variable + ":+:$" + variable + "}";
}

bool has_bytes_beyond_ascii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// How programs find the library, with the commands that are still to run.
std::string library_lookup_text(const std::string &libraryFolder, LibraryLookup lookup,
                                const LoaderSettings &loader)
{
    const std::string ldconfig = loader.ldconfig.string();
    const std::string exportLine = export_in_front("LD_LIBRARY_PATH", libraryFolder);
    switch (lookup) {
    case LibraryLookup::NotInstalled:
        return "The library was not installed.";
    case LibraryLookup::CacheUpdated:
        return "Programs find the library in " + libraryFolder +
               ":\nthe loader's cache is up to date.";
    case LibraryLookup::CacheNotUpdated:
        return ldconfig + " failed: programs find the library once it has run,\nuntil then with\n" +
               exportLine;
    case LibraryLookup::NeedsAdministrator:
        return "Programs find the library once root has run " + ldconfig + ",\nuntil then with\n" +
               exportLine;
    case LibraryLookup::NotNamed:
        return "Programs find the library with\n" + exportLine +
               "\nor, for every program, once root has put the line\n" + libraryFolder + "\ninto " +
               (loader.configuration.parent_path() / "ld.so.conf.d/kavrix.conf").string() +
               "\nand run " + ldconfig + ".";
    }
    return std::string();
}

} // namespace

void show_message(const std::string &text, const std::string &caption, WindowHandle owner)
{
    ws::BoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.buttons = ws::BoxButtons::Ok;
    ws::message_box(request);
}

std::string final_text(const std::string &installDir, const SetupTally &tally,
                       const InstalledExtras &extras, const LoaderSettings &loader)
{
    std::string text;
    if (tally.failed == 0 && tally.settingsWritten)
        text = "The installation of KAVRIX is ready.\n \n";
    else if (tally.failed == 0)
        text = "The installation of KAVRIX is incomplete.\n \n";
    else
        text = "The installation of KAVRIX is incomplete: " + std::to_string(tally.failed) +
               (tally.failed == 1 ? " file" : " files") + " could not be installed.\n \n";
    const std::string library = library_directory_of(installDir);
    const std::string settings = settings_file_of(installDir).string();
    if (tally.settingsWritten)
        text += "The library finds its files in\n" + library + "\nthrough the settings file\n" +
                settings + ".\n \n";
    else
        text +=
            "The settings file " + settings +
            "\ncould not be written: the library finds its files with\nexport KAVRIX=" + library +
            "\n \n";
    text += library_lookup_text(shared_library_directory_of(installDir), extras.library, loader);
    if (!extras.pkgconfigFolder.empty()) {
        text += "\n \nC programs build against the installation with\n" +
                export_in_front("PKG_CONFIG_PATH", extras.pkgconfigFolder);
        // pkg-config escapes every byte beyond ASCII with a backslash for a
        // shell that reads its answer as code; $(...) alone takes the
        // backslashes into the paths.
        if (has_bytes_beyond_ascii(installDir))
            text += "\nand, as the directory holds letters beyond ASCII, which pkg-config\n"
                    "gives with backslashes that only a shell reading its answer again\n"
                    "takes away, through eval:\n"
                    "eval \"cc plot.c $(pkg-config --cflags --libs kavrix) -lm -o plot\"";
    }
    if (!extras.rubyFolder.empty())
        text +=
            "\n \nRuby finds the extension with\n" + export_in_front("RUBYLIB", extras.rubyFolder);
    else if (!std::string_view(KAVRIX_SETUP_RUBYDIR).empty())
        text += "\n \nThe Ruby extension was not installed.";
    if (!extras.menuEntry.empty())
        text += "\n \nThe manual is in the menu through\n" + extras.menuEntry;
    return text;
}

int run_setup(const SetupOptions &options)
{
    const InterruptionsEndTheRun interruptions;
    const FileManifest manifest = read_file_manifest(options.source / kManifestName);
    if (!manifest_is_usable(manifest)) return kExitFailed;
    std::optional<std::string> dir;
    if (options.unattended) {
        dir = given_directory(options);
        if (!dir || !create_install_dirs(*dir, manifest.entries)) return kExitFailed;
    } else {
        if (!confirm_setup()) return kExitDone;
        // The window makes the folders, and stays while they cannot be made.
        dir = ask_install_dir(preset_directory(options), manifest.entries);
        if (!dir) return kExitDone;
    }
    SetupTally tally;
    copy_manifest_files(manifest.entries, options.source, *dir, !options.unattended, tally);
    InstalledExtras extras;
    const bool administrator = ::geteuid() == 0;
    extras.menuEntry = write_program_entries(manifest.entries, options.source, *dir, tally,
                                             desktop_menu_folder(administrator));
    extras.rubyFolder = installed_ruby_folder(manifest.entries, *dir, tally);
    extras.pkgconfigFolder = installed_pkgconfig_folder(manifest.entries, *dir, tally);
    if (shared_library_installed(manifest.entries, tally))
        extras.library =
            update_loader_cache(options.loader, shared_library_directory_of(*dir), administrator);
    finish_setup(*dir, tally, extras, options);
    return tally.failed == 0 && tally.settingsWritten ? kExitDone : kExitIncomplete;
}

} // namespace kavrix::setup
