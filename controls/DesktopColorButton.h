#pragma once
// A push button drawn by the program: a rounded rectangle in a fill colour, a
// one-line caption centred in a text colour, a translucent overlay while it is
// held down, and the window's plain colours while its window is inactive.
// Releasing inside it raises Pressed; dragging out unmarks it.

#include "platform/Graphics.h"
#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopCanvas.h"

namespace Controls {

class DesktopColorButton : public Platform::DesktopCanvas {
    Q_OBJECT
public:
    using FontUnits = Platform::Graphics::FontUnits;

    explicit DesktopColorButton(QWidget* parent = nullptr);

    bool Bold() const { return mBold; }
    void SetBold(bool v);
    QString Caption() const { return mCaption; }
    void SetCaption(const QString& v);
    std::int64_t CornerRadius() const { return mCornerRadius; }
    void SetCornerRadius(std::int64_t v);
    Platform::ColorGroup FillColor() const { return mFillColor; }
    void SetFillColor(const Platform::ColorGroup& v);
    QString FontName() const { return mFontName; }
    void SetFontName(const QString& v);
    double FontSize() const { return mFontSize; }
    void SetFontSize(double v);
    FontUnits FontUnit() const { return mFontUnit; }
    void SetFontUnit(FontUnits v) { mFontUnit = v; }
    bool Italic() const { return mItalic; }
    void SetItalic(bool v);
    Platform::ColorGroup TextColor() const { return mTextColor; }
    void SetTextColor(const Platform::ColorGroup& v);
    bool Underline() const { return mUnderline; }
    void SetUnderline(bool v);

    // Drawn pressed: held down with the pointer inside.
    bool IsPressed() const { return mPressed; }
    // Raises Pressed as a click would, without drawing.
    virtual void Press() { emit Pressed(); }

    // The caption's font as the button draws it.
    QFont CaptionFont() const;

signals:
    void Pressed();
    void Activated();
    void Deactivated();

protected:
    bool MouseDown(double x, double y) override;
    void MouseDrag(double x, double y) override;
    void MouseUp(double x, double y) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool Inside(double x, double y) const;
    bool mInstanceHandlingClick = false;
    bool mContextual = false;
    bool mBold = false;
    QString mCaption;
    std::int64_t mCornerRadius = 0;
    Platform::ColorGroup mFillColor;
    QString mFontName;
    double mFontSize = 0;
    FontUnits mFontUnit = FontUnits::Point;
    bool mItalic = false;
    Platform::ColorGroup mTextColor;
    bool mUnderline = false;
    bool mPressed = false;
};

} // namespace Controls
