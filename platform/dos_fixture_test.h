// A temporary host tree mounted as drive D:, and the drive table put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/dos.h"
#include "tests/support/temp_tree.h"

class DosDrive : public ::testing::Test {
protected:
    void SetUp() override {
        plat::dos::ResetDrives();
        ASSERT_TRUE(plat::dos::MountDrive('D', tree.path()));
    }
    void TearDown() override { plat::dos::ResetDrives(); }
    TempTree tree;
};
