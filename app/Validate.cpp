// The content check run by CI and designers: errors go to stderr as "file:line:column: ...".
#include "app/Validate.h"

#include "app/StartChecks.h"
#include "engine/data/ContentValidator.h"

#include <filesystem>
#include <iostream>

namespace tether::app {

int RunValidate(const std::string& dir) {
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined counts as no folder instead of
    // throwing.
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) {
        std::cerr << "--validate: no content folder \"" << dir << "\"\n";
        return 1;
    }
    // The start rules must be registered before ValidateContent runs, or their errors would be
    // absent from both the printed list and the exit code.
    RegisterStartChecks();
    data::DirectoryContent content(dir);
    const data::DataErrors errors = data::ValidateContent(content);
    for (auto& e : errors) std::cerr << dir << "/" << e.ToString() << "\n";
    std::size_t files = content.List().size();
    if (errors.empty()) {
        std::cout << "content OK: " << files << " files checked in " << dir << "\n";
        return 0;
    }
    std::cerr << errors.size() << " error(s) in " << dir << "\n";
    return 1;
}

}  // namespace tether::app
