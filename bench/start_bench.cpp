// Start to first paint: each program named is started on the X server of $DISPLAY, in turns,
// and timed from its start to the first drawing the X server reports in one of its windows
// (the Damage extension), with the CPU time its threads had taken by then; then, half a second
// on, its resident memory and the shared libraries it has mapped. The CPU time varies less than
// the wall time with the machine's load. Run by bench/start_bench, which starts an Xvfb of its own.
//   tarlen_start_bench RUNS PROGRAM...
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
    double firstPaintMs = 0;
    double residentMb = 0;
    double cpuMs = 0;
    int libraries = 0;
};

double residentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// The CPU time all threads of the process have run, from the scheduler's nanoseconds.
double cpuMs(pid_t pid)
{
    double ns = 0;
    std::error_code error;
    for (const auto &task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double run = 0;
        if (stat >> run)
            ns += run;
    }
    return ns / 1e6;
}

int mappedLibraries(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            libraries.insert(line.substr(slash));
    }
    return int(libraries.size());
}

// Waits for the next event for at most the given time; false when none came.
bool nextEvent(Display *display, XEvent &event, Clock::time_point until)
{
    while (!XPending(display)) {
        if (Clock::now() >= until)
            return false;
        usleep(200);
    }
    XNextEvent(display, &event);
    return true;
}

std::optional<Start> startOnce(Display *display, int damageEvent, const char *program)
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);
    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's own complaints would mix with the table.
        if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    std::vector<Damage> damages;
    std::optional<Start> start;
    XEvent event;
    const Clock::time_point until = started + std::chrono::seconds(30);
    while (!start && nextEvent(display, event, until)) {
        if (event.type == CreateNotify) {
            // Watched from its creation on, before it can be mapped and drawn.
            damages.push_back(
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty));
            XFlush(display);
        } else if (event.type == damageEvent + XDamageNotify) {
            start =
                Start{std::chrono::duration<double, std::milli>(Clock::now() - started).count()};
            start->cpuMs = cpuMs(pid);
        }
    }
    if (start) {
        usleep(500'000);
        start->residentMb = residentMb(pid);
        start->libraries = mappedLibraries(pid);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XSelectInput(display, root, NoEventMask);
    XSync(display, True);
    usleep(300'000);
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tarlen_start_bench RUNS PROGRAM...\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    Display *display = XOpenDisplay(nullptr);
    int damageEvent = 0, damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "tarlen_start_bench: no X server with the Damage extension\n");
        return 2;
    }
    const int programs = argc - 2;
    std::vector<std::vector<double>> paint(programs), cpu(programs), memory(programs),
        libraries(programs);
    // The programs take turns, so that a change of the machine's load falls on all of them.
    for (int run = 0; run < runs; ++run)
        for (int p = 0; p < programs; ++p) {
            const std::optional<Start> start = startOnce(display, damageEvent, argv[p + 2]);
            if (!start) {
                std::fprintf(stderr, "tarlen_start_bench: %s drew nothing in 30 s\n", argv[p + 2]);
                return 1;
            }
            paint[p].push_back(start->firstPaintMs);
            cpu[p].push_back(start->cpuMs);
            memory[p].push_back(start->residentMb);
            libraries[p].push_back(start->libraries);
        }
    std::printf("%-56s %18s %18s %14s %10s\n", "program (medians of runs)", "first paint ms",
                "CPU ms by then", "resident MB", "libraries");
    for (int p = 0; p < programs; ++p) {
        const double ms = median(paint[p]), cpuMs = median(cpu[p]), mb = median(memory[p]);
        std::printf("%-56s %8.0f (%5.2fx) %8.1f (%5.2fx) %6.1f (%5.2fx) %10.0f\n", argv[p + 2], ms,
                    ms / median(paint[0]), cpuMs, cpuMs / median(cpu[0]), mb,
                    mb / median(memory[0]), median(libraries[p]));
    }
    XCloseDisplay(display);
    return 0;
}
