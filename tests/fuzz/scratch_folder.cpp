/*
 * Makes a temporary folder with a work folder inside it, and detects changes to the outer one by
 * comparing its stat record with the one taken at construction. Inputs write into the work folder,
 * which Clear empties, while SentinelUnchanged and Untouched look at the level above. WorkingIn
 * moves the whole process into the work folder and back.
 */
#include "fuzz/scratch_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz/fuzz_check.h"

namespace charvo::fuzz {

namespace {

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

ScratchFolder::ScratchFolder() {
    // mkdtemp overwrites the six X's in place, so the name must be a writable string.
    std::string name = (std::filesystem::temp_directory_path() / "charvo-fuzz-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(name.data()) != nullptr, "cannot make the sentinel folder");
    sentinel_ = name;
    work_ = sentinel_ / "work";
    std::filesystem::create_directory(work_);
    // Taken after the work folder is made, since making it changes the sentinel's times and link
    // count.
    FUZZ_CHECK(::stat(sentinel_.c_str(), &made_) == 0, "cannot stat the sentinel folder");
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // With an error code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(sentinel_, ignored);
}

void ScratchFolder::Clear() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(work_, ec)) {
        FUZZ_CHECK(!entry.is_directory(ec), "a folder appeared in the scratch folder");
        std::filesystem::remove(entry.path(), ec);
    }
}

void ScratchFolder::Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(work_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(static_cast<bool>(out), "cannot write into the scratch folder");
}

bool ScratchFolder::SentinelUnchanged() const {
    struct stat now {};
    if (::stat(sentinel_.c_str(), &now) != 0) return false;
    // A file made, removed or renamed in the sentinel changes its times
    // and, for a folder, its link count.
    return SameTime(now.st_mtim, made_.st_mtim) && SameTime(now.st_ctim, made_.st_ctim) &&
           now.st_nlink == made_.st_nlink;
}

bool ScratchFolder::Untouched() const {
    if (!SentinelUnchanged()) return false;
    std::error_code ec;
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sentinel_, ec)) {
        if (entry.path() != work_) return false;
        ++entries;
    }
    // A missing work folder or a failed listing gives 0 entries, which also counts as touched.
    return entries == 1;
}

// Opened before the chdir, while "." is still the folder to go back to.
WorkingIn::WorkingIn(const ScratchFolder& folder) : back_(::open(".", O_RDONLY | O_DIRECTORY)) {
    FUZZ_CHECK(back_ >= 0 && ::chdir(folder.path().c_str()) == 0,
               "cannot work in the scratch folder");
}

WorkingIn::~WorkingIn() {
    FUZZ_CHECK(::fchdir(back_) == 0, "cannot go back to the working folder");
    ::close(back_);
}

}  // namespace charvo::fuzz
