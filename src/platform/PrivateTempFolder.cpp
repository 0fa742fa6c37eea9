/*
 * Makes the folder on the first Path() call and removes it with all its contents on destruction.
 * Errors in both places are swallowed through error_code.
 */
#include "platform/PrivateTempFolder.h"

#include <cstdlib>

namespace quibbo {

PrivateTempFolder::PrivateTempFolder(std::string prefix) : prefix_(std::move(prefix)) {}

PrivateTempFolder::~PrivateTempFolder()
{
    if (path_.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

const std::filesystem::path& PrivateTempFolder::Path()
{
    if (!path_.empty())
        return path_;
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    // When the system temp folder or mkdtemp fails, path_ stays empty, and the next call tries
    // again.
    if (ec)
        return path_;
    // mkdtemp makes the folder readable and writable by its owner only.
    std::string name = (tmp / (prefix_ + "-XXXXXX")).string();
    if (::mkdtemp(name.data()))
        path_ = name;
    return path_;
}

} // namespace quibbo
