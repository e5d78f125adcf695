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
    template <typename Table> bool resolve(Table& table) {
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

// A table of a library's functions: one pointer per name of LIST, an X-macro list of the
// functions as the library's header declares them.
// clang-format off
#define TONMARRA_TABLE_MEMBER(name) decltype(&::name) name = nullptr;
#define TONMARRA_TABLE_VISIT(name) f(#name, name);
#define TONMARRA_FUNCTION_TABLE(Table, LIST)                                                          \
    struct Table {                                                                                 \
        LIST(TONMARRA_TABLE_MEMBER)                                                                \
        template <typename F>                                                                      \
        void forEach(F&& f) {                                                                      \
            LIST(TONMARRA_TABLE_VISIT)                                                             \
        }                                                                                          \
    };
// clang-format on

// Opens the library once per table type, on whichever thread asks first, and fills the table;
// `first` then runs once on it. Null when the library or one of its functions is missing, with
// the reason in `error`.
template <typename Table>
const Table* openOnce(const char* soname, QString* error, void (*first)(const Table&) = nullptr) {
    struct Loaded {
        SharedLibrary library;
        Table table;
        bool ok;
        Loaded(const char* name, void (*run)(const Table&)) : library(name) {
            ok = library.isOpen() && library.resolve(table);
            if (ok && run) run(table);
        }
    };
    static Loaded loaded(soname, first); // thread-safe, once
    if (!loaded.ok && error) *error = loaded.library.error();
    return loaded.ok ? &loaded.table : nullptr;
}

} // namespace tonmarra
