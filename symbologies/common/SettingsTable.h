#pragma once
// An encoder's settings keys as data: one row per key with its text form, how
// the entry is written from the encoder and how a value is read back into it.
// The rows are written in table order; a value is read by the row of its key
// (compared without regard to letter case), so a repeated key is read each
// time it comes and a key no row reads is passed over. A run of rows that
// several tables share stands in a table in one place.
//
//   static const SettingsText::SettingsTable<ZephralEAN8> keys("EAN-8", {
//       Keys::Text("Value", &ZephralEAN8::Value, &ZephralEAN8::SetValue),
//       Keys::Millimetres("Bar Height", ...).When([](const ZephralEAN8& e) { return e.BarHeight() > 0; }),
//   });

#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "engine/ValueCalculations.h"
#include "platform/MessageText.h"
#include "symbologies/common/ElementStringSettings.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace SettingsText {

// A plain number with 8 decimals, the form of ratios and sizes.
inline QString EightDecimals(double value)
{
    return ValueCalculations::FormatPS(value, 8);
}

template <class T>
class SettingsTable {
public:
    struct Row {
        QString key;
        // The entry's text; empty function: the key is only read.
        std::function<QString(const T&)> write;
        // Applies a value; empty function: the key is only written.
        std::function<void(T&, const QString&)> read;
        // The entry is written only when this holds; empty function: always.
        std::function<bool(const T&)> when;
        // Appends a run of entries in place of a single one (the element strings).
        std::function<void(BarcodeSettings&, const T&)> entries;
        // Takes the element strings that the element keys gave, once every
        // entry is read.
        std::function<void(T&, ElementStrings)> elements;
        // A number entry's form, and its text of a number.
        std::optional<NumberForm> form = {};
        std::function<QString(double)> format = {};
        // What the encoder holds of the entry, in words ("0.264 to 0.66 mm"),
        // for an entry whose values the editor limits; empty function: any
        // value of its form.
        std::function<QString(const T&)> takes = {};
        // The entry is held only as the encoder writes it back (a choice).
        bool choice = false;
        // No control of the symbology's editor shows the entry: the editor
        // carries it as written; only while keptWhen holds, where the
        // encoder's state says which editor is its (a mark, a kind).
        bool kept = false;
        std::function<bool(const T&)> keptWhen = {};
        // The lowest and highest number the editor gives; a number outside
        // is refused whatever the encoder holds of it.
        std::optional<std::pair<double, double>> within = {};
        // Why a number the row takes is held otherwise: another entry that
        // draws it so, named; nullopt when none does.
        std::function<std::optional<EntryFault>(const T&, double)> conflict = {};
        // The row's own rule of a text entry: why the value is not drawn as
        // written, beginning with it quoted; nullopt when it is.
        std::function<std::optional<EntryFault>(const T&, const QString&)> rule = {};

        Row When(std::function<bool(const T&)> condition) &&
        {
            when = std::move(condition);
            return std::move(*this);
        }
        // The values the encoder holds are limited: a value it holds
        // otherwise than written is none of them.
        Row Takes(std::function<QString(const T&)> words) &&
        {
            takes = std::move(words);
            return std::move(*this);
        }
        // One of the texts the encoder writes back, each exactly as written.
        Row Choice(std::function<QString(const T&)> words) &&
        {
            choice = true;
            takes = std::move(words);
            return std::move(*this);
        }
        // The numbers from lowest to highest, in words.
        Row Within(double lowest, double highest, std::function<QString(const T&)> words) &&
        {
            within = std::pair{lowest, highest};
            takes = std::move(words);
            return std::move(*this);
        }
        Row Conflict(std::function<std::optional<EntryFault>(const T&, double)> named) &&
        {
            conflict = std::move(named);
            return std::move(*this);
        }
        Row Rule(std::function<std::optional<EntryFault>(const T&, const QString&)> judged) &&
        {
            rule = std::move(judged);
            return std::move(*this);
        }
        // Shown by no control of the editor, which carries it as written.
        Row KeptAsWritten() &&
        {
            kept = true;
            return std::move(*this);
        }
        // The same for the encoders of which the condition holds: another
        // editor of the same encoder shows the entry.
        Row KeptAsWrittenWhen(std::function<bool(const T&)> condition) &&
        {
            kept = true;
            keptWhen = std::move(condition);
            return std::move(*this);
        }
        // Read by another table's row of the key (a generator's beneath the
        // symbology's): here the entry is only judged, and written in place.
        Row ReadElsewhere() &&
        {
            read = [](T&, const QString&) {};
            return std::move(*this);
        }
    };

    // One row, or a run of rows in their order.
    struct Rows {
        Rows(Row row) : list{std::move(row)} {}
        Rows(std::vector<Row> run) : list(std::move(run)) {}
        std::vector<Row> list;
    };

    SettingsTable(std::initializer_list<Rows> rows)
    {
        for (const Rows& run : rows) mRows.insert(mRows.end(), run.list.begin(), run.list.end());
        // Every thread writing settings copies the keys.
        for (Row& row : mRows) row.key = Lasting(row.key);
    }
    // A table that opens with the symbology's name under "Symbology", written
    // and never read.
    SettingsTable(const QString& symbology, std::initializer_list<Rows> rows) : SettingsTable(rows)
    {
        mRows.insert(mRows.begin(), Fixed(QStringLiteral("Symbology"), symbology));
    }

    // Appends the entries in table order.
    void Write(BarcodeSettings& settings, const T& object) const
    {
        for (const Row& row : mRows) {
            if (row.entries)
                row.entries(settings, object);
            else if (Written(row, object))
                settings.Add(row.key, row.write(object));
        }
    }
    // The same entries, each replacing the entries of its key in place or
    // appended when there is none; runs of entries are appended.
    void Replace(BarcodeSettings& settings, const T& object) const
    {
        for (const Row& row : mRows) {
            if (row.entries)
                row.entries(settings, object);
            else if (Written(row, object))
                settings.SetValue(row.key, row.write(object));
        }
    }
    // The entries appended to the common settings, or to a new list when there
    // are none: an encoder's whole settings.
    std::shared_ptr<BarcodeSettings> Written(std::shared_ptr<BarcodeSettings> common, const T& object) const
    {
        if (!common) common = std::make_shared<BarcodeSettings>();
        Write(*common, object);
        return common;
    }
    // The same with the entries written in place as Replace does.
    std::shared_ptr<BarcodeSettings> Replaced(std::shared_ptr<BarcodeSettings> common, const T& object) const
    {
        if (!common) common = std::make_shared<BarcodeSettings>();
        Replace(*common, object);
        return common;
    }
    // Applies the value when a row reads the key; false otherwise.
    bool Read(const QString& key, const QString& value, T& object) const
    {
        for (const Row& row : mRows) {
            if (row.read && SameKey(key, row.key)) {
                row.read(object, value);
                return true;
            }
        }
        return false;
    }
    // Why the object, every entry read, does not draw the value of a number,
    // choice or ruled entry as the settings text writes it: a number not in
    // its row's form or outside the row's range, a number or choice that the
    // object holds otherwise (named by the entry that draws it so where the
    // row knows one), a text its rule refuses; nullopt when it draws it as
    // written, or no such row reads the key. The reason begins with the value
    // and names the other entries it quotes.
    std::optional<EntryFault> NotHeld(const QString& key, const QString& value, const T& object) const
    {
        for (const Row& row : mRows) {
            // A kept row of another table's key is judged by that table.
            if (!row.read || (row.kept && !row.write) || !SameKey(key, row.key)) continue;
            // Quoted only in the words of a fault.
            const auto quoted = [&value] { return Platform::QuotedInMessage(value); };
            if (row.rule) {
                if (auto fault = row.rule(object, value)) return fault;
                // A whole number the rule takes is still held digit for digit.
                if (!row.write || !row.form || !row.form->whole || !WrittenNumber(value, *row.form))
                    return std::nullopt;
                const QString held = row.write(object);
                if (WholeNumberText(value, *row.form) == held) return std::nullopt;
                return QStringLiteral("%1 is not one the editor gives: the symbol holds %2")
                    .arg(quoted(), Platform::QuotedInMessage(held));
            }
            if (row.form) {
                const std::optional<double> number = WrittenNumber(value, *row.form);
                if (!number) return SettingsText::NumberNotWritten(value, *row.form);
                const bool inside = !row.within || (*number >= row.within->first && *number <= row.within->second);
                // A whole number's digits are compared as written: a double
                // holds only 53 bits of them.
                const QString held = row.form->whole ? WholeNumberText(value, *row.form) : row.format(*number);
                if (inside && held == row.write(object)) return std::nullopt;
                if (inside && row.conflict) {
                    if (auto named = row.conflict(object, *number)) {
                        return EntryFault{QStringLiteral("%1: %2").arg(quoted(), named->reason), named->names};
                    }
                }
            } else if (!row.choice || SameKey(value, row.write(object))) {
                // A choice is read in any letter case, as the encoder reads it.
                return std::nullopt;
            }
            if (!row.takes) {
                return QStringLiteral("%1 is not one the editor gives: the symbol holds %2")
                    .arg(quoted(), Platform::QuotedInMessage(row.write(object)));
            }
            return QStringLiteral("%1 is not one the editor gives: it takes %2").arg(quoted(), row.takes(object));
        }
        return std::nullopt;
    }

    // Every entry of the settings in list order; with an element-strings row
    // the element keys are gathered and the elements given to it at the end.
    void ReadAll(const BarcodeSettings& settings, T& object) const
    {
        const Row* elementRow = nullptr;
        for (const Row& row : mRows) {
            if (row.elements) elementRow = &row;
        }
        ElementStringReader elements;
        for (std::int64_t i = 0; i < settings.Count(); ++i) {
            const QString key = settings.Key(i);
            const QString value = settings.Value(i);
            if (!elementRow || !elements.Take(key, value)) Read(key, value, object);
        }
        if (elementRow) elementRow->elements(object, elements.Finish());
    }

    // The one entry the object writes under key, as Write writes it; nullopt
    // where no row writes a single entry of the key.
    std::optional<QString> WrittenEntry(const QString& key, const T& object) const
    {
        for (const Row& row : mRows) {
            if (!row.entries && Written(row, object) && SameKey(key, row.key)) return row.write(object);
        }
        return std::nullopt;
    }

    // The rows in table order.
    const std::vector<Row>& AllRows() const { return mRows; }
    // The keys of the rows the object's editor carries as written
    // (KeptAsWritten, KeptAsWrittenWhen).
    QStringList KeptKeys(const T& object) const
    {
        QStringList keys;
        for (const Row& row : mRows) {
            if (row.kept && (!row.keptWhen || row.keptWhen(object))) keys << row.key;
        }
        return keys;
    }
    // The keys the table reads, in table order: each reading row's, and an
    // element-strings row's three element keys.
    QStringList ReadKeys() const
    {
        QStringList keys;
        for (const Row& row : mRows) {
            if (row.elements) {
                keys << QStringLiteral("Element Application Identifier") << QStringLiteral("Element Data Field")
                     << QStringLiteral("Element Display Text");
            } else if (row.read) {
                keys << row.key;
            }
        }
        return keys;
    }

    // Row kinds. A getter is a const member function, a data member or a
    // callable taking the object; a setter a member function, a data member or
    // a callable taking the object and the value.

    // Read by another table's row of the key and shown by no control of the
    // editor, which carries it as written: here neither written nor judged.
    static Row Kept(const QString& key)
    {
        Row row{key, {}, [](T&, const QString&) {}, {}, {}, {}};
        row.kept = true;
        return row;
    }
    // Written as given and never read ("Symbology").
    static Row Fixed(const QString& key, const QString& text)
    {
        return Row{key, [text](const T&) { return text; }, {}, {}, {}, {}};
    }
    // The value as it stands.
    template <class Get, class Set>
    static Row Text(const QString& key, Get get, Set set)
    {
        return Row{key,
                   [get](const T& o) { return QString(std::invoke(get, o)); },
                   [set](T& o, const QString& v) { Assign(set, o, v); },
                   {},
                   {},
                   {}};
    }
    // "Yes" or "No", either in any letter case; read as on for "Yes".
    template <class Get, class Set>
    static Row YesNo(const QString& key, Get get, Set set)
    {
        return Row{key,
                   [get](const T& o) { return SettingsText::YesNo(static_cast<bool>(std::invoke(get, o))); },
                   [set](T& o, const QString& v) { Assign(set, o, IsYes(v)); },
                   {},
                   {},
                   {}}
            .Choice([](const T&) { return SettingsText::YesNoWords(); });
    }
    template <class Member>
    static Row YesNo(const QString& key, Member member)
    {
        return YesNo(key, member, member);
    }
    // A length, "<8 decimals> mm"; read as its leading number.
    template <class Get, class Set>
    static Row Millimetres(const QString& key, Get get, Set set)
    {
        Row row{key,
                [get](const T& o) { return SettingsText::Millimetres(static_cast<double>(std::invoke(get, o))); },
                [set](T& o, const QString& v) { Assign(set, o, LeadingNumber(v)); },
                {},
                {},
                {}};
        return Numeric(std::move(row), false, HeldAs<Get>(&SettingsText::Millimetres));
    }
    // A number in the given text form; read as its leading number.
    template <class Get, class Set>
    static Row Number(const QString& key, Get get, Set set, std::function<QString(double)> format = EightDecimals)
    {
        format = HeldAs<Get>(std::move(format));
        Row row{key,
                [get, format](const T& o) { return format(static_cast<double>(std::invoke(get, o))); },
                [set](T& o, const QString& v) { Assign(set, o, LeadingNumber(v)); },
                {},
                {},
                {}};
        return Numeric(std::move(row), false, std::move(format));
    }
    // A whole number in decimal; read as the whole part of its leading number.
    template <class Get, class Set>
    static Row Integer(const QString& key, Get get, Set set)
    {
        Row row{key,
                [get](const T& o) { return QString::number(static_cast<std::int64_t>(std::invoke(get, o))); },
                [set](T& o, const QString& v) { Assign(set, o, LeadingInteger(v)); },
                {},
                {},
                {}};
        return Numeric(std::move(row), true,
                       [](double v) { return QString::number(ValueCalculations::TruncatedInteger(v)); });
    }
    template <class Member>
    static Row Integer(const QString& key, Member member)
    {
        return Integer(key, member, member);
    }
    // A key with its own rule for either side; an empty function leaves that side out.
    static Row Custom(const QString& key, std::function<QString(const T&)> write,
                      std::function<void(T&, const QString&)> read)
    {
        return Row{key, std::move(write), std::move(read), {}, {}, {}};
    }

    // The element strings that get gives, three keys each; on reading, take
    // gets the elements of the settings' element keys after every entry.
    static Row Elements(std::function<ElementStrings(const T&)> get, std::function<void(T&, ElementStrings)> take)
    {
        Row row;
        row.entries = [get = std::move(get)](BarcodeSettings& settings, const T& o) {
            AddElementStrings(settings, get(o));
        };
        row.elements = std::move(take);
        return row;
    }

private:
    static bool Written(const Row& row, const T& object) { return row.write && (!row.when || row.when(object)); }

    // The text of a number as the getter's type holds it: a float getter's
    // number is rounded to a float first, as its setter stores it.
    template <class Get>
    static std::function<QString(double)> HeldAs(std::function<QString(double)> format)
    {
        using Held = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        if constexpr (std::is_same_v<Held, float>) {
            return
                [format = std::move(format)](double v) { return format(static_cast<double>(static_cast<float>(v))); };
        } else {
            return format;
        }
    }

    // A number row: its form is whole or not, with the unit its writer writes.
    static Row Numeric(Row row, bool whole, std::function<QString(double)> format)
    {
        row.form = NumberForm{whole, WrittenUnit(format(0))};
        row.format = std::move(format);
        return row;
    }

    template <class Set, class Value>
    static void Assign(const Set& set, T& object, Value&& value)
    {
        if constexpr (std::is_member_object_pointer_v<Set>) {
            using Field = std::remove_cvref_t<decltype(object.*set)>;
            object.*set = static_cast<Field>(value);
        } else {
            std::invoke(set, object, std::forward<Value>(value));
        }
    }

    std::vector<Row> mRows;
};

// An encoder's table: the "Symbology" entry of T::SymbologyName, then the rows.
template <class T>
class NamedSettingsTable : public SettingsTable<T> {
public:
    NamedSettingsTable(std::initializer_list<typename SettingsTable<T>::Rows> rows)
        : SettingsTable<T>(T::SymbologyName, rows)
    {
    }
};

} // namespace SettingsText
