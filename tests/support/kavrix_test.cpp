/*
 * Gives each test a fresh record and its own working directory. record() finds or creates the
 * thread's GlobalRecord, reset_record frees it, and start_plot sets the device and level before
 * calling defvar and resall. TempDirTest creates a unique temporary folder, changes into it and
 * resets the record; TearDown undoes this in the reverse order. MessageCapture points the record's
 * message file at a memory stream, and take() hands out only the text written since the previous
 * take.
 */
#include "support/kavrix_test.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kavrix::test {

platform::DateTime fixed_clock() { return {2026, 3, 5, 9, 7, 3}; }

GlobalRecord *record()
{
    GlobalRecord *ctx = qqgglb();
    if (ctx != nullptr) return ctx;
    // A level check that always passes creates the record with its defaults.
    ctx = jqqlev(0, 3, "test");
    return ctx;
}

void reset_record()
{
    if (GlobalRecord *ctx = qqgglb()) {
        ctx->kernel.level = 0;
        delglb();
    }
}

void start_plot(GlobalRecord *ctx, int device)
{
    ctx->device.deviceCode = device;
    ctx->kernel.level = 1;
    defvar(ctx);
    resall(ctx);
}

MessageCapture::MessageCapture()
{
    // The stream keeps buffer_ and size_ up to date on each flush; this object owns the buffer and
    // frees it only after fclose.
    stream_ = open_memstream(&buffer_, &size_);
    record()->kernel.messageFile = stream_;
}

MessageCapture::~MessageCapture()
{
    // The record may already be freed by reset_record, and the message file is cleared only while
    // it is still this stream.
    if (GlobalRecord *ctx = qqgglb())
        if (ctx->kernel.messageFile == stream_) ctx->kernel.messageFile = nullptr;
    std::fclose(stream_);
    std::free(buffer_);
}

void MessageCapture::attach() { record()->kernel.messageFile = stream_; }

std::string MessageCapture::take()
{
    std::fflush(stream_);
    std::string all(buffer_, size_);
    // read_ marks how much was already taken, so each call returns only the new text.
    std::string fresh = all.substr(read_);
    read_ = size_;
    return fresh;
}

void TempDirTest::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kavrix-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the created folder's path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    reset_record();
}

void TempDirTest::TearDown()
{
    reset_record();
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void MessageCaptureTest::SetUp()
{
    TempDirTest::SetUp();
    // Created after the record was reset, so its constructor's record() call makes the fresh
    // record it attaches to.
    messages = new MessageCapture;
}

void MessageCaptureTest::TearDown()
{
    // Deleted before TempDirTest::TearDown frees the record, so the destructor can still detach
    // its stream.
    delete messages;
    messages = nullptr;
    TempDirTest::TearDown();
}

void TempDirTest::touch(const std::string &name) { std::ofstream(name) << "x"; }

std::string TempDirTest::read_file(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace kavrix::test
