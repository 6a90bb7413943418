// Command buttons start their command line as a program, never through a
// shell: the words of the line become the program's arguments as they
// stand, so that nothing a text holds can run a second command.

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "screen/widgets/command_line.h"

extern char **environ;

namespace kavrix {
namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The child's end is collected so that it leaves no zombie behind.
void collect_when_done(pid_t child)
{
    try {
        std::thread([child] {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error &) {
        // No thread to wait with: the zombie goes with this process.
    }
}

} // namespace

std::optional<std::vector<std::string>> split_command_line(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i == line.size()) break;
        std::string word;
        while (i < line.size() && !is_blank(line[i])) {
            const char c = line[i++];
            if (c != '"' && c != '\'') {
                word.push_back(c);
                continue;
            }
            const std::size_t close = line.find(c, i);
            if (close == std::string_view::npos) return std::nullopt;
            word.append(line.substr(i, close - i));
            i = close + 1;
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool start_command_line(std::string_view line)
{
    const std::optional<std::vector<std::string>> words = split_command_line(line);
    if (!words || words->empty()) return false;
    std::vector<char *> argv;
    for (const std::string &word : *words) argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // The program gets the standard files only: plot files and the display
    // connection stay this process's.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    collect_when_done(child);
    return true;
}

} // namespace kavrix
