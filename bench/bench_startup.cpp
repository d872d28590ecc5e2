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

// Milliseconds from the fork to the first top-level window mapped; negative when the
// program ended or nothing was mapped within 20 s.
double TimeToMapped(Display* display, const char* dir, const char* program) {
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
    waitpid(pid, nullptr, 0);
    return mapped;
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
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        const double ta = TimeToMapped(display, argv[2], argv[3]);
        const double tb = TimeToMapped(display, argv[4], argv[5]);
        if (ta < 0 || tb < 0) {
            std::fprintf(stderr, "run %d: a window was not mapped (%s: %.0f, %s: %.0f)\n", i + 1, argv[3], ta,
                         argv[5], tb);
            return 1;
        }
        a.push_back(ta);
        b.push_back(tb);
    }
    const double ma = Median(a), mb = Median(b);
    std::printf("exec to first window mapped, median of %d runs alternating:\n", runs);
    std::printf("  %s: %.1f ms\n  %s: %.1f ms\n  ratio: %.2f\n", argv[3], ma, argv[5], mb, mb / ma);
    XCloseDisplay(display);
    return 0;
}
