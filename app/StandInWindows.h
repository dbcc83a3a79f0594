#pragma once
// A small stand-in for the windows the shell opens before their own windows
// are installed: a document window with a title and one line of text.

#include "platform/forms/DesktopWindow.h"

#include <QString>

class StandInWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    StandInWindow(QString kind, QString title, QString text);
    QString Kind() const { return mKind; }

    // The open stand-in of that kind, else a new one (not yet shown).
    static StandInWindow* Shared(const QString& kind, const QString& title, const QString& text);

protected:
    void CreateControls() override;

private:
    QString mKind;
    QString mText;
};
