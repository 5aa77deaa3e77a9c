#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/core/end_request_watch.h"
#include "platform/core/host.h"
#include "platform/end_requests.h"

namespace platform {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr size_t kSignalCount = sizeof kEndSignals / sizeof kEndSignals[0];

// The signal handler may touch nothing but these two: the signal's number
// and the pipe that wakes a loop waiting for input.
volatile sig_atomic_t g_noted_signal = 0;
int g_pipe[2] = {-1, -1};

EndRequestHandler g_handler = nullptr;
struct sigaction g_former[kSignalCount];
bool g_watching = false;

extern "C" void NoteEndRequest(int signal) {
    const int saved = errno;
    g_noted_signal = signal;
    const char wake = 1;
    // A full pipe already wakes the loop; nothing else can be done here.
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &wake, 1);
    errno = saved;
}

void DrainPipe() {
    char bytes[64];
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

int EndRequestDescriptor() { return g_watching ? g_pipe[0] : -1; }

void ActOnEndRequest() {
    const int signal = g_noted_signal;
    if (signal == 0) return;
    DrainPipe();
    if (g_handler) g_handler();
    // Ended as the signal would have ended it, so that whoever waits for
    // the program learns why.
    StopWatchingEndRequests();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}

bool WaitForEndRequest(int milliseconds) {
    if (g_noted_signal != 0) return true;
    if (!g_watching) return false;
    pollfd wait{g_pipe[0], POLLIN, 0};
    while (poll(&wait, 1, milliseconds) < 0 && errno == EINTR) {
        if (g_noted_signal != 0) return true;
    }
    return g_noted_signal != 0;
}

void StopWatchingEndRequests() {
    if (!g_watching) return;
    for (size_t i = 0; i < kSignalCount; ++i) sigaction(kEndSignals[i], &g_former[i], nullptr);
    g_watching = false;
    g_handler = nullptr;
}

}  // namespace platform

bool WatchEndRequests(EndRequestHandler handler) {
    using namespace platform;
    if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    StopWatchingEndRequests();
    g_noted_signal = 0;
    DrainPipe();
    struct sigaction noting {};
    noting.sa_handler = NoteEndRequest;
    sigemptyset(&noting.sa_mask);
    noting.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignalCount; ++i) {
        if (sigaction(kEndSignals[i], &noting, &g_former[i]) != 0) {
            for (size_t j = 0; j < i; ++j) sigaction(kEndSignals[j], &g_former[j], nullptr);
            return false;
        }
    }
    g_handler = handler;
    g_watching = true;
    if (Host* host = CurrentHost()) host->EndRequestsWatched(g_pipe[0]);
    return true;
}
