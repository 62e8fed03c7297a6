// Where content files come from: a folder on disk, or memory (tests, fuzzing). Paths are
// relative to the content root and already checked with ContentPath.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tether::data {

class ContentSource {
public:
    virtual ~ContentSource() = default;
    /// The file's bytes, or nothing when it does not exist or cannot be read.
    virtual std::optional<std::string> Read(const std::string& path) const = 0;
    virtual bool Exists(const std::string& path) const = 0;
    /// Every file under the root, relative and sorted.
    virtual std::vector<std::string> List() const = 0;
    /// Why Read gives nothing for `path`: "there is no such file", "it is 209715200 bytes,
    /// more than ...".
    virtual std::string WhyUnreadable(const std::string& path) const {
        (void)path;
        return "there is no such file";
    }
};

/// Content in a folder; files that resolve outside the folder (links) are not followed.
class DirectoryContent : public ContentSource {
public:
    explicit DirectoryContent(std::string root);
    std::optional<std::string> Read(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    std::vector<std::string> List() const override;
    std::string WhyUnreadable(const std::string& path) const override;
    const std::string& root() const { return _root; }

private:
    std::optional<std::string> Inside(const std::string& path) const;
    std::string _root;
};

/// Content held in memory, by relative path.
class MemoryContent : public ContentSource {
public:
    void Add(std::string path, std::string text) { _files[std::move(path)] = std::move(text); }
    std::optional<std::string> Read(const std::string& path) const override;
    bool Exists(const std::string& path) const override { return _files.count(path) != 0; }
    std::vector<std::string> List() const override;

private:
    std::map<std::string, std::string> _files;
};

}  // namespace tether::data
