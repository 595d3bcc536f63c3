// A fixture for tests that drive screens through the headless back end: a fresh
// video buffer, an empty key script, the whole heap and the built-in colours.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/base/heap.h"
#include "platform/terminal/headless.h"
#include "platform/terminal/keyboard.h"
#include "settings/colour_set.h"
#include "ui/palette.h"
#include "ui/toolkit.h"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        console_ = &plat::UseHeadless();
        plat::SetMemAvail(plat::kDefaultHeapBudget);
    }

    // Queues key bytes; extended keys with plat::ExtKey(scan).
    void Keys(const std::string& bytes) { console_->Push(bytes); }
    // Keys typed one at a time, each arriving when the program waits for a key.
    void Typed(const std::string& bytes) { console_->PushTyped(bytes); }
    // Runs check (screen assertions) when the program next waits for a typed key.
    void Check(std::function<void()> check) { console_->PushCheck(std::move(check)); }
    std::size_t KeysLeft() const { return console_->Remaining(); }

    std::string Text(int x, int y, int len) const { return plat::ScreenText(x, y, len); }
    std::string Row(int y) const { return plat::ScreenRow(y); }
    std::uint8_t AttrAt(int x, int y) const { return plat::ScreenAttr(x, y); }

    plat::HeadlessConsole* console_ = nullptr;
};
