/*
 * Joins QLabel's display with the shared control properties, keeping the text as given apart from
 * the text shown.
 */
#pragma once
// Static text. "&&" in the text shows as one "&".

#include "platform/forms/DesktopControl.h"

#include <QLabel>

namespace Platform {

class DesktopLabel : public QLabel, public DesktopControl {
    Q_OBJECT
public:
    // Default is laid out like Left but reads back as Default.
    enum class TextAlignments : std::int64_t { Default = 0, Left = 1, Center = 2, Right = 3 };

    explicit DesktopLabel(QWidget* parent = nullptr);

    QString Text() const { return mText; }
    void SetText(const QString& text);
    bool Multiline() const { return wordWrap(); }
    void SetMultiline(bool v);
    bool Selectable() const { return mSelectable; }
    void SetSelectable(bool v);
    TextAlignments TextAlignment() const { return mAlignment; }
    void SetTextAlignment(TextAlignments v);
    // Stored as the WindowText colour role, so it is applied again when the appearance changes.
    ColorGroup TextColor() const { return ColorRole(QPalette::WindowText); }
    void SetTextColor(const ColorGroup& color) { SetColorRole(QPalette::WindowText, color); }

signals:
    void Opening();

protected:
    void RaiseOpening() override { emit Opening(); }
    // Measures the text as shown, with wrapping if it is on, inside the label's margins.
    int TextOverflow(const QFont& font) const override;

private:
    void ApplyAlignment();
    // The text as given; QLabel's own text() has each "&&" already made one "&".
    QString mText;
    bool mSelectable = false;
    TextAlignments mAlignment = TextAlignments::Default;
};

} // namespace Platform
