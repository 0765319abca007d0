#pragma once
// A fresh folder under the system temporary folder, removed when the test ends.
#include <filesystem>
#include <string>

namespace qv::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "quelvar-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace qv::test
