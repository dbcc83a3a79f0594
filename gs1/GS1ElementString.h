#pragma once
// One GS1 element string: an application identifier, its data field (both
// kept to plain ASCII) and an optional display text that may only re-space
// the element, drop its parentheses or change letter case.

#include <QString>
#include <memory>
#include <vector>

class GS1ElementString {
public:
    GS1ElementString(const QString& applicationIdentifier = {}, const QString& dataField = {},
                     const QString& displayText = {});

    const QString& ApplicationIdentifier() const { return mApplicationIdentifier; }
    void SetApplicationIdentifier(const QString& value);
    const QString& DataField() const { return mDataField; }
    void SetDataField(const QString& value);
    // The stored display text, or else "(" + AI + ")" + data field.
    QString DisplayText() const;
    // Stored only when it shows the element's own characters; else dropped.
    void SetDisplayText(const QString& value);

    std::shared_ptr<GS1ElementString> Clone(bool withDisplayText) const;

    // The display texts of the elements run together; a nil element raises
    // NilObjectException.
    static QString ArrayDisplayText(const std::vector<std::shared_ptr<GS1ElementString>>& elements);

private:
    static QString RemoveWhitespace(const QString& text);

    QString mApplicationIdentifier;
    QString mDataField;
    QString mDisplayText;
};
