// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times two programs from exec to their first window mapped, as the X server sees it:
// the watcher listens on the root window for the first top-level MapNotify after the
// fork. Runs alternate (A, B, A, B, ...) so that both meet the same load; each program
// is ended once its window is mapped. Prints the medians and their ratio.
//
//   bench_startup RUNS DIR_A PROGRAM_A DIR_B PROGRAM_B
//
// Each program starts in its own folder. Needs DISPLAY (a virtual X server will do).
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <signal.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Run {
    double wallMs = -1; // negative when the program ended or nothing was mapped within 20 s
    double cpuMs = 0;   // the program's processor time (all threads) until then
};

double RusageMs(const rusage& usage) {
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// From the fork to the first top-level window mapped.
Run TimeToMapped(Display* display, const char* dir, const char* program) {
    // Events of earlier runs are dropped.
    XSync(display, True);
    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir) != 0)
            _exit(127);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    double mapped = -1;
    const int fd = ConnectionNumber(display);
    while (mapped < 0 && NowMs() - start < 20000) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                mapped = NowMs() - start;
                break;
            }
        }
        if (mapped >= 0 || waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval wait{0, 2000};
        select(fd + 1, &fds, nullptr, nullptr, &wait);
    }
    kill(pid, SIGKILL);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    return {mapped, RusageMs(usage)};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s RUNS DIR_A PROGRAM_A DIR_B PROGRAM_B\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    std::vector<double> wallA, wallB, cpuA, cpuB;
    for (int i = 0; i < runs; ++i) {
        const Run a = TimeToMapped(display, argv[2], argv[3]);
        const Run b = TimeToMapped(display, argv[4], argv[5]);
        if (a.wallMs < 0 || b.wallMs < 0) {
            std::fprintf(stderr, "run %d: a window was not mapped (%s, %s)\n", i + 1, argv[3], argv[5]);
            return 1;
        }
        wallA.push_back(a.wallMs);
        wallB.push_back(b.wallMs);
        cpuA.push_back(a.cpuMs);
        cpuB.push_back(b.cpuMs);
    }
    // The processor time varies less than the wall time on a machine others load.
    std::printf("exec to first window mapped, median of %d runs alternating (wall time, processor time):\n",
                runs);
    const double wa = Median(wallA), wb = Median(wallB), ca = Median(cpuA), cb = Median(cpuB);
    std::printf("  %s: %.1f ms, %.1f ms of CPU\n", argv[3], wa, ca);
    std::printf("  %s: %.1f ms, %.1f ms of CPU\n", argv[5], wb, cb);
    std::printf("  ratio: %.2f (wall), %.2f (CPU)\n", wb / wa, cb / ca);
    XCloseDisplay(display);
    return 0;
}
