// A refusal of level data, located in its file: "templates/gate.yaml:4:9: unknown field ...".
#pragma once

#include <string>
#include <vector>

namespace tether::data {

/// Where a value came from: a content file and a 1-based line and column (0 when unknown).
struct Where {
    const std::string* file = nullptr;
    int line = 0;
    int column = 0;
};

struct DataError {
    std::string file;
    int line = 0;
    int column = 0;
    std::string message;
    /// "file:line:column: message".
    std::string ToString() const;
};

using DataErrors = std::vector<DataError>;

/// An error at `where`, or at the start of `file` for what `where` leaves unknown.
DataError ErrorAt(const Where& where, const std::string& file, std::string message);

/// One error per line.
std::string FormatErrors(const DataErrors& errors);

/// A file name kept for the life of the program, so marks can point at it cheaply.
const std::string* InternFileName(const std::string& name);

}  // namespace tether::data
