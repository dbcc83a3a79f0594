#include "platform/forms/Dialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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

// The lines a paragraph takes in the label's face at that width, laid out
// for the label's paint device: broken between words, or anywhere where a
// word is wider than the line.
int LinesAt(const QString& paragraph, const QLabel& label, int width)
{
    const auto lines = [&](QTextOption::WrapMode mode, bool* overflows) {
        // The layout only reads the device's resolution.
        QTextLayout layout(paragraph, label.font(), const_cast<QLabel*>(&label));
        QTextOption option;
        option.setWrapMode(mode);
        layout.setTextOption(option);
        layout.beginLayout();
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++count) {
            line.setLineWidth(width);
            if (overflows && line.naturalTextWidth() > width) *overflows = true;
        }
        layout.endLayout();
        return count;
    };
    bool overflows = false;
    const int words = lines(QTextOption::WordWrap, &overflows);
    return overflows ? lines(QTextOption::WrapAnywhere, nullptr) : words;
}

// Whether a shown label holds every character of its text: its text is the
// one given, as a screen reader reads it, it lies within its box, and its
// contents are as tall as the text's lines at their width need. A text wrapped otherwise than at that width (a long
// word run past the edge, a line left unbroken) takes more lines than the label has.
testing::AssertionResult HoldsEveryCharacter(const QLabel& label, const QString& text, const QWidget& box)
{
    if (label.text() != text) return testing::AssertionFailure() << "the label holds other words";
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(&label));
    if (!read || read->text(QAccessible::Name) != text)
        return testing::AssertionFailure() << "a screen reader reads other words";
    if (!box.rect().contains(label.geometry()))
        return testing::AssertionFailure() << "the label stands outside the box";
    const int width = label.contentsRect().width();
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) lines += LinesAt(paragraph, label, width);
    const int height = lines * QFontMetrics(label.font()).height();
    if (label.contentsRect().height() < height)
        return testing::AssertionFailure() << "the text takes " << lines << " lines, " << height << " pixels, at "
                                           << width << "; the label has " << label.contentsRect().height();
    return testing::AssertionSuccess();
}

// A modeless box shows every word of any message, the first it is given and
// one given in place of a shorter or longer one while it stands: generated
// messages of 1 to 2,000 characters, of words or one unbroken run, in one
// paragraph or several.
TEST(QtDialogs, AModelessBoxShowsEveryWordOfAnyMessage)
{
    std::mt19937 random(493);
    const auto below = [&random](int n) { return int(random() % unsigned(n)); };
    const auto text = [&](int length, bool words) {
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789\"(),:");
        QString t;
        while (t.size() < length) {
            if (words && !t.isEmpty() && below(7) == 0)
                t += QLatin1Char(' ');
            else
                t += letters[below(int(letters.size()))];
        }
        return t.trimmed().isEmpty() ? QStringLiteral("x") : t.trimmed();
    };
    const auto request = [&](int length, bool paragraphs) {
        Platform::MessageDialogRequest r;
        r.Modeless = true;
        const bool words = below(4) != 0;
        r.Message = text(length, words);
        // Several paragraphs: the first is the message, the rest the explanation.
        for (int n = paragraphs ? 1 + below(2) : 0; n > 0; --n)
            r.Explanation +=
                (r.Explanation.isEmpty() ? QString() : QStringLiteral("\n\n")) + text(1 + below(length), words);
        return r;
    };
    // A short message and a longer one in its place (the field's refusal of
    // "X", then of a number too long), the other way round, and at random.
    struct Turn {
        int first, second;
        bool paragraphs;
    };
    std::vector<Turn> turns = {{12, 110, false}, {30, 150, false}, {1, 2000, false}, {60, 400, true},
                               {2000, 1, true},  {400, 12, false}, {120, 60, true},  {67, 67, false}};
    for (int n = 0; n < 16; ++n) turns.push_back({1 + below(2000), 1 + below(2000), below(2) == 0});
    for (const Turn& turn : turns) {
        QWidget window;
        window.show();
        Platform::QtDialogs dialogs;
        for (const int length : {turn.first, turn.second}) {
            const Platform::MessageDialogRequest r = request(length, turn.paragraphs);
            SCOPED_TRACE(r.Message.left(80).toStdString() + " (" + std::to_string(r.Message.size()) + " characters, " +
                         std::to_string(r.Explanation.size()) + " more)");
            dialogs.ShowMessage(r, &window);
            auto* box = window.findChild<QMessageBox*>(QStringLiteral("ModelessMessage"));
            ASSERT_NE(box, nullptr);
            QApplication::processEvents();
            auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            auto* explanation = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            ASSERT_NE(message, nullptr);
            EXPECT_TRUE(HoldsEveryCharacter(*message, r.Message, *box)) << box->width() << "x" << box->height();
            if (!r.Explanation.isEmpty()) {
                ASSERT_NE(explanation, nullptr);
                EXPECT_TRUE(HoldsEveryCharacter(*explanation, r.Explanation, *box))
                    << box->width() << "x" << box->height();
            }
        }
        window.close();
    }
}

} // namespace
