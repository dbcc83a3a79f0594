/*
 * Edits a layer's margins, border, trim marks and colour bars, and the encoder's bar width
 * adjustment. The layer keeps lengths in millimetres while the sheet shows points, so LoadControls
 * converts on the way in and UpdateObject on the way out. Section headers switch their controls
 * through mSections; each of the two weights joins a slider, a label and a held value for what the
 * slider cannot show. Changes end in UpdatePreview, which a timer repeats after a slider moves.
 * Controls must exist, and the adjustment menu must have its rows, before SheetOpening loads them.
 */
#include "editor/sheets/BarcodeFinishingWin.h"

#include "controls/DesktopIconLabel.h"
#include "controls/MBSExtensions.h"
#include "editor/SheetKeys.h"
#include "editor/color/ZephralColorPicker.h"
#include "editor/panel/StandardEditorWindow.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/ValueCalculations.h"
#include "engine/ZephralColor.h"
#include "platform/Numbers.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopSlider.h"
#include "platform/forms/DesktopTextField.h"

#include <algorithm>
#include <cmath>

using namespace SheetControls;

namespace {

// Three decimals of a point: the precision in which margins and the trim mark offset pass through
// their text fields.
const QString kLengthPattern = QStringLiteral("#.000");
const QString kFieldMask = QStringLiteral("99.999");
// UpdateObject and SelectAdjustment read a row's number from its text, so this row has to read as
// 0: it must not begin with a digit.
const QString kNoAdjustment = QStringLiteral("No Adjustment");
// The starred words are placeholders that StaticText4_Opening fills in; *DPI* stands in three
// places, *FACTOR* in one.
const QString kExplanation = QStringLiteral(
    "Bar width adjustment is used to compensate for printing processes that output bars wider or narrower than "
    "desired. An adjustment of \"-1 dots\" for a *DPI* DPI resolution will result in a bar width reduction of "
    "1/*DPI*th of an inch. The available adjustment values are based on your selection of a *DPI* DPI output "
    "device resolution and a *FACTOR* mm factor.");

// Multiplies before dividing: a length of one inch, MillimetersPerInch, becomes PointsPerInch
// points.
QString PointsText(double millimeters)
{
    return Platform::Format(millimeters * BarcodeFinishingWin::PointsPerInch / BarcodeFinishingWin::MillimetersPerInch,
                            kLengthPattern);
}

// The inverse of PointsText, up to the decimals the field's text carries. What the user sees in
// the field is therefore what is written to the layer.
double MillimetersOf(const Platform::DesktopTextField* field)
{
    return Platform::Val(field->Text()) * BarcodeFinishingWin::MillimetersPerInch / BarcodeFinishingWin::PointsPerInch;
}

// The slider position of a weight, rounded to the nearest step; what is
// beyond the slider's range stays beyond it (and NaN is 0).
double WeightSteps(double millimeters)
{
    // A step is a quarter point, as the sheet's starting pairs show (4 with 1.00 pt, 1 with 0.25
    // pt). So 0.6 pt is 2.4 steps and gives 2, and 0.625 pt is 2.5 and gives 3, since std::round
    // takes halves away from zero. The result stays a double so that a huge or infinite weight
    // reaches LoadWeight's clamp without an integer conversion.
    const double steps = std::round(millimeters * BarcodeFinishingWin::PointsPerInch /
                                    BarcodeFinishingWin::MillimetersPerInch * BarcodeFinishingWin::StepsPerPoint);
    // NaN compares false with both ends of the range, so LoadWeight would take it as within the
    // range and std::clamp would pass it on to the integer conversion.
    return std::isnan(steps) ? 0.0 : steps;
}

// Exact steps in, millimetres out: 4 steps are 1 pt, about 0.353 mm. WeightSteps turns that back
// into 4, so a weight already on a step keeps its slider position.
double StepsToMillimeters(std::int64_t steps)
{
    return double(steps) * BarcodeFinishingWin::PointsPerStep / BarcodeFinishingWin::PointsPerInch *
           BarcodeFinishingWin::MillimetersPerInch;
}

// Two decimals show a quarter point in full. The form matches the labels' starting texts, such as
// "1.00 pt".
QString WeightText(double points)
{
    return Platform::Format(points, QStringLiteral("0.00")) + QStringLiteral(" pt");
}

// Makes a slider from 0 to 100 quarter points, that is 0 to 25 pt; a line step moves 0.25 pt and a
// page step 1 pt. The range is set before the value so that the value falls inside it.
Platform::DesktopSlider* WeightSlider(const char* name, int left, int top, int value, int tab)
{
    auto* slider = Placed(new Platform::DesktopSlider, name, left, top, 123, 20, tab);
    slider->SetMinimumValue(0);
    slider->SetMaximumValue(100);
    slider->SetLineStep(1);
    slider->SetPageStep(4);
    slider->SetAllowLiveScrolling(true);
    slider->SetValue(value);
    return slider;
}

const QString kSheet = QStringLiteral("Finishing");

// A section's check box, which declares the section's switch, by a name of its own.
void NameHeaderBox(DesktopIconLabel::DesktopIconLabel* header)
{
    // The header must already have its object name. Declarations builds the same name by adding
    // "Box" itself, so the suffix has to change in both places.
    header->SectionCheckbox()->SetName(header->objectName() + QStringLiteral("Box"));
}

} // namespace

// No controls yet: CreateControls makes them later, and the weights' slider and label pointers are
// set there too.
BarcodeFinishingWin::BarcodeFinishingWin(std::shared_ptr<ArtisticLayer> finishing) : EncoderSheet(std::move(finishing))
{
}

// ---- Accessors ----

ZephralColorPicker* BarcodeFinishingWin::BorderColorPicker() const
{
    // The accessors look a control up by the name it was given when created, so a name here, in
    // the creating code and in Declarations must agree. They find a control only once it has been
    // added.
    return Control<ZephralColorPicker>("BorderColorPicker");
}
Platform::DesktopLabel* BarcodeFinishingWin::MarginLeftTxt() const
{
    return Control<Platform::DesktopLabel>("MarginLeftTxt");
}
Platform::DesktopTextField* BarcodeFinishingWin::MarginLeftField() const
{
    return Control<Platform::DesktopTextField>("MarginLeftField");
}
Platform::DesktopLabel* BarcodeFinishingWin::MarginRightTxt() const
{
    return Control<Platform::DesktopLabel>("MarginRightTxt");
}
Platform::DesktopTextField* BarcodeFinishingWin::MarginRightField() const
{
    return Control<Platform::DesktopTextField>("MarginRightField");
}
Platform::DesktopLabel* BarcodeFinishingWin::MarginTopTxt() const
{
    return Control<Platform::DesktopLabel>("MarginTopTxt");
}
Platform::DesktopTextField* BarcodeFinishingWin::MarginTopField() const
{
    return Control<Platform::DesktopTextField>("MarginTopField");
}
Platform::DesktopLabel* BarcodeFinishingWin::MarginBottomTxt() const
{
    return Control<Platform::DesktopLabel>("MarginBottomTxt");
}
Platform::DesktopTextField* BarcodeFinishingWin::MarginBottomField() const
{
    return Control<Platform::DesktopTextField>("MarginBottomField");
}
Platform::DesktopLabel* BarcodeFinishingWin::MarginUnitTxt() const
{
    return Control<Platform::DesktopLabel>("MarginUnitTxt");
}
Platform::DesktopLabel* BarcodeFinishingWin::BorderColorTxt() const
{
    return Control<Platform::DesktopLabel>("BorderColorTxt");
}
Platform::DesktopLabel* BarcodeFinishingWin::BorderWeightTxt() const
{
    return Control<Platform::DesktopLabel>("BorderWeightTxt");
}
Platform::DesktopSlider* BarcodeFinishingWin::BorderWeightSlider() const
{
    return Control<Platform::DesktopSlider>("BorderWeightSlider");
}
Platform::DesktopLabel* BarcodeFinishingWin::BorderWeightValTxt() const
{
    return Control<Platform::DesktopLabel>("BorderWeightValTxt");
}
Platform::DesktopTextField* BarcodeFinishingWin::TrimMarksOffsetField() const
{
    return Control<Platform::DesktopTextField>("TrimMarksOffsetField");
}
Platform::DesktopLabel* BarcodeFinishingWin::TrimMarksOffsetUnitTxt() const
{
    return Control<Platform::DesktopLabel>("TrimMarksOffsetUnitTxt");
}
Platform::DesktopLabel* BarcodeFinishingWin::TrimMarksWeightTxt() const
{
    return Control<Platform::DesktopLabel>("TrimMarksWeightTxt");
}
Platform::DesktopSlider* BarcodeFinishingWin::TrimMarksWeightSlider() const
{
    return Control<Platform::DesktopSlider>("TrimMarksWeightSlider");
}
Platform::DesktopLabel* BarcodeFinishingWin::TrimMarksWeightValTxt() const
{
    return Control<Platform::DesktopLabel>("TrimMarksWeightValTxt");
}
Platform::DesktopLabel* BarcodeFinishingWin::StaticText11() const
{
    return Control<Platform::DesktopLabel>("StaticText11");
}
Platform::DesktopSeparator* BarcodeFinishingWin::Separator1() const
{
    return Control<Platform::DesktopSeparator>("Separator1");
}
Platform::DesktopPopupMenu* BarcodeFinishingWin::BarWidthAdjustmentMenu() const
{
    return Control<Platform::DesktopPopupMenu>("BarWidthAdjustmentMenu");
}
Platform::DesktopLabel* BarcodeFinishingWin::StaticText4() const
{
    return Control<Platform::DesktopLabel>("StaticText4");
}
ZephralPreview::ZephralPreview* BarcodeFinishingWin::Preview() const
{
    return Control<ZephralPreview::ZephralPreview>("Preview");
}
Platform::DesktopButton* BarcodeFinishingWin::ResetBtn() const
{
    return Control<Platform::DesktopButton>("ResetBtn");
}
Platform::DesktopButton* BarcodeFinishingWin::CancelBtn() const
{
    return Control<Platform::DesktopButton>("CancelBtn");
}
Platform::DesktopButton* BarcodeFinishingWin::OKBtn() const
{
    return Control<Platform::DesktopButton>("OKBtn");
}
Platform::Timer* BarcodeFinishingWin::SliderTimer() const
{
    return Control<Platform::Timer>("SliderTimer");
}
Platform::DesktopLabel* BarcodeFinishingWin::TrimMarksOffsetTxt() const
{
    return Control<Platform::DesktopLabel>("TrimMarksOffsetTxt");
}
DesktopIconLabel::DesktopIconLabel* BarcodeFinishingWin::MarginsHeader() const
{
    return Control<DesktopIconLabel::DesktopIconLabel>("MarginsHeader");
}
DesktopIconLabel::DesktopIconLabel* BarcodeFinishingWin::BorderHeader() const
{
    return Control<DesktopIconLabel::DesktopIconLabel>("BorderHeader");
}
DesktopIconLabel::DesktopIconLabel* BarcodeFinishingWin::TrimMarksHeader() const
{
    return Control<DesktopIconLabel::DesktopIconLabel>("TrimMarksHeader");
}
DesktopIconLabel::DesktopIconLabel* BarcodeFinishingWin::CMYKColorBarsHeader() const
{
    return Control<DesktopIconLabel::DesktopIconLabel>("CMYKColorBarsHeader");
}
DesktopIconLabel::DesktopIconLabel* BarcodeFinishingWin::BarWidthHeader() const
{
    return Control<DesktopIconLabel::DesktopIconLabel>("BarWidthHeader");
}

// ---- The form ----

void BarcodeFinishingWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Finishing Options"), 784, 612);
    // The order matters: the second half gathers the controls of both halves into sections through
    // the accessors, so those of the first half must already be on the sheet.
    _CreateControls0();
    _CreateControls1();
}

void BarcodeFinishingWin::_CreateControls0()
{
    auto* picker = Placed(new ZephralColorPicker, "BorderColorPicker", 52, 170, 84, 28, 18);
    AddControl(picker);
    connect(picker, &ZephralColorPicker::ColorChanged, this, [this] { BorderColorPicker_ColorChanged(); });

    // The margins, in the order the form makes them.
    struct FieldRow {
        const char* caption;
        const char* captionText;
        const char* field;
        const char* key;
        // Shared by the caption at 60 and its field at 78, which keeps the two in one column.
        int left;
        int captionTab;
        int fieldTab;
        // A member pointer, so the loop can connect each field to its own handler without a
        // switch.
        void (BarcodeFinishingWin::*handler)();
    };
    // Creation order differs from what the user sees: by column and tab index the fields run Top
    // (52, tab 9), Bottom (118, tab 10), Left (184, tab 11), Right (250, tab 12).
    const FieldRow margins[] = {
        {"MarginLeftTxt", "Left", "MarginLeftField", "Margin Left", 184, 7, 11,
         &BarcodeFinishingWin::MarginLeftField_TextChanged},
        {"MarginRightTxt", "Right", "MarginRightField", "Margin Right", 250, 8, 12,
         &BarcodeFinishingWin::MarginRightField_TextChanged},
        {"MarginTopTxt", "Top", "MarginTopField", "Margin Top", 52, 5, 9,
         &BarcodeFinishingWin::MarginTopField_TextChanged},
        {"MarginBottomTxt", "Bottom", "MarginBottomField", "Margin Bottom", 118, 6, 10,
         &BarcodeFinishingWin::MarginBottomField_TextChanged},
    };
    for (const FieldRow& row : margins) {
        AddControl(Caption(row.caption, QString::fromLatin1(row.captionText), row.left, 60, 60, 16, row.captionTab));
        auto* field = NumberField(row.field, kFieldMask, QStringLiteral("0.000"), row.left, 78, 60, 22, row.fieldTab);
        AddControl(field);
        connect(field, &Platform::DesktopTextField::TextChanged, this, row.handler);
    }
    AddControl(UnitLabel("MarginUnitTxt", QStringLiteral("pt"), 316, 78, 39, 20, 13));

    // A weight slider at the column's left 160 with its value label to its right.
    const auto addWeight = [this](Weight& weight, const char* slider, const QString& key, const QString& section,
                                  int top, int value, int tab, void (BarcodeFinishingWin::*changed)(),
                                  void (BarcodeFinishingWin::*opening)(), const char* label, const char* text,
                                  int labelTab) {
        // Kept in the Weight as well as found by name, since the handlers and LoadWeight work on
        // the Weight and so serve both sliders with the same code.
        weight.slider = WeightSlider(slider, 160, top, value, tab);
        AddControl(weight.slider);
        // Connected after the slider has its starting value, so that value does not run
        // WeightSliderChanged, which needs the label made below and the timer made later.
        connect(weight.slider, &Platform::DesktopSlider::ValueChanged, this, changed);
        // The Opening handler writes to weight.label, which is set just below, so Opening must not
        // be emitted before this lambda has finished.
        connect(weight.slider, &Platform::DesktopSlider::Opening, this, opening);
        weight.label = UnitLabel(label, QString::fromLatin1(text), 295, top, 60, 20, labelTab);
        // Taken while the label still has its ordinary colour; ShowWeight returns to it after the
        // rejected colour has been used.
        weight.labelColor = weight.label->TextColor();
        AddControl(weight.label);
    };
    AddControl(Caption("BorderColorTxt", QStringLiteral("Color"), 52, 152, 80, 16, 16));
    AddControl(Caption("BorderWeightTxt", QStringLiteral("Weight"), 160, 152, 80, 16, 17));
    // The slider's start of 4 and the label's "1.00 pt" say the same thing, and so do 1 and "0.25
    // pt" for the trim marks; change one and the other has to follow.
    addWeight(mBorderWeight, "BorderWeightSlider", QStringLiteral("Border Weight"), QStringLiteral("Border"), 174, 4,
              20, &BarcodeFinishingWin::BorderWeightSlider_ValueChanged,
              &BarcodeFinishingWin::BorderWeightSlider_Opening, "BorderWeightValTxt", "1.00 pt", 19);

    auto* offset = NumberField("TrimMarksOffsetField", kFieldMask, QStringLiteral("0.000"), 52, 268, 60, 22, 24);
    AddControl(offset);
    connect(offset, &Platform::DesktopTextField::TextChanged, this,
            &BarcodeFinishingWin::TrimMarksOffsetField_TextChanged);
    AddControl(UnitLabel("TrimMarksOffsetUnitTxt", QStringLiteral("pt"), 118, 269, 15, 20, 25));
    AddControl(Caption("TrimMarksWeightTxt", QStringLiteral("Weight"), 155, 250, 80, 16, 23));
    addWeight(mTrimMarksWeight, "TrimMarksWeightSlider", QStringLiteral("Trim Marks Weight"),
              QStringLiteral("Trim Marks"), 269, 1, 27, &BarcodeFinishingWin::TrimMarksWeightSlider_ValueChanged,
              &BarcodeFinishingWin::TrimMarksWeightSlider_Opening, "TrimMarksWeightValTxt", "0.25 pt", 26);

    AddControl(Note("StaticText11",
                    QStringLiteral("This option should only be used for EPS or PDF output to be printed with a "
                                   "PostScript printer."),
                    52, 342, 311, 30, 30));
    AddControl(Placed(new Platform::DesktopSeparator, "Separator1", 20, 384, 343, 4, 31));

    auto* menu = Placed(new Platform::DesktopPopupMenu, "BarWidthAdjustmentMenu", 222, 404, 141, 20, 34);
    AddControl(menu);
    // The rows depend on the encoder and the resolution, so they are not added here but in the
    // Opening handler.
    connect(menu, &Platform::DesktopPopupMenu::Opening, this, &BarcodeFinishingWin::BarWidthAdjustmentMenu_Opening);
    connect(menu, &Platform::DesktopPopupMenu::SelectionChanged, this,
            &BarcodeFinishingWin::BarWidthAdjustmentMenu_SelectionChanged);
    // Created with its placeholders still in the text; the Opening handler connected below
    // replaces them.
    auto* explanation = Note("StaticText4", kExplanation, 20, 440, 343, 120, 35);
    AddControl(explanation);
    connect(explanation, &Platform::DesktopLabel::Opening, this, &BarcodeFinishingWin::StaticText4_Opening);

    AddPreviewAndButtons({383, 0, 401, 612, 4}, 20, 207, 291, 572, 36, [this] { ResetBtn_Pressed(); });

    auto* timer = new Platform::Timer(this);
    timer->SetName(QStringLiteral("SliderTimer"));
    timer->SetPeriod(0);
    // Starts switched off; WeightSliderChanged is what arms it, for a single run.
    timer->SetRunMode(Platform::Timer::RunModes::Off);
    AddControl(timer);
    connect(timer, &Platform::Timer::Action, this, &BarcodeFinishingWin::SliderTimer_Action);

    AddControl(Caption("TrimMarksOffsetTxt", QStringLiteral("Offset"), 52, 250, 60, 16, 39));

    // The margins' header is made here and the other four in _CreateControls1, but it is set up
    // like those that have a check box: named box, then the handler that applies its section.
    auto* margins0 = SectionHeader("MarginsHeader", QStringLiteral("Margins"),
                                   QStringLiteral("Symbology_SettingsMargins"), true, 20, 20, 200, 28, 40);
    NameHeaderBox(margins0);
    AddControl(margins0);
    connect(margins0, &DesktopIconLabel::DesktopIconLabel::ValueChanged, this,
            &BarcodeFinishingWin::MarginsHeader_ValueChanged);
}

void BarcodeFinishingWin::_CreateControls1()
{
    struct HeaderRow {
        const char* name;
        const char* text;
        const char* icon;
        bool hasCheckbox;
        const char* key; // the section's switch
        int top;
        int width;
        int tab;
        void (BarcodeFinishingWin::*handler)();
    };
    // The first three have a check box and a key. BarWidthHeader has neither: the adjustment is
    // switched off by choosing "No Adjustment".
    const HeaderRow headers[] = {
        {"BorderHeader", "Border", "Symbology_SettingsBorder", true, "Border", 112, 200, 41,
         &BarcodeFinishingWin::BorderHeader_ValueChanged},
        {"TrimMarksHeader", "Trim Marks", "Symbology_SettingsTrim_Marks", true, "Trim Marks", 210, 200, 42,
         &BarcodeFinishingWin::TrimMarksHeader_ValueChanged},
        {"CMYKColorBarsHeader", "CMYK Color Bars", "Symbology_SettingsCMYK_Color_Bars", true, "CMYK Color Bars", 302,
         190, 43, &BarcodeFinishingWin::CMYKColorBarsHeader_ValueChanged},
        {"BarWidthHeader", "Bar Width Adjustment", "Symbology_SettingsBar_Widths", false, nullptr, 400, 190, 44,
         &BarcodeFinishingWin::BarWidthHeader_ValueChanged},
    };
    for (const HeaderRow& row : headers) {
        auto* header = SectionHeader(row.name, QString::fromLatin1(row.text), QString::fromLatin1(row.icon),
                                     row.hasCheckbox, 20, row.top, row.width, 28, row.tab);
        // The key doubles as the sign that a check box exists, so the box of a header made without
        // one is never asked for.
        if (row.key) NameHeaderBox(header);
        AddControl(header);
        connect(header, &DesktopIconLabel::DesktopIconLabel::ValueChanged, this, row.handler);
    }

    // Ties controls to the header whose value switches them; the header's handler and ApplyAll
    // then act on the whole list. A control added to one of these sections has to be listed here
    // too. The colour bars and bar width headers have no entry, and their handlers do not call
    // Apply.
    mSections.Add(MarginsHeader(),
                  {MarginLeftTxt(), MarginLeftField(), MarginRightTxt(), MarginRightField(), MarginTopTxt(),
                   MarginTopField(), MarginBottomTxt(), MarginBottomField(), MarginUnitTxt()});
    mSections.Add(BorderHeader(), {BorderColorTxt(), BorderColorPicker(), BorderWeightTxt(), BorderWeightSlider(),
                                   BorderWeightValTxt()});
    mSections.Add(TrimMarksHeader(), {TrimMarksOffsetTxt(), TrimMarksOffsetField(), TrimMarksOffsetUnitTxt(),
                                      TrimMarksWeightTxt(), TrimMarksWeightSlider(), TrimMarksWeightValTxt()});
    // Comes last, when the controls and the check boxes' own names are in place.
    SheetKeys::Declare(*this, Declarations());
}

// Static, so it works from names alone. An entry pairs a control's name with its key and the words
// for it; the lambdas below only shorten the repeated shapes.
std::vector<SheetKeys::Declared> BarcodeFinishingWin::Declarations()
{
    const auto field = [](const char* name, const char* key, const QString& section, const char* caption) {
        return SheetKeys::Declared{QString::fromLatin1(name),
                                   {QString::fromLatin1(key)},
                                   SheetKeys::FieldWords(kSheet, section, QString::fromLatin1(caption))};
    };
    const auto slider = [](const char* name, const char* key, const char* section) {
        return SheetKeys::Declared{
            QString::fromLatin1(name),
            {QString::fromLatin1(key)},
            SheetKeys::SliderWords(kSheet, QString::fromLatin1(section), QStringLiteral("Weight"))};
    };
    // A section's box: its header's name and text, and the section's switch.
    const auto header = [](const char* name, const char* text, const char* key) {
        // Names the check box inside the header, not the header, in the way NameHeaderBox does.
        return SheetKeys::Declared{QString::fromLatin1(name) + QStringLiteral("Box"),
                                   {QString::fromLatin1(key)},
                                   SheetKeys::BoxWords(kSheet, QString::fromLatin1(text))};
    };
    const QString margins = QStringLiteral("Margins");
    // In creation order.
    return {
        {QStringLiteral("BorderColorPicker"),
         {QStringLiteral("Border Color")},
         SheetKeys::WellWords(kSheet, QStringLiteral("Border Color"))},
        field("MarginLeftField", "Margin Left", margins, "Left"),
        field("MarginRightField", "Margin Right", margins, "Right"),
        field("MarginTopField", "Margin Top", margins, "Top"),
        field("MarginBottomField", "Margin Bottom", margins, "Bottom"),
        slider("BorderWeightSlider", "Border Weight", "Border"),
        field("TrimMarksOffsetField", "Trim Marks Offset", QStringLiteral("Trim Marks"), "Offset"),
        slider("TrimMarksWeightSlider", "Trim Marks Weight", "Trim Marks"),
        {QStringLiteral("BarWidthAdjustmentMenu"),
         {QStringLiteral("Width Adjustment")},
         SheetKeys::MenuWords(kSheet, QStringLiteral("Bar Width Adjustment"))},
        header("MarginsHeader", "Margins", "Margins"),
        header("BorderHeader", "Border", "Border"),
        header("TrimMarksHeader", "Trim Marks", "Trim Marks"),
        header("CMYKColorBarsHeader", "CMYK Color Bars", "CMYK Color Bars"),
    };
}

// ---- Life cycle ----

void BarcodeFinishingWin::LoadWeight(Weight& weight, double millimeters)
{
    // Within the range a weight moves to its nearest step: 0.6 pt puts the slider at 2, and the
    // sheet then shows and writes 0.50 pt.
    const double steps = WeightSteps(millimeters);
    // Tested on the unclamped steps. A weight of 30 pt is 120 steps and beyond the slider, so the
    // slider goes to 100, which alone would mean 25 pt, while the true weight is held beside it.
    const bool beyond = steps < double(weight.slider->MinimumValue()) || steps > double(weight.slider->MaximumValue());
    weight.slider->SetValue(ValueCalculations::TruncatedInteger(
        std::clamp(steps, double(weight.slider->MinimumValue()), double(weight.slider->MaximumValue()))));
    // Set after the slider, whose change handler lets go of a held weight.
    weight.heldMillimeters = beyond ? std::optional<double>(millimeters) : std::nullopt;
    // The slider's change handler drew the label before the held weight was set, 25.00 pt in the
    // case of 30 pt; drawing again puts the held weight on it.
    ShowWeight(weight);
}

// Fills the controls from a layer, the sheet's own or a default one. With withSections false the
// four switches go off whatever the layer says, while the values inside the sections are still
// loaded.
void BarcodeFinishingWin::LoadControls(const ArtisticLayer& layer, bool withSections)
{
    MarginsHeader()->SetValue(withSections && layer.Margins());
    MarginLeftField()->SetText(PointsText(layer.MarginLeft()));
    MarginRightField()->SetText(PointsText(layer.MarginRight()));
    MarginTopField()->SetText(PointsText(layer.MarginTop()));
    MarginBottomField()->SetText(PointsText(layer.MarginBottom()));
    BorderHeader()->SetValue(withSections && layer.Border());
    BorderColorPicker()->SetValue(layer.BorderColor());
    LoadWeight(mBorderWeight, layer.BorderWeight());
    TrimMarksHeader()->SetValue(withSections && layer.TrimMarks());
    TrimMarksOffsetField()->SetText(PointsText(layer.TrimMarksOffset()));
    LoadWeight(mTrimMarksWeight, layer.TrimMarksWeight());
    CMYKColorBarsHeader()->SetValue(withSections && layer.ColorBars());
}

// Finds the row by the number its text begins with: -2 selects "-2 dots" and 0 selects "No
// Adjustment". The rows reach only as far as BarWidthAdjustmentMenu_Opening filled them; for a
// number beyond that the selection stays where it is.
void BarcodeFinishingWin::SelectAdjustment(std::int64_t adjustment)
{
    Platform::DesktopPopupMenu* menu = BarWidthAdjustmentMenu();
    for (std::int64_t row = 0; row <= menu->LastRowIndex(); ++row) {
        if (ValueCalculations::TruncatedInteger(Platform::Val(menu->RowTextAt(row))) == adjustment) {
            menu->SetSelectedRowIndex(row);
            return;
        }
    }
}

void BarcodeFinishingWin::SheetOpening()
{
    if (!Finishing()) {
        // Without a layer nothing is loaded or drawn, but the sections still take the state of
        // their headers.
        mSections.ApplyAll();
        return;
    }
    // The layer's values are loaded only when it has an encoder, since the sheet edits both
    // together.
    if (const std::shared_ptr<BarcodeBase> encoder = Encoder()) {
        LoadControls(*Finishing(), true);
        SelectAdjustment(encoder->WidthAdjustment());
    }
    // After loading, so that the sections follow the switches just set.
    mSections.ApplyAll();
    ShowWrittenEntries();
    // The labels drawn by LoadControls came before ShowWrittenEntries; drawing them again lets an
    // entry shown as written take the place of the weight.
    ShowWeight(mBorderWeight);
    ShowWeight(mTrimMarksWeight);
    // Cleared after loading, so that filling the many controls ends in a single drawing.
    mDoNotUpdatePreview = false;
    UpdatePreview();
}

// A held weight goes back unchanged: 30 pt, which the slider can only show as its maximum, is
// written as 30 pt and not 25. Once the slider has moved nothing is held and its position counts.
double BarcodeFinishingWin::WrittenWeight(const Weight& weight) const
{
    return weight.heldMillimeters ? *weight.heldMillimeters : StepsToMillimeters(weight.slider->Value());
}

void BarcodeFinishingWin::UpdateObject()
{
    // The encoder is checked and the layer is not: having an encoder is taken to mean having the
    // layer it belongs to.
    const std::shared_ptr<BarcodeBase> encoder = Encoder();
    if (!encoder) {
        return;
    }
    // A control showing its entry as written leaves the layer's value, and the entry, as they are.
    ArtisticLayer& layer = *Finishing();
    // The entry belongs to the check box inside the header, the control that Declarations names,
    // so that is what ShowsWritten is asked about.
    const auto box = [](const DesktopIconLabel::DesktopIconLabel* header) { return header->SectionCheckbox(); };
    if (!ShowsWritten(box(MarginsHeader()))) layer.SetMargins(MarginsHeader()->Value());
    // The values of a section are written even when its switch is off, so switching it on again
    // later finds them.
    if (!ShowsWritten(MarginLeftField())) layer.SetMarginLeft(MillimetersOf(MarginLeftField()));
    if (!ShowsWritten(MarginRightField())) layer.SetMarginRight(MillimetersOf(MarginRightField()));
    if (!ShowsWritten(MarginTopField())) layer.SetMarginTop(MillimetersOf(MarginTopField()));
    if (!ShowsWritten(MarginBottomField())) layer.SetMarginBottom(MillimetersOf(MarginBottomField()));
    if (!ShowsWritten(box(BorderHeader()))) layer.SetBorder(BorderHeader()->Value());
    if (!ShowsWritten(BorderColorPicker())) layer.SetBorderColor(BorderColorPicker()->Value());
    if (!ShowsWritten(mBorderWeight.slider)) layer.SetBorderWeight(WrittenWeight(mBorderWeight));
    if (!ShowsWritten(box(TrimMarksHeader()))) layer.SetTrimMarks(TrimMarksHeader()->Value());
    if (!ShowsWritten(TrimMarksOffsetField())) layer.SetTrimMarksOffset(MillimetersOf(TrimMarksOffsetField()));
    if (!ShowsWritten(mTrimMarksWeight.slider)) layer.SetTrimMarksWeight(WrittenWeight(mTrimMarksWeight));
    if (!ShowsWritten(box(CMYKColorBarsHeader()))) layer.SetColorBars(CMYKColorBarsHeader()->Value());
    if (!ShowsWritten(BarWidthAdjustmentMenu())) {
        // Takes the number from the row's text: "-2 dots" gives -2, and "No Adjustment" gives 0.
        encoder->SetWidthAdjustment(
            ValueCalculations::TruncatedInteger(Platform::Val(BarWidthAdjustmentMenu()->SelectedRowText())));
    }
}

void BarcodeFinishingWin::KeepValues()
{
    const ArtisticLayer& layer = *Finishing();
    // The braces fill mKept by position, so this list has to stay in the order of its members. The
    // width adjustment belongs to the encoder; the 0 used without one is not written back, as
    // RestoreValues checks for an encoder too.
    mKept = {layer.Margins(),
             layer.MarginLeft(),
             layer.MarginRight(),
             layer.MarginTop(),
             layer.MarginBottom(),
             layer.Border(),
             layer.BorderColor(),
             layer.BorderWeight(),
             layer.TrimMarks(),
             layer.TrimMarksOffset(),
             layer.TrimMarksWeight(),
             layer.ColorBars(),
             Encoder() ? Encoder()->WidthAdjustment() : 0};
}

void BarcodeFinishingWin::RestoreValues()
{
    // Puts back what UpdateObject may have changed. A setter added there needs its counterpart
    // here and in KeepValues.
    ArtisticLayer& layer = *Finishing();
    layer.SetMargins(mKept.margins);
    layer.SetMarginLeft(mKept.marginLeft);
    layer.SetMarginRight(mKept.marginRight);
    layer.SetMarginTop(mKept.marginTop);
    layer.SetMarginBottom(mKept.marginBottom);
    layer.SetBorder(mKept.border);
    layer.SetBorderColor(mKept.borderColor);
    layer.SetBorderWeight(mKept.borderWeight);
    layer.SetTrimMarks(mKept.trimMarks);
    layer.SetTrimMarksOffset(mKept.trimMarksOffset);
    layer.SetTrimMarksWeight(mKept.trimMarksWeight);
    layer.SetColorBars(mKept.colorBars);
    if (const std::shared_ptr<BarcodeBase> encoder = Encoder()) {
        encoder->SetWidthAdjustment(mKept.widthAdjustment);
    }
    // Lets go of the colour once it is back in the layer. Another RestoreValues therefore needs a
    // KeepValues first, or it would set a null border colour.
    mKept.borderColor.reset();
}

void BarcodeFinishingWin::ResetBtn_Pressed()
{
    // A layer of its own, without an encoder, gives the default values; the adjustment has no
    // default there, so it is set to 0 separately.
    const ArtisticLayer defaults(nullptr);
    mDoNotUpdatePreview = true;
    // The defaults end every entry shown as written, a weight already at its default too.
    EndWritten(mBorderWeight.slider);
    EndWritten(mTrimMarksWeight.slider);
    // False leaves the four sections off after a reset, whatever a new layer holds for them.
    LoadControls(defaults, false);
    SelectAdjustment(0);
    // Applied again after loading, so that the sections match their switches even where a header
    // already had its value. The single drawing comes after this.
    mSections.ApplyAll();
    mDoNotUpdatePreview = false;
    UpdatePreview();
}

// ---- Handlers ----

void BarcodeFinishingWin::BorderColorPicker_ColorChanged()
{
    UpdatePreview();
}
void BarcodeFinishingWin::MarginLeftField_TextChanged()
{
    UpdatePreview();
}
void BarcodeFinishingWin::MarginRightField_TextChanged()
{
    UpdatePreview();
}
void BarcodeFinishingWin::MarginTopField_TextChanged()
{
    UpdatePreview();
}
void BarcodeFinishingWin::MarginBottomField_TextChanged()
{
    UpdatePreview();
}
void BarcodeFinishingWin::TrimMarksOffsetField_TextChanged()
{
    UpdatePreview();
}
void BarcodeFinishingWin::BarWidthAdjustmentMenu_SelectionChanged()
{
    UpdatePreview();
}

// Picks what the label shows, in this order: the entry as written, a held weight, the slider's
// position. It changes only the label, so handlers, loading and the timer can call it at any time
// once slider and label exist.
void BarcodeFinishingWin::ShowWeight(const Weight& weight)
{
    // An entry as written stands beside the slider in the rejected colour until the slider moves.
    if (const std::optional<QString> written = WrittenText(weight.slider)) {
        weight.label->SetText(*written);
        weight.label->SetTextColor(StandardEditorWindow::RejectedTextColors());
        // In the rejected colour in a section switched off too, the mark left visible.
        QPalette palette = weight.label->palette();
        // A label in a section that is switched off takes its colour from the Disabled group,
        // which is why that group is set as well.
        palette.setColor(QPalette::Disabled, QPalette::WindowText, StandardEditorWindow::RejectedTextColors().Value());
        weight.label->setPalette(palette);
        weight.label->setToolTip(weight.slider->toolTip());
        return;
    }
    weight.label->SetTextColor(weight.labelColor);
    // Undoes the written state: without this the label would keep the tooltip copied from the
    // slider.
    weight.label->setToolTip(QString());
    // Both branches give points. A slider at 6 shows 1.50 pt; a held weight is converted from
    // millimetres and may lie outside the slider's 0 to 25 pt.
    const double points = weight.heldMillimeters ? *weight.heldMillimeters * PointsPerInch / MillimetersPerInch
                                                 : double(weight.slider->Value()) * PointsPerStep;
    weight.label->SetText(WeightText(points));
}

void BarcodeFinishingWin::WeightSliderChanged(Weight& weight)
{
    // A moved slider replaces the held weight. LoadWeight's own SetValue can lead here too, which
    // is why it sets the held weight afterwards.
    weight.heldMillimeters.reset();
    ShowWeight(weight);
    UpdatePreview();
    Platform::Timer* timer = SliderTimer();
    // Switched off before it is armed, so that a change during a running wait starts it afresh
    // instead of leaving the earlier one in force.
    timer->SetRunMode(Platform::Timer::RunModes::Off);
    timer->SetRunMode(Platform::Timer::RunModes::Single);
}

void BarcodeFinishingWin::BorderWeightSlider_ValueChanged()
{
    WeightSliderChanged(mBorderWeight);
}
void BarcodeFinishingWin::TrimMarksWeightSlider_ValueChanged()
{
    WeightSliderChanged(mTrimMarksWeight);
}

void BarcodeFinishingWin::BorderWeightSlider_Opening()
{
    // Uses the pointer in the Weight, so _CreateControls0 must have set slider and label before
    // this runs. The label then takes its text from the slider, or from a weight already held.
    MBSExtensions::setControlSize(*mBorderWeight.slider, MBSExtensions::NSControlSize::Small);
    ShowWeight(mBorderWeight);
}

void BarcodeFinishingWin::TrimMarksWeightSlider_Opening()
{
    MBSExtensions::setControlSize(*mTrimMarksWeight.slider, MBSExtensions::NSControlSize::Small);
    ShowWeight(mTrimMarksWeight);
}

void BarcodeFinishingWin::SliderTimer_Action()
{
    // One timer serves both sliders and does not know which one moved, so both labels are brought
    // up to date before the drawing is repeated.
    ShowWeight(mBorderWeight);
    ShowWeight(mTrimMarksWeight);
    UpdatePreview();
}

void BarcodeFinishingWin::MarginsHeader_ValueChanged()
{
    // Applies only the section of this header, then draws; the border and trim marks handlers do
    // the same for theirs.
    mSections.Apply(MarginsHeader());
    UpdatePreview();
}

void BarcodeFinishingWin::BorderHeader_ValueChanged()
{
    mSections.Apply(BorderHeader());
    UpdatePreview();
}

void BarcodeFinishingWin::TrimMarksHeader_ValueChanged()
{
    mSections.Apply(TrimMarksHeader());
    UpdatePreview();
}

void BarcodeFinishingWin::CMYKColorBarsHeader_ValueChanged()
{
    // No section to apply: the colour bars have a switch but no controls registered under it.
    UpdatePreview();
}
void BarcodeFinishingWin::BarWidthHeader_ValueChanged()
{
    UpdatePreview();
}

void BarcodeFinishingWin::BarWidthAdjustmentMenu_Opening()
{
    // Adds the rows that SelectAdjustment searches, so it has to run before SheetOpening selects
    // the encoder's adjustment.
    Platform::DesktopPopupMenu* menu = BarWidthAdjustmentMenu();
    const std::shared_ptr<BarcodeBase> encoder = Encoder();
    if (!encoder) {
        // Without an encoder there is no range to compute; one disabled row still gives the menu a
        // selection to show.
        menu->AddRow(kNoAdjustment);
        menu->SetSelectedRowIndex(0);
        menu->SetEnabled(false);
        return;
    }
    // The rows on each side of "No Adjustment".
    const std::int64_t n = BarcodeBase::WidthAdjustmentSteps(ComputedXDimension(), ComputedDPI());
    // The number must stand first in the text, because it is read back from there. There is no
    // singular form: 1 gives "1 dots".
    const auto dots = [](std::int64_t k) { return QString::number(k) + QStringLiteral(" dots"); };
    // With n = 2 the rows become "-2 dots", "-1 dots", "No Adjustment", "1 dots", "2 dots". With n
    // = 0 neither loop runs and "No Adjustment" stands alone.
    for (std::int64_t k = -n; k <= -1; ++k) {
        menu->AddRow(dots(k));
    }
    menu->AddRow(kNoAdjustment);
    // Selected while it is still the last row, before the positive ones are added. This is the
    // selection that remains when SelectAdjustment finds no match.
    menu->SetSelectedRowIndex(menu->LastRowIndex());
    for (std::int64_t k = 1; k <= n; ++k) {
        menu->AddRow(dots(k));
    }
    // A 2D symbol gets the same rows, so its stored adjustment can still be shown, but the user
    // cannot change it.
    if (encoder->Is2D()) {
        menu->SetEnabled(false);
    }
}

void BarcodeFinishingWin::StaticText4_Opening()
{
    const std::shared_ptr<BarcodeBase> encoder = Encoder();
    // Without an encoder the placeholders stay in the text.
    if (!encoder) {
        return;
    }
    Platform::DesktopLabel* label = StaticText4();
    QString text = label->Text();
    // QString::replace changes every occurrence, so one call fills in all three.
    text.replace(QStringLiteral("*DPI*"), QString::number(ComputedDPI()));
    label->SetText(text);
    text = label->Text();
    // The same X dimension and resolution that set the number of menu rows, so the text and the
    // menu describe one selection.
    text.replace(QStringLiteral("*FACTOR*"), Platform::Format(ComputedXDimension(), QStringLiteral("0.000")));
    label->SetText(text);
    // Gives the focus to the content area itself instead of one of its input controls.
    ContentArea()->setFocus(Qt::OtherFocusReason);
}
