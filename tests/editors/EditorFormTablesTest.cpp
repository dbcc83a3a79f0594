// Every editor form against its control table: each control of the window,
// by name and array index, stands at its tab index, and none is missing or
// extra. The size rows of the forms whose rows differ from the standard
// column stand where their tables place them, and the value row's check boxes
// are in the captions' font.
#include "editors/support/EditorHarness.h"

#include "editors/RegisterEditors.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopControl.h"
#include "platform/forms/DesktopLabel.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Opens each registered editor and compares the window it builds with figures written out here by
// hand. Small builders put together the runs of controls that several forms share, and Forms joins
// them with each form's own controls into one table per window class. The first test turns both
// the live window and its table into maps from a control's key to its tab index and compares the
// maps whole. The other two tests look up single controls by window class, name and index, and
// check their bounds or their font. The harness opens the windows; the tables themselves hold
// plain numbers and names.
class EditorFormTablesTest : public EditorHarness::Harness {
protected:
    // The editor of that window class, opened from its record; null for none.
    StandardEditorWindow* OpenClass(const char* windowClass)
    {
        // The search goes by window class, since the tables know an editor by that name alone.
        // Each call that finds a record opens it again, so a test that wants several controls of
        // one window has to keep the pointer.
        for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
            if (record.description.windowClass == QLatin1String(windowClass)) return Open(record);
        }
        // A class that no record carries ends here. The callers assert on the pointer before using
        // it, so a misspelt class fails the test instead of crashing it.
        return nullptr;
    }
};

// A control of a form: its name, its index in its control array (-1 for
// none) and its tab index.
struct Tabbed {
    // The tables fill this with string literals, which live as long as the program, so the bare
    // pointer stays good however often the rows are copied.
    const char* name;
    // Zero is a real index, as in LabelTxt[0], so "no array" has to be a negative number. The
    // indexes a form uses may have gaps: many have LabelTxt 0, 1 and 3 and no 2.
    int index;
    int tab;
};

// A form's controls in its table's order. inTurn: the table gives the order
// only, and the tab indexes rise along it.
struct Form {
    // Must match the record's window class letter for letter, because it is the key by which the
    // first test finds the table.
    const char* windowClass;
    std::vector<Tabbed> controls;
    // Most rows of Forms leave this out and get false. When it is true, the tab numbers written in
    // the table are not compared at all; what counts is the order of the rows.
    bool inTurn = false;
};

// Resolution, separator, factor and bar height from first on, as most forms number them.
std::vector<Tabbed> SizeColumn(int first, bool barHeight = true)
{
    // SizeColumn(16) gives LabelTxt[1] 16, the resolution controls 17 to 19, Separator1 20 and the
    // factor controls 21 to 24. The bar height part then takes 25 to 28, thirteen controls in all.
    std::vector<Tabbed> column = {{"LabelTxt", 1, first},
                                  {"ResolutionMenu", -1, first + 1},
                                  {"ResolutionField", -1, first + 2},
                                  {"ResolutionUnitTxt", -1, first + 3},
                                  {"Separator1", -1, first + 4},
                                  {"FactorTxt", -1, first + 5},
                                  {"FactorMenu", -1, first + 6},
                                  {"FactorField", -1, first + 7},
                                  {"FactorUnitText", -1, first + 8}};
    // Without the bar height the column stops at first + 8. BarcodeDataBarStackedWin is built so:
    // its column runs from 17 to 25, yet its Preview still stands at 32, as in the sibling forms
    // that have the bar height.
    if (barHeight) {
        column.insert(column.end(), {{"LabelTxt", 3, first + 9},
                                     {"BarHeightMenu", -1, first + 10},
                                     {"BarHeightField", -1, first + 11},
                                     {"BarHeightUnitText", -1, first + 12}});
    }
    return column;
}

std::vector<Tabbed> Joined(std::vector<Tabbed> head, const std::vector<Tabbed>& tail)
{
    // The head was taken by value, so the shared constants such as kContent can be passed as head
    // again and again without growing.
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The books' and the element-string forms: the separator before the
// resolution caption, the size column numbered on from there.
std::vector<Tabbed> SeparatorFirst(int separator, int first)
{
    // The separator has a number of its own here because it no longer stands between the unit text
    // and the factor caption: FactorTxt follows ResolutionUnitTxt directly, at first + 4.
    // SeparatorFirst(25, 26) gives Separator1 25 and the other twelve controls 26 to 37.
    return {{"Separator1", -1, separator},        {"LabelTxt", 1, first},
            {"ResolutionMenu", -1, first + 1},    {"ResolutionField", -1, first + 2},
            {"ResolutionUnitTxt", -1, first + 3}, {"FactorTxt", -1, first + 4},
            {"FactorMenu", -1, first + 5},        {"FactorField", -1, first + 6},
            {"FactorUnitText", -1, first + 7},    {"LabelTxt", 3, first + 8},
            {"BarHeightMenu", -1, first + 9},     {"BarHeightField", -1, first + 10},
            {"BarHeightUnitText", -1, first + 11}};
}

// Three controls at 13 to 15, so the size column that follows starts at 16. A change in the length
// of one of these heads means a new start number in each form that uses it.
const std::vector<Tabbed> kContentAndAddOn = {{"LabelTxt", 0, 13}, {"ValueField", -1, 14}, {"AddOnField", -1, 15}};
const std::vector<Tabbed> kContent = {{"LabelTxt", 0, 13}, {"ValueField", -1, 14}};
// Starts two later than kContent, so the column after it begins at 17.
const std::vector<Tabbed> kGTIN = {{"LabelTxt", 0, 15}, {"ValueField", -1, 16}};
// These forms number from 0, and SeparatorFirst(2, 3) carries on without a gap.
const std::vector<Tabbed> kElementStrings = {{"StaticText1", -1, 0}, {"ValueList", -1, 1}};

std::vector<Form> Forms()
{
    // The tab indexes of a form need not be contiguous. BarcodeEAN13Win has its content at 13 to
    // 15, the size column at 16 to 28, and then Preview at 31, with 29 and 30 in no row. Where the
    // element strings come first the run is unbroken: 0 and 1, the separator 2, the column 3 to
    // 14, Preview 15. Forms that fit neither builder are written out in full, and their rows need
    // not be sorted by tab index, since the comparison goes by key.
    return {
        {"BarcodeEAN13Win", Joined(Joined(kContentAndAddOn, SizeColumn(16)), {{"Preview", -1, 31}})},
        {"BarcodeEAN8Win", Joined(Joined(kContent, SizeColumn(15)), {{"Preview", -1, 30}})},
        {"BarcodeUPCAWin", Joined(Joined(kContentAndAddOn, SizeColumn(16)), {{"Preview", -1, 31}})},
        {"BarcodeUPCANDCWin", Joined(Joined(kContentAndAddOn, SizeColumn(16)), {{"Preview", -1, 31}})},
        {"BarcodeUPCEWin", Joined(Joined(kContent, SizeColumn(15)), {{"Preview", -1, 30}})},
        {"BarcodeISBNWin", Joined(Joined({{"StaticText3", -1, 13},
                                          {"TypeMenu", -1, 14},
                                          {"StaticText1", -1, 15},
                                          {"PrefixMenu", -1, 16},
                                          {"StaticText6", -1, 17},
                                          {"PriceTypeMenu", -1, 18},
                                          {"StaticText2", -1, 19},
                                          {"ValueField", -1, 20},
                                          {"PriceLabel", -1, 21},
                                          {"PriceField", -1, 22},
                                          {"StaticText5", -1, 23},
                                          {"ISBNTextMenu", -1, 24}},
                                         SeparatorFirst(25, 26)),
                                  {{"Preview", -1, 40}})},
        {"BarcodeISMNWin",
         Joined(
             Joined(
                 {{"StaticText2", -1, 13}, {"ValueField", -1, 14}, {"StaticText5", -1, 15}, {"ISMNTextMenu", -1, 16}},
                 SeparatorFirst(17, 18)),
             {{"Preview", -1, 32}})},
        {"BarcodeISSNWin", Joined(Joined({{"StaticText2", -1, 13},
                                          {"ValueField", -1, 14},
                                          {"StaticText1", -1, 15},
                                          {"VariantField", -1, 16},
                                          {"StaticText3", -1, 17},
                                          {"IssueField", -1, 18}},
                                         SeparatorFirst(19, 20)),
                                  {{"Preview", -1, 34}})},
        {"BarcodeBIPADWin", Joined(Joined({{"StaticText1", -1, 12},
                                           {"VendorField", -1, 13},
                                           {"StaticText2", -1, 14},
                                           {"BipadField", -1, 15},
                                           {"StaticText3", -1, 16},
                                           {"IssueField", -1, 17}},
                                          SizeColumn(18)),
                                   {{"Preview", -1, 33}})},
        {"BarcodeCode128Win",
         Joined(Joined(kContent, SizeColumn(15)), {{"Preview", -1, 30}, {"LabelTxt", 4, 31}, {"CodeSetMenu", -1, 32}})},
        {"BarcodeGS1128Win", Joined(Joined(kElementStrings, SeparatorFirst(2, 3)), {{"Preview", -1, 15}})},
        {"BarcodeGS1128CouponWin", Joined(SizeColumn(12), {{"Preview", -1, 27},
                                                           {"UPCAField", -1, 28},
                                                           {"StaticText1", -1, 29},
                                                           {"FormatMenu", -1, 30},
                                                           {"StaticText2", -1, 31},
                                                           {"GS1128Field1", -1, 32},
                                                           {"GS1128Label1", -1, 33},
                                                           {"GS1128Field2", -1, 34},
                                                           {"GS1128Label2", -1, 35}})},
        // Its table gives the creation order as the tab order, the character set last.
        {"BarcodeCode93Win",
         Joined(Joined(kContent, SizeColumn(15)), {{"Preview", -1, 30}, {"LabelTxt", 4, 31}, {"CharsetMenu", -1, 32}}),
         true},
        {"BarcodeCode39Win",
         Joined(Joined({{"LabelTxt", 4, 13}, {"CharsetMenu", -1, 14}, {"LabelTxt", 0, 15}, {"ValueField", -1, 16}},
                       SizeColumn(17)),
                {{"Preview", -1, 32}})},
        {"BarcodeInterleaved2of5Win",
         Joined(Joined({{"LabelTxt", 0, 13}, {"ValueField", -1, 14}, {"CheckDigitBox", -1, 15}}, SizeColumn(16)),
                {{"Preview", -1, 31}})},
        {"BarcodeITF14Win", Joined(Joined({{"LabelTxt", 0, 13},
                                           {"ValueField", -1, 14},
                                           {"StaticText1", -1, 15},
                                           {"BearerBarMenu", -1, 16},
                                           {"FormatDigitsBox", -1, 17}},
                                          SizeColumn(18)),
                                   {{"Preview", -1, 33}})},
        {"BarcodeCodabarWin", Joined(Joined(kContent, SizeColumn(15)), {{"Preview", -1, 30},
                                                                        {"StaticText1", -1, 32},
                                                                        {"StartMenu", -1, 33},
                                                                        {"StaticText2", -1, 34},
                                                                        {"EndMenu", -1, 35}})},
        {"BarcodeSSCC18Win", Joined(Joined(kContent, SizeColumn(15)), {{"Preview", -1, 30}})},
        {"BarcodeDataBarOmnidirectionalWin", Joined(Joined(kGTIN, SizeColumn(17)), {{"Preview", -1, 32}})},
        {"BarcodeDataBarTruncatedWin", Joined(Joined(kGTIN, SizeColumn(17)), {{"Preview", -1, 32}})},
        {"BarcodeDataBarStackedWin", Joined(Joined(kGTIN, SizeColumn(17, false)), {{"Preview", -1, 32}})},
        {"BarcodeDataBarStackedOmnidirectionalWin", Joined(Joined(kGTIN, SizeColumn(17)), {{"Preview", -1, 32}})},
        {"BarcodeDataBarLimitedWin",
         {{"LabelTxt", 0, 1},
          {"ValueField", -1, 5},
          {"LabelTxt", 1, 8},
          {"ResolutionMenu", -1, 9},
          {"ResolutionField", -1, 10},
          {"ResolutionUnitTxt", -1, 11},
          {"Separator1", -1, 7},
          {"FactorTxt", -1, 12},
          {"FactorMenu", -1, 13},
          {"FactorField", -1, 14},
          {"FactorUnitText", -1, 15},
          {"LabelTxt", 3, 16},
          {"BarHeightMenu", -1, 17},
          {"BarHeightField", -1, 18},
          {"BarHeightUnitText", -1, 19},
          {"Preview", -1, 6},
          {"IndicatorMenu", -1, 4},
          {"LabelTxt", 4, 0}}},
        {"BarcodeDataBarExpandedWin", Joined(Joined(kElementStrings, SeparatorFirst(2, 3)), {{"Preview", -1, 15}})},
        {"BarcodeDataBarExpandedStackedWin",
         Joined(Joined(kElementStrings, SeparatorFirst(2, 3)), {{"Preview", -1, 15}})},
        {"BarcodeDataMatrixWin",
         {{"LabelTxt", 2, 6},
          {"ResolutionMenu", -1, 7},
          {"ResolutionField", -1, 8},
          {"ResolutionUnitTxt", -1, 9},
          {"Separator1", -1, 5},
          {"Preview", -1, 0},
          {"LabelTxt", 3, 10},
          {"FactorMenu", -1, 11},
          {"SizeMenu", -1, 2},
          {"LabelTxt", 0, 1},
          {"ContentField", -1, 12}}},
        {"BarcodePDF417Win",
         {{"LabelTxt", 1, 4},
          {"ValueField", -1, 5},
          {"LabelTxt", 2, 7},
          {"ResolutionMenu", -1, 8},
          {"ResolutionField", -1, 9},
          {"ResolutionUnitTxt", -1, 10},
          {"Separator1", -1, 6},
          {"Preview", -1, 0},
          {"LabelTxt", 3, 11},
          {"FactorMenu", -1, 12},
          {"SizeMenu", -1, 2},
          {"LabelTxt", 0, 1},
          {"SizeWarningIndicator", -1, 3}}},
        {"BarcodeQRCodeWin",
         {{"LabelTxt", 4, 13},
          {"ApplicationMenu", -1, 14},
          {"ContentLabel", -1, 15},
          {"LabelTxt", 1, 17},
          {"ResolutionMenu", -1, 18},
          {"Separator1", -1, 21},
          {"FactorTxt", -1, 22},
          {"FactorMenu", -1, 23},
          {"Preview", -1, 32},
          {"ValueField", -1, 33},
          {"ApplicationBtn", -1, 34}}},
    };
}

// The one spelling of a control used on both sides of the comparison. LabelTxt with index 3
// becomes "LabelTxt[3]", and ValueField with -1 stays "ValueField", so members of one control
// array do not collide in the maps.
std::string Key(const QString& name, std::int64_t index)
{
    return (index >= 0 ? name + QStringLiteral("[%1]").arg(index) : name).toStdString();
}

TEST_F(EditorFormTablesTest, EveryControlOfEveryFormStandsAtItsTabIndex)
{
    // Has to outlive byClass, which points into it. The vector is const, so its elements do not
    // move while the pointers are in use.
    const std::vector<Form> forms = Forms();
    std::map<std::string, const Form*> byClass;
    for (const Form& form : forms) {
        // If two tables named the same class, the later one would replace the earlier here, while
        // forms.size() would still count both.
        byClass[form.windowClass] = &form;
    }
    // Checked along with the lookup in the loop: with distinct window classes, equal counts and a
    // table found for each record leave no table without an editor.
    ASSERT_EQ(Editors::EditorRecords().size(), forms.size());
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const std::string windowClass = record.description.windowClass.toStdString();
        SCOPED_TRACE(windowClass);
        // Must come before the lookup below, because operator[] on a class that is not there would
        // insert a null pointer, which would then be dereferenced.
        ASSERT_EQ(byClass.count(windowClass), 1u) << "a table for every editor";
        const Form& form = *byClass[windowClass];
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);

        // The preview's own view controls, which it places when it opens, are
        // nameless and no part of the form.
        std::map<std::string, std::int64_t> shown;
        // Walks what the window really holds, not the table, so a control the table does not know
        // still lands in the map and shows up as extra.
        for (std::int64_t i = 0; i < editor->ControlCount(); ++i) {
            Platform::DesktopControl* control = Platform::AsControl(editor->ControlAt(i));
            if (control && !control->Name().isEmpty()) {
                // emplace leaves an existing entry alone and reports false, so a second control
                // with the same name and index fails here instead of silently replacing the first.
                EXPECT_TRUE(shown.emplace(Key(control->Name(), control->Index()), control->TabIndex()).second)
                    << Key(control->Name(), control->Index()) << " made twice";
            }
        }
        std::map<std::string, std::int64_t> expected;
        // Starts below zero so that a first control at tab index 0 still counts as rising.
        std::int64_t last = -1;
        for (const Tabbed& c : form.controls) {
            const std::string key = Key(QString::fromLatin1(c.name), c.index);
            if (!form.inTurn) {
                expected[key] = c.tab;
            } else if (shown.count(key)) {
                // In turn: the index shown, so long as it rises along the table.
                EXPECT_GT(shown[key], last) << key;
                // Moves on even when the check above failed, so the next row is measured against
                // its direct predecessor. Indexes 13, 15, 14, 16 give one failure, at 14.
                last = shown[key];
                // Copying the shown index makes this entry agree in the final comparison, which
                // then tests just that the control is there.
                expected[key] = shown[key];
            } else {
                // The window has no such control, so this entry has no partner in shown and the
                // comparison below fails and prints the key.
                expected[key] = -1;
            }
        }
        // Comparing whole maps catches a missing control, an extra one and a wrong index together,
        // and a failure prints both sides.
        EXPECT_EQ(shown, expected);
        editor->close();
    }
}

// A control's place: left, top, width and height.
struct Placed {
    // All numbers are compared exactly, with no tolerance.
    const char* windowClass;
    const char* name;
    int index;
    int left, top, width, height;
};

TEST_F(EditorFormTablesTest, TheSizeRowsOffTheStandardColumnStandWhereTheirTablesPlaceThem)
{
    // In most of these rows the field is 22 high and starts one above its 20 high menu, so both
    // share a middle line: 271 to 293 around 272 to 292. BarcodeCodabarWin differs, with its field
    // at left 127 and the same top as the menu, 205.
    const Placed rows[] = {
        {"BarcodeDataBarExpandedWin", "LabelTxt", 3, 20, 253, 100, 16},
        {"BarcodeDataBarExpandedWin", "BarHeightMenu", -1, 20, 272, 90, 20},
        {"BarcodeDataBarExpandedWin", "BarHeightField", -1, 122, 271, 55, 22},
        {"BarcodeDataBarExpandedWin", "BarHeightUnitText", -1, 189, 272, 25, 20},
        {"BarcodeDataBarExpandedStackedWin", "LabelTxt", 3, 20, 253, 100, 16},
        {"BarcodeDataBarExpandedStackedWin", "BarHeightMenu", -1, 20, 272, 90, 20},
        {"BarcodeDataBarExpandedStackedWin", "BarHeightField", -1, 122, 271, 55, 22},
        {"BarcodeDataBarExpandedStackedWin", "BarHeightUnitText", -1, 189, 272, 25, 20},
        {"BarcodeGS1128Win", "LabelTxt", 1, 20, 150, 150, 16},
        {"BarcodeGS1128Win", "FactorTxt", -1, 20, 202, 150, 16},
        {"BarcodeGS1128Win", "FactorMenu", -1, 20, 221, 90, 20},
        {"BarcodeGS1128Win", "FactorField", -1, 122, 220, 55, 22},
        {"BarcodeGS1128Win", "FactorUnitText", -1, 189, 221, 25, 20},
        {"BarcodeISSNWin", "FactorTxt", -1, 20, 133, 199, 16},
        {"BarcodeISSNWin", "FactorMenu", -1, 20, 152, 90, 20},
        {"BarcodeISSNWin", "FactorField", -1, 122, 151, 55, 22},
        {"BarcodeISSNWin", "FactorUnitText", -1, 189, 152, 25, 20},
        {"BarcodeISSNWin", "LabelTxt", 3, 20, 185, 100, 16},
        {"BarcodeISSNWin", "BarHeightMenu", -1, 20, 204, 90, 20},
        {"BarcodeISSNWin", "BarHeightField", -1, 122, 203, 55, 22},
        {"BarcodeISSNWin", "BarHeightUnitText", -1, 189, 204, 25, 20},
        {"BarcodeCodabarWin", "LabelTxt", 3, 20, 186, 100, 16},
        {"BarcodeCodabarWin", "BarHeightMenu", -1, 20, 205, 90, 20},
        {"BarcodeCodabarWin", "BarHeightField", -1, 127, 205, 55, 22},
        {"BarcodeCodabarWin", "BarHeightUnitText", -1, 189, 205, 25, 20},
    };
    // One window per class, shared by its rows: the 25 rows open five editors, which are not
    // closed between rows.
    std::map<std::string, StandardEditorWindow*> opened;
    for (const Placed& p : rows) {
        SCOPED_TRACE(std::string(p.windowClass) + " " + Key(QString::fromLatin1(p.name), p.index));
        // A reference into the map, so the assignment on the next line stores the opened window
        // for later rows. A class seen for the first time starts as null.
        StandardEditorWindow*& editor = opened[p.windowClass];
        if (!editor) editor = OpenClass(p.windowClass);
        ASSERT_NE(editor, nullptr);
        auto* control = editor->Control<Platform::DesktopControl>(QString::fromLatin1(p.name), p.index);
        ASSERT_NE(control, nullptr);
        // The four numbers are compared as one list, so a failure shows the whole place and not
        // just the first side that is off.
        EXPECT_EQ(std::vector<std::int64_t>({control->Left(), control->Top(), control->Width(), control->Height()}),
                  std::vector<std::int64_t>({p.left, p.top, p.width, p.height}));
    }
}

TEST_F(EditorFormTablesTest, TheValueRowsCheckBoxesAreInTheBoldSmallCaptionFont)
{
    // The two forms with a check box directly after the value field in their tables.
    const std::pair<const char*, const char*> boxes[] = {{"BarcodeInterleaved2of5Win", "CheckDigitBox"},
                                                         {"BarcodeITF14Win", "FormatDigitsBox"}};
    for (const auto& [windowClass, name] : boxes) {
        SCOPED_TRACE(windowClass);
        StandardEditorWindow* editor = OpenClass(windowClass);
        ASSERT_NE(editor, nullptr);
        // No index is given, as these boxes belong to no control array; the caption below needs
        // its 0.
        auto* box = editor->Control<Platform::DesktopCheckBox>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->FontName().toStdString(), "SmallSystem");
        EXPECT_TRUE(box->Bold());
        // The "Content" caption over the field is the form's SmallSystem bold.
        auto* caption = editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 0);
        ASSERT_NE(caption, nullptr);
        // Compares the fonts by their text form, which takes in more than the name and boldness
        // checked above, such as the size.
        EXPECT_EQ(box->DesignedFont().toString().toStdString(), caption->DesignedFont().toString().toStdString());
        // The font the Qt widget really uses is compared as well, since equal designed fonts would
        // not reveal a caption drawn smaller to fit its box.
        EXPECT_EQ(box->Widget()->font().toString().toStdString(), caption->Widget()->font().toString().toStdString())
            << "the caption fits its box unshrunk";
        editor->close();
    }
}

} // namespace
