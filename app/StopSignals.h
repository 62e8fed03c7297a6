// Ending a run cleanly on a signal: SIGINT, SIGTERM, SIGHUP and SIGQUIT stop the frame loop at
// the end of the frame they arrive in, so the report is still written; the run then exits
// with 128 + the signal's number (130, 143, 129, 131), as a shell reports a stopped command.
// A second signal while stopping ends the process at once.
#pragma once

namespace tether::app {

/// Catches the four stop signals from now on (call before SDL starts, so it leaves them).
void CatchStopSignals();
/// The stop signal that arrived, or 0.
int StopSignal();
/// The exit code for a run stopped by `signal`.
inline int StopExitCode(int signal) {
    return 128 + signal;
}

}  // namespace tether::app
