// The writers' dialogs in a process with windows: the platform's dialogs in
// use, over the active window.

#include "../OutputFixture.h"

#include "output/forms/WindowDialogs.h"
#include "platform/forms/Dialogs.h"
#include "support/Oracles.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace {

// Platform dialogs that record each request with the window it was shown over.
class RecordingDialogs : public Platform::Dialogs {
public:
    // Read at the moment of each request, so a test can change the answers between two calls on
    // the same object.
    QString answerFile;
    Platform::MessageDialogButton answerButton = Platform::MessageDialogButton::Action;
    // Requests are stored by value and can be read after the call has returned. The window is only
    // a pointer to compare, not owned here.
    std::vector<std::pair<Platform::FileDialogRequest, QWidget*>> files;
    std::vector<std::pair<Platform::MessageDialogRequest, QWidget*>> messages;

    Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request, QWidget* parent) override
    {
        messages.emplace_back(request, parent);
        return answerButton;
    }
    QString ShowFileDialog(const Platform::FileDialogRequest& request, QWidget* parent) override
    {
        files.emplace_back(request, parent);
        return answerFile;
    }
};

// Shows a window and makes it Qt's active one for as long as the object lives, without waiting for
// the window system to hand over the focus.
struct ActiveWindow {
    QWidget window;
    ActiveWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

// Two replacements work in a chain: the writers ask WindowDialogs, which passes the request on to
// the platform's dialogs, here the recording ones. What is recorded therefore shows both the
// translated request and the window chosen as its parent.
TEST_F(OutputTest, WritersAskThePlatformsDialogsOverTheActiveWindow)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    ActiveWindow front;
    ASSERT_EQ(QApplication::activeWindow(), &front.window);
    BarcodeOutput::OutputDialogsOverride windows{std::make_shared<BarcodeOutput::WindowDialogs>()};
    const auto platform = std::make_shared<RecordingDialogs>();
    Platform::DialogsOverride use{platform};

    platform->answerFile = Path(QStringLiteral("Label.eps"));
    ASSERT_TRUE(BarcodeOutput::SaveEPS(Layer(QStringLiteral("FRONT")), QStringLiteral("Label"), QString()));
    ASSERT_EQ(platform->files.size(), 1u);
    // The writer was given the bare name Label; the extension is added on the way to the dialog.
    EXPECT_EQ(platform->files[0].first.SuggestedFileName, QStringLiteral("Label.eps"));
    EXPECT_EQ(platform->files[0].first.Filters, QStringList{QStringLiteral("EPS document (*.eps *.epsf)")});
    EXPECT_EQ(platform->files[0].second, &front.window);
    EXPECT_EQ(RenderAndDecode(platform->answerFile).text, QStringLiteral("FRONT"));

    platform->answerFile = Path(QStringLiteral("zero.png"));
    // The layer has a DPI of 0, so the save ends in a message. A file name was ready to be
    // answered, yet no file may appear under it.
    EXPECT_FALSE(BarcodeOutput::SavePNG(Layer(QStringLiteral("NO-DPI"), 0), QStringLiteral("zero"), QString()));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].first.Message,
              QStringLiteral("Cannot save file\n\nThe DPI must be set to a positive value to save to an image file."));
    EXPECT_EQ(platform->messages[0].second, &front.window);
    EXPECT_FALSE(QFileInfo::exists(platform->answerFile));

    // The button pressed is the writers' answer.
    Platform::MessageDialogRequest question;
    question.CancelVisible = true;
    // Neither button is the recorder's default, Action, so an answer that was fixed instead of
    // passed back would fail.
    for (const auto button : {Platform::MessageDialogButton::Cancel, Platform::MessageDialogButton::Alternate}) {
        platform->answerButton = button;
        EXPECT_EQ(BarcodeOutput::OutputDialogs::Current().ShowMessage(question), button);
    }
}

TEST_F(OutputTest, WithoutWindowDialogsTheSaveDialogIsCancelledUntilTheyArePutIn)
{
    const auto platform = std::make_shared<RecordingDialogs>();
    // The platform's dialogs are ready from the start, with a file name to give. Only the writers'
    // link to them is missing, so the first save can fail for no other reason.
    Platform::DialogsOverride use{platform};
    platform->answerFile = Path(QStringLiteral("late.eps"));
    // SetCurrent returns the dialogs it replaces. They are kept because UseWindowDialogs below
    // installs others, and the last line puts these back for the tests that follow.
    const auto previous = BarcodeOutput::OutputDialogs::SetCurrent(nullptr);

    EXPECT_FALSE(BarcodeOutput::SaveEPS(Layer(QStringLiteral("LATE")), QStringLiteral("late"), QString()));
    EXPECT_TRUE(platform->files.empty()) << "the platform's dialogs are not the writers' until put in";
    EXPECT_FALSE(QFileInfo::exists(platform->answerFile));

    BarcodeOutput::UseWindowDialogs();
    // The same call as before now reaches the platform's dialogs and writes the file.
    EXPECT_TRUE(BarcodeOutput::SaveEPS(Layer(QStringLiteral("LATE")), QStringLiteral("late"), QString()));
    EXPECT_EQ(platform->files.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(platform->answerFile));

    BarcodeOutput::OutputDialogs::SetCurrent(previous);
}
