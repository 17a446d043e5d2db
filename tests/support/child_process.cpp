/*
 * Runs a function in a forked copy of the process and hands back its exit code, and lets such a
 * child give up root.
 */
#include "support/child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace charvo::test {

namespace {
constexpr uid_t kNobody = 65534;
}  // namespace

int InChild(const std::function<int()>& body) {
    // Output still buffered would be copied by the fork and could appear twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 98;
        try {
            code = body();
        } catch (...) {
            code = 99;
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool BecomePlainUser() {
    if (::geteuid() != 0) return true;
    // The groups go first, as after setuid the process may no longer change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

}  // namespace charvo::test
