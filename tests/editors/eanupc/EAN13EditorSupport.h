/*
 * Opens EAN-13 editor windows for a test and closes them after it. Open builds the window around
 * one Counters object, which the wrapped value step of the panel description and the window's own
 * member share, so a test reads the count from the editor. TearDown closes the windows that still
 * exist and runs their deferred deletions while the scripted dialogs and temporary preferences are
 * still in place.
 */
#pragma once
// An EAN-13 editor whose preview records its renders and whose panel counts
// how often the value reaches the encoder, with its own preferences file.

#include "editor/EditorTestSupport.h"
#include "editor/menus/MainMenuBar.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/Dialogs.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace EAN13Tests {

struct Counters {
    int valueApplied = 0;
};

class TestEAN13Win : public BarcodeEAN13Win {
public:
    // The base class is built before the members, so the static Counted works on the counters
    // parameter, and the member copies that parameter only afterwards.
    TestEAN13Win(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs,
                 std::shared_ptr<Counters> counters = std::make_shared<Counters>(),
                 std::function<void(EditorPanel::Description&)> change = {})
        : BarcodeEAN13Win(Counted(counters, change), std::move(settings), loadFromPrefs), counters(counters)
    {
    }

    std::shared_ptr<Counters> counters;
    EditorTests::RecordingPreview* preview = nullptr;

    Platform::DesktopTextField* AddOnField() const { return ValueField(1); }

protected:
    ZephralPreview::ZephralPreview* NewPreview() override
    {
        preview = new EditorTests::RecordingPreview;
        return preview;
    }

private:
    static EditorPanel::Description Counted(const std::shared_ptr<Counters>& counters,
                                            const std::function<void(EditorPanel::Description&)>& change)
    {
        EditorPanel::Description d = MakeDescription();
        EditorPanel::Control* value = d.Find(QStringLiteral("ValueField"));
        // Copied before the field is replaced, so the wrapper calls the original step and not
        // itself.
        auto apply = value->apply;
        value->apply = [counters, apply](BarcodeBase& encoder, const EditorPanel::Values& values) {
            ++counters->valueApplied;
            apply(encoder, values);
        };
        // Runs last, so a test's change sees the counting wrapper; replacing that step outright
        // ends the counting.
        if (change) change(d);
        return d;
    }
};

class EAN13EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
    }
    void TearDown() override
    {
        for (auto& window : windows) {
            // The QPointer is null once its window is deleted, so a test may close its windows
            // itself.
            if (window) window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TestEAN13Win* Open(std::shared_ptr<BarcodeSettings> settings = nullptr, bool loadFromPrefs = true,
                       std::function<void(EditorPanel::Description&)> change = {})
    {
        auto* editor = Platform::DesktopWindow::Create<TestEAN13Win>(std::move(settings), loadFromPrefs,
                                                                     std::make_shared<Counters>(), change);
        windows.emplace_back(editor);
        editor->Show();
        return editor;
    }
    static std::shared_ptr<BarcodeSettings> Settings(const QByteArray& lines)
    {
        return BarcodeSettings::FromString("%SETTINGS\n" + lines);
    }

    std::vector<QPointer<Platform::DesktopWindow>> windows;
    std::shared_ptr<Platform::ScriptedDialogs> dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride dialogsInUse{dialogs};
    QTemporaryDir prefsDir;
    // Declared after prefsDir, whose path it needs; destruction runs backwards, so the directory
    // outlives it.
    EditorTests::TestPreferences prefs{prefsDir.filePath("prefs.json")};
    QTemporaryDir dir;
};

} // namespace EAN13Tests
