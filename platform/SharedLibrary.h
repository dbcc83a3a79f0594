#pragma once
// A shared library that only some runs need, opened when first used instead of
// being loaded (and its symbols bound) with every program. It is opened by its
// soname through the dynamic loader's own search, never by a path, and stays
// open for the rest of the process.

#include <QLoggingCategory>
#include <QString>

#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcSharedLibrary)

namespace Platform {

// Resolving changes Problem(): resolve the functions once, as a static's
// initialisation does, not from several threads at once.
class SharedLibrary {
public:
    // Opens the library; when it cannot be opened, Problem() holds the
    // loader's reason, which is also logged.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Sets function to the library's function of that name. False when the
    // library is not open or lacks it; the first missing name is then in
    // Problem() and logged.
    template <typename Function>
    bool Resolve(const char* name, Function& function)
    {
        function = reinterpret_cast<Function>(Symbol(name));
        return function != nullptr;
    }

    // Resolves each name into the function after it ("name", function, ...),
    // up to the first the library lacks.
    template <typename Function, typename... More>
    bool Resolve(const char* name, Function& function, More&&... more)
    {
        return Resolve(name, function) && Resolve(std::forward<More>(more)...);
    }

    // The loader's reason why the library or the first function asked for
    // that it lacks is missing; empty while everything asked for was found.
    const QString& Problem() const { return mProblem; }

private:
    void* Symbol(const char* name);

    QString mSoname;
    void* mHandle = nullptr;
    QString mProblem;
};

} // namespace Platform
