#pragma once
// Reading XML dictionary documents (the property-list dialect, root "plist",
// and the xmldict dialect) into a Dictionary of typed values.

#include "settings/Variant.h"

#include <QString>
#include <QXmlStreamAttributes>

#include <memory>
#include <vector>

namespace Defaults {

// A parsed XML node, white space kept.
class XMLNode {
public:
    enum class Type { Element = 1, Text = 3, CData = 4, ProcessingInstruction = 7, Comment = 8 };

    Type NodeType() const { return mType; }
    const QString& Name() const { return mName; }
    // Character data of a text, CDATA or comment node; the data of an instruction.
    const QString& Value() const { return mValue; }
    // The attribute's text; empty when the element has none of that name.
    QString GetAttribute(const QString& name) const;
    const std::vector<std::unique_ptr<XMLNode>>& Children() const { return mChildren; }
    // The node as XML text.
    QString ToXML() const;

private:
    friend class XMLDocument;
    Type mType = Type::Element;
    QString mName;
    QString mValue;
    QXmlStreamAttributes mAttributes;
    std::vector<std::unique_ptr<XMLNode>> mChildren;
};

class XMLDocument {
public:
    // Parses a whole document; false for text that is not well-formed XML.
    bool LoadXML(const QString& text, QString* error = nullptr);
    const XMLNode* DocumentElement() const { return mRoot.get(); }

private:
    std::unique_ptr<XMLNode> mRoot;
};

namespace XMLDictionary {

// False when the file cannot be opened, the text is not well-formed XML or
// the root is not accepted; the entries are added to the target otherwise.
bool LoadXML(const DictionaryRef& target, const FolderItemRef& file);
bool LoadXML(const DictionaryRef& target, const QString& text);
bool LoadXML(const DictionaryRef& target, const XMLDocument& document);

// Reads the entries (keys and value elements) of a container element into a
// Dictionary or a Collection held by the target.
void ParseXML(const XMLNode* element, const Variant& target);

// The text content of an element: its text children, and the XML of its other children.
QString NodeContents(const XMLNode* element);

// The leading decimal number of a text; 0 when it begins with none.
double Val(const QString& text);

} // namespace XMLDictionary

} // namespace Defaults
