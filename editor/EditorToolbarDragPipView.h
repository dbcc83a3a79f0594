#pragma once
// The editor toolbar's drag-out item: dragging it writes the editor's artwork
// as an EPS file with its settings block into "Dragged Items" and drags that
// file out; a click tells the user to drag it instead. Dragged files are
// named by the local date and time (YYYY_MM_DD_HH_MM_SS.eps, then with
// ".mmm" milliseconds when that is taken) and are never removed.

#include "editor/DragToolbarButtonView.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

class EditorToolbarDragPipView : public DragToolbarButtonView {
    Q_OBJECT
public:
    enum class Formats : std::int64_t { EPS = 0 };

    EditorToolbarDragPipView(int width, int height, Formats format, QWidget* parent = nullptr);

    Formats Format() const { return mFormat; }

    // A name in the dragged-items folder that is not taken, for a file of
    // that extension (leading dots dropped); empty when the folder cannot be
    // had or ten attempts found the name taken. Creates nothing.
    virtual QString TemporaryDragFile(const QString& extension);
    // The name of attempt 0 to 9 at that moment: the stamp, from attempt 1 on
    // "." and the milliseconds, then "." and the extension unless empty.
    static QString DragFileName(const QDateTime& when, int attempt, const QString& extension);

    // The clock and the pause between attempts (1 ms); nullptr puts the real
    // ones back.
    static void SetClock(std::function<QDateTime()> now, std::function<void()> pause);

    // The file the last drag wrote; empty when it wrote none.
    QString LastDraggedFile() const { return mLastDraggedFile; }

protected:
    bool Drag(const QPoint& position) override;
    void Pressed() override;

private:
    Formats mFormat;
    QString mLastDraggedFile;
};
