// startup_harness [--rounds N] [--warmup N] [--settle-ms N] LABEL=PROGRAM LABEL=PROGRAM
//
// Starts each program in turn, A B B A (the order turned each round, so that neither program
// always runs in the other's wake), on the X server of $DISPLAY, which must have no window
// manager (a window manager would reparent and delay the map). Per run it measures, from just
// before fork:
//   map     the first MapNotify of a top-level window whose _NET_WM_PID is the child's and
//           that is larger than 1×1 pixel,
//   paint   the first DamageNotify on that window (the first pixels the program puts there),
//   rss     the child's peak resident set (VmHWM) read at that moment,
//   drawn   the last DamageNotify on that window or a window inside it before it has been
//           quiet for 150 ms, looking no further than the close request: all its controls
//           drawn. The quiet period is shorter than a caret's blink (500 ms on each platform
//           measured), so that a blinking caret in a field does not count as drawing,
//   close   from sending WM_DELETE_WINDOW to that window (after --settle-ms) to the exit,
//   cpu     the user and system time the child used in all, which the machine's load moves
//           far less than the times above.
// The close request goes --settle-ms after the first paint, as it did before drawn was measured.
// Warm-up rounds are run first and not counted. It prints every figure's median, min and max
// per program, the ratio of the first program's median to the second's, and the median of the
// ratios within each round: the two runs of a round are seconds apart, so a machine that
// slows down and speeds up again over the rounds moves that figure least.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto RunTimeout = std::chrono::seconds(30);
constexpr auto QuietPeriod = std::chrono::milliseconds(150);

struct Program
{
    std::string label;
    std::string path;
};

struct Run
{
    double mapMs = 0;
    double paintMs = 0;
    double drawnMs = 0;
    double rssKiB = 0;
    double closeMs = 0;
    double cpuMs = 0;
};

struct Options
{
    int rounds = 15;
    int warmup = 3;
    int settleMs = 300;
    std::vector<Program> programs;
};

double msOf(const timeval &time)
{
    return static_cast<double>(time.tv_sec) * 1000 + static_cast<double>(time.tv_usec) / 1000;
}

double msSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Windows come and go under our feet (a program's helper windows, a program that exits):
// requests on a window that is gone fail, and that is expected here.
int ignoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "startup_harness: %s\n", message.c_str());
    std::exit(1);
}

std::optional<long> windowPid(Display *display, Window window, Atom netWmPid)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    std::optional<long> pid;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data)
            == Success
        && type == XA_CARDINAL && format == 32 && count == 1) {
        long value = 0;
        std::memcpy(&value, data, sizeof value);
        pid = value;
    }
    if (data)
        XFree(data);
    return pid;
}

long peakRssKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

int pidfdOpen(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

class Harness
{
public:
    Harness()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            fail("cannot open the X display (run it under tests/support/with-xserver)");
        XSetErrorHandler(ignoreXErrors);
        int errorBase = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEventBase, &errorBase))
            fail("the X server has no DAMAGE extension");
        int major = 1;
        int minor = 1;
        XDamageQueryVersion(m_display, &major, &minor);
        m_root = DefaultRootWindow(m_display);
        m_netWmPid = XInternAtom(m_display, "_NET_WM_PID", False);
        m_wmProtocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
        m_wmDeleteWindow = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
        // Top-level windows are the root's children: their creation and mapping are reported
        // to whoever selects SubstructureNotify on the root.
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        XSync(m_display, False);
    }

    ~Harness() { XCloseDisplay(m_display); }

    Harness(const Harness &) = delete;
    Harness &operator=(const Harness &) = delete;

    Run run(const Program &program, int settleMs)
    {
        drainEvents();
        Run result;
        std::vector<Damage> damages;
        std::vector<Window> inside;
        Window window = None;
        bool painted = false;

        const Clock::time_point start = Clock::now();
        const pid_t pid = fork();
        if (pid < 0)
            fail(std::string("fork: ") + std::strerror(errno));
        if (pid == 0) {
            execl(program.path.c_str(), program.path.c_str(), static_cast<char *>(nullptr));
            std::fprintf(stderr, "startup_harness: cannot run %s: %s\n", program.path.c_str(),
                         std::strerror(errno));
            _exit(127);
        }
        const int pidfd = pidfdOpen(pid);
        if (pidfd < 0)
            fail(std::string("pidfd_open: ") + std::strerror(errno));

        const Clock::time_point deadline = start + RunTimeout;
        while (!painted) {
            if (Clock::now() > deadline) {
                kill(pid, SIGKILL);
                fail(program.label + ": no window painted within the time limit");
            }
            if (!waitForInput(pidfd, deadline))
                continue;
            if (exited(pidfd))
                fail(program.label + ": exited before its window was painted");
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                const Clock::time_point now = Clock::now();
                if (event.type == CreateNotify) {
                    // Watch every new top-level window from its creation on, so its first
                    // paint cannot slip past between its map and our request.
                    watchCreated(event.xcreatewindow, damages, inside);
                } else if (event.type == MapNotify && window == None
                           && windowPid(m_display, event.xmap.window, m_netWmPid) == pid
                           && isVisibleSize(event.xmap.window)) {
                    window = event.xmap.window;
                    result.mapMs = msSince(start, now);
                    watchInside(window, damages, inside);
                } else if (event.type == m_damageEventBase + XDamageNotify && window != None
                           && reinterpret_cast<XDamageNotifyEvent *>(&event)->drawable == window) {
                    result.paintMs = msSince(start, now);
                    result.drawnMs = result.paintMs;
                    result.rssKiB = static_cast<double>(peakRssKiB(pid));
                    painted = true;
                    break;
                }
            }
        }

        // The close request goes when it went before: settleMs after the first paint. Until
        // then every damage to the window or a window inside it is followed.
        const Clock::time_point closeAt = Clock::now() + std::chrono::milliseconds(settleMs);
        Clock::time_point lastDamage = Clock::now();
        bool atRest = false;
        while (Clock::now() < closeAt) {
            if (!waitForInput(pidfd, closeAt))
                continue;
            if (exited(pidfd))
                fail(program.label + ": exited before the close request");
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                const Clock::time_point now = Clock::now();
                if (event.type == CreateNotify && event.xcreatewindow.parent != m_root) {
                    watchCreated(event.xcreatewindow, damages, inside);
                } else if (event.type == m_damageEventBase + XDamageNotify && !atRest
                           && std::ranges::count(
                                  inside, reinterpret_cast<XDamageNotifyEvent *>(&event)->drawable)
                               > 0) {
                    if (now - lastDamage >= QuietPeriod) {
                        atRest = true;
                    } else {
                        lastDamage = now;
                        result.drawnMs = msSince(start, now);
                    }
                }
            }
        }
        drainEvents();

        XEvent request {};
        request.xclient.type = ClientMessage;
        request.xclient.window = window;
        request.xclient.message_type = m_wmProtocols;
        request.xclient.format = 32;
        request.xclient.data.l[0] = static_cast<long>(m_wmDeleteWindow);
        request.xclient.data.l[1] = CurrentTime;
        const Clock::time_point closeStart = Clock::now();
        XSendEvent(m_display, window, False, NoEventMask, &request);
        XFlush(m_display);
        pollfd exitWait { pidfd, POLLIN, 0 };
        while (poll(&exitWait, 1, static_cast<int>(RunTimeout / std::chrono::milliseconds(1)))
               <= 0) {
            if (errno != EINTR) {
                kill(pid, SIGKILL);
                fail(program.label + ": did not exit after the close request");
            }
        }
        result.closeMs = msSince(closeStart, Clock::now());

        int status = 0;
        rusage usage {};
        wait4(pid, &status, 0, &usage);
        result.cpuMs = msOf(usage.ru_utime) + msOf(usage.ru_stime);
        close(pidfd);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fail(program.label + ": did not exit with code 0");
        // The damage objects went with their windows; destroying them again only fails.
        for (const Damage damage : damages)
            XDamageDestroy(m_display, damage);
        XSync(m_display, False);
        return result;
    }

private:
    // Every drawing is reported, not only the first into an empty damage region, so that the
    // last one is seen without subtracting the region after each.
    void watch(Window target, std::vector<Damage> &damages)
    {
        damages.push_back(XDamageCreate(m_display, target, XDamageReportRawRectangles));
    }

    // The windows inside `top`, those there now and those created later; `top` is watched.
    void watchInside(Window top, std::vector<Damage> &damages, std::vector<Window> &inside)
    {
        inside.push_back(top);
        XSelectInput(m_display, top, SubstructureNotifyMask);
        Window root = None;
        Window parent = None;
        Window *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(m_display, top, &root, &parent, &children, &count) == 0)
            return;
        for (unsigned int i = 0; i < count; ++i) {
            watch(children[i], damages);
            watchInside(children[i], damages, inside);
        }
        if (children)
            XFree(children);
    }

    // A window created inside a watched one (only those and the root report creations).
    void watchCreated(const XCreateWindowEvent &created, std::vector<Damage> &damages,
                      std::vector<Window> &inside)
    {
        watch(created.window, damages);
        if (created.parent != m_root)
            watchInside(created.window, damages, inside);
    }

    // Waits until the X connection has events or the child has exited; false on timeout.
    bool waitForInput(int pidfd, Clock::time_point deadline)
    {
        if (XPending(m_display) > 0)
            return true;
        pollfd fds[] = { { ConnectionNumber(m_display), POLLIN, 0 }, { pidfd, POLLIN, 0 } };
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return poll(fds, 2, static_cast<int>(std::max<long>(left.count(), 0))) > 0;
    }

    // Wine maps the window that carries a program's taskbar button as one of 1×1 pixel, which
    // is never painted; the window to measure is the one a user sees.
    bool isVisibleSize(Window window)
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes(m_display, window, &attributes) != 0 && attributes.width > 1
            && attributes.height > 1;
    }

    static bool exited(int pidfd)
    {
        pollfd fd { pidfd, POLLIN, 0 };
        return poll(&fd, 1, 0) > 0;
    }

    void drainEvents()
    {
        XSync(m_display, False);
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

    Display *m_display = nullptr;
    Window m_root = None;
    int m_damageEventBase = 0;
    Atom m_netWmPid = None;
    Atom m_wmProtocols = None;
    Atom m_wmDeleteWindow = None;
};

struct Summary
{
    double median;
    double min;
    double max;
};

Summary summarise(std::vector<double> values)
{
    if (values.empty())
        return { 0, 0, 0 };
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return { median, values.front(), values.back() };
}

Options parseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        auto number = [&](int &target) {
            if (i + 1 >= argc)
                fail(argument + " needs a number");
            target = std::atoi(argv[++i]);
        };
        if (argument == "--rounds")
            number(options.rounds);
        else if (argument == "--warmup")
            number(options.warmup);
        else if (argument == "--settle-ms")
            number(options.settleMs);
        else if (const auto equals = argument.find('='); equals != std::string::npos)
            options.programs.push_back({ argument.substr(0, equals), argument.substr(equals + 1) });
        else
            fail("unknown argument " + argument);
    }
    if (options.programs.size() != 2 || options.rounds < 1)
        fail("usage: startup_harness [--rounds N] [--warmup N] [--settle-ms N] "
             "LABEL=PROGRAM LABEL=PROGRAM");
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = parseOptions(argc, argv);
    Harness harness;

    for (int round = 0; round < options.warmup; ++round) {
        for (const Program &program : options.programs)
            harness.run(program, options.settleMs);
    }

    std::vector<std::vector<Run>> runs(options.programs.size());
    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t turn = 0; turn < options.programs.size(); ++turn) {
            const std::size_t p = round % 2 == 0 ? turn : options.programs.size() - 1 - turn;
            const Run run = harness.run(options.programs[p], options.settleMs);
            std::printf("round %2d %-13s map %7.2f ms  paint %7.2f ms  rss %7.0f KiB  close "
                        "%6.2f ms  cpu %7.2f ms  drawn %7.2f ms\n",
                        round + 1, options.programs[p].label.c_str(), run.mapMs, run.paintMs,
                        run.rssKiB, run.closeMs, run.cpuMs, run.drawnMs);
            std::fflush(stdout);
            runs[p].push_back(run);
        }
    }

    struct Figure
    {
        const char *name;
        const char *unit;
        double Run::*field;
    };
    const Figure figures[] = { { "map", "ms", &Run::mapMs },
                               { "first paint", "ms", &Run::paintMs },
                               { "all drawn", "ms", &Run::drawnMs },
                               { "peak RSS", "KiB", &Run::rssKiB },
                               { "close to exit", "ms", &Run::closeMs },
                               { "CPU in all", "ms", &Run::cpuMs } };

    const std::string &a = options.programs[0].label;
    const std::string &b = options.programs[1].label;
    std::printf("\n%d rounds (after %d warm-up), medians [min, max]\n", options.rounds,
                options.warmup);
    std::printf("%-18s %-30s %-30s %-9s %s\n", "figure", a.c_str(), b.c_str(),
                (a + "/" + b).c_str(), "per round");
    for (const Figure &figure : figures) {
        Summary summaries[2];
        for (std::size_t p = 0; p < 2; ++p) {
            std::vector<double> values;
            for (const Run &run : runs[p])
                values.push_back(run.*figure.field);
            summaries[p] = summarise(values);
        }
        std::vector<double> roundRatios;
        for (std::size_t round = 0; round < runs[0].size(); ++round) {
            if (runs[1][round].*figure.field > 0)
                roundRatios.push_back(runs[0][round].*figure.field / runs[1][round].*figure.field);
        }
        char cells[2][64];
        for (std::size_t p = 0; p < 2; ++p) {
            std::snprintf(cells[p], sizeof cells[p], "%.2f [%.2f, %.2f]", summaries[p].median,
                          summaries[p].min, summaries[p].max);
        }
        const std::string name = std::string(figure.name) + " (" + figure.unit + ")";
        std::printf("%-18s %-30s %-30s %-9.3f %.3f\n", name.c_str(), cells[0], cells[1],
                    summaries[0].median / summaries[1].median, summarise(roundRatios).median);
    }
    return 0;
}
