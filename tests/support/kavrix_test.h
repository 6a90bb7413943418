// Shared test helpers: a fixture that runs each test in its own temporary
// folder with a fresh record, and a capture of the library's message output.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "kernel/platform.h"

namespace kavrix::test {

// The calling thread's record, created when needed, without any warning.
GlobalRecord *record();

// A clock standing still at 5 March 2026, 09:07:03, for dates in output.
platform::DateTime fixed_clock();

// Frees the calling thread's record whatever its level, so the next call
// starts from first-use defaults.
void reset_record();

// Puts the thread's record into the state of a plot just opened on a device
// (level 1, the page values of defvar and the plot defaults of resall),
// without opening any output.
void start_plot(GlobalRecord *ctx, int device);

// Collects what the library writes as messages (warnings, protocol) while it
// lives, by making a memory stream the record's message file.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    // Everything written so far; clears the capture.
    std::string take();

    // Points the record's messages at the capture again: kavini (resall)
    // sends them back to standard output.
    void attach();

private:
    char *buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE *stream_ = nullptr;
    std::size_t read_ = 0;
};

// Runs each test in a new temporary folder (the working directory while the
// test runs) with a fresh record.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path &dir() const { return dir_; }
    static bool exists(const std::string &name) { return std::filesystem::exists(name); }
    static void touch(const std::string &name);
    static std::string read_file(const std::string &name);

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// A TempDirTest that captures the messages of each test from its start.
class MessageCaptureTest : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    MessageCapture *messages = nullptr;
};

} // namespace kavrix::test
