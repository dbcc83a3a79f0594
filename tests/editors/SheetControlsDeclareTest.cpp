// Every control of every sheet an editor's toolbar opens that the user can
// change (a box, a menu, a slider, a colour well) changes, at OK, the value
// of no settings entry but those it declares (SheetKeys), so that its change
// is written into the editor's document and ends a refusal of them; an
// entry the encoder derives from those (a text size fitted to a width)
// follows them. Each editor of the
// editor table from its fresh state; each control changed alone on a sheet
// opened anew.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/EditorToolbar.h"
#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/color/ZephralColorPicker.h"
#include "editor/sheets/RegisterSheets.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/ZephralColor.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSlider.h"

#include <QSet>

namespace {

class SheetControlsDeclareTest : public EditorHarness::SheetsHarness {};

// The controls of the sheet the user changes, in creation order.
std::vector<QWidget*> Changeable(SymbologySettingsWindow& sheet)
{
    std::vector<QWidget*> controls;
    for (QWidget* widget : sheet.findChildren<QWidget*>()) {
        const bool kind = qobject_cast<Platform::DesktopCheckBox*>(widget) ||
                          qobject_cast<Platform::DesktopPopupMenu*>(widget) ||
                          qobject_cast<Platform::DesktopSlider*>(widget) || qobject_cast<ZephralColorPicker*>(widget);
        if (kind && widget->isEnabled() && widget->isVisibleTo(&sheet)) controls.push_back(widget);
    }
    return controls;
}

// Changes the control as the user would to another state; false where it has none.
bool Change(QWidget* control)
{
    if (auto* box = qobject_cast<Platform::DesktopCheckBox*>(control)) {
        box->SetValue(!box->Value());
        return true;
    }
    if (auto* menu = qobject_cast<Platform::DesktopPopupMenu*>(control)) {
        for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
            if (row == menu->SelectedRowIndex() || menu->RowIsSeparator(row)) continue;
            menu->SetSelectedRowIndex(row);
            return true;
        }
        return false;
    }
    if (auto* slider = qobject_cast<Platform::DesktopSlider*>(control)) {
        const std::int64_t to = slider->Value() < slider->MaximumValue() ? slider->Value() + 1 : slider->Value() - 1;
        if (to < slider->MinimumValue()) return false;
        slider->SetValue(to);
        return true;
    }
    if (auto* well = qobject_cast<ZephralColorPicker*>(control)) {
        const bool blue = well->Value()->Settings() == ZephralColor::FromRGB(0x33, 0x66, 0x99)->Settings();
        well->SetValue(blue ? ZephralColor::FromRGB(0x99, 0x66, 0x33) : ZephralColor::FromRGB(0x33, 0x66, 0x99));
        return true;
    }
    return false;
}

// The keys both settings write whose entries differ. An entry written or
// left out as another is (a section's entries while it is switched on)
// follows that key's rule, not a change of its own.
QStringList ChangedKeys(const BarcodeSettings& before, const BarcodeSettings& after)
{
    QSet<QString> keys;
    for (std::int64_t i = 0; i < before.Count(); ++i) {
        if (after.HasKey(before.Key(i))) keys.insert(before.Key(i).toLower());
    }
    QStringList changed;
    for (const QString& key : keys) {
        const auto all = [&key](const BarcodeSettings& settings) {
            QStringList values;
            for (std::int64_t i = 0; i < settings.Count(); ++i) {
                if (settings.Key(i).compare(key, Qt::CaseInsensitive) == 0) values << settings.Value(i);
            }
            return values;
        };
        if (all(before) != all(after)) changed << key;
    }
    return changed;
}

TEST_F(SheetControlsDeclareTest, EverySheetControlChangesOnlyTheKeysItDeclares)
{
    int changedControls = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        for (const QString& item : SheetItems(editor)) {
            SCOPED_TRACE(item.toStdString());
            std::size_t count = 0;
            ActOnSheet(editor, item, [&](SymbologySettingsWindow& sheet) {
                count = Changeable(sheet).size();
                sheet.Cancel();
            });
            for (std::size_t index = 0; index < count; ++index) {
                const BarcodeSettings before = *editor->GetFinishing()->Settings();
                QString name;
                QStringList declared;
                bool changed = false;
                ActOnSheet(editor, item, [&](SymbologySettingsWindow& sheet) {
                    const std::vector<QWidget*> controls = Changeable(sheet);
                    if (index >= controls.size()) {
                        sheet.Cancel();
                        return;
                    }
                    QWidget* control = controls[index];
                    name = control->objectName();
                    declared = SheetKeys::KeysOf(control);
                    changed = Change(control);
                    sheet.Accept();
                });
                clock.Advance(1000);
                if (!changed) continue;
                ++changedControls;
                const BarcodeSettings after = *editor->GetFinishing()->Settings();
                // What a new layer reads from the settings as they stood with the
                // declared entries changed alone: an entry the encoder derives from
                // them (a size fitted to a width) is theirs.
                auto declaredOnly = std::make_shared<BarcodeSettings>(before);
                for (const QString& key : declared) {
                    if (after.HasKey(key)) declaredOnly->SetValue(key, DocumentVerdict::LastValue(after, key));
                }
                ArtisticLayer reread(record.description.newEncoder());
                reread.SetSettings(declaredOnly);
                const std::shared_ptr<BarcodeSettings> derived = reread.Settings();
                for (const QString& key : ChangedKeys(before, after)) {
                    if (derived &&
                        DocumentVerdict::LastValue(*derived, key) == DocumentVerdict::LastValue(after, key) &&
                        !declared.isEmpty()) {
                        continue;
                    }
                    EXPECT_TRUE(declared.contains(key, Qt::CaseInsensitive))
                        << name.toStdString() << " changes " << key.toStdString() << ", which it does not declare ("
                        << declared.join(QStringLiteral(", ")).toStdString() << ")";
                }
                // The next control from the editor's state as it was.
                editor->LoadSettings(std::make_shared<BarcodeSettings>(before));
                clock.Advance(1000);
            }
        }
        editor->close();
    }
    EXPECT_GT(changedControls, 0);
}

} // namespace
