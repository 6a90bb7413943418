// The command lines of command buttons, started as programs without a
// shell: the line is split into words at blanks, with quotes to keep blanks
// inside a word, and the first word is looked up in PATH.
#pragma once
#ifndef KAVRIX_BUILDING
#error "command_line.h is internal to the Kavrix library"
#endif

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrix {

// The words of a command line. Blanks (spaces and tabs) separate words; a
// part in double or single quotes belongs to its word with its blanks, the
// quotes themselves removed, and the other kind of quote inside it stays as
// it is. Nothing else has a meaning: no escapes, variables, patterns,
// redirections or separators of commands. None for an unclosed quote.
std::optional<std::vector<std::string>> split_command_line(std::string_view line);

// Starts the program of a command line with its words as arguments and
// does not wait for it (its end is collected in the background); it gets
// the standard input and outputs of this process and none of its other
// files. False when the line has no word, an unclosed quote, or the
// program cannot be started.
bool start_command_line(std::string_view line);

} // namespace kavrix
