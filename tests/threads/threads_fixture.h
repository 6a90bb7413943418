// A test in its own temporary folder with the library prepared for up to
// Threads threads plotting at once (thrini), released again afterwards.
#pragma once

#include "support/kavrix_test.h"

namespace kavrix::test {

template <int Threads> class ThreadsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        thrini(Threads);
    }
    void TearDown() override
    {
        thrfin();
        TempDirTest::TearDown();
    }
};

} // namespace kavrix::test
