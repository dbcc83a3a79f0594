#include "editor/sheets/SheetControls.h"

#include "controls/DesktopIconLabel.h"
#include "controls/WindowExtensions.h"
#include "editor/EditorToolbar.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/preview/ZephralPreview.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/WindowFrame.h"

#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <limits>

using Platform::ColorGroup;

namespace SheetControls {

void ApplySheetFrame(Platform::DesktopWindow* sheet, const QString& title, int width, int height)
{
    const QSize size(width, height);
    Platform::WindowFrame(Platform::DesktopWindow::Types::Sheet, title).Fixed(size).OnMainScreen().ApplyTo(*sheet);
    sheet->SetBackgroundColor(ColorGroup::LightOr(QColor(Qt::white), QPalette::Window));
}

namespace {

Platform::DesktopLabel* BlackLabel(const char* name, const QString& text, int left, int top, int width, int height,
                                   int tab)
{
    auto* label = Placed(new Platform::DesktopLabel, name, left, top, width, height, tab);
    label->SetTextColor(ColorGroup::LightOr(QColor(Qt::black), QPalette::WindowText));
    label->SetText(text);
    return label;
}

} // namespace

Platform::DesktopLabel* Caption(const char* name, const QString& text, int left, int top, int width, int height,
                                int tab)
{
    auto* label = BlackLabel(name, text, left, top, width, height, tab);
    label->SetFontName(QStringLiteral("SmallSystem"));
    label->SetBold(true);
    return label;
}

Platform::DesktopLabel* Note(const char* name, const QString& text, int left, int top, int width, int height, int tab)
{
    auto* label = BlackLabel(name, text, left, top, width, height, tab);
    label->SetFontName(QStringLiteral("SmallSystem"));
    label->SetMultiline(true);
    return label;
}

Platform::DesktopLabel* UnitLabel(const char* name, const QString& text, int left, int top, int width, int height,
                                  int tab)
{
    return BlackLabel(name, text, left, top, width, height, tab);
}

Platform::DesktopCheckBox* CheckBox(const char* name, const QString& caption, int left, int top, int width, int height,
                                    int tab)
{
    auto* box = Placed(new Platform::DesktopCheckBox, name, left, top, width, height, tab);
    box->SetCaption(caption);
    box->SetTextColor(ColorGroup::LightOr(QColor(Qt::black), QPalette::WindowText));
    box->SetFontName(QStringLiteral("SmallSystem"));
    box->SetBold(true);
    box->SetValue(false);
    return box;
}

Platform::DesktopTextField* NumberField(const char* name, const QString& mask, const QString& text, int left, int top,
                                        int width, int height, int tab)
{
    auto* field = Placed(new Platform::DesktopTextField, name, left, top, width, height, tab);
    field->SetBackgroundColor(ColorGroup::LightOr(QColor(Qt::white), QPalette::Base));
    field->SetTextColor(ColorGroup::LightOr(QColor(Qt::black), QPalette::Text));
    field->SetValidationMask(mask);
    field->SetHasBorder(true);
    field->SetText(text);
    return field;
}

std::shared_ptr<Platform::Picture> SectionIcon(const QString& name, int side)
{
    // Made for the square the header shows it in, at the screens' pixel ratio, so it is not stretched.
    const int pixels = std::max(1, qRound(side * qApp->devicePixelRatio()));
    const QImage image = EditorToolbar::ProjectPicture(name, QSize(pixels, pixels));
    if (image.isNull()) {
        return nullptr;
    }
    static QHash<qint64, std::shared_ptr<Platform::Picture>> kept;
    if (const auto found = kept.constFind(image.cacheKey()); found != kept.constEnd()) {
        return *found;
    }
    auto picture = std::make_shared<Platform::Picture>(image.width(), image.height());
    picture->Image() = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    kept.insert(image.cacheKey(), picture);
    return picture;
}

DesktopIconLabel::DesktopIconLabel* SectionHeader(const char* name, const QString& text, const QString& iconName,
                                                  bool hasCheckbox, int left, int top, int width, int height, int tab)
{
    auto* header = Placed(new DesktopIconLabel::DesktopIconLabel, name, left, top, width, height, tab);
    header->SetIcon(SectionIcon(iconName, height));
    header->SetText(text);
    header->SetHasCheckbox(hasCheckbox);
    // Black on the sheet's white, or the palette's text in the dark appearance, as the header's title is.
    header->SectionCheckbox()->SetTextColor(Platform::ColorGroup::LightOr(QColor(Qt::black), QPalette::WindowText));
    header->SetValue(false);
    header->SetAllowFocus(false);
    return header;
}

void PlacePreview(ZephralPreview::ZephralPreview* preview, int left, int top, int width, int height, int tab)
{
    Placed(preview, "Preview", left, top, width, height, tab);
    preview->SetLocks(true, true, true, true);
    preview->SetAllowFocus(false);
    preview->SetShowDimensions(true);
    preview->SetShowScale(true);
    preview->SetShowControls(false);
    preview->SetBorder(false);
}

Buttons MakeButtons(int resetLeft, int cancelLeft, int okLeft, int top, int resetTab, ButtonSide okCancelSide)
{
    Buttons buttons;
    buttons.reset = Placed(new Platform::DesktopButton, "ResetBtn", resetLeft, top, 72, 20, resetTab);
    buttons.reset->SetCaption(QStringLiteral("Reset"));
    buttons.cancel = Placed(new Platform::DesktopButton, "CancelBtn", cancelLeft, top, 72, 20, resetTab + 1);
    buttons.cancel->SetCaption(QStringLiteral("Cancel"));
    buttons.cancel->SetCancel(true);
    buttons.ok = Placed(new Platform::DesktopButton, "OKBtn", okLeft, top, 72, 20, resetTab + 2);
    buttons.ok->SetCaption(QStringLiteral("OK"));
    buttons.ok->SetDefault(true);
    const bool right = okCancelSide == ButtonSide::Right;
    buttons.reset->SetLocks(true, false, false, true);
    for (Platform::DesktopButton* button : {buttons.cancel, buttons.ok}) {
        button->SetLocks(!right, false, right, true);
    }
    return buttons;
}

void AddButtons(Platform::DesktopWindow* sheet, const Buttons& buttons, std::function<void()> reset,
                std::function<void()> cancel, std::function<void()> ok)
{
    sheet->AddControl(buttons.reset);
    sheet->AddControl(buttons.cancel);
    sheet->AddControl(buttons.ok);
    QObject::connect(buttons.reset, &Platform::DesktopButton::Pressed, sheet, std::move(reset));
    QObject::connect(buttons.cancel, &Platform::DesktopButton::Pressed, sheet, std::move(cancel));
    QObject::connect(buttons.ok, &Platform::DesktopButton::Pressed, sheet, std::move(ok));
}

void AddSettingsPreview(SymbologySettingsWindow* sheet, const Place& place)
{
    auto* preview = new ZephralPreview::ZephralPreviewSettings;
    PlacePreview(preview, place.left, place.top, place.width, place.height, place.tab);
    sheet->AddControl(preview);
}

Buttons AddPreviewAndButtons(SymbologySettingsWindow* sheet, const Place& place, int resetLeft, int cancelLeft,
                             int okLeft, int top, int resetTab, std::function<void()> reset, ButtonSide okCancelSide)
{
    AddSettingsPreview(sheet, place);
    const Buttons buttons = MakeButtons(resetLeft, cancelLeft, okLeft, top, resetTab, okCancelSide);
    AddButtons(
        sheet, buttons, std::move(reset), [sheet] { sheet->Cancel(); }, [sheet] { sheet->Accept(); });
    return buttons;
}

void SectionSwitches::Add(DesktopIconLabel::DesktopIconLabel* header, std::vector<Platform::DesktopControl*> controls)
{
    mSections.emplace_back(header, std::move(controls));
}

void SectionSwitches::Apply(const DesktopIconLabel::DesktopIconLabel* header) const
{
    for (const auto& [sectionHeader, controls] : mSections) {
        if (sectionHeader == header) {
            const bool on = header->Value();
            for (Platform::DesktopControl* control : controls) {
                control->SetEnabled(on);
            }
        }
    }
}

void SectionSwitches::ApplyAll() const
{
    for (const auto& section : mSections) {
        Apply(section.first);
    }
}

std::int64_t CloseUp(Platform::DesktopWindow* sheet, const std::vector<Platform::DesktopControl*>& hidden,
                     std::int64_t gap)
{
    if (hidden.empty()) {
        return 0;
    }
    std::int64_t bandTop = std::numeric_limits<std::int64_t>::max();
    for (Platform::DesktopControl* control : hidden) {
        bandTop = std::min(bandTop, control->Top());
        control->SetVisible(false);
    }
    // The area RepositionControls moves: what lies wholly in it.
    const QRect area(0, int(bandTop), int(sheet->Width()), int(sheet->Height() - bandTop));
    const auto inArea = [&](const Platform::DesktopControl& control) {
        return control.Left() >= 0 && control.Top() >= bandTop && control.Left() + control.Width() <= sheet->Width() &&
               control.Top() + control.Height() <= sheet->Height();
    };
    std::int64_t nextTop = std::numeric_limits<std::int64_t>::max();
    for (std::int64_t i = 0; i < sheet->ControlCount(); ++i) {
        const Platform::DesktopControl* control = Platform::AsControl(sheet->ControlAt(i));
        if (control && control->Visible() && inArea(*control)) {
            nextTop = std::min(nextTop, control->Top());
        }
    }
    if (nextTop == std::numeric_limits<std::int64_t>::max()) {
        return 0;
    }
    const std::int64_t dy = std::min<std::int64_t>(0, bandTop + gap - nextTop);
    if (dy != 0) {
        WindowExtensions::RepositionControls(sheet, area, 0, dy);
    }
    return dy;
}

} // namespace SheetControls
