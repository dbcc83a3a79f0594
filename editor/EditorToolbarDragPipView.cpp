#include "editor/EditorToolbarDragPipView.h"

#include "editor/EditorToolbar.h"
#include "output/BarcodeOutput.h"
#include "platform/Errors.h"
#include "platform/forms/Dialogs.h"

#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

std::function<QDateTime()>& Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

std::function<void()>& Pause()
{
    static std::function<void()> pause;
    return pause;
}

QDateTime Now()
{
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}

} // namespace

EditorToolbarDragPipView::EditorToolbarDragPipView(int width, int height, Formats format, QWidget* parent)
    : DragToolbarButtonView(parent), mFormat(format)
{
    setObjectName(QStringLiteral("MacDragView"));
    setFixedSize(std::max(width, 1), std::max(height, 1));
}

void EditorToolbarDragPipView::SetClock(std::function<QDateTime()> now, std::function<void()> pause)
{
    Clock() = std::move(now);
    Pause() = std::move(pause);
}

QString EditorToolbarDragPipView::DragFileName(const QDateTime& when, int attempt, const QString& extension)
{
    QString name = when.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
    if (attempt > 0) {
        const double millisecond = std::clamp(when.time().msec() * 1.0, 0.0, 999.0);
        name += QStringLiteral(".%1").arg(static_cast<int>(std::lround(millisecond)), 3, 10, QLatin1Char('0'));
    }
    QString ext = extension;
    while (ext.startsWith(QLatin1Char('.'))) {
        ext.remove(0, 1);
    }
    if (!ext.isEmpty()) {
        name += QLatin1Char('.') + ext;
    }
    return name;
}

QString EditorToolbarDragPipView::TemporaryDragFile(const QString& extension)
{
    try {
        const QString folder = BarcodeOutput::GetApplicationSupportDraggedItemsFolder();
        if (folder.isEmpty()) {
            return {};
        }
        constexpr int attempts = 10;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            const QString file = QDir(folder).filePath(DragFileName(Now(), attempt, extension));
            if (!QFileInfo::exists(file)) {
                return file;
            }
            if (attempt < attempts - 1) {
                if (Pause()) {
                    Pause()();
                } else {
                    QThread::msleep(1);
                }
            }
        }
        // "Unable to create a temporary file for the drag.": the drag does not start.
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

bool EditorToolbarDragPipView::Drag(const QPoint& position)
{
    mLastDraggedFile.clear();
    try {
        EditorToolbar* toolbar = window() ? window()->findChild<EditorToolbar*>() : nullptr;
        const auto layer = toolbar ? toolbar->MacGetFinishingForDrag() : nullptr;
        if (!layer || mFormat != Formats::EPS) {
            return false;
        }
        const QByteArray eps = BarcodeOutput::GetEPSData(layer);
        if (eps.isEmpty()) {
            return false;
        }
        const QString path = TemporaryDragFile(QStringLiteral("eps"));
        if (path.isEmpty()) {
            return false;
        }
        QFile file(path);
        // A new file only: a name taken since it was chosen is not overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(eps) != eps.size()) {
            return false;
        }
        file.close();
        mLastDraggedFile = path;

        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->setHotSpot(position);
        drag->exec(Qt::CopyAction);
        return true;
    } catch (const Platform::IOException& error) {
        // The document cannot be written (a settings block past its limit):
        // the drag does not start, and says why.
        Platform::MessageDialogRequest request;
        request.Message = QStringLiteral("Cannot save file\n\n") + error.Message();
        Platform::Dialogs::Current().ShowMessage(request, window());
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

void EditorToolbarDragPipView::Pressed()
{
    Platform::MessageDialogRequest request;
    request.Message = QStringLiteral("Drag this toolbar button.");
    if (mFormat == Formats::EPS) {
        request.Explanation = QStringLiteral("Instead of clicking this toolbar button, drag it as if it were a linked "
                                             "EPS file representing the barcode.");
    }
    Platform::Dialogs::Current().ShowMessage(request, window());
}
