// `tether --validate [DIR]`: checks every content file and prints each error; no window, no GL.
#pragma once

#include <string>

namespace tether::app {

/// Checks the content under `dir`; 0 when every file is sound, 1 otherwise.
int RunValidate(const std::string& dir);

}  // namespace tether::app
