// The file manifest: lines the build writes are read, and every damaged or
// hostile line (unknown kind, bad weight, a path that leaves its folder, a
// link text with a folder, a target twice, too many entries) refuses the
// whole list before anything is installed. The build's own list holds what
// the install rules install.

#include "setup_fixture.h"

#include <algorithm>

namespace kavrix::setup::test {
namespace {

// The comment line and the blank line give no entries, so five lines yield three, and the last
// line is read even though it ends without a newline.
TEST(FileManifest, ReadsTheLinesTheBuildWrites)
{
    // With kManifestCapacity as the limit, only the content of the lines can decide the outcome
    // here.
    const FileManifest manifest = parse_file_manifest(
        "# comment\n"
        "\n"
        "file\t10\tstage/usr/local/lib/libkavrix.so.11.5.2\tlib/libkavrix.so.11.5.2\n"
        "link\t0\tlibkavrix.so.11.5.2\tlib/libkavrix.so.11\n"
        "template\t208\ttemplates/kavrix.pc.in\tlib/pkgconfig/kavrix.pc",
        kManifestCapacity);
    ASSERT_EQ(manifest.status, ManifestStatus::Read) << manifest.problem;
    // This is an ASSERT so that the indexing below never runs past a shorter list.
    ASSERT_EQ(manifest.entries.size(), 3u);
    EXPECT_EQ(manifest.entries[0].kind, EntryKind::File);
    EXPECT_EQ(manifest.entries[0].weight, 10u);
    EXPECT_EQ(manifest.entries[1].kind, EntryKind::Link);
    EXPECT_EQ(manifest.entries[1].source, "libkavrix.so.11.5.2");
    EXPECT_EQ(manifest.entries[2].kind, EntryKind::Template);
    EXPECT_EQ(manifest.entries[2].target, "lib/pkgconfig/kavrix.pc");
}

TEST(FileManifest, RefusesDamagedAndHostileLines)
{
    // Each case holds the bad line and a piece of text the problem must contain.
    struct Case {
        const char *name;
        // The line is a std::string, not a char pointer, because one case builds a 5000-character
        // line at run time.
        std::string line;
        const char *problem;
    } const cases[] = {
        {"three fields", "file\t1\ta", "four fields"},
        {"five fields", "file\t1\ta\tb\tc", "four fields"},
        {"unknown kind", "copy\t1\ta\tb", "unknown kind"},
        {"weight with a sign", "file\t-1\ta\tb", "weight"},
        {"weight with blanks", "file\t1 \ta\tb", "weight"},
        {"weight beyond any file", "file\t99999999999999999999\ta\tb", "weight"},
        {"absolute source", "file\t1\t/etc/shadow\tb", "source"},
        {"source climbs out", "file\t1\tstage/../../secret\tb", "source"},
        {"absolute target", "file\t1\ta\t/etc/cron.d/job", "target"},
        {"target climbs out", "file\t1\ta\tlib/../../../root/.profile", "target"},
        {"target is the installation itself", "file\t1\ta\t.", "target"},
        {"empty part", "file\t1\ta\tlib//x", "target"},
        {"control character", "file\t1\ta\tlib/x\ry", "target"},
        {"link text with a folder", "link\t0\t../../etc/passwd\tlib/x", "source"},
        {"link text with a slash", "link\t0\tsub/x\tlib/x", "source"},
        {"line too long", "file\t1\ta\t" + std::string(5000, 'x'), "too long"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FileManifest manifest = parse_file_manifest("# first\n" + c.line + "\n", 10);
        EXPECT_EQ(manifest.status, ManifestStatus::Malformed);
        EXPECT_NE(manifest.problem.find("line 2: "), std::string::npos) << manifest.problem;
        EXPECT_NE(manifest.problem.find(c.problem), std::string::npos) << manifest.problem;
        // A refused list carries no entries, not even those read before the bad line.
        EXPECT_TRUE(manifest.entries.empty());
    }
}

TEST(FileManifest, RefusesATargetListedTwiceAndMoreEntriesThanItHolds)
{
    // The two lines have different kinds but the same target "x", so a duplicate is found by
    // target alone.
    const FileManifest twice = parse_file_manifest("file\t1\ta\tx\nlink\t0\ty\tx\n", 10);
    EXPECT_EQ(twice.status, ManifestStatus::Malformed);
    EXPECT_NE(twice.problem.find("listed twice"), std::string::npos);

    std::string lines;
    // The targets t0, t1 and t2 are distinct, so only the number of entries is under test.
    for (int i = 0; i < 3; ++i) lines += "file\t1\ta\tt" + std::to_string(i) + "\n";
    // Exactly as many entries as the capacity are accepted, and one more gives TooManyFiles, a
    // status of its own rather than Malformed.
    EXPECT_EQ(parse_file_manifest(lines, 3).status, ManifestStatus::Read);
    EXPECT_EQ(parse_file_manifest(lines + "file\t1\ta\tt3\n", 3).status,
              ManifestStatus::TooManyFiles);
}

TEST(FileManifest, AMissingListIsUnreadable)
{
    const FileManifest manifest = read_file_manifest("/nonexistent/kavrix-setup.manifest");
    EXPECT_EQ(manifest.status, ManifestStatus::Unreadable);
    // The problem is the path, then ": ", then the system's text for the error.
    EXPECT_EQ(manifest.problem, "/nonexistent/kavrix-setup.manifest: No such file or directory");
}

// The list the build made from its install rules names every part of the
// distribution, and each file it lists is in the distribution.
TEST(FileManifest, TheBuildsListHoldsTheWholeDistribution)
{
    const std::filesystem::path dist = KAVRIX_SETUP_DISTRIBUTION;
    // The list is read from inside the distribution folder the build made.
    const FileManifest manifest = read_file_manifest(dist / kManifestName);
    ASSERT_EQ(manifest.status, ManifestStatus::Read) << manifest.problem;
    // Matching is by the ending of the target plus the kind. For example, "/libkavrix.so" as a
    // Link matches "lib/libkavrix.so" but not "lib/libkavrix.so.11", and not a File with the same
    // target.
    auto has_target = [&](const std::string &ending, EntryKind kind) {
        return std::any_of(manifest.entries.begin(), manifest.entries.end(),
                           [&](const ManifestEntry &e) {
                               return e.kind == kind && e.target.size() >= ending.size() &&
                                      e.target.compare(e.target.size() - ending.size(),
                                                       ending.size(), ending) == 0;
                           });
    };
    // A leading "/" in an ending makes it match only a whole file name, not the tail of a longer
    // one.
    std::vector<std::pair<std::string, EntryKind>> expected = {
        {"/libkavrix.so." KAVRIX_SETUP_FULL_VERSION, EntryKind::File},
        {"/libkavrix.so", EntryKind::Link},
        {"include/kavrix.h", EntryKind::File},
        {"kavrix/map/map0.dat", EntryKind::File},
        {"kavrix/fonts/helve12.bdf", EntryKind::File},
        {"kavrix/vok/logo100.gif", EntryKind::File},
        {"examples/demo.c", EntryKind::File},
        {"examples/first_plot.rb", EntryKind::File},
        {"pkgconfig/kavrix.pc", EntryKind::Template},
        {"applications/kavrix-manual.desktop", EntryKind::Template},
        {"doc/kavrix/README.md", EntryKind::File},
        {"doc/kavrix/docs/index.md", EntryKind::File},
    };
    // The Ruby extension and its deliverables, when the build makes them.
    if (!std::string_view(KAVRIX_SETUP_RUBYDIR).empty())
        for (const char *name : {"kavrix.so", "kav_275.so", "kav_193.so"})
            expected.emplace_back(KAVRIX_SETUP_RUBYDIR "/" + std::string(name), EntryKind::File);
    // Each missing ending is reported separately and named in the failure message.
    for (const auto &[ending, kind] : expected) EXPECT_TRUE(has_target(ending, kind)) << ending;
    // Every page of the manual.
    const std::filesystem::path docs = std::filesystem::path(KAVRIX_SOURCE_ROOT) / "docs";
    // This is an ASSERT so that a missing docs folder fails the test instead of passing with no
    // pages checked.
    ASSERT_TRUE(std::filesystem::is_directory(docs)) << docs;
    // The walk is recursive, so pages in subfolders must also appear under doc/kavrix/docs/ with
    // their relative path.
    for (const auto &page : std::filesystem::recursive_directory_iterator(docs)) {
        if (!page.is_regular_file()) continue;
        const std::string relative = page.path().lexically_relative(docs).string();
        EXPECT_TRUE(has_target("doc/kavrix/docs/" + relative, EntryKind::File)) << relative;
    }
    for (const ManifestEntry &entry : manifest.entries) {
        // A link's source is the link text, not a file in the distribution, so it has nothing to
        // check.
        if (entry.kind == EntryKind::Link) continue;
        // Sources are relative to the distribution folder, and each must be a plain file there.
        EXPECT_TRUE(std::filesystem::is_regular_file(dist / entry.source)) << entry.source;
    }
}

} // namespace
} // namespace kavrix::setup::test
