#pragma once
#include <QString>
#include <type_traits>

namespace tonmarra {

// A shared library opened when it is first needed rather than linked, so the program starts
// without mapping it and everything it depends on.
class SharedLibrary {
public:
    // Opens the library by its versioned name ("libfoo.so.3"); see error() when it cannot.
    explicit SharedLibrary(const char* soname);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    // Why the library or its last missing symbol could not be had.
    QString error() const { return error_; }
    // Null (and error() set) when the library lacks it.
    void* symbol(const char* name);

    // Fills each pointer of `table` from the symbol of its name; false when one is missing.
    template <typename Table>
    bool resolve(Table& table) {
        bool all = true;
        table.forEach([&](const char* name, auto& pointer) {
            pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(symbol(name));
            all = all && pointer != nullptr;
        });
        return all;
    }

private:
    void* handle_ = nullptr;
    QString error_;
};

} // namespace tonmarra
