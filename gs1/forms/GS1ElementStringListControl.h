#pragma once
// The element strings of one barcode value as a two-column list (application
// identifier, data field) with New, Edit and Delete beside it. Elements are
// added and edited one at a time in the AI value window, removed with Delete
// and reordered by dragging their rows. The list is the only store of the
// elements: each row holds the control's own copy, kept to the character set;
// readers get copies. Every change raises ValueChanged: at once, or for a
// drag on a later turn of the event loop, once the list has moved the row.

#include "platform/forms/DesktopContainer.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class GS1ElementString;

namespace Platform {
class DesktopButton;
class DesktopWindow;
class Timer;
} // namespace Platform

namespace GS1Forms {
class ReorderingListBox;
}

class GS1ElementStringListControl : public Platform::DesktopContainer {
    Q_OBJECT
public:
    using ElementList = std::vector<std::shared_ptr<GS1ElementString>>;

    explicit GS1ElementStringListControl(QWidget* parent = nullptr);

    // The set elements are kept to; empty (the default) is every code 0 to 127.
    QString Charset() const;
    void SetCharset(const QString& charset) { mCharset = charset; }
    // The title of the element window that New and Edit open; its own when empty.
    QString ValueTitle() const { return mValueTitle; }
    void SetValueTitle(const QString& title) { mValueTitle = title; }
    std::int64_t ElementCount() const;
    std::int64_t LastElementIndex() const { return ElementCount() - 1; }

    // Adders copy the elements (without display text) and keep the copies to
    // the character set; a nil element is NilObjectException.
    virtual void AddAllElements(const ElementList& elements);
    void AddElement(std::initializer_list<std::shared_ptr<GS1ElementString>> elements);
    virtual void AddElementAt(std::int64_t position, const std::shared_ptr<GS1ElementString>& element);
    // A copy of the element of that row; OutOfBoundsException for no such row.
    virtual std::shared_ptr<GS1ElementString> ElementAt(std::int64_t index) const;
    // Replaces the row's element by a copy, not filtered to the character set.
    virtual void SetElementAt(std::int64_t index, const std::shared_ptr<GS1ElementString>& element);
    // Copies of every row's element, top row first.
    virtual ElementList Elements() const;
    virtual void RemoveAllElements();
    virtual void RemoveElementAt(std::int64_t index);

    // Every code 0 to 127, in order: the default character set.
    static const QString& DefaultCharset();
    // The drag handle at the start of each row.
    static QImage DragArrows();

    GS1Forms::ReorderingListBox* ValueList() const { return mValueList; }
    Platform::DesktopButton* NewButton() const { return mNewButton; }
    Platform::DesktopButton* EditButton() const { return mEditButton; }
    Platform::DesktopButton* DeleteButton() const { return mDeleteButton; }
    // The timer that reports a reordering: there only while the control is open.
    Platform::Timer* ValueChangedTimer() const { return mValueChangedTimer; }

signals:
    void Closing();
    void ValueChanged();

protected:
    virtual void ValueList_DoublePressed();
    virtual void ValueList_SelectionChanged();
    virtual bool ValueList_DragReorderRows(std::int64_t row, std::int64_t before);
    virtual void NewButton_Pressed();
    virtual void EditButton_Pressed();
    virtual void DeleteButton_Pressed();
    virtual void Event_Closing();
    virtual void Event_Opening();

    void RaiseOpening() override;

private:
    void CreateControls();
    std::shared_ptr<GS1ElementString> StoredElement(std::int64_t row) const;
    void FilterElementCharset(GS1ElementString& element) const;
    void SetUpRow(const std::shared_ptr<GS1ElementString>& element);
    void UpdateRowCells(std::int64_t row);
    void EditSelectedRow();

    QString mCharset;
    QString mValueTitle;
    Platform::Timer* mValueChangedTimer = nullptr;
    QPointer<Platform::DesktopWindow> mWindow;

    GS1Forms::ReorderingListBox* mValueList = nullptr;
    Platform::DesktopButton* mNewButton = nullptr;
    Platform::DesktopButton* mEditButton = nullptr;
    Platform::DesktopButton* mDeleteButton = nullptr;
};
