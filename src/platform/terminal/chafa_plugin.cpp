// The plugin charvo-chafa.so: libchafa's part of the terminal backend
// behind the one entry that the terminal plugin looks up (chafa_loader.cpp).
#include "platform/terminal/chafa_presenter.h"

namespace {

const charvo::terminal::ChafaBackend kBackend{
    .listedChartOutput = charvo::terminal::ListedChartOutput,
    .makePresenter = charvo::terminal::MakeChafaPresenter,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* CharvoChafaBackend() {
    return &kBackend;
}
