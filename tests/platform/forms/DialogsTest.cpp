#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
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

} // namespace
