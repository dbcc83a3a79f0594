/*
 * Opens a library through the dynamic loader and looks up its functions, keeping the first failure
 * as the lasting reason.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcSharedLibrary, "tessaly.library")

namespace Platform {

namespace {

// The loader's last error text; dlerror() is per thread.
QString LoaderError()
{
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

} // namespace

SharedLibrary::SharedLibrary(const char* soname) : mSoname(QString::fromLatin1(soname))
{
    // RTLD_NOW makes a library with unresolved symbols fail here, not at a later call; RTLD_LOCAL
    // keeps its symbols from libraries loaded afterwards.
    mHandle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!mHandle) {
        mProblem = LoaderError();
        qCWarning(lcSharedLibrary).noquote() << QStringLiteral("Cannot load %1: %2").arg(mSoname, mProblem);
    }
}

void* SharedLibrary::Symbol(const char* name)
{
    if (!mHandle) return nullptr;
    // Clears any older error, so that LoaderError reports this lookup's.
    dlerror();
    void* symbol = dlsym(mHandle, name);
    if (!symbol && mProblem.isEmpty()) {
        mProblem = LoaderError();
        qCWarning(lcSharedLibrary).noquote() << QStringLiteral("Cannot use %1: %2").arg(mSoname, mProblem);
    }
    return symbol;
}

} // namespace Platform
