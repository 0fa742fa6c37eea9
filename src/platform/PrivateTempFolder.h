#pragma once
// A folder of the running program in the system's temporary folder, for
// files that pass through it (the captures' bitmaps). Made on first use
// with a fresh name that only this user may enter, so two programs, or two
// users, never share a file there; removed with its contents at the end.
#include <filesystem>
#include <string>

namespace quibbo {

class PrivateTempFolder {
public:
    explicit PrivateTempFolder(std::string prefix = "quibbo");
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    // The folder, made when first asked for; empty when it cannot be made.
    const std::filesystem::path& Path();

private:
    std::string prefix_;
    std::filesystem::path path_;
};

} // namespace quibbo
