// What the chart benchmarks share: a user who answers every key wait at once
// and reads no message, so that only the drawing is timed.
#pragma once

#include <string_view>

#include "charts/chart_context.h"

namespace charvo::bench {

class SilentUser final : public ChartUser {
  public:
    void Write(std::string_view) override {}
    void WriteLine() override {}
    void Beep() override {}
    void WaitAnyKey() override {}
};

}  // namespace charvo::bench
