#pragma once
// Which elements of a list too long for its symbol give way: the fewest
// whose going leaves a document the tool draws; those refused alone among
// them; of as many, the fewest of the identifier the symbol takes first
// (never every valid one of it where the list holds one), then the most
// characters; never the whole list. The search knows the elements by a few
// numbers and asks the document's side two questions: whether what a choice
// leaves fits the symbol (measured without drawing, where it can be) and
// what the tool says of it.

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ElementGiveWay {

// An element, at its place in the order of preference: of two choices as
// good the one going by earlier places is taken.
struct Element {
    qsizetype characters = 0;        // its identifier's and data field's
    std::int64_t share = 0;          // a lower bound on what it takes of the capacity, where the capacity is known
    std::int64_t shareAmongMany = 0; // the same where a choice keeps Search::many elements or more
    bool ofFirst = false;            // of the identifier the symbol takes first
    bool validFirst = false;         // of it and valid
    // Elements of one kind are alike to the tool wherever they stand (an
    // identifier of no rule of its own, data of the same sets of
    // characters one after another, in a symbol whose judgement of them
    // does not depend on their places): a choice of a count of them is
    // tried once, keeping the latest places. Where no kind is given (every
    // kind 0) each element is a kind of its own.
    std::size_t kind = 0;
};

enum class Outcome {
    Ended,          // the tool draws what the choice leaves
    TooLong,        // still too long
    ElementRefused, // an element left is refused alone: it goes with every choice
    Refused,        // refused otherwise
};

struct Judged {
    Outcome outcome = Outcome::Refused;
    std::size_t element = 0;    // the element refused alone
    std::size_t judgements = 1; // what the answer cost
};

struct Search {
    std::vector<Element> elements;
    // The capacity in shares, where the shares bound the measure: a choice
    // whose elements left take more, with `beside` more, is too long
    // unjudged. Without one the list's measure is its characters, and the
    // most a list keeps is learned from the choices judged too long.
    std::optional<std::int64_t> capacity;
    std::int64_t beside = 0;
    // From how many elements kept shareAmongMany bounds them (a symbol's
    // compact forms of a few elements no longer apply); 0 for never.
    std::size_t many = 0;
    // Whether what leaving out the elements (gone, by place) leaves fits the
    // symbol, measured without drawing; none where there is no such measure.
    std::function<bool(const std::vector<bool>& gone)> fits;
    // The tool's judgement of the list less the elements at the places.
    std::function<Judged(const std::vector<std::size_t>& gone)> judge;
    // The same of the element at the place alone, at the cost of that
    // element; none to ask judge of every other place gone.
    std::function<Judged(std::size_t kept)> alone;
};

struct Found {
    std::optional<std::vector<std::size_t>> gone; // by place, in order; none where no choice ends the refusal
};

// The most judgements and measures the search for the fewest asks for: far
// past what a list the symbol can hold comes to, so that a refusal no choice
// ends is not searched for ever. Where the search stops there, or ends
// without a choice, the greedy choice is taken: every element refused alone
// (each judged alone once), then the most preferred of the others (the
// earliest places) until the tool draws the rest, and where nothing so
// left draws, the latest element the tool draws alone. The greedy choice
// asks for a judgement of each element alone, a few to halve the count
// given way and one for each element after that count.
inline constexpr std::size_t kGuard = 4096;

// The elements that give way. Of them, each set aside for a refusal beside
// the others is tried back once the choice is made (one judgement each),
// and kept where the rest still draws: the element it was refused beside
// may have gone since.
Found Fewest(const Search& search);

} // namespace ElementGiveWay
