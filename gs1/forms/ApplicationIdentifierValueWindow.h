#pragma once
// The modal sheet in which one application identifier and its data field are
// entered or edited: both fields keep to a character set, the AI's format and
// description show as the user types, a warning names a broken length or digit
// rule, and OK gives back the element string with the check digit of AIs 00,
// 01 and 02 made right.

#include "platform/forms/DesktopWindow.h"

#include <QString>
#include <memory>

class GS1ElementString;

namespace Platform {
class DesktopButton;
class DesktopGroupBox;
class DesktopLabel;
class DesktopTextField;
} // namespace Platform

class ApplicationIdentifierValueWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    ApplicationIdentifierValueWindow();

    // Runs the sheet on the element's AI and data; on OK writes them back.
    // Raises NilObjectException for no element, before any sheet is shown.
    // A title given names the sheet for the editor that opens it.
    static bool Prompt(const QString& charset, const std::shared_ptr<GS1ElementString>& element,
                       const QString& title = {});
    // Runs the sheet on ai and data; on OK assigns the answer to both.
    static bool Prompt(const QString& charset, QString& ai, QString& data, const QString& title = {});

    // Fills the fields (filtered to the character set); Prompt calls it on a
    // new window before showing it.
    void Setup(const QString& charset, const QString& ai, const QString& data);

    bool Success() const { return mSuccess; }
    QString ReturnIdentifier() const { return mReturnIdentifier; }
    QString ReturnDataField() const { return mReturnDataField; }

    Platform::DesktopGroupBox* GroupBox1() const;
    Platform::DesktopTextField* IdentifierField() const;
    Platform::DesktopLabel* IdentifierLabel() const;
    Platform::DesktopTextField* DataField() const;
    Platform::DesktopLabel* DataLabel() const;
    Platform::DesktopLabel* DataWarningLabel() const;
    Platform::DesktopLabel* ValueLabel() const;
    Platform::DesktopLabel* FormatLabel() const;
    Platform::DesktopLabel* FormatField() const;
    Platform::DesktopLabel* DescriptionLabel() const;
    Platform::DesktopLabel* DescriptionField() const;
    Platform::DesktopLabel* ValueField() const;
    Platform::DesktopButton* CancelButton() const;
    Platform::DesktopButton* OKButton() const;
    Platform::DesktopButton* AddCheckDigitButton() const;

    virtual void IdentifierField_TextChanged();
    virtual void DataField_TextChanged();
    virtual void CancelButton_Pressed();
    virtual void OKButton_Pressed();
    virtual void AddCheckDigitButton_Pressed();
    virtual void Event_Opening();
    virtual void Event_Closing();

protected:
    void CreateControls() override;
    // The warning's colour is derived from the palette, so it is derived again
    // when the palette changes.
    void changeEvent(QEvent* event) override;

private:
    QString Filter(const QString& text) const;
    void FilterFields();
    void Update();
    static bool Run(const QString& charset, QString& ai, QString& data, const QString& title);

    QString mCharset;
    QString mReturnIdentifier;
    QString mReturnDataField;
    bool mSuccess = false;
};
