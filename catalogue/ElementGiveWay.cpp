#include "catalogue/ElementGiveWay.h"

#include <algorithm>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <unordered_set>

namespace ElementGiveWay {

namespace {

constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max() / 4;

// The least sum of r values of a group's places before each place: At(q, r)
// over the places before q, kNone where the group has fewer than r there.
class LeastSums {
public:
    LeastSums(const std::vector<std::int64_t>& values, const std::vector<bool>& member, std::size_t most)
        : width(most + 1), sums((values.size() + 1) * width, kNone)
    {
        std::vector<std::int64_t> smallest; // the most least values so far, in order
        for (std::size_t q = 0;; ++q) {
            std::int64_t sum = 0;
            sums[q * width] = 0;
            for (std::size_t r = 0; r < smallest.size(); ++r) sums[q * width + r + 1] = sum += smallest[r];
            if (q == values.size()) break;
            if (!member[q]) continue;
            smallest.insert(std::upper_bound(smallest.begin(), smallest.end(), values[q]), values[q]);
            if (smallest.size() > most) smallest.pop_back();
        }
    }
    std::int64_t At(std::size_t q, std::size_t r) const { return r < width ? sums[q * width + r] : kNone; }

private:
    std::size_t width;
    std::vector<std::int64_t> sums;
};

// One search: the elements refused alone go with every choice; the others
// are kept by choices of each count, most first.
class Searcher {
public:
    explicit Searcher(const Search& search) : search(search), count(search.elements.size()), must(count, false)
    {
        const bool kinds = std::any_of(search.elements.begin(), search.elements.end(),
                                       [](const Element& element) { return element.kind != 0; });
        for (std::size_t o = 0; o < count; ++o) kindOf.push_back(kinds ? search.elements[o].kind : o);
        for (const Element& element : search.elements) {
            characters.push_back(element.characters);
            shares.push_back(element.share);
            sharesAmongMany.push_back(search.many > 0 ? element.shareAmongMany : element.share);
        }
    }

    // The fewest, else (the guard reached, or no choice found) the greedy
    // choice. Elements of one kind are tried at one order of their places;
    // where there are such, the greedy choice is kept where it gives way
    // fewer than the choice found, each with its elements tried back.
    Found Run()
    {
        if (!Fewest() || !found) return Found{Greedy()};
        std::vector<bool> gone(count, false);
        for (const std::size_t o : *found) gone[o] = true;
        TriedBack(gone, must);
        std::vector<std::size_t> places;
        for (std::size_t o = 0; o < count; ++o) {
            if (gone[o]) places.push_back(o);
        }
        std::vector<std::size_t> kinds = kindOf;
        std::sort(kinds.begin(), kinds.end());
        if (std::adjacent_find(kinds.begin(), kinds.end()) != kinds.end()) {
            if (auto greedy = Greedy(); greedy && greedy->size() < places.size()) return Found{std::move(greedy)};
        }
        return Found{std::move(places)};
    }

private:
    // One node of a class's search, the places from `undecided` on decided.
    struct Node {
        std::size_t undecided = 0;
        std::size_t keptFirsts = 0, keptOthers = 0;
        std::int64_t characters = 0, shares = 0;
        bool holdsValid = false;
        std::int64_t parent = -1;
        std::int64_t keptPlace = -1; // the place this node kept, -1 where it left one out
        std::uint32_t kept = 0;      // the kinds kept, as their multiset's number (Kinds)
    };

    // Multisets of kinds, each numbered once, so that two nodes keeping the
    // same kinds hold the same number: 0 the empty one.
    class Kinds {
    public:
        Kinds() { sets.push_back(&numbers.emplace(std::vector<std::size_t>{}, 0).first->first); }
        std::uint32_t With(std::uint32_t set, std::size_t kind)
        {
            const auto step = steps.find({set, kind});
            if (step != steps.end()) return step->second;
            std::vector<std::size_t> with = *sets[set];
            with.insert(std::upper_bound(with.begin(), with.end(), kind), kind);
            auto known = numbers.find(with);
            if (known == numbers.end()) {
                known = numbers.emplace(std::move(with), std::uint32_t(sets.size())).first;
                sets.push_back(&known->first);
            }
            steps.emplace(std::pair{set, kind}, known->second);
            return known->second;
        }

    private:
        // Each multiset held once, as its number's key; sets points at them.
        std::map<std::vector<std::size_t>, std::uint32_t> numbers;
        std::vector<const std::vector<std::size_t>*> sets;
        std::map<std::pair<std::uint32_t, std::size_t>, std::uint32_t> steps;
    };

    // The search for the fewest; false where the guard stops it.
    bool Fewest()
    {
        for (;;) {
            restart = false;
            Free();
            const std::size_t most = freeFirsts + freeOthers - (std::count(must.begin(), must.end(), true) ? 0 : 1);
            const std::size_t high = std::min(most, search.capacity ? MostByShares(most) : MostByCharacters(most));
            if (restart) continue;
            if (Spent()) return false;
            for (std::size_t kept = high; kept >= 1 && !found && !restart; --kept) {
                if (!KeepOf(kept)) return false;
            }
            if (!restart) return true;
        }
    }

    // The greedy choice: the elements refused alone, then the others by
    // their places (the most preferred to go first) until the tool draws
    // the rest: the count given way halved over while what is left is too
    // long (as measured, where there is a measure), then one more at a time,
    // an element a choice is refused for going with it. Never every element:
    // where nothing so left draws, the latest element drawn alone stays.
    std::optional<std::vector<std::size_t>> Greedy()
    {
        std::vector<bool> refusedAlone(count, false), drawsAlone(count, false);
        std::vector<std::size_t> others;
        for (std::size_t o = 0; o < count; ++o) {
            if (!search.alone) {
                others.clear();
                for (std::size_t p = 0; p < count; ++p) {
                    if (p != o) others.push_back(p);
                }
            }
            const Judged alone = search.alone ? search.alone(o) : search.judge(others);
            refusedAlone[o] = alone.outcome == Outcome::ElementRefused && alone.element == o;
            drawsAlone[o] = alone.outcome == Outcome::Ended;
        }
        std::vector<std::size_t> free;
        for (std::size_t o = 0; o < count; ++o) {
            if (!refusedAlone[o]) free.push_back(o);
        }
        std::vector<bool> extra(count, false); // refused in a choice, going with the later ones
        const auto goneOf = [&](std::size_t given) {
            std::vector<bool> gone(refusedAlone);
            for (std::size_t i = 0; i < given; ++i) gone[free[i]] = true;
            for (std::size_t o = 0; o < count; ++o) gone[o] = gone[o] || extra[o];
            return gone;
        };
        const auto placesOf = [&](const std::vector<bool>& gone) {
            std::vector<std::size_t> places;
            for (std::size_t o = 0; o < count; ++o) {
                if (gone[o]) places.push_back(o);
            }
            return places;
        };
        const auto judge = [&](const std::vector<bool>& gone) {
            if (search.fits && !search.fits(gone)) return Judged{Outcome::TooLong, 0, 0};
            return search.judge(placesOf(gone));
        };
        if (!free.empty()) {
            std::size_t low = 0, high = free.size() - 1;
            while (low < high) {
                const std::size_t middle = (low + high) / 2;
                if (judge(goneOf(middle)).outcome == Outcome::TooLong) {
                    low = middle + 1;
                } else {
                    high = middle;
                }
            }
            for (std::size_t given = low; given < free.size();) {
                const std::vector<bool> gone = goneOf(given);
                if (std::count(gone.begin(), gone.end(), true) == std::ptrdiff_t(count)) break;
                const Judged answer = judge(gone);
                if (answer.outcome == Outcome::Ended) {
                    std::vector<bool> left = gone;
                    TriedBack(left, extra);
                    return placesOf(left);
                }
                if (answer.outcome == Outcome::ElementRefused && answer.element < count && !gone[answer.element]) {
                    extra[answer.element] = true;
                    continue;
                }
                ++given;
            }
        }
        for (std::size_t o = count; o-- > 0;) {
            if (!drawsAlone[o]) continue;
            std::vector<bool> gone(count, true);
            gone[o] = false;
            return placesOf(gone);
        }
        return std::nullopt;
    }

    // Each element set aside for a refusal beside the others (tried, the
    // latest place first) put back where the rest still draws with it: the
    // element it was refused beside may have gone since. One judgement each.
    void TriedBack(std::vector<bool>& gone, const std::vector<bool>& tried) const
    {
        for (std::size_t o = count; o-- > 0;) {
            if (!gone[o] || !tried[o]) continue;
            gone[o] = false;
            std::vector<std::size_t> places;
            for (std::size_t p = 0; p < count; ++p) {
                if (gone[p]) places.push_back(p);
            }
            if ((search.fits && !search.fits(gone)) || search.judge(places).outcome != Outcome::Ended) gone[o] = true;
        }
    }

    void Free()
    {
        freeFirsts = freeOthers = validFirsts = 0;
        firsts.assign(count, false);
        others.assign(count, false);
        valid.assign(count, false);
        for (std::size_t o = 0; o < count; ++o) {
            if (must[o]) continue;
            const Element& element = search.elements[o];
            (element.ofFirst ? firsts : others)[o] = true;
            (element.ofFirst ? freeFirsts : freeOthers) += 1;
            valid[o] = element.validFirst;
            validFirsts += element.validFirst;
        }
    }

    bool Spent() const { return spent > kGuard; }

    // The most elements a choice keeps by the shares' bound: the least
    // shares of as many, among many by their own bound.
    std::size_t MostByShares(std::size_t most) const
    {
        const auto within = [&](const std::vector<std::int64_t>& bound, std::size_t from, std::size_t upTo) {
            std::vector<std::int64_t> free;
            for (std::size_t o = 0; o < count; ++o) {
                if (!must[o]) free.push_back(bound[o]);
            }
            std::sort(free.begin(), free.end());
            std::int64_t taken = search.beside;
            std::size_t kept = 0;
            while (kept < std::min(upTo, free.size()) && taken + free[kept] <= *search.capacity) taken += free[kept++];
            return kept >= from ? kept : 0;
        };
        const std::size_t many = search.many > 0 ? search.many : count + 1;
        const std::size_t amongMany = within(sharesAmongMany, many, most);
        return amongMany > 0 ? amongMany : within(shares, 0, std::min(most, many - 1));
    }

    // The most elements a choice keeps by their characters, found by
    // halving: the fewest characters of a count (the latest places of as
    // few) are judged, too long saying every choice keeping as many is.
    std::size_t MostByCharacters(std::size_t most)
    {
        std::vector<std::size_t> free;
        for (std::size_t o = count; o-- > 0;) {
            if (!must[o]) free.push_back(o);
        }
        std::stable_sort(free.begin(), free.end(),
                         [&](std::size_t a, std::size_t b) { return characters[a] < characters[b]; });
        std::size_t low = 0, high = most;
        while (low < high && !restart && !Spent()) {
            const std::size_t mid = (low + high + 1) / 2;
            std::vector<bool> gone(count, true);
            std::int64_t kept = 0;
            for (std::size_t i = 0; i < mid; ++i) {
                gone[free[i]] = false;
                kept += characters[free[i]];
            }
            if (kept < keptTooLong && Judge(gone, kept) != Outcome::TooLong) {
                low = mid;
            } else {
                high = mid - 1;
            }
        }
        return low;
    }

    // The choices keeping as many elements, by the fewest of the first
    // identifier's going; false where the guard stops them.
    bool KeepOf(std::size_t kept)
    {
        for (std::size_t firstsKept = std::min(kept, freeFirsts) + 1; firstsKept-- > 0 && !found && !restart;) {
            if (kept - firstsKept > freeOthers) break;
            if (validFirsts > 0 && firstsKept == 0) break;
            if (!KeepOf(firstsKept, kept - firstsKept)) return false;
        }
        return true;
    }

    // The choices keeping these many of the first identifier's elements and
    // of the others, the fewest characters kept first (best first over the
    // places from the last, a node's bound the least characters and shares
    // its choices can keep); false where the guard stops them.
    bool KeepOf(std::size_t keepFirsts, std::size_t keepOthers)
    {
        const std::size_t most = std::max(keepFirsts, keepOthers);
        const LeastSums firstCharacters(characters, firsts, most), otherCharacters(characters, others, most);
        const std::vector<std::int64_t>& bound =
            search.many > 0 && keepFirsts + keepOthers >= search.many ? sharesAmongMany : shares;
        const LeastSums firstShares(bound, firsts, most), otherShares(bound, others, most);
        std::vector<std::size_t> validBefore(count + 1, 0);
        for (std::size_t o = 0; o < count; ++o) validBefore[o + 1] = validBefore[o] + valid[o];
        std::vector<Node> nodes;
        Kinds kinds;
        std::unordered_set<std::uint64_t> seen; // a node's place and the number of the kinds it kept
        // By the least characters kept, then the latest node.
        using Entry = std::pair<std::int64_t, std::int64_t>;
        const auto later = [](const Entry& a, const Entry& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        };
        std::priority_queue<Entry, std::vector<Entry>, decltype(later)> open(later);
        const auto push = [&](const Node& node) {
            const std::size_t firstsLeft = keepFirsts - node.keptFirsts, othersLeft = keepOthers - node.keptOthers;
            const std::size_t q = node.undecided;
            const std::int64_t fewest =
                node.characters + firstCharacters.At(q, firstsLeft) + otherCharacters.At(q, othersLeft);
            if (fewest >= kNone || fewest >= keptTooLong) return;
            if (search.capacity &&
                node.shares + firstShares.At(q, firstsLeft) + otherShares.At(q, othersLeft) + search.beside >
                    *search.capacity)
                return;
            if (validFirsts > 0 && !node.holdsValid && (firstsLeft == 0 || validBefore[q] == 0)) return;
            // A node keeping the kinds one before it kept at its place leads
            // to choices alike to that one's.
            if (!seen.insert(std::uint64_t(node.kept) << 32 | std::uint64_t(q)).second) return;
            nodes.push_back(node);
            open.emplace(fewest, std::int64_t(nodes.size()) - 1);
        };
        push(Node{count});
        while (!open.empty()) {
            if (++expanded > kGuard * kExpansionsPerJudgement) return false;
            const auto at = std::size_t(open.top().second);
            open.pop();
            const Node node = nodes[at];
            if (node.keptFirsts == keepFirsts && node.keptOthers == keepOthers) {
                if (node.characters >= keptTooLong) return true;
                std::vector<bool> gone(count, true);
                for (std::int64_t n = std::int64_t(at); n >= 0; n = nodes[std::size_t(n)].parent) {
                    if (nodes[std::size_t(n)].keptPlace >= 0)
                        gone[std::size_t(nodes[std::size_t(n)].keptPlace)] = false;
                }
                if (search.fits) {
                    ++spent;
                    const bool fits = search.fits(gone);
                    if (Spent()) return false;
                    if (!fits) continue;
                }
                if (Judge(gone, node.characters) == Outcome::Ended) {
                    std::vector<std::size_t> places;
                    for (std::size_t o = 0; o < count; ++o) {
                        if (gone[o]) places.push_back(o);
                    }
                    found = std::move(places);
                }
                if (found || restart) return true;
                if (Spent()) return false;
                continue;
            }
            // The place left out, and kept: of two choices as good the one
            // keeping the later place is opened first, so that the earlier
            // places go.
            const std::size_t place = node.undecided - 1;
            Node left = node;
            left.undecided = place;
            left.parent = std::int64_t(at);
            push(left);
            if (firsts[place] || others[place]) {
                Node kept = left;
                kept.keptPlace = std::int64_t(place);
                (firsts[place] ? kept.keptFirsts : kept.keptOthers) += 1;
                kept.characters += characters[place];
                kept.shares += bound[place];
                kept.holdsValid = kept.holdsValid || valid[place];
                kept.kept = kinds.With(kept.kept, kindOf[place]);
                if (kept.keptFirsts <= keepFirsts && kept.keptOthers <= keepOthers) push(kept);
            }
        }
        return true;
    }

    // The tool's judgement of the choice, kept: an element refused alone
    // goes with every choice after it, the search starting again.
    Outcome Judge(const std::vector<bool>& gone, std::int64_t keptCharacters)
    {
        std::vector<std::size_t> places;
        for (std::size_t o = 0; o < count; ++o) {
            if (gone[o]) places.push_back(o);
        }
        // Known by the places kept, which a long list's choices hold few of.
        std::vector<std::size_t> kept;
        for (std::size_t o = 0; o < count; ++o) {
            if (!gone[o]) kept.push_back(o);
        }
        auto known = judged.find(kept);
        if (known == judged.end()) {
            const Judged answer = search.judge(places);
            spent += answer.judgements;
            known = judged.emplace(std::move(kept), answer).first;
        }
        const Judged& answer = known->second;
        switch (answer.outcome) {
        case Outcome::TooLong:
            if (!search.capacity) keptTooLong = std::min(keptTooLong, keptCharacters);
            break;
        case Outcome::ElementRefused:
            if (answer.element < count && !must[answer.element] && !gone[answer.element]) {
                must[answer.element] = true;
                restart = true;
                judged.clear();
            }
            return Outcome::Refused;
        default: break;
        }
        return answer.outcome;
    }

    // The nodes a search may open for each judgement the guard allows.
    static constexpr std::size_t kExpansionsPerJudgement = 256;

    const Search& search;
    const std::size_t count;
    std::vector<std::int64_t> characters, shares, sharesAmongMany;
    std::vector<std::size_t> kindOf; // each place's kind
    std::vector<bool> must, firsts, others, valid;
    std::size_t freeFirsts = 0, freeOthers = 0, validFirsts = 0;
    // The fewest characters a choice judged too long kept: a choice keeping
    // as many is too long too, where characters are the measure.
    std::int64_t keptTooLong = kNone;
    std::map<std::vector<std::size_t>, Judged> judged; // by the places kept
    std::optional<std::vector<std::size_t>> found;
    std::size_t spent = 0, expanded = 0;
    bool restart = false;
};

} // namespace

Found Fewest(const Search& search)
{
    if (search.elements.empty() || !search.judge) return {};
    return Searcher(search).Run();
}

} // namespace ElementGiveWay
