#include "platform/plugin_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace charvo {

namespace {

using TableEntry = const void* (*)();

// The program's own folder, never a search path: the plugins are the ones
// built and installed with this program.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace

const void* LoadPluginTable(std::string_view name, const char* entry, std::string& error) {
    const std::string file = std::string(name) + ".so";
    const std::filesystem::path folder = ProgramFolder();
    if (folder.empty()) {
        error = "cannot find this program's folder for " + file;
        return nullptr;
    }
    std::filesystem::path path = folder / file;
    if (::access(path.c_str(), R_OK) != 0)
        path = (folder / CHARVO_PLUGIN_FROM_BIN / file).lexically_normal();
    // Bound at once, so that a plugin that does not fit fails here and not
    // in the middle of a job; kept to itself, so that its libraries'
    // symbols meet no one else's.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = ::dlerror();
        error = "cannot load " + path.string() + " (" + (reason ? reason : "unknown") + ")";
        return nullptr;
    }
    auto* table = reinterpret_cast<TableEntry>(::dlsym(library, entry));
    if (table == nullptr) {
        error = path.string() + " has no " + entry;
        return nullptr;
    }
    return table();
}

}  // namespace charvo
