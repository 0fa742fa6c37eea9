/*
 * Gives each test its own new folder in the system temp directory, deleted with its contents when
 * the TempDir is destroyed, plus helpers that write and read a file's exact bytes.
 */
#pragma once
// A fresh folder per test, removed afterwards, and small file helpers.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quibbo::test {

class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quibbo-test-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place and creates the folder, so it needs tmpl's writable
        // buffer.
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    // Binary mode keeps the bytes unchanged; missing parent folders were made first.
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace quibbo::test
