// Where the shipped content is: the test environment names it, else the working directory's.
#pragma once

#include <cstdlib>
#include <string>

namespace tether::test {

inline std::string ContentDir() {
    const char* dir = std::getenv("TETHER_CONTENT");
    return dir ? dir : "content";
}

}  // namespace tether::test
