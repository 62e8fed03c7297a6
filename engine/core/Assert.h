// Programmer-error checks with a replaceable handler (tests turn a failed check into a failure).
#pragma once

#include <functional>
#include <string>

namespace tether {

using AssertHandler = std::function<void(const char* expr, const std::string& message,
                                         const char* file, int line)>;

/// Replaces the handler; returns the previous one. The default prints and aborts.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(const char* expr, const std::string& message, const char* file, int line);

}  // namespace tether

#define TETHER_ASSERT(cond, msg)                                                    \
    do {                                                                            \
        if (!(cond)) ::tether::AssertFailed(#cond, (msg), __FILE__, __LINE__);      \
    } while (0)
