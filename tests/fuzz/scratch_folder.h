// The folder a fuzz target's program may write in, inside a sentinel folder
// that must stay as it was made: a path that climbs out of the scratch
// folder lands in the sentinel first, and is seen there.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string_view>

namespace charvo::fuzz {

class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return work_; }
    // Removes everything the last input left; a folder in it would be a
    // write no document operation makes, so that is a failed check.
    void Clear() const;
    void Write(std::string_view name, std::string_view bytes) const;
    // One stat: the sentinel's entries were not changed since it was made.
    bool SentinelUnchanged() const;
    // The whole check, for the end of an input: the sentinel still holds
    // only the scratch folder.
    bool Untouched() const;

  private:
    std::filesystem::path sentinel_;
    std::filesystem::path work_;
    struct stat made_ {};
};

// While it lives, the process works in the scratch folder, so that a path
// the program makes relative to the working folder lands there too. The
// fuzzer's own files (seeds, crash inputs) are named relative to the folder
// it was started in, which is why this holds only while an input runs.
class WorkingIn {
  public:
    explicit WorkingIn(const ScratchFolder& folder);
    ~WorkingIn();
    WorkingIn(const WorkingIn&) = delete;
    WorkingIn& operator=(const WorkingIn&) = delete;

  private:
    int back_;
};

}  // namespace charvo::fuzz
