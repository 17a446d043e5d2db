// A console on a headless display, started as the program starts it, for
// the tests of the text screens; its cells read back as text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_display.h"
#include "support/headless_run.h"
#include "textui/console.h"

namespace charvo::test {

class ConsoleFixture : public ::testing::Test {
  protected:
    ConsoleFixture() { ConsoleStart(con); }
    // Text of `length` cells from (column, row), as code page 437 bytes.
    std::string Text(int column, int row, int length) const {
        return CellText(con.screen, column, row, length);
    }

    HeadlessDisplay display;
    Console con{display};
};

}  // namespace charvo::test
