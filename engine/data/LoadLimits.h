// Bounds on what one load may ask for, so a hostile or broken file is refused, not followed.
#pragma once

#include <cstddef>

namespace tether::data {

inline constexpr std::size_t kMaxFileBytes = 8u << 20;  // one content file
inline constexpr int kMaxNesting = 64;                  // YAML nesting and object depth
inline constexpr int kMaxTemplateDepth = 16;            // templates inside templates
inline constexpr std::size_t kMaxObjects = 50000;       // objects created by one load
inline constexpr std::size_t kMaxNodes = 1000000;       // YAML nodes read by one load
inline constexpr std::size_t kMaxListItems = 10000;     // items of one list, entries of one map
inline constexpr std::size_t kMaxListeners = 1000;      // listeners of one event, each run per call
// The YAML tree one file may build, counted before it is built: an allowance any file has,
// and one more node for each kBytesPerNode bytes of the file. A node of the tree takes some
// 500 bytes, so a large file's tree stays within about twenty times the file.
inline constexpr std::size_t kFileNodeAllowance = 40000;
inline constexpr std::size_t kBytesPerNode = 64;
inline constexpr std::size_t kMaxErrors = 200;          // errors reported for one load
inline constexpr int kMaxYamlDepth = 256;               // lists and maps inside each other
// Sizes and places the game can run with: beyond them physics and drawing break down.
inline constexpr float kMinScale = 0.001f;    // each axis of an object's scale
inline constexpr float kMaxScale = 10000.0f;
inline constexpr float kMaxCoordinate = 1.0e5f;   // metres from the origin, each axis
inline constexpr float kMaxGravity = 1000.0f;     // m/s², each axis
inline constexpr float kMinFixedDeltaTime = 0.001f;  // seconds per physics step
inline constexpr float kMaxFixedDeltaTime = 0.1f;
inline constexpr float kMaxMaximumDeltaTime = 1.0f;  // longest frame the game catches up on

}  // namespace tether::data
