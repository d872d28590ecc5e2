// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "strategy/chart.h"

#include "strategy/holdkind.h"
#include "strategy/tables.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace strategy {

// ---- Hold kinds --------------------------------------------------------------------

namespace {

enum Family {
    kMade,
    kLowPair,
    kRoyal4,
    kRoyal3,
    kRoyal2,
    kStraightFlush4,
    kStraightFlush3,
    kFlush4,
    kFlush3,
    kOpenStraight4,
    kInsideStraight4,
    kStraight3,
    kHigh3,
    kHigh2,
    kHigh1,
    kTen,
    kDrawFive,
    kFamilies
};

// Family name, how a member follows it, and the members in order.
struct FamilyInfo {
    const char* name;
    const char* joint; // between the name and a member
    std::vector<std::string> members;
};

std::vector<std::string> HighCounts(int from, int to) {
    std::vector<std::string> out;
    for (int h = from; h <= to; ++h)
        out.push_back(h == 0 ? "no high card" : std::to_string(h) + (h == 1 ? " high card" : " high cards"));
    return out;
}

// Ranks of a set of royal ranks (10..14) as a player names them, highest first.
std::string RanksText(const std::vector<int>& ranks) {
    static const char* const kNames[15] = {"",  "",  "2",  "3", "4", "5", "6", "7",
                                           "8", "9", "10", "J", "Q", "K", "A"};
    std::string out;
    for (int r : ranks)
        out += (out.empty() ? "" : " ") + std::string(kNames[r]);
    return out;
}

// Every n-subset of the given ranks, highest ranks first, as text and as a bit set.
void Combinations(const std::vector<int>& ranks, int n, std::vector<std::string>& text,
                  std::vector<unsigned>& sets) {
    const int m = static_cast<int>(ranks.size());
    for (unsigned bits = (1u << m) - 1;; --bits) {
        if (std::popcount(bits) == n) {
            std::vector<int> chosen;
            unsigned set = 0;
            for (int i = 0; i < m; ++i)
                if (bits & (1u << (m - 1 - i))) {
                    chosen.push_back(ranks[i]);
                    set |= 1u << ranks[i];
                }
            text.push_back(RanksText(chosen));
            sets.push_back(set);
        }
        if (bits == 0)
            break;
    }
}

struct Catalogue {
    std::vector<FamilyInfo> families;
    std::vector<ChartKindInfo> kinds;
    std::array<int, kFamilies> first{};                 // kind id of each family's first member
    std::vector<unsigned> royal3, royal2, high3, high2; // rank sets of the members

    Catalogue() {
        families.resize(kFamilies);
        families[kMade] = {"",
                           "",
                           {"royal flush", "straight flush", "4 of a kind", "full house", "flush", "straight",
                            "3 of a kind", "two pair", "high pair"}};
        families[kLowPair] = {"low pair", "", {"low pair"}};
        families[kRoyal4] = {"4 to a royal", "", {"4 to a royal"}};
        std::vector<std::string> r3, r2, h3, h2;
        Combinations({14, 13, 12, 11, 10}, 3, r3, royal3);
        Combinations({14, 13, 12, 11, 10}, 2, r2, royal2);
        Combinations({14, 13, 12, 11}, 3, h3, high3);
        Combinations({14, 13, 12, 11}, 2, h2, high2);
        families[kRoyal3] = {"3 to a royal", ": ", r3};
        families[kRoyal2] = {"2 to a royal", ": ", r2};
        families[kStraightFlush4] = {"4 to a straight flush", ", ", {"open", "inside"}};
        std::vector<std::string> sf3;
        for (int ways = 3; ways >= 1; --ways)
            for (const auto& h : HighCounts(0, 2))
                sf3.push_back(std::to_string(ways) + (ways == 1 ? " way, " : " ways, ") + h);
        families[kStraightFlush3] = {"3 to a straight flush", ", ", sf3};
        families[kFlush4] = {"4 to a flush", ", ", HighCounts(0, 3)};
        families[kFlush3] = {"3 to a flush", ", ", HighCounts(0, 2)};
        families[kOpenStraight4] = {"4 to an open straight", ", ", HighCounts(0, 3)};
        families[kInsideStraight4] = {"4 to an inside straight", ", ", HighCounts(0, 4)};
        families[kStraight3] = {"3 to a straight", ", ", HighCounts(0, 2)};
        families[kHigh3] = {"3 high cards", ": ", h3};
        families[kHigh2] = {"2 high cards", ": ", h2};
        families[kHigh1] = {"1 high card", ": ", {"A", "K", "Q", "J"}};
        families[kTen] = {"a 10", "", {"a 10"}};
        families[kDrawFive] = {"draw five", "", {"draw five"}};
        for (int f = 0; f < kFamilies; ++f) {
            first[f] = static_cast<int>(kinds.size());
            const FamilyInfo& info = families[f];
            for (const auto& member : info.members) {
                const bool alone = info.members.size() == 1 || f == kMade;
                kinds.push_back({f, alone ? member : info.name + std::string(info.joint) + member, member});
            }
        }
    }
};

const Catalogue& TheCatalogue() {
    static const Catalogue catalogue;
    return catalogue;
}

int Member(const std::vector<unsigned>& sets, unsigned set) {
    return static_cast<int>(std::find(sets.begin(), sets.end(), set) - sets.begin());
}

} // namespace

int ChartKindCount() {
    return static_cast<int>(TheCatalogue().kinds.size());
}

const ChartKindInfo& ChartKind(int kind) {
    return TheCatalogue().kinds[kind];
}

int DrawFiveKind() {
    return TheCatalogue().first[kDrawFive];
}

int ChartKindOf(const Cards5& dealt, HoldMask held, bool aceLow) {
    const Catalogue& cat = TheCatalogue();
    const auto kind = [&](int family, int member) { return cat.first[family] + member; };
    int n = 0, high = 0, low = 15, top = 0;
    unsigned rankSet = 0;
    int suit = -1;
    bool suited = true;
    std::array<std::uint8_t, 15> ofRank{};
    for (int i = 0; i < 5; ++i) {
        if (!(held & (1u << i)))
            continue;
        const int rank = CardRank(dealt[i]);
        ++n;
        ++ofRank[rank];
        rankSet |= 1u << rank;
        high += rank >= 11;
        low = std::min(low, rank);
        top = std::max(top, rank);
        suited = suited && (suit < 0 || suit == CardSuit(dealt[i]));
        suit = CardSuit(dealt[i]);
    }
    if (n == 0)
        return DrawFiveKind();
    if (n == 5) {
        static constexpr int kMadeMember[10] = {-1, -1, -1, -1, 5, 4, 3, -1, 1, 0};
        const HandCategory category = aceLow ? ClassifyAceHighOrLow(dealt) : ClassifyGame(dealt);
        return kMadeMember[category] < 0 ? -1 : kind(kMade, kMadeMember[category]);
    }
    const int distinct = std::popcount(rankSet);
    if (distinct < n) {
        int pairs = 0, pairRank = 0;
        bool trips = false, quads = false;
        for (int r = 2; r <= 14; ++r) {
            pairs += ofRank[r] == 2;
            pairRank = ofRank[r] == 2 ? r : pairRank;
            trips = trips || ofRank[r] == 3;
            quads = quads || ofRank[r] == 4;
        }
        if (quads && n == 4)
            return kind(kMade, 2);
        if (trips && n == 3)
            return kind(kMade, 6);
        if (pairs == 2 && n == 4)
            return kind(kMade, 7);
        if (pairs == 1 && n == 2)
            return pairRank >= 11 ? kind(kMade, 8) : kind(kLowPair, 0);
        return -1;
    }
    // Distinct ranks: how many straights contain them all.
    int ways = 0;
    for (int lowest = aceLow ? 1 : 2; lowest <= 10; ++lowest) {
        bool fits = true;
        for (int r = 2; r <= 14 && fits; ++r)
            if (rankSet & (1u << r)) {
                const int value = (r == 14 && lowest == 1) ? 1 : r;
                fits = value >= lowest && value <= lowest + 4;
            }
        ways += fits;
    }
    if (n == 1)
        return top >= 11 ? kind(kHigh1, 14 - top) : top == 10 ? kind(kTen, 0) : -1;
    if (suited) {
        if (low >= 10) {
            if (n == 4)
                return kind(kRoyal4, 0);
            return n == 3 ? kind(kRoyal3, Member(cat.royal3, rankSet))
                          : kind(kRoyal2, Member(cat.royal2, rankSet));
        }
        if (n == 4 && ways > 0)
            return kind(kStraightFlush4, ways >= 2 ? 0 : 1);
        if (n == 3 && ways > 0)
            return kind(kStraightFlush3, (3 - ways) * 3 + high);
        if (n == 4)
            return kind(kFlush4, high);
        if (n == 3)
            return kind(kFlush3, high);
        return -1;
    }
    if (low >= 11 && n <= 3)
        return n == 3 ? kind(kHigh3, Member(cat.high3, rankSet)) : kind(kHigh2, Member(cat.high2, rankSet));
    if (n == 4 && ways > 0)
        return ways >= 2 ? kind(kOpenStraight4, high) : kind(kInsideStraight4, high);
    if (n == 3 && ways > 0)
        return kind(kStraight3, high);
    return -1;
}

// ---- The chart's picks ---------------------------------------------------------------

namespace {

// Where one line fits several holds of a deal (cards ascending, masks by sorted card):
// more cards first, then the lower cards, then the more valuable. value(m) is asked
// only when the ranks are the same.
template <class Value> bool PreferredFit(const Cards5& sorted, HoldMask a, HoldMask b, Value&& value) {
    if (kBits[a] != kBits[b])
        return kBits[a] > kBits[b];
    std::array<int, 5> ra{}, rb{};
    int na = 0, nb = 0;
    for (int j = 0; j < 5; ++j) {
        if (a & (1u << j))
            ra[na++] = CardRank(sorted[j]);
        if (b & (1u << j))
            rb[nb++] = CardRank(sorted[j]);
    }
    std::sort(ra.begin(), ra.begin() + na, std::greater<>());
    std::sort(rb.begin(), rb.begin() + nb, std::greater<>());
    for (int i = 0; i < na; ++i)
        if (ra[i] != rb[i])
            return ra[i] < rb[i];
    const std::int64_t va = value(a), vb = value(b);
    if (va != vb)
        return va > vb;
    return TieBefore(a, b);
}

Cards5 SortedCodes(const DealClass& deal) {
    Cards5 codes{};
    for (int j = 0; j < 5; ++j)
        codes[j] = static_cast<std::uint8_t>(deal.card[j] + 1);
    return codes;
}

// One hold of a deal that some kind names.
struct Fit {
    std::int64_t sum; // its value summed over the orders counted
    std::uint8_t kind;
    std::uint8_t pref; // 0 = preferred among the deal's fits (see PreferredFit)
    std::uint8_t mask; // by sorted card
};

struct DealData {
    std::uint32_t first = 0; // into the fits
    std::uint8_t count = 0;
    std::uint8_t deals = 0;
    std::uint8_t bestMask = 0;
    std::int64_t perfect = 0;
    std::int64_t best = 0; // the best hold kept in every order
};

struct Values {
    std::vector<DealData> deals;
    std::vector<Fit> fits;
    double scale = 0;  // per deal: value per unit staked = sum * deals * scale
    double perBet = 0; // per deal: a sum of this much is one bet a hand
};

Values ComputeValues(const Analyzer& analyzer, bool aceLow, const Progress& progress, int threads) {
    const auto& classes = DealClasses();
    const int workers = ThreadCount(threads);
    constexpr int kChunk = 1024;
    const int chunks = static_cast<int>((classes.size() + kChunk - 1) / kChunk);
    std::vector<std::vector<Fit>> chunkFits(chunks);
    Values out;
    out.deals.resize(classes.size());
    std::atomic<std::int64_t> done{0};
    RunParallel(
        workers, chunks,
        [&](int, int chunk) {
            const std::size_t end = std::min(classes.size(), std::size_t(chunk + 1) * kChunk);
            auto& fits = chunkFits[chunk];
            for (std::size_t i = std::size_t(chunk) * kChunk; i < end; ++i) {
                const ClassValues cv = ValuesOfClass(analyzer, classes[i]);
                const Cards5 codes = SortedCodes(classes[i]);
                DealData& d = out.deals[i];
                d.deals = classes[i].deals;
                d.perfect = cv.perfect;
                d.best = cv.hold[0];
                for (int m = 1; m < 32; ++m)
                    if (cv.hold[m] > d.best || (cv.hold[m] == d.best && TieBefore(HoldMask(m), d.bestMask))) {
                        d.best = cv.hold[m];
                        d.bestMask = static_cast<std::uint8_t>(m);
                    }
                std::array<HoldMask, 32> masks{};
                int count = 0;
                std::array<int, 32> kindOf{};
                for (int m = 0; m < 32; ++m) {
                    kindOf[m] = ChartKindOf(codes, static_cast<HoldMask>(m), aceLow);
                    if (kindOf[m] >= 0)
                        masks[count++] = static_cast<HoldMask>(m);
                }
                std::sort(masks.begin(), masks.begin() + count, [&](HoldMask a, HoldMask b) {
                    return PreferredFit(codes, a, b, [&](HoldMask m) { return cv.hold[m]; });
                });
                d.count = static_cast<std::uint8_t>(count);
                d.first = static_cast<std::uint32_t>(fits.size()); // within the chunk for now
                for (int p = 0; p < count; ++p)
                    fits.push_back({cv.hold[masks[p]], static_cast<std::uint8_t>(kindOf[masks[p]]),
                                    static_cast<std::uint8_t>(p), masks[p]});
            }
            done += static_cast<std::int64_t>(end - std::size_t(chunk) * kChunk);
        },
        progress, done, static_cast<std::int64_t>(classes.size()));
    std::size_t total = 0;
    for (int c = 0; c < chunks; ++c) {
        const std::size_t end = std::min(classes.size(), std::size_t(c + 1) * kChunk);
        for (std::size_t i = std::size_t(c) * kChunk; i < end; ++i)
            out.deals[i].first += static_cast<std::uint32_t>(total);
        total += chunkFits[c].size();
    }
    out.fits.reserve(total);
    for (auto& f : chunkFits)
        out.fits.insert(out.fits.end(), f.begin(), f.end());
    out.scale =
        1.0 / (static_cast<double>(OrdersCounted(analyzer.Rule())) * static_cast<double>(kSetsOfSize[5]) *
               static_cast<double>(analyzer.CommonDenominator()) * static_cast<double>(analyzer.Stake()));
    out.perBet = static_cast<double>(OrdersCounted(analyzer.Rule())) *
                 static_cast<double>(analyzer.CommonDenominator()) * static_cast<double>(analyzer.Stake());
    return out;
}

// ---- The search ----------------------------------------------------------------------

// Families whose kinds may share a line: each family alone, but the unsuited high cards
// (3, 2 or 1: the line keeps the most) and the 4-card straights (open or inside) go
// together.
int LineGroup(int family) {
    if (family == kHigh3 || family == kHigh2 || family == kHigh1)
        return kHigh3;
    if (family == kInsideStraight4)
        return kOpenStraight4;
    return family;
}

// What a short chart may cost, as a share of the stake, before the search looks again.
constexpr double kShortChartCostTarget = 0.0008;

// At most this many cases on one line ("3 to a royal, except K Q J, Q J 10" is two).
constexpr int kMaxLineCases = 3;

int LineCases(const std::vector<int>& kinds);

// A chart being searched: units (lines) of kinds in order; the kinds of no unit, and
// every unit after the one holding "draw five", are never picked.
class Search {
  public:
    Search(const Values& values, int kinds, const std::atomic<bool>* cancel)
        : m_v(values), m_kinds(kinds), m_cancel(cancel) {
        m_kindDeals.resize(kinds);
        for (std::uint32_t d = 0; d < m_v.deals.size(); ++d) {
            const DealData& deal = m_v.deals[d];
            for (int f = 0; f < deal.count; ++f) {
                auto& list = m_kindDeals[m_v.fits[deal.first + f].kind];
                if (list.empty() || list.back() != d)
                    list.push_back(d);
            }
        }
        m_mark.assign(m_v.deals.size(), 0);
        m_cur.assign(m_v.deals.size(), 0);
    }

    // Orders the kinds by the average value of their holds, each on its own line.
    void Start() {
        std::vector<double> sum(m_kinds, 0), weight(m_kinds, 0);
        for (const DealData& deal : m_v.deals)
            for (int f = 0; f < deal.count; ++f) {
                const Fit& fit = m_v.fits[deal.first + f];
                sum[fit.kind] += static_cast<double>(fit.sum) * deal.deals;
                weight[fit.kind] += deal.deals;
            }
        std::vector<int> kinds(m_kinds);
        std::iota(kinds.begin(), kinds.end(), 0);
        const auto average = [&](int k) { return weight[k] > 0 ? sum[k] / weight[k] : -1.0; };
        std::stable_sort(kinds.begin(), kinds.end(), [&](int a, int b) { return average(a) > average(b); });
        m_units.clear();
        for (int k : kinds)
            m_units.push_back({k});
        Reindex();
        Recount();
    }

    // Moves each unit to the place that pays most, until none moves.
    void Sweep(int rounds) {
        for (int round = 0; round < rounds && !Cancelled(); ++round) {
            bool moved = false;
            for (std::size_t u = 0; u < m_units.size(); ++u)
                moved = MoveBest(static_cast<int>(u)) || moved;
            if (!moved)
                break;
        }
        Recount();
    }

    // Merges two units of one family, or drops a unit, whichever costs least, until at
    // most maxLines lines stand and every further step costs more than `free` (a share
    // of the stake). Steps that cost nothing and touch other units go in the same round.
    void Reduce(int maxLines, double free) {
        struct Step {
            double delta;
            int a, b; // first kinds of the units; b < 0: drop a
        };
        while (!Cancelled()) {
            const int lines = ActiveLines();
            const int drawFive = m_unitOf[DrawFiveKind()];
            std::vector<Step> steps;
            for (int a = 0; a < drawFive; ++a) {
                steps.push_back({Delta(a, -1), m_units[a][0], -1});
                for (int b = std::max(0, a - kReach); b < std::min(drawFive, a + kReach + 1); ++b)
                    if (a != b && Group(FamilyOf(a)) == Group(FamilyOf(b)))
                        steps.push_back({Delta(a, b), m_units[a][0], m_units[b][0]});
            }
            std::stable_sort(steps.begin(), steps.end(),
                             [](const Step& x, const Step& y) { return x.delta > y.delta; });
            if (steps.empty() || (lines <= maxLines && steps[0].delta < -free))
                break;
            std::vector<bool> touched(m_units.size() + 1, false);
            std::vector<int> moved;
            for (std::size_t i = 0; i < steps.size(); ++i) {
                const Step& step = steps[i];
                if (i > 0 && step.delta < -1e-12)
                    break;
                const int a = m_unitOf[step.a], b = step.b < 0 ? -1 : m_unitOf[step.b];
                if (i > 0 && (touched[a] || (b >= 0 && touched[b])))
                    continue;
                touched[a] = true;
                if (b >= 0)
                    touched[b] = true;
                Apply(a, b);
                if (b >= 0)
                    moved.push_back(step.b);
                touched.assign(m_units.size() + 1, false); // indices moved: one step per unit id below
                for (std::size_t j = 0; j <= i; ++j) {
                    touched[m_unitOf[steps[j].a]] = true;
                    if (steps[j].b >= 0)
                        touched[m_unitOf[steps[j].b]] = true;
                }
            }
            Recount();
            for (int kind : moved)
                MoveBest(m_unitOf[kind]);
            Sweep(2);
        }
    }

    // Made hands read best in the pay table's order. Each joins the line of the made hand
    // above it in the pay table wherever that changes no deal's pick; then each goes to
    // another made hand's line wherever that puts fewer of them out of the pay table's
    // order and changes no pick ("royal flush, full house" above "4 to a royal" and "4 of
    // a kind" below it reads as if the full house paid more).
    void TidyMadeHands() {
        const int first = TheCatalogue().first[kMade];
        const int count = static_cast<int>(TheCatalogue().families[kMade].members.size());
        std::vector<int> picks(m_v.deals.size());
        for (std::uint32_t d = 0; d < m_v.deals.size(); ++d)
            picks[d] = Pick(d);
        // Moving a kind can change the pick only of the deals it fits.
        std::vector<std::vector<std::uint32_t>> fitting(static_cast<std::size_t>(count));
        for (std::uint32_t d = 0; d < m_v.deals.size(); ++d)
            for (int f = 0; f < m_v.deals[d].count; ++f) {
                const int kind = m_v.fits[m_v.deals[d].first + f].kind;
                if (kind >= first && kind < first + count &&
                    (fitting[kind - first].empty() || fitting[kind - first].back() != d))
                    fitting[kind - first].push_back(d);
            }
        const auto outOfOrder = [&] {
            int n = 0;
            for (int a = 0; a < count; ++a)
                for (int b = a + 1; b < count; ++b)
                    n += m_unitOf[first + b] < m_unitOf[first + a];
            return n;
        };
        // Moves made hand m to line `to`, kept where the line still reads at a glance,
        // `better` says so and no pick changes; else undone.
        const auto moveIf = [&](int m, int to, const auto& better) {
            const int kind = first + m, from = m_unitOf[kind];
            const int drawFive = m_unitOf[DrawFiveKind()];
            if (from == to || from >= drawFive || to >= drawFive)
                return false;
            const auto saved = m_units;
            auto& unit = m_units[from];
            unit.erase(std::find(unit.begin(), unit.end(), kind));
            m_units[to].push_back(kind);
            std::sort(m_units[to].begin(), m_units[to].end());
            bool keep = LineCases(m_units[to]) <= kMaxLineCases;
            if (unit.empty())
                m_units.erase(m_units.begin() + from);
            Reindex();
            keep = keep && better();
            for (std::size_t i = 0; i < fitting[m].size() && keep; ++i)
                keep = Pick(fitting[m][i]) == picks[fitting[m][i]];
            if (!keep) {
                m_units = saved;
                Reindex();
            }
            return keep;
        };
        for (int m = 1; m < count && !Cancelled(); ++m)
            moveIf(m, m_unitOf[first + m - 1], [] { return true; });
        for (bool moved = true; moved && !Cancelled();) {
            moved = false;
            for (int m = 0; m < count && !moved; ++m) {
                const int before = outOfOrder();
                for (int other = 0; other < count && !moved; ++other)
                    moved = other != m &&
                            moveIf(m, m_unitOf[first + other], [&] { return outOfOrder() < before; });
            }
        }
        Recount();
    }

    // Gives a kind a line of its own at the best place from line `at` on, another line
    // giving way where that makes more than maxLines.
    void OwnLine(int kind, int at, int maxLines) {
        MoveKind(kind, kNewLine + at);
        Recount();
        MoveBest(m_unitOf[kind]);
        Recount();
        if (ActiveLines() > maxLines)
            GiveWay(m_unitOf[kind]);
    }

    int ActiveLines() const { return m_unitOf[DrawFiveKind()] + 1; }
    const std::vector<std::vector<int>>& Units() const { return m_units; }
    int UnitOf(int kind) const { return m_unitOf[kind]; }

    // The fit the chart picks in deal d.
    int Pick(std::uint32_t d) const {
        const DealData& deal = m_v.deals[d];
        int best = -1;
        long key = 0;
        for (int f = 0; f < deal.count; ++f) {
            const Fit& fit = m_v.fits[deal.first + f];
            const long k = long{m_unitOf[fit.kind]} * 64 + fit.pref;
            if (best < 0 || k < key) {
                best = f;
                key = k;
            }
        }
        return static_cast<int>(deal.first) + best;
    }

    double Total() const { return std::accumulate(m_cur.begin(), m_cur.end(), 0.0); }

    // From now on no deal's pick may lose more than `bets` of the bet against the best
    // hold of its cards kept in every order.
    void Bound(double bets, bool groups) {
        m_bound = bets * m_v.perBet;
        m_groups = groups;
        Recount();
    }

  private:
    bool Cancelled() const { return m_cancel && m_cancel->load(); }

    static constexpr int kReach = 10; // units of one family this far apart may merge
    static constexpr double kPenalty = 0.1;

    // Unit a joins unit b, or (b < 0) goes after "draw five".
    void Apply(int a, int b) {
        auto unit = m_units[a];
        if (b < 0) {
            const int drawFive = m_unitOf[DrawFiveKind()];
            m_units.erase(m_units.begin() + a);
            m_units.insert(m_units.begin() + drawFive, unit);
        } else {
            auto& into = m_units[b];
            into.insert(into.end(), unit.begin(), unit.end());
            std::sort(into.begin(), into.end());
            m_units.erase(m_units.begin() + a);
        }
        Reindex();
    }

    double ValueOf(std::uint32_t d, const Fit& fit) const {
        const DealData& deal = m_v.deals[d];
        const double value = static_cast<double>(fit.sum) * deal.deals * m_v.scale;
        // A pick that loses more than the bound costs more than any chart can win, the
        // more the further beyond.
        const double excess = static_cast<double>(deal.best - fit.sum) - m_bound;
        return excess > 0 ? value - kPenalty * (1 + excess / m_v.perBet) : value;
    }

    int FamilyOf(int unit) const { return ChartKind(m_units[unit][0]).family; }
    int Group(int family) const { return m_groups ? LineGroup(family) : family; }

  public:
    // Moves one kind from its unit to unit `to` (to < 0: after "draw five", off the
    // chart; kNewLine + u: a line of its own before unit u), dropping a unit left empty.
    static constexpr int kNewLine = 1 << 16;
    void MoveKind(int kind, int to) {
        const int from = m_unitOf[kind];
        auto& unit = m_units[from];
        unit.erase(std::find(unit.begin(), unit.end(), kind));
        const bool emptied = unit.empty();
        if (emptied)
            m_units.erase(m_units.begin() + from);
        const auto shifted = [&](int u) { return emptied && u > from ? u - 1 : u; };
        if (to < 0) {
            m_units.push_back({kind});
        } else if (to >= kNewLine) {
            m_units.insert(m_units.begin() + shifted(to - kNewLine), std::vector<int>{kind});
        } else {
            auto& into = m_units[shifted(to)];
            into.push_back(kind);
            std::sort(into.begin(), into.end());
        }
        Reindex();
    }

    // How many deals' picks lose more than the bound.
    int Breaches() const {
        int count = 0;
        for (std::uint32_t d = 0; d < m_v.deals.size(); ++d)
            count += static_cast<double>(m_v.deals[d].best - m_v.fits[Pick(d)].sum) > m_bound;
        return count;
    }

    // Unit u keeps its first `at` kinds; the rest make a unit right after it.
    void Split(int u, int at) {
        std::vector<int> rest(m_units[u].begin() + at, m_units[u].end());
        m_units[u].resize(at);
        m_units.insert(m_units.begin() + u + 1, rest);
        Reindex();
    }

    // Lines that list more than a player takes in at a glance are mended one kind at a
    // time: a kind of the line's families leaves it (for another line of its group, or
    // off the chart) or joins it, whichever pays most, until every line reads simply.
    void MakeReadable(int maxLines) {
        const Catalogue& cat = TheCatalogue();
        // Lines no mend keeps within the bound stay as they are: the bound comes first.
        std::set<std::vector<int>> leftAlone;
        for (int round = 0; round < 200 && !Cancelled(); ++round) {
            const int drawFive = m_unitOf[DrawFiveKind()];
            int bad = -1;
            for (int u = 0; u < drawFive && bad < 0; ++u)
                if (LineCases(m_units[u]) > kMaxLineCases && !leftAlone.count(m_units[u]))
                    bad = u;
            if (bad < 0)
                break;
            const auto excess = [&] {
                int e = 0;
                for (int u = 0; u < m_unitOf[DrawFiveKind()]; ++u)
                    e += std::max(0, LineCases(m_units[u]) - kMaxLineCases);
                return e;
            };
            const int before = excess();
            const int breaches = Breaches();
            std::set<int> families;
            for (int k : m_units[bad])
                families.insert(ChartKind(k).family);
            const auto saved = m_units;
            double bestTotal = -1e300;
            std::pair<int, int> best{-1, -1}; // the kind, and a kind of the unit it joins (-1: off the chart)
            const auto consider = [&](int kind, int to) {
                const int toKind = to < 0 ? -1 : to >= kNewLine ? to : m_units[to][0];
                MoveKind(kind, to);
                if (excess() < before) {
                    if (to >= kNewLine) { // a line of its own goes where it pays most
                        Recount();
                        MoveBest(m_unitOf[kind]);
                    }
                    Recount();
                    if (Total() > bestTotal && Breaches() <= breaches) {
                        bestTotal = Total();
                        best = {kind, toKind};
                    }
                }
                m_units = saved;
                Reindex();
            };
            for (int family : families) {
                const int n = static_cast<int>(cat.families[family].members.size());
                for (int kind = cat.first[family]; kind < cat.first[family] + n; ++kind) {
                    if (m_unitOf[kind] == bad) {
                        if (m_units[bad].size() == 1)
                            continue;
                        consider(kind, -1);
                        if (drawFive + 1 < maxLines)
                            consider(kind, kNewLine + bad + 1);
                        for (int t = 0; t < drawFive; ++t)
                            if (t != bad && Group(FamilyOf(t)) == Group(family))
                                consider(kind, t);
                    } else {
                        consider(kind, bad);
                    }
                }
            }
            // Or the line parts in two, the second part where it pays most.
            int bestSplit = 0;
            const std::vector<int> kinds = m_units[bad];
            for (std::size_t at = 1; at < kinds.size() && drawFive + 1 < maxLines; ++at) {
                Split(bad, static_cast<int>(at));
                if (excess() < before) {
                    Recount();
                    MoveBest(bad + 1);
                    Recount();
                    if (Total() > bestTotal && Breaches() <= breaches) {
                        bestTotal = Total();
                        bestSplit = static_cast<int>(at);
                    }
                }
                m_units = saved;
                Reindex();
            }
            if (bestSplit > 0) {
                Split(bad, bestSplit);
                Recount();
                MoveBest(bad + 1);
                continue;
            }
            if (best.first < 0) {
                leftAlone.insert(m_units[bad]);
                continue;
            }
            MoveKind(best.first, best.second < 0           ? -1
                                 : best.second >= kNewLine ? best.second
                                                           : m_unitOf[best.second]);
            if (best.second >= kNewLine) {
                Recount();
                MoveBest(m_unitOf[best.first]);
            }
        }
        Recount();
    }

    // No deal's pick may lose more than the bound, whatever it costs: while some deal's
    // does, a kind at fault (the one picked, or one that would keep the deal within the
    // bound) moves to another line, to a line of its own where it pays most (the cheapest
    // other line giving way where the chart is full), or off the chart, whichever leaves
    // the fewest deals beyond the bound and then pays most. No more than maxLines lines;
    // they stay as readable as they are where any such step helps, else the bound comes
    // first (MakeReadable mends them after). False when some deal stays beyond the bound.
    bool Repair(int maxLines) {
        const auto excess = [&] {
            int e = 0;
            for (int u = 0; u < m_unitOf[DrawFiveKind()]; ++u)
                e += std::max(0, LineCases(m_units[u]) - kMaxLineCases);
            return e;
        };
        for (int round = 0; round < 60 && !Cancelled(); ++round) {
            Recount();
            const int breaches = Breaches();
            if (breaches == 0)
                return true;
            const int before = excess();
            std::set<int> atFault;
            for (std::uint32_t d = 0; d < m_v.deals.size(); ++d) {
                const DealData& deal = m_v.deals[d];
                const Fit& pick = m_v.fits[Pick(d)];
                if (static_cast<double>(deal.best - pick.sum) <= m_bound)
                    continue;
                atFault.insert(pick.kind);
                for (int f = 0; f < deal.count; ++f) {
                    const Fit& fit = m_v.fits[deal.first + f];
                    if (static_cast<double>(deal.best - fit.sum) <= m_bound)
                        atFault.insert(fit.kind);
                }
            }
            atFault.erase(DrawFiveKind());
            const auto saved = m_units;
            std::vector<std::vector<int>> best;
            int bestBreaches = breaches, bestExcess = 0;
            double bestTotal = -1e300;
            bool lenient = false; // lines may read worse: only when no other step helps
            const auto judge = [&] {
                Recount();
                const int e = excess();
                if (ActiveLines() <= maxLines && (lenient || e <= before)) {
                    const int b = Breaches();
                    const bool better =
                        best.empty() ? b < breaches
                                     : b < bestBreaches ||
                                           (b == bestBreaches &&
                                            (e < bestExcess || (e == bestExcess && Total() > bestTotal)));
                    if (better) {
                        bestBreaches = b;
                        bestExcess = e;
                        bestTotal = Total();
                        best = m_units;
                    }
                }
                m_units = saved;
                Reindex();
            };
            for (int pass = 0; pass < 2 && best.empty(); ++pass) {
                lenient = pass == 1;
                for (int kind : atFault) {
                    const int from = m_unitOf[kind];
                    const int drawFive = m_unitOf[DrawFiveKind()];
                    for (int t = 0; t < drawFive; ++t)
                        if (t != from) {
                            MoveKind(kind, t);
                            judge();
                        }
                    if (from < drawFive) {
                        MoveKind(kind, -1);
                        judge();
                    }
                    if (from < drawFive && m_units[from].size() == 1)
                        continue; // a line of its own already: moving it is the sweep's job
                    OwnLine(kind, std::min(from, drawFive), maxLines);
                    judge();
                }
            }
            if (best.empty())
                return false;
            m_units = best;
            Reindex();
            Recount();
        }
        Recount();
        return Breaches() == 0;
    }

    // A chart that costs more than `target` (a share of the stake) gets a second look:
    // the kinds that would mend its costliest deals move, one at a time, to another
    // line, to a line of their own (the cheapest other line giving way where the chart
    // is full) or off the chart, wherever that pays more, no deal goes beyond the bound
    // and the lines read no worse.
    void Improve(int maxLines, double target) {
        const auto excess = [&] {
            int e = 0;
            for (int u = 0; u < m_unitOf[DrawFiveKind()]; ++u)
                e += std::max(0, LineCases(m_units[u]) - kMaxLineCases);
            return e;
        };
        const auto cost = [&] {
            double perfect = 0;
            for (const DealData& deal : m_v.deals)
                perfect += static_cast<double>(deal.perfect) * deal.deals * m_v.scale;
            return perfect - Total();
        };
        for (int round = 0; round < 6 && !Cancelled(); ++round) {
            Recount();
            if (cost() <= target)
                return;
            const int breaches = Breaches();
            const int before = excess();
            // The kinds of the best fits where the chart's pick is worse, by what they lose.
            std::map<int, double> loss;
            for (std::uint32_t d = 0; d < m_v.deals.size(); ++d) {
                const DealData& deal = m_v.deals[d];
                const Fit& pick = m_v.fits[Pick(d)];
                int top = -1;
                for (int f = 0; f < deal.count; ++f)
                    if (top < 0 || m_v.fits[deal.first + f].sum > m_v.fits[top].sum)
                        top = static_cast<int>(deal.first) + f;
                if (m_v.fits[top].sum > pick.sum)
                    loss[m_v.fits[top].kind] +=
                        static_cast<double>(m_v.fits[top].sum - pick.sum) * deal.deals * m_v.scale;
            }
            std::vector<std::pair<double, int>> ranked;
            for (const auto& [kind, l] : loss)
                if (kind != DrawFiveKind())
                    ranked.push_back({l, kind});
            std::sort(ranked.rbegin(), ranked.rend());
            ranked.resize(std::min<std::size_t>(ranked.size(), 6));
            const auto saved = m_units;
            const double start = Total();
            double bestTotal = start + 1e-9;
            std::vector<std::vector<int>> best;
            const auto judge = [&] {
                Recount();
                if (ActiveLines() <= maxLines && excess() <= before && Total() > bestTotal &&
                    Breaches() <= breaches) {
                    bestTotal = Total();
                    best = m_units;
                }
                m_units = saved;
                Reindex();
            };
            for (const auto& [l, kind] : ranked) {
                const int from = m_unitOf[kind];
                const int drawFive = m_unitOf[DrawFiveKind()];
                for (int t = 0; t < drawFive; ++t)
                    if (t != from) {
                        MoveKind(kind, t);
                        judge();
                    }
                if (from < drawFive && m_units[from].size() == 1)
                    continue;
                OwnLine(kind, std::min(from, drawFive), maxLines);
                judge();
            }
            if (best.empty())
                break;
            m_units = best;
            Reindex();
            Sweep(2);
        }
        Recount();
    }

  private:
    // The cheapest step that frees a line (two units of one group merge, or one is
    // dropped) without touching unit `keep` or making a line read worse; a deal beyond
    // the bound weighs more than any chart can win, so the step adds none where any can.
    void GiveWay(int keep) {
        const int drawFive = m_unitOf[DrawFiveKind()];
        const int keepKind = m_units[keep][0];
        double bestDelta = -1e300;
        std::pair<int, int> step{-1, -1}; // first kinds of the units; second < 0: drop
        for (int a = 0; a < drawFive; ++a) {
            if (a == keep)
                continue;
            const auto consider = [&](int b) {
                std::vector<int> joined = m_units[a];
                if (b >= 0)
                    joined.insert(joined.end(), m_units[b].begin(), m_units[b].end());
                if (b >= 0 && LineCases(joined) > kMaxLineCases)
                    return;
                const double delta = Delta(a, b);
                if (delta > bestDelta) {
                    bestDelta = delta;
                    step = {m_units[a][0], b < 0 ? -1 : m_units[b][0]};
                }
            };
            consider(-1);
            for (int b = 0; b < drawFive; ++b)
                if (b != a && b != keep && Group(FamilyOf(a)) == Group(FamilyOf(b)))
                    consider(b);
        }
        if (step.first < 0)
            return;
        Apply(m_unitOf[step.first], step.second < 0 ? -1 : m_unitOf[step.second]);
        Recount();
        MoveBest(m_unitOf[keepKind]);
        Recount();
    }

    void Reindex() {
        m_unitOf.assign(m_kinds, 1 << 20);
        for (std::size_t u = 0; u < m_units.size(); ++u)
            for (int k : m_units[u])
                m_unitOf[k] = static_cast<int>(u);
    }

    void Recount() {
        for (std::uint32_t d = 0; d < m_v.deals.size(); ++d)
            m_cur[d] = ValueOf(d, m_v.fits[Pick(d)]);
    }

    // Moves unit u to the place that pays most; true when it moved.
    bool MoveBest(int u) {
        // Units after "draw five" were dropped and stay there.
        const int drawFive = m_unitOf[DrawFiveKind()];
        if (u >= drawFive)
            return false;
        const int n = static_cast<int>(m_units.size());
        m_diff.assign(n, 0.0);
        ++m_stamp;
        for (int kind : m_units[u])
            for (std::uint32_t d : m_kindDeals[kind]) {
                if (m_mark[d] == m_stamp)
                    continue;
                m_mark[d] = m_stamp;
                const DealData& deal = m_v.deals[d];
                long keyOther = 0;
                int other = -1, own = -1, ownPref = 0;
                for (int f = 0; f < deal.count; ++f) {
                    const Fit& fit = m_v.fits[deal.first + f];
                    const int unit = m_unitOf[fit.kind];
                    if (unit == u) {
                        if (own < 0 || fit.pref < ownPref) {
                            own = f;
                            ownPref = fit.pref;
                        }
                        continue;
                    }
                    const long key = long{unit} * 64 + fit.pref;
                    if (other < 0 || key < keyOther) {
                        other = f;
                        keyOther = key;
                    }
                }
                int r = static_cast<int>(keyOther / 64);
                r = r > u ? r - 1 : r;
                if (r >= n - 1)
                    continue; // only kinds on no line besides: never met, "draw five" fits all
                m_diff[r] +=
                    ValueOf(d, m_v.fits[deal.first + own]) - ValueOf(d, m_v.fits[deal.first + other]);
            }
        // Placed before reduced index j, the unit wins the deals whose other pick stands at j or later.
        std::vector<double> gain(n, 0.0);
        for (int j = n - 2; j >= 0; --j)
            gain[j] = gain[j + 1] + m_diff[j];
        int bestJ = u;
        for (int j = 0; j < drawFive; ++j)
            if (gain[j] > gain[bestJ] + 1e-15)
                bestJ = j;
        if (bestJ == u)
            return false;
        auto unit = m_units[u];
        m_units.erase(m_units.begin() + u);
        m_units.insert(m_units.begin() + bestJ, unit);
        Reindex();
        return true;
    }

    // The change of the total when unit a joins unit b (b < 0: a goes after "draw five").
    double Delta(int a, int b) {
        const int drawFive = m_unitOf[DrawFiveKind()];
        const long newKey = b < 0 ? long{drawFive} * 64 + 63 : long{b} * 64;
        ++m_stamp;
        double delta = 0;
        const auto visit = [&](int unit) {
            for (int kind : m_units[unit])
                for (std::uint32_t d : m_kindDeals[kind]) {
                    if (m_mark[d] == m_stamp)
                        continue;
                    m_mark[d] = m_stamp;
                    const DealData& deal = m_v.deals[d];
                    long best = 0;
                    int pick = -1;
                    for (int f = 0; f < deal.count; ++f) {
                        const Fit& fit = m_v.fits[deal.first + f];
                        const int unitOf = m_unitOf[fit.kind];
                        long key = long{unitOf} * 64 + fit.pref;
                        if (unitOf == a)
                            key = b < 0 ? newKey + 1 + fit.pref : long{b} * 64 + fit.pref;
                        if (pick < 0 || key < best) {
                            best = key;
                            pick = f;
                        }
                    }
                    delta += ValueOf(d, m_v.fits[deal.first + pick]) - m_cur[d];
                }
        };
        visit(a);
        if (b >= 0)
            visit(b);
        return delta;
    }

    const Values& m_v;
    int m_kinds;
    const std::atomic<bool>* m_cancel;
    std::vector<std::vector<std::uint32_t>> m_kindDeals;
    std::vector<std::vector<int>> m_units;
    std::vector<int> m_unitOf;
    std::vector<std::uint32_t> m_mark;
    std::uint32_t m_stamp = 0;
    std::vector<double> m_cur;
    std::vector<double> m_diff;
    double m_bound = 1e300; // in the sums' unit
    bool m_groups = false;  // families of a group may share a line
};

// How the kinds of one family on a line read, and how many cases a reader takes in:
// the whole family by its name (one case); else the members listed, or the family
// "except" the members missing, whichever names fewer. Made hands from the royal
// flush down read "full house or better" (one case).
struct LinePart {
    std::string words;
    int cases = 0;
};
// "a flush", "two pair": a made hand as a player names it in a sentence.
std::string Articled(const std::string& made) {
    return made == "two pair" || made == "4 of a kind" || made == "3 of a kind" ? made : "a " + made;
}

LinePart FamilyPart(int family, const std::vector<int>& kinds) {
    const Catalogue& cat = TheCatalogue();
    const FamilyInfo& info = cat.families[family];
    const int n = static_cast<int>(info.members.size());
    const int k = static_cast<int>(kinds.size());
    std::vector<bool> on(n, false);
    for (int kind : kinds)
        on[kind - cat.first[family]] = true;
    if (k == 1)
        return {ChartKind(kinds.front()).words, 1};
    const auto join = [&](bool listed) {
        std::vector<std::string> members;
        for (int m = 0; m < n; ++m)
            if (on[m] == listed)
                members.push_back(info.members[m]);
        // Members that carry a comma of their own are parted by semicolons.
        const bool commas = std::any_of(members.begin(), members.end(), [](const std::string& w) {
            return w.find(',') != std::string::npos;
        });
        std::string out;
        for (const auto& w : members)
            out += (out.empty() ? "" : commas ? "; " : ", ") + w;
        return out;
    };
    if (family == kMade) {
        // A run of the pay table reads as one case.
        int top = 0;
        while (!on[top])
            ++top;
        const bool run = std::all_of(on.begin() + top, on.begin() + top + k, [](bool b) { return b; });
        if (run && top == 0)
            return {info.members[k - 1] + " or better", 1};
        if (run && k >= 3)
            return {"a made hand from " + Articled(info.members[top + k - 1]) + " to " +
                        Articled(info.members[top]),
                    1};
        return {join(true), k};
    }
    if (k == n)
        return {info.name, 1};
    // Sets of ranks: "2 to a royal with a 10", "3 to a royal without an ace".
    if (family == kRoyal3 || family == kRoyal2 || family == kHigh3 || family == kHigh2) {
        static const std::pair<const char*, const char*> kRanks[] = {
            {"A", "an ace"}, {"K", "a king"}, {"10", "a 10"}};
        for (const auto& [token, named] : kRanks) {
            bool with = true, without = true;
            for (int m = 0; m < n; ++m) {
                const std::string padded = " " + info.members[m] + " ";
                const bool has = padded.find(" " + std::string(token) + " ") != std::string::npos;
                with = with && on[m] == has;
                without = without && on[m] != has;
            }
            if (with)
                return {std::string(info.name) + " with " + named, 1};
            if (without)
                return {std::string(info.name) + " without " + named, 1};
        }
    }
    if (k <= n - k)
        return {std::string(info.name) + ": " + join(true), k};
    return {std::string(info.name) + ", except " + join(false), n - k};
}

// The families on a line, in the catalogue's order.
std::vector<LinePart> LineParts(std::vector<int> kinds) {
    std::sort(kinds.begin(), kinds.end());
    std::vector<LinePart> parts;
    for (std::size_t i = 0; i < kinds.size();) {
        const int family = ChartKind(kinds[i]).family;
        std::vector<int> same;
        for (; i < kinds.size() && ChartKind(kinds[i]).family == family; ++i)
            same.push_back(kinds[i]);
        parts.push_back(FamilyPart(family, same));
    }
    return parts;
}

// "3 high cards: K Q J or 2 high cards": the families of a line, the first that fits.
std::string LineWords(const std::vector<int>& kinds) {
    std::string out;
    for (const LinePart& part : LineParts(kinds))
        out += (out.empty() ? "" : " or ") + part.words;
    return out;
}

int LineCases(const std::vector<int>& kinds) {
    int cases = 0;
    for (const LinePart& part : LineParts(kinds))
        cases += part.cases;
    return cases;
}

// ---- Rules -------------------------------------------------------------------------

// The deal up to a renaming of the suits: the least of its 24 renamings, cards
// ascending, with where each of its cards stands in `cards`.
struct CanonicalDeal {
    Cards5 codes{};
    std::array<int, 5> from{};
};
CanonicalDeal Canonical(const Cards5& cards) {
    std::array<int, 4> perm{0, 1, 2, 3};
    CanonicalDeal best;
    bool first = true;
    do {
        std::array<std::pair<int, int>, 5> renamed{};
        for (int i = 0; i < 5; ++i)
            renamed[i] = {perm[CardSuit(cards[i])] * 13 + CardValue(cards[i]), i};
        std::sort(renamed.begin(), renamed.end());
        CanonicalDeal c;
        for (int i = 0; i < 5; ++i) {
            c.codes[i] = static_cast<std::uint8_t>(renamed[i].first);
            c.from[i] = renamed[i].second;
        }
        if (first || c.codes < best.codes)
            best = c;
        first = false;
    } while (std::next_permutation(perm.begin(), perm.end()));
    return best;
}

// Whether a rule's condition holds for a hold of a deal (any order of the cards).
bool ConditionHolds(ChartRule::When when, int rank, const Cards5& cards, HoldMask held) {
    using When = ChartRule::When;
    switch (when) {
    case When::Always:
        return true;
    case When::SuitedDiscard:
    case When::NoSuitedDiscard: {
        int suit = -1, count = 0;
        bool oneSuit = true;
        for (int i = 0; i < 5; ++i)
            if (held & (1u << i)) {
                oneSuit = oneSuit && (suit < 0 || suit == CardSuit(cards[i]));
                suit = CardSuit(cards[i]);
                ++count;
            }
        if (!oneSuit || count < 2)
            return false;
        bool discard = false;
        for (int i = 0; i < 5; ++i)
            discard = discard || (!(held & (1u << i)) && CardSuit(cards[i]) == suit);
        return discard == (when == When::SuitedDiscard);
    }
    case When::RankDiscarded:
    case When::NoRankDiscarded: {
        bool found = false;
        for (int i = 0; i < 5; ++i)
            found = found || (!(held & (1u << i)) && CardRank(cards[i]) == rank);
        return found == (when == When::RankDiscarded);
    }
    case When::Examples:
        return false;
    }
    return false;
}

std::string RankName(int rank) {
    static const char* const kNames[15] = {"",  "",  "2",  "3",    "4",     "5",    "6",  "7",
                                           "8", "9", "10", "jack", "queen", "king", "ace"};
    return kNames[rank];
}

std::string ConditionWords(ChartRule::When when, int rank) {
    using When = ChartRule::When;
    const std::string article = rank == 8 || rank == 14 ? "an " : "a ";
    switch (when) {
    case When::Always:
        return {};
    case When::SuitedDiscard:
        return "when a card of their suit is among the discards";
    case When::NoSuitedDiscard:
        return "when no card of their suit is among the discards";
    case When::RankDiscarded:
        return "when " + article + RankName(rank) + " is among the discards";
    case When::NoRankDiscarded:
        return "when no " + RankName(rank) + " is among the discards";
    case When::Examples:
        return "in deals like these only";
    }
    return {};
}

// The kind's words, "a high pair" for "high pair", as a player says it after "hold".
std::string HoldPhrase(const std::string& words) {
    static const char* const kArticled[] = {"high pair",  "low pair",       "flush",       "straight",
                                            "full house", "straight flush", "royal flush", "10"};
    for (const char* w : kArticled)
        if (words == w)
            return "a " + words;
    return words;
}

} // namespace

RulePick ChartWithRulesFor(const Chart& chart, const Cards5& dealt) {
    RulePick pick;
    pick.chart = ChartLineFor(chart, dealt);
    pick.held = pick.chart.held;
    std::optional<CanonicalDeal> canonical;
    std::optional<std::array<std::int64_t, 32>> raw;
    for (std::size_t r = 0; r < chart.rules.size(); ++r) {
        const ChartRule& rule = chart.rules[r];
        if (rule.line != pick.chart.line)
            continue;
        if (rule.when == ChartRule::When::Examples) {
            if (!canonical)
                canonical = Canonical(dealt);
            for (std::size_t e = 0; e < rule.examples.size(); ++e) {
                const CanonicalDeal example = Canonical(rule.examples[e]);
                if (example.codes != canonical->codes)
                    continue;
                // The example's hold, card for card, on this deal.
                HoldMask held = 0;
                for (int j = 0; j < 5; ++j)
                    if (rule.exampleHeld[e] & (1u << example.from[j]))
                        held |= static_cast<HoldMask>(1u << canonical->from[j]);
                pick.held = held;
                pick.rule = static_cast<int>(r);
                return pick;
            }
            continue;
        }
        // The hold of the rule's kind a line of that kind would keep.
        const SortedDeal deal(dealt);
        Cards5 sorted{};
        for (int j = 0; j < 5; ++j)
            sorted[j] = static_cast<std::uint8_t>(deal.card[j] + 1);
        const auto value = [&](HoldMask m) {
            if (!raw) {
                DealClass dc{};
                for (int j = 0; j < 5; ++j)
                    dc.card[j] = static_cast<std::uint8_t>(deal.card[j]);
                dc.deals = 1;
                raw = ValuesOfClass(*chart.analyzer, dc).hold;
            }
            return (*raw)[m];
        };
        int found = -1;
        for (int m = 1; m < 32; ++m)
            if (ChartKindOf(sorted, static_cast<HoldMask>(m), chart.aceLow) == rule.kind &&
                (found < 0 ||
                 PreferredFit(sorted, static_cast<HoldMask>(m), static_cast<HoldMask>(found), value)))
                found = m;
        if (found < 0 || !ConditionHolds(rule.when, rule.rank, sorted, static_cast<HoldMask>(found)))
            continue;
        pick.held = 0;
        for (int j = 0; j < 5; ++j)
            if (found & (1 << j))
                pick.held |= static_cast<HoldMask>(1u << deal.position[j]);
        pick.rule = static_cast<int>(r);
        return pick;
    }
    return pick;
}

namespace {

// Turns the deals the chart plays wrong into at most kChartRules rules: the deals are
// grouped by the chart's line and the kind of the best hold; each group gets the one
// simple condition that gains most over the whole line, or its example deals where
// they gain more; the rules that gain most are kept, and the chart with them is played
// over every deal for its exact return.
void MakeRules(Chart& chart, const Values& values, const Search& search) {
    const auto& classes = DealClasses();
    struct Group {
        int line = 0;
        int kind = -1;
        std::string holdWords;
        double cost = 0;
        std::vector<std::uint32_t> deals; // costliest first, later
        std::set<int> pickKinds;
    };
    std::map<std::pair<int, std::string>, Group> groups;
    std::vector<std::uint32_t> pickOf(values.deals.size());
    for (std::uint32_t d = 0; d < values.deals.size(); ++d) {
        const DealData& deal = values.deals[d];
        pickOf[d] = static_cast<std::uint32_t>(search.Pick(d));
        const Fit& pick = values.fits[pickOf[d]];
        if (deal.best <= pick.sum || pick.mask == deal.bestMask)
            continue;
        const Cards5 codes = SortedCodes(classes[d]);
        const int kind = ChartKindOf(codes, deal.bestMask, chart.aceLow);
        const std::string words = kind >= 0 ? ChartKind(kind).words : HoldKind(codes, deal.bestMask);
        Group& g = groups[{chart.lineOfKind[pick.kind], words}];
        g.line = chart.lineOfKind[pick.kind];
        g.kind = kind;
        g.holdWords = words;
        g.cost += static_cast<double>(deal.best - pick.sum) * deal.deals * values.scale;
        g.deals.push_back(d);
        g.pickKinds.insert(pick.kind);
    }
    std::vector<Group*> ranked;
    for (auto& [key, g] : groups)
        ranked.push_back(&g);
    std::sort(ranked.begin(), ranked.end(), [](const Group* a, const Group* b) { return a->cost > b->cost; });
    const auto gainOn = [&](std::uint32_t d) {
        const DealData& deal = values.deals[d];
        return static_cast<double>(deal.best - values.fits[pickOf[d]].sum) * deal.deals * values.scale;
    };
    // The fit of a kind the chart would keep in deal d, or -1.
    const auto fitOfKind = [&](std::uint32_t d, int kind) {
        const DealData& deal = values.deals[d];
        int found = -1;
        for (int f = 0; f < deal.count; ++f) {
            const Fit& fit = values.fits[deal.first + f];
            if (fit.kind == kind && (found < 0 || fit.pref < values.fits[found].pref))
                found = static_cast<int>(deal.first) + f;
        }
        return found;
    };
    using When = ChartRule::When;
    std::vector<ChartRule> rules;
    std::vector<std::set<std::uint32_t>> exampleDeals;
    constexpr std::size_t kExamples = 4;
    for (Group* g : ranked) {
        if (rules.size() >= 2 * kChartRules)
            break;
        std::sort(g->deals.begin(), g->deals.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return gainOn(a) > gainOn(b); });
        ChartRule rule;
        rule.line = g->line;
        rule.kind = g->kind;
        rule.holdWords = g->holdWords;
        rule.when = When::Examples;
        std::set<std::uint32_t> examples;
        for (std::size_t i = 0; i < std::min(kExamples, g->deals.size()); ++i) {
            rule.gain += gainOn(g->deals[i]);
            examples.insert(g->deals[i]);
        }
        if (g->kind >= 0) {
            // Every condition, over every deal of the line with such a hold.
            std::vector<std::pair<When, int>> conditions = {
                {When::Always, 0}, {When::SuitedDiscard, 0}, {When::NoSuitedDiscard, 0}};
            for (int r = 2; r <= 14; ++r) {
                conditions.push_back({When::RankDiscarded, r});
                conditions.push_back({When::NoRankDiscarded, r});
            }
            std::vector<double> gain(conditions.size(), 0.0);
            for (std::uint32_t d = 0; d < values.deals.size(); ++d) {
                if (chart.lineOfKind[values.fits[pickOf[d]].kind] != g->line)
                    continue;
                const int f = fitOfKind(d, g->kind);
                if (f < 0 || static_cast<std::uint32_t>(f) == pickOf[d])
                    continue;
                const DealData& deal = values.deals[d];
                const double delta = static_cast<double>(values.fits[f].sum - values.fits[pickOf[d]].sum) *
                                     deal.deals * values.scale;
                const Cards5 codes = SortedCodes(classes[d]);
                for (std::size_t c = 0; c < conditions.size(); ++c)
                    if (ConditionHolds(conditions[c].first, conditions[c].second, codes, values.fits[f].mask))
                        gain[c] += delta;
            }
            for (std::size_t c = 0; c < conditions.size(); ++c)
                if (gain[c] > rule.gain + 1e-15) {
                    rule.gain = gain[c];
                    rule.when = conditions[c].first;
                    rule.rank = conditions[c].second;
                }
        }
        if (rule.gain <= 0)
            continue;
        // Examples: the costliest deals it mends.
        for (std::size_t i = 0; i < g->deals.size() && rule.examples.size() < kExamples; ++i) {
            const std::uint32_t d = g->deals[i];
            const Cards5 codes = SortedCodes(classes[d]);
            HoldMask held = values.deals[d].bestMask;
            if (rule.when != When::Examples) {
                const int f = fitOfKind(d, g->kind);
                if (f < 0 || !ConditionHolds(rule.when, rule.rank, codes, values.fits[f].mask))
                    continue;
                held = values.fits[f].mask;
            }
            rule.examples.push_back(codes);
            rule.exampleHeld.push_back(held);
        }
        const std::string instead =
            g->pickKinds.size() == 1 ? ChartKind(*g->pickKinds.begin()).words : chart.lines[g->line].words;
        rule.words = "Hold " + HoldPhrase(g->holdWords) + " rather than " + HoldPhrase(instead);
        rule.condition = ConditionWords(rule.when, rule.rank);
        rules.push_back(rule);
        exampleDeals.push_back(rule.when == When::Examples ? examples : std::set<std::uint32_t>{});
    }
    std::vector<std::size_t> order(rules.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rules[a].gain > rules[b].gain; });
    order.resize(std::min<std::size_t>(order.size(), kChartRules));
    std::vector<std::set<std::uint32_t>> kept;
    for (std::size_t i : order) {
        chart.rules.push_back(rules[i]);
        kept.push_back(exampleDeals[i]);
    }
    // The chart and its rules over every deal, each rule where it applies first.
    Int128 sum = 0;
    for (std::uint32_t d = 0; d < values.deals.size(); ++d) {
        const DealData& deal = values.deals[d];
        const Fit& pick = values.fits[pickOf[d]];
        std::int64_t played = pick.sum;
        const int line = chart.lineOfKind[pick.kind];
        for (std::size_t r = 0; r < chart.rules.size(); ++r) {
            const ChartRule& rule = chart.rules[r];
            if (rule.line != line)
                continue;
            if (rule.when == When::Examples) {
                if (kept[r].count(d)) {
                    played = deal.best;
                    break;
                }
                continue;
            }
            const int f = fitOfKind(d, rule.kind);
            if (f >= 0 &&
                ConditionHolds(rule.when, rule.rank, SortedCodes(classes[d]), values.fits[f].mask)) {
                played = values.fits[f].sum;
                break;
            }
        }
        sum += Int128{played} * deal.deals;
    }
    chart.rulesReturn =
        Fraction::Make(sum, Int128{kSetsOfSize[5]} * OrdersCounted(chart.analyzer->Rule()) *
                                chart.analyzer->CommonDenominator() * chart.analyzer->Stake());
}

Chart Finish(const Analyzer& analyzer, const Values& values, const Search& search, ChartSize size,
             bool aceLow) {
    Chart chart;
    chart.analyzer = std::make_shared<const Analyzer>(analyzer);
    chart.size = size;
    chart.aceLow = aceLow;
    chart.royalBets = static_cast<double>(analyzer.Table().Pay(kRoyalFlush, analyzer.Stake())) /
                      static_cast<double>(analyzer.Stake());
    const auto& units = search.Units();
    const int lines = search.ActiveLines();
    chart.lineOfKind.assign(ChartKindCount(), -1);
    for (int l = 0; l < lines; ++l) {
        ChartLine line;
        line.kinds = units[l];
        std::sort(line.kinds.begin(), line.kinds.end());
        line.words = LineWords(line.kinds);
        for (int k : line.kinds)
            chart.lineOfKind[k] = l;
        chart.lines.push_back(line);
    }
    const auto& classes = DealClasses();
    Int128 chartSum = 0, perfectSum = 0, cardsOnlySum = 0;
    std::vector<int> exampleDeals(lines, -1);
    std::vector<ChartException> exceptions;
    const double den = static_cast<double>(analyzer.CommonDenominator()) * OrdersCounted(analyzer.Rule());
    for (std::uint32_t d = 0; d < values.deals.size(); ++d) {
        const DealData& deal = values.deals[d];
        const Fit& pick = values.fits[search.Pick(d)];
        chart.largestLoss =
            std::max(chart.largestLoss, static_cast<double>(deal.best - pick.sum) / values.perBet);
        chart.largestPositionGain = std::max(chart.largestPositionGain,
                                             static_cast<double>(deal.perfect - deal.best) / values.perBet);
        chartSum += Int128{pick.sum} * deal.deals;
        perfectSum += Int128{deal.perfect} * deal.deals;
        cardsOnlySum += Int128{deal.best} * deal.deals;
        const int line = chart.lineOfKind[pick.kind];
        if (exampleDeals[line] < 0 || deal.deals > values.deals[exampleDeals[line]].deals)
            exampleDeals[line] = static_cast<int>(d);
        if (deal.best > pick.sum && pick.mask != deal.bestMask) {
            ChartException e;
            e.cards = SortedCodes(classes[d]);
            e.chartHeld = pick.mask;
            e.bestHeld = deal.bestMask;
            e.line = line;
            e.costPerHand = static_cast<double>(deal.best - pick.sum) / den;
            e.probability = static_cast<double>(deal.deals) / static_cast<double>(kSetsOfSize[5]);
            e.costPerStake = e.costPerHand * e.probability / static_cast<double>(analyzer.Stake());
            exceptions.push_back(e);
        }
    }
    for (int l = 0; l < lines; ++l)
        if (exampleDeals[l] >= 0) {
            chart.lines[l].example = SortedCodes(classes[exampleDeals[l]]);
            chart.lines[l].exampleHeld = values.fits[search.Pick(exampleDeals[l])].mask;
        }
    std::sort(exceptions.begin(), exceptions.end(), [](const ChartException& a, const ChartException& b) {
        return a.costPerStake > b.costPerStake;
    });
    exceptions.resize(std::min<std::size_t>(exceptions.size(), 20));
    chart.exceptions = std::move(exceptions);
    const Int128 total = Int128{kSetsOfSize[5]} * OrdersCounted(analyzer.Rule()) *
                         analyzer.CommonDenominator() * analyzer.Stake();
    chart.chartReturn = Fraction::Make(chartSum, total);
    chart.perfectReturn = Fraction::Make(perfectSum, total);
    chart.cardsOnlyReturn = Fraction::Make(cardsOnlySum, total);
    MakeRules(chart, values, search);
    return chart;
}

double ProcessSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

ChartSet DeriveCharts(const Analyzer& analyzer, const Progress& progress, int threads) {
    const double start = ProcessSeconds();
    const bool aceLow = analyzer.Table().classify == ClassifyAceHighOrLow;
    // The exact values take about half the time; the search the rest.
    Progress values = progress;
    if (progress.report)
        values.report = [&](double done) { progress.report(done * 0.5); };
    const Values v = ComputeValues(analyzer, aceLow, values, threads);
    ChartSet set;
    if (progress.cancel && progress.cancel->load()) {
        set.full.cancelled = set.brief.cancelled = true;
        return set;
    }
    const auto cancelled = [&] { return progress.cancel && progress.cancel->load(); };
    const auto report = [&](double done) {
        if (progress.report)
            progress.report(done);
    };
    Search search(v, ChartKindCount(), progress.cancel);
    search.Start();
    search.Bound(kFullChartBound, false);
    search.Sweep(20);
    report(0.6);
    // A line stays when it pays at least a millionth of the bet.
    search.Reduce(kFullChartLines, 1e-6);
    search.MakeReadable(kFullChartLines);
    search.Sweep(2);
    search.Repair(kFullChartLines);
    search.MakeReadable(kFullChartLines);
    search.TidyMadeHands();
    set.full = Finish(analyzer, v, search, ChartSize::Full, aceLow);
    report(0.75);
    if (!cancelled()) {
        search.Bound(kShortChartBound, true);
        search.Reduce(kShortChartLines, 0);
        search.MakeReadable(kShortChartLines);
        search.Sweep(2);
        search.Repair(kShortChartLines);
        search.MakeReadable(kShortChartLines);
        search.Improve(kShortChartLines, kShortChartCostTarget);
        search.TidyMadeHands();
        set.brief = Finish(analyzer, v, search, ChartSize::Short, aceLow);
    }
    set.full.cancelled = set.brief.cancelled = cancelled();
    set.full.cpuSeconds = set.brief.cpuSeconds = ProcessSeconds() - start;
    report(1.0);
    return set;
}

ChartPick ChartLineFor(const Chart& chart, const Cards5& dealt) {
    const SortedDeal deal(dealt);
    Cards5 sorted{};
    for (int j = 0; j < 5; ++j)
        sorted[j] = static_cast<std::uint8_t>(deal.card[j] + 1);
    ChartPick pick;
    HoldMask bestMask = 0;
    std::optional<ClassValues> values;
    const auto value = [&](HoldMask m) {
        if (!values) {
            DealClass dc{};
            for (int j = 0; j < 5; ++j)
                dc.card[j] = static_cast<std::uint8_t>(deal.card[j]);
            dc.deals = 1;
            values = ValuesOfClass(*chart.analyzer, dc);
        }
        return values->hold[m];
    };
    for (int m = 0; m < 32; ++m) {
        const int kind = ChartKindOf(sorted, static_cast<HoldMask>(m), chart.aceLow);
        if (kind < 0 || chart.lineOfKind[kind] < 0)
            continue;
        const int line = chart.lineOfKind[kind];
        if (pick.line < 0 || line < pick.line ||
            (line == pick.line && PreferredFit(sorted, static_cast<HoldMask>(m), bestMask, value))) {
            pick.line = line;
            pick.kind = kind;
            bestMask = static_cast<HoldMask>(m);
        }
    }
    for (int j = 0; j < 5; ++j)
        if (bestMask & (1u << j))
            pick.held |= static_cast<HoldMask>(1u << deal.position[j]);
    return pick;
}

int ChartLineCases(const std::vector<int>& kinds) {
    return LineCases(kinds);
}

std::string ChartLineText(const Chart& chart, int line) {
    if (line < 0 || line >= static_cast<int>(chart.lines.size()))
        return {};
    return "line " + std::to_string(line + 1) + ": " + chart.lines[line].words;
}

} // namespace strategy

namespace strategy {

const std::vector<ChartTerm>& ChartTerms() {
    static const std::vector<ChartTerm> terms = {
        {"high card", "A jack, queen, king or ace: a pair of them pays.", "K♥ Q♣ 7♦ 4♠ 2♣: 2 high cards"},
        {"high pair", "A pair of jacks, queens, kings or aces.", "Q♥ Q♣ 9♦ 6♠ 2♣"},
        {"low pair", "A pair of twos to tens: it pays only once it grows.", "7♥ 7♣ K♦ 6♠ 2♣"},
        {"to a royal", "Cards of one suit from ten to ace: they can still make a royal flush.",
         "A♠ K♠ 10♠ 6♥ 2♣: 3 to a royal"},
        {"to a straight flush", "Cards of one suit close enough in rank to make a straight flush.",
         "7♥ 8♥ 10♥ 2♣ K♦: 3 to a straight flush"},
        {"open straight", "Four cards in a row that two ranks complete, one at each end.",
         "5♥ 6♣ 7♦ 8♠: a 4 or a 9 makes the straight"},
        {"inside straight",
         "Four cards that only one rank completes: a gap in the middle, or an ace at "
         "one end.",
         "5♥ 6♣ 8♦ 9♠: only a 7 makes the straight"},
        {"ways",
         "How many different straights the held cards still fit; fewer gaps between them, "
         "more ways.",
         "5♥ 6♥ 7♥: 3 ways (3-7, 4-8, 5-9); 5♥ 6♥ 8♥: 2 ways; 5♥ 7♥ 9♥: 1 way"},
        {"kicker", "A card kept beside a pair or three of a kind although it makes nothing.",
         "9♥ 9♣ 9♦ K♠: the king is a kicker"},
        {"discard", "A card thrown away at the draw.",
         "K♥ Q♥ J♥ 8♥ 2♣ kept as K♥ Q♥ J♥: 8♥ and 2♣ are discards"},
        {"made hand",
         "Five cards that pay as dealt, or the cards of them that pay (a pair, three of a "
         "kind); \"or better\" and \"from ... to ...\" name a run of the pay table.",
         "a made hand from two pair to a flush: two pair, 3 of a kind, a straight or a flush"},
        {"draw five", "Hold nothing and take five new cards.", "9♥ 7♣ 5♦ 3♠ 2♣"},
    };
    return terms;
}

namespace {

// The return of a chart given by the line of each kind, over every deal, valued exactly
// with `values` (each class's holds kept in every order).
Fraction PlayedReturn(const std::vector<int>& lineOfKind, const Analyzer& analyzer, bool aceLow,
                      const std::vector<ClassValues>& values) {
    const auto& classes = DealClasses();
    Int128 sum = 0;
    for (std::size_t d = 0; d < classes.size(); ++d) {
        const Cards5 codes = SortedCodes(classes[d]);
        const auto value = [&](HoldMask m) { return values[d].hold[m]; };
        int line = -1;
        HoldMask held = 0;
        for (int m = 0; m < 32; ++m) {
            const int kind = ChartKindOf(codes, static_cast<HoldMask>(m), aceLow);
            if (kind < 0 || lineOfKind[kind] < 0)
                continue;
            const int l = lineOfKind[kind];
            if (line < 0 || l < line ||
                (l == line && PreferredFit(codes, static_cast<HoldMask>(m), held, value))) {
                line = l;
                held = static_cast<HoldMask>(m);
            }
        }
        sum += Int128{values[d].hold[held]} * classes[d].deals;
    }
    return Fraction::Make(sum, Int128{kSetsOfSize[5]} * OrdersCounted(analyzer.Rule()) *
                                   analyzer.CommonDenominator() * analyzer.Stake());
}

std::vector<int> LinesOfKinds(const std::vector<std::vector<int>>& lines) {
    std::vector<int> lineOfKind(ChartKindCount(), -1);
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (int k : lines[l])
            lineOfKind[k] = static_cast<int>(l);
    return lineOfKind;
}

} // namespace

std::vector<ChartChange> CompareCharts(const Chart& mine, const Chart& other) {
    std::vector<ChartChange> changes;
    const auto find = [](const Chart& chart, const std::vector<int>& kinds) {
        for (std::size_t l = 0; l < chart.lines.size(); ++l)
            if (chart.lines[l].kinds == kinds)
                return static_cast<int>(l);
        return -1;
    };
    for (std::size_t l = 0; l < mine.lines.size(); ++l) {
        const int at = find(other, mine.lines[l].kinds);
        if (at == static_cast<int>(l) || mine.lines[l].kinds == std::vector<int>{DrawFiveKind()})
            continue; // "draw five" closes every chart
        ChartChange c;
        c.what = at < 0 ? ChartChange::What::Added : ChartChange::What::Moved;
        c.words = mine.lines[l].words;
        c.mineLine = static_cast<int>(l);
        c.otherLine = at;
        changes.push_back(c);
    }
    for (std::size_t l = 0; l < other.lines.size(); ++l)
        if (find(mine, other.lines[l].kinds) < 0) {
            ChartChange c;
            c.what = ChartChange::What::Dropped;
            c.words = other.lines[l].words;
            c.otherLine = static_cast<int>(l);
            changes.push_back(c);
        }
    if (changes.empty() || !other.analyzer)
        return changes;
    // Each change made alone to the other chart, played over every deal at its bet.
    const auto& classes = DealClasses();
    std::vector<ClassValues> values(classes.size());
    for (std::size_t d = 0; d < classes.size(); ++d)
        values[d] = ValuesOfClass(*other.analyzer, classes[d]);
    std::vector<std::vector<int>> base;
    for (const ChartLine& line : other.lines)
        base.push_back(line.kinds);
    const Fraction otherReturn = PlayedReturn(LinesOfKinds(base), *other.analyzer, other.aceLow, values);
    for (ChartChange& c : changes) {
        std::vector<std::vector<int>> lines = base;
        if (c.what == ChartChange::What::Dropped) {
            lines.erase(lines.begin() + c.otherLine);
        } else {
            const std::vector<int>& kinds = mine.lines[c.mineLine].kinds;
            for (auto& line : lines)
                std::erase_if(line,
                              [&](int k) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); });
            std::erase_if(lines, [](const std::vector<int>& line) { return line.empty(); });
            const std::size_t at =
                std::min<std::size_t>(c.mineLine, lines.size() - 1); // "draw five" stays last
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), kinds);
        }
        c.costAtOther = otherReturn.Value() -
                        PlayedReturn(LinesOfKinds(lines), *other.analyzer, other.aceLow, values).Value();
    }
    return changes;
}

} // namespace strategy
