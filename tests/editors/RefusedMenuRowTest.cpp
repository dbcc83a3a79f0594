// Every panel menu of every editor showing a refused entry as written: the
// closed menu shows its row whole with its mark where the panel leaves it the
// room, else the text before the mark cut, never the mark, in the rejected
// colour, and it covers no control beside it.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/panel/EditorDocument.h"
#include "editor/sheets/AddOnSpacingGroup.h"
#include "editors/RegisterEditors.h"
#include "editors/books/BarcodeISSNAdvancedWin.h"
#include "editors/books/BarcodeISSNWin.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopPopupMenu.h"

#include <QDir>
#include <QHash>

#include <cstdlib>
#include <iostream>

namespace {

using EditorHarness::Harness;

class RefusedMenuRowTest : public Harness {};

// Whether the menu shows as much of a row as its place allows: the row
// whole; else, beside a control on its right, the row's first character
// before the mark, or the menu reaching a small gap (4 points) before the
// control, or its parent's edge.
bool AsMuchAsItsPlaceAllows(const Platform::DesktopPopupMenu& menu, const QString& row, const QString& drawn)
{
    if (drawn == row) return true;
    const QRect own = menu.geometry();
    if (own.right() + 1 + own.left() >= menu.parentWidget()->width()) return true;
    bool beside = false, reached = false;
    for (const auto* sibling : menu.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling == &menu || !sibling->isVisible() || other.bottom() < own.top() || other.top() > own.bottom() ||
            other.left() <= own.left()) {
            continue;
        }
        beside = true;
        if (other.left() - 4 <= own.right() + 1) reached = true;
    }
    return (beside && drawn.startsWith(row.at(0))) || reached;
}

TEST_F(RefusedMenuRowTest, EveryPanelMenuShowsARefusedRowWithItsMarkWhole)
{
    const bool print = std::getenv("TESSALY_MENU_ROW_TABLE") != nullptr;
    const char* shots = std::getenv("TESSALY_MENU_SHOTS");
    const QString mark = EditorPanel::EditorDocument::RefusedMark();
    // Written texts no row reads: short, and as long as a row's.
    const QStringList written{QStringLiteral("Q"), QStringLiteral("Complete frame")};
    QStringList shown;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const BarcodeSettings base = DrawnFreshDocument(record);
        StandardEditorWindow* probe = Open(record, std::make_shared<BarcodeSettings>(base));
        clock.Advance(1000);
        const auto menus = probe->PanelMenus();
        // Each menu's place as the panel makes it.
        QHash<QString, QRect> placed;
        for (const auto& declared : menus) {
            if (auto* menu = probe->findChild<Platform::DesktopPopupMenu*>(declared.menu))
                placed.insert(declared.menu, menu->geometry());
        }
        probe->close();
        for (const auto& declared : menus) {
            for (const QString& text : written) {
                const QString key = declared.keys.front();
                auto document = std::make_shared<BarcodeSettings>(base);
                document->SetValue(key, text);
                if (!DocumentVerdict::Judged(document)) continue;
                StandardEditorWindow* editor = Open(record, document);
                clock.Advance(1000);
                auto* menu = editor->findChild<Platform::DesktopPopupMenu*>(declared.menu);
                ASSERT_NE(menu, nullptr) << declared.menu.toStdString();
                const QString row = menu->SelectedRowText();
                if (!row.endsWith(mark)) {
                    editor->close();
                    continue;
                }
                const std::string name = record.description.windowClass.toStdString() + " " +
                                         declared.menu.toStdString() + " " + key.toStdString() + ": " +
                                         text.toStdString();
                SCOPED_TRACE(name);
                shown << record.description.windowClass;
                const QString drawn = menu->DisplayedText();
                EXPECT_TRUE(drawn.endsWith(mark) || drawn == mark.trimmed()) << drawn.toStdString();
                EXPECT_TRUE(EditorHarness::DrawsInRejectedColour(*menu)) << "in the colour of a refused field";
                const QFontMetrics metrics(menu->font());
                EXPECT_LT(metrics.horizontalAdvance(drawn), menu->width());
                EXPECT_TRUE(AsMuchAsItsPlaceAllows(*menu, row, drawn)) << drawn.toStdString() << ": cut, with room";
                // Over no control beside it that it did not cover in its own place.
                for (auto* sibling : menu->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (sibling == menu || !sibling->isVisibleTo(editor)) continue;
                    if (!menu->geometry().intersects(sibling->geometry())) continue;
                    EXPECT_TRUE(placed.value(declared.menu).intersects(sibling->geometry()))
                        << "over " << sibling->objectName().toStdString();
                }
                if (print) {
                    std::cout << name << "\trow \"" << row.toStdString() << "\"\tshown \"" << drawn.toStdString()
                              << "\"\twidth " << menu->width() << '\n';
                }
                if (shots) {
                    editor->grab().save(QDir(QString::fromLocal8Bit(shots))
                                            .filePath(record.description.windowClass + QLatin1Char('-') +
                                                      declared.menu + QLatin1Char('-') + QString::number(text.size()) +
                                                      QStringLiteral(".png")));
                }
                editor->close();
            }
        }
    }
    for (const char* name : {"BarcodeCode128Win", "BarcodeITF14Win", "BarcodePDF417Win"}) {
        EXPECT_TRUE(shown.contains(QString::fromLatin1(name))) << name << ": " << shown.join(' ').toStdString();
    }
}

// ISSN's add-on spacing written as no row reads it, on its Advanced sheet:
// the closed menu shows the written text and its mark whole, in the room the
// sheet leaves it.
TEST_F(RefusedMenuRowTest, TheSheetsAddOnSpacingShowsARefusedRowWithItsMarkWhole)
{
    const QString mark = EditorPanel::EditorDocument::RefusedMark();
    for (const char* spacing : {"15 X", "12345.678 X"}) {
        SCOPED_TRACE(spacing);
        const QByteArray lines = SymbologyLine(EditorPanel::RecordOf<BarcodeISSNWin>()) +
                                 "% Value: 03178471\n% Issue: 12\n% Add-On Spacing: " + spacing + "\n";
        ASSERT_EQ(Tool("%SETTINGS\n" + lines).exitCode, 2);
        StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeISSNWin>(), Settings(lines));
        clock.Advance(1000);
        QString row, drawn;
        bool covers = false, asMuch = false;
        WithSheet<BarcodeISSNAdvancedWin>(editor, [&](BarcodeISSNAdvancedWin& sheet) {
            Platform::DesktopPopupMenu* menu = sheet.Spacing()->Menu();
            row = menu->SelectedRowText();
            drawn = menu->DisplayedText();
            asMuch = AsMuchAsItsPlaceAllows(*menu, row, drawn);
            for (auto* sibling : menu->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (sibling != menu && sibling->isVisibleTo(&sheet) &&
                    menu->geometry().intersects(sibling->geometry())) {
                    covers = true;
                }
            }
            if (const char* shots = std::getenv("TESSALY_MENU_SHOTS")) {
                sheet.grab().save(QDir(QString::fromLocal8Bit(shots))
                                      .filePath(QStringLiteral("BarcodeISSNAdvancedWin-AddOnSpacing-%1.png")
                                                    .arg(QString::fromLatin1(spacing).size())));
            }
            sheet.Cancel();
        });
        EXPECT_EQ(row.toStdString(), std::string(spacing) + mark.toStdString());
        EXPECT_TRUE(drawn.endsWith(mark)) << drawn.toStdString();
        EXPECT_TRUE(asMuch) << drawn.toStdString() << ": cut, with room";
        if (drawn != row) {
            EXPECT_TRUE(drawn.startsWith(row.at(0))) << drawn.toStdString();
        }
        EXPECT_FALSE(covers);
        editor->close();
    }
}

} // namespace
