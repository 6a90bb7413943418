// Points the environment variable KAVRIX (the library directory) somewhere
// else for the life of the guard and puts the value before back, so that a
// test leaves no other library directory to the tests after it in the same
// process.
#pragma once

#include <cstdlib>
#include <string>

namespace kavrix::test {

class LibraryDirectoryGuard {
public:
    explicit LibraryDirectoryGuard(const std::string &directory)
    {
        const char *before = std::getenv("KAVRIX");
        had_ = before != nullptr;
        if (had_) before_ = before;
        if (directory.empty()) unsetenv("KAVRIX");
        else setenv("KAVRIX", directory.c_str(), 1);
    }
    ~LibraryDirectoryGuard()
    {
        if (had_) setenv("KAVRIX", before_.c_str(), 1);
        else unsetenv("KAVRIX");
    }
    LibraryDirectoryGuard(const LibraryDirectoryGuard &) = delete;
    LibraryDirectoryGuard &operator=(const LibraryDirectoryGuard &) = delete;

private:
    bool had_ = false;
    std::string before_;
};

} // namespace kavrix::test
