#pragma once
// The element strings of a document as the element-list tests write and read
// them: each element its identifier and data, written with the display text
// the editor writes, named in one line for a test's trace.

#include "editor/panel/EditorRecord.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/GS1ElementString.h"
#include "symbologies/common/ElementStringSettings.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ElementLists {

inline const QString kIdentifier = QStringLiteral("Element Application Identifier");
inline const QString kDataField = QStringLiteral("Element Data Field");
inline const QString kDisplayText = QStringLiteral("Element Display Text");

struct Element {
    QString identifier;
    QString data;
    bool refused = false; // refused alone, by construction
    bool operator==(const Element& other) const { return identifier == other.identifier && data == other.data; }
};
using Elements = std::vector<Element>;

// "(AI)data (AI)data …", of any list whose elements have an identifier and data.
template <class List = Elements>
std::string Named(const List& elements)
{
    QString named;
    for (const auto& element : elements) named += QStringLiteral("(%1)%2 ").arg(element.identifier, element.data);
    return named.trimmed().toStdString();
}

// The document's elements, in order.
inline Elements ElementsOf(const BarcodeSettings& settings)
{
    Elements elements;
    for (const auto& element : SettingsText::ReadElementStrings(settings))
        elements.push_back({element->ApplicationIdentifier(), element->DataField()});
    return elements;
}

// Whether a control of the editor's panel writes element strings.
inline bool WritesElements(const EditorPanel::EditorRecord& record)
{
    return std::any_of(record.description.controls.begin(), record.description.controls.end(),
                       [](const EditorPanel::Control& control) {
                           return control.kind == EditorPanel::Control::Kinds::ElementStringList ||
                                  control.keys.contains(kIdentifier, Qt::CaseInsensitive);
                       });
}

// Whether the editor's symbol begins with an SSCC.
inline bool MarksSSCC(const EditorPanel::EditorRecord& record)
{
    return std::any_of(
        record.description.editorEntries.begin(), record.description.editorEntries.end(),
        [](const auto& entry) { return entry.key == QLatin1String("SSCC-18") && entry.value == QLatin1String("Yes"); });
}

// The GS1 check digit of the digits: weights 3 and 1 from the right.
inline QChar CheckDigit(const QString& digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += ((digits.size() - i) % 2 == 1 ? 3 : 1) * digits[i].digitValue();
    return QChar(u'0' + (10 - sum % 10) % 10);
}

// The base document with the elements after its entries (and the text font
// first, where one is given), each with the display text the editor writes.
inline std::shared_ptr<BarcodeSettings> With(const BarcodeSettings& base, const Elements& elements,
                                             const QString& font = {})
{
    auto document = std::make_shared<BarcodeSettings>(base);
    if (!font.isEmpty()) document->Add(QStringLiteral("Text Font"), font);
    for (const Element& element : elements) {
        document->Add(kIdentifier, element.identifier);
        document->Add(kDataField, element.data);
        document->Add(kDisplayText, GS1ElementString(element.identifier, element.data, {}).DisplayText());
    }
    return document;
}

} // namespace ElementLists
