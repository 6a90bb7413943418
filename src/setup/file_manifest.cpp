// The file manifest: the list of what the setup program installs, made by
// the build from what `cmake --install` installs (make_setup_manifest.py).
// Each line holds four fields separated by tabs:
//
//   kind    weight  source                          target
//   file    52360   stage/usr/local/lib/libkavrix...  lib/libkavrix.so.11.5.2
//   link    0       libkavrix.so.11.5.2              lib/libkavrix.so.11
//   template 213    templates/kavrix.pc.in           lib/pkgconfig/kavrix.pc
//
// Lines starting with '#' and empty lines are skipped. The file is outside
// input: every path must stay below its folder, so no entry can reach a file
// outside the distribution or the installation directory.

#include <cerrno>
#include <charconv>
#include <new>
#include <set>

#include "setup/setup.h"

namespace kavrix::setup {

namespace {

// A line longer than this is not one the build writes.
constexpr std::size_t kMaxManifestLine = 4096;
// Larger than any file of the distribution; keeps the weights' sum exact.
constexpr std::uint64_t kMaxWeight = 1'000'000'000'000'000;

// Relative, without "." or ".." parts or empty parts, so that joined to a
// folder it names something below that folder.
bool is_plain_relative_path(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (has_control_character(path)) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// A link's text names a file beside the link.
bool is_plain_link_text(std::string_view text)
{
    return is_plain_relative_path(text) && text.find('/') == std::string_view::npos;
}

std::vector<std::string_view> split_fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

bool parse_kind(std::string_view text, EntryKind &kind)
{
    if (text == "file")
        kind = EntryKind::File;
    else if (text == "link")
        kind = EntryKind::Link;
    else if (text == "template")
        kind = EntryKind::Template;
    else
        return false;
    return true;
}

bool parse_weight(std::string_view text, std::uint64_t &weight)
{
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), weight);
    return error == std::errc() && end == text.data() + text.size() && weight <= kMaxWeight;
}

// Why a line is not an entry; empty when it is one.
std::string parse_entry(std::string_view line, ManifestEntry &entry)
{
    if (line.size() > kMaxManifestLine) return "the line is too long";
    const std::vector<std::string_view> fields = split_fields(line);
    if (fields.size() != 4) return "the line does not hold four fields";
    if (!parse_kind(fields[0], entry.kind))
        return "unknown kind \"" + std::string(fields[0]) + "\"";
    if (!parse_weight(fields[1], entry.weight)) return "the weight is not a number";
    const bool sourceOk = entry.kind == EntryKind::Link ? is_plain_link_text(fields[2])
                                                        : is_plain_relative_path(fields[2]);
    if (!sourceOk) return "the source leaves its folder";
    if (!is_plain_relative_path(fields[3])) return "the target leaves the installation directory";
    entry.source = fields[2];
    entry.target = fields[3];
    return std::string();
}

FileManifest failed_manifest(ManifestStatus status, std::string problem = std::string())
{
    FileManifest manifest;
    manifest.status = status;
    manifest.problem = std::move(problem);
    return manifest;
}

FileManifest parse_lines(std::string_view text, std::size_t capacity)
{
    FileManifest manifest;
    std::set<std::string> targets;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        if (manifest.entries.size() >= capacity)
            return failed_manifest(ManifestStatus::TooManyFiles);
        ManifestEntry entry;
        std::string problem = parse_entry(line, entry);
        if (problem.empty() && !targets.insert(entry.target).second)
            problem = "the target " + entry.target + " is listed twice";
        if (!problem.empty())
            return failed_manifest(ManifestStatus::Malformed,
                                   "line " + std::to_string(lineNumber) + ": " + problem);
        manifest.entries.push_back(std::move(entry));
    }
    return manifest;
}

} // namespace

FileManifest parse_file_manifest(std::string_view text, std::size_t capacity)
{
    try {
        return parse_lines(text, capacity);
    } catch (const std::bad_alloc &) {
        return failed_manifest(ManifestStatus::NoMemory);
    }
}

FileManifest read_file_manifest(const std::filesystem::path &file)
{
    // Far more than the capacity's lines can fill.
    constexpr std::size_t kMaxManifestBytes = kManifestCapacity * 2 * kMaxManifestLine;
    std::string text;
    try {
        if (!read_small_file(file, kMaxManifestBytes, text)) {
            const int error = errno;
            return failed_manifest(ManifestStatus::Unreadable,
                                   file.string() + ": " + unreadable_reason(file, error));
        }
    } catch (const std::bad_alloc &) {
        return failed_manifest(ManifestStatus::NoMemory);
    }
    return parse_file_manifest(text, kManifestCapacity);
}

} // namespace kavrix::setup
