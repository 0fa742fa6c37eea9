#pragma once
// A shared library opened when it is first needed rather than at the
// program's start: the web client's and the picture converter's libraries
// bring dozens of others with them, which every start would load and bind
// before the welcome screen, though a class may never use them. Once open,
// a library stays open for the run.
#include <initializer_list>
#include <string>

namespace quibbo {

class SharedLibrary {
public:
    // The first of `names` (sonames) that opens.
    explicit SharedLibrary(std::initializer_list<const char*> names);
    ~SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Open() const { return handle_ != nullptr; }
    // Why it did not open (the loader's message); empty when it did.
    const std::string& Error() const { return error_; }

    // The function of that name, typed as `pointer`; false (and `pointer`
    // null) when the library or the function is not there.
    template <typename F>
    bool Find(const char* name, F& pointer) const
    {
        pointer = reinterpret_cast<F>(Symbol(name));
        return pointer != nullptr;
    }

private:
    void* Symbol(const char* name) const;

    void* handle_ = nullptr;
    std::string error_;
};

} // namespace quibbo
