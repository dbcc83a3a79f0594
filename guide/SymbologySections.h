#pragma once
// The guide's sidebar: the scrolling list of sections over the single "Help"
// row fixed to the bottom edge. It reports a chosen section
// (SelectionChanged), a chosen help row (Help), when the keyboard focus should
// go on to the page beside it (FocusSection), and the focus coming and going.
// The focus stays in the sidebar only when it was handed over with SetFocus;
// the arrow keys then move through the sections. Every selection change made
// here is reported before the call returns.

#include "controls/PictureGroup.h"
#include "platform/forms/DesktopContainer.h"

#include <QString>
#include <cstdint>
#include <memory>

class SymbologySectionListBox;

class SymbologySections : public Platform::DesktopContainer {
    Q_OBJECT
public:
    explicit SymbologySections(QWidget* parent = nullptr);

    SymbologySectionListBox* HelpList() const;
    SymbologySectionListBox* SectionList() const;

    // A section row with the text and the image; selects nothing, reports nothing.
    void AddRow(const std::shared_ptr<Controls::PictureGroup>& image, const QString& text);
    // Selects the first section whose text equals the text, ignoring letter
    // case; InvalidArgumentException when none does.
    void SelectRowWithText(const QString& text);
    // -1 for none; writing an index outside the rows changes nothing.
    std::int64_t SelectedRowIndex() const;
    void SetSelectedRowIndex(std::int64_t index);
    // Empty when no section is selected.
    QString SelectedRowText() const;
    // Gives the focus to the section list and keeps it there.
    void SetFocus();
    bool AcceptFocus() const { return mAcceptFocus; }

signals:
    void FocusLost();
    void FocusReceived();
    void FocusSection();
    void Help();
    void SelectionChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void CreateControls();
    bool HelpSelected() const;
    void SetHelpSelected(bool selected);
    void HelpList_Opening();
    void HelpList_SelectionChanged();
    void HelpList_FocusReceived();
    void SectionList_Opening();
    void SectionList_SelectionChanged();
    void SectionList_FocusLost();
    void SectionList_FocusReceived();

    bool mAcceptFocus = false;
};
