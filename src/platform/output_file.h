// Finished outputs (a picture, a print stream, a screen dump) put where the
// user asked for them, without harming whatever was there.
//
// A regular file, or a name not taken yet, is replaced as a whole: the
// bytes are written beside it and take its place only once they are all
// on disk, so a failure (a full disk, a file size limit) leaves the old
// file as it was and no partial one. A link is followed and the file it
// points to is replaced; the link stays. A pipe, a character device or one
// of the process's own descriptors (/dev/stdout, or "-") is written in
// place, as a stream, and never replaced or removed. Anything else, a folder say, is
// refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace charvo {

// The name an output is finally written to: links followed, a dangling
// one to the file it would create (at most 40 of them, against a loop).
std::string FollowLinks(const std::string& path);

// False on any failure, with one line saying why in `error` when given.
bool WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string* error);

// A folder that many new outputs go to (a batch's), kept open: each new
// file is made in it and named relative to it, so the folder's path is not
// looked up again for every file, and no name is looked up before it is
// taken. Not to be shared between threads.
class OutputFolder {
  public:
    // `path` names the folder, with or without its trailing "/".
    explicit OutputFolder(const std::string& path);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Writes `name` in the folder as WriteOutputFile would, for a name that
    // was not taken when the batch began. Should it be taken by now, or the
    // folder not allow an unnamed file, it goes WriteOutputFile's way.
    bool WriteNew(const std::string& name, std::span<const std::uint8_t> bytes, std::string* error);

  private:
    std::string path_;  // with its trailing "/"
    int fd_ = -1;
    bool linkByDescriptor_ = true;  // false once linkat refused AT_EMPTY_PATH
};

}  // namespace charvo
