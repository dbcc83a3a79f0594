#pragma once
// Pictures and scripts that come with the application, reached by name.
// A picture is read from the resources folder ("Pictures/<name>.png") on
// first use and kept for the rest of the run.

#include <QImage>
#include <QString>
#include <QVariantList>

namespace ProjectResources {

// The picture of that name; a null picture when it is missing (asked for again next time).
QImage Picture(const QString& name);

inline QImage AppIcon128() { return Picture(QStringLiteral("AppIcon128")); }
inline QImage AppIcon512() { return Picture(QStringLiteral("AppIcon512")); }
inline QImage AppIconLiquidGlass128() { return Picture(QStringLiteral("AppIconLiquidGlass128")); }

// Moving the application's own folder to the Trash has no meaning here: nothing happens.
void TrashFile(const QVariantList& arguments);
// Placing a file into InDesign is not available here: a ShellNotAvailableException.
void InDesignInsert(const QVariantList& arguments);

} // namespace ProjectResources
