#pragma once
// The multi-line input of GS1 element strings: an input-type menu ("Auto
// (Recommended)", "GS1 Element Strings", "Plain Text"), the content field, a
// warning indicator for the type and one for the content, and a line that
// describes the content's warning. 200 ms after the last change of the text,
// and at once on a choice in the menu, the control checks the content against
// the type, marks the first faulty stretch in red and underlined, fills the
// warnings and raises ValueChanged. A row its owner adds to the menu, untagged,
// is none of the types: selected, the type's indicator fails.
//
// The marking is drawn over the text (the field's extra selections), not
// written into it: it never enters the undo history, raises no text change and
// so never re-arms the update timer, and characters typed beside it keep the
// field's own style. Between checks it follows the edits; an edit that leaves
// the text last checked (a paste of the same value over a selection, whatever
// its line ends) shows that check's marking again at once.

#include "platform/forms/DesktopContainer.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

class GS1ElementString;

namespace Platform {
class DesktopLabel;
class DesktopMenuItem;
class DesktopPopupMenu;
class DesktopTextArea;
class DesktopWindow;
class Timer;
} // namespace Platform

namespace Controls {
class DesktopLabelTruncated;
class WarningIndicator;
} // namespace Controls

class GS1ElementStringTextAreaDesktopControl : public Platform::DesktopContainer {
    Q_OBJECT
public:
    enum class Types : std::int64_t { Auto = 0, GS1ElementStrings = 1, PlainText = 2 };

    // The delay after the last change of the text before the content is checked.
    static constexpr std::int64_t UpdateDelay = 200;

    explicit GS1ElementStringTextAreaDesktopControl(QWidget* parent = nullptr);

    QString Text() const;
    // Setting the text checks it through the update timer, as typing does.
    void SetText(const QString& text);
    Types Type() const { return mType; }
    // A new type selects its menu row and checks the content.
    void SetType(Types type);
    // Whether the text is to be encoded as element strings, judged afresh.
    bool ElementStringIntent() const;
    // Whether the last content check failed, and its message with explanation.
    bool HasError() const { return mHasError; }
    QString ErrorMessage() const { return mErrorMessage; }

    // The elements of the text read in the (AI)data form: with includeFaulty
    // false the faulty ones are left out; elements without an AI or a data
    // field never come back.
    std::vector<std::shared_ptr<GS1ElementString>> Elements(bool includeFaulty) const;
    // Replaces the text by the elements in the (AI)data form; plain text turns
    // to Auto first.
    void SetElements(const std::vector<std::shared_ptr<GS1ElementString>>& elements);
    void SelectAll();

    // Checks the type, then the content, then raises ValueChanged.
    void Update();

    static bool StringContainsNumberInParentheses(const QString& text);
    static Types TypeFromInteger(std::int64_t value);
    // Whether a menu row's tag is one of the types' integers.
    static bool IsTypeTag(const QVariant& tag);
    static Types TypeFromString(const QString& text);
    static std::int64_t TypeToInteger(Types type) { return static_cast<std::int64_t>(type); }
    static QString TypeToString(Types type);

    Platform::DesktopLabel* TypeLabel() const { return mTypeLabel; }
    Platform::DesktopPopupMenu* TypeMenu() const { return mTypeMenu; }
    Platform::DesktopLabel* ContentLabel() const { return mContentLabel; }
    Platform::DesktopTextArea* ContentField() const { return mContentField; }
    Controls::WarningIndicator* TypeWarningIndicator() const { return mTypeWarningIndicator; }
    Controls::WarningIndicator* ContentWarningIndicator() const { return mContentWarningIndicator; }
    Controls::DesktopLabelTruncated* ContentWarningDescription() const { return mContentWarningDescription; }
    // The update timer: there only while the control is open.
    Platform::Timer* UpdateTimer() const { return mUpdateTimer; }

signals:
    void Closing();
    void ValueChanged();

protected:
    virtual void TypeMenu_Opening();
    virtual void TypeMenu_SelectionChanged(const Platform::DesktopMenuItem& item);
    virtual void ContentField_TextChanged();
    // After every edit of the field's document, its text reported or not.
    virtual void ContentField_ContentsChanged();
    virtual void Event_Closing();
    virtual void Event_Opening();
    virtual void Event_Resized();

    void RaiseOpening() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void CheckType();
    void CheckContent();
    void SetContentWarning(std::int64_t state, const QString& message, const QString& explanation);
    void ShowGS1ValidationError(const QString& text);
    void ErrorStyleApply(std::int64_t start, std::int64_t length);
    void ErrorStyleReset();
    // The marking of the last check, drawn afresh over its text.
    void ErrorStyleRestore();

    QString mErrorMessage;
    // The text of the last content check and the stretch it marked in that
    // text (start -1: none).
    QString mCheckedText;
    std::int64_t mCheckedStart = -1;
    std::int64_t mCheckedLength = 0;
    bool mHasError = false;
    Types mType = Types::Auto;
    Platform::Timer* mUpdateTimer = nullptr;
    QPointer<Platform::DesktopWindow> mWindow;

    Platform::DesktopLabel* mTypeLabel = nullptr;
    Platform::DesktopPopupMenu* mTypeMenu = nullptr;
    Platform::DesktopLabel* mContentLabel = nullptr;
    Platform::DesktopTextArea* mContentField = nullptr;
    Controls::WarningIndicator* mTypeWarningIndicator = nullptr;
    Controls::WarningIndicator* mContentWarningIndicator = nullptr;
    Controls::DesktopLabelTruncated* mContentWarningDescription = nullptr;
};
