// The application object closes the application on its own rule while it
// lives, in place of Qt's quit on the last window closed, and gives Qt's rule
// back as it found it when it goes, as it gives back every other hook.
#include "AppTestSupport.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(AppQuitRule, QtsQuitRuleIsBackAsItWasOnceTheApplicationGoes)
{
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier);
        QGuiApplication::setQuitOnLastWindowClosed(earlier);
        {
            AppTest::TemporaryProfile profile;
            App app;
            EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
        }
        EXPECT_EQ(QGuiApplication::quitOnLastWindowClosed(), earlier);
    }
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

} // namespace
