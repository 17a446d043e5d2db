#include "shell/command_line.h"

#include <string_view>

#include "platform/cp437.h"

namespace charvo {

namespace {

// "--name=value": the value, or nullopt when `arg` is not this option.
std::optional<std::string> OptionValue(std::string_view arg, std::string_view option) {
    if (arg.substr(0, option.size()) != option) return std::nullopt;
    const std::string_view rest = arg.substr(option.size());
    if (rest.empty()) throw UsageError(std::string(option) + " needs a value: " + std::string(option) + "=...");
    if (rest[0] != '=') return std::nullopt;
    if (rest.size() == 1) throw UsageError(std::string(option) + " needs a value");
    return std::string(rest.substr(1));
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (!cl.name) cl.name = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (auto keys = OptionValue(arg, "--keys")) {
            cl.keysPath = *keys;
        } else if (auto dump = OptionValue(arg, "--dump")) {
            cl.dumpPath = *dump;
        } else {
            throw UsageError("unknown option " + EscapeForMessage(arg));
        }
    }
    if (cl.help || cl.version) return cl;
    if (cl.keysPath && !cl.headless) throw UsageError("--keys goes with --headless");
    if (cl.dumpPath && !cl.headless) throw UsageError("--dump goes with --headless");
    if (cl.headless && !cl.keysPath) throw UsageError("--headless needs --keys=FILE or --keys=-");
    return cl;
}

std::string UsageText() {
    return "usage: charvo [options] [NAME]\n"
           "  NAME                 the document to start with (NAME.CVO)\n"
           "  --headless --keys=FILE|- [--dump=FILE]\n"
           "                       run without a screen on a key script; write the\n"
           "                       final screen to FILE\n"
           "  --help               show this text\n"
           "  --version            show the version\n";
}

}  // namespace charvo
