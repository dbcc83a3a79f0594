// The two sections of the UPC-A family's sheets, on a sheet of their own
// bound to a UPC-A encoder: where their controls stand, what they show of
// the encoder, what a preview tries, and the enable rule of the strippable
// indicator's options and the light margin indicator.
#include "SheetTestSupport.h"

#include "controls/DesktopIconLabel.h"
#include "editor/sheets/SheetBindings.h"
#include "editor/sheets/SheetControls.h"
#include "editor/sheets/StrippableIndicatorGroup.h"
#include "editor/sheets/TextUnderGuardBarsGroup.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "symbologies/eanupc/ZephralUPCA.h"

using namespace SheetTests;

namespace {

// The encoder's four flags in every preview drawn.
struct Flags {
    // The tests fill this by position, so the order matters: {false, true, false, true} is the
    // indicator shown, not strippable, with the literal on.
    bool underBars, shown, strippable, literal;
    // Comparing member by member lets a test check a whole list of previews with one expectation.
    bool operator==(const Flags&) const = default;
};

// Must give the flags in the order in which Flags declares them.
Flags FlagsOf(const ZephralUPCA& upc)
{
    return {upc.TextUnderGuardBars, upc.StrippableIndicator, upc.Strippable, upc.StrippableIndicatorLiteral};
}

// A real preview that also notes the flags of each encoder it is asked to draw. They are copied at
// that moment, so a later change to the encoder does not alter an earlier entry.
class FlagsPreview : public ZephralPreview::ZephralPreviewSettings {
public:
    using ZephralPreview::ZephralPreview::SetPreview;
    // Overriding one SetPreview hides the inherited ones of the same name, which the using
    // declaration brings back.
    void SetPreview(const std::shared_ptr<ArtisticLayer>& layer, double scale, const QString& error) override
    {
        // The layer must hold a ZephralUPCA, since the result of the cast is used without a test
        // for null.
        renders.push_back(FlagsOf(*std::dynamic_pointer_cast<ZephralUPCA>(layer->GetBase())));
        ZephralPreviewSettings::SetPreview(layer, scale, error);
    }
    std::vector<Flags> renders;
};

// A small sheet with nothing but the two groups, the light margin box and a recording preview. The
// groups take part in loading, previewing and writing through the bindings, to which the sheet
// passes its four hooks.
class SectionsSheet : public SymbologySettingsWindow {
public:
    // The designs are stored for CreateControls to use. A virtual call made from the base
    // constructor would not reach this class, so the controls can't be built there.
    SectionsSheet(std::shared_ptr<ArtisticLayer> layer, TextUnderGuardBarsDesign text = {},
                  StrippableIndicatorDesign indicator = {})
        : SymbologySettingsWindow(std::move(layer)), mText(std::move(text)), mIndicator(indicator)
    {
    }
    // These four stay null until CreateControls has run.
    Platform::DesktopCheckBox* lightMargin = nullptr;
    TextUnderGuardBarsGroup* text = nullptr;
    StrippableIndicatorGroup* indicator = nullptr;
    FlagsPreview* preview = nullptr;
    SheetBindings::Bindings<ZephralUPCA> bindings{this};

protected:
    // The light margin box must exist before the indicator group, which takes it as the box its
    // rule switches. The groups are bound last, once both have been made.
    void CreateControls() override
    {
        using namespace SheetControls;
        ApplySheetFrame(this, QStringLiteral("Sections"), 696, 578);
        lightMargin =
            CheckBox("LightMarginIndicatorBox", QStringLiteral("Light Margin Indicator"), 276, 80, 160, 20, 5);
        AddControl(lightMargin);
        text = new TextUnderGuardBarsGroup(this, mText);
        indicator = new StrippableIndicatorGroup(this, lightMargin, mIndicator);
        preview = new FlagsPreview;
        PlacePreview(preview, 0, 300, 696, 226, 14);
        AddControl(preview);
        bindings.Bind(text);
        bindings.Bind(indicator);
    }
    void SheetOpening() override { bindings.Open(); }
    // Together these three let a preview try the controls' values: the encoder's own are kept, the
    // controls' are applied for the drawing, and the kept ones are put back. ApplyControls must
    // write the same flags that RestoreValues returns.
    void KeepValues() override { bindings.Keep(); }
    void ApplyControls() override { bindings.Apply(); }
    void RestoreValues() override { bindings.Restore(); }

private:
    TextUnderGuardBarsDesign mText;
    StrippableIndicatorDesign mIndicator;
};

// Opens the sheet on an encoder with given flags and holds on to that encoder, so a test can
// compare it with what the controls and previews show.
class UPCSheetSectionsTest : public SheetTest {
protected:
    SectionsSheet* OpenOn(Flags flags)
    {
        encoder = std::make_shared<ZephralUPCA>();
        // Eleven digits, a UPC-A number without its check digit.
        encoder->SetValue(QStringLiteral("03600029145"));
        encoder->TextUnderGuardBars = flags.underBars;
        encoder->StrippableIndicator = flags.shown;
        encoder->Strippable = flags.strippable;
        encoder->StrippableIndicatorLiteral = flags.literal;
        auto* sheet = Platform::DesktopWindow::Create<SectionsSheet>(std::make_shared<ArtisticLayer>(encoder));
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }
    // Enabled: light margin indicator, Strippable, UPC Literal.
    static std::vector<bool> Enabled(const SectionsSheet& sheet)
    {
        return {sheet.lightMargin->Enabled(), sheet.indicator->StrippableBox()->Enabled(),
                sheet.indicator->LiteralBox()->Enabled()};
    }
    std::shared_ptr<ZephralUPCA> encoder;
};

// Builds the sheet with the default text design and with one that moves the header, box and note
// and changes the wording. The indicator keeps its default design in both, so its places must not
// depend on the other group's.
TEST_F(UPCSheetSectionsTest, TheSectionsStandWhereTheirDesignsPutThem)
{
    struct Expected {
        const char* name;
        QRect place;
        std::int64_t tab;
    };
    const QString upcaNote = QStringLiteral("This option puts the human readable text completely underneath the "
                                            "barcode bars. It is commonly used for barcodes on CD packaging.");
    const QString ndcNote =
        QStringLiteral("This option puts the human readable text completely underneath the barcode bars.");
    struct Case {
        TextUnderGuardBarsDesign design;
        std::vector<Expected> controls;
        QString note;
    };
    const Case cases[] = {
        {{},
         {{"HumanReadableTextHeader", {20, 170, 200, 28}, 7},
          {"TextUnderGuardBarsBox", {52, 210, 270, 20}, 9},
          {"StaticText4", {52, 242, 270, 46}, 13}},
         upcaNote},
        {{.header = {20, 184, 200, 28, 7},
          .box = {52, 224, 256, 20, 8},
          .note = {52, 256, 488, 16, 9},
          .noteText = ndcNote},
         {{"HumanReadableTextHeader", {20, 184, 200, 28}, 7},
          {"TextUnderGuardBarsBox", {52, 224, 256, 20}, 8},
          {"StaticText4", {52, 256, 488, 16}, 9}},
         ndcNote},
    };
    // The three boxes stand edge to edge: 379 + 115 = 494, 494 + 88 = 582, and 582 + 94 = 676,
    // which is also the header's right edge, 347 + 329.
    const std::vector<Expected> indicator = {{"StrippableHeader", {347, 170, 329, 28}, 8},
                                             {"StrippableIndicatorBox", {379, 210, 115, 16}, 10},
                                             {"StrippableBox", {494, 210, 88, 16}, 11},
                                             {"StrippableIndicatorLiteralBox", {582, 210, 94, 16}, 12}};
    for (const Case& c : cases) {
        // There is no layer and the sheet is never shown, so what is checked is the state from
        // building alone. Create has already run CreateControls by the time it returns.
        auto* sheet = Platform::DesktopWindow::Create<SectionsSheet>(nullptr, c.design);
        windows.emplace_back(sheet);
        std::vector<Expected> all = c.controls;
        all.insert(all.end(), indicator.begin(), indicator.end());
        for (const Expected& e : all) {
            SCOPED_TRACE(e.name);
            auto* control = Platform::AsControl(sheet->ControlObject(QString::fromLatin1(e.name)));
            // Stops here when a name is unknown, as the lines below use the pointer.
            ASSERT_NE(control, nullptr);
            // The position and size are turned into whole numbers so that all four compare as one
            // rectangle.
            EXPECT_EQ(QRect(int(control->Left()), int(control->Top()), int(control->Width()), int(control->Height())),
                      e.place);
            EXPECT_EQ(control->TabIndex(), e.tab);
        }
        EXPECT_EQ(sheet->text->Header()->Text(), "Human Readable Text");
        EXPECT_EQ(sheet->text->Box()->Caption(), "Human Readable Text Under Guard Bars");
        EXPECT_EQ(sheet->text->Note()->Text(), c.note);
        EXPECT_TRUE(sheet->text->Note()->Multiline());
        EXPECT_EQ(sheet->indicator->Header()->Text(), "Strippable/Non-Strippable Indicator");
        EXPECT_EQ(sheet->indicator->ShowBox()->Caption(), "Show Indicator");
        EXPECT_EQ(sheet->indicator->StrippableBox()->Caption(), "Strippable");
        EXPECT_EQ(sheet->indicator->LiteralBox()->Caption(), "UPC Literal");
        for (Platform::DesktopCheckBox* box : {sheet->text->Box(), sheet->indicator->ShowBox(),
                                               sheet->indicator->StrippableBox(), sheet->indicator->LiteralBox()}) {
            EXPECT_FALSE(box->Value()) << box->Name().toStdString();
            EXPECT_TRUE(box->Bold());
        }
        for (DesktopIconLabel::DesktopIconLabel* header : {sheet->text->Header(), sheet->indicator->Header()}) {
            EXPECT_FALSE(header->HasCheckbox());
            EXPECT_FALSE(header->AllowFocus());
        }
        // Show Indicator is off in a new sheet, so its two options are off and the light margin
        // box is on, although no encoder has been read.
        EXPECT_EQ(Enabled(*sheet), (std::vector<bool>{true, false, false})) << "as built, before any load";
        sheet->close();
    }
}

// Loading has to apply the enable rule as well as the values. With the indicator shown, both
// options are on and the light margin box is off, whatever the options' own values are.
TEST_F(UPCSheetSectionsTest, OpeningShowsTheEncoderAndTheOptionsFollowShowIndicator)
{
    struct Case {
        Flags flags;
        std::vector<bool> enabled;
    };
    // A fresh encoder's flags, then the indicator shown with and without its options.
    for (const Case& c :
         {Case{{false, false, false, true}, {true, false, false}}, Case{{true, true, false, true}, {false, true, true}},
          Case{{false, true, true, false}, {false, true, true}}}) {
        SectionsSheet* sheet = OpenOn(c.flags);
        // The boxes are read in the order of Flags, so the result compares directly with the
        // encoder's flags.
        EXPECT_EQ((Flags{sheet->text->Box()->Value(), sheet->indicator->ShowBox()->Value(),
                         sheet->indicator->StrippableBox()->Value(), sheet->indicator->LiteralBox()->Value()}),
                  c.flags);
        EXPECT_EQ(Enabled(*sheet), c.enabled);
        // Comparing with a list of one entry also fails when loading several boxes draws more than
        // one preview.
        EXPECT_EQ(sheet->preview->renders, std::vector<Flags>{c.flags}) << "one preview, of the encoder as it is";
        sheet->close();
    }
}

// Switches the indicator on and off and checks that only the enabling follows it. The values of
// the boxes stay, so the user's choices are still there when the indicator is shown again.
TEST_F(UPCSheetSectionsTest, ShowIndicatorSwitchesTheOptionsAndTheLightMarginIndicatorWithoutTouchingValues)
{
    SectionsSheet* sheet = OpenOn({false, false, false, true});
    // This box isn't bound to the encoder, so checking it adds no preview to the list below.
    sheet->lightMargin->SetValue(true);
    sheet->indicator->ShowBox()->SetValue(true);
    EXPECT_EQ(Enabled(*sheet), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(sheet->lightMargin->Value()) << "a disabled box keeps its check";
    sheet->indicator->StrippableBox()->SetValue(true);
    sheet->indicator->ShowBox()->SetValue(false);
    EXPECT_EQ(Enabled(*sheet), (std::vector<bool>{true, false, false}));
    // Strippable was checked while the indicator was shown, and keeps its check now that it can't
    // be changed.
    EXPECT_TRUE(sheet->indicator->StrippableBox()->Value());
    EXPECT_TRUE(sheet->indicator->LiteralBox()->Value());
    sheet->text->Box()->SetValue(true);

    // One preview per change, each of the controls' flags; the encoder keeps its own.
    const std::vector<Flags> expected = {{false, false, false, true},
                                         {false, true, false, true},
                                         {false, true, true, true},
                                         {false, false, true, true},
                                         {true, false, true, true}};
    EXPECT_EQ(sheet->preview->renders, expected);
    // The previews used the controls' flags four times, yet before OK the encoder must hold what
    // it had when the sheet opened.
    EXPECT_EQ(FlagsOf(*encoder), (Flags{false, false, false, true}));

    // Reset shows a fresh encoder's flags, with the rule applied, in one preview.
    sheet->indicator->ShowBox()->SetValue(true);
    // Counted after the box above is set, as that change draws a preview of its own.
    const std::size_t renders = sheet->preview->renders.size();
    sheet->bindings.Reset();
    // Reset changes three boxes here, the text box, Show Indicator and Strippable, and still may
    // draw only once.
    EXPECT_EQ(sheet->preview->renders.size(), renders + 1);
    EXPECT_EQ(sheet->preview->renders.back(), (Flags{false, false, false, true}));
    EXPECT_EQ(Enabled(*sheet), (std::vector<bool>{true, false, false}));
    // Accepting after Reset must write the reset flags and none of the earlier choices.
    sheet->Accept();
    EXPECT_EQ(FlagsOf(*encoder), (Flags{false, false, false, true}));
}

// All four flags are turned round, from {false, false, false, true} to {true, true, true, false},
// so one that is not written keeps its old value and fails the comparison.
TEST_F(UPCSheetSectionsTest, OKWritesTheSectionsIntoTheEncoder)
{
    SectionsSheet* sheet = OpenOn({false, false, false, true});
    sheet->text->Box()->SetValue(true);
    sheet->indicator->ShowBox()->SetValue(true);
    sheet->indicator->StrippableBox()->SetValue(true);
    sheet->indicator->LiteralBox()->SetValue(false);
    sheet->Accept();
    EXPECT_EQ(FlagsOf(*encoder), (Flags{true, true, true, false}));
}

// The group can be built without a light margin box, by passing null. The rule must then leave
// that part out and still switch its two options.
TEST_F(UPCSheetSectionsTest, WithoutALightMarginIndicatorBoxTheRuleSetsTheOptionsAlone)
{
    auto* sheet = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    windows.emplace_back(sheet);
    // The sheet here is a plain window with no bindings, so the enabling has to come from the
    // group itself.
    StrippableIndicatorGroup group(sheet, nullptr);
    group.ShowBox()->SetValue(true);
    EXPECT_TRUE(group.StrippableBox()->Enabled());
    EXPECT_TRUE(group.LiteralBox()->Enabled());
}

} // namespace
