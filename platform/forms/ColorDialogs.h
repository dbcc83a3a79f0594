#pragma once
// The system's colour selection dialog, behind one interface like the message
// and file dialogs: the Qt one shows a real modal colour dialog, the scripted
// one answers from a script and records what was asked.

#include "platform/ColorValue.h"

#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace Platform {

struct ColorDialogRequest {
    QString Title;
    ColorValue Start = 0;
    bool AllowTransparency = false;
};

class ColorDialogs {
public:
    virtual ~ColorDialogs() = default;
    // The chosen colour, or nothing when the user cancelled. Without
    // transparency the colour is opaque.
    virtual std::optional<ColorValue> SelectColor(const ColorDialogRequest& request, QWidget* parent) = 0;

    static ColorDialogs& Current();
    // Replaces the dialogs in use and returns the ones it replaced.
    static std::shared_ptr<ColorDialogs> SetCurrent(std::shared_ptr<ColorDialogs> dialogs);
};

class QtColorDialogs : public ColorDialogs {
public:
    std::optional<ColorValue> SelectColor(const ColorDialogRequest& request, QWidget* parent) override;
};

// Answers from a script, in order; when the script runs out, it cancels.
class ScriptedColorDialogs : public ColorDialogs {
public:
    void Answer(std::optional<ColorValue> color) { mAnswers.push_back(color); }
    const std::vector<ColorDialogRequest>& Requests() const { return mRequests; }

    std::optional<ColorValue> SelectColor(const ColorDialogRequest& request, QWidget* parent) override;

private:
    std::deque<std::optional<ColorValue>> mAnswers;
    std::vector<ColorDialogRequest> mRequests;
};

// Puts colour dialogs in use for its lifetime.
class ColorDialogsOverride {
public:
    explicit ColorDialogsOverride(std::shared_ptr<ColorDialogs> dialogs)
        : mPrevious(ColorDialogs::SetCurrent(std::move(dialogs)))
    {
    }
    ~ColorDialogsOverride() { ColorDialogs::SetCurrent(mPrevious); }
    ColorDialogsOverride(const ColorDialogsOverride&) = delete;
    ColorDialogsOverride& operator=(const ColorDialogsOverride&) = delete;

private:
    std::shared_ptr<ColorDialogs> mPrevious;
};

// Shows the colour dialog in use, preset to color, under title; on acceptance
// writes the choice into color and answers true, else leaves it and answers false.
bool SelectedFromDialog(ColorValue& color, const QString& title, bool allowTransparency, QWidget* parent = nullptr);

} // namespace Platform
