#pragma once
// The title keys the book, music and serial encoders share, named after the
// symbol ("ISBN", "ISMN", "ISSN").

#include "engine/ZephralFont.h"
#include "symbologies/books/BookSymbol.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/eanupc/EANUPCSettings.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace Books {

// "<name> Text Font", written when a face is in force and read into the
// chosen font, then "<name> Text Font Automatic Option".
template <class C>
std::vector<typename SettingsText::SettingsTable<C>::Row> TitleFontKeys(const QString& name,
                                                                        ZephralFont::Ptr (C::*font)() const,
                                                                        ZephralFont::Ptr C::*chosen,
                                                                        std::int64_t C::*option)
{
    using Keys = SettingsText::SettingsTable<C>;
    return {Keys::Custom(
                name + QStringLiteral(" Text Font"), [font](const C& c) { return FontText((c.*font)()); },
                [chosen](C& c, const QString& value) { ReadFont(value, c.*chosen); })
                .When([font](const C& c) { return (c.*font)() != nullptr; })
                .Rule([name, font, option](const C& c, const QString& value) {
                    return ZephralFont::SettingsNameFault(
                        value, (c.*font)(), name + QStringLiteral(" Text Font Automatic Option"), c.*option);
                }),
            Keys::Integer(name + QStringLiteral(" Text Font Automatic Option"), option).Within(0, 3, [](const C&) {
                return SettingsText::FontOptionWords();
            })};
}

// "<name> Text Size" in points and "<name> Text Size Automatic".
template <class C>
std::vector<typename SettingsText::SettingsTable<C>::Row> TitleSizeKeys(const QString& name, double (C::*size)() const,
                                                                        void (C::*setSize)(double), bool C::*automatic)
{
    using Keys = SettingsText::SettingsTable<C>;
    return {Keys::Number(name + QStringLiteral(" Text Size"), size, setSize, EANUPC::Number),
            Keys::YesNo(name + QStringLiteral(" Text Size Automatic"), automatic)};
}

} // namespace Books
