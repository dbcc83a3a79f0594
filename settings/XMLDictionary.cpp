/*
 * Reads XML dictionary text into typed values in two stages: XMLDocument builds a node tree, then
 * ParseXML walks it and stores Variants in a Dictionary or Collection. The LoadXML overloads form
 * a chain, from file to text to document, and the last checks the root element and version before
 * parsing. Unacceptable content is mostly reported by returning false, while null arguments, read
 * errors and some malformed values throw. Values are stored as they are met, so an exception
 * during parsing leaves the earlier ones in the target.
 */
#include "settings/XMLDictionary.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace Defaults {

// ---------------------------------------------------------------- nodes

QString XMLNode::GetAttribute(const QString& name) const
{
    // An absent attribute gives empty text, which Val turns into 0; a root without a version
    // therefore passes the version checks in LoadXML.
    return mAttributes.value(name).toString();
}

namespace {

// Quotes are replaced only inside attribute values, where a bare one would end the value.
// Characters outside the basic plane arrive as two surrogate units and pass through unchanged.
QString Escaped(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

// Writes the node and, by recursion, everything beneath it. Text and attribute values were decoded
// on loading and must be escaped again, while CDATA, comments and processing instructions are
// written as they are.
QString XMLNode::ToXML() const
{
    switch (mType) {
    case Type::Text: return Escaped(mValue, false);
    case Type::CData: return QStringLiteral("<![CDATA[") + mValue + QStringLiteral("]]>");
    case Type::Comment: return QStringLiteral("<!--") + mValue + QStringLiteral("-->");
    case Type::ProcessingInstruction:
        return QStringLiteral("<?") + mName + (mValue.isEmpty() ? QString() : QLatin1Char(' ') + mValue)
            + QStringLiteral("?>");
    case Type::Element: break;
    }
    QString out = QLatin1Char('<') + mName;
    for (const auto& a : mAttributes) {
        out += QLatin1Char(' ') + a.qualifiedName().toString() + QStringLiteral("=\"")
            + Escaped(a.value().toString(), true) + QLatin1Char('"');
    }
    if (mChildren.empty()) {
        return out + QStringLiteral("/>");
    }
    out += QLatin1Char('>');
    for (const auto& child : mChildren) {
        out += child->ToXML();
    }
    return out + QStringLiteral("</") + mName + QLatin1Char('>');
}

// Builds the tree from a stream of tokens and keeps it only if the whole text is well formed. A
// failed load leaves the document without a root, even if an earlier load had succeeded.
bool XMLDocument::LoadXML(const QString& text, QString* error)
{
    mRoot.reset();
    QXmlStreamReader reader(text);
    // Keeps prefixes as part of plain names, so a prefix that was never declared is not an error.
    reader.setNamespaceProcessing(false);
    std::unique_ptr<XMLNode> root;
    // The chain of elements not yet closed, innermost last. These pointers own nothing; they stay
    // valid because each node lives on the heap under a unique_ptr, so a growing child list does
    // not move it.
    std::vector<XMLNode*> open;
    auto append = [&open](std::unique_ptr<XMLNode> node) {
        // Comments and processing instructions before or after the root element have no parent and
        // are dropped.
        if (!open.empty()) {
            open.back()->mChildren.push_back(std::move(node));
        }
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto node = std::make_unique<XMLNode>();
            node->mType = XMLNode::Type::Element;
            node->mName = reader.qualifiedName().toString();
            node->mAttributes = reader.attributes();
            // The address must be taken before the move below empties node.
            XMLNode* raw = node.get();
            if (open.empty()) {
                root = std::move(node);
            } else {
                open.back()->mChildren.push_back(std::move(node));
            }
            open.push_back(raw);
            break;
        }
        // The reader reports an end tag only when it matches an open element, so the list is not
        // empty here.
        case QXmlStreamReader::EndElement: open.pop_back(); break;
        case QXmlStreamReader::Characters: {
            auto node = std::make_unique<XMLNode>();
            node->mType = reader.isCDATA() ? XMLNode::Type::CData : XMLNode::Type::Text;
            node->mValue = reader.text().toString();
            append(std::move(node));
            break;
        }
        case QXmlStreamReader::Comment: {
            auto node = std::make_unique<XMLNode>();
            node->mType = XMLNode::Type::Comment;
            node->mValue = reader.text().toString();
            append(std::move(node));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            auto node = std::make_unique<XMLNode>();
            node->mType = XMLNode::Type::ProcessingInstruction;
            node->mName = reader.processingInstructionTarget().toString();
            node->mValue = reader.processingInstructionData().toString();
            append(std::move(node));
            break;
        }
        default: break;
        }
    }
    // Covers errors found after the root was begun, such as text that breaks off early: the
    // partial tree is discarded.
    if (reader.hasError() || !root) {
        if (error) {
            *error = reader.hasError() ? reader.errorString() : QStringLiteral("no root element");
        }
        return false;
    }
    mRoot = std::move(root);
    return true;
}

// ---------------------------------------------------------------- reading

namespace XMLDictionary {

// Reads the number at the start of the text and ignores what follows: "12abc" gives 12, "1.0.5"
// gives 1 and "abc" gives 0. It does not raise on text without a number.
double Val(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const auto match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

// Text children contribute their decoded value, and other children, CDATA sections included, are
// written back as markup. Nested elements inside a string entry thus survive as part of the
// string.
QString NodeContents(const XMLNode* element)
{
    if (!element) {
        throw Platform::NilObjectException(QStringLiteral("No element."));
    }
    QString out;
    for (const auto& child : element->Children()) {
        out += child->NodeType() == XMLNode::Type::Text ? child->Value() : child->ToXML();
    }
    return out;
}

namespace {

bool NameIs(const XMLNode& node, const char* name)
{
    return node.Name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Clamps where RealToInt64 in the Variant code would throw: 1e30 gives the largest integer and NaN
// gives 0. The upper literal rounds to 2^63 as a double, so >= catches exactly the values too
// large to cast.
std::int64_t CutToInteger(double d)
{
    if (std::isnan(d)) {
        return 0;
    }
    if (d >= 9223372036854775807.0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (d <= -9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(d);
}

Color ReadColor(const QString& text)
{
    bool ok = false;
    // Skips the first character, whichever it is, and reads the rest as hexadecimal: "#FF8000"
    // gives 0xFF8000. Text with nothing after that character raises.
    const std::uint32_t packed = text.mid(1).trimmed().toUInt(&ok, 16);
    if (!ok) {
        throw Platform::InvalidArgumentException(text + QStringLiteral(" is not a colour."));
    }
    return Color{packed};
}

// A dictionary takes a value only together with a key, so a value without one is dropped. A
// collection appends the value and ignores the key.
void StoreValue(const QString* key, const Variant& value, const Variant& container)
{
    if (auto dict = container.ObjectAs<Dictionary>()) {
        if (key) {
            dict->SetValue(*key, value);
        }
    } else if (auto collection = container.ObjectAs<Collection>()) {
        collection->Add(value);
    }
}

} // namespace

// Walks the child elements as pairs of key and value, calling itself for nested dictionaries and
// arrays. Element names match in any case, and text or comments between elements are skipped.
void ParseXML(const XMLNode* element, const Variant& target)
{
    if (!element) {
        throw Platform::NilObjectException(QStringLiteral("No element."));
    }
    QString pendingKey;
    bool hasKey = false;
    for (const auto& child : element->Children()) {
        if (child->NodeType() != XMLNode::Type::Element) {
            continue;
        }
        const XMLNode& e = *child;
        // Only read as a key when none is waiting. A second key in a row lands in the unknown
        // branch below, which uses up the first, so the value after the two has no key.
        if (!hasKey && NameIs(e, "key")) {
            pendingKey = NodeContents(&e);
            hasKey = true;
            continue;
        }
        const QString* key = hasKey ? &pendingKey : nullptr;
        Variant value;
        bool known = true;
        // The empty branch is intended to keep value nil while known stays true, so the key is
        // stored with nil.
        if (NameIs(e, "null")) {
        } else if (NameIs(e, "true")) {
            value = Variant(true);
        } else if (NameIs(e, "false")) {
            value = Variant(false);
        } else if (NameIs(e, "integer")) {
            // Never raises: "12.9" is cut to 12 and text without a number gives 0.
            value = Variant(CutToInteger(Val(NodeContents(&e))));
        } else if (NameIs(e, "real")) {
            value = Variant(Val(NodeContents(&e)));
        } else if (NameIs(e, "date")) {
            auto date = std::make_shared<Date>();
            date->SetSQLDateTime(NodeContents(&e));
            value = Variant(date);
        } else if (NameIs(e, "string")) {
            value = Variant(NodeContents(&e));
        } else if (NameIs(e, "dict")) {
            DictionaryRef existing;
            // A dictionary already stored under this key is filled further, so entries missing
            // from the XML remain. Arrays get a new collection each time and replace what was
            // there.
            if (auto dict = target.ObjectAs<Dictionary>(); dict && key) {
                existing = dict->Lookup(*key, Variant()).ObjectAs<Dictionary>();
            }
            if (!existing) {
                existing = std::make_shared<Dictionary>();
            }
            ParseXML(&e, Variant(existing));
            value = Variant(existing);
        } else if (NameIs(e, "array")) {
            auto collection = std::make_shared<Collection>();
            ParseXML(&e, Variant(collection));
            value = Variant(collection);
        } else if (NameIs(e, "data")) {
            // Decoding skips characters outside the Base64 alphabet, so line breaks and
            // indentation in the element do no harm.
            value = Variant(std::make_shared<MemoryBlock>(QByteArray::fromBase64(NodeContents(&e).toLatin1())));
        } else if (NameIs(e, "file")) {
            value = Variant(FolderItem::FromSaveInfo(QByteArray::fromBase64(NodeContents(&e).toLatin1())));
        } else if (NameIs(e, "color")) {
            value = Variant(ReadColor(NodeContents(&e)));
        } else {
            known = false;
        }
        if (known) {
            StoreValue(key, value, target);
        }
        // The key is used up even by an unknown element; otherwise it would attach to the next
        // value.
        hasKey = false;
    }
}

bool LoadXML(const DictionaryRef& target, const XMLDocument& document)
{
    const XMLNode* root = document.DocumentElement();
    if (!root) {
        throw Platform::NilObjectException(QStringLiteral("The document has no root element."));
    }
    // In a plist the entries sit in a dict element, which must be the first child element, and
    // versions above 1.0 are refused. With any other root name the root itself holds the entries,
    // and versions up to 1.1 are accepted.
    if (NameIs(*root, "plist")) {
        const XMLNode* first = nullptr;
        for (const auto& child : root->Children()) {
            if (child->NodeType() == XMLNode::Type::Element) {
                first = child.get();
                break;
            }
        }
        if (!first || !NameIs(*first, "dict")) {
            return false;
        }
        if (Val(root->GetAttribute(QStringLiteral("version"))) > Val(QStringLiteral("1.0"))) {
            return false;
        }
        ParseXML(first, Variant(target));
        return true;
    }
    if (Val(root->GetAttribute(QStringLiteral("version"))) > Val(QStringLiteral("1.1"))) {
        return false;
    }
    ParseXML(root, Variant(target));
    return true;
}

bool LoadXML(const DictionaryRef& target, const QString& text)
{
    XMLDocument document;
    if (!document.LoadXML(text)) {
        return false;
    }
    // Tested after parsing, so malformed text returns false even when the target is null.
    if (!target) {
        throw Platform::NilObjectException(QStringLiteral("No dictionary to load into."));
    }
    return LoadXML(target, document);
}

bool LoadXML(const DictionaryRef& target, const FolderItemRef& file)
{
    if (!file) {
        throw Platform::NilObjectException(QStringLiteral("No file to load."));
    }
    QFile f(file->NativePath());
    // A folder or a file that cannot be opened returns false, whereas an error while reading an
    // opened file throws IOException.
    if (file->IsFolder() || !f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        throw Platform::IOException(f.errorString());
    }
    f.close();
    if (!target) {
        throw Platform::NilObjectException(QStringLiteral("No dictionary to load into."));
    }
    // The bytes are decoded as UTF-8 before the XML reader sees them, so an encoding named in the
    // XML declaration has no effect.
    return LoadXML(target, QString::fromUtf8(bytes));
}

} // namespace XMLDictionary

} // namespace Defaults
