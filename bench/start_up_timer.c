/* Start-up times of a few commands, for bench/start_up.sh: every round
 * runs each command once, in turn, so that whatever else the machine does
 * falls on all of them alike; each run is timed from the spawn to the end
 * of its wait, without a shell in between. Prints each command's median in
 * microseconds, one a line, in the order given.
 *
 *     start_up_timer ROUNDS COMMAND... (each COMMAND one argument, its
 *     words split on spaces)
 */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

enum { kMaxWords = 16 };

static double Now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1e6 + (double)now.tv_nsec / 1e3;
}

static int Ascending(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return (x > y) - (x < y);
}

/* The command's words, split in place. */
static void Split(char* command, char** words) {
    int n = 0;
    for (char* word = strtok(command, " "); word != NULL && n < kMaxWords - 1;
         word = strtok(NULL, " "))
        words[n++] = word;
    words[n] = NULL;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: start_up_timer ROUNDS COMMAND...\n");
        return 2;
    }
    const int rounds = atoi(argv[1]);
    const int commands = argc - 2;
    if (rounds < 1 || commands > 64) return 2;
    char* words[64][kMaxWords];
    for (int c = 0; c < commands; ++c)
        Split(argv[c + 2], words[c]);
    double* times = malloc(sizeof(double) * (size_t)rounds * (size_t)commands);
    if (times == NULL) return 1;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    for (int round = 0; round < rounds; ++round) {
        for (int c = 0; c < commands; ++c) {
            pid_t child;
            int status;
            const double start = Now();
            if (posix_spawn(&child, words[c][0], &quiet, NULL, words[c], environ) != 0) {
                fprintf(stderr, "cannot run %s\n", words[c][0]);
                return 1;
            }
            waitpid(child, &status, 0);
            times[(size_t)c * (size_t)rounds + (size_t)round] = Now() - start;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                fprintf(stderr, "%s failed\n", words[c][0]);
                return 1;
            }
        }
    }
    for (int c = 0; c < commands; ++c) {
        double* own = times + (size_t)c * (size_t)rounds;
        qsort(own, (size_t)rounds, sizeof(double), Ascending);
        printf("%.0f\n",
               rounds % 2 ? own[rounds / 2] : (own[rounds / 2 - 1] + own[rounds / 2]) / 2);
    }
    free(times);
    return 0;
}
