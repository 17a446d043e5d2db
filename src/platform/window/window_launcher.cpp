#include "platform/window/window_launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/cp437.h"

namespace charvo {

std::string ExecWindowProgram(char** argv) {
    // The program's own file, never a search of PATH: the window program is
    // the one built and installed with this one.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "--window: cannot find this program's directory (" + error.message() + ")";
    std::string target = (self.parent_path() / "charvo-window").string();
    if (::access(target.c_str(), X_OK) != 0)
        target = (self.parent_path() / CHARVO_WINDOW_FROM_BIN).lexically_normal().string();
    std::vector<char*> args;
    args.push_back(const_cast<char*>(target.c_str()));
    for (char** arg = argv + 1; *arg != nullptr; ++arg)
        args.push_back(*arg);
    args.push_back(nullptr);
    ::execv(target.c_str(), args.data());
    const int reason = errno;
    std::string message = "--window needs the window program " + EscapeForMessage(target) + " (" +
                          std::strerror(reason) + ")";
    // Packaged, the window program comes apart from charvo: where it is
    // missing, say which package brings it.
    if (reason == ENOENT) message += ": install the package " CHARVO_WINDOW_PACKAGE;
    return message;
}

}  // namespace charvo
