#pragma once
// Fixtures of the guide grid's tests: catalogue records made in the test, a
// plain window that hosts one control, and a catcher of log messages.

#include "catalogue/Symbology.h"
#include "platform/forms/DesktopWindow.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <memory>

namespace GridTest {

inline std::shared_ptr<Zephral::Symbology> Record(const QString& name, const QStringList& alternateNames = {},
                                                  const QString& shortDescription = {},
                                                  const QString& generator = QStringLiteral("EAN-13"),
                                                  const QString& value = QStringLiteral("5901234123457"))
{
    const QString settings = QStringLiteral("%SETTINGS\n% Symbology: %1\n% Value: %2\n").arg(generator, value);
    return Zephral::Symbology::Create(name, name, alternateNames, shortDescription, QString(), {}, value, settings,
                                      generator);
}

// A record with no sample settings: its tile has no preview.
inline std::shared_ptr<Zephral::Symbology> RecordWithoutSample(const QString& name)
{
    return Zephral::Symbology::Create(name, name, {}, QString(), QString(), {}, QString(), QString(),
                                      QStringLiteral("EAN-13"));
}

// A plain window of the given content size holding the control, shown.
struct HostWindow {
    explicit HostWindow(Platform::DesktopControl* control, int width = 799, int height = 640, bool show = true)
    {
        window = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
        window->SetContentSize(width, height);
        window->AddControl(control);
        if (show) {
            window->Show();
        }
    }
    ~HostWindow()
    {
        window->Close();
        delete window;
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    Platform::DesktopWindow* window = nullptr;
};

// Log messages written while it lives.
class LogCatcher {
public:
    LogCatcher() { Current() = this, mPrevious = qInstallMessageHandler(&Handle); }
    ~LogCatcher()
    {
        qInstallMessageHandler(mPrevious);
        Current() = nullptr;
    }
    QStringList messages;

private:
    static LogCatcher*& Current()
    {
        static LogCatcher* current = nullptr;
        return current;
    }
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (Current()) {
            Current()->messages << message;
        }
    }
    QtMessageHandler mPrevious = nullptr;
};

// Puts a palette in force for the application while it lives.
class ScopedPalette {
public:
    explicit ScopedPalette(const QPalette& palette) : mPrevious(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~ScopedPalette() { QApplication::setPalette(mPrevious); }

private:
    QPalette mPrevious;
};

} // namespace GridTest
