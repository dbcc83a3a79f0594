// What the three QR Code content dialogs share: one window at a time, Escape
// and a window-manager close end like Cancel, the field texts come back at the
// next opening of the same process and not in a new process, and OK starts
// enabled exactly when the remembered text allows it.

#include "editors/twod/qrcontent/BarcodeQRCodeAppStoreWin.h"
#include "editors/twod/qrcontent/BarcodeQRCodeContactWin.h"
#include "editors/twod/qrcontent/BarcodeQRCodeTelephoneWin.h"
#include "editors/twod/qrcontent/QRContentTestSupport.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/Dialogs.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <vector>

using namespace QRContentTest;
using Platform::DesktopButton;
using Platform::DesktopTextField;
using Platform::DesktopWindow;

namespace {

using Script = std::function<void(DesktopWindow*)>;

// One entry describes one dialog through functions that take the common base class, so each test
// can run the same steps on all three. The functions of an entry must be given a window of that
// same entry.
struct DialogKind {
    const char* name;
    // Gives the current window of the dialog, or makes one when there is none.
    std::function<DesktopWindow*()> instance;
    // Opens the window, runs the script in it and returns the answer. The script must end the
    // dialog.
    std::function<QString(DesktopWindow*, const Script&)> prompt;
    // Puts a remembered text in place: for the contact card "first|last".
    std::function<void(const QString&)> remember;
    // The field that has the focus at opening, and the one that gets Return and Escape in the
    // tests.
    std::function<DesktopTextField*(DesktopWindow*)> focusField;
    std::function<DesktopButton*(DesktopWindow*)> ok;
    // Types what lets OK be pressed, and reads it back as remembered.
    std::function<void(DesktopWindow*)> fill;
    // Reads the window back in the same form as the filled text below, so that the two can be
    // compared.
    std::function<QString(DesktopWindow*)> shown;
    QString filled;
    // Remembered texts and whether OK starts enabled with each.
    std::vector<std::pair<QString, bool>> okAtOpening;
};

// Wraps PromptWith for one window class, so that dialogs of different classes fit the same member
// type. The script is copied into the inner function and gets the window as its base class.
template <class W>
std::function<QString(DesktopWindow*, const Script&)> Prompter()
{
    return [](DesktopWindow* window, const Script& script) {
        return PromptWith<W>(dynamic_cast<W*>(window), [script](W* w) { script(w); });
    };
}

// The cast gives null for a window of another class, and the callers use the result unchecked.
template <class W>
W* As(DesktopWindow* window)
{
    return dynamic_cast<W*>(window);
}

using Telephone = BarcodeQRCodeTelephoneWin;
using AppStore = BarcodeQRCodeAppStoreWin;
using Contact = BarcodeQRCodeContactWin;

// The text is split at the bar, so "Robin|" gives an empty last name, and a part that is not there
// reads as empty too. PhoneMenu2 is remembered along with the names to show that a menu row does
// not help to enable OK.
void RememberNames(const QString& names)
{
    const QStringList parts = names.split(QLatin1Char('|'));
    Contact::SetState(Contact::Snapshot{{QStringLiteral("FirstName"), parts.value(0)},
                                        {QStringLiteral("LastName"), parts.value(1)},
                                        {QStringLiteral("PhoneMenu2"), QStringLiteral("Work")}});
}

const std::vector<DialogKind>& Kinds()
{
    // The table is built at the first call and kept, so the returned reference stays valid for the
    // rest of the process.
    static const std::vector<DialogKind> kinds = {
        {"Telephone #",
         [] { return Telephone::Instance(); },
         Prompter<Telephone>(),
         [](const QString& text) { Telephone::SetState(text); },
         [](DesktopWindow* w) { return As<Telephone>(w)->PhoneField(); },
         [](DesktopWindow* w) { return As<Telephone>(w)->OKBtn(); },
         [](DesktopWindow* w) { TypeOver(As<Telephone>(w)->PhoneField(), QStringLiteral("+12125551212")); },
         [](DesktopWindow* w) { return As<Telephone>(w)->PhoneField()->Text(); },
         QStringLiteral("+12125551212"),
         {{QString(), false}, {QStringLiteral(" "), true}, {QStringLiteral("tel:"), true}}},
        {"App Store",
         [] { return AppStore::Instance(); },
         Prompter<AppStore>(),
         [](const QString& text) { AppStore::SetState(text); },
         [](DesktopWindow* w) { return As<AppStore>(w)->URLField(); },
         [](DesktopWindow* w) { return As<AppStore>(w)->OKBtn(); },
         [](DesktopWindow* w) {
             // This must be the same text as the filled member of this entry, with which the next
             // opening is compared.
             TypeOver(As<AppStore>(w)->URLField(), QStringLiteral("https://apps.apple.com/app/id1"));
         },
         [](DesktopWindow* w) { return As<AppStore>(w)->URLField()->Text(); },
         QStringLiteral("https://apps.apple.com/app/id1"),
         {{QString(), false}, {QStringLiteral(" "), true}, {QStringLiteral("no scheme"), true}}},
        {"vCard Contact",
         [] { return Contact::Instance(); },
         Prompter<Contact>(),
         RememberNames,
         [](DesktopWindow* w) { return As<Contact>(w)->FirstName(); },
         [](DesktopWindow* w) { return As<Contact>(w)->OKBtn(); },
         [](DesktopWindow* w) {
             auto* c = As<Contact>(w);
             TypeOver(c->FirstName(), QStringLiteral("Robin"));
             TypeOver(c->LastName(), QStringLiteral("Sample"));
             // Rows count from 0 in Cell, Home, Work, so 2 is Work, the third part of the filled
             // text. It differs from the first row, so a menu that was not remembered would be
             // noticed.
             c->PhoneMenu2()->SetSelectedRowIndex(2);
         },
         [](DesktopWindow* w) {
             auto* c = As<Contact>(w);
             return c->FirstName()->Text() + QLatin1Char('|') + c->LastName()->Text() + QLatin1Char('|') +
                    c->PhoneMenu2()->SelectedRowText();
         },
         QStringLiteral("Robin|Sample|Work"),
         {{QStringLiteral("|"), false},
          {QStringLiteral("Robin|"), false},
          {QStringLiteral("|Sample"), false},
          {QStringLiteral("Robin|Sample"), true},
          {QStringLiteral(" |Sample"), true}}},
    };
    return kinds;
}

// Each dialog keeps its own remembered text. A dialog added to the table has to be cleared here as
// well, or its text would pass from one test to the next.
void ForgetAll()
{
    Telephone::SetState(QString());
    AppStore::SetState(QString());
    Contact::SetState(std::nullopt);
}

// The texts are cleared on both sides of each test. The first-run test does without this fixture,
// since clearing would hide what a new process really starts with.
class QRContentDialogs : public ::testing::Test {
protected:
    void SetUp() override { ForgetAll(); }
    void TearDown() override { ForgetAll(); }
    // No real message box may block a test.
    Platform::DialogsOverride dialogs{std::make_shared<Platform::ScriptedDialogs>()};
};

} // namespace

TEST_F(QRContentDialogs, TheAccessorKeepsTheOpenWindowAndMakesANewOneOnceItClosed)
{
    for (const DialogKind& kind : Kinds()) {
        // The pointer turns null by itself if the window is deleted, so the checks after the
        // prompt hold whether the closed window is deleted or only closed.
        QPointer<DesktopWindow> first = kind.instance();
        EXPECT_FALSE(first->IsOpen()) << kind.name;
        // A window that has not been opened yet is also kept and handed out again.
        EXPECT_EQ(kind.instance(), first.data()) << kind.name;
        kind.prompt(first, [&](DesktopWindow* w) {
            // Asked twice while open, the accessor has to give this window both times.
            EXPECT_EQ(kind.instance(), w) << kind.name;
            EXPECT_EQ(kind.instance(), w) << kind.name;
            QTest::keyClick(kind.focusField(w), Qt::Key_Escape);
        });
        EXPECT_TRUE(!first || first->IsClosed()) << kind.name;
        DesktopWindow* second = kind.instance();
        EXPECT_FALSE(second->IsOpen()) << kind.name;
        EXPECT_FALSE(second->IsClosed()) << kind.name;
        // A plain pointer could equal the address of the new window if the memory were used again;
        // this one reads null once the first window is gone.
        EXPECT_TRUE(second != first.data() || !first) << kind.name;
        // The second window was never prompted, and left alive it would be handed out again by the
        // next call.
        delete second;
    }
}

TEST_F(QRContentDialogs, EscapeRunsCancelAndAWindowManagerCloseDoesTheSame)
{
    // The lowercase close() is the one from QWidget and sends a close event, as a request of the
    // window manager does. Close() with a capital, used further down, is the dialog's own.
    const std::vector<std::pair<const char*, std::function<void(DesktopWindow*, const DialogKind&)>>> endings = {
        {"Escape",
         [](DesktopWindow* w, const DialogKind& kind) { QTest::keyClick(kind.focusField(w), Qt::Key_Escape); }},
        {"window manager", [](DesktopWindow* w, const DialogKind&) { w->close(); }},
    };
    for (const DialogKind& kind : Kinds()) {
        for (const auto& [ending, end] : endings) {
            ForgetAll();
            const QString answer = kind.prompt(kind.instance(), [&](DesktopWindow* w) {
                kind.fill(w);
                // OK could have been pressed here, so the empty answer below comes from the way
                // the dialog ended and not from text that was refused.
                ASSERT_TRUE(kind.ok(w)->Enabled()) << kind.name;
                end(w, kind);
            });
            EXPECT_EQ(answer.toStdString(), "") << kind.name << ", " << ending;
            QString shown;
            // A second window shows what was remembered. The text is copied out of the script
            // because the window may be gone once the prompt returns.
            kind.prompt(kind.instance(), [&](DesktopWindow* w) {
                shown = kind.shown(w);
                w->Close();
            });
            EXPECT_EQ(shown.toStdString(), kind.filled.toStdString()) << kind.name << ", " << ending;
        }
    }
}

TEST_F(QRContentDialogs, TheTextComesBackSelectedAfterOkAndAfterCancel)
{
    for (const DialogKind& kind : Kinds()) {
        for (const bool viaOk : {true, false}) {
            // The second pass must not find the text of the first, or it would pass even if a
            // cancel remembered nothing.
            ForgetAll();
            const QString answer = kind.prompt(kind.instance(), [&](DesktopWindow* w) {
                kind.fill(w);
                QTest::keyClick(kind.focusField(w), viaOk ? Qt::Key_Return : Qt::Key_Escape);
            });
            // The filled text of every dialog gives a non-empty answer, so an empty one can only
            // mean a cancel.
            EXPECT_EQ(answer.isEmpty(), !viaOk) << kind.name;
            kind.prompt(kind.instance(), [&](DesktopWindow* w) {
                EXPECT_EQ(kind.shown(w).toStdString(), kind.filled.toStdString()) << kind.name;
                DesktopTextField* field = kind.focusField(w);
                // Focus on the field with its whole text selected means that the first key typed
                // replaces the remembered text.
                EXPECT_EQ(w->focusWidget(), field) << kind.name;
                EXPECT_EQ(field->SelectionStart(), 0) << kind.name;
                EXPECT_EQ(field->SelectionLength(), field->Text().size()) << kind.name;
                EXPECT_TRUE(kind.ok(w)->Enabled()) << kind.name;
                w->Close();
            });
        }
    }
}

TEST_F(QRContentDialogs, OkStartsEnabledExactlyWhenTheRememberedTextAllowsIt)
{
    for (const DialogKind& kind : Kinds()) {
        for (const auto& [remembered, enabled] : kind.okAtOpening) {
            // The text is put in place before the window is made, since the test is about the
            // state at opening, before any key.
            ForgetAll();
            kind.remember(remembered);
            kind.prompt(kind.instance(), [&](DesktopWindow* w) {
                // For the two dialogs with one field any text will do, even a space or a bare
                // prefix. The contact card needs both names, so "Robin|" and "|Sample" start
                // disabled while " |Sample" does not.
                EXPECT_EQ(kind.ok(w)->Enabled(), enabled) << kind.name << ", \"" << remembered.toStdString() << "\"";
                if (!enabled) {
                    // Return does nothing while OK is disabled.
                    QTest::keyClick(kind.focusField(w), Qt::Key_Return);
                    EXPECT_FALSE(w->IsClosed()) << kind.name << ", \"" << remembered.toStdString() << "\"";
                }
                w->Close();
            });
        }
    }
}

// Run only in the process that the next test starts: nothing was remembered.
TEST(QRContentFirstRun, OpensEmpty)
{
    // In an ordinary run the tests before this one have left their marks in the process, so it is
    // skipped unless the variable is set.
    if (qEnvironmentVariableIsEmpty("TESSALY_QRCONTENT_FIRST_RUN")) {
        GTEST_SKIP() << "runs in a process of its own";
    }
    for (const DialogKind& kind : Kinds()) {
        kind.prompt(kind.instance(), [&](DesktopWindow* w) {
            EXPECT_EQ(kind.focusField(w)->Text().toStdString(), "") << kind.name;
            EXPECT_FALSE(kind.ok(w)->Enabled()) << kind.name;
            // The text filled in here stays remembered while the next dialog opens, so this also
            // shows that the dialogs do not share their texts.
            kind.fill(w);
            QTest::keyClick(kind.focusField(w), Qt::Key_Escape);
        });
    }
}

TEST_F(QRContentDialogs, NothingIsRememberedInANewProcess)
{
    // All three dialogs are filled first, so that a text stored outside the process would be there
    // for the child to find.
    for (const DialogKind& kind : Kinds()) {
        kind.prompt(kind.instance(), [&](DesktopWindow* w) {
            kind.fill(w);
            QTest::keyClick(kind.focusField(w), Qt::Key_Escape);
        });
    }
    QProcess child;
    QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
    // This lifts the skip in the first-run test.
    environment.insert(QStringLiteral("TESSALY_QRCONTENT_FIRST_RUN"), QStringLiteral("1"));
    // The offscreen platform lets the child open its windows without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // The child is this same test program, cut down to the one test by the filter.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=QRContentFirstRun.OpensEmpty")});
    // The limit is in milliseconds, so the child has two minutes.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code is 0 for a skipped test as well. Only the count of one passed test proves that
    // the child really ran it.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
