// A running 64-bit FNV-1a hash over raw bytes: cheap, stable across runs and machines of one
// byte order, for telling whether two states or inputs are the same (not for security).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tether {

class ByteHash {
public:
    void Mix(const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            _value ^= p[i];
            _value *= 1099511628211ULL;
        }
    }
    std::uint64_t value() const { return _value; }

private:
    std::uint64_t _value = 1469598103934665603ULL;
};

}  // namespace tether
