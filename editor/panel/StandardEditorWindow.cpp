#include "editor/panel/StandardEditorWindow.h"

#include "catalogue/Symbology.h"
#include "controls/FilteringDesktopTextField.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <cmath>

using Platform::DesktopLabel;
using Platform::DesktopPopupMenu;
using Platform::DesktopTextField;

namespace {

std::shared_ptr<ArtisticLayer> NewLayer(const EditorPanel::Description& description)
{
    if (!description.newEncoder) {
        throw Platform::NilObjectException(QStringLiteral("No encoder for the editor."));
    }
    return std::make_shared<ArtisticLayer>(description.newEncoder());
}

std::shared_ptr<Zephral::Symbology> CatalogueRecord(const QString& name)
{
    try {
        return Zephral::Symbology::Lookup(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Clears a flag when the scope ends, however it ends.
class ClearOnExit {
public:
    explicit ClearOnExit(bool& flag) : mFlag(flag) { mFlag = true; }
    ~ClearOnExit() { mFlag = false; }
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;

private:
    bool& mFlag;
};

void PlaceAt(Platform::DesktopControl& control, const EditorPanel::Place& place)
{
    control.SetBounds(place.left, place.top, place.width, place.height);
    control.SetLocks(true, true, false, false);
}

// The panel's fixed text colour for the enabled look; a disabled control
// keeps the style's disabled text colour so it reads as disabled.
void SetEnabledTextColor(Platform::DesktopControl& control, QPalette::ColorRole role, const QColor& color)
{
    QWidget* widget = control.Widget();
    const QColor disabled = QApplication::palette(widget).color(QPalette::Disabled, role);
    if (auto* field = dynamic_cast<DesktopTextField*>(&control)) {
        field->SetTextColor(Platform::ColorGroup(color));
    } else if (auto* label = dynamic_cast<DesktopLabel*>(&control)) {
        label->SetTextColor(Platform::ColorGroup(color));
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Disabled, role, disabled);
    widget->setPalette(palette);
}

DesktopLabel* Caption(const QString& text, const EditorPanel::Place& place)
{
    auto* label = new DesktopLabel;
    label->SetText(text);
    label->SetFontName(QStringLiteral("SmallSystem"));
    label->SetBold(true);
    SetEnabledTextColor(*label, QPalette::WindowText, Qt::black);
    PlaceAt(*label, place);
    return label;
}

DesktopTextField* Field(const QString& name, const EditorPanel::Place& place, const QString& mask,
                        const QString& charset = {})
{
    DesktopTextField* field = nullptr;
    if (!charset.isEmpty()) {
        auto* filtering = new Controls::FilteringDesktopTextField;
        filtering->SetCharset(charset);
        field = filtering;
    } else {
        field = new DesktopTextField;
    }
    field->SetName(name);
    PlaceAt(*field, place);
    if (!mask.isEmpty()) {
        field->SetValidationMask(mask);
    }
    field->SetBackgroundColor(Platform::ColorGroup(QColor(Qt::white)));
    SetEnabledTextColor(*field, QPalette::Text, Qt::black);
    return field;
}

void SetTextColorChecked(DesktopTextField* field, bool accepted)
{
    SetEnabledTextColor(*field, QPalette::Text,
                        accepted ? QColor(Qt::black) : QColor(StandardEditorWindow::RejectedTextColor));
}

bool IsLastRow(const DesktopPopupMenu* menu)
{
    return menu->SelectedRowIndex() >= 0 && menu->SelectedRowIndex() == menu->LastRowIndex();
}

} // namespace

StandardEditorWindow::StandardEditorWindow(EditorPanel::Description description,
                                           std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs)
    : SymbologyEditorWindow(NewLayer(description), CatalogueRecord(description.catalogueName),
                            description.toolbarFlags),
      mDescription(std::move(description)),
      mDoNotUpdateSettings(true),
      mLoadFromPrefs(loadFromPrefs),
      mLoadFromSettings(std::move(settings))
{
    mBarcode = GetFinishing()->GetBase();
    AddMenuHandler(QStringLiteral("EditResetSettings"), [this] { return EditResetSettingsAction(); });
}

double StandardEditorWindow::NumberIn(const QString& text)
{
    return Platform::Val(text);
}

DesktopTextField* StandardEditorWindow::ValueField(int index) const
{
    return index >= 0 && index < static_cast<int>(mValueFields.size()) ? mValueFields[index] : nullptr;
}

void StandardEditorWindow::ReplaceEncoder()
{
    std::shared_ptr<ArtisticLayer> layer = NewLayer(mDescription);
    mBarcode = layer->GetBase();
    ReplaceFinishing(std::move(layer));
}

// ---- The form ----

void StandardEditorWindow::CreateControls()
{
    const EditorPanel::Description& d = mDescription;
    SetTitle(d.catalogueName);
    SetType(Types::Document);
    SetContentSize(d.width, d.height);
    SetMinimumSize(d.minimumWidth, d.minimumHeight);
    SetMaximumSize(32000, 32000);
    SetResizeable(true);
    SetDefaultLocation(Locations::MainScreen);
    SetBackgroundColor(Platform::ColorGroup(QColor(Qt::white)));

    std::int64_t tab = 13;
    const auto add = [this, &tab](Platform::DesktopControl* control) {
        control->SetTabIndex(tab++);
        AddControl(control);
    };

    DesktopLabel* content = Caption(d.value.caption, d.value.captionPlace);
    content->SetName(QStringLiteral("LabelTxt"));
    content->SetIndex(0);
    add(content);
    for (const EditorPanel::ValueField& described : d.value.fields) {
        DesktopTextField* field = Field(described.name, described.place, described.mask, described.charset);
        const QString hint = described.hint;
        connect(field, &DesktopTextField::Opening, this, [field, hint] { field->SetHint(hint); });
        connect(field, &DesktopTextField::TextChanged, this, [this] {
            if (mDescription.value.typingTimer) {
                ValueEdited();
            } else {
                UpdateSettings(true);
            }
        });
        mValueFields.push_back(field);
        add(field);
    }
    CreateOwnValueArea();
    for (const EditorPanel::ExtraControl& extra : d.extras) {
        if (extra.kind == EditorPanel::ExtraControl::Kinds::Menu) {
            auto* menu = new DesktopPopupMenu;
            menu->SetName(extra.name);
            PlaceAt(*menu, extra.place);
            for (qsizetype i = 0; i < extra.rows.size(); ++i) {
                menu->AddRow(extra.rows[i], i < extra.tags.size() ? extra.tags[i] : QVariant());
            }
            if (menu->RowCount() > 0) menu->SetSelectedRowIndex(0);
            connect(menu, &DesktopPopupMenu::SelectionChanged, this, [this] { UpdateSettings(true); });
            add(menu);
        } else {
            auto* box = new Platform::DesktopCheckBox;
            box->SetName(extra.name);
            box->SetCaption(extra.caption);
            PlaceAt(*box, extra.place);
            connect(box, &Platform::DesktopCheckBox::ValueChanged, this, [this] { UpdateSettings(true); });
            add(box);
        }
    }

    CreateSizeGroup(d.resolution, QStringLiteral("ResolutionMenu"), QStringLiteral("ResolutionField"),
                    QStringLiteral("ResolutionUnitTxt"), mResolutionMenu, mResolutionField, mResolutionUnit, 1);
    for (const QString& row : d.resolution.rows) {
        mResolutionMenu->AddRow(row);
    }
    mResolutionMenu->AddRow(QStringLiteral("Custom"));
    mResolutionMenu->SetSelectedRowIndex(d.resolution.layoutRow);
    connect(mResolutionMenu, &DesktopPopupMenu::SelectionChanged, this, [this] {
        CustomSwitching(mResolutionMenu, mResolutionField, mResolutionUnit);
        UpdateSettings(true);
    });
    connect(mResolutionField, &DesktopTextField::TextChanged, this, [this] { UpdateSettings(true); });

    auto* separator = new Platform::DesktopSeparator;
    separator->SetName(QStringLiteral("Separator1"));
    PlaceAt(*separator, d.separator);
    add(separator);

    mFactorTxt = Caption(QStringLiteral("Factor"), d.factor.captionPlace);
    mFactorTxt->SetName(QStringLiteral("FactorTxt"));
    add(mFactorTxt);
    CreateSizeGroup(d.factor, QStringLiteral("FactorMenu"), QStringLiteral("FactorField"),
                    QStringLiteral("FactorUnitText"), mFactorMenu, mFactorField, mFactorUnit, -1);
    mFactorField->SetText(d.factor.initialFieldText);
    connect(mFactorMenu, &DesktopPopupMenu::Opening, this, [this] { FactorMenuOpening(); });
    connect(mFactorMenu, &DesktopPopupMenu::SelectionChanged, this, [this] { FactorMenuSelectionChanged(); });
    connect(mFactorField, &DesktopTextField::TextChanged, this, [this] { UpdateSettings(true); });

    if (d.barHeight.rule != EditorPanel::BarHeightGroup::Rules::None) {
        CreateSizeGroup(d.barHeight, QStringLiteral("BarHeightMenu"), QStringLiteral("BarHeightField"),
                        QStringLiteral("BarHeightUnitText"), mBarHeightMenu, mBarHeightField, mBarHeightUnit, 3);
        mBarHeightMenu->AddRows(d.barHeight.rows);
        mBarHeightMenu->SetSelectedRowIndex(0);
        connect(mBarHeightMenu, &DesktopPopupMenu::SelectionChanged, this, [this] {
            CustomSwitching(mBarHeightMenu, mBarHeightField, mBarHeightUnit);
            UpdateSettings(true);
        });
        connect(mBarHeightField, &DesktopTextField::TextChanged, this, [this] { UpdateSettings(true); });
    }

    ZephralPreview::ZephralPreview* preview = NewPreview();
    preview->SetName(QStringLiteral("Preview"));
    preview->SetBounds(d.preview.left, d.preview.top, d.preview.width, d.preview.height);
    preview->SetLocks(true, true, true, true);
    preview->SetAllowFocus(false);
    preview->SetTabIndex(31);
    AddControl(preview);
}

ZephralPreview::ZephralPreview* StandardEditorWindow::NewPreview()
{
    return new ZephralPreview::ZephralPreviewEditor;
}

void StandardEditorWindow::CreateSizeGroup(const EditorPanel::SizeGroup& group, const QString& menuName,
                                           const QString& fieldName, const QString& unitName,
                                           DesktopPopupMenu*& menu, DesktopTextField*& field, DesktopLabel*& unit,
                                           int labelIndex)
{
    std::int64_t tab = 13 + ControlCount();
    if (labelIndex >= 0) {
        DesktopLabel* caption = Caption(group.caption, group.captionPlace);
        caption->SetName(QStringLiteral("LabelTxt"));
        caption->SetIndex(labelIndex);
        caption->SetTabIndex(tab++);
        AddControl(caption);
    }
    menu = new DesktopPopupMenu;
    menu->SetName(menuName);
    PlaceAt(*menu, group.menu);
    menu->SetTabIndex(tab++);
    AddControl(menu);
    field = Field(fieldName, group.field, group.fieldMask);
    field->SetEnabled(false);
    field->SetTabIndex(tab++);
    AddControl(field);
    unit = new DesktopLabel;
    unit->SetName(unitName);
    unit->SetText(group.unitText);
    SetEnabledTextColor(*unit, QPalette::WindowText, Qt::black);
    PlaceAt(*unit, group.unit);
    unit->SetEnabled(false);
    unit->SetTabIndex(tab++);
    AddControl(unit);
}

// ---- Handlers ----

void StandardEditorWindow::CustomSwitching(DesktopPopupMenu* menu, DesktopTextField* field, DesktopLabel* unit)
{
    const bool custom = IsLastRow(menu);
    field->SetEnabled(custom);
    if (custom) {
        field->SetFocus();
        field->SelectAll();
    } else {
        field->SetSelectionStart(field->Text().size());
        field->SetSelectionLength(0);
    }
    unit->SetEnabled(custom);
}

void StandardEditorWindow::FactorMenuOpening()
{
    const EditorPanel::FactorGroup& factor = mDescription.factor;
    for (int p = factor.firstPercent; p <= factor.lastPercent; p += 5) {
        mFactorMenu->AddRow(QString::number(p) + QLatin1Char('%'));
    }
    mFactorMenu->AddRow(QStringLiteral("Custom"));
    const int row = factor.openingRow >= 0 ? factor.openingRow : static_cast<int>(mFactorMenu->LastRowIndex()) - 1;
    mFactorMenu->SetSelectedRowIndex(row);
}

QString StandardEditorWindow::FactorRowWidthText(int row) const
{
    return Platform::Format(NumberIn(mFactorMenu->RowTextAt(row)) / 100.0 * mDescription.factor.base,
                            QStringLiteral("#.0000"));
}

void StandardEditorWindow::FactorMenuSelectionChanged()
{
    const bool custom = IsLastRow(mFactorMenu);
    mFactorField->SetEnabled(custom);
    if (custom) {
        mFactorTxt->SetText(QStringLiteral("Narrowest Bar Width (") +
                            Platform::Format(mDescription.factor.captionMinimum, QStringLiteral("0.0##")) +
                            QStringLiteral(" - ") +
                            Platform::Format(mDescription.factor.captionMaximum, QStringLiteral("0.0##")) +
                            QStringLiteral(")"));
        mFactorField->SetFocus();
        mFactorField->SelectAll();
    } else {
        mFactorTxt->SetText(QStringLiteral("Factor"));
        mFactorField->SetSelectionStart(mFactorField->Text().size());
        mFactorField->SetSelectionLength(0);
    }
    mFactorUnit->SetEnabled(custom);
    const std::int64_t row = mFactorMenu->SelectedRowIndex();
    if (row >= 0 && row != mFactorMenu->LastRowIndex()) {
        mFactorField->SetText(FactorRowWidthText(static_cast<int>(row)));
    }
    UpdateSettings(true);
}

void StandardEditorWindow::ValueChanged()
{
    UpdateSettings(true);
}

// ---- Applying the panel ----

void StandardEditorWindow::UpdateSettings(bool updatePreview)
{
    if (!mBarcode || mDoNotUpdateSettings) {
        return;
    }
    BarcodeBase& encoder = *mBarcode;
    ApplyOwnValueArea(encoder);
    if (mDescription.value.apply && !mValueFields.empty()) {
        QStringList texts;
        for (const DesktopTextField* field : mValueFields) {
            texts << field->Text();
        }
        mDescription.value.apply(encoder, texts);
    }
    for (const EditorPanel::ExtraControl& extra : mDescription.extras) {
        ApplyExtra(extra, encoder);
    }

    const double dpi = IsLastRow(mResolutionMenu) ? NumberIn(mResolutionField->Text())
                                                  : NumberIn(mResolutionMenu->SelectedRowText());
    encoder.SetDPI(static_cast<std::int64_t>(std::trunc(std::isfinite(dpi) ? dpi : 0)));

    const bool customX = IsLastRow(mFactorMenu);
    const double x = customX ? NumberIn(mFactorField->Text())
                             : NumberIn(mFactorMenu->SelectedRowText()) / 100.0 * mDescription.factor.base;
    encoder.SetXDimension(x);
    SetTextColorChecked(mFactorField, !customX || encoder.XDimension() == x);

    if (mBarHeightMenu) {
        const bool customHeight = mBarHeightMenu->SelectedRowIndex() != 0;
        const double height = customHeight ? NumberIn(mBarHeightField->Text()) : 0.0;
        encoder.SetBarHeight(height);
        SetTextColorChecked(mBarHeightField, !customHeight || encoder.BarHeight() == height);
    }
    if (updatePreview) {
        UpdatePreview(false);
    }
}

void StandardEditorWindow::ApplyExtra(const EditorPanel::ExtraControl& extra, BarcodeBase& encoder)
{
    if (!extra.apply) return;
    if (extra.kind == EditorPanel::ExtraControl::Kinds::Menu) {
        if (auto* menu = Control<DesktopPopupMenu>(extra.name); menu && menu->SelectedRowIndex() >= 0) {
            extra.apply(encoder, menu->RowTagAt(menu->SelectedRowIndex()));
        }
    } else if (auto* box = Control<Platform::DesktopCheckBox>(extra.name)) {
        extra.apply(encoder, box->Value());
    }
}

void StandardEditorWindow::LoadExtra(const EditorPanel::ExtraControl& extra, BarcodeBase& encoder)
{
    if (!extra.load) return;
    const QVariant value = extra.load(encoder);
    if (extra.kind == EditorPanel::ExtraControl::Kinds::Menu) {
        if (auto* menu = Control<DesktopPopupMenu>(extra.name)) {
            for (std::int64_t i = 0; i < menu->RowCount(); ++i) {
                if (menu->RowTagAt(i) == value) {
                    menu->SetSelectedRowIndex(i);
                    break;
                }
            }
        }
    } else if (auto* box = Control<Platform::DesktopCheckBox>(extra.name)) {
        box->SetValue(value.toBool());
    }
}

// ---- Settings ----

void StandardEditorWindow::LoadSettings(const std::shared_ptr<BarcodeSettings>& settings)
{
    if (!settings) {
        return;
    }
    const ClearOnExit loading(mDoNotUpdateSettings);
    ReplaceEncoder();
    GetFinishing()->SetSettings(settings);
    BarcodeBase& encoder = *mBarcode;

    if (mDescription.value.load) {
        const QStringList texts = mDescription.value.load(encoder);
        for (std::size_t i = 0; i < mValueFields.size(); ++i) {
            mValueFields[i]->SetText(static_cast<qsizetype>(i) < texts.size() ? texts[i] : QString());
        }
    }
    LoadOwnValueArea(encoder);
    for (const EditorPanel::ExtraControl& extra : mDescription.extras) {
        LoadExtra(extra, encoder);
    }

    const std::int64_t dpi = encoder.DPI();
    bool matched = false;
    for (std::int64_t row = 0; row < mResolutionMenu->LastRowIndex(); ++row) {
        if (NumberIn(mResolutionMenu->RowTextAt(row)) == static_cast<double>(dpi)) {
            mResolutionMenu->SetSelectedRowIndex(row);
            matched = true;
        }
    }
    if (!matched && dpi > 0) {
        mResolutionMenu->SetSelectedRowIndex(mResolutionMenu->LastRowIndex());
        mResolutionField->SetText(QString::number(dpi));
    }

    const QString width = Platform::Format(encoder.XDimension(), QStringLiteral("#.0000"));
    matched = false;
    for (std::int64_t row = 0; row < mFactorMenu->RowCount(); ++row) {
        if (FactorRowWidthText(static_cast<int>(row)) == width) {
            mFactorMenu->SetSelectedRowIndex(row);
            matched = true;
        }
    }
    if (!matched && NumberIn(width) > 0) {
        mFactorMenu->SetSelectedRowIndex(mFactorMenu->LastRowIndex());
        mFactorField->SetText(width);
    }

    if (mBarHeightMenu) {
        const double height = encoder.BarHeight();
        if (height <= 0) {
            mBarHeightMenu->SetSelectedRowIndex(0);
        } else {
            mBarHeightMenu->SetSelectedRowIndex(mBarHeightMenu->LastRowIndex());
            mBarHeightField->SetText(Platform::Format(height, QStringLiteral("#.000")));
        }
    }
}

void StandardEditorWindow::SaveSettings()
{
    try {
        const std::shared_ptr<Defaults::IDefaults> store = Preferences::Prefs();
        if (!store || !GetFinishing() || mDescription.preferenceKey.isEmpty()) {
            return;
        }
        const std::shared_ptr<BarcodeSettings> settings = GetFinishing()->Settings();
        if (!settings) {
            return;
        }
        store->SetStringValue(mDescription.preferenceKey, QString::fromLatin1(settings->ToBase64()));
        Preferences::Save();
    } catch (const std::exception&) {
        // The defaults stored before stay.
    }
}

void StandardEditorWindow::EditorOpening()
{
    try {
        if (mLoadFromSettings) {
            LoadSettings(mLoadFromSettings);
        } else if (mLoadFromPrefs && !mDescription.preferenceKey.isEmpty()) {
            if (const std::shared_ptr<Defaults::IDefaults> store = Preferences::Prefs()) {
                LoadSettings(
                    BarcodeSettings::FromBase64(store->StringValue(mDescription.preferenceKey).toLatin1()));
            }
        }
    } catch (const std::exception&) {
        // The panel keeps what it shows, and the window stays usable.
    }
    mDoNotUpdateSettings = false;
    UpdateSettings(true);
    if (DesktopTextField* field = ValueField()) {
        field->SelectAll();
        field->SetFocus();
    }
}

bool StandardEditorWindow::EditorCancelClosing(bool)
{
    SaveSettings();
    return false;
}

// ---- Reset ----

bool StandardEditorWindow::RunResetStep(const EditorPanel::ResetStep& step)
{
    QObject* control = ControlObject(step.control);
    if (auto* menu = dynamic_cast<DesktopPopupMenu*>(control)) {
        if (step.row >= 0 && step.row < menu->RowCount()) {
            menu->SetSelectedRowIndex(step.row);
        }
        return true;
    }
    if (auto* field = dynamic_cast<DesktopTextField*>(control)) {
        field->SetText(step.text);
        return true;
    }
    return false;
}

bool StandardEditorWindow::EditResetSettingsAction()
{
    ReplaceEncoder();
    {
        const ClearOnExit resetting(mDoNotUpdateSettings);
        for (const EditorPanel::ResetStep& step : mDescription.reset) {
            RunResetStep(step);
        }
    }
    UpdateSettings(true);
    return false;
}

// ---- File name and batch ----

QString StandardEditorWindow::GetSuggestedFileName()
{
    if (!mBarcode || !mDescription.suggestedFileName) {
        return {};
    }
    return mDescription.suggestedFileName(*mBarcode);
}

void StandardEditorWindow::VantrelRequest(const QString& folder, const QString& fileName, const QString& format,
                                          const EditorBatch::Entry* entry)
{
    if (!HasVantrelButton() || !entry || !mBarcode) {
        return;
    }
    if (!VantrelTask()) {
        throw Platform::NilObjectException(QStringLiteral("No batch generator."));
    }
    const std::shared_ptr<BarcodeBase> encoder = mBarcode;
    const QStringList kept = mDescription.batchKeep ? mDescription.batchKeep(*encoder) : QStringList();
    // The editor's own texts come back on every path, a failed row included.
    struct Restore {
        const EditorPanel::Description& description;
        BarcodeBase& encoder;
        const QStringList& kept;
        ~Restore()
        {
            if (description.batchRestore) {
                try {
                    description.batchRestore(encoder, kept);
                } catch (...) {
                }
            }
        }
    } restore{mDescription, *encoder, kept};
    if (mDescription.batchApply) {
        mDescription.batchApply(*encoder, *entry);
    }
    VantrelTask()->WriteFile(GetFinishing(), folder, fileName, format);
}
