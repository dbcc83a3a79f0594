// A page or document that no program opens is told in a message, as Send To
// tells of a file it could not hand over: the privacy policy, About's licence
// (its page, and the copy shipped when no site is configured) and the welcome
// window's licence link. The desktop's xdg-open here opens nothing.
#include "../AppTestSupport.h"

#include "app/AboutWindow.h"
#include "app/App.h"
#include "app/WebSite.h"
#include "app/windows/SubscribeWin.h"
#include "platform/MessageText.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/Dialogs.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// An xdg-open first on the path that takes nothing: it records its argument
// and its process id and ends with 3, as xdg-open does when no program
// handles the address.
class OpensNothing {
public:
    // The old path is copied before it is changed, so the destructor can put back exactly what was
    // there.
    OpensNothing() : mPath(qgetenv("PATH"))
    {
        // QFile creates a file but not its parent directory, so bin must exist before the script
        // is opened.
        QDir().mkpath(mDir.filePath(QStringLiteral("bin")));
        QFile script(mDir.filePath(QStringLiteral("bin/xdg-open")));
        script.open(QIODevice::WriteOnly);
        // The order inside the script matters. The argument is written first, then the process id,
        // and the exit comes last, so once the recorded process has ended the argument file is
        // complete and can be read without a race.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" > " +
                     TestSupport::ShellWord(mDir.filePath(QStringLiteral("arg"))) + "\n" +
                     TestSupport::RecordProcessIdLine(PidFile()) + "exit 3\n");
        // Closing flushes the text and gives up the write handle. Linux refuses to run a file that
        // is still open for writing.
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The script's directory goes in front and the old path stays behind it, so this xdg-open
        // is found first while other programs are still found.
        qputenv("PATH", QFile::encodeName(mDir.filePath(QStringLiteral("bin"))) + ':' + mPath);
    }
    // The body runs before mDir is destroyed, so the path stops naming the directory before the
    // directory is removed.
    ~OpensNothing() { qputenv("PATH", mPath); }
    QString PidFile() const { return mDir.filePath(QStringLiteral("pid")); }
    // Gives the address without the newline that printf adds. A null string means the script has
    // not written its file.
    QString Argument() const
    {
        QFile file(mDir.filePath(QStringLiteral("arg")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

private:
    QTemporaryDir mDir;
    QByteArray mPath;
};

} // namespace

TEST(NotOpened, APageOrDocumentNoProgramOpensIsToldInAMessage)
{
    // Short enough for the message to name it whole.
    TestSupport::ShortTemporaryDir shipped;
    const QString license = shipped.filePath(QStringLiteral("LICENSE.txt"));
    {
        QFile file(license);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("licence\n");
    }
    const QString page = QStringLiteral("https://tessaly.example/app/links/desktop/%1");
    const struct {
        const char* what;
        // Run inside the loop, after the profile, the base address and the false xdg-open are in
        // place, so nothing is opened while the table is built.
        std::function<void(App&)> open;
        QString handed; // what xdg-open was given
        QString headline;
        QString explanation;
    } cases[] = {
        {"the privacy policy",
         [](App&) {
             SubscribeWin* window = SubscribeWin::Instance();
             window->Show();
             window->PrivacyBtn()->Press();
         },
         page.arg(QStringLiteral("subscribe/privacy")), QStringLiteral("Unable to open the page."),
         QStringLiteral("No application could be found to open %1.")
             .arg(Platform::QuotedInMessage(page.arg(QStringLiteral("subscribe/privacy"))))},
        {"the welcome window's licence link",
         [](App& app) { app.ShowLicenseAgreement(QStringLiteral("welcome/license")); },
         page.arg(QStringLiteral("welcome/license")), QStringLiteral("Unable to open the page."),
         QStringLiteral("No application could be found to open %1.")
             .arg(Platform::QuotedInMessage(page.arg(QStringLiteral("welcome/license"))))},
        {"About's licence page",
         [&](App&) {
             // The address is set and the file cleared, so the page is the one thing ShowDocument
             // has to open.
             AboutWindow::SetDocumentURL(AboutWindow::Document::LicenseAgreement, page.arg("about/license"));
             AboutWindow::SetDocumentFile(AboutWindow::Document::LicenseAgreement, {});
             AboutWindow::ShowDocument(AboutWindow::Document::LicenseAgreement);
         },
         page.arg(QStringLiteral("about/license")), QStringLiteral("Unable to open the page."),
         QStringLiteral("No application could be found to open %1.")
             .arg(Platform::QuotedInMessage(page.arg(QStringLiteral("about/license"))))},
        {"About's shipped licence",
         [&](App&) {
             // The reverse of the case above: with no address, the shipped file is handed over as
             // an encoded file URL, and the message names the file and its folder instead of an
             // address.
             AboutWindow::SetDocumentURL(AboutWindow::Document::LicenseAgreement, {});
             AboutWindow::SetDocumentFile(AboutWindow::Document::LicenseAgreement, license);
             AboutWindow::ShowDocument(AboutWindow::Document::LicenseAgreement);
         },
         QString::fromLatin1(QUrl::fromLocalFile(license).toEncoded()), QStringLiteral("Unable to open the file."),
         QStringLiteral("No application could be found to open \"LICENSE.txt\". It is in %1.")
             .arg(Platform::PathInMessage(QFile::encodeName(shipped.path())))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppTest::TemporaryProfile profile;
        WebSite::SetBaseAddress(QStringLiteral("https://tessaly.example"));
        OpensNothing desktop;
        // The test keeps its own share of the dialogs, so the messages can still be read after the
        // App is gone.
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride answers(dialogs);
        {
            // The App lives in its own block: the wait for the script to end happens while it
            // exists, and the messages are read after it has been destroyed.
            App app;
            c.open(app);
            ASSERT_TRUE(TestSupport::WaitForRecordedProcessEnd(desktop.PidFile()));
        }
        // These settings outlive the App, so they are emptied here and the next case starts with
        // no site and no licence document.
        WebSite::SetBaseAddress({});
        AboutWindow::SetDocumentURL(AboutWindow::Document::LicenseAgreement, {});
        AboutWindow::SetDocumentFile(AboutWindow::Document::LicenseAgreement, {});
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) window->Close();
        EXPECT_EQ(desktop.Argument(), c.handed);
        // Exactly one message: none would mean the failure went untold, two that it was told
        // twice. It is an ASSERT because the lines below index the first message.
        ASSERT_EQ(dialogs->Messages().size(), 1u);
        EXPECT_EQ(dialogs->Messages()[0].Message, c.headline);
        EXPECT_EQ(dialogs->Messages()[0].Explanation, c.explanation);
    }
}
