/*
 * Tries the bare name first, then numbered forms; recording each result in used keeps later
 * captions distinct.
 */
#include "editor/preview/SceneCaptions.h"

namespace ZephralPreview {

QString UniqueSceneCaption(const QString& name, QStringList& used)
{
    QString caption = name;
    for (int n = 2; used.contains(caption); ++n) {
        caption = name + QLatin1Char(' ') + QString::number(n);
    }
    used << caption;
    return caption;
}

} // namespace ZephralPreview
