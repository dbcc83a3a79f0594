/*
 * Adds window handling to the folder fixture. Open records each window it makes and TearDown
 * destroys those still alive, so a test need not close its own. Import feeds a window through the
 * fixture's scripted dialogs.
 */
#pragma once
// A value-list window opened as the batch worker opens it, but without its
// modal loop, so tests drive its handlers and read its controls.

#include "BatchTestSupport.h"

#include "batch/BarcodeVantrelWindow.h"
#include "editor/EditorTestSupport.h"
#include "platform/forms/Keyboard.h"

#include <QPointer>

namespace BatchTests {

class BatchWindowTest : public BatchFolderTest {
protected:
    void TearDown() override
    {
        // Windows go before the base class restores the environment. An entry is null if the test
        // already destroyed its window, and data() is read again after close() in case closing
        // destroyed it.
        for (auto& w : windows) {
            if (w) {
                w->close();
                delete w.data();
            }
        }
        // The override outlives the fixture, so keys held in one test would otherwise reach the
        // next.
        Platform::Keyboard::SetModifiersOverride(std::nullopt);
        BatchFolderTest::TearDown();
    }
    BarcodeVantrelWindow* Open(const QString& name = "EAN-13", bool addOn = true, bool elementStrings = false)
    {
        auto* window = Platform::DesktopWindow::Create<BarcodeVantrelWindow>(name, addOn, elementStrings);
        windows.emplace_back(window);
        window->Show();
        return window;
    }
    static QStringList Rows(const BarcodeVantrelWindow* window)
    {
        QStringList rows;
        const Platform::DesktopListBox* list = window->List();
        for (std::int64_t r = 0; r < list->RowCount(); ++r) {
            QStringList cells;
            for (std::int64_t c = 0; c < list->ColumnCount(); ++c) cells << list->CellTextAt(r, c);
            rows << cells.join('|');
        }
        return rows;
    }
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Imports the bytes as a file chosen in the dialog.
    void Import(BarcodeVantrelWindow* window, const QByteArray& bytes)
    {
        // The answer must be waiting before the press that opens the dialog.
        dialogs->AnswerFile(WriteFile("values.txt", bytes));
        window->ImportButton()->Press();
    }

    // Declared before prefs, which takes its path from it.
    QTemporaryDir prefsDir;
    EditorTests::TestPreferences prefs{prefsDir.filePath("prefs.json")};
    std::vector<QPointer<BarcodeVantrelWindow>> windows;
};

} // namespace BatchTests
