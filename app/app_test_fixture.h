// Screen tests of the program's top level: a temporary directory as drive C: (so no
// defaults or catalog file of the machine is read).
#pragma once

#include <string>
#include <vector>

#include "app/dexlo.h"
#include "catalog/catalog_node.h"
#include "platform/dos_api/dos.h"
#include "platform/system/system.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "tests/support/temp_tree.h"
#include "ui/box_text.h"

class AppTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        plat::dos::MountDrive('C', tmp_.path());
    }
    void TearDown() override { plat::dos::ResetDrives(); }

    // The keys that leave through the exit box.
    void TypeExit() {
        Typed(
            "\x1b"
            "y");
    }

    TempTree tmp_;
};

// The rules of the exit box.
inline const std::string kExitTop = BoxText("┌───────────────────────┐");
inline const std::string kExitBottom = BoxText("└───────────────────────┘");
