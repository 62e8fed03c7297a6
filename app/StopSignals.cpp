#include "app/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace tether::app {
namespace {
volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStopSignal(int signal) {
    if (g_stop != 0) {
        // Asked twice: the run may be stuck, so the signal does what it does by default.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_stop = signal;
}
}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
}

int StopSignal() {
    return g_stop;
}

}  // namespace tether::app
