#pragma once
// The segmented button that picks a preview's view mode: Blank, Checkerboard
// and, once scenes are available, Scene. The segment index is the view mode's
// number. Until it opens the button has no segments.

#include "catalogue/PreviewSettings.h"
#include "platform/forms/DesktopSegmentedButton.h"

#include <QIcon>

namespace ZephralPreview {

class ZephralViewModeButton : public Platform::DesktopSegmentedButton {
    Q_OBJECT
public:
    explicit ZephralViewModeButton(QWidget* parent = nullptr);

    // True with three segments. Setting True adds the Scene segment to an
    // opened button with two; setting False removes it from one with three.
    bool HasScene() const { return SegmentCount() == 3; }
    void SetHasScene(bool value);

    // The selected segment's mode; Blank for none. Scene is selected only when
    // the Scene segment is there; before opening nothing is selected.
    ViewModes ViewMode() const;
    void SetViewMode(ViewModes mode);

    // The segment pictures, drawn once: a rectangle, a checkered rectangle, a cube.
    static QIcon SegmentPicture(ViewModes mode);

protected:
    void RaiseOpening() override;
    void changeEvent(QEvent* event) override;

private:
    struct Segment {
        ViewModes mode;
        bool selected;
    };
    void AddHeld(const Segment& segment);
    void FitSegments();
    void MarkTemplates();

    Segment mBlankSegment{ViewModes::Blank, true};
    Segment mCheckerboardSegment{ViewModes::Checkerboard, false};
    Segment mSceneSegment{ViewModes::Scene, false};
};

} // namespace ZephralPreview
