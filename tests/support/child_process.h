// Test bodies that run in a child process of their own: one that takes a
// limit or lesser rights, or changes the locale, and reports through its
// exit code, so the test process itself stays as it was.
#pragma once

#include <functional>

namespace charvo::test {

// The exit code a child body returns when it cannot be run here.
constexpr int kChildSkipped = 77;

// Runs `body` in a child process; its result is the exit code (98 when the
// body threw nothing it returned, 99 when it threw), -1 when the child did
// not exit normally. The child ends with _exit: no leak check, no atexit.
int InChild(const std::function<int()>& body);

// In a child: root heeds no permission bits, so a root child becomes the
// unprivileged user "nobody" (without groups); anyone else stays as is.
// False when the rights could not be dropped.
bool BecomePlainUser();

}  // namespace charvo::test
