#include "catalogue/ElementGiveWay.h"

#include <algorithm>
#include <limits>
#include <map>
#include <queue>
#include <random>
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
    Searcher(const Search& search, std::size_t guard)
        : search(search), guard(guard), count(search.elements.size()), must(count, false)
    {
        const bool kinds = std::any_of(search.elements.begin(), search.elements.end(),
                                       [](const Element& element) { return element.kind != 0; });
        std::mt19937_64 random(count);
        std::map<std::size_t, std::uint64_t> kindHashes;
        for (std::size_t o = 0; o < count; ++o) {
            const std::size_t kind = kinds ? search.elements[o].kind : o;
            auto known = kindHashes.find(kind);
            if (known == kindHashes.end()) known = kindHashes.emplace(kind, random()).first;
            kindHash.push_back(known->second);
        }
        for (const Element& element : search.elements) {
            characters.push_back(element.characters);
            shares.push_back(element.share);
            sharesAmongMany.push_back(search.many > 0 ? element.shareAmongMany : element.share);
        }
    }

    Found Run()
    {
        for (;;) {
            restart = false;
            Free();
            const std::size_t most = freeFirsts + freeOthers - (std::count(must.begin(), must.end(), true) ? 0 : 1);
            const std::size_t high = std::min(most, search.capacity ? MostByShares(most) : MostByCharacters(most));
            if (restart) continue;
            if (Spent()) return Cut();
            for (std::size_t kept = high; kept >= 1 && !found && !restart; --kept) {
                if (!KeepOf(kept)) return Cut();
            }
            if (!restart) break;
        }
        return Found{found, spent, false};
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
        std::uint64_t kept = 0;      // the kinds kept, as a sum of their hashes
    };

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

    bool Spent() const { return spent > guard; }
    Found Cut() const { return Found{std::nullopt, spent, true}; }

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
        std::unordered_set<std::uint64_t> seen;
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
            if (!seen.insert(node.kept * 1000003u + q).second) return;
            nodes.push_back(node);
            open.emplace(fewest, std::int64_t(nodes.size()) - 1);
        };
        push(Node{count});
        while (!open.empty()) {
            if (++expanded > guard * kExpansionsPerJudgement) return false;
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
                kept.kept += kindHash[place];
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
        auto known = judged.find(places);
        if (known == judged.end()) {
            const Judged answer = search.judge(places);
            spent += answer.judgements;
            known = judged.emplace(places, answer).first;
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
    const std::size_t guard;
    const std::size_t count;
    std::vector<std::int64_t> characters, shares, sharesAmongMany;
    std::vector<std::uint64_t> kindHash; // each place's kind, as a hash
    std::vector<bool> must, firsts, others, valid;
    std::size_t freeFirsts = 0, freeOthers = 0, validFirsts = 0;
    // The fewest characters a choice judged too long kept: a choice keeping
    // as many is too long too, where characters are the measure.
    std::int64_t keptTooLong = kNone;
    std::map<std::vector<std::size_t>, Judged> judged;
    std::optional<std::vector<std::size_t>> found;
    std::size_t spent = 0, expanded = 0;
    bool restart = false;
};

} // namespace

Found Fewest(const Search& search, std::size_t guard)
{
    if (search.elements.empty() || !search.judge) return {};
    return Searcher(search, guard).Run();
}

} // namespace ElementGiveWay
