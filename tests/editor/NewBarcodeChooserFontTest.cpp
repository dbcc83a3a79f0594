// The New Barcode chooser under a desktop font larger than its layout's: its
// prompt and note show whole in their places.

#include "editor/NewBarcodeWindow.h"
#include "platform/forms/DesktopLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(NewBarcodeChooserFont, PromptAndNoteStayWholeWithALargerFont)
{
    const QFont saved = QApplication::font();
    // The font is changed before Instance() makes the chooser, so the labels are built under it.
    // The factor 1.0 covers the unscaled desktop font with the same checks.
    for (const double factor : {1.0, 1.3, 1.6}) {
        SCOPED_TRACE(factor);
        QFont larger = saved;
        larger.setPointSizeF(saved.pointSizeF() * factor);
        QApplication::setFont(larger);
        QPointer<NewBarcodeWindow> chooser = NewBarcodeWindow::Instance();
        chooser->Show();

        const Platform::DesktopLabel* prompt = chooser->PromptLabel();
        EXPECT_EQ(prompt->text(), "Choose the barcode type you wish to create:");
        EXPECT_LE(QFontMetrics(prompt->font()).horizontalAdvance(prompt->text()), prompt->width());
        EXPECT_EQ(prompt->geometry(), QRect(20, 20, 320, 20));
        EXPECT_TRUE(prompt->font().bold());

        const Platform::DesktopLabel* note = chooser->FooterLabel();
        // The note is wrapped at the label's own width in a rectangle of practically endless
        // height, so the height returned is what the whole text needs, to be held against the
        // label's 40 pixels.
        const QRect wrapped =
            QFontMetrics(note->font())
                .boundingRect(QRect(0, 0, note->width(), INT_MAX / 2), Qt::TextWordWrap, note->text());
        EXPECT_LE(wrapped.height(), note->height());
        EXPECT_EQ(note->geometry(), QRect(20, 294, 320, 40));
        chooser->Close();
    }
    // The application font belongs to the whole process, so later tests would inherit the enlarged
    // one without this.
    QApplication::setFont(saved);
}

} // namespace
