#include "platform/ProcessSignals.h"

#include <csignal>

namespace Platform {

namespace {

// The write that raised it fails with EFBIG.
void LetPass(int) {}

} // namespace

void FailWritesBeyondFileSizeLimit()
{
    struct sigaction action {};
    action.sa_handler = LetPass;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

void RestoreDefaultSignalsInChild()
{
    ::signal(SIGXFSZ, SIG_DFL);
}

} // namespace Platform
