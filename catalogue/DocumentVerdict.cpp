#include "catalogue/DocumentVerdict.h"

#include "catalogue/ElementGiveWay.h"
#include "catalogue/Generators.h"
#include "catalogue/RenderChecks.h"
#include "catalogue/Symbology.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "engine/ZephralFont.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/GS1ElementString.h"
#include "gs1/ValidatorErrorDescription.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "symbologies/common/ElementStringSettings.h"
#include "symbologies/common/WrittenEntries.h"
#include "symbologies/databar/DataBarCompaction.h"
#include "symbologies/databar/ExpandedEncoder.h"
#include "symbologies/twod/ZephralZint.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace DocumentVerdict {

namespace {

// The words of a refusal as one sentence: ended by one full stop, whether or
// not the part they end with brings its own.
QString Sentence(QString words)
{
    while (words.endsWith(u' ')) words.chop(1);
    if (!words.endsWith(u'.')) words += u'.';
    return words;
}

[[noreturn]] void Fail(int code, const QString& message, const QString& key = {}, const QStringList& names = {},
                       std::int64_t index = -1, const QString& firstIdentifier = {})
{
    throw Refused{code, code == 2 ? Sentence(message) : message, key, names, index, firstIdentifier};
}

// Whether the key is one of an element string's.
bool ElementKeyName(const QString& key)
{
    for (const char* element : {"Element Application Identifier", "Element Data Field", "Element Display Text"}) {
        if (key.compare(QLatin1String(element), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

} // namespace

// The encoder the settings choose: "Library" when it names one, else "Symbology".
Zephral::Generators KindOf(const BarcodeSettings& settings)
{
    Zephral::Generators kind = Zephral::Generators::None;
    Zephral::StringValue(kind, Reading(settings, QStringLiteral("Library")));
    if (kind == Zephral::Generators::None) {
        Zephral::StringValue(kind, Reading(settings, QStringLiteral("Symbology")));
    }
    return kind;
}

// The entry that chose the encoder: "Library" when it names one, else "Symbology".
QString SelectorKey(const BarcodeSettings& settings)
{
    Zephral::Generators kind = Zephral::Generators::None;
    Zephral::StringValue(kind, Reading(settings, QStringLiteral("Library")));
    return kind == Zephral::Generators::None ? QStringLiteral("Symbology") : QStringLiteral("Library");
}

// The encoder the settings chose, by the name of the entry that chose it.
QString SymbologyName(const BarcodeSettings& settings)
{
    return Platform::ShortMessageText(Reading(settings, SelectorKey(settings)));
}

// The value of the last entry with the key, as the encoders apply them.
QString LastValue(const BarcodeSettings& settings, const QString& key)
{
    return WrittenEntries::LastValue(settings, key);
}

QString Reading(const BarcodeSettings& settings, const QString& key)
{
    for (const char* selector : {"Library", "Symbology"}) {
        if (SettingsText::SameKey(key, QString::fromLatin1(selector))) return settings.Value(key);
    }
    return LastValue(settings, key);
}

bool ReadsYes(const BarcodeSettings& settings, const QString& key)
{
    return SettingsText::IsYes(Reading(settings, key));
}

std::vector<bool> ReadEntries(const BarcodeSettings& settings)
{
    const std::int64_t count = settings.Count();
    std::vector<bool> reads(std::size_t(count), false);
    const std::int64_t unended = ArtisticLayer::TextObjectEntryAfterLastText(settings);
    // The entries seen of each key, by its folded letters, then compared as
    // keys are: over the settings, and within the text object being read.
    using Seen = QHash<QString, std::vector<std::int64_t>>;
    Seen seen, inObject;
    const auto seenBefore = [&](Seen& entries, std::int64_t i) {
        const QString key = settings.Key(i);
        std::vector<std::int64_t>& same = entries[key.toCaseFolded()];
        const bool before = std::any_of(same.begin(), same.end(),
                                        [&](std::int64_t j) { return SettingsText::SameKey(settings.Key(j), key); });
        if (!before) same.push_back(i);
        return before;
    };
    for (const QString& choosing : {QStringLiteral("Library"), QStringLiteral("Symbology")}) {
        std::vector<std::int64_t> entries;
        for (std::int64_t i = 0; i < count; ++i) {
            if (SettingsText::SameKey(settings.Key(i), choosing)) entries.push_back(i);
        }
        if (entries.empty()) continue;
        const QString first = settings.Value(entries.front());
        const bool alike = std::all_of(entries.begin(), entries.end(), [&](std::int64_t i) {
            return settings.Value(i).compare(first, Qt::CaseInsensitive) == 0;
        });
        for (const std::int64_t i : entries) reads[std::size_t(i)] = !alike || i == entries.front();
    }
    const QString text = QStringLiteral("Text Object Text");
    for (std::int64_t i = count - 1; i >= 0; --i) {
        const QString key = settings.Key(i);
        if (SettingsText::IsElementKey(key)) {
            reads[std::size_t(i)] = true;
        } else if (ArtisticLayer::IsTextObjectKey(key) && (unended < 0 || i < unended)) {
            // Read backwards, a text begins the object its entries before it make.
            if (SettingsText::SameKey(key, text)) inObject.clear();
            reads[std::size_t(i)] = !seenBefore(inObject, i);
        } else if (!SettingsText::SameKey(key, QStringLiteral("Library")) &&
                   !SettingsText::SameKey(key, QStringLiteral("Symbology"))) {
            reads[std::size_t(i)] = !seenBefore(seen, i);
        }
    }
    return reads;
}

QStringList SymbologyNames()
{
    QStringList names;
    for (std::int64_t value = 1;; ++value) {
        const auto kind = Zephral::Generators(value);
        const QString name = Zephral::StringValue(kind);
        if (name.isEmpty()) break;
        if (kind != Zephral::Generators::Zint && Zephral::Available(kind)) names << name;
    }
    return names;
}

} // namespace DocumentVerdict

namespace {

using namespace DocumentVerdict;

// A name as the nearest one is sought: its letters and digits, in small letters.
QString Folded(const QString& name)
{
    QString folded;
    for (const QChar c : name) {
        if (c.isLetterOrNumber()) folded += c.toLower();
    }
    return folded;
}

// The number of single-character edits from one text to the other, two
// characters side by side swapped counting as one, where it is at most
// bound; bound + 1 where it is more. Only the cells within bound of the
// diagonal are worked out (a cell further off is more than bound, and so is
// every cell after it on a path), and the work stops at a row all past
// bound: every later cell is at least as far as one of it (a swap passes
// over the row, but from a cell one letter changed short of one of it).
qsizetype EditDistance(const QString& from, const QString& to, qsizetype bound)
{
    const qsizetype over = bound + 1;
    if (bound < 0 || std::abs(from.size() - to.size()) > bound) return over;
    const auto width = std::size_t(to.size() + 1);
    // The rows of the last two characters of from and the one of this.
    std::vector<qsizetype> twoBefore(width, over), before(width, over), row(width, over);
    for (qsizetype j = 0; j <= std::min(to.size(), bound); ++j) row[std::size_t(j)] = j;
    for (qsizetype i = 1; i <= from.size(); ++i) {
        twoBefore.swap(before);
        before.swap(row);
        std::fill(row.begin(), row.end(), over);
        row[0] = std::min(i, over);
        qsizetype least = row[0];
        for (qsizetype j = std::max<qsizetype>(1, i - bound); j <= std::min(to.size(), i + bound); ++j) {
            const auto at = std::size_t(j);
            const qsizetype replaced = before[at - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
            qsizetype cell = std::min({before[at] + 1, row[at - 1] + 1, replaced});
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                cell = std::min(cell, twoBefore[at - 2] + 1);
            row[at] = std::min(cell, over);
            least = std::min(least, row[at]);
        }
        if (least > bound) return over;
    }
    return row.back();
}

} // namespace

namespace DocumentVerdict {

QString NearestName(const QString& name, const QStringList& known)
{
    const QString folded = Folded(name);
    // Near is one or two edits, or a third of the name's letters or fewer,
    // and never all of them.
    const qsizetype allowed = std::min(folded.size() - 1, std::max<qsizetype>(2, folded.size() / 3));
    QString nearest;
    qsizetype distance = allowed + 1;
    for (const QString& candidate : known) {
        // The lengths alone set the edits apart at least by their difference.
        const QString other = Folded(candidate);
        if (std::abs(other.size() - folded.size()) >= distance) continue;
        const qsizetype apart = EditDistance(folded, other, distance - 1);
        if (apart < distance) {
            nearest = candidate;
            distance = apart;
        }
    }
    return nearest;
}

} // namespace DocumentVerdict

namespace {

// The words refusing a "Symbology" the tool does not know, with a form it
// draws: a symbology of the generator's written as the generator reads it,
// else the nearest name it takes, if any is near, and where they are listed.
QString UnknownSymbologyText(const QString& name)
{
    QString text = QStringLiteral("unknown symbology %1").arg(Platform::QuotedInMessage(name));
    if (const std::int64_t number = ZephralZint::SymbologyNamed(name); number >= 0) {
        return text + QStringLiteral(": the generator draws it, written %1").arg(ZephralZint::LibraryFormWords(number));
    }
    if (const QString nearest = NearestName(name, SymbologyNames()); !nearest.isEmpty()) {
        text += QStringLiteral(": the nearest it takes is \"Symbology: %1\"").arg(nearest);
    }
    return text + QStringLiteral("; \"tessaly-render --help\" lists the symbologies it takes");
}

// A name of the catalogue's own encoders written beside the generator's
// library without a "Symbology ID": the kind it names, the generator's
// symbology of that name (-1 for none) and the keys the form drawing it
// names; no kind for other settings.
struct CatalogueNameBesideGenerator {
    Zephral::Generators kind = Zephral::Generators::None;
    std::int64_t twin = -1;
    QStringList names;
};

CatalogueNameBesideGenerator CatalogueNameOf(const BarcodeSettings& settings)
{
    CatalogueNameBesideGenerator named;
    if (settings.HasKey(QStringLiteral("Symbology ID"))) return named;
    Zephral::StringValue(named.kind, Reading(settings, QStringLiteral("Symbology")));
    if (named.kind == Zephral::Generators::None || named.kind == Zephral::Generators::Zint ||
        !Zephral::Available(named.kind)) {
        named.kind = Zephral::Generators::None;
        return named;
    }
    named.twin = ZephralZint::SymbologyNamed(Zephral::StringValue(named.kind));
    named.names = named.twin >= 0 ? QStringList{QStringLiteral("Symbology ID"), QStringLiteral("Symbology")}
                                  : QStringList{QStringLiteral("Symbology")};
    return named;
}

// The words naming the form that draws a catalogue name the generator has no
// symbology of: the settings without their "Library" entry.
QString WithoutLibraryWords(Zephral::Generators kind)
{
    const QString name = Zephral::StringValue(kind);
    return QStringLiteral("has no symbology named %1: without a \"Library\" entry the settings draw \"Symbology: %2\"")
        .arg(Platform::QuotedInMessage(name), name);
}

// The words refusing a "Library" that names no encoder of the tool's, with a
// form it draws: the nearest library it takes, if any is near (where that is
// the generator's beside a catalogue name, the form drawing that name), else
// the settings without it where their "Symbology" names one.
RenderChecks::Refusal UnknownLibrary(const BarcodeSettings& settings)
{
    const QString name = Reading(settings, QStringLiteral("Library"));
    QString text = QStringLiteral("unknown library %1").arg(Platform::QuotedInMessage(name));
    QStringList libraries = SymbologyNames();
    if (Zephral::Available(Zephral::Generators::Zint)) libraries.prepend(ZephralZint::LibraryName);
    Zephral::Generators symbology = Zephral::Generators::None;
    Zephral::StringValue(symbology, Reading(settings, QStringLiteral("Symbology")));
    QStringList names;
    const QString nearest = NearestName(name, libraries);
    const CatalogueNameBesideGenerator catalogue = CatalogueNameOf(settings);
    if (nearest == ZephralZint::LibraryName && catalogue.kind != Zephral::Generators::None) {
        const QString kindName = Zephral::StringValue(catalogue.kind);
        text += catalogue.twin >= 0
                    ? QStringLiteral(": the nearest it takes is the generator's, where %1 is written %2")
                          .arg(Platform::QuotedInMessage(kindName), ZephralZint::LibraryFormWords(catalogue.twin))
                    : QStringLiteral(": the nearest it takes is the generator's, which ") +
                          WithoutLibraryWords(catalogue.kind);
        names = catalogue.names;
    } else if (!nearest.isEmpty()) {
        text += QStringLiteral(": the nearest it takes is \"Library: %1\"").arg(nearest);
    } else if (symbology != Zephral::Generators::None) {
        text += QStringLiteral(": without a \"Library\" entry the settings draw \"Symbology: %1\"")
                    .arg(Zephral::StringValue(symbology));
        names << QStringLiteral("Symbology");
    }
    text += QStringLiteral("; \"tessaly-render --help\" lists the symbologies it takes");
    return RenderChecks::Refusal{QStringLiteral("Library"), text, names};
}

// The refusal of the generator's library written beside a catalogue name it
// has no symbology of, naming the settings without the library, which draw
// that name; nullopt for any other settings.
std::optional<RenderChecks::Refusal> GeneratorBesideCatalogueName(const BarcodeSettings& settings)
{
    if (KindOf(settings) != Zephral::Generators::Zint || SelectorKey(settings) != QStringLiteral("Library"))
        return std::nullopt;
    const CatalogueNameBesideGenerator catalogue = CatalogueNameOf(settings);
    if (catalogue.kind == Zephral::Generators::None || catalogue.twin >= 0) return std::nullopt;
    return RenderChecks::Refusal{QStringLiteral("Library"),
                                 QStringLiteral("the tool refuses \"Library\": the generator ") +
                                     WithoutLibraryWords(catalogue.kind),
                                 catalogue.names};
}

std::shared_ptr<ZephralBarcodeGenerator> GeneratorFor(const BarcodeSettings& settings)
{
    const Zephral::Generators kind = KindOf(settings);
    if (kind == Zephral::Generators::None) {
        Fail(2, UnknownSymbologyText(Reading(settings, QStringLiteral("Symbology"))), QStringLiteral("Symbology"),
             {QStringLiteral("Library"), QStringLiteral("Symbology ID")});
    }
    auto generator = Zephral::BarcodeGenerator(kind);
    if (!generator) {
        Fail(2, QStringLiteral("no encoder for \"%1\" in this build").arg(Zephral::StringValue(kind)),
             SelectorKey(settings));
    }
    return generator;
}

std::shared_ptr<ArtisticLayer> LayerFor(const std::shared_ptr<BarcodeSettings>& settings)
{
    auto layer = std::make_shared<ArtisticLayer>(GeneratorFor(*settings));
    layer->SetSettings(settings);
    return layer;
}

// Whether the layer takes the settings; an encoder that cannot be made here
// (IOException) is no entry's fault and goes on as itself.
bool LayerTakes(const std::shared_ptr<BarcodeSettings>& settings)
{
    try {
        LayerFor(settings);
        return true;
    } catch (const Platform::IOException&) {
        throw;
    } catch (const Platform::RuntimeException&) {
        return false;
    } catch (const Refused&) {
        return false;
    }
}

// The places of the entries of no element that the layer takes apart from
// the elements, in order: of a beginning of them that fails, the entry that
// ends the shortest is left out (found by halving), and so on until the
// rest applies, so that an element is judged beside what of them applies
// whatever the layer refuses of them. A few layers of those entries alone.
std::vector<std::int64_t> BesideTaken(const BarcodeSettings& settings)
{
    const QString selector = SelectorKey(settings);
    const QString selected = settings.Value(selector);
    std::vector<std::int64_t> beside;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (!ElementKeyName(settings.Key(i))) beside.push_back(i);
    }
    const auto applies = [&](std::size_t count) {
        auto part = std::make_shared<BarcodeSettings>();
        part->Add(selector, selected);
        for (std::size_t k = 0; k < count; ++k) part->Add(settings.Key(beside[k]), settings.Value(beside[k]));
        return LayerTakes(part);
    };
    std::size_t good = 0; // a beginning known to apply
    while (!beside.empty() && !applies(beside.size())) {
        std::size_t bad = beside.size();
        while (bad - good > 1) {
            const std::size_t middle = good + (bad - good) / 2;
            (applies(middle) ? good : bad) = middle;
        }
        beside.erase(beside.begin() + std::ptrdiff_t(bad - 1));
        good = bad - 1;
    }
    return beside;
}

// Applies the settings; an entry that cannot be read is named by its key and
// the encoder. The entries are applied in order and the first that fails
// stops them, so a failing beginning stays failing as it grows: the entry is
// the last of the shortest failing beginning, found by halving (a few
// applications, not one for each entry).
std::shared_ptr<ArtisticLayer> ApplySettings(const std::shared_ptr<BarcodeSettings>& settings)
{
    try {
        return LayerFor(settings);
    } catch (const Platform::IOException& e) {
        // The encoder cannot be made on this system (a library of its own
        // cannot be loaded): no entry is at fault.
        Fail(1, e.Message());
    } catch (const Platform::RuntimeException& e) {
        const QString selector = SelectorKey(*settings);
        const QString selected = settings->Value(selector);
        const QString encoder = SymbologyName(*settings);
        // The message applying the first count entries gives, with every later
        // element entry where laterElements holds; empty when they apply.
        const auto failure = [&](std::int64_t count, bool laterElements = false) -> std::optional<QString> {
            auto beginning = std::make_shared<BarcodeSettings>();
            beginning->Add(selector, selected);
            for (std::int64_t i = 0; i < settings->Count(); ++i) {
                if (i < count || (laterElements && ElementKeyName(settings->Key(i))))
                    beginning->Add(settings->Key(i), settings->Value(i));
            }
            try {
                LayerFor(beginning);
                return std::nullopt;
            } catch (const Platform::RuntimeException& refused) {
                return refused.Message();
            }
        };
        std::int64_t applies = 0;               // a beginning known to apply
        std::int64_t fails = settings->Count(); // and one known to fail
        QString message = e.Message();
        while (fails - applies > 1) {
            const std::int64_t middle = applies + (fails - applies) / 2;
            if (const auto refused = failure(middle)) {
                fails = middle;
                message = *refused;
            } else {
                applies = middle;
            }
        }
        if (fails >= 1 && fails <= settings->Count()) {
            const QString key = settings->Key(fails - 1);
            // An element's entry ends it where its element alone is refused
            // so (every other element left out, and every entry of no element
            // the layer refuses apart from the elements); else the elements
            // together are.
            std::int64_t index = -1;
            if (ElementKeyName(key)) {
                // The elements are read together: the words are of the whole list
                // (its length counted over every element), not of its beginning.
                if (const auto whole = failure(fails, true)) message = *whole;
                const std::vector<std::int64_t> element = SettingsText::ElementEntriesWith(*settings, fails - 1);
                // Whether the layer refuses the element beside the entries of
                // no element, all of them, else those at the places given.
                const auto refusedBeside = [&](const std::vector<std::int64_t>* beside) {
                    auto alone = std::make_shared<BarcodeSettings>();
                    for (std::int64_t i = 0; i < settings->Count(); ++i) {
                        const bool taken = ElementKeyName(settings->Key(i))
                                               ? std::find(element.begin(), element.end(), i) != element.end()
                                               : !beside || std::binary_search(beside->begin(), beside->end(), i);
                        if (taken) alone->Add(settings->Key(i), settings->Value(i));
                    }
                    try {
                        LayerFor(alone);
                        return false;
                    } catch (const Platform::RuntimeException&) {
                        return true;
                    }
                };
                if (refusedBeside(nullptr)) {
                    const std::vector<std::int64_t> beside = BesideTaken(*settings);
                    std::int64_t besides = 0;
                    for (std::int64_t i = 0; i < settings->Count(); ++i) besides += !ElementKeyName(settings->Key(i));
                    if (std::int64_t(beside.size()) == besides || refusedBeside(&beside)) index = fails - 1;
                }
            }
            Fail(2,
                 QStringLiteral("the %1 encoder refuses %2: %3").arg(encoder, Platform::QuotedInMessage(key), message),
                 key, {}, index);
        }
        Fail(2, QStringLiteral("the %1 encoder refuses the settings: %2").arg(encoder, message));
    }
}

// Why the encoder draws nothing: the message of a failed drawing or the
// encoder's own error text; an empty text when it gives no reason; nullopt
// when it draws.
std::optional<QString> DrawingRefusal(ZephralBarcodeGenerator& generator)
{
    try {
        // Whether it draws, not what: the drawing's text is never read.
        const RenderSurface::Bodiless bodiless;
        if (generator.Render(RenderSurface::PostScriptText)) return std::nullopt;
    } catch (const Platform::IOException& e) {
        // A text that no face can draw (its face's file could not be
        // loaded) is the system's fault, not an entry's: named with the face.
        Fail(1, e.Message());
    } catch (const Platform::RuntimeException& e) {
        return e.Message();
    }
    if (auto* base = dynamic_cast<BarcodeBase*>(&generator)) {
        if (auto fault = base->DrawingFault()) return fault;
    }
    return QString();
}

// Whether the encoder's error is about the value itself (its length, its
// characters, its check digit).
bool ValueError(ZephralBarcodeGenerator& generator)
{
    auto* base = dynamic_cast<BarcodeBase*>(&generator);
    return base && base->DrawingFaultOfValue();
}

// The key of the entry that keeps the settings from drawing, for a refusal
// that names none: "Value" when the value drawn with the encoder's defaults
// already fails as they do, else the entry that ends the shortest failing
// beginning of the other entries (each beginning drawn with the value
// after it), found by halving.
QString RefusedKey(const BarcodeSettings& given, const std::function<bool(ZephralBarcodeGenerator&)>& failsAlike)
{
    const QString value = QStringLiteral("Value");
    const QString selector = SelectorKey(given);
    const QString selected = given.Value(selector);
    const auto fails = [&](std::int64_t count) {
        auto part = std::make_shared<BarcodeSettings>();
        part->Add(selector, selected);
        std::int64_t taken = 0;
        for (std::int64_t i = 0; i < given.Count() && taken < count; ++i) {
            if (given.Key(i).compare(value, Qt::CaseInsensitive) == 0) continue;
            part->Add(given.Key(i), given.Value(i));
            ++taken;
        }
        part->Add(value, LastValue(given, value));
        try {
            const auto layer = LayerFor(part);
            return layer->GetBase() && failsAlike(*layer->GetBase());
        } catch (const Platform::RuntimeException&) {
            return false;
        }
    };
    std::vector<std::int64_t> others; // the positions of the entries other than the value
    for (std::int64_t i = 0; i < given.Count(); ++i) {
        if (given.Key(i).compare(value, Qt::CaseInsensitive) != 0) others.push_back(i);
    }
    if (others.empty() || fails(0)) return value;
    std::int64_t draws = 0;
    std::int64_t failing = std::int64_t(others.size());
    if (!fails(failing)) return value;
    while (failing - draws > 1) {
        const std::int64_t middle = draws + (failing - draws) / 2;
        (fails(middle) ? failing : draws) = middle;
    }
    return given.Key(others[std::size_t(failing - 1)]);
}

} // namespace

namespace DocumentVerdict {

// Refuses a symbol that has nothing to draw, naming the entry and the
// encoder, with the encoder's reason when it has one, else the value it did
// not take.
void RequireDrawing(const BarcodeSettings& given, ZephralBarcodeGenerator& generator)
{
    const QString name = SymbologyName(given);
    const auto refusal = DrawingRefusal(generator);
    if (!refusal) return;
    const QString value = LastValue(given, QStringLiteral("Value"));
    const auto own = generator.SymbSettings();
    const QString kept = own ? LastValue(*own, QStringLiteral("Value")) : QString();
    // What the encoder takes, where that is one rule.
    auto* base = dynamic_cast<BarcodeBase*>(&generator);
    const QString taken = base ? base->ValueTakes() : QString();
    const QString takes = taken.isEmpty() ? QString() : QStringLiteral(": it takes ") + taken;
    const QStringList takesKeys = taken.isEmpty() ? QStringList() : base->ValueTakesKeys();
    const auto noValue = [&] {
        if (const auto own = base ? base->NoValueWords() : std::nullopt) {
            Fail(2, QStringLiteral("the %1 encoder refuses \"Value\": %2").arg(name, *own), QStringLiteral("Value"));
        }
        Fail(2, BarcodeBase::NoValueText(name) + takes, QStringLiteral("Value"), takesKeys);
    };
    // A symbol without a value is refused for that, whatever the engine says of it.
    if (value.isEmpty() && kept.isEmpty() && given.HasKey(QStringLiteral("Value"))) noValue();
    if (!refusal->isEmpty()) {
        const QString key =
            ValueError(generator) ? QStringLiteral("Value") : RefusedKey(given, [&](ZephralBarcodeGenerator& part) {
                const auto again = DrawingRefusal(part);
                return again && *again == *refusal;
            });
        Fail(2, QStringLiteral("the %1 encoder refuses %2: %3").arg(name, Platform::QuotedInMessage(key), *refusal),
             key);
    }
    if (const auto oversize = base ? base->ValueSizeFault() : std::nullopt) {
        Fail(2,
             QStringLiteral("the %1 encoder refuses %2: %3")
                 .arg(name, Platform::QuotedInMessage(oversize->key), oversize->reason),
             oversize->key, oversize->names);
    }
    if (!value.isEmpty() && kept.isEmpty()) {
        Fail(2,
             QStringLiteral("\"Value\": the %1 encoder does not take %2%3")
                 .arg(name, Platform::QuotedInMessage(value), takes),
             QStringLiteral("Value"), takesKeys);
    }
    if (kept.isEmpty()) noValue();
    const QString key =
        RefusedKey(given, [](ZephralBarcodeGenerator& part) { return DrawingRefusal(part).has_value(); });
    Fail(2,
         QStringLiteral("the %1 encoder refuses %2: it cannot draw the value %3 with these settings")
             .arg(name, Platform::QuotedInMessage(key), Platform::QuotedInMessage(kept)),
         key);
}

} // namespace DocumentVerdict

namespace {

using namespace DocumentVerdict;

// The words refusing an entry of the artwork's own keys.
QString ArtworkRefusalText(const RenderChecks::Refusal& refused)
{
    return Sentence(
        QStringLiteral("the artwork refuses %1: %2").arg(Platform::QuotedInMessage(refused.key), refused.reason));
}

// The generator's symbology as its settings name it, where they name one it
// does not draw: a "Symbology ID" that names none of its symbologies, or a
// "Symbology" of its own without the number that draws it. The words name
// the form that draws the symbology the "Symbology" entry names, else where
// the numbers are listed.
std::optional<RenderChecks::Refusal> GeneratorSymbologyRefusal(const BarcodeSettings& given, const BarcodeBase& encoder)
{
    const auto* generator = dynamic_cast<const ZephralZint*>(&encoder);
    if (!generator || !generator->ReadsSymbologyNumber()) return std::nullopt;
    const QString numberKey = QStringLiteral("Symbology ID");
    const QString nameKey = QStringLiteral("Symbology");
    const QString name = given.HasKey(nameKey) ? LastValue(given, nameKey) : QString();
    const std::int64_t named = name.isEmpty() ? -1 : ZephralZint::SymbologyNamed(name);
    const QString form = named >= 0 ? QStringLiteral("%1 is written %2")
                                          .arg(Platform::QuotedInMessage(name), ZephralZint::LibraryFormWords(named))
                                    : QString();
    if (given.HasKey(numberKey)) {
        const QString number = LastValue(given, numberKey);
        auto fault = SettingsText::NumberNotWritten(number, SettingsText::NumberForm{true, {}});
        if (!fault) fault = ZephralZint::SymbologyNumberFault(number, generator->Symbology());
        if (!fault) return std::nullopt;
        const QString listed =
            form.isEmpty()
                ? QStringLiteral("\"tessaly-render --help\" lists the generator's symbologies and their numbers")
                : form;
        const QStringList names = form.isEmpty() ? QStringList() : QStringList{nameKey, QStringLiteral("Library")};
        return RenderChecks::Refusal{numberKey, QStringLiteral("%1; %2").arg(*fault, listed), names};
    }
    if (named < 0 || named == generator->Symbology()) return std::nullopt;
    return RenderChecks::Refusal{
        nameKey,
        QStringLiteral("%1 is not the symbology the generator draws without a \"Symbology ID\" entry: it draws %2; %3")
            .arg(Platform::QuotedInMessage(name),
                 Platform::QuotedInMessage(ZephralZint::SymbologyDescription(generator->Symbology())), form),
        {numberKey, QStringLiteral("Library")}};
}

// The layer with the settings applied, every entry of the encoder judged;
// the artwork's own entries are judged by the caller.
std::shared_ptr<ArtisticLayer> AppliedToEncoder(const std::shared_ptr<BarcodeSettings>& settings)
{
    // The symbology is the first entry's, where every other key takes its last.
    for (const QString& key : {QStringLiteral("Library"), QStringLiteral("Symbology")}) {
        const QString first = settings->Value(key);
        const QString last = LastValue(*settings, key);
        // Names are read in any letter case.
        if (first.compare(last, Qt::CaseInsensitive) != 0) {
            Fail(2,
                 QStringLiteral("the tool refuses %1: %2 follows %3: a settings text names one symbology")
                     .arg(Platform::QuotedInMessage(key), Platform::QuotedInMessage(last),
                          Platform::QuotedInMessage(first)),
                 key);
        }
    }
    // A library is one of the tool's encoders, in any letter case.
    if (settings->HasKey(QStringLiteral("Library"))) {
        Zephral::Generators library = Zephral::Generators::None;
        Zephral::StringValue(library, Reading(*settings, QStringLiteral("Library")));
        if (library == Zephral::Generators::None) {
            const RenderChecks::Refusal refused = UnknownLibrary(*settings);
            Fail(2, refused.reason, refused.key, refused.names);
        }
        if (const auto refused = GeneratorBesideCatalogueName(*settings))
            Fail(2, refused->reason, refused->key, refused->names);
    }
    // A colour is judged as written, before its lenient reading takes it.
    if (const auto refused = RenderChecks::UnreadableColor(*settings);
        refused && KindOf(*settings) != Zephral::Generators::None) {
        Fail(2,
             QStringLiteral("the %1 encoder refuses %2: %3")
                 .arg(SymbologyName(*settings), Platform::QuotedInMessage(refused->key), refused->reason),
             refused->key, refused->names);
    }
    const auto layer = [&] {
        try {
            return ApplySettings(settings);
        } catch (const Refused& refused) {
            // The elements together are judged once no element of them is
            // refused: an element the encoder's rule refuses is named first.
            if (refused.code != 2 || refused.index >= 0 || !ElementKeyName(refused.key)) throw;
            std::optional<BarcodeBase::ValueRefusal> element;
            try {
                auto named = std::make_shared<BarcodeSettings>();
                named->Add(SelectorKey(*settings), settings->Value(SelectorKey(*settings)));
                const auto fresh = LayerFor(named);
                if (const auto base = fresh->GetBase()) element = base->WrittenEntriesFault(*settings);
            } catch (const Platform::RuntimeException&) {
            }
            if (!element || element->index < 0) throw;
            Fail(2,
                 QStringLiteral("the %1 encoder refuses %2: %3")
                     .arg(SymbologyName(*settings), Platform::QuotedInMessage(element->key), element->reason),
                 element->key, element->names, element->index);
        }
    }();
    if (!layer->GetBase()) Fail(2, QStringLiteral("the settings name no symbology the tool can draw"));
    auto refused = GeneratorSymbologyRefusal(*settings, *layer->GetBase());
    if (!refused) refused = RenderChecks::UndrawableEntry(KindOf(*settings), *settings, *layer->GetBase());
    if (refused) {
        Fail(2,
             QStringLiteral("the %1 encoder refuses %2: %3")
                 .arg(SymbologyName(*settings), Platform::QuotedInMessage(refused->key), refused->reason),
             refused->key, refused->names, refused->index, refused->firstIdentifier);
    }
    return layer;
}

} // namespace

namespace DocumentVerdict {

std::shared_ptr<ArtisticLayer> Applied(const std::shared_ptr<BarcodeSettings>& settings)
{
    const auto layer = AppliedToEncoder(settings);
    if (const auto refused = RenderChecks::UnwrittenArtworkEntry(*settings, *layer)) {
        Fail(2, ArtworkRefusalText(*refused), refused->key, refused->names);
    }
    return layer;
}

std::shared_ptr<BarcodeSettings> Applicable(const std::shared_ptr<BarcodeSettings>& settings,
                                            const std::pair<QString, QString>& selector,
                                            std::vector<std::int64_t>* dropped)
{
    if (!settings) return settings;
    const bool named = KindOf(*settings) != Zephral::Generators::None;
    const QString selectorKey = named ? SelectorKey(*settings) : selector.first;
    const QString selected = named ? settings->Value(selectorKey) : selector.second;
    std::vector<std::int64_t> kept(std::size_t(settings->Count()));
    for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = std::int64_t(i);
    // Whether the first count of the entries apply.
    const auto appliesOf = [&](const std::vector<std::int64_t>& entries, std::size_t count) {
        auto beginning = std::make_shared<BarcodeSettings>();
        beginning->Add(selectorKey, selected);
        for (std::size_t i = 0; i < count; ++i) beginning->Add(settings->Key(entries[i]), settings->Value(entries[i]));
        return LayerTakes(beginning);
    };
    const auto applies = [&](std::size_t count) { return appliesOf(kept, count); };
    // Each element's entries, and a number for each element the same as
    // another (the same entries, written the same).
    const std::vector<std::vector<std::int64_t>> elements = SettingsText::ElementEntries(*settings);
    std::vector<std::int64_t> elementOf(std::size_t(settings->Count()), -1), alikeOf(elements.size());
    {
        std::map<std::vector<std::pair<QString, QString>>, std::int64_t> alike;
        for (std::size_t e = 0; e < elements.size(); ++e) {
            std::vector<std::pair<QString, QString>> written;
            for (const std::int64_t i : elements[e]) {
                elementOf[std::size_t(i)] = std::int64_t(e);
                written.emplace_back(settings->Key(i), settings->Value(i));
            }
            alikeOf[e] = alike.try_emplace(std::move(written), std::int64_t(alike.size())).first->second;
        }
    }
    // Each round drops the last entry of the shortest failing beginning of
    // the entries, as the judgement names it: the beginning before it
    // applies, so that the next round looks past it, one entry further, then
    // twice as far each time until a beginning fails, then halving between.
    // Past the first rounds an entry dropped takes with it the same entry of
    // each later element alike to its own: what stands before that one
    // holds what stood before this one, and an entry the layer cannot take
    // after some entries it cannot take after more of them. So one element
    // over and over gives way in time linear in the list. The whole is
    // applied only where the beginnings looked at reach its end, so that a
    // round costs what the beginning before its entry does.
    // The elements alike to each, in order.
    std::vector<std::vector<std::size_t>> alikeElements;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        if (std::size_t(alikeOf[e]) >= alikeElements.size()) alikeElements.resize(std::size_t(alikeOf[e]) + 1);
        alikeElements[std::size_t(alikeOf[e])].push_back(e);
    }
    // The entries dropped, in order.
    const auto rounds = [&](std::vector<std::int64_t>& entries) {
        constexpr std::size_t kRoundsOneByOne = 16;
        std::vector<std::int64_t> gone;
        // The entries known to apply, then the others from next on, those
        // dropped marked out: a round drops at or past next.
        std::vector<std::int64_t> head;
        std::vector<bool> out(entries.size(), false);
        std::size_t next = 0;
        std::unordered_map<std::int64_t, std::size_t> placeOf; // each entry's place in entries, made where needed
        std::vector<std::int64_t> trial;
        std::vector<std::size_t> ahead; // the places of the entries not out from next on, as far as looked
        std::set<std::size_t> triedAt;  // the offsets whose later entries were tried
        // The entries gone before they were reached, by the place of each of
        // their element's entries they went after.
        std::unordered_map<std::size_t, std::vector<std::size_t>> dependent;
        const auto putBack = [&](std::size_t place) {
            const auto after = dependent.find(place);
            if (after == dependent.end()) return;
            for (const std::size_t d : after->second) {
                if (!out[d]) continue;
                out[d] = false;
                gone.erase(std::find(gone.begin(), gone.end(), entries[d]));
            }
            dependent.erase(after);
        };
        const auto look = [&](std::size_t count) {
            std::size_t from = ahead.empty() ? next : ahead.back() + 1;
            while (ahead.size() < count && from < entries.size()) {
                if (!out[from]) ahead.push_back(from);
                ++from;
            }
            return ahead.size() >= count;
        };
        // Whether the known ones and the first count after them apply.
        const auto appliesWith = [&](std::size_t count) {
            trial = head;
            for (std::size_t i = 0; i < count; ++i) trial.push_back(entries[ahead[i]]);
            return appliesOf(trial, trial.size());
        };
        for (;;) {
            ahead.clear();
            std::size_t good = 0, bad = 0;
            bool failed = false;
            for (std::size_t step = 1; look(good + step); step *= 2) {
                if (!appliesWith(good + step)) {
                    bad = good + step;
                    failed = true;
                    break;
                }
                good += step;
            }
            if (!failed) {
                look(std::numeric_limits<std::size_t>::max());
                bad = ahead.size();
                if (bad == good || appliesWith(bad)) break;
            }
            while (bad - good > 1) {
                const std::size_t middle = good + (bad - good) / 2;
                (appliesWith(middle) ? good : bad) = middle;
            }
            const std::size_t at = ahead[bad - 1];
            const std::int64_t refused = entries[at];
            gone.push_back(refused);
            out[at] = true;
            putBack(at);
            for (std::size_t i = 0; i + 1 < bad; ++i) head.push_back(entries[ahead[i]]);
            next = at + 1;
            const std::int64_t element = elementOf[std::size_t(refused)];
            if (gone.size() <= kRoundsOneByOne || element < 0) continue;
            const auto& own = elements[std::size_t(element)];
            const auto offset = std::size_t(std::find(own.begin(), own.end(), refused) - own.begin());
            if (placeOf.empty()) {
                for (std::size_t i = 0; i < entries.size(); ++i) placeOf.emplace(entries[i], i);
            }
            const auto& alike = alikeElements[std::size_t(alikeOf[std::size_t(element)])];
            for (auto e = std::upper_bound(alike.begin(), alike.end(), std::size_t(element)); e != alike.end(); ++e) {
                const auto place = placeOf.find(elements[*e][offset]);
                if (place == placeOf.end() || place->second < next || out[place->second]) continue;
                out[place->second] = true;
                gone.push_back(entries[place->second]);
                putBack(place->second);
            }
            // A later element beginning with the same keys: where the layer
            // cannot take its entry at the offset after the entries known to
            // apply and its own before the offset, it cannot take it where it
            // stands, after more entries, and the entry goes now, put back
            // where one of its own before it goes in its turn. Once for each
            // offset, so that a list the layer cannot take at its length
            // costs one application of each element after the few known to
            // apply. Only where what stands between holds no more than more
            // entries: none of the refused one's element after it of a key
            // its entries before have (the element is read by the last of
            // each key), and no entry of no element; elsewhere the rounds
            // judge the beginning it stands after.
            bool rewritten = false;
            for (std::size_t k = offset + 1; k < own.size() && !rewritten; ++k) {
                for (std::size_t j = 0; j <= offset && !rewritten; ++j)
                    rewritten = SettingsText::SameKey(settings->Key(own[k]), settings->Key(own[j]));
            }
            if (rewritten || !triedAt.insert(offset).second) continue;
            std::size_t loose = next; // the first entry of no element from next on
            while (loose < entries.size() && (out[loose] || elementOf[std::size_t(entries[loose])] >= 0)) ++loose;
            for (std::size_t e = std::size_t(element) + 1; e < elements.size(); ++e) {
                const auto& later = elements[e];
                if (later.size() <= offset) continue;
                bool same = true;
                for (std::size_t k = 0; k <= offset && same; ++k)
                    same = SettingsText::SameKey(settings->Key(later[k]), settings->Key(own[k]));
                const auto place = placeOf.find(later[offset]);
                if (!same || place == placeOf.end() || place->second < next || out[place->second]) continue;
                if (place->second > loose) continue;
                trial = head;
                std::vector<std::size_t> before;
                for (std::size_t k = 0; k < offset; ++k) {
                    const auto at = placeOf.find(later[k]);
                    if (at == placeOf.end() || out[at->second]) continue;
                    trial.push_back(entries[at->second]);
                    before.push_back(at->second);
                }
                if (!appliesOf(trial, trial.size())) continue;
                trial.push_back(entries[place->second]);
                if (appliesOf(trial, trial.size())) continue;
                out[place->second] = true;
                gone.push_back(entries[place->second]);
                putBack(place->second);
                for (const std::size_t b : before) dependent[b].push_back(place->second);
            }
        }
        for (std::size_t i = next; i < entries.size(); ++i) {
            if (!out[i]) head.push_back(entries[i]);
        }
        entries = std::move(head);
        std::sort(gone.begin(), gone.end());
        return gone;
    };
    try {
        if (!applies(0)) return std::make_shared<BarcodeSettings>(*settings);
        // Element strings refused for their length give way at once by the
        // elements the tool's verdict sets aside for it, judged once for the
        // whole list: the rounds below are then left the entries refused
        // one by one, however long the list.
        if (!applies(kept.size())) {
            auto judged = std::make_shared<BarcodeSettings>();
            if (!named) judged->Add(selectorKey, selected);
            const std::int64_t offset = judged->Count();
            for (std::int64_t i = 0; i < settings->Count(); ++i) judged->Add(settings->Key(i), settings->Value(i));
            std::vector<std::int64_t> gone;
            for (const Judgement& refusal : Refusals(judged)) {
                if (!refusal.ofList) continue;
                for (const std::int64_t entry : refusal.entries) {
                    if (entry >= offset && entry - offset < settings->Count()) gone.push_back(entry - offset);
                }
            }
            std::sort(gone.begin(), gone.end());
            gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
            if (dropped) dropped->insert(dropped->end(), gone.begin(), gone.end());
            std::erase_if(kept, [&](std::int64_t i) { return std::binary_search(gone.begin(), gone.end(), i); });
        }
        std::vector<std::int64_t> gone;
        // Each element is judged once alone, with the entries of no element:
        // what of it does not apply there goes at once, so that the rounds
        // over the whole list are left what is refused beside the others.
        if (!applies(kept.size())) {
            std::vector<bool> keeps(std::size_t(settings->Count()), false);
            for (const std::int64_t i : kept) keeps[std::size_t(i)] = true;
            std::vector<std::int64_t> besides;
            for (const std::int64_t i : kept) {
                if (elementOf[std::size_t(i)] < 0) besides.push_back(i);
            }
            if (elements.size() > 1 && appliesOf(besides, besides.size())) {
                for (const auto& element : elements) {
                    std::vector<std::int64_t> alone = besides;
                    for (const std::int64_t e : element) {
                        if (keeps[std::size_t(e)]) alone.push_back(e);
                    }
                    std::sort(alone.begin(), alone.end());
                    for (const std::int64_t e : rounds(alone)) {
                        if (elementOf[std::size_t(e)] >= 0) gone.push_back(e);
                    }
                }
                std::sort(gone.begin(), gone.end());
                std::erase_if(kept, [&](std::int64_t i) { return std::binary_search(gone.begin(), gone.end(), i); });
            }
        }
        const std::vector<std::int64_t> beside = rounds(kept);
        gone.insert(gone.end(), beside.begin(), beside.end());
        std::sort(gone.begin(), gone.end());
        if (dropped) dropped->insert(dropped->end(), gone.begin(), gone.end());
    } catch (const Platform::IOException&) {
        return std::make_shared<BarcodeSettings>(*settings);
    }
    auto applicable = std::make_shared<BarcodeSettings>();
    for (const std::int64_t i : kept) applicable->Add(settings->Key(i), settings->Value(i));
    return applicable;
}

} // namespace DocumentVerdict

namespace {

using namespace DocumentVerdict;

// A judgement, and where it refuses the artwork's own entries every one of
// them, each at its place in the settings judged, in order: the first is the
// judgement's.
struct Verdict {
    std::optional<Judgement> judged;
    std::vector<Judgement> artwork;
    bool named = false; // the judgement's index is the entry the check named, not the last of its key
};

// The place of the key's last entry, as the encoders take it; -1 for none.
std::int64_t LastPlace(const BarcodeSettings& settings, const QString& key)
{
    for (std::int64_t i = settings.Count() - 1; i >= 0 && !key.isEmpty(); --i) {
        if (settings.Key(i).compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

Verdict Judge(const std::shared_ptr<BarcodeSettings>& settings,
              const std::function<void(ArtisticLayer&)>& drawn = nullptr)
{
    Verdict verdict;
    if (!settings) return verdict;
    try {
        const auto layer = AppliedToEncoder(settings);
        const auto artwork = RenderChecks::UnwrittenArtworkEntries(*settings, *layer);
        for (const auto& refused : artwork) {
            verdict.artwork.push_back(
                Judgement{ArtworkRefusalText(refused), refused.key, refused.index, refused.names});
        }
        if (!artwork.empty()) {
            Judgement first = verdict.artwork.front();
            first.index = LastPlace(*settings, first.key);
            verdict.judged = std::move(first);
            return verdict;
        }
        RequireDrawing(*settings, *layer->GetBase());
        if (drawn) drawn(*layer);
    } catch (const Refused& refused) {
        if (refused.code != 2) return verdict;
        verdict.judged = Judgement{refused.message, refused.key, LastPlace(*settings, refused.key), refused.names};
        if (!ElementKeyName(refused.key)) return verdict;
        if (refused.index < 0 || refused.index >= settings->Count()) {
            // Of the element strings as a whole: none of them is at fault.
            verdict.judged->index = -1;
            verdict.judged->ofList = true;
            return verdict;
        }
        // The element named: its entry of the key, else the one named.
        const std::vector<std::int64_t> element = SettingsText::ElementEntriesWith(*settings, refused.index);
        std::int64_t index = refused.index;
        for (const std::int64_t e : element) {
            if (settings->Key(e).compare(refused.key, Qt::CaseInsensitive) == 0) index = e;
        }
        verdict.judged->index = index;
        verdict.judged->firstIdentifier = refused.firstIdentifier;
        verdict.named = true;
    } catch (const Platform::RuntimeException&) {
        // Not the document's fault: the drawing reports it.
    }
    return verdict;
}

} // namespace

namespace DocumentVerdict {

std::optional<Judgement> Judged(const std::shared_ptr<BarcodeSettings>& settings)
{
    return Judge(settings).judged;
}

std::optional<Judgement> Judged(const std::shared_ptr<BarcodeSettings>& settings,
                                const std::function<void(ArtisticLayer&)>& drawn)
{
    return Judge(settings, drawn).judged;
}

namespace {

// What a key is to the blocks an entry is set aside with, as the readers
// of the blocks say of an entry of it alone: whether it is an element's,
// and whether it is a text object's (and its text, which ends the object).
struct KeyKind {
    bool element = false;
    bool textObject = false;
    bool text = false;
};

KeyKind KindOfKey(const QString& key)
{
    thread_local QHash<QString, KeyKind> kinds;
    if (const auto known = kinds.constFind(key); known != kinds.constEnd()) return *known;
    BarcodeSettings alone;
    alone.Add(key, QString());
    BarcodeSettings twice = alone;
    twice.Add(key, QString());
    KeyKind kind;
    kind.element = !SettingsText::ElementEntriesWith(alone, 0).empty();
    kind.textObject = !ArtisticLayer::TextObjectEntriesWith(alone, 0).empty();
    // A text ends its object: the second of two texts is an object alone.
    kind.text = kind.textObject && ArtisticLayer::TextObjectEntriesWith(twice, 1).size() == 1;
    kinds.insert(key, kind);
    return kind;
}

bool ElementKey(const QString& key)
{
    return KindOfKey(key).element;
}

// Each entry's text object, the entries of the object it belongs to in
// order (its text included), empty for an entry of no text object: what
// ArtisticLayer::TextObjectEntriesWith gives of each, found in one pass.
std::vector<std::vector<std::int64_t>> TextObjectsOf(const BarcodeSettings& settings)
{
    std::vector<std::vector<std::int64_t>> objects(std::size_t(settings.Count()));
    std::vector<std::int64_t> object;
    const auto close = [&] {
        for (const std::int64_t e : object) objects[std::size_t(e)] = object;
        object.clear();
    };
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        const KeyKind kind = KindOfKey(settings.Key(i));
        if (!kind.textObject) continue;
        object.push_back(i);
        if (kind.text) close();
    }
    close();
    return objects;
}

// Values of one kind of character each: digits in pairs, capitals.
const QStringList& PlainSamples()
{
    static const QStringList samples{QStringLiteral("1234"), QStringLiteral("ABC")};
    return samples;
}

// The catalogue's sample values of the settings' encoder, those of the
// symbology the settings name first: values that draw, to judge the other
// entries with where the value and what stands in for it are refused.
QStringList SampleValues(const BarcodeSettings& settings)
{
    const Zephral::Generators kind = KindOf(settings);
    const QString name = SymbologyName(settings);
    QStringList named, others;
    try {
        for (const auto& record : Zephral::Symbology::Symbologies()) {
            if (!record || record->Generator() != kind) continue;
            const auto sample = BarcodeSettings::FromString(record->PreviewSettings().toLatin1());
            if (!sample) continue;
            const QString value = LastValue(*sample, QStringLiteral("Value"));
            if (value.isEmpty() || named.contains(value) || others.contains(value)) continue;
            (SymbologyName(*sample).compare(name, Qt::CaseInsensitive) == 0 ? named : others) << value;
        }
    } catch (const std::exception&) {
    }
    // A few tries at most: the samples of another symbology seldom draw here.
    QStringList samples = (named + others).mid(0, 3);
    // Then texts of one kind of character each, for a value an option keeps
    // to digits in pairs or to capitals, where no sample of the catalogue is
    // of that kind.
    for (const QString& plain : PlainSamples()) {
        if (!samples.contains(plain)) samples << plain;
    }
    return samples;
}

// Element entries that may draw, to judge the entries beside the elements
// with where no list of the settings' own draws, best first: the
// stand-in's, else a new encoder's, else those of the catalogue's samples of
// the settings' encoder (of the symbology they name first), then those of
// every other encoder's sample, for a kind the catalogue holds no sample of
// (the caller takes the first the settings' encoder does not refuse as a
// list); none where none holds any.
std::vector<std::vector<std::pair<QString, QString>>> SampleElements(const BarcodeSettings& settings,
                                                                     const BarcodeSettings* standIn,
                                                                     const BarcodeSettings* fresh)
{
    const auto elementsOf = [](const BarcodeSettings& source) {
        std::vector<std::pair<QString, QString>> elements;
        for (const std::vector<std::int64_t>& element : SettingsText::ElementEntries(source)) {
            if (SettingsText::IdentifierEntry(source, element) < 0) continue;
            for (const std::int64_t e : element) elements.emplace_back(source.Key(e), source.Value(e));
        }
        return elements;
    };
    for (const BarcodeSettings* source : {standIn, fresh}) {
        if (source) {
            if (auto elements = elementsOf(*source); !elements.empty()) return {elements};
        }
    }
    const Zephral::Generators kind = KindOf(settings);
    const QString name = SymbologyName(settings);
    std::vector<std::vector<std::pair<QString, QString>>> named, ofKind, others;
    try {
        for (const auto& record : Zephral::Symbology::Symbologies()) {
            if (!record) continue;
            const auto sample = BarcodeSettings::FromString(record->PreviewSettings().toLatin1());
            if (!sample) continue;
            auto elements = elementsOf(*sample);
            if (elements.empty()) continue;
            const bool ofThisKind = record->Generator() == kind;
            auto& list = !ofThisKind                                                      ? others
                         : SymbologyName(*sample).compare(name, Qt::CaseInsensitive) == 0 ? named
                                                                                          : ofKind;
            if (std::find(list.begin(), list.end(), elements) == list.end()) list.push_back(std::move(elements));
        }
    } catch (const std::exception&) {
    }
    // Of the encoder's own kind, the first alone, as it always was.
    if (!named.empty()) return {named.front()};
    if (!ofKind.empty()) return {ofKind.front()};
    return others;
}

// The elements that give way where the element strings as a whole are
// refused (their length): the choice is ElementGiveWay's, the trials the
// tool's verdict of the entries without the elements chosen. A list whose
// first element the symbol takes elsewhere is judged with the document's
// own first valid element of that identifier put first (the order step
// follows), a new encoder's only where it holds none; an entry beside the
// list refused in a trial, whatever refuses it (a font, a colour, a value),
// is left out of every trial after, so that what it is refused for does
// not change which elements go; where the trials are refused for it again
// (a value the symbol cannot be without), its entries are given in turn
// the stand-in's text of its key, a new encoder's and, of a value, the
// catalogue's samples. The
// elements are ordered the first identifier's last, then the longest
// first, of two alike the later.
class ListGivingWay {
public:
    using Entries = std::vector<std::pair<QString, QString>>;

    ListGivingWay(const Entries& entries, const BarcodeSettings* standIn, const BarcodeSettings* fresh)
        : entries(entries), standIn(standIn), fresh(fresh), made(SettingsOf(entries))
    {
        elements = SettingsText::ElementEntries(*made);
        std::erase_if(elements, [&](const std::vector<std::int64_t>& element) {
            return SettingsText::IdentifierEntry(*made, element) < 0;
        });
        std::vector<bool> inElement(entries.size(), false);
        for (const auto& element : elements) {
            for (const std::int64_t e : element) inElement[std::size_t(e)] = true;
        }
        for (std::size_t e = 0; e < entries.size(); ++e) {
            if (!inElement[e]) loose.push_back(std::int64_t(e));
        }
        first = FirstIdentifier();
        order.resize(elements.size());
        for (std::size_t e = 0; e < order.size(); ++e) order[e] = e;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const bool fa = OfFirst(elements[a]), fb = OfFirst(elements[b]);
            if (fa != fb) return fb;
            const qsizetype sa = Characters(elements[a]), sb = Characters(elements[b]);
            return sa != sb ? sa > sb : a > b;
        });
        placeOf.assign(entries.size(), -1);
        for (std::size_t o = 0; o < order.size(); ++o) {
            for (const std::int64_t e : elements[order[o]]) placeOf[std::size_t(e)] = std::int64_t(o);
        }
    }

    // The entries (places in the entries given) that go, none where no
    // choice ends the refusal.
    std::optional<std::set<std::size_t>> Gone()
    {
        ElementGiveWay::Search search;
        for (const std::size_t e : order) {
            search.elements.push_back(
                {Characters(elements[e]), 0, 0, OfFirst(elements[e]), OfFirst(elements[e]) && Valid(elements[e])});
        }
        MeasureDataBar(search);
        // Kinds by what the tool and the measure see of an element. In
        // DataBar what comes before and after an element changes how it is
        // encoded (the mode it begins in, whether its FNC1 is written), so
        // that there a kind is a run of such elements one after another:
        // any count of a run kept leaves the same symbol.
        const bool placed = InDataBar();
        std::vector<QString> named(elements.size());
        for (std::size_t o = 0; o < order.size(); ++o) {
            const ElementGiveWay::Element& element = search.elements[o];
            named[order[o]] = QStringLiteral("%1 %2 %3 %4 %5")
                                  .arg(KindOf(elements[order[o]]))
                                  .arg(element.share)
                                  .arg(element.shareAmongMany)
                                  .arg(int(element.ofFirst))
                                  .arg(int(element.validFirst));
        }
        std::vector<std::size_t> run(elements.size(), 0);
        for (std::size_t e = 1; e < elements.size(); ++e) run[e] = run[e - 1] + (named[e] != named[e - 1]);
        QHash<QString, std::size_t> kinds;
        for (std::size_t o = 0; o < order.size(); ++o) {
            QString kind = named[order[o]];
            if (placed) kind += QStringLiteral(" in %1").arg(run[order[o]]);
            if (!kinds.contains(kind)) kinds.insert(kind, std::size_t(kinds.size()) + 1);
            search.elements[o].kind = kinds.value(kind);
        }
        search.judge = [this](const std::vector<std::size_t>& gone) { return Trial(gone); };
        search.alone = [this](std::size_t kept) { return Alone(kept); };
        const ElementGiveWay::Found found = ElementGiveWay::Fewest(search);
        if (!found.gone) return std::nullopt;
        std::set<std::size_t> gone;
        for (const std::size_t o : *found.gone) {
            for (const std::int64_t e : elements[order[o]]) gone.insert(std::size_t(e));
        }
        return gone;
    }

private:
    static std::shared_ptr<BarcodeSettings> SettingsOf(const Entries& list)
    {
        auto settings = std::make_shared<BarcodeSettings>();
        for (const auto& [key, value] : list) settings->Add(key, value);
        return settings;
    }

    QString ValueOf(const std::vector<std::int64_t>& element, const char* key) const
    {
        QString value;
        for (const std::int64_t e : element) {
            if (SettingsText::SameKey(made->Key(e), QLatin1String(key))) value = made->Value(e);
        }
        return value;
    }
    QString IdentifierOf(const std::vector<std::int64_t>& element) const
    {
        return made->Value(SettingsText::IdentifierEntry(*made, element));
    }
    qsizetype Characters(const std::vector<std::int64_t>& element) const
    {
        qsizetype characters = 0;
        for (const std::int64_t e : element) {
            if (!SettingsText::SameKey(made->Key(e), QStringLiteral("Element Display Text")))
                characters += made->Value(e).size();
        }
        return characters;
    }
    // What the tool sees of an element but for its place: its identifier,
    // but one of the company's own (91-99), which no rule pairs with
    // another, and of its data the set of each character.
    QString KindOf(const std::vector<std::int64_t>& element) const
    {
        const QString identifier = IdentifierOf(element);
        QString kind = identifier.size() == 2 && identifier.startsWith(u'9') && identifier != QLatin1String("90")
                           ? QStringLiteral("9x")
                           : identifier;
        kind += u':';
        for (const QChar c : ValueOf(element, "Element Data Field")) {
            const char16_t u = c.unicode();
            kind += u >= '0' && u <= '9'                            ? u'0'
                    : u >= 'A' && u <= 'Z'                          ? u'A'
                    : u >= 'a' && u <= 'z'                          ? u'a'
                    : QStringView(u"*,-./").contains(c)             ? u'.'
                    : QStringView(u"!\"%&'()+:;<=>?_ ").contains(c) ? u'!'
                                                                    : c;
        }
        return kind;
    }
    bool OfFirst(const std::vector<std::int64_t>& element) const
    {
        return !first.isEmpty() && IdentifierOf(element) == first;
    }
    bool Valid(const std::vector<std::int64_t>& element) const
    {
        return !GS1ElementStringMessages::ElementStringFault(IdentifierOf(element),
                                                             ValueOf(element, "Element Data Field"));
    }
    bool HoldsValid(const QString& identifier)
    {
        if (const auto known = holdsValid.constFind(identifier); known != holdsValid.constEnd()) return *known;
        const bool holds = std::any_of(elements.begin(), elements.end(), [&](const std::vector<std::int64_t>& element) {
            return IdentifierOf(element) == identifier && Valid(element);
        });
        holdsValid.insert(identifier, holds);
        return holds;
    }

    // Sets aside the entry beside the list a trial's refusal names (from
    // holding the places of the trial's entries): left out the first time,
    // then given each text that may stand in for it in turn; false where
    // the refusal names none, or none is left to try.
    bool SetAside(const Judgement& judged, const std::vector<std::int64_t>& from)
    {
        if (judged.key.isEmpty() || ElementKeyName(judged.key)) return false;
        std::int64_t at = judged.index >= 0 && std::size_t(judged.index) < from.size() ? from[std::size_t(judged.index)]
                                                                                       : std::int64_t(-1);
        const auto untried = [&](std::int64_t e) {
            const QString& key = entries[std::size_t(e)].first;
            QStringList candidates;
            for (const BarcodeSettings* source : {standIn, fresh}) {
                if (source && source->HasKey(key)) candidates << LastValue(*source, key);
            }
            if (SettingsText::SameKey(key, QStringLiteral("Value"))) candidates << SampleValues(*made);
            QStringList texts;
            for (const QString& text : candidates) {
                if (text != entries[std::size_t(e)].second && !texts.contains(text)) texts << text;
            }
            return texts;
        };
        if (at >= 0 && !beside.contains(at)) {
            beside.insert(at);
            // Beside an editor's stand-in, an entry of a key it holds takes its
            // text at once, as closing stores it (the SSCC-18 editor's own
            // mark, which keeps its (00) first), not left out first.
            if (standIn && standIn->HasKey(entries[std::size_t(at)].first)) {
                if (QStringList texts = untried(at); !texts.isEmpty()) insteadOf.emplace(at, std::move(texts));
            }
            ++settled;
            return true;
        }
        // Refused again without it (none of its key left) or with what
        // stands in for it: the last of its key set aside takes the next text.
        if (at < 0) {
            for (const std::int64_t e : beside) {
                if (SettingsText::SameKey(entries[std::size_t(e)].first, judged.key)) at = e;
            }
            if (at < 0) return false;
        }
        auto texts = insteadOf.find(at);
        if (texts == insteadOf.end()) {
            texts = insteadOf.emplace(at, untried(at)).first;
        } else if (!texts->second.isEmpty()) {
            texts->second.removeFirst();
        }
        if (texts->second.isEmpty()) return false;
        ++settled;
        return true;
    }

    // The entries of the elements kept (each element's entries) with those
    // of no element but the ones beside the list set aside (left out, else
    // given the text standing in for them), in their order, each one's place
    // in the entries in from: the cost is that of the entries kept.
    std::shared_ptr<BarcodeSettings> Of(const std::vector<std::int64_t>& kept, std::vector<std::int64_t>& from) const
    {
        from = kept;
        for (const std::int64_t e : loose) {
            if (beside.empty() || !beside.contains(e) || StandingIn(e)) from.push_back(e);
        }
        std::sort(from.begin(), from.end());
        auto settings = std::make_shared<BarcodeSettings>();
        for (const std::int64_t e : from) {
            const QString* instead = StandingIn(e);
            settings->Add(entries[std::size_t(e)].first, instead ? *instead : entries[std::size_t(e)].second);
        }
        return settings;
    }
    // The text standing in for the entry at e set aside; none where it is
    // left out or kept.
    const QString* StandingIn(std::int64_t e) const
    {
        if (insteadOf.empty()) return nullptr;
        const auto texts = insteadOf.find(e);
        return texts == insteadOf.end() || texts->second.isEmpty() ? nullptr : &texts->second.front();
    }

    // The entries of the elements but those at the places (in the order).
    std::vector<std::int64_t> KeptEntries(const std::vector<std::size_t>& places) const
    {
        std::vector<bool> gone(order.size(), false);
        for (const std::size_t o : places) gone[o] = true;
        std::vector<std::int64_t> kept;
        for (std::size_t o = 0; o < order.size(); ++o) {
            if (!gone[o]) kept.insert(kept.end(), elements[order[o]].begin(), elements[order[o]].end());
        }
        return kept;
    }

    // The identifier the symbol takes first, as the tool says of a document
    // of one element: of the first, or of the first of another.
    QString FirstIdentifier()
    {
        for (std::size_t e = 0; e < elements.size(); ++e) {
            if (e > 0 && IdentifierOf(elements[e]) == IdentifierOf(elements.front())) continue;
            std::vector<std::int64_t> from;
            std::optional<Judgement> alone = Judged(Of(elements[e], from));
            while (alone && SetAside(*alone, from)) alone = Judged(Of(elements[e], from));
            if (alone && !alone->ofList && !alone->firstIdentifier.isEmpty()) return alone->firstIdentifier;
            if (e > 0) break;
        }
        return {};
    }

    // The tool's verdict of the entries without the elements at the places
    // (in the order): where an element left is refused for standing first,
    // the document's own first valid element of the identifier is put
    // before it (a stand-in's only where it holds none), and judged again.
    ElementGiveWay::Judged Trial(const std::vector<std::size_t>& places) { return TrialOf(KeptEntries(places)); }

    // The same of the element at the place alone. Elements of the same
    // entries, as many entries of no element before them, are judged alike
    // while the entries beside the list left out stay the same: judged once.
    ElementGiveWay::Judged Alone(std::size_t o)
    {
        const std::vector<std::int64_t>& element = elements[order[o]];
        QStringList key{QString::number(settled),
                        QString::number(std::lower_bound(loose.begin(), loose.end(), element.front()) - loose.begin())};
        for (const std::int64_t e : element) key << entries[std::size_t(e)].first << entries[std::size_t(e)].second;
        if (const auto known = aloneJudged.constFind(key); known != aloneJudged.constEnd()) {
            ElementGiveWay::Judged answer = *known;
            answer.element = o;
            return answer;
        }
        const ElementGiveWay::Judged answer = TrialOf(element);
        key[0] = QString::number(settled);
        aloneJudged.insert(key, answer);
        return answer;
    }

    // The verdict of the elements' entries kept.
    ElementGiveWay::Judged TrialOf(const std::vector<std::int64_t>& keptEntries)
    {
        using ElementGiveWay::Outcome;
        std::vector<std::int64_t> from;
        std::shared_ptr<BarcodeSettings> trial = Of(keptEntries, from);
        ElementGiveWay::Judged answer{Outcome::Refused, 0, 0};
        const BarcodeSettings none;
        for (std::size_t turn = 0; turn <= elements.size() + entries.size(); ++turn) {
            ++answer.judgements;
            const std::optional<Judgement> again = Judged(trial);
            if (!again) {
                answer.outcome = Outcome::Ended;
                return answer;
            }
            if (SetAside(*again, from)) {
                trial = Of(keptEntries, from);
                continue;
            }
            if (again->ofList) {
                answer.outcome = Outcome::TooLong;
                return answer;
            }
            if (!ElementKeyName(again->key) || again->index < 0 || again->index >= trial->Count()) return answer;
            const std::vector<std::int64_t> element = SettingsText::ElementEntriesWith(*trial, again->index);
            if (!again->firstIdentifier.isEmpty()) {
                SettingsText::PlacedEntries placed =
                    SettingsText::ElementPutBefore(*trial, element, again->firstIdentifier, none);
                for (const BarcodeSettings* source : {standIn, fresh}) {
                    if (placed.entries.empty() && source && !HoldsValid(again->firstIdentifier))
                        placed = SettingsText::ElementPutBefore(*trial, element, again->firstIdentifier, *source);
                }
                if (placed.entries.empty()) return answer;
                std::vector<std::int64_t> moved;
                // An element taken from the stand-in or a new encoder has no place of the document's.
                for (const std::int64_t p : placed.places) moved.push_back(p < 0 ? -1 : from[std::size_t(p)]);
                from = std::move(moved);
                trial = SettingsOf(placed.entries);
                continue;
            }
            const std::int64_t at = from[std::size_t(again->index)];
            if (at >= 0 && placeOf[std::size_t(at)] >= 0) {
                answer.outcome = Outcome::ElementRefused;
                answer.element = std::size_t(placeOf[std::size_t(at)]);
            }
            return answer;
        }
        return answer;
    }

    // DataBar's measure: the encoder's own widths of the elements a choice
    // leaves, and each element's share a lower bound on the half bits it
    // takes (LeastHalfBits), so that a choice is judged only where it fits.
    bool InDataBar() const { return !SymbologyName(*made).contains(QLatin1String("GS1-128"), Qt::CaseInsensitive); }

    void MeasureDataBar(ElementGiveWay::Search& search)
    {
        if (!InDataBar()) return;
        Entries rest;
        for (const auto& entry : entries) {
            if (!ElementKeyName(entry.first)) rest.push_back(entry);
        }
        try {
            // Measured beside the entries the layer takes apart from the elements.
            const auto beside = SettingsOf(rest);
            Entries taken;
            for (const std::int64_t i : BesideTaken(*beside)) taken.push_back(rest[std::size_t(i)]);
            const auto layer = LayerFor(SettingsOf(taken));
            measuring = layer->Barcode();
            encoder = dynamic_cast<DataBar::ExpandedEncoder*>(measuring.get());
        } catch (const Platform::RuntimeException&) {
            encoder = nullptr;
        }
        if (!encoder) return;
        for (const std::size_t e : order)
            strings.push_back(std::make_shared<GS1ElementString>(IdentifierOf(elements[e]),
                                                                 ValueOf(elements[e], "Element Data Field")));
        // The measure holds where the whole list is too long by it.
        if (Fits(std::vector<bool>(order.size(), false))) return;
        const std::vector<std::int64_t> shares = HalfBits(false), amongMany = HalfBits(true);
        std::int64_t lastFnc1 = 0;
        for (std::size_t o = 0; o < order.size(); ++o) {
            search.elements[o].share = shares[o];
            search.elements[o].shareAmongMany = amongMany[o];
            lastFnc1 = std::max(lastFnc1, lastFnc1Saved[o]);
        }
        // The compressed methods of a weight, with a date or not, hold two
        // or three elements.
        search.many = 4;
        // The linkage bit and the shortest method and length field; the
        // last element's FNC1 is not written.
        search.beside = 2 * 4 - lastFnc1;
        search.capacity = 2 * DataBar::kMaxSymbolBits;
        search.fits = [this](const std::vector<bool>& gone) { return Fits(gone); };
    }

    bool Fits(const std::vector<bool>& gone) const
    {
        std::vector<std::size_t> left;
        for (std::size_t o = 0; o < order.size(); ++o) {
            if (!gone[o]) left.push_back(o);
        }
        std::sort(left.begin(), left.end(), [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
        DataBar::ExpandedEncoding::Elements kept;
        for (const std::size_t o : left) kept.push_back(strings[o]);
        encoder->ElementStrings = std::move(kept);
        return encoder->InputTooShort() || encoder->ElementWidths().has_value();
    }

    // Each element's least half bits (by its place in the order): its
    // identifier and data in the general-purpose field, with the FNC1 that
    // ends an element of no predefined length. An element begins in the
    // numeric mode (an FNC1 ends the others), where no element of predefined
    // length before it could end in another: one after such an element
    // not first, or not of an even count of digits, may begin in the
    // alphanumeric mode (in ISO 646 too where it holds other characters). A
    // (01) of a GTIN takes 44 bits, 41 where a (01) of indicator 9 allows
    // the compressed methods; then its weight (3100-3109, 3200-3209) takes
    // 15, a date (11, 13, 15, 17) 24, a (392x) or (393x) the data that
    // follows its fields. Among four elements or more kept, only the
    // methods of a (392x) or (393x) are left: a (01) takes 44 bits, a
    // weight and a date what they take in the general-purpose field.
    std::vector<std::int64_t> HalfBits(bool amongMany)
    {
        using Metadata = Zephral::ApplicationIdentifierMetadata;
        const std::size_t count = elements.size();
        bool nine = false;
        for (const auto& element : elements) {
            const QString data = ValueOf(element, "Element Data Field");
            if (IdentifierOf(element) == QLatin1String("01") && (data.size() == 13 || data.size() == 14) &&
                data.startsWith(u'9'))
                nine = true;
        }
        // The modes each element may begin in, in the document's order.
        std::vector<int> modes(count, DataBar::kStartsNumeric);
        int after = DataBar::kStartsNumeric;
        for (std::size_t e = 0; e < count; ++e) {
            modes[e] = after;
            const QString identifier = IdentifierOf(elements[e]);
            if (Metadata::DataRequiresFNC1Delimiter(identifier)) continue;
            const QString text = identifier + ValueOf(elements[e], "Element Data Field");
            const bool digits = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            if (!digits) after |= DataBar::kStartsAlphanumeric | DataBar::kStartsIso646;
            if (e > 0 || text.size() % 2 != 0) after |= DataBar::kStartsAlphanumeric;
        }
        std::vector<std::int64_t> shares(count, 0);
        lastFnc1Saved.assign(count, 0);
        for (std::size_t o = 0; o < count; ++o) {
            const std::size_t e = order[o];
            const QString identifier = IdentifierOf(elements[e]);
            const QString data = ValueOf(elements[e], "Element Data Field");
            const bool variable = Metadata::DataRequiresFNC1Delimiter(identifier);
            const QString fnc1 = variable ? QString(QChar(0)) : QString();
            const auto least = [&](const QString& text) {
                const std::int64_t with = DataBar::LeastHalfBits(text + fnc1, modes[e]);
                if (variable)
                    lastFnc1Saved[o] = std::max(lastFnc1Saved[o], with - DataBar::LeastHalfBits(text, modes[e]));
                return with;
            };
            std::int64_t share = least(identifier + data);
            const bool digits = std::all_of(data.begin(), data.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            const bool weight = identifier.size() == 4 && (identifier.startsWith(QLatin1String("310")) ||
                                                           identifier.startsWith(QLatin1String("320")));
            const bool date = identifier == QLatin1String("11") || identifier == QLatin1String("13") ||
                              identifier == QLatin1String("15") || identifier == QLatin1String("17");
            const bool compressed = nine && !amongMany;
            if (identifier == QLatin1String("01") && (data.size() == 13 || data.size() == 14) && digits) {
                share = std::min<std::int64_t>(share, compressed ? 82 : 88);
            } else if (compressed && weight) {
                share = std::min<std::int64_t>(share, 30);
            } else if (compressed && date) {
                share = std::min<std::int64_t>(share, 48);
            } else if (nine && identifier.size() == 4 && identifier.startsWith(QLatin1String("392"))) {
                share = std::min(share, least(data));
            } else if (nine && identifier.size() == 4 && identifier.startsWith(QLatin1String("393"))) {
                share = std::min(share, least(data.mid(3)));
            }
            shares[o] = share;
        }
        return shares;
    }

    const Entries& entries;
    const BarcodeSettings* standIn;
    const BarcodeSettings* fresh;
    std::shared_ptr<BarcodeSettings> made;
    std::vector<std::vector<std::int64_t>> elements;
    std::vector<std::size_t> order;
    std::vector<std::int64_t> placeOf; // each entry's element, by its place in the order; -1 for none
    QHash<QString, bool> holdsValid;
    QString first;
    std::set<std::int64_t> beside;                 // the entries beside the list set aside in the trials
    std::map<std::int64_t, QStringList> insteadOf; // of those, the texts still to stand in for them, the first in force
    std::size_t settled = 0;                       // the times the entries set aside changed
    std::vector<std::int64_t> loose;               // the entries of no element, in order
    QHash<QStringList, ElementGiveWay::Judged> aloneJudged;
    std::shared_ptr<ZephralBarcodeGenerator> measuring;
    DataBar::ExpandedEncoder* encoder = nullptr;
    DataBar::ExpandedEncoding::Elements strings;
    std::vector<std::int64_t> lastFnc1Saved;
};

std::vector<Judgement> EveryRefusal(const std::shared_ptr<BarcodeSettings>& settings, const BarcodeSettings* standIn)
{
    std::vector<Judgement> refusals;
    Verdict verdict = Judge(settings);
    if (!verdict.judged) return refusals;
    // What a new encoder of the kind holds: the entry a refused one gives way to.
    std::shared_ptr<BarcodeSettings> fresh;
    try {
        if (auto generator = Zephral::BarcodeGenerator(KindOf(*settings))) {
            fresh = ArtisticLayer(generator).Settings();
        }
    } catch (const Platform::RuntimeException&) {
    }
    // The entries judged, each with its place in the settings given (-1 for
    // one put in its stead).
    std::vector<std::pair<QString, QString>> entries;
    std::vector<std::int64_t> places;
    for (std::int64_t i = 0; i < settings->Count(); ++i) {
        entries.emplace_back(settings->Key(i), settings->Value(i));
        places.push_back(i);
    }
    const auto settingsOf = [](const std::vector<std::pair<QString, QString>>& list) {
        auto made = std::make_shared<BarcodeSettings>();
        for (const auto& [key, value] : list) made->Add(key, value);
        return made;
    };
    // The entries with the one at i set aside: the stand-in's entry of its
    // key in its stead, else a new encoder's, else none. Left out, an entry
    // of a repeated block goes with its whole occurrence where the others
    // would otherwise be read with the next: an element's (its identifier
    // and data field are a pair) and a text object's text (which ends the
    // object); a text object's other entries go alone, the object keeping
    // the rest to be judged.
    // The keys of the entries set aside, with those that went with them.
    QSet<QString> setAsideKeys;
    // Sets aside each chosen entry (its place, and whether it is replaced
    // where it can be) at once: the blocks are those of the entries as they
    // stand, and go the last first so that the places before them stay.
    using Chosen = std::vector<std::pair<std::size_t, bool>>;
    // A trial's own copy is set aside in without noting its keys (noted false).
    const auto setAsideAll = [&](std::vector<std::pair<QString, QString>>& list, std::vector<std::int64_t>& at,
                                 const Chosen& chosen, bool noted = true) {
        std::shared_ptr<BarcodeSettings> made;
        std::optional<SettingsText::ElementIndex> elementsOf;
        std::vector<std::vector<std::int64_t>> objects; // each entry's text object, as TextObjectEntriesWith gives it
        std::set<std::size_t> gone;
        // A refused element gives way whole, to the stand-in's (else a new
        // encoder's) element of its identifier where that reads otherwise:
        // its entries by the place of the element's first.
        std::map<std::size_t, std::vector<std::pair<QString, QString>>> givenWay;
        for (const auto& [i, replace] : chosen) {
            const QString key = list[i].first;
            const bool element = ElementKey(key);
            if (!element && replace && standIn && standIn->HasKey(key)) {
                list[i].second = LastValue(*standIn, key);
                at[i] = -1;
                continue;
            }
            if (!element && replace && fresh && fresh->HasKey(key)) {
                list[i].second = LastValue(*fresh, key);
                at[i] = -1;
                continue;
            }
            if (!made) {
                made = settingsOf(list);
                objects = TextObjectsOf(*made);
                elementsOf.emplace(*made);
            }
            std::vector<std::int64_t> block;
            if (element) block = elementsOf->With(std::int64_t(i));
            if (!block.empty() && replace) {
                std::vector<std::pair<QString, QString>> instead;
                if (standIn) instead = elementsOf->GivingWay(block, *standIn);
                if (instead.empty() && fresh) instead = elementsOf->GivingWay(block, *fresh);
                if (!instead.empty()) givenWay[std::size_t(block.front())] = std::move(instead);
            }
            if (block.empty()) {
                block = objects[i];
                if (block.empty() || block.back() != std::int64_t(i)) block = {std::int64_t(i)};
            }
            for (const std::int64_t e : block) gone.insert(std::size_t(e));
        }
        std::vector<std::pair<QString, QString>> kept;
        std::vector<std::int64_t> keptAt;
        for (std::size_t e = 0; e < list.size(); ++e) {
            if (!gone.contains(e)) {
                kept.push_back(list[e]);
                keptAt.push_back(at[e]);
                continue;
            }
            if (noted) setAsideKeys.insert(list[e].first.toLower());
            if (const auto instead = givenWay.find(e); instead != givenWay.end()) {
                for (const auto& entry : instead->second) {
                    kept.push_back(entry);
                    keptAt.push_back(-1);
                }
            }
        }
        list = std::move(kept);
        at = std::move(keptAt);
    };
    const auto setAside = [&](std::vector<std::pair<QString, QString>>& list, std::vector<std::int64_t>& at,
                              std::size_t i, bool replace) {
        setAsideAll(list, at, Chosen{{i, replace}});
    };
    // An entry refused for what was put in a refused one's stead (its reason
    // names that one's key: a text size the stand-in's fitting overrides) is
    // not the settings' fault: it gives way unlisted.
    const auto forStandIn = [&](const Judgement& judged) {
        return std::any_of(judged.names.begin(), judged.names.end(), [&](const QString& key) {
            return key.compare(judged.key, Qt::CaseInsensitive) != 0 && setAsideKeys.contains(key.toLower());
        });
    };
    // Lists the entry at i refused so, unless it was put in a refused one's
    // stead (a new encoder's entry refused in its stead is left out) or
    // refused for what was; an entry of the settings is listed once.
    const auto list = [&](const Judgement& judged, std::size_t i) {
        const std::int64_t place = places[i];
        if (place >= 0 && !forStandIn(judged))
            refusals.push_back(
                Judgement{judged.message, entries[i].first, place, judged.names, false, {}, judged.firstIdentifier});
        setAsideKeys.insert(entries[i].first.toLower());
        return place >= 0;
    };
    // Put in a refused value's stead where what stands in for it is refused
    // too (a new editor's empty value), each in turn, so that the other
    // entries are judged with a value that draws.
    QStringList samples;
    bool samplesFound = false;
    // At most one judgement for each entry set aside, for each put in a
    // refused one's stead, and for each sample value.
    std::size_t steps = 2 * entries.size() + 2 + 3 + PlainSamples().size();
    // The elements refused alone, whatever the words (their syntax, an
    // identifier the symbol does not take), judged once, each alone: the
    // first named sets every one of them aside at once, each listed with
    // its words, in the order of the settings. Each element is judged with
    // the entries of no element, less those a trial refuses: such an entry
    // is set aside in the trials' own copy as the settings' would be (its
    // stand-in, else left out), and every element judged with what is left,
    // so that an element is refused alone for itself, whatever is refused
    // beside it; the entries refused so are listed on their own. Elements
    // of the same entries with as many entries of no element before them
    // are judged once.
    bool aloneJudged = false;
    // Whether the settings' elements were replaced by some that draw, their
    // list refused with no element to give way.
    bool elementsStoodIn = false;
    const auto refusedAlone = [&]() {
        std::vector<std::pair<std::size_t, Judgement>> refused;
        const auto made = settingsOf(entries);
        std::vector<std::vector<std::int64_t>> elements = SettingsText::ElementEntries(*made);
        std::erase_if(elements, [&](const std::vector<std::int64_t>& element) {
            return SettingsText::IdentifierEntry(*made, element) < 0;
        });
        std::vector<bool> inElement(entries.size(), false);
        for (const auto& element : elements) {
            for (const std::int64_t e : element) inElement[std::size_t(e)] = true;
        }
        // The trials' entries, each one's place in the entries (-1 for one
        // put in a refused one's stead); the elements' are never set aside.
        std::vector<std::pair<QString, QString>> trial = entries;
        std::vector<std::int64_t> trialAt(entries.size());
        for (std::size_t e = 0; e < entries.size(); ++e) trialAt[e] = std::int64_t(e);
        for (bool judgedAgain = true; judgedAgain;) {
            judgedAgain = false;
            refused.clear();
            std::vector<std::size_t> besides; // the trial's entries of no element, which every element is judged with
            std::vector<std::int64_t> inTrial(entries.size(), -1); // each element entry's place in the trial
            for (std::size_t t = 0; t < trial.size(); ++t) {
                if (trialAt[t] >= 0 && inElement[std::size_t(trialAt[t])]) {
                    inTrial[std::size_t(trialAt[t])] = std::int64_t(t);
                } else {
                    besides.push_back(t);
                }
            }
            // By the element's entries and the entries before it: the
            // refusal, and the place of the entry it names among the element's.
            QHash<QStringList, std::optional<std::pair<std::size_t, Judgement>>> known;
            for (const auto& element : elements) {
                const auto first = std::size_t(inTrial[std::size_t(element.front())]);
                QStringList key{
                    QString::number(std::lower_bound(besides.begin(), besides.end(), first) - besides.begin())};
                for (const std::int64_t e : element)
                    key << entries[std::size_t(e)].first << entries[std::size_t(e)].second;
                auto at = known.find(key);
                if (at == known.end()) {
                    std::vector<std::size_t> judgedOf = besides;
                    for (const std::int64_t e : element) judgedOf.push_back(std::size_t(inTrial[std::size_t(e)]));
                    std::sort(judgedOf.begin(), judgedOf.end());
                    std::vector<std::pair<QString, QString>> alone;
                    for (const std::size_t t : judgedOf) alone.push_back(trial[t]);
                    const Verdict aloneVerdict = Judge(settingsOf(alone));
                    const std::optional<Judgement>& refusal = aloneVerdict.judged;
                    // The trial's entry of no element the verdict names, but
                    // an element's entry outside every element (one without
                    // an identifier), which is judged with its neighbours.
                    const auto outside = [&](std::int64_t index) -> std::optional<std::size_t> {
                        if (index < 0 || std::size_t(index) >= judgedOf.size()) return std::nullopt;
                        const std::size_t t = judgedOf[std::size_t(index)];
                        if (!std::binary_search(besides.begin(), besides.end(), t) || ElementKey(trial[t].first))
                            return std::nullopt;
                        return t;
                    };
                    Chosen beside;
                    for (const Judgement& entry : aloneVerdict.artwork) {
                        if (const auto t = outside(entry.index)) beside.emplace_back(*t, false);
                    }
                    if (beside.empty() && refusal && !refusal->ofList && refusal->firstIdentifier.isEmpty()) {
                        if (const auto t = outside(refusal->index)) beside.emplace_back(*t, false);
                    }
                    if (!beside.empty()) {
                        for (auto& [t, replace] : beside) {
                            const std::int64_t e = trialAt[t];
                            replace = e >= 0 && places[std::size_t(e)] >= 0;
                        }
                        auto setAside = trial;
                        auto setAsideAt = trialAt;
                        setAsideAll(setAside, setAsideAt, beside, false);
                        // Only where every element's entries stay.
                        std::size_t kept = 0;
                        for (const std::int64_t e : setAsideAt) kept += e >= 0 && inElement[std::size_t(e)];
                        if (kept == std::size_t(std::count(inElement.begin(), inElement.end(), true))) {
                            trial = std::move(setAside);
                            trialAt = std::move(setAsideAt);
                            judgedAgain = true;
                            break;
                        }
                    }
                    std::optional<std::pair<std::size_t, Judgement>> named;
                    if (refusal && !refusal->ofList && refusal->firstIdentifier.isEmpty() && refusal->index >= 0 &&
                        std::size_t(refusal->index) < judgedOf.size()) {
                        const std::int64_t t = trialAt[judgedOf[std::size_t(refusal->index)]];
                        const auto in = std::find(element.begin(), element.end(), t);
                        if (in != element.end()) named.emplace(std::size_t(in - element.begin()), *refusal);
                    }
                    at = known.insert(key, named);
                }
                if (!*at) continue;
                Judgement refusal = (*at)->second;
                const std::size_t i = std::size_t(element[(*at)->first]);
                refusal.index = std::int64_t(i);
                refused.emplace_back(i, std::move(refusal));
            }
        }
        return refused;
    };
    std::optional<Judgement>& judged = verdict.judged;
    while (judged && !judged->key.isEmpty() && steps-- > 0) {
        if (!verdict.artwork.empty()) {
            // The artwork judges each of its entries alone: every one it
            // refuses is listed and set aside at once, in the order a
            // judgement at a time would name them.
            Chosen refused;
            for (const Judgement& entry : verdict.artwork)
                refused.emplace_back(std::size_t(entry.index), list(entry, std::size_t(entry.index)));
            setAsideAll(entries, places, refused);
            verdict = Judge(settingsOf(entries));
            continue;
        }
        if (judged->ofList) {
            // The element strings as a whole are refused (their length): the
            // elements ListGivingWay chooses go with it, listed as its entries.
            const std::optional<std::set<std::size_t>> found = ListGivingWay(entries, standIn, fresh.get()).Gone();
            const bool ended = found.has_value();
            const std::set<std::size_t> gone = found.value_or(std::set<std::size_t>{});
            Judgement listed{judged->message, judged->key, -1, judged->names, true};
            if (!ended) {
                // Not of their length (too few, none): where an element was set
                // aside it is refused for that, not the settings' fault.
                const bool elementSetAside = std::any_of(setAsideKeys.begin(), setAsideKeys.end(),
                                                         [](const QString& key) { return ElementKeyName(key); });
                if (!elementSetAside && !elementsStoodIn) refusals.push_back(listed);
                // The entries beside the elements are judged still, with
                // elements that draw in the stead of the list (a coupon's
                // value is refused though no element of it stands); what is
                // refused of those put in is not listed.
                if (elementsStoodIn) break;
                elementsStoodIn = true;
                const std::vector<std::vector<std::pair<QString, QString>>> samples =
                    SampleElements(*settings, standIn, fresh.get());
                if (samples.empty()) break;
                std::vector<std::pair<QString, QString>> kept;
                std::vector<std::int64_t> keptPlaces;
                for (std::size_t e = 0; e < entries.size(); ++e) {
                    if (ElementKeyName(entries[e].first)) continue;
                    kept.push_back(std::move(entries[e]));
                    keptPlaces.push_back(places[e]);
                }
                // The first sample of whose entries the encoder refuses none,
                // else the last tried.
                for (const std::vector<std::pair<QString, QString>>& sample : samples) {
                    entries = kept;
                    places = keptPlaces;
                    for (const auto& entry : sample) {
                        entries.push_back(entry);
                        places.push_back(-1);
                    }
                    verdict = Judge(settingsOf(entries));
                    const std::optional<Judgement>& put = verdict.judged;
                    // The settings' own entries hold no element any more.
                    if (samples.size() == 1 || !put || (!put->ofList && !ElementKeyName(put->key))) break;
                }
                continue;
            }
            if (elementsStoodIn) {
                // The list put in is refused beside what the settings hold: none of it is theirs.
                break;
            }
            for (const std::size_t e : gone) {
                if (places[e] >= 0) listed.entries.push_back(places[e]);
            }
            refusals.push_back(std::move(listed));
            std::vector<std::pair<QString, QString>> kept;
            std::vector<std::int64_t> keptPlaces;
            for (std::size_t e = 0; e < entries.size(); ++e) {
                if (gone.contains(e)) {
                    setAsideKeys.insert(entries[e].first.toLower());
                    continue;
                }
                kept.push_back(std::move(entries[e]));
                keptPlaces.push_back(places[e]);
            }
            entries = std::move(kept);
            places = std::move(keptPlaces);
            verdict = Judge(settingsOf(entries));
            continue;
        }
        // The occurrence at fault: named by the check (an element's), else of
        // a key written more than once, the one whose setting aside ends this
        // judgement (else the last).
        if (verdict.named && judged->index >= 0 && std::size_t(judged->index) < entries.size()) {
            if (!judged->firstIdentifier.isEmpty()) {
                // Refused for standing first: an element of the identifier
                // goes before it, the settings' own else a new encoder's.
                const auto made = settingsOf(entries);
                const std::vector<std::int64_t> element =
                    SettingsText::ElementEntriesWith(*made, std::int64_t(judged->index));
                SettingsText::PlacedEntries placed;
                for (const BarcodeSettings* source : {standIn, static_cast<const BarcodeSettings*>(fresh.get())}) {
                    if (placed.entries.empty() && source)
                        placed = SettingsText::ElementPutBefore(*made, element, judged->firstIdentifier, *source);
                }
                if (!placed.entries.empty()) {
                    list(*judged, std::size_t(judged->index));
                    std::vector<std::int64_t> at;
                    for (const std::int64_t p : placed.places) at.push_back(p < 0 ? -1 : places[std::size_t(p)]);
                    entries = std::move(placed.entries);
                    places = std::move(at);
                    verdict = Judge(settingsOf(entries));
                    continue;
                }
            }
            if (!aloneJudged && judged->firstIdentifier.isEmpty() &&
                ElementKey(entries[std::size_t(judged->index)].first)) {
                aloneJudged = true;
                const std::vector<std::int64_t> named =
                    SettingsText::ElementEntriesWith(*settingsOf(entries), judged->index);
                const auto refused = refusedAlone();
                if (std::any_of(refused.begin(), refused.end(), [&](const auto& one) {
                        return std::find(named.begin(), named.end(), std::int64_t(one.first)) != named.end();
                    })) {
                    // The one named first, in the words of the whole list's
                    // judgement, then the others in their order.
                    Chosen chosen{{std::size_t(judged->index), list(*judged, std::size_t(judged->index))}};
                    for (const auto& [i, refusal] : refused) {
                        if (std::find(named.begin(), named.end(), std::int64_t(i)) == named.end())
                            chosen.emplace_back(i, list(refusal, i));
                    }
                    setAsideAll(entries, places, chosen);
                    verdict = Judge(settingsOf(entries));
                    continue;
                }
            }
            const bool replace = list(*judged, std::size_t(judged->index));
            setAside(entries, places, std::size_t(judged->index), replace);
            verdict = Judge(settingsOf(entries));
            continue;
        }
        std::vector<std::size_t> occurrences;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].first.compare(judged->key, Qt::CaseInsensitive) == 0) occurrences.push_back(i);
        }
        if (occurrences.empty()) {
            // The key never written (a value the settings leave out) is
            // refused so; one whose entries were set aside is listed already,
            // what gave way to it refused in its turn.
            if (!setAsideKeys.contains(judged->key.toLower()) && !elementsStoodIn) {
                refusals.push_back(Judgement{judged->message, judged->key, -1, judged->names});
            }
            break;
        }
        std::size_t at = occurrences.back();
        if (occurrences.size() > 1) {
            for (auto o = occurrences.rbegin(); o != occurrences.rend(); ++o) {
                auto trial = entries;
                auto trialPlaces = places;
                setAside(trial, trialPlaces, *o, false);
                const auto again = Judged(settingsOf(trial));
                if (!again || again->key.compare(judged->key, Qt::CaseInsensitive) != 0 ||
                    again->message != judged->message) {
                    at = *o;
                    break;
                }
            }
        }
        if (places[at] < 0 && entries[at].first.compare(QStringLiteral("Value"), Qt::CaseInsensitive) == 0) {
            if (!samplesFound) {
                samples = SampleValues(*settings);
                samplesFound = true;
            }
            samples.removeAll(entries[at].second);
            if (!samples.isEmpty()) {
                entries[at].second = samples.takeFirst();
                verdict = Judge(settingsOf(entries));
                continue;
            }
        }
        const bool replace = list(*judged, at);
        setAside(entries, places, at, replace);
        verdict = Judge(settingsOf(entries));
    }
    if (judged && judged->key.isEmpty() && !elementsStoodIn)
        refusals.push_back(Judgement{judged->message, {}, -1, judged->names});
    return refusals;
}

// Every key and value of the settings, in order.
QStringList EntriesOf(const BarcodeSettings& settings)
{
    QStringList entries;
    entries.reserve(2 * settings.Count());
    for (std::int64_t i = 0; i < settings.Count(); ++i) entries << settings.Key(i) << settings.Value(i);
    return entries;
}

// The last refusals found on this thread, by what they were judged of: the
// settings and the stand-in entry for entry, the faces installed and the
// encoder classes registered, on which alone the judgement depends (an
// editor asks again of the same document within one change).
struct Memo {
    QStringList settings;
    std::optional<QStringList> standIn;
    QList<ZephralFont::Ptr> faces;
    std::uint64_t registrations = 0;
    std::vector<Judgement> refusals;
};

} // namespace

std::vector<Judgement> Refusals(const std::shared_ptr<BarcodeSettings>& settings, const BarcodeSettings* standIn)
{
    if (!settings) return {};
    thread_local std::optional<Memo> memo;
    QStringList text = EntriesOf(*settings);
    std::optional<QStringList> standInText;
    if (standIn) standInText = EntriesOf(*standIn);
    QList<ZephralFont::Ptr> faces = ZephralFont::Fonts();
    const std::uint64_t registrations = Zephral::Registrations();
    if (memo && memo->settings == text && memo->standIn == standInText && memo->faces == faces &&
        memo->registrations == registrations) {
        return memo->refusals;
    }
    std::vector<Judgement> refusals = EveryRefusal(settings, standIn);
    memo = Memo{std::move(text), std::move(standInText), std::move(faces), registrations, refusals};
    return refusals;
}

bool EmptyValueRefused(const std::shared_ptr<BarcodeSettings>& settings)
{
    return settings && LastValue(*settings, QStringLiteral("Value")).isEmpty() && Judged(settings).has_value();
}

bool WritesNothing(const std::shared_ptr<ArtisticLayer>& layer)
{
    const auto barcode = layer ? layer->GetBarcode() : nullptr;
    const std::optional<QString> value = barcode ? barcode->WrittenEntry(QStringLiteral("Value")) : std::nullopt;
    return value && value->isEmpty() && EmptyValueRefused(layer->Settings());
}

std::optional<QString> Refusal(const std::shared_ptr<BarcodeSettings>& settings)
{
    const auto judged = Judged(settings);
    if (!judged) return std::nullopt;
    return judged->message;
}

} // namespace DocumentVerdict
