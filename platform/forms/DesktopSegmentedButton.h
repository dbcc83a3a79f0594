#pragma once
// A row of segments, each with a caption or an icon. With single selection one
// segment stays selected; Pressed is raised with the segment the user pressed.

#include "platform/forms/DesktopControl.h"

#include <QIcon>
#include <QWidget>
#include <vector>

class QToolButton;
class QHBoxLayout;

namespace Platform {

class DesktopSegmentedButton : public QWidget, public DesktopControl {
    Q_OBJECT
public:
    enum class SelectionStyles : std::int64_t { Single = 0, Multiple = 1, None = 2 };

    explicit DesktopSegmentedButton(QWidget* parent = nullptr);

    void AddSegment(const QString& caption, const QIcon& icon = {});
    std::int64_t SegmentCount() const { return static_cast<std::int64_t>(mSegments.size()); }
    QString SegmentCaptionAt(std::int64_t index) const;
    void SetSegmentCaptionAt(std::int64_t index, const QString& caption);
    void SetSegmentIconAt(std::int64_t index, const QIcon& icon);
    void SetSegmentToolTipAt(std::int64_t index, const QString& tip);
    bool SegmentEnabledAt(std::int64_t index) const;
    void SetSegmentEnabledAt(std::int64_t index, bool enabled);
    QIcon SegmentIconAt(std::int64_t index) const;
    void RemoveAllSegments();
    bool SegmentSelectedAt(std::int64_t index) const;
    void SetSegmentSelectedAt(std::int64_t index, bool selected);
    // The first selected segment, or -1.
    std::int64_t SelectedSegmentIndex() const;
    void SetSelectedSegmentIndex(std::int64_t index);
    SelectionStyles SelectionStyle() const { return mStyle; }
    void SetSelectionStyle(SelectionStyles style);

signals:
    void Opening();
    void Pressed(std::int64_t segmentIndex);

protected:
    void RaiseOpening() override { emit Opening(); }
    void changeEvent(QEvent* event) override;

private:
    QToolButton* Segment(std::int64_t index) const;
    void SegmentClicked(std::int64_t index);
    // Under a dark palette the style draws a selected segment almost as the
    // others: it takes the highlight there. Light palettes are left as they are.
    void ShowSelection();
    QHBoxLayout* mLayout;
    std::vector<QToolButton*> mSegments;
    SelectionStyles mStyle = SelectionStyles::Single;
};

} // namespace Platform
