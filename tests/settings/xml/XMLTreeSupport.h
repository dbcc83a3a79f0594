/*
 * Turns a tree of settings values into one line of text that shows both kind and value, so that
 * two trees can be compared as strings. Plain values are handled in a switch, with prefixes such
 * as i: and r: to keep equal numbers of different kinds apart. Objects leave the switch and are
 * tried against the known classes in turn. Dictionaries and collections call the function again
 * for what they hold, so the tree must not contain itself.
 */
#pragma once
// A readable, exact description of a settings value tree, for comparing trees.

#include "settings/Variant.h"

#include <QString>

namespace SettingsTest {

inline QString Describe(const Defaults::Variant& v)
{
    using namespace Defaults;
    switch (v.Type()) {
    case VariantType::Nil: return QStringLiteral("nil");
    case VariantType::Int32: return QStringLiteral("i32:") + QString::number(v.ToInt32());
    case VariantType::Int64: return QStringLiteral("i:") + QString::number(v.ToInt64());
    case VariantType::UInt32:
    case VariantType::UInt64: return QStringLiteral("u:") + QString::number(v.ToUInt64());
    // Nine significant digits tell any two floats apart, and seventeen do the same for doubles
    // below.
    case VariantType::Single: return QStringLiteral("single:") + QString::number(v.ToSingle(), 'g', 9);
    case VariantType::Double: return QStringLiteral("r:") + QString::number(v.ToDouble(), 'g', 17);
    case VariantType::Boolean: return v.ToBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    case VariantType::String: {
        QString out = QStringLiteral("\"");
        for (const QChar c : v.ToString()) {
            // Quotes and backslashes are escaped along with control characters, so no text can
            // look like the end of a string: a quote becomes \22 and a line feed \0a.
            if (c.unicode() < 0x20 || c == QLatin1Char('"') || c == QLatin1Char('\\')) {
                out += QStringLiteral("\\%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            } else {
                out += c;
            }
        }
        return out + QLatin1Char('"');
    }
    case VariantType::Color: return QStringLiteral("c:") + QString::number(v.ToColor().packed, 16);
    case VariantType::Date: return QStringLiteral("d:") + v.ToDate()->SQLDateTime();
    case VariantType::Object: break;
    default: return QStringLiteral("other");
    }
    if (auto dict = v.ObjectAs<Dictionary>()) {
        QString out = QStringLiteral("{");
        for (const auto& [key, value] : dict->Entries()) {
            out += (out.size() > 1 ? QStringLiteral(", ") : QString()) + Describe(Variant(key)) + QLatin1Char('=') +
                   Describe(value);
        }
        return out + QLatin1Char('}');
    }
    if (auto list = v.ObjectAs<Collection>()) {
        QString out = QStringLiteral("[");
        // Collections are indexed from 1 up to and including Count().
        for (std::int64_t i = 1; i <= list->Count(); ++i) {
            out += (i > 1 ? QStringLiteral(", ") : QString()) + Describe(list->Item(i));
        }
        return out + QLatin1Char(']');
    }
    if (auto block = v.ObjectAs<MemoryBlock>()) {
        return QStringLiteral("b:") + QString::fromLatin1(block->Bytes().toHex());
    }
    if (auto file = v.ObjectAs<FolderItem>()) {
        return QStringLiteral("f:") + file->NativePath();
    }
    return QStringLiteral("object");
}

} // namespace SettingsTest
