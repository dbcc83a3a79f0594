#include "editor/panel/StandardEditorWindow.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/BatchRowJudgement.h"
#include "editor/panel/BatchRowFile.h"

#include "catalogue/Symbology.h"
#include "controls/FilteringDesktopTextField.h"
#include "editor/EditorToolbar.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "engine/ArtisticLayer.h"
#include "engine/ArtisticTextObject.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsBlock.h"
#include "engine/SettingsText.h"
#include "engine/ValueCalculations.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "output/BarcodeOutput.h"
#include "platform/Errors.h"
#include "platform/FlagScope.h"
#include "platform/Numbers.h"
#include "platform/Timer.h"
#include "platform/UserDefaultsStore.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Dialogs.h"
#include "settings/Preferences.h"
#include "symbologies/common/ElementStringSettings.h"
#include "symbologies/common/LinearText.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

using Platform::DesktopLabel;
using Platform::DesktopPopupMenu;
using Platform::DesktopTextField;
using Kinds = EditorPanel::Control::Kinds;

namespace {

// Applies the panel with a preview. A field that loading or Reset filled has
// armed the value timer; this apply is the one it would run.
void ApplyPanelOnce(StandardEditorWindow& window)
{
    if (window.ValueChangePending()) {
        window.ApplyPendingValue();
    } else {
        window.UpdateSettings(true);
    }
}

std::shared_ptr<ArtisticLayer> NewLayer(const EditorPanel::Description& description)
{
    if (!description.newEncoder) {
        throw Platform::NilObjectException(QStringLiteral("No encoder for the editor."));
    }
    return std::make_shared<ArtisticLayer>(description.newEncoder());
}

// What a new editor of the description holds: its encoder's settings with
// the entries the editor writes itself; null without an encoder.
std::shared_ptr<BarcodeSettings> FreshSettings(const EditorPanel::Description& description)
{
    const std::shared_ptr<BarcodeBase> made = description.newEncoder ? description.newEncoder() : nullptr;
    std::shared_ptr<BarcodeSettings> fresh = made ? made->SymbSettings() : nullptr;
    if (!fresh) return nullptr;
    for (const EditorPanel::Description::EditorEntry& entry : description.editorEntries) {
        fresh->SetValue(entry.key, entry.value);
    }
    return fresh;
}

// Whether a batch file of the format is a picture: a PNG, TIFF or BMP.
bool PictureFormat(const QString& format)
{
    for (const char* picture : {"PNG", "TIFF", "TIF", "BMP"}) {
        if (SettingsText::SameKey(format, QString::fromLatin1(picture))) return true;
    }
    return false;
}

// Why no picture file of the document can be written whatever its rows, in
// the writers' words: the document's own picture, as the tool judges it, is
// past their limit (or its DPI below one), and so is the least any row's
// can be (its value as a new encoder holds it, its text's band as short as
// any text's); nullopt where a row may make one.
std::optional<QString> PictureFaultWhateverRows(const EditorPanel::Description& description,
                                                const std::shared_ptr<BarcodeSettings>& document)
{
    if (!document || !description.newEncoder) return std::nullopt;
    const auto fault = [&](const std::shared_ptr<BarcodeSettings>& settings) -> std::optional<QString> {
        try {
            const std::shared_ptr<ArtisticLayer> layer = NewLayer(description);
            layer->SetSettings(settings);
            return BarcodeOutput::PictureFault(*layer);
        } catch (const Platform::RuntimeException&) {
            // Judged row by row.
            return std::nullopt;
        }
    };
    const std::optional<QString> own = fault(document);
    if (!own) return std::nullopt;
    auto without = std::make_shared<BarcodeSettings>();
    for (std::int64_t i = 0; i < document->Count(); ++i) {
        if (!EditorBatch::RowReplaces(document->Key(i))) without->Add(document->Key(i), document->Value(i));
    }
    const LinearText::LeastBand least;
    if (!fault(without)) return std::nullopt;
    return own;
}

// Whether the judgement of a row's settings names an entry holding the
// row's own value or add-on, which the row, not the document, is refused for.
bool NamesRowsValue(const BarcodeSettings& written, const DocumentVerdict::Judgement& judged, const QStringList& row)
{
    if (judged.index < 0 || judged.index >= written.Count()) return false;
    if (!EditorBatch::RowReplaces(written.Key(judged.index))) return false;
    const QString& value = written.Value(judged.index);
    return !value.isEmpty() && row.contains(value);
}

// What a new editor of the description holds with its empty value written
// (FreshSettings and the value's elements); null where its encoder holds
// what that value writes.
std::shared_ptr<BarcodeSettings> FreshValued(const EditorPanel::Description& description)
{
    if (!description.emptyValue || !description.newEncoder) return nullptr;
    const std::shared_ptr<BarcodeBase> made = description.newEncoder();
    if (!made) return nullptr;
    description.emptyValue(*made);
    std::shared_ptr<BarcodeSettings> fresh = made->SymbSettings();
    if (!fresh) return nullptr;
    for (const EditorPanel::Description::EditorEntry& entry : description.editorEntries) {
        fresh->SetValue(entry.key, entry.value);
    }
    return fresh;
}

// The settings less the entries of the editor's own keys, which are read
// back from the stored defaults but are no entries of the document.
std::shared_ptr<BarcodeSettings> WithoutEditorKeys(const EditorPanel::Description& description,
                                                   const std::shared_ptr<BarcodeSettings>& settings)
{
    if (description.editorKeys.isEmpty() || !settings) return settings;
    auto document = std::make_shared<BarcodeSettings>(*settings);
    for (const QString& key : description.editorKeys) document->Remove(key);
    return document;
}

// The document settings read with the entries of the editor's own keys that
// own holds (the stored defaults, or what the panel would store), for the
// description's loading hooks alone.
std::shared_ptr<BarcodeSettings> WithEditorEntries(const EditorPanel::Description& description,
                                                   const std::shared_ptr<BarcodeSettings>& document,
                                                   const BarcodeSettings* own)
{
    if (!own || description.editorKeys.isEmpty() || !document) return document;
    auto read = std::make_shared<BarcodeSettings>(*document);
    for (std::int64_t i = 0; i < own->Count(); ++i) {
        if (description.editorKeys.contains(own->Key(i), Qt::CaseInsensitive)) read->Add(own->Key(i), own->Value(i));
    }
    return read;
}

// Whether a document of the editor holds an entry of the key: one the render
// tool reads (the encoder's keys, the artwork layer's) or a control of the
// panel declares, never one of the editor's own keys.
bool DocumentKey(const EditorPanel::Description& description, const QStringList& readKeys, const QString& key)
{
    if (description.editorKeys.contains(key, Qt::CaseInsensitive)) return false;
    // The entries that choose the encoder are the tool's too.
    if (SettingsText::SameKey(key, QStringLiteral("Library")) ||
        SettingsText::SameKey(key, QStringLiteral("Symbology")) || readKeys.contains(key, Qt::CaseInsensitive) ||
        description.PanelKeys().contains(key, Qt::CaseInsensitive)) {
        return true;
    }
    const auto& layerKeys = ArtisticLayer::Keys();
    return std::any_of(layerKeys.begin(), layerKeys.end(),
                       [&](const ArtisticLayer::Key& layer) { return SettingsText::SameKey(layer.key, key); });
}

// Whether the settings hold an entry of one of the editor's own keys.
bool HoldsEditorEntry(const EditorPanel::Description& description, const BarcodeSettings& settings)
{
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (description.editorKeys.contains(settings.Key(i), Qt::CaseInsensitive)) return true;
    }
    return false;
}

std::shared_ptr<Zephral::Symbology> CatalogueRecord(const QString& name)
{
    try {
        return Zephral::Symbology::Lookup(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void PlaceAt(Platform::DesktopControl& control, const EditorPanel::Place& place,
             const EditorPanel::Anchors& anchors = {})
{
    control.SetBounds(place.left, place.top, place.width, place.height);
    control.SetLocks(anchors.left, anchors.top, anchors.right, anchors.bottom);
}

// The panel's text colour for the enabled look: fixed in the light
// appearance, the palette's in the dark one; a disabled control keeps the
// style's disabled text colour so it reads as disabled.
void SetEnabledTextColor(Platform::DesktopControl& control, QPalette::ColorRole role, const Platform::ColorGroup& color)
{
    QWidget* widget = control.Widget();
    const QColor disabled = QApplication::palette(widget).color(QPalette::Disabled, role);
    if (auto* field = dynamic_cast<DesktopTextField*>(&control)) {
        field->SetTextColor(color);
    } else if (auto* label = dynamic_cast<DesktopLabel*>(&control)) {
        label->SetTextColor(color);
    } else if (auto* area = dynamic_cast<Platform::DesktopTextArea*>(&control)) {
        area->SetTextColor(color);
    } else if (auto* box = dynamic_cast<Platform::DesktopCheckBox*>(&control)) {
        box->SetTextColor(color);
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Disabled, role, disabled);
    widget->setPalette(palette);
}

void SetEnabledTextColor(Platform::DesktopControl& control, QPalette::ColorRole role, const QColor& light)
{
    SetEnabledTextColor(control, role, Platform::ColorGroup::LightOr(light, role));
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
                        const QString& charset = {}, const EditorPanel::Anchors& anchors = {})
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
    PlaceAt(*field, place, anchors);
    if (!mask.isEmpty()) {
        field->SetValidationMask(mask);
    }
    field->SetBackgroundColor(Platform::ColorGroup::LightOr(QColor(Qt::white), QPalette::Base));
    SetEnabledTextColor(*field, QPalette::Text, Qt::black);
    return field;
}

// Set on a field while it shows a refused entry as written.
constexpr const char* kShowsRefused = "tessalyShowsRefused";

void SetTextColorChecked(DesktopTextField* field, bool accepted)
{
    SetEnabledTextColor(*field, QPalette::Text,
                        accepted && !field->property(kShowsRefused).toBool()
                            ? Platform::ColorGroup::LightOr(QColor(Qt::black), QPalette::Text)
                            : StandardEditorWindow::RejectedTextColors());
}

// A refused entry as written in the field, in the rejected colour until the field's text changes.
void ShowRefusedText(DesktopTextField* field, const QString& written)
{
    field->ShowText(written);
    field->setProperty(kShowsRefused, true);
    SetTextColorChecked(field, false);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(field, &DesktopTextField::TextChanged, field, [field, connection] {
        QObject::disconnect(*connection);
        field->setProperty(kShowsRefused, QVariant());
        SetTextColorChecked(field, true);
    });
}

bool IsLastRow(const DesktopPopupMenu* menu)
{
    return menu && menu->SelectedRowIndex() >= 0 && menu->SelectedRowIndex() == menu->LastRowIndex();
}

bool Delayed(const EditorPanel::Control& control)
{
    switch (control.timing) {
    case EditorPanel::Control::Timings::Delayed: return true;
    case EditorPanel::Control::Timings::AtOnce: return false;
    case EditorPanel::Control::Timings::Default: break;
    }
    return control.kind == Kinds::Field || control.kind == Kinds::TextArea;
}

// The number formatted with the pattern or, where that reads back as another
// number, with as few more digits as give it back exactly: a custom field
// shows a loaded size as the document wrote it, every digit kept.
QString WholeNumberText(double value, const QString& pattern)
{
    const auto reads = [value](const QString& text) { return Platform::Val(text) == value; };
    const QString text = Platform::Format(value, pattern);
    if (reads(text)) return text;
    for (int digits = 1; digits < 17; ++digits) {
        const QString whole = QString::number(value, 'f', digits);
        if (reads(whole)) return whole;
    }
    return QString::number(value, 'g', 17);
}

// Marks a document's row spelled as one of its menu's own rows.
const QString kAsWritten = QStringLiteral(" (as written)");
// The name of the custom field beside a panel menu, on the menu.
const char* const kCustomFieldProperty = "customField";

QString Describe(const QString& control)
{
    return QStringLiteral("The panel has no control \"") + control + QStringLiteral("\" of that kind.");
}

} // namespace

// ---- Reading the panel ----

class StandardEditorWindow::ControlValues : public EditorPanel::Values {
public:
    explicit ControlValues(const StandardEditorWindow& window) : mWindow(window) {}

    QString Text(const QString& control) const override
    {
        QObject* object = Object(control);
        if (auto* field = dynamic_cast<DesktopTextField*>(object)) return field->Text();
        if (auto* area = dynamic_cast<Platform::DesktopTextArea*>(object)) return area->Text();
        if (auto* gs1 = dynamic_cast<GS1ElementStringTextAreaDesktopControl*>(object)) return gs1->Text();
        throw Platform::KeyNotFoundException(Describe(control));
    }
    int Row(const QString& control) const override { return static_cast<int>(Menu(control).SelectedRowIndex()); }
    QVariant Tag(const QString& control) const override
    {
        const DesktopPopupMenu& menu = Menu(control);
        return menu.SelectedRowIndex() >= 0 ? menu.RowTagAt(menu.SelectedRowIndex()) : QVariant();
    }
    QString RowText(const QString& control) const override { return Menu(control).SelectedRowText(); }
    bool Checked(const QString& control) const override
    {
        if (auto* box = dynamic_cast<Platform::DesktopCheckBox*>(Object(control))) return box->Value();
        throw Platform::KeyNotFoundException(Describe(control));
    }
    EditorPanel::ElementList Elements(const QString& control) const override
    {
        QObject* object = Object(control);
        if (auto* list = dynamic_cast<GS1ElementStringListControl*>(object)) return list->Elements();
        if (auto* area = dynamic_cast<GS1ElementStringTextAreaDesktopControl*>(object)) return area->Elements(false);
        throw Platform::KeyNotFoundException(Describe(control));
    }
    bool ElementIntent(const QString& control) const override
    {
        if (auto* area = dynamic_cast<GS1ElementStringTextAreaDesktopControl*>(Object(control))) {
            return area->ElementStringIntent();
        }
        throw Platform::KeyNotFoundException(Describe(control));
    }
    Platform::DesktopControl* Widget(const QString& control) const override
    {
        const Found* found = Lookup(control);
        return found ? found->control : nullptr;
    }

private:
    struct Found {
        QPointer<QObject> object;
        Platform::DesktopControl* control = nullptr;
    };
    // The control of that name, looked up once with its cast across to the
    // control: a batch check reads the panel for every row. Found again
    // should it be gone or renamed.
    const Found* Lookup(const QString& control) const
    {
        const auto found = mFound.constFind(control);
        if (found != mFound.cend() && found->object &&
            found->object->objectName().compare(control, Qt::CaseInsensitive) == 0) {
            return &*found;
        }
        QObject* object = mWindow.ControlObject(control);
        // A control inside one of the panel's (an element-string area's input-type menu).
        if (!object) object = mWindow.findChild<DesktopPopupMenu*>(control);
        if (!object) {
            mFound.remove(control);
            return nullptr;
        }
        return &*mFound.insert(control, Found{object, Platform::AsControl(object)});
    }
    QObject* Object(const QString& control) const
    {
        const Found* found = Lookup(control);
        return found ? found->object.data() : nullptr;
    }
    const DesktopPopupMenu& Menu(const QString& control) const
    {
        if (auto* menu = dynamic_cast<DesktopPopupMenu*>(Object(control))) return *menu;
        throw Platform::KeyNotFoundException(Describe(control));
    }

    const StandardEditorWindow& mWindow;
    mutable QHash<QString, Found> mFound;
};

StandardEditorWindow::StandardEditorWindow(EditorPanel::Description description,
                                           std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs,
                                           std::int64_t contentKind)
    : SymbologyEditorWindow(NewLayer(description), CatalogueRecord(description.catalogueName),
                            description.toolbarFlags),
      mDescription(std::move(description)), mDoNotUpdateSettings(true), mLoadFromPrefs(loadFromPrefs),
      mLoadFromSettings(std::move(settings)), mContentKind(contentKind), mValues(std::make_unique<ControlValues>(*this))
{
    mBarcode = GetFinishing()->GetBase();
    // Every row put in meets first the rules that Generate asks of it; what
    // the encoder carries beside the value is then made from the value it draws.
    if (mDescription.batchApply) {
        mDescription.batchApply = [refuse = mDescription.batchRefuse, apply = std::move(mDescription.batchApply)](
                                      BarcodeBase& encoder, const EditorBatch::Entry& entry,
                                      const EditorPanel::Values& values) {
            if (refuse) refuse(entry, values);
            apply(encoder, entry, values);
            encoder.CarryDrawnValue();
        };
    }
    AddMenuHandler(QStringLiteral("EditResetSettings"), [this] { return EditResetSettingsAction(); });
    if (mDescription.redrawOnActivation) {
        connect(this, &DesktopWindow::Deactivated, this, &StandardEditorWindow::RedrawLater);
    }
}

void StandardEditorWindow::EditorActivated()
{
    // After the View menu serves this window.
    if (mDescription.redrawOnActivation) {
        RedrawLater();
    }
}

void StandardEditorWindow::RedrawLater()
{
    // An opaque child is not repainted with its parent: each widget is asked.
    update();
    for (QWidget* child : findChildren<QWidget*>()) {
        child->update();
    }
}

StandardEditorWindow::~StandardEditorWindow() = default;

const EditorPanel::Values& StandardEditorWindow::PanelValues() const
{
    return *mValues;
}

double StandardEditorWindow::NumberIn(const QString& text)
{
    return Platform::Val(text);
}

DesktopTextField* StandardEditorWindow::ValueField(int index) const
{
    for (const Built& built : mControls) {
        if (auto* field = dynamic_cast<DesktopTextField*>(built.control)) {
            if (index-- == 0) return field;
        }
    }
    return nullptr;
}

void StandardEditorWindow::ReplaceEncoder()
{
    std::shared_ptr<ArtisticLayer> layer = NewLayer(mDescription);
    mBarcode = layer->GetBase();
    mChosenAdjustment.reset();
    ReplaceFinishing(std::move(layer));
}

// ---- The form ----

void StandardEditorWindow::CreateControls()
{
    const EditorPanel::Description& d = mDescription;
    SetTitle(d.title.isEmpty() ? d.catalogueName : d.title);
    SetType(Types::Document);
    SetContentSize(d.width, d.height);
    SetMinimumSize(d.minimumWidth, d.minimumHeight);
    SetMaximumSize(32000, 32000);
    SetResizeable(true);
    SetDefaultLocation(Locations::MainScreen);
    SetBackgroundColor(Platform::ColorGroup::LightOr(QColor(Qt::white), QPalette::Window));

    std::int64_t tab = d.firstTab;
    const auto add = [this, &tab](Platform::DesktopControl* control) {
        control->SetTabIndex(tab++);
        AddControl(control);
    };

    if (!d.valueCaption.isEmpty()) {
        DesktopLabel* content = Caption(d.valueCaption, d.valueCaptionPlace);
        if (d.valueCaptionName.isEmpty()) {
            content->SetName(QStringLiteral("LabelTxt"));
            content->SetIndex(0);
        } else {
            content->SetName(d.valueCaptionName);
        }
        content->SetTabIndex(d.valueCaptionTab >= 0 ? d.valueCaptionTab : tab);
        ++tab;
        AddControl(content);
    }
    for (const EditorPanel::Control& described : d.controls) {
        CreateValueControl(described, tab);
    }
    mApplyOrder = mControls;
    std::stable_sort(mApplyOrder.begin(), mApplyOrder.end(), [](const Built& a, const Built& b) {
        return a.description->applyOrder < b.description->applyOrder;
    });
    CreateOwnValueArea();

    if (d.resolution.present) {
        CreateSizeGroup(d.resolution, QStringLiteral("ResolutionMenu"), QStringLiteral("ResolutionField"),
                        QStringLiteral("ResolutionUnitTxt"), mResolutionMenu, mResolutionField, mResolutionUnit,
                        d.resolution.captionIndex >= 0 ? d.resolution.captionIndex : 1, tab);
        for (const QString& row : d.resolution.rows) {
            mResolutionMenu->AddRow(row);
        }
        if (HasCustomResolution()) {
            mResolutionMenu->AddRow(QStringLiteral("Custom"));
        }
        if (d.resolution.layoutRow >= 0 && d.resolution.layoutRow < mResolutionMenu->RowCount()) {
            mResolutionMenu->SetSelectedRowIndex(d.resolution.layoutRow);
        }
        connect(mResolutionMenu, &DesktopPopupMenu::SelectionChanged, this, [this] {
            if (HasCustomResolution()) {
                CustomSwitching(mResolutionMenu, mResolutionField, mResolutionUnit);
            }
            UpdateSettings(true);
        });
        if (mResolutionField) {
            connect(mResolutionField, &DesktopTextField::TextChanged, this, [this] { UpdateSettings(true); });
        }
    }

    if (d.separator.width > 0) {
        auto* separator = new Platform::DesktopSeparator;
        separator->SetName(QStringLiteral("Separator1"));
        PlaceAt(*separator, d.separator, d.separatorAnchors);
        if (d.separatorTab >= 0) {
            separator->SetTabIndex(d.separatorTab);
            tab = std::max<std::int64_t>(tab, d.separatorTab + 1);
        } else {
            separator->SetTabIndex(tab++);
        }
        AddControl(separator);
    }

    if (d.factor.present) {
        if (d.factor.tabIndex >= 0) {
            tab = d.factor.tabIndex;
        }
        mFactorTxt = Caption(d.factor.menuCaption, d.factor.captionPlace);
        PlaceAt(*mFactorTxt, d.factor.captionPlace, d.factor.anchors);
        if (d.factor.captionIndex >= 0) {
            mFactorTxt->SetName(d.factor.captionName);
            mFactorTxt->SetIndex(d.factor.captionIndex);
        } else {
            mFactorTxt->SetName(QStringLiteral("FactorTxt"));
        }
        add(mFactorTxt);
        EditorPanel::FactorGroup group = d.factor;
        group.tabIndex = -1;
        CreateSizeGroup(group, QStringLiteral("FactorMenu"), QStringLiteral("FactorField"),
                        QStringLiteral("FactorUnitText"), mFactorMenu, mFactorField, mFactorUnit, -1, tab);
        if (mFactorField) {
            mFactorField->SetText(d.factor.initialFieldText);
            connect(mFactorField, &DesktopTextField::TextChanged, this, [this] { UpdateSettings(true); });
        }
        connect(mFactorMenu, &DesktopPopupMenu::Opening, this, [this] { FactorMenuOpening(); });
        connect(mFactorMenu, &DesktopPopupMenu::SelectionChanged, this, [this] { FactorMenuSelectionChanged(); });
    }

    if (d.barHeight.present) {
        CreateSizeGroup(d.barHeight, QStringLiteral("BarHeightMenu"), QStringLiteral("BarHeightField"),
                        QStringLiteral("BarHeightUnitText"), mBarHeightMenu, mBarHeightField, mBarHeightUnit,
                        d.barHeight.captionIndex >= 0 ? d.barHeight.captionIndex : 3, tab);
        if (d.barHeight.rule == EditorPanel::BarHeightGroup::Rules::CountedInX) {
            mBarHeightMenu->AddRow(QStringLiteral("Auto"));
            for (int n = d.barHeight.countedFirst; n <= d.barHeight.countedLast; ++n) {
                mBarHeightMenu->AddRow(QString::number(n) + QLatin1Char('X'));
            }
            if (mBarHeightField) {
                mBarHeightMenu->AddRow(QStringLiteral("Custom"));
            }
        } else {
            mBarHeightMenu->AddRows(d.barHeight.rows);
        }
        mBarHeightMenu->SetSelectedRowIndex(0);
        connect(mBarHeightMenu, &DesktopPopupMenu::SelectionChanged, this, [this] {
            if (mBarHeightField) {
                CustomSwitching(mBarHeightMenu, mBarHeightField, mBarHeightUnit);
            }
            UpdateSettings(true);
        });
        if (mBarHeightField) {
            connect(mBarHeightField, &DesktopTextField::TextChanged, this, [this] { UpdateSettings(true); });
        }
    }

    ZephralPreview::ZephralPreview* preview = NewPreview();
    preview->SetName(QStringLiteral("Preview"));
    preview->SetBounds(d.preview.left, d.preview.top, d.preview.width, d.preview.height);
    preview->SetLocks(true, true, true, true);
    preview->SetAllowFocus(false);
    preview->SetShowDimensions(true);
    preview->SetShowScale(true);
    preview->SetTabIndex(d.previewTab);
    AddControl(preview);

    // Each menu of the panel carries the keys it shows and writes, and its custom field.
    for (const EditorPanel::EditorDocument::PanelMenu& declared : PanelMenus()) {
        auto* menu = findChild<DesktopPopupMenu*>(declared.menu);
        if (!menu) continue;
        SheetKeys::Declare(menu, declared.keys, {});
        menu->setProperty(kCustomFieldProperty, declared.field);
    }
}

void StandardEditorWindow::CreateValueControl(const EditorPanel::Control& described, std::int64_t& tab)
{
    const auto place = [&](Platform::DesktopControl* control) {
        control->SetName(described.name);
        PlaceAt(*control, described.place, described.anchors);
        control->SetTabIndex(described.tabIndex >= 0 ? described.tabIndex : tab);
        ++tab;
        AddControl(control);
        mControls.push_back({&described, control});
    };
    const auto changed = [this, &described, delayed = Delayed(described)] {
        if (described.changed) {
            described.changed(*mValues);
        }
        if (delayed) {
            ValueEdited();
        } else {
            UpdateSettings(true);
        }
    };
    const bool ownCaption =
        described.kind == Kinds::CheckBox || described.kind == Kinds::Label || described.kind == Kinds::Button;
    if (!described.caption.isEmpty() && !ownCaption) {
        DesktopLabel* caption = Caption(described.caption, described.captionPlace);
        PlaceAt(*caption, described.captionPlace, described.anchors);
        caption->SetName(described.captionName.isEmpty() ? described.name + QStringLiteral("Caption")
                                                         : described.captionName);
        if (described.captionIndex >= 0) {
            caption->SetIndex(described.captionIndex);
        }
        caption->SetTabIndex(described.captionTabIndex >= 0 ? described.captionTabIndex : tab);
        ++tab;
        AddControl(caption);
    }
    switch (described.kind) {
    case Kinds::Field: {
        DesktopTextField* field =
            Field(described.name, described.place, described.mask, described.charset, described.anchors);
        if (described.maxLength > 0) {
            field->SetMaximumCharactersAllowed(described.maxLength);
        }
        if (described.maskLiteralsShown) field->SetMaskLiteralsShown(true);
        // The value row's first field carries the encoder's value: it also
        // refuses what the symbol does not draw in its current mode.
        const auto first = std::find_if(mDescription.controls.begin(), mDescription.controls.end(),
                                        [](const EditorPanel::Control& c) { return c.kind == Kinds::Field; });
        const bool value = first != mDescription.controls.end() && &*first == &described;
        if (described.keptCharacters || value) {
            field->SetKeptCharacters(
                [this, rule = described.keptCharacters, value](const QString& text) -> std::optional<QString> {
                    if (rule) {
                        if (std::optional<QString> words = rule(text, PanelValues())) return words;
                    }
                    return value && mBarcode ? mBarcode->ValueCharacterFault(text) : std::nullopt;
                });
        }
        if (auto* filtering = dynamic_cast<Controls::FilteringDesktopTextField*>(field)) {
            filtering->SetDroppedPrefix(described.droppedPrefix);
        }
        const QString hint = described.hint;
        connect(field, &DesktopTextField::Opening, this, [field, hint] { field->SetHint(hint); });
        connect(field, &DesktopTextField::TextChanged, this, changed);
        place(field);
        break;
    }
    case Kinds::TextArea: {
        auto* area = new Platform::DesktopTextArea;
        area->SetBackgroundColor(Platform::ColorGroup::LightOr(QColor(Qt::white), QPalette::Base));
        SetEnabledTextColor(*area, QPalette::Text, Qt::black);
        if (described.maxLength > 0) {
            area->SetMaximumCharactersAllowed(described.maxLength);
        }
        const QString hint = described.hint;
        connect(area, &Platform::DesktopTextArea::Opening, this, [area, hint] { area->SetHint(hint); });
        connect(area, &Platform::DesktopTextArea::TextChanged, this, changed);
        place(area);
        break;
    }
    case Kinds::Menu: {
        auto* menu = new DesktopPopupMenu;
        for (qsizetype i = 0; i < described.rows.size(); ++i) {
            if (described.rows[i] == QLatin1String("-")) {
                menu->AddSeparator();
            } else {
                menu->AddRow(described.rows[i], i < described.tags.size() ? described.tags[i] : QVariant());
            }
        }
        if (described.openingRow == EditorPanel::Control::LastRow) {
            menu->SetSelectedRowIndex(menu->LastRowIndex());
        } else if (described.openingRow >= 0 && described.openingRow < menu->RowCount()) {
            menu->SetSelectedRowIndex(described.openingRow);
        }
        connect(menu, &DesktopPopupMenu::SelectionChanged, this, changed);
        place(menu);
        break;
    }
    case Kinds::CheckBox: {
        auto* box = new Platform::DesktopCheckBox;
        box->SetCaption(described.caption);
        box->SetFontName(QStringLiteral("SmallSystem"));
        box->SetBold(true);
        SetEnabledTextColor(*box, QPalette::WindowText, Qt::black);
        connect(box, &Platform::DesktopCheckBox::ValueChanged, this, changed);
        place(box);
        break;
    }
    case Kinds::ElementStringList: {
        auto* list = new GS1ElementStringListControl;
        if (!described.charset.isEmpty()) {
            list->SetCharset(described.charset);
        }
        // The element window is named for the editor that opens it.
        list->SetValueTitle(mDescription.catalogueName + QStringLiteral(" Value"));
        connect(list, &GS1ElementStringListControl::ValueChanged, this, changed);
        place(list);
        break;
    }
    case Kinds::ElementStringText: {
        auto* area = new GS1ElementStringTextAreaDesktopControl;
        connect(area, &GS1ElementStringTextAreaDesktopControl::ValueChanged, this, changed);
        place(area);
        break;
    }
    case Kinds::Label: {
        DesktopLabel* label = Caption(described.caption, described.place);
        place(label);
        break;
    }
    case Kinds::Button: {
        auto* button = new Platform::DesktopButton;
        button->SetCaption(described.caption);
        connect(button, &Platform::DesktopButton::Pressed, this, [this, &described] {
            if (!described.pressed) return;
            const QString answer = described.pressed(*this, *mValues);
            if (answer.isEmpty()) return;
            QObject* target = ControlObject(described.target);
            if (auto* field = dynamic_cast<DesktopTextField*>(target)) {
                field->SetText(answer);
            } else if (auto* area = dynamic_cast<Platform::DesktopTextArea*>(target)) {
                area->SetText(answer);
            } else if (auto* gs1 = dynamic_cast<GS1ElementStringTextAreaDesktopControl*>(target)) {
                gs1->SetText(answer);
            }
            activateWindow();
        });
        place(button);
        break;
    }
    }
}

DesktopLabel* StandardEditorWindow::MakeCaption(const QString& text, const EditorPanel::Place& place)
{
    return Caption(text, place);
}

DesktopTextField* StandardEditorWindow::MakeField(const QString& name, const EditorPanel::Place& place,
                                                  const QString& mask, const QString& charset)
{
    return Field(name, place, mask, charset);
}

ZephralPreview::ZephralPreview* StandardEditorWindow::NewPreview()
{
    return new ZephralPreview::ZephralPreviewEditor;
}

void StandardEditorWindow::CreateSizeGroup(const EditorPanel::SizeGroup& group, const QString& menuName,
                                           const QString& fieldName, const QString& unitName, DesktopPopupMenu*& menu,
                                           DesktopTextField*& field, DesktopLabel*& unit, int labelIndex,
                                           std::int64_t& tab)
{
    if (group.tabIndex >= 0) {
        tab = group.tabIndex;
    }
    if (labelIndex >= 0) {
        DesktopLabel* caption = Caption(group.caption, group.captionPlace);
        PlaceAt(*caption, group.captionPlace, group.anchors);
        caption->SetName(group.captionName);
        caption->SetIndex(labelIndex);
        caption->SetTabIndex(tab++);
        AddControl(caption);
    }
    menu = new DesktopPopupMenu;
    menu->SetName(menuName);
    PlaceAt(*menu, group.menu, group.anchors);
    menu->SetTabIndex(tab++);
    AddControl(menu);
    if (group.field.width <= 0) {
        return;
    }
    field = Field(fieldName, group.field, group.fieldMask, {}, group.anchors);
    field->SetEnabled(false);
    field->SetTabIndex(tab++);
    AddControl(field);
    unit = new DesktopLabel;
    unit->SetName(unitName);
    unit->SetText(group.unitText);
    SetEnabledTextColor(*unit, QPalette::WindowText, Qt::black);
    PlaceAt(*unit, group.unit, group.anchors);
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

bool StandardEditorWindow::HasCustomResolution() const
{
    return mDescription.resolution.custom && mResolutionField;
}

bool StandardEditorWindow::HasCustomFactor() const
{
    return mDescription.factor.kind == EditorPanel::FactorGroup::Kinds::Percent && mFactorField;
}

void StandardEditorWindow::FactorMenuOpening()
{
    const EditorPanel::FactorGroup& factor = mDescription.factor;
    if (factor.kind == EditorPanel::FactorGroup::Kinds::ModuleSize) {
        // Each row is tagged with its module size in mm.
        for (int n = 1; n <= 9; ++n) {
            mFactorMenu->AddRow(QString::number(n), factor.moduleWidth ? factor.moduleWidth(n) : n * factor.base);
        }
        mFactorMenu->SetSelectedRowIndex(std::clamp(factor.openingRow, 0, 8));
        return;
    }
    for (int p = factor.firstPercent; p <= factor.lastPercent; p += 5) {
        mFactorMenu->AddRow(QString::number(p) + QLatin1Char('%'));
    }
    if (mFactorField) {
        mFactorMenu->AddRow(QStringLiteral("Custom"));
    }
    const std::int64_t lastPercentRow = mFactorMenu->LastRowIndex() - (mFactorField ? 1 : 0);
    mFactorMenu->SetSelectedRowIndex(factor.openingRow >= 0 ? factor.openingRow : lastPercentRow);
}

double StandardEditorWindow::FactorRowWidth(int row) const
{
    const double number = NumberIn(mFactorMenu->RowTextAt(row));
    if (mDescription.factor.kind == EditorPanel::FactorGroup::Kinds::ModuleSize) {
        return mDescription.factor.moduleWidth ? mDescription.factor.moduleWidth(static_cast<int>(number))
                                               : number * mDescription.factor.base;
    }
    return number / 100.0 * mDescription.factor.base;
}

QString StandardEditorWindow::FactorRowWidthText(int row) const
{
    return Platform::Format(FactorRowWidth(row), QStringLiteral("#.0000"));
}

void StandardEditorWindow::FactorMenuSelectionChanged()
{
    if (!HasCustomFactor()) {
        UpdateSettings(true);
        return;
    }
    const bool custom = IsLastRow(mFactorMenu);
    mFactorField->SetEnabled(custom);
    if (custom) {
        mFactorTxt->SetText(
            QStringLiteral("Narrowest Bar Width (") +
            Platform::Format(mDescription.factor.captionMinimum, QStringLiteral("0.0##")) + QStringLiteral(" - ") +
            Platform::Format(mDescription.factor.captionMaximum, QStringLiteral("0.0##")) + QStringLiteral(")"));
        mFactorField->SetFocus();
        mFactorField->SelectAll();
    } else {
        mFactorTxt->SetText(mDescription.factor.menuCaption);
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
    // A document's row goes once another row of its menu is chosen; a row
    // of the encoder's own reading stays while the document is open.
    std::erase_if(mDocumentRows, [](const DocumentRow& row) {
        if (!row.menu || row.row < 0 || row.row >= row.menu->RowCount()) return true;
        if (row.kept || row.menu->SelectedRowIndex() == row.row) return false;
        row.menu->RemoveRowAt(row.row);
        return true;
    });
    QString refusedValue;
    ApplyControls(encoder, [&refusedValue](const Built* built, const std::exception& failure) {
        // A control that drops its failures keeps its value out; the rest of the panel applies.
        if (built && built->description->dropFailures) return;
        // So does a value the encoder refuses whole (past its limit), the
        // panel refused in the encoder's words.
        const auto* refused = dynamic_cast<const Platform::InvalidArgumentException*>(&failure);
        if (!refused) throw;
        if (refusedValue.isEmpty()) refusedValue = refused->Message();
    });
    ApplySizes(encoder);
    // A refused document is judged at every change; else the document takes
    // the panel's changes when it is next asked for.
    mDocumentBehind = true;
    if (mDocument && (mDocument->Refused() || mDocument->FirstReview())) ReviewDocument();
    ShowError(encoder);
    if (ErrorMessage().isEmpty() && !refusedValue.isEmpty()) SetErrorMessage(TypedTextRefusal(refusedValue));
    if (updatePreview) {
        PreviewRequested(encoder);
        UpdatePreview(false);
    }
}

void StandardEditorWindow::ApplySizes(BarcodeBase& encoder)
{
    const std::int64_t fromDPI = encoder.DPI();
    const double fromX = encoder.XDimension();
    if (mResolutionMenu && !DocumentRowChosen(mResolutionMenu)) {
        const bool custom = HasCustomResolution() && IsLastRow(mResolutionMenu);
        const double dpi = custom ? NumberIn(mResolutionField->Text()) : NumberIn(mResolutionMenu->SelectedRowText());
        encoder.SetDPI(ValueCalculations::TruncatedInteger(dpi));
    }

    if (mFactorMenu && mFactorMenu->SelectedRowIndex() >= 0 && !DocumentRowChosen(mFactorMenu)) {
        const bool customX = HasCustomFactor() && IsLastRow(mFactorMenu);
        const double x = customX ? NumberIn(mFactorField->Text())
                                 : FactorRowWidth(static_cast<int>(mFactorMenu->SelectedRowIndex()));
        encoder.SetXDimension(x);
        if (mFactorField) {
            SetTextColorChecked(mFactorField, !customX || encoder.XDimension() == x);
        }
    }

    if (mBarHeightMenu && !DocumentRowChosen(mBarHeightMenu)) {
        const EditorPanel::BarHeightGroup& group = mDescription.barHeight;
        if (group.rule == EditorPanel::BarHeightGroup::Rules::CountedInX) {
            if (group.countedApply && mBarHeightMenu->SelectedRowIndex() >= 0) {
                const double count = mBarHeightMenu->SelectedRowIndex() == 0 ? 0.0
                                     : IsLastRow(mBarHeightMenu) && mBarHeightField
                                         ? NumberIn(mBarHeightField->Text())
                                         : NumberIn(mBarHeightMenu->SelectedRowText());
                group.countedApply(encoder, count);
            }
        } else {
            const bool customHeight = mBarHeightMenu->SelectedRowIndex() != 0;
            const double height = customHeight && mBarHeightField ? NumberIn(mBarHeightField->Text()) : 0.0;
            encoder.SetBarHeight(height);
            if (mBarHeightField) {
                SetTextColorChecked(mBarHeightField, !customHeight || encoder.BarHeight() == height);
            }
        }
    }
    FitWidthAdjustment(encoder, fromDPI, fromX);
}

bool StandardEditorWindow::EntryRefused(const QString& key) const
{
    if (!Refused()) return false;
    const std::vector<DocumentVerdict::Judgement> refusals = mDocument->Refusals();
    return std::any_of(refusals.begin(), refusals.end(), [&key](const DocumentVerdict::Judgement& refusal) {
        return SettingsText::SameKey(refusal.key, key);
    });
}

void StandardEditorWindow::FitWidthAdjustment(BarcodeBase& encoder, std::int64_t fromDPI, double fromX)
{
    const std::int64_t dots = encoder.WidthAdjustment();
    const QString adjustmentKey = QStringLiteral("Width Adjustment");
    const auto document = mDocument ? mDocument->Document() : nullptr;
    if (document && document->HasKey(adjustmentKey) && EntryRefused(adjustmentKey) &&
        SettingsText::LeadingInteger(DocumentVerdict::LastValue(*document, adjustmentKey)) == dots) {
        mChosenAdjustment.reset();
        return;
    }
    // The resolution the encoder read from the document's refused entry.
    const bool resolutionRefused =
        document &&
        std::any_of(mDescription.resolution.keys.begin(), mDescription.resolution.keys.end(), [&](const QString& key) {
            const QString written = DocumentVerdict::LastValue(*document, key);
            return document->HasKey(key) && (EntryRefused(key) || encoder.EntryNotHeld(key, written)) &&
                   SettingsText::LeadingInteger(written) == encoder.DPI();
        });
    if (resolutionRefused) {
        const std::shared_ptr<BarcodeBase> made = mDescription.newEncoder ? mDescription.newEncoder() : nullptr;
        mChosenAdjustment =
            ChosenAdjustment{dots, made ? made->DPI() : encoder.DPI(), dots, encoder.DPI(), encoder.XDimension()};
        return;
    }
    if (!mChosenAdjustment || mChosenAdjustment->leftDots != dots || mChosenAdjustment->leftDPI != fromDPI ||
        mChosenAdjustment->leftX != fromX) {
        mChosenAdjustment = ChosenAdjustment{dots, fromDPI, dots, fromDPI, fromX};
    }
    // Only a resolution or X-dimension changed refits: an adjustment as
    // chosen or written at them stands as it is.
    if (mChosenAdjustment->leftDPI == encoder.DPI() && mChosenAdjustment->leftX == encoder.XDimension()) return;
    const std::int64_t fitted = BarcodeBase::FittedWidthAdjustment(mChosenAdjustment->dots, mChosenAdjustment->dpi,
                                                                   encoder.XDimension(), encoder.DPI());
    encoder.SetWidthAdjustment(fitted);
    mChosenAdjustment->leftDots = fitted;
    mChosenAdjustment->leftDPI = encoder.DPI();
    mChosenAdjustment->leftX = encoder.XDimension();
}

std::optional<QString> StandardEditorWindow::EditorEntryKept(const QString& key) const
{
    // An entry the editor itself writes (the kind of symbol it makes) keeps
    // the entry a new encoder writes of it (the editor's value where that is
    // empty), else the editor's value where the tool judges the document
    // without it otherwise: left out, the tool would read the key's default,
    // another kind or none.
    const std::shared_ptr<const BarcodeSettings> document = mDocument ? mDocument->Document() : nullptr;
    for (const EditorPanel::Description::EditorEntry& entry : mDescription.editorEntries) {
        if (!SettingsText::SameKey(entry.key, key) || !mDescription.newEncoder || !document) continue;
        const std::shared_ptr<BarcodeBase> made = mDescription.newEncoder();
        const std::optional<QString> fresh = made ? made->WrittenEntry(entry.key) : std::nullopt;
        if (fresh) return fresh->isEmpty() ? entry.value : *fresh;
        const auto judged = [&](bool with) {
            auto settings = std::make_shared<BarcodeSettings>(*document);
            if (with) {
                settings->SetValue(entry.key, entry.value);
            } else {
                settings->Remove(entry.key);
            }
            const auto verdict = DocumentVerdict::Judged(settings);
            return verdict ? verdict->key + QLatin1Char('\n') + verdict->message : QString();
        };
        if (judged(true) != judged(false)) return entry.value;
    }
    return std::nullopt;
}

namespace {

// The identifiers of the settings' elements, in order.
QStringList IdentifiersOf(const BarcodeSettings& settings)
{
    QStringList identifiers;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (SettingsText::SameKey(settings.Key(i), QStringLiteral("Element Application Identifier")))
            identifiers << settings.Value(i);
    }
    return identifiers;
}

} // namespace

std::optional<StandardEditorWindow::RefusedElementPlace> StandardEditorWindow::DroppableElement() const
{
    const std::optional<std::int64_t> refused = mDocument ? mDocument->RefusedElement() : std::nullopt;
    const auto current = refused && GetFinishing() ? GetFinishing()->Settings() : nullptr;
    if (!refused || !current) return std::nullopt;
    const qsizetype place = qsizetype(refused.value_or(0));
    const QStringList written = IdentifiersOf(*mDocument->Document());
    if (place >= written.size()) return std::nullopt;
    // The list refused for its length gives way by the elements it names,
    // all at once, as closing gives them way, and so does an element
    // refused beside other refusals.
    const std::vector<DocumentVerdict::Judgement> refusals = mDocument->Refusals();
    if (refusals.size() != 1 || refusals.front().ofList) return RefusedElementPlace{place, false};
    // A list that shows the document's elements loses the element's row, as
    // its Delete button takes it.
    auto* list = findChild<GS1ElementStringListControl*>();
    if (list && list->ElementCount() == written.size() &&
        list->ElementAt(place)->ApplicationIdentifier() == written.at(place)) {
        return RefusedElementPlace{place, true};
    }
    // Else the element gives way as closing gives it way, a field that
    // shows its entry as written included.
    return RefusedElementPlace{place, false};
}

bool StandardEditorWindow::DropRefusedElement(const RefusedElementPlace& element)
{
    if (element.ofList) {
        findChild<GS1ElementStringListControl*>()->RemoveElementAt(element.place);
        return !Refused();
    }
    // The document less the element is loaded as it stands: a field that
    // showed the element's entry as written shows what it now holds. The
    // layer still holds the element (its display text the document may
    // lack): the document's elements stand as written, none of the layer's
    // put in.
    const auto current = std::make_shared<BarcodeSettings>(*GetFinishing()->Settings());
    SettingsText::RemoveElementStrings(*current);
    const bool fromDefaults = mDocument->OpenedFromDefaults();
    // The editor's own entries as the panel would store them, read back beside it.
    BarcodeSettings own(*current);
    if (mDescription.storeExtras) mDescription.storeExtras(own, *mValues);
    const std::shared_ptr<BarcodeSettings> fresh = FreshSettings(mDescription);
    const std::shared_ptr<BarcodeSettings> valued = FreshValued(mDescription);
    mDocument->DropElement(*current, fresh ? *fresh : BarcodeSettings(), valued.get());
    LoadSettings(mDocument->Stored(*current), &own);
    if (fromDefaults) mDocument->SetOpenedFromDefaults();
    if (const auto loaded = GetFinishing()->Settings()) ShareDocument(*loaded);
    if (mBarcode) {
        ShowError(*mBarcode);
        PreviewRequested(*mBarcode);
    }
    UpdatePreview(false);
    return !Refused();
}

bool StandardEditorWindow::EditDropRefusedEntryAction()
{
    if (!Refused() || !GetFinishing()) return false;
    // Drop answers whether it ended the refusal it names.
    const QString named = mDocument->Refusals().empty() ? QString() : mDocument->Refusals().front().message;
    const auto ended = [&](bool dropped) {
        if (!dropped) return false;
        std::vector<DocumentVerdict::Judgement> left;
        if (Refused()) left = mDocument->Refusals();
        return std::none_of(left.begin(), left.end(),
                            [&](const DocumentVerdict::Judgement& refusal) { return refusal.message == named; });
    };
    // An element's Drop answers whether the document it leaves is drawn.
    if (const std::optional<RefusedElementPlace> element = DroppableElement()) return DropRefusedElement(*element);
    // Without the entry the encoder reads what a new one holds of it, not
    // what it made of the refused text (a number of no number's shape read as 0).
    const std::optional<QString> key = mDocument->Droppable();
    if (!key) return false;
    const std::optional<QString> editorValue = EditorEntryKept(*key);
    if (mBarcode && mDescription.newEncoder) {
        const std::shared_ptr<BarcodeBase> made = mDescription.newEncoder();
        const std::shared_ptr<BarcodeSettings> own = mBarcode->SymbSettings();
        std::optional<QString> fresh = editorValue ? editorValue : made ? made->WrittenEntry(*key) : std::nullopt;
        // A common number a new encoder writes no entry of (an adjustment of
        // none): its value as the entry would write it.
        for (const BarcodeBase::CommonKey& common : BarcodeBase::CommonKeys()) {
            if (made && !fresh && common.form && SettingsText::SameKey(common.key, *key)) fresh = common.write(*made);
        }
        if (own && fresh && own->HasKey(*key) && own->Value(*key) != *fresh) {
            own->SetValue(*key, *fresh);
            // The encoder adds the element strings it reads to those it
            // holds: they are not read again. What it refuses of the rest is
            // the verdict's to judge, once the document is judged below.
            SettingsText::RemoveElementStrings(*own);
            try {
                mBarcode->SetSymbSettings(own);
            } catch (const Platform::RuntimeException&) {
            }
        }
    }
    // Drop removes every entry of the key, of each text object too: the
    // layer reads a new layer's value, its objects a new object's, as the
    // document now does.
    GetFinishing()->ResetKey(*key);
    const auto current = GetFinishing()->Settings();
    if (!current) return false;
    mDocument->Drop(*current, editorValue);
    ShareDocument(*current);
    if (mBarcode) {
        ShowError(*mBarcode);
        PreviewRequested(*mBarcode);
    }
    UpdatePreview(false);
    return ended(true);
}

void StandardEditorWindow::ShowError(BarcodeBase& encoder)
{
    // Drop Refused Entry is there while the refusal names an entry it removes.
    const QString drop = QStringLiteral("EditDropRefusedEntry");
    if (mDocument && (mDocument->Droppable() || DroppableElement())) {
        if (!HasMenuHandler(drop)) AddMenuHandler(drop, [this] { return EditDropRefusedEntryAction(); });
    } else if (HasMenuHandler(drop)) {
        RemoveMenuHandler(drop);
    }
    // A document the tool refuses is refused in its words while the panel
    // shows it, the window and the tool naming one fault alike; a batch row
    // stands in for the document.
    if (Refused() && !mInBatchEntry) {
        SetErrorMessage(WithOthersRefused(mDocument->Message(), DocumentRefusals()));
        return;
    }
    SetErrorMessage(TypedTextRefusal(InputErrorText(encoder)));
}

QString StandardEditorWindow::TypedTextRefusal(const QString& own) const
{
    // Beside a document the tool refused, a text the panel refuses is refused
    // in the tool's words on the settings with each field's text as it stands
    // (the layer may have kept only a part of it).
    if (own.isEmpty() || mInBatchEntry || !mDocument || !mDocument->WasRefused() || !GetFinishing()) return own;
    const std::shared_ptr<BarcodeSettings> current = GetFinishing()->Settings();
    if (!current) return own;
    auto typed = std::make_shared<BarcodeSettings>(*current);
    QStringList keys;
    for (const EditorPanel::EditorDocument::Field& entry : DocumentFields()) {
        const auto* field = dynamic_cast<const DesktopTextField*>(mValues->Widget(entry.field));
        if (!entry.shows || !field || field->Text().isEmpty()) continue;
        const EditorPanel::Control* control = mDescription.Find(entry.field);
        typed->SetValue(entry.keys.front(),
                        control && control->typedEntry ? control->typedEntry(field->Text(), *mValues) : field->Text());
        keys << entry.keys.front();
    }
    const std::optional<DocumentVerdict::Judgement> judged = DocumentVerdict::Judged(typed);
    if (!judged || !keys.contains(judged->key, Qt::CaseInsensitive)) return own;
    return EditorPanel::EditorDocument::AsShown(judged->message);
}

QString StandardEditorWindow::InputErrorText(BarcodeBase& encoder) const
{
    if (!mDescription.errorText) return {};
    try {
        return mDescription.errorText(encoder, *mValues);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

// ---- Settings ----

void StandardEditorWindow::LoadControl(const Built& built, BarcodeBase& encoder)
{
    if (auto* menu = dynamic_cast<DesktopPopupMenu*>(built.control); menu && LoadWrittenRow(built, *menu, encoder)) {
        return;
    }
    if (!built.description->load) {
        return;
    }
    const QVariant value = built.description->load(encoder);
    if (!value.isValid()) {
        return;
    }
    QObject* object = built.control->Widget();
    if (auto* field = dynamic_cast<DesktopTextField*>(object)) {
        // What the encoder holds, as it stands: the field's length and
        // filter are for what is typed or pasted.
        field->ShowText(value.toString());
    } else if (auto* area = dynamic_cast<Platform::DesktopTextArea*>(object)) {
        area->SetText(value.toString());
    } else if (auto* menu = dynamic_cast<DesktopPopupMenu*>(object)) {
        const bool tagged = !built.description->tags.isEmpty();
        std::int64_t found = -1;
        for (std::int64_t i = 0; i < menu->RowCount() && found < 0; ++i) {
            if (tagged ? menu->RowTagAt(i) == value : menu->RowTextAt(i) == value.toString()) {
                found = i;
            }
        }
        if (found < 0) {
            found = built.description->fallbackRow;
        }
        if (found >= 0 && found < menu->RowCount()) {
            menu->SetSelectedRowIndex(found);
        }
    } else if (auto* box = dynamic_cast<Platform::DesktopCheckBox*>(object)) {
        box->SetValue(value.toBool());
    } else if (auto* list = dynamic_cast<GS1ElementStringListControl*>(object)) {
        list->RemoveAllElements();
        list->AddAllElements(value.value<EditorPanel::ElementList>());
    } else if (auto* gs1 = dynamic_cast<GS1ElementStringTextAreaDesktopControl*>(object)) {
        if (value.userType() == qMetaTypeId<EditorPanel::ElementList>()) {
            gs1->SetElements(value.value<EditorPanel::ElementList>());
        } else {
            gs1->SetText(value.toString());
        }
    }
}

bool StandardEditorWindow::LoadWrittenRow(const Built& built, DesktopPopupMenu& menu, BarcodeBase& encoder)
{
    const EditorPanel::Control& described = *built.description;
    if (!mLoading || described.keys.isEmpty()) return false;
    QStringList written;
    bool any = false;
    for (const QString& key : described.keys) {
        const bool has = mLoading->HasKey(key);
        written << (has ? DocumentVerdict::LastValue(*mLoading, key) : QString());
        any = any || has;
    }
    if (!any || (described.rowValues.isEmpty() && !described.load)) return false;
    // A one-key menu's row whose value the encoder holds as written.
    if (described.keys.size() == 1 && !described.rowValues.isEmpty() &&
        !encoder.EntryNotHeld(described.keys[0], written[0])) {
        const auto own = encoder.SymbSettings();
        const QString held = own && own->HasKey(described.keys[0]) ? own->Value(described.keys[0]) : written[0];
        for (std::int64_t row = 0; row < menu.RowCount() && row < described.rowValues.size(); ++row) {
            const QString& rowValue = described.rowValues[row];
            if (!menu.RowIsSeparator(row) && !rowValue.isEmpty() && rowValue.compare(held, Qt::CaseInsensitive) == 0) {
                menu.SetSelectedRowIndex(row);
                return true;
            }
        }
    } else if (described.rowValues.isEmpty() && described.load) {
        // A menu loaded through its own function shows its row where the
        // encoder holds every entry as written.
        bool held = true;
        for (qsizetype k = 0; k < described.keys.size() && held; ++k) {
            held = !mLoading->HasKey(described.keys[k]) || !encoder.EntryNotHeld(described.keys[k], written[k]);
        }
        const QVariant value = held ? described.load(encoder) : QVariant();
        for (std::int64_t i = 0; value.isValid() && i < menu.RowCount(); ++i) {
            const bool tagged = !described.tags.isEmpty();
            if (tagged ? menu.RowTagAt(i) == value : menu.RowTextAt(i) == value.toString()) {
                menu.SetSelectedRowIndex(i);
                return true;
            }
        }
        // Held as written, in no row: the row of the encoder's own reading.
        if (held && !value.isValid() && described.loadedRow) {
            if (const QString loaded = described.loadedRow(encoder); !loaded.isEmpty()) {
                ShowDocumentRow(&menu, loaded);
                mDocumentRows.back().kept = true;
                return true;
            }
        }
    }
    QString text;
    if (described.writtenRow) {
        text = described.writtenRow(written);
    } else {
        QStringList parts;
        for (qsizetype k = 0; k < described.keys.size(); ++k) {
            if (!mLoading->HasKey(described.keys[k])) continue;
            parts << (described.keys.size() == 1 ? written[k] : described.keys[k] + QStringLiteral(": ") + written[k]);
        }
        text = parts.join(QStringLiteral(", "));
    }
    ShowDocumentRow(&menu, text);
    return true;
}

void StandardEditorWindow::LoadSizes(BarcodeBase& encoder)
{
    // A positive size that no row holds: the custom row with it in the
    // field, else a row of the document's.
    if (mResolutionMenu) {
        const std::int64_t dpi = encoder.DPI();
        const std::int64_t rows = mResolutionMenu->RowCount() - (HasCustomResolution() ? 1 : 0);
        bool matched = false;
        for (std::int64_t row = 0; row < rows; ++row) {
            if (NumberIn(mResolutionMenu->RowTextAt(row)) == static_cast<double>(dpi)) {
                mResolutionMenu->SetSelectedRowIndex(row);
                matched = true;
            }
        }
        if (matched) {
        } else if (dpi > 0 && HasCustomResolution()) {
            mResolutionMenu->SetSelectedRowIndex(mResolutionMenu->LastRowIndex());
            mResolutionField->SetText(QString::number(dpi));
        } else if (dpi > 0) {
            ShowDocumentRow(mResolutionMenu, QString::number(dpi) + QStringLiteral(" dpi"));
        } else if (mDescription.resolution.fallbackRow >= 0) {
            mResolutionMenu->SetSelectedRowIndex(mDescription.resolution.fallbackRow);
        }
    }

    if (mFactorMenu) {
        const bool moduleSize = mDescription.factor.kind == EditorPanel::FactorGroup::Kinds::ModuleSize;
        const QString width = Platform::Format(encoder.XDimension(), QStringLiteral("#.0000"));
        // A row holds the X-dimension to every decimal the settings write:
        // one between the rows' widths, or finer than the menu shows them, is
        // drawn as written, never the row's.
        const QString written = SettingsText::Millimetres(encoder.XDimension());
        bool matched = false;
        for (std::int64_t row = 0; row < mFactorMenu->RowCount() && !(matched && moduleSize); ++row) {
            if (SettingsText::Millimetres(FactorRowWidth(static_cast<int>(row))) == written) {
                mFactorMenu->SetSelectedRowIndex(row);
                matched = true;
            }
        }
        if (matched || NumberIn(width) <= 0) {
        } else if (HasCustomFactor()) {
            mFactorMenu->SetSelectedRowIndex(mFactorMenu->LastRowIndex());
            mFactorField->SetText(WholeNumberText(encoder.XDimension(), QStringLiteral("#.0000")));
        } else {
            // In the rows' own measure: a module size in modules of size 1, a factor in percent.
            const EditorPanel::FactorGroup& factor = mDescription.factor;
            const double one =
                moduleSize ? (factor.moduleWidth ? factor.moduleWidth(1) : factor.base) : factor.base / 100;
            ShowDocumentRow(mFactorMenu, Platform::Format(encoder.XDimension() / one, QStringLiteral("0.0##")) +
                                             (moduleSize ? QString() : QStringLiteral("%")));
        }
    }

    if (mBarHeightMenu) {
        const EditorPanel::BarHeightGroup& group = mDescription.barHeight;
        if (group.rule == EditorPanel::BarHeightGroup::Rules::CountedInX) {
            if (group.countedLoad) {
                const double count = group.countedLoad(encoder);
                std::int64_t found = count <= 0 || count == group.autoCount ? 0 : -1;
                const std::int64_t last = mBarHeightMenu->LastRowIndex() - (mBarHeightField ? 1 : 0);
                for (std::int64_t row = 1; row <= last && found < 0; ++row) {
                    if (NumberIn(mBarHeightMenu->RowTextAt(row)) == count) {
                        found = row;
                    }
                }
                if (found >= 0) {
                    mBarHeightMenu->SetSelectedRowIndex(found);
                } else if (mBarHeightField) {
                    mBarHeightMenu->SetSelectedRowIndex(mBarHeightMenu->LastRowIndex());
                    mBarHeightField->SetText(WholeNumberText(count, QStringLiteral("#.000")));
                } else {
                    ShowDocumentRow(mBarHeightMenu,
                                    Platform::Format(count, QStringLiteral("0.###")) + QLatin1Char('X'));
                }
            }
        } else {
            const double height = encoder.BarHeight();
            if (height <= 0) {
                mBarHeightMenu->SetSelectedRowIndex(0);
            } else if (mBarHeightField) {
                mBarHeightMenu->SetSelectedRowIndex(mBarHeightMenu->LastRowIndex());
                mBarHeightField->SetText(WholeNumberText(height, QStringLiteral("#.000")));
            } else {
                ShowDocumentRow(mBarHeightMenu,
                                Platform::Format(height, QStringLiteral("0.0##")) + QStringLiteral(" mm"));
            }
        }
    }
}

// ---- A document's own rows and its entries held as written ----

Platform::ColorGroup StandardEditorWindow::RejectedTextColors()
{
    return Platform::SystemColors::RejectedTextColor();
}

QString StandardEditorWindow::RefusedRowText(const QString& text)
{
    return text + EditorPanel::EditorDocument::RefusedMark();
}

void StandardEditorWindow::ShowDocumentRow(DesktopPopupMenu* menu, const QString& written)
{
    if (!menu) return;
    // Never a twin of one of the menu's own rows.
    QString text = written;
    for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
        const bool documents = std::any_of(mDocumentRows.begin(), mDocumentRows.end(),
                                           [&](const DocumentRow& r) { return r.menu == menu && r.row == row; });
        if (!documents && menu->RowTextAt(row).compare(text, Qt::CaseInsensitive) == 0) {
            text += kAsWritten;
            break;
        }
    }
    for (DocumentRow& row : mDocumentRows) {
        if (row.menu != menu) continue;
        if (row.row >= 0 && row.row < menu->RowCount()) menu->RemoveRowAt(row.row);
        row.row = -1;
    }
    std::erase_if(mDocumentRows, [](const DocumentRow& row) { return !row.menu || row.row < 0; });
    menu->SetKeptEnding(EditorPanel::EditorDocument::RefusedMark());
    menu->AddRow(text);
    mDocumentRows.push_back({menu, menu->LastRowIndex()});
    menu->SetSelectedRowIndex(menu->LastRowIndex());
}

bool StandardEditorWindow::DocumentRowChosen(const DesktopPopupMenu* menu) const
{
    if (!menu || menu->SelectedRowIndex() < 0) return false;
    return std::any_of(mDocumentRows.begin(), mDocumentRows.end(), [menu](const DocumentRow& row) {
        return row.menu == menu && row.row == menu->SelectedRowIndex();
    });
}

void StandardEditorWindow::DropDocumentRow(DesktopPopupMenu* menu)
{
    std::erase_if(mDocumentRows, [menu](const DocumentRow& row) {
        if (row.menu != menu) return false;
        if (row.row >= 0 && row.row < menu->RowCount()) menu->RemoveRowAt(row.row);
        return true;
    });
}

void StandardEditorWindow::RemoveDocumentRows()
{
    for (const DocumentRow& row : mDocumentRows) {
        if (!row.menu || row.row < 0 || row.row >= row.menu->RowCount()) continue;
        row.menu->RemoveRowAt(row.row);
    }
    mDocumentRows.clear();
}

std::vector<EditorPanel::EditorDocument::PanelMenu> StandardEditorWindow::PanelMenus() const
{
    std::vector<EditorPanel::EditorDocument::PanelMenu> menus;
    for (const Built& built : mControls) {
        if (built.description->keys.isEmpty()) continue;
        const auto* menu = dynamic_cast<const DesktopPopupMenu*>(built.control);
        // An element-string area's keys are shown and written by its input-type menu.
        if (const auto* area = dynamic_cast<const GS1ElementStringTextAreaDesktopControl*>(built.control)) {
            menu = area->TypeMenu();
        }
        if (menu) menus.push_back({menu->Name(), {}, built.description->keys});
    }
    const EditorPanel::Description& d = mDescription;
    const auto group = [&menus](const DesktopPopupMenu* menu, const DesktopTextField* field,
                                const EditorPanel::SizeGroup& declared) {
        if (menu && !declared.keys.isEmpty()) {
            menus.push_back({menu->Name(), field ? field->Name() : QString(), declared.keys});
        }
    };
    group(mResolutionMenu, HasCustomResolution() ? mResolutionField : nullptr, d.resolution);
    group(mBarHeightMenu, mBarHeightField, d.barHeight);
    group(mFactorMenu, HasCustomFactor() ? mFactorField : nullptr, d.factor);
    return menus;
}

std::vector<EditorPanel::EditorDocument::Field> StandardEditorWindow::DocumentFields() const
{
    std::vector<EditorPanel::EditorDocument::Field> fields;
    for (const Built& built : mControls) {
        if (!built.description->keys.isEmpty() && dynamic_cast<const DesktopTextField*>(built.control)) {
            fields.push_back({built.description->name, built.description->keys});
        }
    }
    for (const EditorPanel::Description::OwnControl& own : mDescription.ownValueArea) {
        if (!own.keys.isEmpty() && dynamic_cast<const DesktopTextField*>(ControlObject(own.control))) {
            fields.push_back({own.control, own.keys, true, own.showWritten});
        }
    }
    for (EditorPanel::EditorDocument::Field& field : fields) {
        field.shows = std::count_if(fields.begin(), fields.end(), [&](const auto& other) {
                          return SettingsText::SameKey(other.keys.front(), field.keys.front());
                      }) == 1;
    }
    return fields;
}

std::vector<EditorPanel::EditorDocument::Field> StandardEditorWindow::DocumentLists() const
{
    std::vector<EditorPanel::EditorDocument::Field> lists;
    for (const Built& built : mControls) {
        if (!built.description->keys.isEmpty() && dynamic_cast<const GS1ElementStringListControl*>(built.control)) {
            lists.push_back({built.description->name, built.description->keys});
        }
    }
    return lists;
}

QStringList StandardEditorWindow::PanelKeys() const
{
    return mDescription.PanelKeys();
}

void StandardEditorWindow::OpenFreshDocument()
{
    mWrittenFields.clear();
    if (!mBarcode) return;
    mDocument = EditorPanel::EditorDocument::Opened(nullptr, *mBarcode, *mValues, DocumentFields(), {}, nullptr,
                                                    PanelMenus(), {}, DocumentLists());
    mDocumentBehind = false;
}

void StandardEditorWindow::ReviewDocument(bool sheet, const QStringList& chosen)
{
    if (!mDocument || !GetFinishing()) return;
    const auto current = GetFinishing()->Settings();
    if (!current) return;
    mDocument->Review(*current, *mValues, sheet, chosen);
    mDocumentBehind = false;
    ShareDocument(*current);
}

void StandardEditorWindow::ShareDocument(const BarcodeSettings& current) const
{
    // A file saved now carries the document as it stands.
    if (mDocument && GetFinishing()) {
        GetFinishing()->SetShownDocument(WithoutEditorKeys(mDescription, mDocument->Stored(current)),
                                         current.ToString());
    }
}

bool StandardEditorWindow::ShowsWrittenValue(const Built& built, BarcodeBase& encoder) const
{
    if (mWrittenFields.empty() || !mDocument || !mDocument->Document()) return false;
    const auto written = std::find_if(mWrittenFields.begin(), mWrittenFields.end(), [&](const WrittenField& shown) {
        return shown.field && shown.field == built.control->Widget();
    });
    if (written == mWrittenFields.end() || written->field->Text() != written->text || written->field->isModified()) {
        return false;
    }
    const std::shared_ptr<const BarcodeSettings> document = mDocument->Document();
    const std::shared_ptr<BarcodeSettings> held = encoder.SymbSettings();
    return held && document->HasKey(written->key) &&
           DocumentVerdict::LastValue(*held, written->key) == DocumentVerdict::LastValue(*document, written->key);
}

void StandardEditorWindow::JudgeLoaded(const std::shared_ptr<BarcodeSettings>& document, const QStringList& dropped)
{
    if (!mBarcode) return;
    const std::vector<EditorPanel::EditorDocument::PanelMenu> menus = PanelMenus();
    // The fields' texts as loaded, to know those the document shows as written.
    const std::vector<EditorPanel::EditorDocument::Field> fields = DocumentFields();
    std::vector<WrittenField> loaded;
    for (const EditorPanel::EditorDocument::Field& field : fields) {
        if (auto* shown = dynamic_cast<DesktopTextField*>(ControlObject(field.field))) {
            loaded.push_back({shown, shown->Text(), field.keys.front()});
        }
    }
    // A refused entry gives way to what a new editor holds while the rest is
    // judged, as closing's defaults give way to it: the verdict Drop follows
    // is the one closing follows.
    const std::shared_ptr<BarcodeSettings> valued = FreshValued(mDescription);
    const std::shared_ptr<const BarcodeSettings> standIn = valued ? valued : FreshSettings(mDescription);
    // The stored defaults, not a document: the editor opened from them.
    const bool fromDefaults = (!mLoadFromSettings && mLoadFromPrefs) || (mDocument && mDocument->OpenedFromDefaults());
    mDocument =
        EditorPanel::EditorDocument::Opened(document, *mBarcode, *mValues, fields, dropped, mDescription.writtenFault,
                                            menus, PanelKeys(), DocumentLists(), standIn, fromDefaults);
    mWrittenFields.clear();
    for (const WrittenField& field : loaded) {
        if (!field.field || field.field->Text() == field.text) continue;
        mWrittenFields.push_back({field.field, field.field->Text(), field.key});
    }
    mDocument->SetSheetWords([self = QPointer<const StandardEditorWindow>(this)](const QString& key) {
        return self ? self->SheetWordsFor(key) : QString();
    });
    if (!mDocument->Refused()) mDocument->SetStandIn(nullptr);
    mDocumentBehind = false;
    for (const auto& held : mDocument->HeldInMenus()) {
        auto* menu = findChild<DesktopPopupMenu*>(held.menu);
        const auto set = std::find_if(menus.begin(), menus.end(), [&](const auto& panelMenu) {
            return panelMenu.menu.compare(held.menu, Qt::CaseInsensitive) == 0;
        });
        auto* field = set != menus.end() && !set->field.isEmpty()
                          ? dynamic_cast<DesktopTextField*>(ControlObject(set->field))
                          : nullptr;
        if (!menu) continue;
        if (!field) {
            // Refused as it is written: its row says so.
            // One entry as written; several in the row of their own words.
            const EditorPanel::Control* described = mDescription.Find(menu->Name());
            const bool several = described && described->writtenRow && DocumentRowChosen(menu);
            QString shown = several ? menu->SelectedRowText() : held.written;
            if (shown.endsWith(kAsWritten)) shown.chop(kAsWritten.size());
            ShowDocumentRow(menu, RefusedRowText(shown));
            continue;
        }
        // The custom row, its field showing the entry as written.
        menu->SetSelectedRowIndex(menu->LastRowIndex());
        ShowRefusedText(field, held.written);
    }
    QStringList shown;
    for (const auto& held : mDocument->HeldInMenus()) shown << held.menu;
    ShowRefusedInMenus(menus, shown);
}

void StandardEditorWindow::ShowRefusedInMenus(const std::vector<EditorPanel::EditorDocument::PanelMenu>& menus,
                                              const QStringList& shown)
{
    const std::shared_ptr<const BarcodeSettings> document = mDocument ? mDocument->Document() : nullptr;
    if (!document) return;
    const std::vector<DocumentVerdict::Judgement> refusals = DocumentRefusals();
    for (const EditorPanel::EditorDocument::PanelMenu& declared : menus) {
        if (shown.contains(declared.menu, Qt::CaseInsensitive)) continue;
        QStringList parts;
        QString first;
        for (const DocumentVerdict::Judgement& refusal : refusals) {
            // An entry the document holds: a key refused for having none has nothing to show.
            if (refusal.key.isEmpty() || !declared.keys.contains(refusal.key, Qt::CaseInsensitive) ||
                (refusal.index < 0 && !document->HasKey(refusal.key))) {
                continue;
            }
            const QString written = refusal.index >= 0 && refusal.index < document->Count()
                                        ? document->Value(refusal.index)
                                        : DocumentVerdict::LastValue(*document, refusal.key);
            if (first.isNull()) first = written;
            parts << refusal.key + QStringLiteral(": ") + written;
        }
        auto* menu = findChild<DesktopPopupMenu*>(declared.menu);
        if (parts.isEmpty() || !menu) continue;
        auto* field =
            declared.field.isEmpty() ? nullptr : dynamic_cast<DesktopTextField*>(ControlObject(declared.field));
        if (field && parts.size() == 1) {
            // The custom row, its field showing the entry as written.
            menu->SetSelectedRowIndex(menu->LastRowIndex());
            ShowRefusedText(field, first);
            continue;
        }
        ShowDocumentRow(menu, RefusedRowText(declared.keys.size() == 1 ? first : parts.join(QStringLiteral(", "))));
    }
}

std::vector<DocumentVerdict::Judgement> StandardEditorWindow::DocumentRefusals() const
{
    if (!Refused() || !GetFinishing()) return {};
    const auto current = GetFinishing()->Settings();
    const std::shared_ptr<const BarcodeSettings> document = mDocument->Document();
    if (!current || !document) return {};
    // The document's refusals, at their places in the document they were judged on.
    const std::shared_ptr<BarcodeSettings> stored = mDocument->Judged(*current);
    std::vector<DocumentVerdict::Judgement> refusals = mDocument->Refusals();
    // Each at its place in the document as written: the same occurrence of
    // its key, each key's occurrences counted once.
    const auto folded = [](const QString& key) { return key.toCaseFolded(); };
    std::vector<std::int64_t> occurrenceAt(std::size_t(stored->Count()));
    QHash<QString, std::int64_t> seen;
    for (std::int64_t i = 0; i < stored->Count(); ++i) occurrenceAt[std::size_t(i)] = seen[folded(stored->Key(i))]++;
    QHash<QString, std::vector<std::int64_t>> places;
    for (std::int64_t i = 0; i < document->Count(); ++i) places[folded(document->Key(i))].push_back(i);
    for (DocumentVerdict::Judgement& refusal : refusals) {
        if (refusal.index < 0 || refusal.index >= stored->Count()) continue;
        // Of a refusal at an entry of another key, its key's occurrences before it.
        std::int64_t occurrence = occurrenceAt[std::size_t(refusal.index)];
        if (!SettingsText::SameKey(stored->Key(refusal.index), refusal.key)) {
            occurrence = 0;
            for (std::int64_t i = 0; i < refusal.index; ++i)
                occurrence += SettingsText::SameKey(stored->Key(i), refusal.key);
        }
        refusal.index = -1;
        const auto at = places.constFind(folded(refusal.key));
        if (at != places.constEnd() && occurrence < std::int64_t(at->size()))
            refusal.index = (*at)[std::size_t(occurrence)];
    }
    return refusals;
}

QString StandardEditorWindow::WithOthersRefused(const QString& message,
                                                const std::vector<DocumentVerdict::Judgement>& refusals)
{
    // The entries refused besides the first: a last reason that names no
    // entry left is none; the same key refused at two places is two.
    const auto refused = std::count_if(refusals.begin(), refusals.end(),
                                       [](const DocumentVerdict::Judgement& refusal) { return refusal.index >= 0; });
    const auto others = refused - (refusals.empty() || refusals.front().index < 0 ? 0 : 1);
    if (others <= 0) return message;
    return EditorPanel::EditorDocument::FollowedBy(
        message, others == 1 ? QStringLiteral(" 1 more entry is refused.")
                             : QStringLiteral(" %1 more entries are refused.").arg(others));
}

void StandardEditorWindow::LoadSettings(const std::shared_ptr<BarcodeSettings>& given, const BarcodeSettings* own)
{
    if (!given) {
        return;
    }
    // The editor's own entries are no entries of a document: those of own
    // are read by the description's hooks alone, a document's never.
    const std::shared_ptr<BarcodeSettings> settings = WithoutEditorKeys(mDescription, given);
    const std::shared_ptr<BarcodeSettings> read = WithEditorEntries(mDescription, settings, own);
    const Platform::FlagScope loading(mDoNotUpdateSettings);
    RemoveDocumentRows();
    mWrittenFields.clear();
    mLoading = settings;
    struct Loaded {
        std::shared_ptr<BarcodeSettings>& loading;
        ~Loaded() { loading.reset(); }
    } loaded{mLoading};
    ReplaceEncoder();
    const std::shared_ptr<BarcodeSettings> applied =
        mDescription.encoderSettings ? mDescription.encoderSettings(settings) : settings;
    QStringList dropped;
    try {
        GetFinishing()->SetSettings(applied);
    } catch (const Platform::RuntimeException&) {
        // Entry by entry: an entry the layer cannot take stays out, refused,
        // and every other entry loads as written.
        const auto own = mBarcode ? mBarcode->SymbSettings() : nullptr;
        const QString selectorKey = own ? DocumentVerdict::SelectorKey(*own) : QString();
        std::vector<std::int64_t> left;
        const auto applicable =
            DocumentVerdict::Applicable(applied, {selectorKey, own ? own->Value(selectorKey) : QString()}, &left);
        if (left.empty()) throw;
        for (const std::int64_t i : left) dropped << applied->Key(i);
        ReplaceEncoder();
        GetFinishing()->SetSettings(applicable);
    }
    BarcodeBase& encoder = *mBarcode;
    if (mDescription.loadExtras) {
        mDescription.loadExtras(*read, *mValues);
    }
    for (const Built& built : mControls) {
        LoadControl(built, encoder);
    }
    for (const Built& built : mControls) {
        if (built.description->changed) {
            built.description->changed(*mValues);
        }
    }
    LoadOwnValueArea(encoder);
    if (mDescription.loadWritten) {
        mDescription.loadWritten(*read, *mValues);
    }
    LoadSizes(encoder);
    JudgeLoaded(settings, dropped);
}

std::shared_ptr<BarcodeSettings> StandardEditorWindow::StoredDocument(
    const BarcodeSettings& stored, std::vector<std::pair<QString, QString>>* kept) const
{
    const std::shared_ptr<BarcodeBase> made = mDescription.newEncoder ? mDescription.newEncoder() : nullptr;
    const QStringList readKeys = made ? made->ReadKeys() : QStringList();
    const std::vector<bool> toolReads = DocumentVerdict::ReadEntries(stored);
    // The document's entries: once per key the one the tool reads, and the
    // ones it reads over.
    std::vector<std::int64_t> entries, readOver;
    for (std::int64_t i = 0; i < stored.Count(); ++i) {
        const QString key = stored.Key(i);
        if (DocumentKey(mDescription, readKeys, key)) {
            entries.push_back(i);
            if (!toolReads[std::size_t(i)]) readOver.push_back(i);
        } else if (kept && !mDescription.editorKeys.contains(key, Qt::CaseInsensitive)) {
            kept->emplace_back(key, stored.Value(i));
        }
    }
    const auto documentOf = [&](const std::vector<std::int64_t>& taken) {
        auto document = std::make_shared<BarcodeSettings>();
        for (const std::int64_t i : entries) {
            if (toolReads[std::size_t(i)] || std::binary_search(taken.begin(), taken.end(), i))
                document->Add(stored.Key(i), stored.Value(i));
        }
        return document;
    };
    const std::shared_ptr<BarcodeSettings> read = documentOf({});
    if (readOver.empty()) return read;
    // The tool judges some entries it reads over (a colour, an artwork
    // entry, one its encoder cannot take): each that changes its verdict on
    // what it reads stays, so that the new editor refuses what it refuses.
    // Every refusal is compared, not the first alone, so that a refused
    // entry read over is not hidden behind another refusal.
    using Verdicts = std::vector<std::pair<QString, QString>>;
    const auto verdictsOf = [](const std::shared_ptr<BarcodeSettings>& document) {
        Verdicts verdicts;
        for (const DocumentVerdict::Judgement& refusal : DocumentVerdict::Refusals(document))
            verdicts.emplace_back(refusal.key, refusal.message);
        return verdicts;
    };
    const Verdicts verdict = verdictsOf(read);
    if (verdictsOf(documentOf(readOver)) == verdict) return read;
    std::vector<std::int64_t> judged;
    for (const std::int64_t i : readOver) {
        if (verdictsOf(documentOf({i})) != verdict) judged.push_back(i);
    }
    return documentOf(judged);
}

void StandardEditorWindow::ApplyControls(
    BarcodeBase& encoder, const std::function<void(const Built* built, const std::exception& refused)>& failed)
{
    try {
        ApplyOwnValueArea(encoder);
    } catch (const std::exception& refused) {
        failed(nullptr, refused);
    }
    for (const Built& built : mApplyOrder) {
        if (!built.description->apply || DocumentRowChosen(dynamic_cast<const DesktopPopupMenu*>(built.control)) ||
            ShowsWrittenValue(built, encoder)) {
            continue;
        }
        try {
            built.description->apply(encoder, *mValues);
        } catch (const std::exception& refused) {
            failed(&built, refused);
        }
    }
}

QByteArray StandardEditorWindow::PanelMade()
{
    const std::shared_ptr<BarcodeBase> probe = mDescription.newEncoder ? mDescription.newEncoder() : nullptr;
    if (!probe || !mBarcode) return {};
    probe->SetSymbSettings(mBarcode->SymbSettings());
    QByteArray made;
    ApplyControls(*probe, [&made](const Built*, const std::exception& refused) { made += refused.what(); });
    // The editor's own refusal too, which may refuse what the settings hold.
    return probe->SymbSettings()->ToString() + made + InputErrorText(*probe).toUtf8();
}

std::shared_ptr<BarcodeSettings> StandardEditorWindow::StoredSettings() const
{
    std::shared_ptr<BarcodeSettings> settings = GetFinishing() ? GetFinishing()->Settings() : nullptr;
    if (settings && mDocument) {
        if (mDocumentBehind) mDocument->Review(*settings, *mValues);
        mDocumentBehind = false;
        ShareDocument(*settings);
        const std::shared_ptr<BarcodeSettings> fresh = FreshSettings(mDescription);
        const std::shared_ptr<BarcodeSettings> valued = FreshValued(mDescription);
        settings = mDocument->Defaults(*settings, fresh ? *fresh : BarcodeSettings(), valued.get());
    }
    // A typed value the editor refuses is stored as typed, not as nothing; a
    // document's refused value as opened is not.
    if (settings && mBarcode && !InputErrorText(*mBarcode).isEmpty() && !(mDocument && mDocument->Refused())) {
        // The value's other entries as the panel last made them.
        std::shared_ptr<BarcodeSettings> fresh = mDocument ? mDocument->ValuedLayer() : nullptr;
        if (!fresh) fresh = FreshSettings(mDescription);
        EditorPanel::EditorDocument::KeepTyped(
            *settings, *mValues, DocumentFields(),
            [this](const QString& field, const QString& text) {
                const EditorPanel::Control* control = mDescription.Find(field);
                return control && control->typedEntry ? control->typedEntry(text, *mValues) : text;
            },
            fresh.get(), mBarcode.get());
    }
    // The stored entries no document of the editor holds stay in the store
    // as they were, where the defaults now hold no entry of their key.
    if (settings && !mStoreKept.empty()) {
        const auto own = std::make_shared<BarcodeSettings>(*settings);
        for (const auto& [key, value] : mStoreKept) {
            if (!settings->HasKey(key)) own->Add(key, value);
        }
        settings = own;
    }
    if (settings && mDescription.storeExtras) {
        // While the refusal of a document opened stands its fields show
        // entries as written: what the extras would read back of them as
        // typed is not stored where the tool refuses it. The stored
        // defaults' refused entries were typed, and are read back as typed.
        const auto extras = std::make_shared<BarcodeSettings>(*settings);
        mDescription.storeExtras(*extras, *mValues);
        if (!Refused() || mDocument->OpenedFromDefaults() || !DocumentVerdict::Judged(extras)) settings = extras;
    }
    return settings;
}

void StandardEditorWindow::SaveSettings()
{
    try {
        const std::shared_ptr<Defaults::IDefaults> store = Preferences::Prefs();
        if (!store || mDescription.preferenceKey.isEmpty()) {
            return;
        }
        const std::shared_ptr<BarcodeSettings> settings = StoredSettings();
        if (!settings) {
            return;
        }
        // A document the preferences file cannot hold is refused, and so is
        // any where the other preferences already pass its limit; the
        // earlier defaults and every other preference are still saved.
        if (const auto refusal =
                Preferences::SetTextWithinLimit(mDescription.preferenceKey, QString::fromLatin1(settings->ToBase64()));
            !refusal.words.isEmpty()) {
            Platform::MessageDialogRequest request;
            request.Message =
                refusal.ofStore
                    ? QStringLiteral("The preferences are too large to keep this document as the editor's defaults.")
                    : QStringLiteral("This document is too large to keep as the editor's defaults.");
            request.Explanation = refusal.words.at(0).toUpper() + refusal.words.mid(1) +
                                  QStringLiteral(". The editor keeps its earlier defaults.");
            Platform::Dialogs::Current().ShowMessage(request, this);
        }
        Preferences::Save();
    } catch (const std::exception&) {
        // The defaults stored before stay.
    }
}

void StandardEditorWindow::EditorOpening()
{
    if (Toolbar() && mDescription.sheet) {
        // The editor's own sheet: a press of its item goes to the editor.
        Toolbar()->AddSheet({.item = EditorToolbar::AdvancedItem(),
                             .open = {},
                             .make = mDescription.sheet,
                             .declared = mDescription.sheetDeclared,
                             .ofEditor = true});
    }
    std::shared_ptr<BarcodeSettings> loading;
    std::shared_ptr<BarcodeSettings> stored;
    try {
        if (mLoadFromSettings) {
            loading = mLoadFromSettings;
        } else if (mLoadFromPrefs && !mDescription.preferenceKey.isEmpty()) {
            if (const std::shared_ptr<Defaults::IDefaults> store = Preferences::Prefs()) {
                stored = BarcodeSettings::FromBase64(store->StringValue(mDescription.preferenceKey).toLatin1());
            }
            // The new editor's document: what the tool reads and the
            // controls declare of the defaults; their other entries stay
            // in the store, and the editor's own are read beside it.
            mStoreKept.clear();
            if (stored) loading = StoredDocument(*stored, &mStoreKept);
        }
        if (loading && stored && HoldsEditorEntry(mDescription, *stored)) {
            // The editor's own stored choices are taken only where the panel
            // makes of the document with them what it makes without them;
            // else the document's own reading stands.
            LoadSettings(loading, nullptr);
            const QByteArray read = PanelMade();
            LoadSettings(loading, stored.get());
            if (PanelMade() != read) LoadSettings(loading, nullptr);
        } else if (loading) {
            LoadSettings(loading, stored.get());
        }
        if (loading && !mLoadFromSettings && mDocument) mDocument->SetOpenedFromDefaults();
    } catch (const std::exception&) {
        // The panel keeps what it shows, and the window stays usable; a
        // document the tool refuses is still refused, its value shown as
        // written.
        try {
            if (loading && mBarcode) {
                const Platform::FlagScope showing(mDoNotUpdateSettings);
                JudgeLoaded(WithoutEditorKeys(mDescription, loading), {});
            }
        } catch (const std::exception&) {
        }
    }
    if (mContentKind >= 0 && mDescription.contentKind && mBarcode) {
        try {
            const Platform::FlagScope presetting(mDoNotUpdateSettings);
            const auto opened = GetFinishing()->Settings();
            mDescription.contentKind(*mBarcode, mContentKind);
            for (const Built& built : mControls) {
                LoadControl(built, *mBarcode);
            }
            // What the preset changed is the document's from the first review on.
            const auto preset = GetFinishing()->Settings();
            if (mDocument && opened && preset) {
                QStringList changed;
                for (std::int64_t i = 0; i < preset->Count(); ++i) {
                    if (DocumentVerdict::LastValue(*opened, preset->Key(i)) != preset->Value(i) ||
                        !opened->HasKey(preset->Key(i))) {
                        changed << preset->Key(i);
                    }
                }
                mDocument->WriteAtFirstReview(changed);
            }
        } catch (const std::exception&) {
            // The window opens with what it loaded.
        }
    }
    if (!mDocument) OpenFreshDocument();
    mDoNotUpdateSettings = false;
    ApplyPanelOnce(*this);
    // The described control, else the first that takes text.
    QObject* focus = nullptr;
    if (!mDescription.openingFocus.isEmpty()) {
        focus = ControlObject(mDescription.openingFocus);
    }
    for (auto built = mControls.begin(); !focus && built != mControls.end(); ++built) {
        const Kinds kind = built->description->kind;
        if (kind == Kinds::Field || kind == Kinds::TextArea || kind == Kinds::ElementStringText) {
            focus = built->control->Widget();
        }
    }
    if (auto* field = dynamic_cast<DesktopTextField*>(focus)) {
        field->SelectAll();
        field->SetFocus();
    } else if (auto* area = dynamic_cast<Platform::DesktopTextArea*>(focus)) {
        area->SelectAll();
        area->setFocus();
    } else if (auto* gs1 = dynamic_cast<GS1ElementStringTextAreaDesktopControl*>(focus)) {
        gs1->SelectAll();
        if (QWidget* content = gs1->ContentField()) content->setFocus();
    } else if (auto* control = Platform::AsControl(focus)) {
        control->Widget()->setFocus();
    }
}

void StandardEditorWindow::ApplyPendingValue()
{
    for (const Built& built : mControls) {
        auto* area = dynamic_cast<GS1ElementStringTextAreaDesktopControl*>(built.control->Widget());
        Platform::Timer* timer = area ? area->UpdateTimer() : nullptr;
        if (timer && timer->RunMode() != Platform::Timer::RunModes::Off) {
            timer->SetRunMode(Platform::Timer::RunModes::Off);
            area->Update();
        }
    }
    SymbologyEditorWindow::ApplyPendingValue();
    // What is saved, printed or copied next carries the document.
    if (mDocument && mDocumentBehind) ReviewDocument();
}

bool StandardEditorWindow::EditorCancelClosing(bool)
{
    SaveSettings();
    return false;
}

// ---- The Advanced sheet ----

bool StandardEditorWindow::EditorToolbarPressed(const QString& itemName)
{
    const EditorToolbar::Sheet* sheet = Toolbar() ? Toolbar()->SheetOf(itemName) : nullptr;
    if (!sheet || !sheet->ofEditor) {
        return false;
    }
    OpenAdvancedSheet();
    return true;
}

bool StandardEditorWindow::OpenAdvancedSheet()
{
    if (!mDescription.sheet || !GetFinishing()) {
        return false;
    }
    ApplyPendingValue();
    SymbologySettingsWindow* sheet = mDescription.sheet(GetFinishing());
    if (!sheet) {
        return false;
    }
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    ConnectSheet(*sheet);
    sheet->ShowModal(this);
    SheetClosed();
    if (mBarcode) {
        ShowError(*mBarcode);
        PreviewRequested(*mBarcode);
    }
    UpdatePreview(false);
    return true;
}

// ---- Reset ----

void StandardEditorWindow::RunResetStep(const EditorPanel::ResetStep& step)
{
    QObject* control = ControlObject(step.control);
    if (auto* menu = dynamic_cast<DesktopPopupMenu*>(control)) {
        if (step.tag.isValid()) {
            menu->SelectRowWithTag(step.tag);
        } else if (step.row >= 0 && step.row < menu->RowCount()) {
            menu->SetSelectedRowIndex(step.row);
        } else if (step.fromLast >= 0 && step.fromLast <= menu->LastRowIndex()) {
            menu->SetSelectedRowIndex(menu->LastRowIndex() - step.fromLast);
        } else {
            throw Platform::OutOfBoundsException(QStringLiteral("Reset selects no row of \"") + step.control +
                                                 QStringLiteral("\"."));
        }
        return;
    }
    if (auto* field = dynamic_cast<DesktopTextField*>(control)) {
        field->SetText(step.text);
        return;
    }
    if (auto* area = dynamic_cast<Platform::DesktopTextArea*>(control)) {
        area->SetText(step.text);
        return;
    }
    if (auto* gs1 = dynamic_cast<GS1ElementStringTextAreaDesktopControl*>(control)) {
        // A row is the area's input type.
        if (step.row >= 0) {
            gs1->SetType(GS1ElementStringTextAreaDesktopControl::TypeFromInteger(step.row));
        } else {
            gs1->SetText(step.text);
        }
        return;
    }
    if (auto* box = dynamic_cast<Platform::DesktopCheckBox*>(control)) {
        box->SetValue(step.checked);
        return;
    }
    if (auto* list = dynamic_cast<GS1ElementStringListControl*>(control)) {
        list->RemoveAllElements();
        return;
    }
    throw Platform::KeyNotFoundException(QStringLiteral("Reset names no control \"") + step.control +
                                         QStringLiteral("\"."));
}

bool StandardEditorWindow::EditResetSettingsAction()
{
    // A field's limit set by a step before its text is emptied judges the text the reset leaves.
    const Platform::DesktopTextField::JudgingAfter judging;
    ReplaceEncoder();
    {
        const Platform::FlagScope resetting(mDoNotUpdateSettings);
        RemoveDocumentRows();
        // Each field Reset empties is first loaded from the new encoder, so
        // that nothing its load read of the document it leaves (an SSCC's
        // other elements) goes into the new editor's.
        for (const Built& built : mControls) {
            const auto named = [&](const EditorPanel::ResetStep& step) {
                return step.control == built.description->name;
            };
            if (dynamic_cast<const DesktopTextField*>(built.control) &&
                std::any_of(mDescription.reset.begin(), mDescription.reset.end(), named)) {
                LoadControl(built, *mBarcode);
            }
        }
        for (const EditorPanel::ResetStep& step : mDescription.reset) {
            RunResetStep(step);
        }
    }
    OpenFreshDocument();
    ApplyPanelOnce(*this);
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

EditorBatch::Worker::EntryApplier StandardEditorWindow::BatchEntryApplier()
{
    if (!mDescription.batchApply || !mValues) {
        return nullptr;
    }
    // The panel's values are read as the request reads them, on the main thread.
    QPointer<StandardEditorWindow> self(this);
    return [self](ArtisticLayer& copy, const EditorBatch::Entry& entry) {
        const std::shared_ptr<BarcodeBase> encoder = copy.GetBase();
        if (!self || !encoder || !self->mValues) {
            throw Platform::NilObjectException(QStringLiteral("No encoder for the batch entry."));
        }
        self->mDescription.batchApply(*encoder, entry, *self->mValues);
    };
}

EditorBatch::CheckDigitRule StandardEditorWindow::BatchCheckDigit()
{
    if (!mDescription.batchCheckDigit || !mValues) return nullptr;
    // The panel's values as they stand when the rows are given their digits.
    QPointer<StandardEditorWindow> self(this);
    return [self](const QString& row) -> std::optional<QString> {
        if (!self || !self->mValues) return std::nullopt;
        return self->mDescription.batchCheckDigit(row, *self->mValues);
    };
}

void StandardEditorWindow::SheetClosed()
{
    const QStringList chosen = std::exchange(mSheetChosen, {});
    if (!mDocument || !GetFinishing()) return;
    ReviewDocument(true, chosen);
    if (mBarcode) ShowError(*mBarcode);
}

QString StandardEditorWindow::SheetWordsFor(const QString& key) const
{
    const std::shared_ptr<ArtisticLayer> layer = GetFinishing();
    if (!mSheetControls) {
        if (!layer || !Toolbar()) return {};
        mSheetControls.emplace();
        for (const EditorToolbar::Sheet* sheet : Toolbar()->Sheets()) {
            for (SheetKeys::Declared& control : EditorToolbar::DeclaredOn(*sheet, layer)) {
                mSheetControls->push_back(std::move(control));
            }
        }
    }
    for (const SheetKeys::Declared& control : *mSheetControls) {
        if (control.keys.contains(key, Qt::CaseInsensitive)) return control.words;
    }
    return {};
}

void StandardEditorWindow::ConnectSheet(SymbologySettingsWindow& sheet)
{
    SymbologyEditorWindow::ConnectSheet(sheet);
    // The document as it stands: its controls show its entries as written.
    if (mDocument) {
        if (mDocumentBehind) ReviewDocument();
        sheet.SetDocument(mDocument->Document(), DocumentRefusals());
    }
    if (mDescription.newEncoder) sheet.SetStandIn(mDescription.newEncoder());
    sheet.SetChosenHandler([self = QPointer<StandardEditorWindow>(this)](const QStringList& keys) {
        if (self) self->mSheetChosen = keys;
    });
}

QString StandardEditorWindow::RefusalWithSheet(const QStringList& chosen) const
{
    if (!mBarcode) return ErrorMessage();
    if (Refused() && GetFinishing()) {
        // The refusal judged as the sheet's close would judge it, left as it stands.
        EditorPanel::EditorDocument trial = *mDocument;
        const auto current = GetFinishing()->Settings();
        if (current) trial.Review(*current, *mValues, true, chosen);
        if (current && trial.Refused()) {
            const auto stored = trial.Stored(*current);
            const std::shared_ptr<BarcodeBase> fresh = mDescription.newEncoder ? mDescription.newEncoder() : nullptr;
            const std::shared_ptr<BarcodeSettings> standIn = fresh ? fresh->SymbSettings() : nullptr;
            return WithOthersRefused(trial.Message(), DocumentVerdict::Refusals(stored, standIn.get()));
        }
    }
    return InputErrorText(*mBarcode);
}

std::optional<QString> StandardEditorWindow::BatchDocumentRefusal() const
{
    if (!mDocument) return std::nullopt;
    if (const auto refusal = mDocument->BatchRefusal()) return refusal;
    if (!GetFinishing()) return std::nullopt;
    // What a row's file carries is the document with the row for its value:
    // an entry no row replaces that the tool refuses refuses the run, in its
    // words, whatever the editor shows.
    const std::shared_ptr<BarcodeSettings> fresh = FreshSettings(mDescription);
    for (const DocumentVerdict::Judgement& refusal :
         DocumentVerdict::Refusals(GetFinishing()->SavedSettings(), fresh.get())) {
        if (refusal.index >= 0 && !refusal.key.isEmpty() && !EditorBatch::RowReplaces(refusal.key)) {
            return EditorPanel::EditorDocument::AsShown(refusal.message);
        }
    }
    return std::nullopt;
}

EditorBatch::Worker::RowCheck StandardEditorWindow::BatchRowCheck()
{
    if (!mDescription.batchApply || !mValues) {
        return nullptr;
    }
    QPointer<StandardEditorWindow> self(this);
    // What every row's file carries beside the row, taken once for the run:
    // the document as a file of it carries it, the encoder's entries before
    // any row and the texts of the text objects as they stand. The
    // document's other entries are judged once, before the rows
    // (BatchDocumentRefusal).
    const std::shared_ptr<BarcodeSettings> document = GetFinishing() ? GetFinishing()->SavedSettings() : nullptr;
    const std::shared_ptr<BarcodeSettings> before = mBarcode ? mBarcode->SymbSettings() : nullptr;
    QStringList stored;
    if (GetFinishing()) {
        for (const auto& object : GetFinishing()->TextObjects()) {
            if (object && !object->RawText().isEmpty()) stored << object->RawText();
        }
    }
    const auto run = std::make_shared<const BatchRowFile::Run>(document.get(), before.get(), std::move(stored));
    // The document's own refusals, in the tool's words: a row's document the
    // tool refuses in one of them leaves it standing (an element beside the
    // row's, the elements' length), which refuses the batch whole. And,
    // asked at the first row of a picture format, whether the document's
    // picture is past the writers' limit whatever its rows.
    struct Own {
        QStringList words;
        std::optional<std::optional<QString>> picture;
        // The refusal, as shown, of the document with a new editor's row in
        // the row's place (set below, before any row is judged).
        std::optional<QString> standing;
    };
    auto own = std::make_shared<Own>();
    if (document) {
        const std::shared_ptr<BarcodeSettings> fresh = FreshSettings(mDescription);
        for (const DocumentVerdict::Judgement& refusal : DocumentVerdict::Refusals(document, fresh.get())) {
            own->words << refusal.message;
        }
    }
    // The row last prepared in this reading of the list: a row of its
    // cells, or whose entries and texts are its, is judged as it is, unless
    // it was refused (a check asked row by row judges it again).
    struct Prepared {
        EditorBatch::Entry entry;
        BatchRowFile::RowEntries row;
        QStringList filled;
        std::shared_ptr<std::atomic<bool>> refused;
    };
    auto last = std::make_shared<std::optional<Prepared>>();
    // The row put into the encoder as its request puts it, its rules met
    // (batchApply, batchRefuse first); then its settings as its file carries
    // them, with the texts its cells fill, judged by the tool on any thread:
    // a row is written only where the tool draws it, refused in its words
    // else.
    EditorBatch::JudgedRowCheck check;
    // The rules alone: those that need no encoder, where the editor has them
    // apart; else the row put into the encoder, as its request puts it.
    check.rules = [self](const EditorBatch::Entry& entry) {
        if (!self || !self->mBarcode || !self->mValues) {
            throw Platform::NilObjectException(QStringLiteral("No encoder for the batch entry."));
        }
        if (self->mDescription.batchRefuse) {
            self->mDescription.batchRefuse(entry, *self->mValues);
        } else {
            self->WithBatchEntry(entry, nullptr);
        }
    };
    check.prepare = [self, run, last, own, document](const EditorBatch::Entry& entry) -> EditorBatch::RowJudgement {
        if (!self || !self->mBarcode || !self->mValues) {
            throw Platform::NilObjectException(QStringLiteral("No encoder for the batch entry."));
        }
        if (*last && *(*last)->refused) last->reset();
        if (*last && (*last)->entry.Barcode == entry.Barcode && (*last)->entry.AddOn == entry.AddOn &&
            (*last)->entry.MergeFields == entry.MergeFields && (*last)->entry.Format == entry.Format) {
            return nullptr;
        }
        std::shared_ptr<BarcodeSettings> settings;
        self->WithBatchEntry(entry, [&](BarcodeBase& encoder) { settings = encoder.SymbSettings(); });
        if (!settings || !run->hasDocument) return nullptr;
        BatchRowFile::RowEntries row = BatchRowFile::EntriesOf(*run, *settings);
        // The texts the row's cells fill, as its file prints them.
        QStringList filled;
        if (!entry.MergeFields.empty() && self->GetFinishing()) {
            for (const auto& object : self->GetFinishing()->TextObjects()) {
                if (object && !object->RawText().isEmpty()) filled << object->TextFilledFrom(entry.MergeFields);
            }
        }
        if (*last && (*last)->filled == filled && (*last)->entry.Format == entry.Format && (*last)->row == row) {
            (*last)->entry = entry;
            return nullptr;
        }
        auto refused = std::make_shared<std::atomic<bool>>(false);
        *last = Prepared{entry, row, filled, refused};
        // An EPS file carries the row's settings, which the writers and the
        // tool keep within the block's limit; a picture file a picture
        // within theirs.
        const bool eps = SettingsText::SameKey(entry.Format, QStringLiteral("EPS"));
        const bool picture = PictureFormat(entry.Format);
        if (picture && !own->picture) own->picture = PictureFaultWhateverRows(self->mDescription, document);
        std::optional<QString> documentPicture = picture ? *own->picture : std::nullopt;
        return [run, own, row = std::move(row), filled = std::move(filled), eps, picture,
                documentPicture = std::move(documentPicture), values = QStringList{entry.Barcode, entry.AddOn},
                refused = std::move(refused)] {
            // Any failure refuses the row.
            auto refuse = qScopeGuard([&] { *refused = true; });
            const std::shared_ptr<BarcodeSettings> written = BatchRowFile::Written(run->ThisThreads(), row, filled);
            // Whether the symbol draws does not hang on its text's ink; the
            // picture's size does, but only near the writers' limit: the
            // text's ink is measured when the picture is past it with the
            // text's whole line, or when text objects placed on the symbol
            // move with its height.
            std::optional<LinearText::InkBound> bound(std::in_place);
            // The picture's size asked of the layer the judgement draws.
            std::optional<QString> pictureFault;
            const auto drawn = [&pictureFault, &bound](ArtisticLayer& layer) {
                const auto fault = [&layer]() -> std::optional<QString> {
                    try {
                        return BarcodeOutput::PictureFault(layer);
                    } catch (const Platform::RuntimeException& error) {
                        return error.Message();
                    }
                };
                pictureFault = fault();
                const auto& objects = layer.TextObjects();
                if (bound->Taken() &&
                    (pictureFault || std::any_of(objects.begin(), objects.end(), [](const auto& o) { return o; }))) {
                    bound.reset();
                    pictureFault = fault();
                }
            };
            const std::optional<DocumentVerdict::Judgement> judged =
                picture ? DocumentVerdict::Judged(written, drawn) : DocumentVerdict::Judged(written);
            bound.reset();
            if (judged) {
                const QString words = EditorPanel::EditorDocument::AsShown(judged->message);
                if ((own->words.contains(judged->message) && !NamesRowsValue(*written, *judged, values)) ||
                    own->standing == words) {
                    throw EditorBatch::DocumentRefused(words);
                }
                throw Platform::InvalidArgumentException(words);
            }
            if (pictureFault) {
                if (documentPicture)
                    throw EditorBatch::DocumentRefused(EditorPanel::EditorDocument::AsShown(*documentPicture));
                throw Platform::InvalidArgumentException(EditorPanel::EditorDocument::AsShown(*pictureFault));
            }
            if (eps) {
                if (const auto fault = BatchRowFile::BlockFault(written))
                    throw Platform::InvalidArgumentException(*fault);
            }
            refuse.dismiss();
        };
    };
    check.begin = [last] { last->reset(); };
    // What every row leaves standing whatever its value: the refusal of the
    // document with the row a new editor holds (SSCC-18's SSCC of zeros) in
    // the row's place. A row refused in the same words is refused for the
    // document (the elements' length beside the row's), not for its value.
    if (document && mDescription.newEncoder && mDescription.emptyValue && mDescription.suggestedFileName) {
        EditorBatch::Entry standIn;
        try {
            if (const std::shared_ptr<BarcodeBase> fresh = mDescription.newEncoder()) {
                mDescription.emptyValue(*fresh);
                standIn.Barcode = mDescription.suggestedFileName(*fresh);
            }
        } catch (const std::exception&) {
            standIn.Barcode.clear();
        }
        if (!standIn.Barcode.isEmpty()) {
            try {
                if (const EditorBatch::RowJudgement judge = check.prepare(standIn)) judge();
            } catch (const EditorBatch::DocumentRefused&) {
                // Told as the document's already.
            } catch (const Platform::InvalidArgumentException& refused) {
                own->standing = refused.Message();
            } catch (const std::exception&) {
                // No words to match a row's.
            }
            last->reset();
        }
    }
    return check;
}

void StandardEditorWindow::WithBatchEntry(const EditorBatch::Entry& entry,
                                          const std::function<void(BarcodeBase& encoder)>& written)
{
    const std::shared_ptr<BarcodeBase> encoder = mBarcode;
    const QStringList kept = mDescription.batchKeep ? mDescription.batchKeep(*encoder) : QStringList();
    const QString keptError = ErrorMessage();
    const Platform::FlagScope row(mInBatchEntry);
    // What is written of the row carries the row, not the document; the
    // document takes what the row leaves at its next review.
    GetFinishing()->SetShownDocument(nullptr, {});
    mDocumentBehind = true;
    // The editor's own texts come back on every path, a failed row included.
    struct Restore {
        StandardEditorWindow& window;
        BarcodeBase& encoder;
        const QStringList& kept;
        const QString& error;
        ~Restore()
        {
            if (window.mDescription.batchRestore) {
                try {
                    window.mDescription.batchRestore(encoder, kept);
                } catch (...) {
                }
            }
            window.SetErrorMessage(error);
        }
    } restore{*this, *encoder, kept, keptError};
    if (mDescription.batchApply) {
        mDescription.batchApply(*encoder, entry, *mValues);
    }
    if (written) written(*encoder);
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
    // Rows stand in for the value, never for another entry the document is refused for.
    // The tool judged the document and the rows' settings before the run
    // (BatchDocumentRefusal, BatchRowCheck); a row asks only what the
    // editor holds refused, so that it costs no judgement more.
    if (const auto refusal = mDocument ? mDocument->BatchRefusal() : std::nullopt)
        throw Platform::InvalidArgumentException(*refusal);
    // The panel's own refusal of the document, made of what its fields show.
    const QString panelRefusal = InputErrorText(*mBarcode);
    WithBatchEntry(*entry, [&](BarcodeBase& encoder) {
        ShowError(encoder);
        // The same words with the row in the encoder are the fields', which
        // the row stands in for: the row is written where the tool draws
        // its file's settings.
        if (!panelRefusal.isEmpty() && ErrorMessage() == panelRefusal &&
            !DocumentVerdict::Refusal(GetFinishing()->SavedSettings())) {
            SetErrorMessage(QString());
        }
        RefuseOutputWhileInError();
        VantrelTask()->WriteFile(GetFinishing(), folder, fileName, format);
    });
}
