#pragma once
// Files for tests: a fresh directory under the system temp dir, removed with
// everything in it, and whole-file reads and writes.

#include <filesystem>
#include <string>

namespace lumenhall::testing {

class TempDir {
public:
    // `prefix` names the directory, for finding it while a test is stopped.
    explicit TempDir(const std::string& prefix = "lumenhall-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The file's bytes, empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace lumenhall::testing
