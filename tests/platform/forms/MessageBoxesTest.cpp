#include "platform/forms/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

using Platform::MessageDialogRequest;

// Whether a shown label's text stands on one line at the label's width: as
// tall there as where nothing wraps.
bool OnOneLine(const QLabel* label)
{
    if (!label->wordWrap()) {
        return true;
    }
    return label->heightForWidth(label->width()) <= label->heightForWidth(4000);
}

// A short message and its explanation each stay on one line; a long
// explanation wraps, at no more than the measure.
TEST(MessageBoxes, ShortTextsStayOnOneLineAndLongOnesWrapAtTheMeasure)
{
    const QString longText = QStringLiteral("The barcode files could not be written because the folder is read-only; "
                                            "choose another folder or make this one writable and try again.");
    const struct {
        const char* explanation;
        MessageDialogRequest::IconTypes icon;
        bool wraps;
    } cases[] = {
        {"Please check the email address and try again.", MessageDialogRequest::IconTypes::None, false},
        {"Please check the email address and try again.", MessageDialogRequest::IconTypes::Caution, false},
        {nullptr, MessageDialogRequest::IconTypes::Note, true},
    };
    for (const auto& c : cases) {
        MessageDialogRequest request;
        request.Message = QStringLiteral("Invalid email address");
        request.Explanation = c.explanation ? QString::fromLatin1(c.explanation) : longText;
        request.Icon = c.icon;
        QMessageBox box;
        Platform::SetUpMessageBox(box, request);
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.show();
        QApplication::processEvents();
        auto* message = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* explanation = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(message, nullptr);
        ASSERT_NE(explanation, nullptr);
        EXPECT_TRUE(OnOneLine(message)) << request.Explanation.toStdString();
        if (c.wraps) {
            EXPECT_FALSE(OnOneLine(explanation));
            EXPECT_LE(explanation->width(), Platform::kMessageMeasure + 40);
        } else {
            EXPECT_TRUE(OnOneLine(explanation)) << request.Explanation.toStdString();
            EXPECT_GE(explanation->width(), explanation->fontMetrics().horizontalAdvance(explanation->text()));
        }
        box.close();
    }
}

// The box decides by its width with the message on one line whether to wrap
// it: wider than the widest limit it applies (500 pixels, on a screen of at
// least 1000), a long message is wrapped on every screen instead of running
// past the box's edge.
TEST(MessageBoxes, ALongMessageIsLeftWideEnoughForTheBoxToWrapIt)
{
    MessageDialogRequest request;
    request.Message = QStringLiteral("A GS1-128 symbol carries at most 48 characters of application identifiers and "
                                     "data; these element strings have 54.");
    for (const bool withExplanation : {false, true}) {
        request.Explanation = withExplanation ? QStringLiteral("Remove an element.") : QString();
        QMessageBox box;
        Platform::SetUpMessageBox(box, request);
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        auto* message = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(message, nullptr);
        message->setWordWrap(false);
        box.layout()->activate();
        EXPECT_GT(box.layout()->totalMinimumSize().width(), 500) << withExplanation;
    }
}

} // namespace
