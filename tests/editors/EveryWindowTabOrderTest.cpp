// Tab and Shift+Tab in every window of the application: from any control
// that takes the focus, Tab runs once round through the same controls that
// Shift+Tab runs through backwards, every control that can take the focus
// among them, and where a window's form gives the order (its tab indexes),
// the controls of one holder (window, container, page) in that order.
#include "editors/support/EditorHarness.h"

#include "app/reference/EANPrefixes.h"
#include "app/reference/ISBNCheckDigitWin.h"
#include "app/reference/PostScriptNamesWindow.h"
#include "app/windows/AboutBasicWindow.h"
#include "app/windows/AboutExtendedWindow.h"
#include "app/windows/SubscribeWin.h"
#include "app/windows/WelcomeWindow.h"
#include "app/windows/WhatsNewMajorWindow.h"
#include "app/windows/WhatsNewMinorWindow.h"
#include "batch/BarcodeVantrelRangeWindow.h"
#include "batch/BarcodeVantrelWindow.h"
#include "editor/NewBarcodeWindow.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/color/ZephralColorPickerWindow.h"
#include "editor/fonts/FontSelectorWindow.h"
#include "editor/sheets/BarcodeColorWin.h"
#include "editor/sheets/BarcodeFinishingWin.h"
#include "editor/sheets/BarcodeTextWin.h"
#include "editors/RegisterEditors.h"
#include "editors/twod/BarcodeDataMatrixWin.h"
#include "editors/twod/qrcontent/BarcodeQRCodeAppStoreWin.h"
#include "editors/twod/qrcontent/BarcodeQRCodeContactWin.h"
#include "editors/twod/qrcontent/BarcodeQRCodeTelephoneWin.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "gs1/forms/ApplicationIdentifierValueWindow.h"
#include "platform/forms/DesktopControl.h"
#include "platform/forms/DesktopControlGroup.h"
#include "platform/forms/DesktopWindow.h"
#include "preferences/SettingsWindow.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

using Platform::DesktopWindow;

QString NameOf(const QWidget* widget)
{
    if (const Platform::DesktopControl* control = Platform::AsControl(const_cast<QWidget*>(widget))) {
        const QString name =
            control->Name().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : control->Name();
        return control->Index() >= 0 ? name + QStringLiteral("(%1)").arg(control->Index()) : name;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty()) {
        return button->text();
    }
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Inside a control that is no tab stop and holds no controls.
bool InsideClosedControl(const QWidget* widget, const DesktopWindow* window)
{
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        const Platform::DesktopControl* control = Platform::AsControl(const_cast<QWidget*>(w));
        if (control && !dynamic_cast<const Platform::DesktopControlGroup*>(control) &&
            (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) {
            return true;
        }
    }
    return false;
}

// Every widget of the window that Tab can give the focus to now.
std::set<QWidget*> FocusableNow(const DesktopWindow* window)
{
    std::set<QWidget*> focusable;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || InsideClosedControl(widget, window)) continue;
        if ((widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || widget->focusProxy()) continue;
        if (!widget->isEnabled() || !widget->isVisibleTo(window)) continue;
        focusable.insert(widget);
    }
    return focusable;
}

// The widgets the key reaches from start, once round (start last).
std::vector<QWidget*> Round(DesktopWindow* window, QWidget* start, bool forward)
{
    start->setFocus(Qt::OtherFocusReason);
    std::vector<QWidget*> visited;
    for (int step = 0; step < 400; ++step) {
        QWidget* from = window->focusWidget();
        if (!from) break;
        if (forward) {
            QTest::keyClick(from, Qt::Key_Tab);
        } else {
            QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QWidget* now = window->focusWidget();
        visited.push_back(now);
        if (now == start || now == from) break;
    }
    TestSupport::LetGoOfKeys();
    return visited;
}

// Where the widget stands in its form: for the widget and each holder above
// it up to the window, its tab index (a control's) and its place among its
// siblings, outermost first.
std::vector<std::pair<std::int64_t, int>> FormPlace(const QWidget* widget, const DesktopWindow* window)
{
    std::vector<std::pair<std::int64_t, int>> place;
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        const int sibling = parent ? static_cast<int>(parent->children().indexOf(const_cast<QWidget*>(w))) : 0;
        const Platform::DesktopControl* control = Platform::AsControl(const_cast<QWidget*>(w));
        place.insert(place.begin(), {control ? control->TabIndex() : 0, sibling});
    }
    return place;
}

// Tab and Shift+Tab in the window; expected, where given, names Tab visits
// one after the other.
void ExpectTabRound(DesktopWindow* window, const QStringList& expected = {})
{
    SCOPED_TRACE(window->metaObject()->className());
    const std::set<QWidget*> focusable = FocusableNow(window);
    if (focusable.empty()) return;
    // From the first control of the form.
    QWidget* first = *std::min_element(focusable.begin(), focusable.end(), [window](QWidget* a, QWidget* b) {
        return FormPlace(a, window) < FormPlace(b, window);
    });
    const std::vector<QWidget*> forward = Round(window, first, true);
    const std::vector<QWidget*> backward = Round(window, first, false);
    QStringList forwardNames;
    for (QWidget* widget : forward) forwardNames << NameOf(widget);
    QStringList backwardNames;
    for (QWidget* widget : backward) backwardNames << NameOf(widget);
    const std::string shown =
        ("Tab: " + forwardNames.join(QLatin1Char(' ')) + "\nShift+Tab: " + backwardNames.join(QLatin1Char(' ')))
            .toStdString();

    // Once round each way, through every control that takes the focus.
    EXPECT_EQ(std::set<QWidget*>(forward.begin(), forward.end()), focusable) << shown;
    EXPECT_EQ(forward.size(), focusable.size()) << shown;
    // Shift+Tab is Tab backwards.
    std::vector<QWidget*> reversed(forward.rbegin() + 1, forward.rend());
    reversed.push_back(first);
    EXPECT_EQ(backward, reversed) << shown;
    // In the form's order.
    for (std::size_t i = 1; i + 1 < forward.size(); ++i) {
        EXPECT_LT(FormPlace(forward[i - 1], window), FormPlace(forward[i], window))
            << NameOf(forward[i - 1]).toStdString() << " before " << NameOf(forward[i]).toStdString() << "\n"
            << shown;
    }
    if (!expected.isEmpty()) {
        QStringList from = {NameOf(first)};
        for (std::size_t i = 0; i + 1 < forward.size(); ++i) from << NameOf(forward[i]);
        // The expected names in turn, as one run of the round.
        const QString round = QLatin1Char(' ') + from.join(QLatin1Char(' ')) + QLatin1Char(' ');
        EXPECT_TRUE(round.contains(QLatin1Char(' ') + expected.join(QLatin1Char(' ')) + QLatin1Char(' ')))
            << expected.join(QLatin1Char(' ')).toStdString() << "\n"
            << shown;
    }
}

class EveryWindowTabOrderTest : public EditorHarness::Harness {
protected:
    // Shows the window, walks it and closes it.
    void Walk(DesktopWindow* window, const QStringList& expected = {})
    {
        QPointer<DesktopWindow> guard(window);
        window->Show();
        ExpectTabRound(window, expected);
        if (guard) guard->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(EveryWindowTabOrderTest, EveryEditorAndItsSheets)
{
    ASSERT_FALSE(Editors::EditorRecords().empty());
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);
        ExpectTabRound(editor);
        if (record.description.sheet) {
            SymbologySettingsWindow* sheet = record.description.sheet(editor->GetFinishing());
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            Walk(sheet);
        }
        editor->Close();
    }
}

TEST_F(EveryWindowTabOrderTest, TheTextColourAndFinishingSheets)
{
    StandardEditorWindow* editor = Open(Editors::EditorRecords().front());
    ASSERT_NE(editor, nullptr);
    for (DesktopWindow* sheet :
         std::initializer_list<DesktopWindow*>{DesktopWindow::Create<BarcodeTextWin>(editor->GetFinishing()),
                                               DesktopWindow::Create<BarcodeColorWin>(editor->GetFinishing()),
                                               DesktopWindow::Create<BarcodeFinishingWin>(editor->GetFinishing())}) {
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        Walk(sheet);
    }
}

TEST_F(EveryWindowTabOrderTest, TheSettingsWindowRunsDownItsPageAsShown)
{
    // The General page: the view-mode button is no tab stop, the samples take no focus.
    Walk(SettingsWindow::Instance(), {"CheckerboardStyleMenu", "PreviewDimensionsUnitMenu"});
    // Closing it only hid it: it closes for good as the application quits.
    DesktopWindow::SetApplicationQuitting(true);
    SettingsWindow::Instance()->Close();
    DesktopWindow::SetApplicationQuitting(false);
}

TEST_F(EveryWindowTabOrderTest, TheDialogsAndToolWindows)
{
    // A window made here goes when it closes; the shared ones stay.
    const auto made = [](DesktopWindow* window) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    };
    BarcodeQRCodeContactWin::SetState(std::nullopt);
    Walk(BarcodeQRCodeContactWin::Instance(),
         {"FirstName",   "LastName",     "PhoneMenu1",   "Phone1",      "PhoneMenu2",  "Phone2",
          "FaxMenu",     "Fax",          "Email",        "Website",     "Company",     "CompanyTitle",
          "WorkAddress", "WorkCity",     "WorkDistrict", "WorkZip",     "WorkCountry", "HomeAddress",
          "HomeCity",    "HomeDistrict", "HomeZip",      "HomeCountry", "CancelBtn"});
    Walk(BarcodeQRCodeTelephoneWin::Instance());
    Walk(BarcodeQRCodeAppStoreWin::Instance());
    Walk(NewBarcodeWindow::Instance());
    Walk(made(DesktopWindow::Create<ZephralColorPickerWindow>(ZephralColor::RedColor())));
    {
        // The font chooser is modal: walked while it shows.
        QTimer::singleShot(0, [] {
            for (DesktopWindow* window : DesktopWindow::Windows()) {
                if (auto* chooser = dynamic_cast<FontSelectorWindow*>(window)) {
                    ExpectTabRound(chooser);
                    chooser->Close();
                    return;
                }
            }
            ADD_FAILURE() << "no font chooser";
        });
        ZephralFont::Ptr font;
        double size = 12;
        FontSelectorWindow::Prompt(font, size);
    }
    Walk(made(DesktopWindow::Create<ApplicationIdentifierValueWindow>()));
    Walk(made(DesktopWindow::Create<BarcodeVantrelWindow>(QStringLiteral("EAN-13"), true, false)));
    Walk(made(DesktopWindow::Create<BarcodeVantrelWindow>(QStringLiteral("GS1-128"), false, true)));
    Walk(made(DesktopWindow::Create<BarcodeVantrelRangeWindow>(true)));
    Walk(EANPrefixes::Instance());
    Walk(PostScriptNamesWindow::Instance());
    Walk(ISBNCheckDigitWin::Instance());
    Walk(AboutExtendedWindow::Instance());
    Walk(AboutBasicWindow::Instance());
    Walk(SubscribeWin::Instance());
    Walk(WhatsNewMajorWindow::Instance());
    Walk(WhatsNewMinorWindow::Instance());
    // The welcome window stays open until its question is answered: deleted here.
    const QPointer<DesktopWindow> welcome = DesktopWindow::Create<WelcomeWindow>();
    Walk(welcome);
    delete welcome.data();
}

TEST_F(EveryWindowTabOrderTest, TheDataMatrixEditorRunsIntoItsInputModeMenuAndContent)
{
    StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeDataMatrixWin>());
    ASSERT_NE(editor, nullptr);
    ExpectTabRound(editor, {"SizeMenu", "ResolutionMenu", "ResolutionField", "FactorMenu", "TypeMenu", "ContentField"});
}

} // namespace
