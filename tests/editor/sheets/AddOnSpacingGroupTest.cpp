/*
 * Checks the group of controls for an add-on's distance on a small sheet of its own, typed over
 * three encoders. Kind gives the range, the menu rows and sample values for an encoder; OpenOn
 * builds the encoder, wraps it in a layer and opens the sheet on it. A change to a control then
 * reaches the preview, which records the encoder's distance as it draws, so a test can compare the
 * whole list of draws. The last test builds the sheet without a layer and reads the controls
 * before opening.
 */
#include "SheetTestSupport.h"

#include "editor/sheets/AddOnSpacingGroup.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Dialogs.h"
#include "symbologies/books/ZephralISBN.h"
#include "symbologies/eanupc/ZephralUPCA.h"

using namespace SheetTests;

namespace {

// The encoders with an add-on, their distance ranges and the menus' rows for them.
template <class Encoder>
struct Kind;

// Shared by the encoders whose distance runs from 7 to 12. The rows go up in halves, which makes
// 11 of them, and Custom is the twelfth, so row 1 is the minimum plus 0.5, as a later test relies
// on.
struct SevenToTwelve {
    static constexpr double minimum = 7, maximum = 12;
    static QStringList Rows()
    {
        return {"7.0X", "7.5X", "8.0X", "8.5X", "9.0X", "9.5X", "10.0X", "10.5X", "11.0X", "11.5X", "12.0X", "Custom"};
    }
    struct Shown {
        double spacing;
        const char* row;
        const char* field;
    };
    static std::vector<Shown> Spacings()
    {
        // Both ends, a half step between them that has a row, and 8.25, which falls between two
        // rows and so has to show as Custom with its three decimals.
        return {{7, "7.0X", ""}, {12, "12.0X", ""}, {9.5, "9.5X", ""}, {8.25, "Custom", "8.250"}};
    }
    struct Typed {
        const char* text;
        double stored;
        bool message;
    };
    static std::vector<Typed> Customs()
    {
        // Text typed, distance stored after OK, and whether a message is due. 6.999 lies just
        // under the range and goes up to 7; an empty field counts as out of range and also gives
        // 7; the bounds themselves are inside, so 7 and 12 bring no message.
        return {{"12.5", 12, true}, {"6.999", 7, true}, {"", 7, true},
                {"7", 7, false},    {"12", 12, false},  {"9.25", 9.25, false}};
    }
};

template <>
struct Kind<ZephralEAN13> : SevenToTwelve {
    static constexpr const char* value = "590123412345";
};
template <>
struct Kind<ZephralISBN> : SevenToTwelve {
    static constexpr const char* value = "978030640615";
};
// Starts at 9 instead of 7, so it has its own rows and samples: seven halves from 9 to 12, then
// Custom. It borrows only the Shown and Typed structs and does not derive from SevenToTwelve.
template <>
struct Kind<ZephralUPCA> {
    static constexpr const char* value = "03600029145";
    static constexpr double minimum = 9, maximum = 12;
    static QStringList Rows() { return {"9.0X", "9.5X", "10.0X", "10.5X", "11.0X", "11.5X", "12.0X", "Custom"}; }
    static std::vector<SevenToTwelve::Shown> Spacings()
    {
        return {{9, "9.0X", ""}, {12, "12.0X", ""}, {10.5, "10.5X", ""}, {10.75, "Custom", "10.750"}};
    }
    static std::vector<SevenToTwelve::Typed> Customs()
    {
        return {{"12.5", 12, true}, {"8.999", 9, true}, {"", 9, true},
                {"9", 9, false},    {"12", 12, false},  {"11.25", 11.25, false}};
    }
};

// The distance of the layer's encoder in every preview drawn.
template <class Encoder>
class SpacingPreview : public ZephralPreview::ZephralPreviewSettings {
public:
    using ZephralPreview::ZephralPreview::SetPreview;
    // Records before the base draws, and reads the distance at once, because the encoder holds a
    // previewed value only for the time of the draw. The cast result is used unchecked, so the
    // layer must carry an Encoder.
    void SetPreview(const std::shared_ptr<ArtisticLayer>& layer, double scale, const QString& error) override
    {
        renders.push_back(std::dynamic_pointer_cast<Encoder>(layer->GetBase())->AddOnSpacing());
        ZephralPreviewSettings::SetPreview(layer, scale, error);
    }
    std::vector<double> renders;
};

// The group over a preview and the button row, bound to the encoder, with
// the notice fitted to the add-on when the sheet opens.
template <class Encoder>
class SpacingSheet : public SymbologySettingsWindow {
public:
    explicit SpacingSheet(std::shared_ptr<ArtisticLayer> layer, AddOnSpacingGroup::Design design = {})
        : SymbologySettingsWindow(std::move(layer)), mDesign(std::move(design))
    {
    }
    AddOnSpacingGroup* group = nullptr;
    SheetBindings::Bindings<Encoder> bindings{this};

    void OK()
    {
        // The range check with its message comes before Accept, so a custom 12.5 is dealt with
        // while the sheet is still open.
        group->ConfirmRange();
        Accept();
    }

protected:
    // Virtual so that a derived sheet can put in a preview that records its draws.
    virtual ZephralPreview::ZephralPreview* NewPreview() { return new ZephralPreview::ZephralPreviewSettings; }
    void CreateControls() override
    {
        using namespace SheetControls;
        ApplySheetFrame(this, QStringLiteral("Spacing"), 560, 447);
        // The group is made before the preview and the buttons, so its controls take the first
        // indexes on the sheet; the placement test reads them from index 0.
        group = new AddOnSpacingGroup(this, mDesign);
        auto* preview = NewPreview();
        PlacePreview(preview, 0, 169, 560, 226, 8);
        AddControl(preview);
        const Buttons buttons = MakeButtons(20, 384, 468, 407, 9, ButtonSide::Right);
        AddControl(buttons.reset);
        AddControl(buttons.cancel);
        AddControl(buttons.ok);
        bindings.Bind(group);
    }
    void SheetOpening() override
    {
        // Without a matching encoder there is nothing to fit the notice to, and the step is
        // skipped. Otherwise the layout is settled before the bindings open.
        if (const std::shared_ptr<Encoder> encoder = bindings.Target()) {
            group->FitNoticeTo(*encoder);
        }
        bindings.Open();
    }
    void KeepValues() override { bindings.Keep(); }
    void ApplyControls() override { bindings.Apply(); }
    void RestoreValues() override { bindings.Restore(); }

private:
    AddOnSpacingGroup::Design mDesign;
};

template <class Encoder>
class AddOnSpacingGroupTest : public SheetTest {
protected:
    using Sheet = Spied<SpacingSheet<Encoder>, SpacingPreview<Encoder>>;

    // Builds a new encoder at every call, so a loop over cases carries no distance from one to the
    // next. The default add-on has two digits, which leaves the notice hidden unless a test asks
    // otherwise.
    Sheet* OpenOn(double spacing, const QString& addOn = QStringLiteral("12"))
    {
        encoder = std::make_shared<Encoder>();
        encoder->SetValue(QString::fromLatin1(Kind<Encoder>::value));
        encoder->SetAddOn(addOn);
        encoder->SetAddOnSpacing(spacing);
        auto* sheet = Platform::DesktopWindow::Create<Sheet>(
            std::make_shared<ArtisticLayer>(encoder),
            AddOnSpacingGroup::Design{.minimum = Kind<Encoder>::minimum, .maximum = Kind<Encoder>::maximum});
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }
    static QString Rows(const Platform::DesktopPopupMenu* menu)
    {
        QStringList rows;
        for (std::int64_t row = 0; row <= menu->LastRowIndex(); ++row) rows << menu->RowTextAt(row);
        return rows.join(QLatin1Char(' '));
    }

    std::shared_ptr<Encoder> encoder;
    std::shared_ptr<Platform::ScriptedDialogs> dialogs = std::make_shared<Platform::ScriptedDialogs>();
    // Declared after dialogs because it is initialised from it; members are built in order of
    // declaration. The scripted dialogs collect the messages for the whole test, over all the
    // sheets it opens.
    Platform::DialogsOverride dialogsInUse{dialogs};
};

using Encoders = ::testing::Types<ZephralEAN13, ZephralUPCA, ZephralISBN>;
TYPED_TEST_SUITE(AddOnSpacingGroupTest, Encoders);

} // namespace

TYPED_TEST(AddOnSpacingGroupTest, TheMenuOpensWithTheRangesRowsThenCustom)
{
    const TypeParam defaults;
    // The distance comes from a default-constructed encoder, so finding row 0 selected also shows
    // that the encoder's default is the lower end of its range.
    auto* sheet = this->OpenOn(defaults.AddOnSpacing());
    AddOnSpacingGroup* group = sheet->group;
    EXPECT_EQ(this->Rows(group->Menu()), Kind<TypeParam>::Rows().join(QLatin1Char(' ')));
    EXPECT_EQ(group->Menu()->SelectedRowIndex(), 0);
    EXPECT_FALSE(group->Field()->Enabled());
    EXPECT_FALSE(group->Unit()->Enabled());
    EXPECT_EQ(group->Field()->Text(), "");
    EXPECT_EQ(sheet->spy->renders, std::vector<double>{Kind<TypeParam>::minimum});
}

TYPED_TEST(AddOnSpacingGroupTest, ASpacingShowsAsItsRowElseAsCustomWithThreeDecimals)
{
    for (const auto& c : Kind<TypeParam>::Spacings()) {
        SCOPED_TRACE(c.spacing);
        auto* sheet = this->OpenOn(c.spacing);
        AddOnSpacingGroup* group = sheet->group;
        EXPECT_EQ(group->Menu()->SelectedRowText(), c.row);
        // Compared as strings: == on the two char pointers would compare addresses.
        const bool custom = QLatin1String(c.row) == QLatin1String("Custom");
        EXPECT_EQ(group->CustomSelected(), custom);
        EXPECT_EQ(group->Field()->Enabled(), custom);
        EXPECT_EQ(group->Unit()->Enabled(), custom);
        EXPECT_EQ(group->Field()->Text(), c.field);
        EXPECT_EQ(sheet->spy->renders, std::vector<double>{c.spacing}) << "one preview, of the encoder as it is";
        sheet->close();
    }
}

TYPED_TEST(AddOnSpacingGroupTest, CustomEnablesTheFieldAndEveryOtherRowPreviewsItsOwnNumber)
{
    const double minimum = Kind<TypeParam>::minimum, maximum = Kind<TypeParam>::maximum;
    // Opened on 12, which has a row of its own, so the field starts empty and choosing Custom
    // draws the minimum rather than the old distance.
    auto* sheet = this->OpenOn(maximum);
    AddOnSpacingGroup* group = sheet->group;
    // Custom with the field empty, then with 11 and 12.5: outside the range the
    // preview draws the nearer bound, without a message.
    group->Menu()->SetSelectedRowIndex(group->Menu()->LastRowIndex());
    EXPECT_TRUE(group->Field()->Enabled());
    EXPECT_TRUE(group->Unit()->Enabled());
    group->Field()->SetText(QStringLiteral("11"));
    group->Field()->SetText(QStringLiteral("12.5"));
    // The second row, whatever the field holds.
    group->Menu()->SetSelectedRowIndex(1);
    EXPECT_FALSE(group->Field()->Enabled());
    EXPECT_FALSE(group->Unit()->Enabled());
    // In order: opening, Custom with no text, 11, 12.5 held to 12, and row 1. For the range from 7
    // that is 12, 7, 11, 12, 7.5; for the range from 9 it is 12, 9, 11, 12, 9.5.
    const std::vector<double> expected = {maximum, minimum, 11, 12, minimum + 0.5};
    EXPECT_EQ(sheet->spy->renders, expected);
    EXPECT_TRUE(this->dialogs->Messages().empty());
    EXPECT_EQ(this->encoder->AddOnSpacing(), maximum) << "every preview puts the distance back";
    sheet->bindings.Reset();
    EXPECT_EQ(group->Menu()->SelectedRowIndex(), 0);
    EXPECT_EQ(group->Field()->Text(), "12.5") << "Reset keeps the field's text";
    sheet->Cancel();
    EXPECT_EQ(this->encoder->AddOnSpacing(), maximum);
}

TYPED_TEST(AddOnSpacingGroupTest, OKClampsACustomDistanceIntoTheRangeWithTheRangeMessage)
{
    for (const auto& c : Kind<TypeParam>::Customs()) {
        SCOPED_TRACE(c.text);
        // One above the minimum, 8 or 10, is the stored result of none of the cases, so a distance
        // that OK failed to write would show.
        auto* sheet = this->OpenOn(Kind<TypeParam>::minimum + 1);
        AddOnSpacingGroup* group = sheet->group;
        group->Menu()->SetSelectedRowIndex(group->Menu()->LastRowIndex());
        group->Field()->SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(group->OutOfRange(), c.message);
        // Counted anew for each case, because the dialogs gather messages across the whole loop.
        const std::size_t messages = this->dialogs->Messages().size();
        sheet->OK();
        EXPECT_TRUE(sheet->IsClosed());
        EXPECT_EQ(this->encoder->AddOnSpacing(), c.stored);
        ASSERT_EQ(this->dialogs->Messages().size(), messages + (c.message ? 1 : 0));
        // The ASSERT above has to stop the test on a missing message, as back() on an empty list
        // is undefined.
        if (c.message) {
            EXPECT_EQ(this->dialogs->Messages().back().Message,
                      "The value entered for add-on spacing is outside the acceptable range.\n\n"
                      "It has been automatically adjusted to within the range.");
        }
    }
}

TYPED_TEST(AddOnSpacingGroupTest, TheNoticeGivesWayToATwoOrFiveDigitAddOn)
{
    struct Case {
        const char* addOn;
        bool notice;
        std::int64_t height, previewTop, okTop;
    };
    // Without the notice the preview moves up into its top, 112: 57 up.
    for (const Case& c :
         {Case{"", true, 447, 169, 407}, Case{"12", false, 390, 112, 350}, Case{"12345", false, 390, 112, 350}}) {
        SCOPED_TRACE(c.addOn);
        auto* sheet = this->OpenOn(Kind<TypeParam>::minimum, QString::fromLatin1(c.addOn));
        EXPECT_EQ(sheet->group->Warning()->Visible(), c.notice);
        // With the notice gone the sheet shrinks by the 57 its lower controls move up: 447 to 390,
        // with the OK button from 407 to 350. Minimum and maximum follow the height, so the user
        // cannot stretch it.
        EXPECT_EQ(sheet->Height(), c.height);
        EXPECT_EQ(sheet->MinimumHeight(), c.height);
        EXPECT_EQ(sheet->MaximumHeight(), c.height);
        EXPECT_EQ(sheet->spy->Top(), c.previewTop);
        EXPECT_EQ(sheet->spy->Height(), 226);
        EXPECT_EQ(sheet->template Control<Platform::DesktopControl>("OKBtn")->Top(), c.okTop);
        sheet->close();
    }
}

using AddOnSpacingDesignTest = AddOnSpacingGroupTest<ZephralUPCA>;

TEST_F(AddOnSpacingDesignTest, TheGroupStandsWhereItsDesignPutsIt)
{
    struct Expected {
        const char* name;
        QRect place;
        std::int64_t tab;
        bool enabled;
    };
    const QString upcaNotice = QStringLiteral(
        "The distance and light margin indicator options currently have no effect because the barcode does not "
        "include a 2 or 5 digit add-on value.");
    struct Case {
        AddOnSpacingGroup::Design design;
        std::vector<Expected> controls;
        QString notice;
    };
    const Case cases[] = {
        // As designed: the EAN-13 sheet's places.
        {{},
         {{"StaticText2", {52, 60, 200, 16}, 2, true},
          {"AddOnSpacingMenu", {52, 79, 100, 20}, 4, true},
          {"AddOnSpacingField", {164, 78, 55, 22}, 5, false},
          {"AddOnSpacingUnitTxt", {225, 79, 25, 20}, 6, false},
          {"AddOnWarningLabel", {52, 112, 204, 45}, 7, true}},
         QStringLiteral("The distance option currently has no effect because the barcode does not include a 2 or 5 "
                        "digit add-on value.")},
        // A wider notice and other tab indexes.
        {{.caption = {52, 60, 200, 16, 1},
          .menu = {52, 79, 100, 20, 2},
          .field = {164, 78, 55, 22, 3},
          .unit = {225, 79, 25, 20, 4},
          .warning = {52, 112, 624, 46, 6},
          .warningText = upcaNotice},
         {{"StaticText2", {52, 60, 200, 16}, 1, true},
          {"AddOnSpacingMenu", {52, 79, 100, 20}, 2, true},
          {"AddOnSpacingField", {164, 78, 55, 22}, 3, false},
          {"AddOnSpacingUnitTxt", {225, 79, 25, 20}, 4, false},
          {"AddOnWarningLabel", {52, 112, 624, 46}, 6, true}},
         upcaNotice},
    };
    for (const Case& c : cases) {
        // No layer and no Show(): this reads the controls as they are created, before the menu has
        // rows or a selection.
        auto* sheet = Platform::DesktopWindow::Create<SpacingSheet<ZephralUPCA>>(nullptr, c.design);
        windows.emplace_back(sheet);
        // As built, before the sheet opens.
        EXPECT_EQ(sheet->group->Menu()->RowCount(), 0);
        EXPECT_EQ(sheet->group->Menu()->SelectedRowIndex(), -1);
        for (std::size_t i = 0; i < c.controls.size(); ++i) {
            const Expected& e = c.controls[i];
            SCOPED_TRACE(e.name);
            auto* control = Platform::AsControl(sheet->ControlAt(std::int64_t(i)));
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->Name(), e.name) << "created in this order";
            EXPECT_EQ(QRect(int(control->Left()), int(control->Top()), int(control->Width()), int(control->Height())),
                      e.place);
            EXPECT_EQ(control->TabIndex(), e.tab);
            EXPECT_EQ(control->Enabled(), e.enabled);
        }
        Platform::DesktopLabel* caption = sheet->group->Caption();
        EXPECT_EQ(caption->Text(), "Distance From Main Symbol");
        EXPECT_EQ(caption->FontName(), "SmallSystem");
        EXPECT_TRUE(caption->Bold());
        EXPECT_EQ(sheet->group->Unit()->Text(), "X");
        EXPECT_EQ(sheet->group->Unit()->FontName(), "System");
        EXPECT_EQ(sheet->group->Field()->ValidationMask(), "99.999");
        EXPECT_EQ(sheet->group->Field()->Text(), "");
        Platform::DesktopLabel* notice = sheet->group->Warning();
        EXPECT_EQ(notice->Text(), c.notice);
        EXPECT_EQ(notice->FontName(), "SmallSystem");
        EXPECT_TRUE(notice->Multiline());
        for (Platform::DesktopLabel* label : {caption, sheet->group->Unit(), notice}) {
            EXPECT_EQ(label->TextColor().Value(), QColor(Qt::black));
        }
        sheet->close();
    }
}
