// Where print jobs go. The PC had a byte channel to the parallel port; here a
// job goes to a path (a printer device such as /dev/usb/lp0, or a plain file,
// always appended) or to the standard input of a command of the user's, one
// new process per job (a spooler such as `lp -o raw -d NAME`).
//
// A job never fails loudly: once a write fails, the rest of the job's bytes
// are dropped, and a reader that went away (a broken pipe) neither stops the
// program nor leaves a signal behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace charvo {

class PrinterChannel {
  public:
    virtual ~PrinterChannel() = default;
    // True when a job could be written now.
    virtual bool Ready() = 0;
    // Starts a job; false when it cannot start (its bytes are then dropped).
    virtual bool BeginJob() = 0;
    // Sends bytes of the current job; false once any byte of the job was lost.
    virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
    // Ends the job; true when every byte of it went out (and, for a command,
    // the command ended with status 0).
    virtual bool EndJob() = 0;
};

// The target when the command line names none: a file in the current
// directory, as the PC's printer device name would have become one.
inline constexpr std::string_view kDefaultPrinterTarget = "LPT1.PRN";

// "|COMMAND" makes a command channel (run as /bin/sh -c COMMAND); anything
// else is a path, taken relative to `base` when it is not absolute. Nothing
// is opened or created until a job starts.
std::unique_ptr<PrinterChannel> MakePrinterChannel(std::string_view target,
                                                   const std::filesystem::path& base);

class PathPrinterChannel : public PrinterChannel {
  public:
    explicit PathPrinterChannel(std::filesystem::path path) : path_(std::move(path)) {}
    ~PathPrinterChannel() override;

    // The path opens for writing now, or does not exist yet and its
    // directory lets it be created. Checking creates nothing.
    bool Ready() override;
    bool BeginJob() override;
    bool Write(std::span<const std::uint8_t> bytes) override;
    bool EndJob() override;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool failed_ = false;
    long long jobStart_ = -1;  // the size of a regular file before the job, else -1
};

class CommandPrinterChannel : public PrinterChannel {
  public:
    explicit CommandPrinterChannel(std::string command) : command_(std::move(command)) {}
    ~CommandPrinterChannel() override;

    // The shell can be started and there is a command to give it.
    bool Ready() override;
    // Starts /bin/sh -c COMMAND with the job on its standard input. Its
    // standard output and error go to /dev/null: they would write over the
    // screen; a command that wants them redirects them itself.
    bool BeginJob() override;
    bool Write(std::span<const std::uint8_t> bytes) override;
    // Closes the command's input and waits for it to end.
    bool EndJob() override;

    const std::string& command() const { return command_; }

  private:
    std::string command_;
    int fd_ = -1;
    int pid_ = -1;
    bool failed_ = false;
};

}  // namespace charvo
