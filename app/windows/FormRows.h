#pragma once
// Rows of the start-up windows' forms: the window's frame, a label, a button,
// a separator or a canvas described as data, made, named and added to its
// window in the order of its table.

#include "platform/Errors.h"
#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopWindow.h"

#include "platform/forms/DesktopCanvas.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>

class QPainter;

namespace Platform {
class DesktopButton;
class DesktopSeparator;
} // namespace Platform

namespace StartupWindows {

struct FrameRow {
    Platform::DesktopWindow::Types Type;
    const char* Title; // UTF-8
    int MinimumWidth, MinimumHeight;
    int Width, Height;
    bool HasMinimizeButton;
};

// Gives the window the desktop's background, the type, title and sizes, a
// close button, no maximise button, a fixed size, and a place on the main
// screen.
void ApplyFrame(Platform::DesktopWindow& window, const FrameRow& row);

struct LabelRow {
    const char* Name;
    const char* Text; // UTF-8
    int Left, Top, Width, Height;
    double FontSize;
    bool Bold;
    Platform::DesktopLabel::TextAlignments Alignment;
    bool Multiline;
    bool LockRight;
    std::int64_t TabIndex;
};

// Makes the label, adds it to the window, gives it the text colour, then its
// design properties ("System" font, not selectable, locked left and top).
Platform::DesktopLabel* AddLabel(Platform::DesktopWindow& window, const LabelRow& row,
                                 const Platform::ColorGroup& textColor);

struct CanvasRow {
    const char* Name;
    int Left, Top, Width, Height;
    std::int64_t TabIndex;
};

// Makes a separator, locked left, top and right.
Platform::DesktopSeparator* AddSeparator(Platform::DesktopWindow& window, const CanvasRow& row);

struct ButtonRow {
    const char* Name;
    const char* Caption;
    int Left, Top, Width, Height;
    bool LockLeft, LockTop, LockRight, LockBottom;
    std::int64_t TabIndex;
};

// Makes a push button in the "System" font at its natural size, neither
// default nor cancel, and adds it to the window.
Platform::DesktopButton* AddButton(Platform::DesktopWindow& window, const ButtonRow& row);

// Makes a transparent canvas that takes no focus, with the picture (if any) as its backdrop.
Platform::DesktopCanvas* AddCanvas(Platform::DesktopWindow& window, const CanvasRow& row,
                                   const QImage& backdrop = QImage());

// A canvas that paints with a QPainter of its own (shadows, text metrics,
// pictures fitted to it), given its size.
class PaintedCanvas : public Platform::DesktopCanvas {
public:
    std::function<void(QPainter&, const QSizeF&)> PaintWith;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Makes a transparent painted canvas that takes no focus.
PaintedCanvas* AddPaintedCanvas(Platform::DesktopWindow& window, const CanvasRow& row);

// The window's control of that name and kind: NilObjectException when there is
// none, IllegalCastException when it is of another kind.
template <class T>
T* Required(const Platform::DesktopWindow& window, const QString& name)
{
    QObject* object = window.ControlObject(name);
    if (!object) {
        throw Platform::NilObjectException(QStringLiteral("No control ") + name);
    }
    T* control = dynamic_cast<T*>(object);
    if (!control) {
        throw Platform::IllegalCastException(QStringLiteral("Control of another kind: ") + name);
    }
    return control;
}

} // namespace StartupWindows
