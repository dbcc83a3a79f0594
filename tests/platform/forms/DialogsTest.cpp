#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The real file dialog shows the request's prompt as its caption when no title
// is given, and its filters as given.
TEST(QtDialogs, FileDialogShowsThePromptAndTheFilters)
{
    struct Case {
        const char* name;
        Platform::FileDialogRequest::Kinds kind;
        const char* title;
        const char* caption;
    };
    const Case cases[] = {
        {"open with a prompt only", Platform::FileDialogRequest::Kinds::Open, "", "Select a file to read"},
        {"save with a prompt only", Platform::FileDialogRequest::Kinds::Save, "", "Select a file to read"},
        {"a title wins over the prompt", Platform::FileDialogRequest::Kinds::Open, "Open Barcode", "Open Barcode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::FileDialogRequest request;
        request.Kind = c.kind;
        request.Title = QString::fromLatin1(c.title);
        request.PromptText = QStringLiteral("Select a file to read");
        request.Filters = {QStringLiteral("EPS files (*.eps *.epsf)")};
        QString caption;
        QStringList filters;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                caption = dialog->windowTitle();
                filters = dialog->nameFilters();
                dialog->reject();
            }
        });
        poll.start(0);
        Platform::QtDialogs dialogs;
        EXPECT_TRUE(dialogs.ShowFileDialog(request, nullptr).isEmpty());
        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(filters, request.Filters);
    }
}

// A message box is wide enough for its whole title beside the title bar's
// buttons, however short its text.
TEST(QtDialogs, AMessageBoxHoldsItsWholeTitle)
{
    for (const char* title : {"Software Update", "Barcode Vantrel Generator Progress"}) {
        SCOPED_TRACE(title);
        Platform::MessageDialogRequest request;
        request.Title = QString::fromLatin1(title);
        request.Message = QStringLiteral("Update Error!");
        request.Explanation = QStringLiteral("None.");
        int width = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                width = box->width();
                box->accept();
            }
        });
        poll.start(0);
        Platform::QtDialogs dialogs;
        dialogs.ShowMessage(request, nullptr);
        QFont bold = QApplication::font();
        bold.setBold(true);
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(request.Title) + 120);
    }
}

// A modeless box given new words while it stands is fitted to them: each
// label is as wide as its text asks and as tall as its lines at that width,
// within the box.
TEST(QtDialogs, AModelessBoxGivenNewWordsIsFittedToThem)
{
    QWidget window;
    window.show();
    Platform::QtDialogs dialogs;
    Platform::MessageDialogRequest request;
    request.Modeless = true;
    request.Message = QStringLiteral("The typed value was not taken.");
    request.Explanation = QStringLiteral("SSCC-18 takes 17 digits.");
    dialogs.ShowMessage(request, &window);
    request.Message = QStringLiteral("The typed value \"(0\" was not taken: it holds a \"(\".");
    request.Explanation = QStringLiteral("The field takes digits only. SSCC-18 takes 17 digits, or 18 with its check "
                                         "digit. A long explanation wraps at the measure of the box.");
    dialogs.ShowMessage(request, &window);
    auto* box = window.findChild<QMessageBox*>(QStringLiteral("ModelessMessage"));
    ASSERT_NE(box, nullptr);
    box->layout()->activate();
    EXPECT_EQ(window.findChildren<QMessageBox*>().size(), 1);
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        SCOPED_TRACE(name);
        auto* label = box->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(),
                  QLatin1String(name) == QLatin1String("qt_msgbox_label") ? request.Message : request.Explanation);
        EXPECT_GE(label->width(), label->minimumWidth());
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_TRUE(box->rect().contains(label->geometry())) << label->geometry().right() << " in " << box->width();
    }
    box->close();
}

} // namespace
