// The shared build's terminal plugin: libchafa, and glib under it, come from
// a plugin of their own, loaded once a chart is to be shown (or the
// terminal's type is looked up in libchafa's list), not with the terminal.
#include <stdexcept>
#include <string>

#include "platform/plugin_library.h"
#include "platform/terminal/chafa_presenter.h"

namespace charvo::terminal {

namespace {

const ChafaBackend* FindChafa(std::string& error) {
    const void* table = LoadPluginTable("charvo-chafa", "CharvoChafaBackend", error);
    return static_cast<const ChafaBackend*>(table);
}

}  // namespace

// Without the plugin the list says nothing, as of a terminal it does not
// know; the chart itself then tells what is missing.
ChartOutput ListedChartOutput(const std::vector<std::string>& environment) {
    std::string error;
    const ChafaBackend* chafa = FindChafa(error);
    return chafa != nullptr ? chafa->listedChartOutput(environment) : ChartOutput::Symbols;
}

std::unique_ptr<ChartPresenter> MakeChafaPresenter(const std::vector<std::string>& environment) {
    std::string error;
    const ChafaBackend* chafa = FindChafa(error);
    if (chafa == nullptr)
        throw std::runtime_error("charts in the terminal need libchafa: " + error);
    return chafa->makePresenter(environment);
}

}  // namespace charvo::terminal
