#include "symbologies/twod/ZephralDataMatrix.h"

#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/GS1ElementString.h"
#include "gs1/ValidatorErrorDescription.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "symbologies/common/ElementStringSettings.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/WrittenEntries.h"
#include "symbologies/twod/ZephralDataMatrixSize.h"

#include <algorithm>
#include <cmath>

const QString ZephralDataMatrix::SymbologyName = QStringLiteral("Data Matrix");

namespace {

constexpr std::int64_t PlainInput = 0;
constexpr std::int64_t GS1Input = 2;
constexpr std::int64_t SquareOnly = 100;
constexpr std::int64_t WithDMRE = 101;

// The largest size, which every automatic choice may reach.
constexpr std::int64_t LargestSize = 24;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

ZephralDataMatrix::ZephralDataMatrix()
{
    SetSymbology(DataMatrixSymbology);
    SetBarHeight(0);
    SetFactor(3);
    SetHumanReadable(false);
}

QString ZephralDataMatrix::Value() const
{
    if (InputMode() == GS1Input) return {};
    return ZephralZint::Value();
}

void ZephralDataMatrix::SetValue(const QString& value)
{
    mElements.clear();
    mElementsOfValue = false;
    SetInputMode(PlainInput);
    ZephralZint::SetValue(value);
}

ZephralDataMatrix::Elements_t ZephralDataMatrix::Elements() const
{
    Elements_t copies;
    if (InputMode() != GS1Input) return copies;
    for (const auto& element : mElements) copies.push_back(element->Clone(true));
    return copies;
}

void ZephralDataMatrix::SetElements(const Elements_t& elements)
{
    mElements.clear();
    mElementsOfValue = false;
    for (const auto& element : elements) {
        if (!element) throw Platform::NilObjectException(QStringLiteral("Missing element string."));
        mElements.push_back(element->Clone(true));
    }
    SetInputMode(GS1Input);
    ZephralZint::SetValue(ElementStringsToZintArgument(elements));
}

void ZephralDataMatrix::SetZintArgument(const QString& text)
{
    mElements.clear();
    if (const std::optional<Elements_t> elements = ElementsOfZintArgument(text)) mElements = *elements;
    SetInputMode(GS1Input);
    ZephralZint::SetValue(text);
    mElementsOfValue = true;
}

QString ZephralDataMatrix::ElementStringsToZintArgument(const Elements_t& elements)
{
    QString text;
    for (const auto& element : elements) {
        if (!element) throw Platform::NilObjectException(QStringLiteral("Missing element string."));
        text += QLatin1Char('[') + element->ApplicationIdentifier() + QLatin1Char(']') + element->DataField();
    }
    return text;
}

namespace {

// An element of zint's bracketed text: its AI and data field as written.
struct Bracketed {
    QString ai;
    QString data;
};

// The elements of the text, each "[" AI digits "]" and the data up to the
// next "["; nullopt for a text of another form.
std::optional<std::vector<Bracketed>> BracketedElements(const QString& text)
{
    std::vector<Bracketed> elements;
    qsizetype at = 0;
    while (at < text.size()) {
        if (text.at(at) != u'[') return std::nullopt;
        const qsizetype close = text.indexOf(u']', at + 1);
        if (close < 0) return std::nullopt;
        const QString ai = text.mid(at + 1, close - at - 1);
        if (ai.isEmpty() || !std::all_of(ai.cbegin(), ai.cend(), [](QChar c) { return IsDigit(c.toLatin1()); })) {
            return std::nullopt;
        }
        qsizetype next = text.indexOf(u'[', close + 1);
        if (next < 0) next = text.size();
        elements.push_back({ai, text.mid(close + 1, next - close - 1)});
        at = next;
    }
    if (elements.empty()) return std::nullopt;
    return elements;
}

// A character an element string holds as written: printable ASCII.
bool Printable(QChar c)
{
    return c.unicode() >= 32 && c.unicode() <= 126;
}

} // namespace

std::optional<ZephralDataMatrix::Elements_t> ZephralDataMatrix::ElementsOfZintArgument(const QString& text)
{
    const std::optional<std::vector<Bracketed>> read = BracketedElements(text);
    if (!read) return std::nullopt;
    Elements_t elements;
    for (const Bracketed& element : *read) {
        // An element string would not hold it as written.
        if (!std::all_of(element.data.cbegin(), element.data.cend(), Printable)) return std::nullopt;
        elements.push_back(std::make_shared<GS1ElementString>(element.ai, element.data, QString()));
    }
    return elements;
}

std::optional<QString> ZephralDataMatrix::ZintArgumentFault(const QString& text)
{
    const QString head = QStringLiteral("%1 does not read as element strings: ").arg(Platform::QuotedInMessage(text));
    const std::optional<std::vector<Bracketed>> read = BracketedElements(text);
    if (!read) {
        return head + QStringLiteral("it takes each application identifier's digits in brackets, then its data "
                                     "field, as \"[01]09501101530003\".");
    }
    for (const Bracketed& element : *read) {
        const QString named = QLatin1Char('(') + element.ai + QLatin1Char(')');
        if (element.data.isEmpty()) return head + named + QStringLiteral(" has no data.");
        const QString& data = element.data;
        for (qsizetype i = 0; i < data.size(); ++i) {
            const QChar c = data.at(i);
            if (!Printable(c)) {
                const char32_t code = c.isHighSurrogate() && i + 1 < data.size() && data.at(i + 1).isLowSurrogate()
                                          ? QChar::surrogateToUcs4(c, data.at(i + 1))
                                          : c.unicode();
                return head + QStringLiteral("%1 data holds %2, a character outside the AI's character set.")
                                  .arg(named, Platform::CharacterInMessage(code));
            }
            // The content area would read it as the start of another element.
            if (c == u'(') {
                return head +
                       QStringLiteral("%1 data holds \"(\", which opens the next element in the element-string text.")
                           .arg(named);
            }
        }
    }
    if (const auto fault =
            GS1ElementStringMessages::ElementStringsFault(ElementsOfZintArgument(text).value_or(Elements_t{}))) {
        return head + *fault;
    }
    return std::nullopt;
}

std::int64_t ZephralDataMatrix::Factor() const
{
    const double factor = std::round(XDimension() / 0.254);
    if (!(factor >= 1)) return 1;
    if (factor > 9) return 9;
    return static_cast<std::int64_t>(factor);
}

void ZephralDataMatrix::SetFactor(std::int64_t factor)
{
    double x = static_cast<double>(factor) * 0.254;
    if (x < 0.254) x = 0.254;
    if (x > 2.286) x = 2.286;
    SetXDimension(x);
}

std::int64_t ZephralDataMatrix::FixedSize() const
{
    return ZephralDataMatrixSize::ValidZintVersion(Option2()) ? Option2() : 0;
}

void ZephralDataMatrix::SetFixedSize(std::int64_t zintVersion)
{
    if (ZephralDataMatrixSize::ValidZintVersion(zintVersion)) SetOption2(zintVersion);
}

ZephralDataMatrix::SizeModes ZephralDataMatrix::SizeMode() const
{
    if (FixedSize() != 0) return SizeModes::Fixed;
    if (Option3() == SquareOnly) return SizeModes::AutomaticSquare;
    if (Option3() == WithDMRE) return SizeModes::AutomaticDMRE;
    return SizeModes::Automatic;
}

void ZephralDataMatrix::SetSizeMode(SizeModes mode)
{
    switch (mode) {
    case SizeModes::Automatic:
        SetOption2(0);
        SetOption3(0);
        break;
    case SizeModes::AutomaticSquare:
        SetOption2(0);
        SetOption3(SquareOnly);
        break;
    case SizeModes::AutomaticDMRE:
        SetOption2(0);
        SetOption3(WithDMRE);
        break;
    case SizeModes::Fixed: SetOption3(0); break;
    }
}

namespace {

// The size the symbol is held to: the fixed one, else the largest.
ZephralDataMatrixSize::Ptr SizeHeldTo(std::int64_t fixed)
{
    if (auto size = ZephralDataMatrixSize::WithZintVersion(fixed)) return size;
    return ZephralDataMatrixSize::WithZintVersion(LargestSize);
}

// The codewords that announce an ECI before the data: none for 0, the ECI
// character and one to three of its number; nullopt for a number zint does
// not take.
std::optional<std::int64_t> ECICodewords(std::int64_t eci)
{
    if (eci == 0) return 0;
    if (eci < 0 || eci > 999999) return std::nullopt;
    return eci <= 126 ? 2 : eci <= 16382 ? 3 : 4;
}

} // namespace

std::optional<bool> ZephralDataMatrix::HeldByCount() const
{
    // The bytes are counted as zint takes them, text's UTF-8 bytes as they
    // are or element strings; in another input mode zint converts them first.
    const bool gs1 = InputMode() == GS1Input;
    if (!gs1 && InputMode() != PlainInput) return std::nullopt;
    const std::optional<std::int64_t> eci = ECICodewords(ECI());
    if (!eci) return std::nullopt;
    const std::int64_t capacity = SizeHeldTo(FixedSize())->DataCodewords() - *eci;
    // In twelfths of a codeword, the least; in codewords, ASCII's.
    std::int64_t least = 0;
    std::int64_t ascii = gs1 ? 1 : 0;
    std::int64_t run = 0; // digits in a row, paired in ASCII
    const auto endRun = [&] {
        ascii += (run + 1) / 2;
        run = 0;
    };
    const auto count = [&](char c) {
        if (gs1 && (c == '[' || c == ']')) {
            endRun();
            // A separator before each element after the first, at most.
            if (c == '[' && ascii > 1) ++ascii;
            return;
        }
        if (IsDigit(c)) {
            least += 6;
            ++run;
            return;
        }
        endRun();
        const bool beyond = static_cast<unsigned char>(c) > 127;
        least += beyond ? 12 : 8;
        ascii += beyond ? 2 : 1;
    };
    // The UTF-8 bytes counted from the text's UTF-16 as they would be
    // written: one for ASCII, two below U+0800, four for a surrogate pair,
    // else three. A lone surrogate has the conversion itself counted.
    const QString data = ZintData();
    bool lone = false;
    for (qsizetype i = 0; i < data.size() && !lone; ++i) {
        const char16_t u = data.at(i).unicode();
        if (u < 0x80) {
            count(static_cast<char>(u));
            continue;
        }
        int bytes = u < 0x800 ? 2 : 3;
        if (QChar::isSurrogate(u)) {
            lone =
                !QChar::isHighSurrogate(u) || i + 1 == data.size() || !QChar::isLowSurrogate(data.at(i + 1).unicode());
            bytes = 4;
            ++i;
        }
        for (int b = 0; b < bytes && !lone; ++b) count(static_cast<char>(0x80));
    }
    if (lone) {
        least = 0;
        ascii = gs1 ? 1 : 0;
        run = 0;
        for (const char c : data.toUtf8()) count(c);
    }
    endRun();
    if (ascii <= capacity) return true;
    if ((least + 11) / 12 > capacity) return false;
    return std::nullopt;
}

QString ZephralDataMatrix::OversizeText() const
{
    const ZephralDataMatrixSize::Ptr size = SizeHeldTo(FixedSize());
    const std::int64_t eci = ECICodewords(ECI()).value_or(0);
    const std::int64_t digits = std::max<std::int64_t>(size->DataCodewords() - eci, 0) * 2;
    QString most = QStringLiteral("%1 digits at most").arg(Platform::CountInMessage(digits));
    if (eci > 0) most += QStringLiteral(" beside ECI %1").arg(ECI());
    return QStringLiteral("A Data Matrix of %1 x %2 modules holds %3 codewords (%4); the value needs more.")
        .arg(size->Rows())
        .arg(size->Columns())
        .arg(Platform::CountInMessage(size->DataCodewords()), most);
}

QString ZephralDataMatrix::ErrorText()
{
    if (LastError() == 5 && !ZintData().isEmpty()) return OversizeText();
    return InputLengthErrorText(SymbologyName);
}

// Written in place of the entries of the same keys, the element strings after them.
const ZephralDataMatrix::KeyTable& ZephralDataMatrix::Keys()
{
    using C = ZephralDataMatrix;
    static const KeyTable keys = {
        SettingsText::XDimensionBesideFactor<C>(),
        KeyTable::Integer(QStringLiteral("Factor"), &C::Factor, &C::SetFactorRead)
            .Within(1, 9, [](const C&) { return QStringLiteral("1 to 9"); }),
        // The dot sizes of the sheet's menu.
        KeyTable::Millimetres(QStringLiteral("Dot Size"), &C::DotSize, &C::SetDotSize)
            .Within(0.5, 2, [](const C&) { return QStringLiteral("0.5 to 2 modules"); })
            .ReadElsewhere(),
        KeyTable::Integer(QStringLiteral("Option 3"), &C::Option3, &C::SetOption3)
            .Rule([](const C&, const QString& value) {
                return SettingsText::WholeNumberNotOneOf(value, {0, SquareOnly, WithDMRE},
                                                         QStringLiteral("0 (automatic), 100 (square only) or 101 "
                                                                        "(with rectangular extensions)"));
            })
            .ReadElsewhere(),
        KeyTable::Integer(QStringLiteral("Input Mode"), &C::InputMode, &C::SetInputMode)
            .Rule([](const C&, const QString& value) {
                return SettingsText::WholeNumberNotOneOf(value, {PlainInput, GS1Input},
                                                         QStringLiteral("0 (text) or 2 (element strings)"));
            })
            .ReadElsewhere(),
        SettingsText::AsMadeKeys<C>({"Bar Height", "Border Width", "ECI", "Guard Descent", "Option 1", "Output Options",
                                     "Warn Level", "Whitespace Height", "Whitespace Width"}),
        // The generator's dot size, which the editor shows nowhere.
        KeyTable::Kept(QStringLiteral("Dot Size")),
        // A number that names no size is drawn at the automatic size.
        KeyTable::Integer(QStringLiteral("Option 2"), &C::FixedSize, &C::SetOption2).Takes([](const C&) {
            return QStringLiteral("0 (automatic) or the number of one of the sizes the editor lists");
        }),
        // Read by the generator's row; in GS1 mode without element entries
        // it is read as its element strings, and refused where they are none.
        KeyTable::Custom(QStringLiteral("Value"), {}, {})
            .ReadElsewhere()
            .Rule([](const C& c, const QString&) -> std::optional<QString> {
                if (!c.mElementsOfValue) return std::nullopt;
                return ZintArgumentFault(c.ZintData());
            }),
        KeyTable::Elements([](const C& c) { return c.mElementsOfValue ? Elements_t{} : c.Elements(); },
                           [](C& c, Elements_t read) {
                               if (!read.empty()) {
                                   c.SetElements(read);
                               } else if (c.InputMode() == GS1Input && c.mElements.empty() && !c.ZintData().isEmpty()) {
                                   c.SetZintArgument(c.ZintData());
                               }
                           }),
    };
    return keys;
}

std::optional<BarcodeBase::ValueRefusal> ZephralDataMatrix::WrittenEntriesFault(const BarcodeSettings& given)
{
    if (auto fault = WrittenEntries::GS1ElementStringsFault(given)) return fault;
    return KeptValueFault(given);
}
