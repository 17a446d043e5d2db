// The question-and-answer exchange with the terminal at start: the queries
// go out in one write, and the answers are read until the last one came or
// the time is up. Works on any pair of file descriptors, so that it can be
// tried on a socket pair instead of a terminal.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_answers.h"

namespace charvo::terminal {

struct ProbeOutcome {
    TerminalAnswers answers;
    std::string typed;          // bytes typed meanwhile, in order
    double milliseconds = 0.0;  // from the write to the end of the reading
};

// An answer cut by the deadline is waited for this much longer, so that a
// slow link's answer is not split into an answer and keys.
inline constexpr std::chrono::milliseconds kGraceForACutAnswer{100};

// The input must be in non-canonical mode without echo, or the answers would
// wait for a newline and show on the screen.
ProbeOutcome AskTerminal(int input, int output, std::string_view queries,
                         std::chrono::milliseconds limit,
                         std::chrono::milliseconds grace = kGraceForACutAnswer);

}  // namespace charvo::terminal
