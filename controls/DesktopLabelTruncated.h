#pragma once
// A label that shows as much of its text as fits its box: when the whole text
// does not fit, whole words are dropped from the end and "…" ends what is
// left. While it is cut and ClickToView is on, the pointer is a pointing hand
// and a click shows the whole text (headed by Title) in a message box.

#include "platform/forms/DesktopLabel.h"

#include <QSize>
#include <functional>
#include <optional>

namespace Controls {

class DesktopLabelTruncated : public Platform::DesktopLabel {
    Q_OBJECT
public:
    explicit DesktopLabelTruncated(QWidget* parent = nullptr);

    bool ClickToView() const { return mClickToView; }
    void SetClickToView(bool v) { mClickToView = v; }
    QString Title() const { return mTitle; }
    void SetTitle(const QString& title) { mTitle = title; }

    QString Text() const { return mText; }
    void SetText(const QString& text);
    QString DisplayText() const { return DesktopLabel::Text(); }
    bool Truncated() const { return DisplayText() != mText; }

    // Mirrored properties: a change re-fits the text at once.
    bool Bold() const { return DesktopLabel::Bold(); }
    void SetBold(bool v);
    bool Italic() const { return DesktopLabel::Italic(); }
    void SetItalic(bool v);
    bool Underline() const { return DesktopLabel::Underline(); }
    void SetUnderline(bool v);
    bool Multiline() const { return DesktopLabel::Multiline(); }
    void SetMultiline(bool v);
    QString FontName() const { return DesktopLabel::FontName(); }
    void SetFontName(const QString& name);
    double FontSize() const { return DesktopLabel::FontSize(); }
    void SetFontSize(double size);
    std::int64_t Width() const { return DesktopLabel::Width(); }
    void SetWidth(std::int64_t v);
    std::int64_t Height() const { return DesktopLabel::Height(); }
    void SetHeight(std::int64_t v);

    // Fits the text to the control and sets the cursor.
    virtual void Update();

    // The owner's MouseDown; true takes the click.
    std::function<bool(std::int64_t x, std::int64_t y)> MouseDownHandler;

signals:
    void MouseEnter();
    void MouseExit();

protected:
    void RaiseOpening() override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool Fits(const QString& text) const;
    void CheckSize();
    bool mClickToView = true;
    QString mTitle;
    QString mText;
    std::optional<QSize> mSize;
};

} // namespace Controls
