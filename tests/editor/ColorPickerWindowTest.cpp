/*
 * Drives the colour picker window through its public controls and compares what it shows and
 * returns with written-out expectations. Tables hold the cases: each one makes a fresh colour,
 * acts on the window with typed keys, slider moves or button clicks, and the result is flattened
 * to text so that one comparison covers mode, rows and working colour. The later tests call
 * Prompt, which blocks in a modal window, so their actions are queued on a timer before the call.
 * A keyboard override decides which road Prompt takes, the picker window or the scripted system
 * dialog, and it is process-wide state that the tests lift again at their end.
 */
#include "editor/color/ZephralColorPickerRows.h"
#include "editor/color/ZephralColorPickerWindow.h"

#include "engine/ZephralColor.h"
#include "platform/Errors.h"
#include "platform/forms/ColorDialogs.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSlider.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Keyboard.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace Platform;
using Model = ZephralColor::ColorModels;
using Window = ZephralColorPickerWindow;

namespace {

// The casts keep only the low eight bits, so 300 would arrive as 44; callers pass 0 to 255. Alpha
// is opaque unless given.
std::shared_ptr<ZephralColor> Rgb(int r, int g, int b, int alpha = 255)
{
    auto color = std::make_shared<ZephralColor>(Model::RGB);
    color->SetRed(static_cast<std::uint8_t>(r));
    color->SetGreen(static_cast<std::uint8_t>(g));
    color->SetBlue(static_cast<std::uint8_t>(b));
    color->SetAlpha(static_cast<std::uint8_t>(alpha));
    return color;
}

// Components are fractions from 0 to 1, not the whole percents the window shows. Alpha is not set
// here, and the expected texts below rely on a new colour starting at 255.
std::shared_ptr<ZephralColor> Cmyk(double c, double m, double y, double k)
{
    auto color = std::make_shared<ZephralColor>(Model::CMYK);
    color->SetCyan(c);
    color->SetMagenta(m);
    color->SetYellow(y);
    color->SetBlack(k);
    return color;
}

// Only the brightness is set; the cases read the same level back as red, green and blue, and black
// as 1 - 128/255 = 0.4980 for level 128.
std::shared_ptr<ZephralColor> Grey(int level)
{
    auto color = std::make_shared<ZephralColor>(Model::Grayscale);
    color->SetBrightness(static_cast<std::uint8_t>(level));
    return color;
}

// Reads the colour through all its models at once, so a case also pins the components derived from
// the ones that were set. Fractions have four decimals, enough to tell a stored 0.504 from the
// 0.5000 that whole percents leave behind.
QString DescribeColor(const ZephralColor& c)
{
    return QStringLiteral("model=%1 rgb=%2,%3,%4 grey=%5 cmyk=%6,%7,%8,%9 alpha=%10")
        .arg(static_cast<qint64>(c.ColorModel()))
        .arg(c.Red())
        .arg(c.Green())
        .arg(c.Blue())
        .arg(c.Brightness())
        .arg(c.Cyan(), 0, 'f', 4)
        .arg(c.Magenta(), 0, 'f', 4)
        .arg(c.Yellow(), 0, 'f', 4)
        .arg(c.Black(), 0, 'f', 4)
        .arg(c.Alpha());
}

// The window's mode, each row and the working colour, as one text per line.
QStringList Describe(const Window& w)
{
    // The caption's visibility stands for the whole row. If the slider or the field disagrees with
    // it the row reads "mixed", which no expected text contains, so a half-hidden row fails its
    // case.
    QStringList lines;
    // An unknown model leaves no row selected, so the index is checked before the text is asked
    // for.
    lines << (w.ModeMenu()->SelectedRowIndex() < 0 ? QStringLiteral("(none)") : w.ModeMenu()->SelectedRowText());
    for (int row = 0; row < 4; ++row) {
        const bool caption = w.SliderLabel(row)->Visible();
        const bool same = w.Slide(row)->Visible() == caption && w.SliderField(row)->Visible() == caption;
        lines << QStringLiteral("%1 %2/%3 field=%4 %5%6")
                     .arg(w.SliderLabel(row)->Text())
                     .arg(w.Slide(row)->Value())
                     .arg(w.Slide(row)->MaximumValue())
                     .arg(w.SliderField(row)->Text(),
                          !same     ? QStringLiteral("mixed")
                          : caption ? QStringLiteral("on")
                                    : QStringLiteral("off"),
                          w.SliderPercent(row)->Visible() ? QStringLiteral("%") : QString());
    }
    lines << DescribeColor(*w.Value());
    return lines;
}

// An open, non-modal picker on the colour.
struct OpenPicker {
    // Owns the window, which is therefore destroyed at the end of each round of a table and never
    // shared between cases.
    std::unique_ptr<Window> window;
    explicit OpenPicker(const std::shared_ptr<ZephralColor>& color) : window(new Window(color))
    {
        // Build creates the controls and Show runs the opening step that fills the mode menu.
        // SelectMode needs both, since before Show the menu has no rows to select.
        window->Build();
        window->Show();
    }
};

void SelectMode(Window& w, const char* text)
{
    w.ModeMenu()->SelectRowWithText(QString::fromLatin1(text));
}

// Keys go in one by one at the caret, so the window reacts to each text on the way: typing 300
// passes through 3 and 30 before the limit applies. The caller places the caret or selection
// first.
void Type(DesktopTextField* field, const QString& keys)
{
    field->setFocus();
    QTest::keyClicks(field, keys);
}

// The field is emptied first because its mask takes three digits: with 200 still in it, further
// digits would be refused.
void Retype(DesktopTextField* field, const QString& keys)
{
    field->SetText(QString());
    Type(field, keys);
}

// One row of the table. The colour is a factory, so each run gets an object nobody else holds, and
// expected has six lines: the mode, four rows and the colour.
struct ModeCase {
    const char* name;
    std::function<std::shared_ptr<ZephralColor>()> color;
    std::function<void(Window&)> act;
    QStringList expected;
};

// A callable that does nothing, not an empty std::function: the test calls act unchecked, and an
// empty one would throw std::bad_function_call.
const std::function<void(Window&)> kNothing = [](Window&) {};

// The derived numbers follow from the components. For 200,100,50 grey is 350/3, rounded to 117,
// black is 1 - 200/255 = 0.2157, magenta 1 - 100/200 = 0.5 and yellow 1 - 50/200 = 0.75. Switched
// to CMYK, black becomes a whole 22 percent, so red reads back as 255 * 0.78 = 198.9, rounded to
// 199. A hidden row keeps its last caption, range and value, which is why the expected texts still
// list Green 100/255 in grey mode.
const ModeCase kModeCases[] = {
    {"opens an RGB colour in RGB mode",
     [] { return Rgb(200, 100, 50); },
     kNothing,
     {"RGB Sliders", "Red 200/255 field=200 on", "Green 100/255 field=100 on", "Blue 50/255 field=50 on",
      "Black 0/100 field=0 off", "model=0 rgb=200,100,50 grey=117 cmyk=0.0000,0.5000,0.7500,0.2157 alpha=255"}},
    {"opens a CMYK colour in CMYK mode and writes whole percents back",
     [] { return Cmyk(0.504, 0, 1, 0.2); },
     kNothing,
     {"CMYK Sliders", "Cyan 50/100 field=50 on%", "Magenta 0/100 field=0 on%", "Yellow 100/100 field=100 on%",
      "Black 20/100 field=20 on%", "model=1 rgb=102,204,0 grey=102 cmyk=0.5000,0.0000,1.0000,0.2000 alpha=255"}},
    {"opens a grey colour with one row",
     [] { return Grey(128); },
     kNothing,
     {"Grayscale Slider", "Brightness 128/255 field=128 on", "Magenta 0/100 field=0 off", "Yellow 0/100 field=0 off",
      "Black 0/100 field=0 off", "model=2 rgb=128,128,128 grey=128 cmyk=0.0000,0.0000,0.0000,0.4980 alpha=255"}},
    {"RGB to CMYK loads the percents before the range drops",
     [] { return Rgb(200, 100, 50); },
     [](Window& w) { SelectMode(w, "CMYK Sliders"); },
     {"CMYK Sliders", "Cyan 0/100 field=0 on%", "Magenta 50/100 field=50 on%", "Yellow 75/100 field=75 on%",
      "Black 22/100 field=22 on%", "model=1 rgb=199,99,50 grey=116 cmyk=0.0000,0.5000,0.7500,0.2200 alpha=255"}},
    {"RGB to grey takes the rounded mean",
     [] { return Rgb(200, 100, 50); },
     [](Window& w) { SelectMode(w, "Grayscale Slider"); },
     {"Grayscale Slider", "Brightness 117/255 field=117 on", "Green 100/255 field=100 off", "Blue 50/255 field=50 off",
      "Black 0/100 field=0 off", "model=2 rgb=117,117,117 grey=117 cmyk=0.0000,0.0000,0.0000,0.5412 alpha=255"}},
    {"CMYK to grey and back brings the rows back loaded afresh",
     [] { return Cmyk(0.504, 0, 1, 0.2); },
     [](Window& w) {
         // Grey keeps just one number, so the hues are lost: 102,204,0 averages to 102, and the
         // way back gives black 1 - 102/255 = 0.6 with the other three rows at 0. Had the rows
         // kept their old values, Cyan would still read 50.
         SelectMode(w, "Grayscale Slider");
         SelectMode(w, "CMYK Sliders");
     },
     {"CMYK Sliders", "Cyan 0/100 field=0 on%", "Magenta 0/100 field=0 on%", "Yellow 0/100 field=0 on%",
      "Black 60/100 field=60 on%", "model=1 rgb=102,102,102 grey=102 cmyk=0.0000,0.0000,0.0000,0.6000 alpha=255"}},
    {"a colour of no known model selects no mode",
     [] {
         // Only the model is changed to 7, a value outside the three in use (0, 1 and 2); the RGB
         // components stay. The rows keep the state they were built with, and their zeros are not
         // written into the colour.
         auto c = Rgb(200, 100, 50);
         c->SetColorModel(static_cast<Model>(7));
         return c;
     },
     kNothing,
     {"(none)", "Cyan 0/100 field=0 on%", "Magenta 0/100 field=0 on%", "Yellow 0/100 field=0 on%",
      "Black 0/100 field=0 on%", "model=7 rgb=200,100,50 grey=117 cmyk=0.0000,0.5000,0.7500,0.2157 alpha=255"}},
    {"RGB: 300 typed becomes 255",
     [] { return Rgb(200, 100, 50); },
     [](Window& w) { Retype(w.SliderField(0), QStringLiteral("300")); },
     {"RGB Sliders", "Red 255/255 field=255 on", "Green 100/255 field=100 on", "Blue 50/255 field=50 on",
      "Black 0/100 field=0 off", "model=0 rgb=255,100,50 grey=135 cmyk=0.0000,0.6078,0.8039,0.0000 alpha=255"}},
    {"CMYK: 150 typed becomes 100",
     [] { return Cmyk(0.504, 0, 1, 0.2); },
     [](Window& w) { Retype(w.SliderField(0), QStringLiteral("150")); },
     {"CMYK Sliders", "Cyan 100/100 field=100 on%", "Magenta 0/100 field=0 on%", "Yellow 100/100 field=100 on%",
      "Black 20/100 field=20 on%", "model=1 rgb=0,204,0 grey=68 cmyk=1.0000,0.0000,1.0000,0.2000 alpha=255"}},
    {"CMYK: 7 typed is 0.07",
     [] { return Cmyk(0.504, 0, 1, 0.2); },
     [](Window& w) { Retype(w.SliderField(0), QStringLiteral("7")); },
     {"CMYK Sliders", "Cyan 7/100 field=7 on%", "Magenta 0/100 field=0 on%", "Yellow 100/100 field=100 on%",
      "Black 20/100 field=20 on%", "model=1 rgb=190,204,0 grey=131 cmyk=0.0700,0.0000,1.0000,0.2000 alpha=255"}},
    {"a leading 0 keeps the number and the field's digits",
     [] { return Cmyk(0.504, 0, 1, 0.2); },
     [](Window& w) {
         // The caret goes before the 5, so the text becomes 050. It still means 50, so the slider
         // stays put and the field is not rewritten under the user's typing.
         w.SliderField(0)->SetSelectionStart(0);
         Type(w.SliderField(0), QStringLiteral("0"));
     },
     {"CMYK Sliders", "Cyan 50/100 field=050 on%", "Magenta 0/100 field=0 on%", "Yellow 100/100 field=100 on%",
      "Black 20/100 field=20 on%", "model=1 rgb=102,204,0 grey=102 cmyk=0.5000,0.0000,1.0000,0.2000 alpha=255"}},
    {"a letter and a fourth digit are refused",
     [] { return Rgb(200, 100, 50); },
     [](Window& w) {
         // The caret goes behind 200, where both keys would be appended: the letter fails the
         // digit mask and the 5 would be a fourth character.
         w.SliderField(0)->SetSelectionStart(3);
         Type(w.SliderField(0), QStringLiteral("a5"));
     },
     {"RGB Sliders", "Red 200/255 field=200 on", "Green 100/255 field=100 on", "Blue 50/255 field=50 on",
      "Black 0/100 field=0 off", "model=0 rgb=200,100,50 grey=117 cmyk=0.0000,0.5000,0.7500,0.2157 alpha=255"}},
    {"an emptied field moves the slider to 0 and stays empty",
     [] { return Rgb(200, 100, 50); },
     [](Window& w) {
         // QTest turns \b into a Backspace key press, which deletes the selection. The field has
         // to stay empty; if the slider wrote its 0 back, the user could not clear a field and
         // type a new number. With red at 0, cyan becomes 1 and black 1 - 100/255 = 0.6078.
         w.SliderField(0)->SelectAll();
         Type(w.SliderField(0), QStringLiteral("\b"));
     },
     {"RGB Sliders", "Red 0/255 field= on", "Green 100/255 field=100 on", "Blue 50/255 field=50 on",
      "Black 0/100 field=0 off", "model=0 rgb=0,100,50 grey=50 cmyk=1.0000,0.0000,0.5000,0.6078 alpha=255"}},
    {"grey: a hidden row's field follows its slider and writes nothing",
     [] { return Grey(128); },
     [](Window& w) { w.Slide(1)->SetValue(40); },
     {"Grayscale Slider", "Brightness 128/255 field=128 on", "Magenta 40/100 field=40 off", "Yellow 0/100 field=0 off",
      "Black 0/100 field=0 off", "model=2 rgb=128,128,128 grey=128 cmyk=0.0000,0.0000,0.0000,0.4980 alpha=255"}},
};

TEST(ZephralColorPickerWindow, ModesRowsAndEditsTable)
{
    for (const ModeCase& c : kModeCases) {
        const auto callerColor = c.color();
        // Taken before the window exists, because opening already edits the working colour: a CMYK
        // 0.504 is rounded to 0.5. If the window shared the caller's object, the last check would
        // see that change even where the case does nothing.
        const QString before = DescribeColor(*callerColor);
        OpenPicker picker(callerColor);
        Window& w = *picker.window;
        EXPECT_EQ(w.ModeMenu()->RowCount(), 3) << c.name;
        c.act(w);
        EXPECT_EQ(Describe(w), c.expected) << c.name;
        // The size is the same in all modes: hiding three rows for grey does not shrink the
        // window.
        EXPECT_EQ(w.Width(), 252) << c.name;
        EXPECT_EQ(w.Height(), 342) << c.name;
        EXPECT_EQ(DescribeColor(*callerColor), before) << c.name << ": the caller's colour is never edited";
    }
}

TEST(ZephralColorPickerWindow, TheMenuListsItsModesByTagAndOnlyAfterOpening)
{
    std::unique_ptr<Window> w(new Window(Rgb(1, 2, 3)));
    w->Build();
    EXPECT_EQ(w->ModeMenu()->RowCount(), 0) << "no rows until the menu opens";
    w->Show();
    const QStringList texts{"Grayscale Slider", "RGB Sliders", "CMYK Sliders"};
    // The tags are the numeric values of the colour models, the same numbers DescribeColor prints
    // as model=. The menu order differs from them, so a mode has to be found by its tag and not by
    // its row.
    const QList<qint64> tags{2, 0, 1};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(w->ModeMenu()->RowTextAt(row), texts[row]);
        EXPECT_EQ(w->ModeMenu()->RowTagAt(row).toLongLong(), tags[row]);
    }
}

TEST(ZephralColorPickerWindow, ASliderMovedWhileItsFieldHoldsASelectionLeavesACaret)
{
    OpenPicker picker(Rgb(200, 100, 50));
    DesktopTextField* field = picker.window->SliderField(0);
    // Selects the last two digits of 200. Moving the slider rewrites the whole text, and the check
    // is that the caret stays at 1 with nothing selected, so the next key inserts and does not
    // replace part of the new number.
    field->setSelection(1, 2);
    picker.window->Slide(0)->SetValue(150);
    EXPECT_EQ(field->Text(), "150");
    EXPECT_EQ(field->SelectionStart(), 1);
    EXPECT_EQ(field->SelectionLength(), 0);
    EXPECT_EQ(picker.window->Value()->Red(), 150);
}

// The expected place of one control. Index is -1 for a control that stands alone and the row
// number for one of the four in a row set.
struct Place {
    const char* name;
    std::int64_t index;
    int left, top, width, height;
};

TEST(ZephralColorPickerWindow, TheFormIsLaidOutAsDesigned)
{
    // Built but not shown, so the checks see the form as designed, before a mode has been loaded:
    // the rows still have their CMYK captions although the colour is RGB.
    std::unique_ptr<Window> w(new Window(Rgb(0, 0, 0)));
    w->Build();
    EXPECT_EQ(w->Title(), "Color Picker");
    EXPECT_EQ(w->Width(), 252);
    EXPECT_EQ(w->Height(), 342);
    EXPECT_FALSE(w->Resizeable());
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w->Type(), DesktopWindow::Types::MovableModal);
    // The order of this list matters: position i is compared with the i-th control created and
    // with its tab index.
    std::vector<Place> places{{"Preview", -1, 20, 14, 212, 28}, {"ModeMenu", -1, 20, 54, 212, 20}};
    // Rows repeat every 52 pixels, the caption 20 above its slider. Row 2 has its caption at 86 +
    // 104 = 190 and its slider at 210. The percent sign ends at 222 + 10 = 232, in line with the
    // right edge of the preview, 20 + 212.
    for (int r = 0; r < 4; ++r) {
        places.push_back({"Slide", r, 20, 106 + 52 * r, 150, 20});
        places.push_back({"SliderLabel", r, 20, 86 + 52 * r, 100, 16});
        places.push_back({"SliderField", r, 182, 106 + 52 * r, 35, 20});
        places.push_back({"SliderPercent", r, 222, 106 + 52 * r, 10, 20});
    }
    places.push_back({"OKBtn", -1, 164, 302, 68, 20});
    places.push_back({"CancelBtn", -1, 84, 302, 68, 20});
    // Two controls on top, four rows of four and two buttons make 20. It is an ASSERT because the
    // loop below asks for a control at each of these positions.
    ASSERT_EQ(w->ControlCount(), 20);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Place& p = places[i];
        auto* control = AsControl(w->ControlAt(static_cast<std::int64_t>(i)));
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->Name(), p.name) << "creation order";
        EXPECT_EQ(control->Index(), p.index) << p.name;
        EXPECT_EQ(control->Widget()->geometry(), QRect(p.left, p.top, p.width, p.height)) << p.name << p.index;
        // Labels take a tab index too, as it simply counts controls; that they are passed over
        // when tabbing is checked by the walk further down.
        EXPECT_EQ(control->TabIndex(), static_cast<std::int64_t>(i)) << p.name << p.index;
    }
    EXPECT_TRUE(w->SliderLabel(0)->Bold());
    EXPECT_EQ(w->SliderLabel(3)->Text(), "Black");
    EXPECT_EQ(w->SliderField(2)->Text(), "0");
    EXPECT_EQ(w->SliderField(2)->ValidationMask(), "###");
    EXPECT_EQ(w->DefaultButton(), w->OKBtn());
    EXPECT_EQ(w->CancelButton(), w->CancelBtn());
    EXPECT_FALSE(w->Preview()->AllowFocus());
    // Tab order: menu, then each row's slider and field, then OK and Cancel.
    QWidget* at = w->ModeMenu();
    std::vector<QWidget*> expected;
    for (int r = 0; r < 4; ++r) {
        expected.push_back(w->Slide(r));
        expected.push_back(w->SliderField(r));
    }
    expected.push_back(w->OKBtn());
    expected.push_back(w->CancelBtn());
    for (QWidget* next : expected) {
        at = at->nextInFocusChain();
        // Labels and other helper widgets sit in Qt's focus chain as well. They are skipped by
        // their focus policy, so only real tab stops are compared. The walk goes on from where it
        // stands, not from the expected widget.
        while (at->focusPolicy() == Qt::NoFocus) {
            at = at->nextInFocusChain();
        }
        EXPECT_EQ(at, next);
    }
    // Rows run from 0 to 3; an index past the last one throws and does not return null.
    EXPECT_THROW(w->Slide(4), KeyNotFoundException);
}

TEST(ZephralColorPickerWindow, NoColourBuildsNoWindow)
{
    EXPECT_THROW(Window(nullptr), NilObjectException);
}

TEST(ZephralColorPickerRows, AMemberBuiltWithoutAnIndexNeedsAPickerWindow)
{
    using Role = ZephralColorPickerRows::RowLabel::Role;
    EXPECT_THROW(ZephralColorPickerRows::Slide(nullptr), NilObjectException);
    EXPECT_THROW(ZephralColorPickerRows::SliderField(nullptr), NilObjectException);
    EXPECT_THROW(ZephralColorPickerRows::RowLabel(Role::Caption, nullptr), NilObjectException);
    EXPECT_THROW(ZephralColorPickerRows::RowLabel(Role::Percent, nullptr), NilObjectException);
    // A plain window, not a picker: a parent of the wrong type gives a different exception from no
    // parent at all.
    std::unique_ptr<DesktopWindow> other(DesktopWindow::Create<DesktopWindow>());
    EXPECT_THROW(ZephralColorPickerRows::Slide(other.get()), IllegalCastException);
    EXPECT_THROW(ZephralColorPickerRows::SliderField(other.get()), IllegalCastException);

    // On a picker: a complete row-0 member, bound to the window's handlers.
    OpenPicker picker(Rgb(10, 20, 30));
    // Without an index the member takes row 0, with that row's designed place and its handlers.
    auto* slide = new ZephralColorPickerRows::Slide(picker.window.get());
    EXPECT_EQ(slide->Name(), "Slide");
    EXPECT_EQ(slide->Index(), 0);
    EXPECT_EQ(slide->geometry(), QRect(20, 106, 150, 20));
    slide->SetMaximumValue(255);
    // The window goes by the index, so this second slider with index 0 drives field 0 and, the
    // picker being in RGB mode, the red component.
    slide->SetValue(99);
    EXPECT_EQ(picker.window->SliderField(0)->Text(), "99") << "its ValueChanged reaches the window's handler";
    EXPECT_EQ(picker.window->Value()->Red(), 99);
    auto* label = new ZephralColorPickerRows::RowLabel(Role::Caption, picker.window.get());
    // A new caption has the designed text, not the one for the current mode, which would be Red
    // here.
    EXPECT_EQ(label->Text(), "Cyan");
    EXPECT_TRUE(label->Bold());
    auto* percent = new ZephralColorPickerRows::RowLabel(Role::Percent, picker.window.get());
    EXPECT_EQ(percent->Name(), "SliderPercent");
    EXPECT_EQ(percent->Text(), "%");
    EXPECT_FALSE(percent->Bold());
    EXPECT_EQ(percent->geometry(), QRect(222, 106, 10, 20));
}

// Runs action on the colour picker once it is shown modally, then makes sure it closes.
void WhenPickerOpens(std::function<void(Window&)> action, bool* opened = nullptr)
{
    // A zero timer fires once an event loop runs, in practice inside the modal loop of Prompt, so
    // this must be called before Prompt. The action is copied into the timer, but opened is a bare
    // pointer: the caller's bool has to live until the timer has fired.
    QTimer::singleShot(0, [action, opened] {
        Window* picker = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Windows of earlier prompts may still be in the list, so only a visible one that is
            // not closed counts.
            if (auto* w = qobject_cast<Window*>(widget); w && w->isVisible() && !w->IsClosed()) {
                picker = w;
            }
        }
        if (opened) {
            *opened = picker != nullptr;
        }
        if (!picker) {
            return;
        }
        action(*picker);
        // The action has often closed the window already by a button or key. The window is still
        // read here, so this relies on closing not deleting it at once.
        if (!picker->IsClosed()) {
            picker->Close(); // the test must not hang
        }
    });
}

// Clicks the real button, so the result goes through the button's own handling. The signature is
// that of PromptCase::inWindow, and a table row can name it directly.
void PressOK(Window& w)
{
    QTest::mouseClick(w.OKBtn(), Qt::LeftButton);
}

void PressCancel(Window& w)
{
    QTest::mouseClick(w.CancelBtn(), Qt::LeftButton);
}

// One run of Prompt through the window. expectedNewObject tells whether the caller's pointer must
// end up on another object, apart from what that object's colour is.
struct PromptCase {
    const char* name;
    std::function<void(Window&)> inWindow;
    bool expectedResult;
    bool expectedNewObject;
    QString expectedColor;
};

// Each colour starts with alpha 128, which the window does not offer for editing and which has to
// survive each way out. In the Return case red 10 gives grey 160/3, rounded to 53, and cyan 1 -
// 10/100 = 0.9.
const PromptCase kPromptCases[] = {
    {"OK with nothing moved hands back a new equal colour", PressOK, true, true,
     "model=0 rgb=200,100,50 grey=117 cmyk=0.0000,0.5000,0.7500,0.2157 alpha=128"},
    {"OK after a mode change hands back the edited colour and its model",
     [](Window& w) {
         SelectMode(w, "Grayscale Slider");
         PressOK(w);
     },
     true, true, "model=2 rgb=117,117,117 grey=117 cmyk=0.0000,0.0000,0.0000,0.5412 alpha=128"},
    {"Return accepts",
     [](Window& w) {
         // The key goes to the slider, not to the button, so it must find its way to the default
         // button while a row has the focus.
         w.Slide(0)->SetValue(10);
         QTest::keyClick(w.Slide(0), Qt::Key_Return);
     },
     true, true, "model=0 rgb=10,100,50 grey=53 cmyk=0.9000,0.0000,0.5000,0.6078 alpha=128"},
    {"Cancel after edits leaves the colour alone",
     [](Window& w) {
         // Two edits, a new model and a new cyan, so a Cancel that undid only the values would be
         // noticed.
         SelectMode(w, "CMYK Sliders");
         w.Slide(0)->SetValue(90);
         PressCancel(w);
     },
     false, false, "model=0 rgb=200,100,50 grey=117 cmyk=0.0000,0.5000,0.7500,0.2157 alpha=128"},
    {"Escape cancels",
     [](Window& w) {
         // As with Return, the key is sent to a slider and has to reach the Cancel button from
         // there.
         w.Slide(1)->SetValue(0);
         QTest::keyClick(w.Slide(1), Qt::Key_Escape);
     },
     false, false, "model=0 rgb=200,100,50 grey=117 cmyk=0.0000,0.5000,0.7500,0.2157 alpha=128"},
    {"Alt pressed once the window is open changes nothing",
     [](Window& w) {
         // The road is chosen when Prompt starts. Alt now is too late to bring up the system
         // dialog or to change what OK does.
         Keyboard::SetModifiersOverride(Qt::AltModifier);
         PressOK(w);
     },
     true, true, "model=0 rgb=200,100,50 grey=117 cmyk=0.0000,0.5000,0.7500,0.2157 alpha=128"},
};

TEST(ZephralColorPickerPrompt, TheWindowRoadTable)
{
    // No answer is scripted: the dialogs are replaced only so that the final check can prove that
    // this road never asks for one.
    auto scripted = std::make_shared<ScriptedColorDialogs>();
    ColorDialogsOverride dialogs(scripted);
    for (const PromptCase& c : kPromptCases) {
        // Set again for each case, because the last one leaves Alt behind, and so that a key
        // really held down cannot switch the road.
        Keyboard::SetModifiersOverride(Qt::NoModifier);
        auto color = Rgb(200, 100, 50, 128);
        // Prompt may point color at a new object. These two extra holders keep the old one alive,
        // so its address can be compared and its contents checked for edits.
        const auto original = color;
        const auto otherHolder = color; // sees any change made to the object itself
        bool opened = false;
        WhenPickerOpens(c.inWindow, &opened);
        EXPECT_EQ(Window::Prompt(color), c.expectedResult) << c.name;
        EXPECT_TRUE(opened) << c.name;
        EXPECT_EQ(color != original, c.expectedNewObject) << c.name;
        EXPECT_EQ(DescribeColor(*color), c.expectedColor) << c.name;
        EXPECT_EQ(DescribeColor(*otherHolder),
                  "model=0 rgb=200,100,50 grey=117 cmyk=0.0000,0.5000,0.7500,0.2157 alpha=128")
            << c.name << ": the window road never changes the object itself";
    }
    // Lifts the override, so later tests are not run with forced modifiers.
    Keyboard::SetModifiersOverride(std::nullopt);
    EXPECT_TRUE(scripted->Requests().empty());
}

TEST(ZephralColorPickerPrompt, TwoRequestsUseTwoFreshWindows)
{
    Keyboard::SetModifiersOverride(Qt::NoModifier);
    auto color = Rgb(200, 100, 50);
    // The first window gone (a null pointer) or still there, the second is another one; an address
    // alone may be reused by the heap.
    QPointer<Window> first;
    // Captures by reference are fine here because Prompt does not return before the modal window
    // has closed, while first and color are still in scope.
    WhenPickerOpens([&](Window& w) {
        first = &w;
        w.Slide(0)->SetValue(0);
        EXPECT_FALSE(w.Saved());
        PressOK(w);
    });
    ASSERT_TRUE(Window::Prompt(color));
    // Red is 1 here while the first window was left at 0, so the slider shows whether the second
    // window loaded its own colour.
    auto second = Rgb(1, 2, 3);
    WhenPickerOpens([&](Window& w) {
        EXPECT_TRUE(first.isNull() || first.data() != &w);
        EXPECT_FALSE(w.Saved()) << "nothing carries over";
        EXPECT_EQ(w.Slide(0)->Value(), 1);
        PressCancel(w);
    });
    EXPECT_FALSE(Window::Prompt(second));
    Keyboard::SetModifiersOverride(std::nullopt);
}

// One run through the system dialog. An answer without a value means the user cancelled; the
// factory is a plain function pointer, so its lambdas cannot capture.
struct SystemCase {
    const char* name;
    Qt::KeyboardModifiers keys;
    std::shared_ptr<ZephralColor> (*color)();
    std::optional<ColorValue> answer;
    bool expectedResult;
    QString expectedColor;
};

// The first answer carries alpha 77 and the result still has 128: only red, green and blue are
// taken over. In the CMYK case cyan 0.123 is red 255 * 0.877 = 223.7, rounded to 224. The same
// colour coming back is stored as RGB, so cyan now reads 1 - 224/255 = 0.1216 and the original
// fraction is gone.
const SystemCase kSystemCases[] = {
    {"Alt: the chosen colour, RGB, opacity kept", Qt::AltModifier, [] { return Rgb(200, 100, 50, 128); },
     MakeColorValue(10, 20, 40, 77), true, "model=0 rgb=10,20,40 grey=23 cmyk=0.7500,0.5000,0.0000,0.8431 alpha=128"},
    {"Ctrl, where the window manager takes Alt+click", Qt::ControlModifier, [] { return Rgb(200, 100, 50, 128); },
     MakeColorValue(10, 20, 40), true, "model=0 rgb=10,20,40 grey=23 cmyk=0.7500,0.5000,0.0000,0.8431 alpha=128"},
    {"an unchanged CMYK colour turns RGB with its components from RGB", Qt::AltModifier,
     [] { return Cmyk(0.123, 0, 0, 0); }, MakeColorValue(224, 255, 255), true,
     "model=0 rgb=224,255,255 grey=245 cmyk=0.1216,0.0000,0.0000,0.0000 alpha=255"},
    {"cancelled: the colour and its model stay", Qt::AltModifier, [] { return Grey(128); }, std::nullopt, false,
     "model=2 rgb=128,128,128 grey=128 cmyk=0.0000,0.0000,0.0000,0.4980 alpha=255"},
};

TEST(ZephralColorPickerPrompt, TheSystemDialogRoadChangesTheColourItself)
{
    for (const SystemCase& c : kSystemCases) {
        auto scripted = std::make_shared<ScriptedColorDialogs>();
        ColorDialogsOverride dialogs(scripted);
        scripted->Answer(c.answer);
        Keyboard::SetModifiersOverride(c.keys);
        auto color = c.color();
        const auto otherHolder = color;
        // Worked out before Prompt, which on this road edits the object in place; afterwards the
        // starting colour could no longer be read from it.
        const ColorValue start = MakeColorValue(color->Red(), color->Green(), color->Blue());
        bool opened = false;
        WhenPickerOpens([](Window&) {}, &opened);
        EXPECT_EQ(Window::Prompt(color), c.expectedResult) << c.name;
        // The scripted dialog may answer without an event loop having run, so the timer can still
        // be waiting. It has to fire here, both for the check to mean anything and because it
        // writes to opened, which ends with this round.
        QCoreApplication::processEvents(); // the check for a picker window runs
        EXPECT_FALSE(opened) << c.name << ": no picker window";
        EXPECT_EQ(color, otherHolder) << c.name << ": the same object";
        EXPECT_EQ(DescribeColor(*otherHolder), c.expectedColor) << c.name;
        // Stops the test if nothing was asked, as the next lines read the first request.
        ASSERT_EQ(scripted->Requests().size(), 1u) << c.name;
        EXPECT_EQ(scripted->Requests()[0].Title, "Select color");
        EXPECT_EQ(scripted->Requests()[0].Start, start) << c.name << ": preset opaque";
        EXPECT_FALSE(scripted->Requests()[0].AllowTransparency);
    }
    Keyboard::SetModifiersOverride(std::nullopt);
}

TEST(ZephralColorPickerPrompt, NoColourAnswersFalseAtOnceOnBothRoads)
{
    auto scripted = std::make_shared<ScriptedColorDialogs>();
    ColorDialogsOverride dialogs(scripted);
    for (const Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
        Keyboard::SetModifiersOverride(keys);
        // No action is queued to close a window: Prompt has to return by itself, and if it opened
        // the picker this test would hang.
        std::shared_ptr<ZephralColor> none;
        EXPECT_FALSE(Window::Prompt(none));
        EXPECT_EQ(none, nullptr);
        const QWidgetList windows = QApplication::topLevelWidgets();
        EXPECT_TRUE(windows.isEmpty() || std::none_of(windows.begin(), windows.end(), [](QWidget* w) {
                        return qobject_cast<Window*>(w) && w->isVisible();
                    }));
    }
    EXPECT_TRUE(scripted->Requests().empty());
    Keyboard::SetModifiersOverride(std::nullopt);
}

} // namespace
