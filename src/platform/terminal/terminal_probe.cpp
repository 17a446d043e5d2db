#include "platform/terminal/terminal_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace charvo::terminal {

namespace {

using Clock = std::chrono::steady_clock;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Waits for input until `deadline`; false when there is none by then.
bool InputBy(int fd, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // poll counts in whole milliseconds: round up, or the last one is lost.
        const int timeout = left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, Clock::now() >= deadline ? 0 : timeout);
        if (ready > 0) return (waiting.revents & POLLIN) != 0;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// The exchange reads no more than this, whatever a terminal (or a stream
// of garbage) sends; the rest is the key reader's.
constexpr std::size_t kMostReceived = 64 * 1024;

}  // namespace

ProbeOutcome AskTerminal(int input, int output, std::string_view queries,
                         std::chrono::milliseconds limit, std::chrono::milliseconds grace) {
    ProbeOutcome outcome;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + limit;
    std::string received;
    if (WriteAll(output, queries)) {
        char buffer[4096];
        // Only what a scan left unsettled is scanned again after a read, so
        // a burst costs its length once, not its length squared.
        std::size_t settled = 0;
        bool cut = false;  // the input ends inside a sequence
        for (;;) {
            const Clock::time_point until = cut ? deadline + grace : deadline;
            if (received.size() >= kMostReceived || !InputBy(input, until)) break;
            const ssize_t n = ::read(input, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            received.append(buffer, static_cast<std::size_t>(n));
            const AnswerScan scan = ScanAnswers(std::string_view(received).substr(settled), false);
            if (scan.answers.primaryAttributes) break;
            settled = received.size() - scan.unfinished;
            cut = scan.unfinished > 0;
            if (!cut && Clock::now() >= deadline) break;
        }
    }
    AnswerScan scan = ScanAnswers(received, true);
    outcome.answers = std::move(scan.answers);
    outcome.typed = std::move(scan.typed);
    outcome.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return outcome;
}

}  // namespace charvo::terminal
