#pragma once
// The Settings window over preferences kept in a temporary file, with the
// application's menu bar; each test ends with the window closed for good.

#include "editor/SettingsToolbar.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/preview/ZephralPreview.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopPagePanel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopRadioGroup.h"
#include "preferences/SettingsWindow.h"
#include "settings/NSUserDefaults.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace SettingsTests {

// Preferences read from and written to one file.
inline void UsePreferencesFile(const QString& file)
{
    Preferences::Load(std::make_shared<Defaults::NSUserDefaults>(
        std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(file))));
}

// Closes a window as quitting the application does.
inline void CloseForGood(Platform::DesktopWindow* window)
{
    if (!window) {
        return;
    }
    Platform::DesktopWindow::SetApplicationQuitting(true);
    window->Close();
    Platform::DesktopWindow::SetApplicationQuitting(false);
}

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        UsePreferencesFile(PreferencesFile());
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        SettingsWindow::SetUpdateSwitches({});
    }
    void TearDown() override
    {
        for (auto& window : mWindows) {
            CloseForGood(window);
        }
        CloseForGood(SettingsWindow::Instance());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingsWindow::SetUpdateSwitches({});
        Preferences::Release();
    }

    QString PreferencesFile() const { return mDir.filePath(QStringLiteral("preferences.json")); }
    std::shared_ptr<Defaults::IDefaults> Store() const { return Preferences::Prefs(); }

    SettingsWindow* OpenSettings()
    {
        SettingsWindow* window = SettingsWindow::Instance();
        window->Show();
        return window;
    }
    // Closes the Settings window for good, so the next one reads the preferences afresh.
    static void Reopen()
    {
        CloseForGood(SettingsWindow::Instance());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T>
    T* Keep(T* window)
    {
        mWindows.emplace_back(window);
        return window;
    }

    // The control's text as the user sees it in a popup menu.
    static QString Selected(Platform::DesktopPopupMenu* menu) { return menu->SelectedRowText(); }

private:
    QTemporaryDir mDir;
    std::vector<QPointer<Platform::DesktopWindow>> mWindows;
};

} // namespace SettingsTests
