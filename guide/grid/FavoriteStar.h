#pragma once
// A five-pointed star that switches one Boolean on a completed click inside
// its outline: filled in the accent colour when on, an outline in the text
// colour when off. While pressed over the outline it shows the value that
// releasing would give. Setting Value from code raises nothing.

#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopCanvas.h"

#include <QPainterPath>
#include <QSizeF>
#include <cstdint>
#include <optional>

class FavoriteStar : public Platform::DesktopCanvas, public Platform::AppearanceChangedHandler {
    Q_OBJECT
public:
    enum class MouseStates : std::int64_t { Normal = 0, PressedInside = 1, PressedOutside = 2 };

    static constexpr double DegToRad = 0.017453292519943295;
    static constexpr double Radius = 15.0;

    explicit FavoriteStar(QWidget* parent = nullptr);

    bool Value() const { return mValue; }
    void SetValue(bool v);
    MouseStates MouseState() const { return mMouseState; }

    // The outline for the current size, built once per size.
    const QPainterPath& Path();
    bool Inside(double x, double y);

    void AppearanceChanged() override;
    static Platform::ColorGroup controlAccentColor();
    static Platform::ColorGroup controlTextColor();

signals:
    void ValueChanged();

protected:
    bool MouseDown(double x, double y) override;
    void MouseDrag(double x, double y) override;
    void MouseUp(double x, double y) override;
    void MouseMove(double x, double y) override;
    void MouseEnter() override;
    void MouseExit() override;
    void DoublePressed(double x, double y) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetMouseState(MouseStates state);
    void BackToNormal();

    MouseStates mMouseState = MouseStates::Normal;
    std::optional<QPainterPath> mPath;
    std::optional<QSizeF> mSize;
    bool mValue = false;
};
