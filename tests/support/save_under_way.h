// A save under way in some process, as the program tells it: its temporary
// file open and locked for as long as this object lives.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace charvo::test {

class SaveUnderWay {
  public:
    explicit SaveUnderWay(const std::filesystem::path& temporaryFile)
        : fd_(::open(temporaryFile.c_str(), O_RDONLY | O_CLOEXEC)) {
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
    }
    ~SaveUnderWay() {
        if (fd_ >= 0) ::close(fd_);
    }
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;
    bool locked() const { return locked_; }

  private:
    int fd_;
    bool locked_ = false;
};

}  // namespace charvo::test
