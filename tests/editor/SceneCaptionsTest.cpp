#include "editor/preview/SceneCaptions.h"

#include <gtest/gtest.h>

using ZephralPreview::UniqueSceneCaption;

TEST(SceneCaptions, ARepeatedNameTakesTheFirstFreeNumberFromTwo)
{
    // "Desk 2" is a scene's own name here, so the third "Desk" skips to 3.
    QStringList used;
    QStringList captions;
    for (const char* name : {"Desk", "Shelf", "Desk", "Desk 2", "Desk"}) {
        captions << UniqueSceneCaption(QString::fromLatin1(name), used);
    }
    EXPECT_EQ(captions.join(QLatin1Char('|')).toStdString(), "Desk|Shelf|Desk 2|Desk 2 2|Desk 3");
    EXPECT_EQ(used, captions);
}
