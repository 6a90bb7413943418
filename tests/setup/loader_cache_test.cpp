// The loader's cache: the folders the loader's configuration names, in the
// files it includes too, and the administrator's run that brings the cache
// up to date where the loader looks; where it does not, or for another
// user, the final text says what is left to run. The loader's files and
// ldconfig are stand-ins in the test's folder.

#include "setup_fixture.h"

#include <set>

#include <unistd.h>

namespace kavrix::setup::test {
namespace {

class LoaderCacheTest : public SetupTest {
protected:
    void write_configuration(const std::string &relative, const std::string &text) const
    {
        const std::filesystem::path file = loader_dir() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    int ldconfig_runs() const
    {
        std::istringstream lines(contents_of(loader_dir() / "ldconfig.ran"));
        int runs = 0;
        for (std::string line; std::getline(lines, line); ++runs)
            EXPECT_EQ(line, "0 0") << "no argument, as root";
        return runs;
    }
};

TEST_F(LoaderCacheTest, TheConfigurationNamesFoldersInTheFilesItIncludes)
{
    write_configuration("ld.so.conf", "# the loader's folders\n"
                                      "/opt/one\n"
                                      "  /opt/two//  # a comment\n"
                                      "include conf.d/*.conf\n"
                                      "include /kavrix-missing/*.conf\n"
                                      "hwcap 0 nosegneg\n"
                                      "/opt/old=libc6\n"
                                      "relative/folder\n");
    // a.conf includes the file that includes it: reading ends all the same.
    write_configuration("conf.d/a.conf", "/opt/a\ninclude ../ld.so.conf\n");
    write_configuration("conf.d/b.conf", "\t/opt/b\n");
    write_configuration("conf.d/c.txt", "/opt/not-included\n");
    LoaderSettings loader = options_for({}, "").loader;
    loader.trustedFolders = {"/trusted"};
    const std::vector<std::filesystem::path> folders = loader_folders(loader);
    EXPECT_EQ(std::set<std::filesystem::path>(folders.begin(), folders.end()),
              (std::set<std::filesystem::path>{"/opt/one", "/opt/two", "/opt/a", "/opt/b",
                                               "/opt/old", "/trusted"}));
}

// The administrator's run brings the cache up to date where the loader
// looks: a folder of its configuration or a trusted one. Elsewhere, or for
// an ordinary user, nothing is run and the final text says what is left.
TEST_F(LoaderCacheTest, TheCacheIsBroughtUpToDateWhereTheLoaderLooks)
{
    std::filesystem::permissions(dir(), std::filesystem::perms(0755));
    const auto dist = make_distribution({{"file", "lib/libdemo.so.1.0", "L"}});
    struct Case {
        const char *name;
        bool named;   // the configuration names the library's folder
        bool trusted; // the library's folder is a trusted one
        bool administrator;
        int ldconfigCode;
        int runs;
        std::string says;
        bool exports; // the text gives export LD_LIBRARY_PATH
    } const cases[] = {
        {"a folder the configuration names", true, false, true, 0, 1,
         "the loader's cache is up to date", false},
        {"a trusted folder", false, true, true, 0, 1, "the loader's cache is up to date", false},
        {"ldconfig fails", true, false, true, 1, 1,
         (loader_dir() / "ldconfig").string() + " failed", true},
        {"a folder the loader does not name", false, false, true, 0, 0,
         "once root has put the line\n%LIB%\ninto " +
             (loader_dir() / "ld.so.conf.d/kavrix.conf").string() + "\nand run " +
             (loader_dir() / "ldconfig").string(),
         true},
        {"an ordinary user", true, false, false, 0, 0,
         "once root has run " + (loader_dir() / "ldconfig").string(), true},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of the user's own, for the ordinary user's installation.
        const std::filesystem::path base = dir() / ("case" + std::to_string(++number));
        std::filesystem::create_directory(base);
        ASSERT_EQ(::chown(base.c_str(), kNobody, 0), 0);
        const std::string inst = (base / "inst").string();
        const std::string lib = shared_library_directory_of(inst);
        std::filesystem::remove(loader_dir() / "ldconfig.ran");
        make_ldconfig(c.ldconfigCode);
        write_configuration("ld.so.conf", "include ld.so.conf.d/*.conf\n");
        write_configuration("ld.so.conf.d/kavrix.conf", c.named ? lib + "/\n" : "/elsewhere\n");
        SetupOptions options = options_for(dist, inst);
        if (c.trusted) options.loader.trustedFolders = {lib};
        std::string message;
        if (c.administrator) {
            message = run_unattended(options).second;
        } else {
            options.unattended = true;
            const ChildOutcome outcome = run_in_child(become_nobody, [&] {
                ws::set_unattended(ws::UnattendedSetting::On);
                return run_setup(options);
            });
            ASSERT_TRUE(outcome.prepared);
            message = outcome.errors;
        }
        EXPECT_TRUE(std::filesystem::exists(lib + "/libdemo.so.1.0")) << message;
        EXPECT_EQ(ldconfig_runs(), c.runs);
        std::string says = c.says;
        if (const std::size_t at = says.find("%LIB%"); at != std::string::npos)
            says.replace(at, 5, lib);
        EXPECT_NE(message.find(says), std::string::npos) << message;
        EXPECT_EQ(message.find("\nexport LD_LIBRARY_PATH=" + lib +
                               "${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}\n") != std::string::npos,
                  c.exports)
            << message;
    }
}

} // namespace
} // namespace kavrix::setup::test
