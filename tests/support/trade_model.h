// A trade worked out stamp by stamp, as the help states the rule, for the
// tests to hold the program's proposals against: every offered and sought
// stamp is one unit; wishes are served the most demanding grade first,
// each from the unused offer of the nearest grade that meets it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace trade_model {

struct Unit {
    uint32_t number;
    std::string kennung, erhaltung, price;
};

// Grades 0 to 3 rank best to worst; everything else meets itself only.
inline bool Meets(const std::string& offered, const std::string& wanted) {
    const auto grade = [](const std::string& e) { return e.size() == 1 && e[0] >= '0' && e[0] <= '3'; };
    if (grade(offered) && grade(wanted)) return offered[0] <= wanted[0];
    return offered == wanted;
}

// The offered unit and the condition its wish asked for.
using Traded = std::pair<Unit, std::string>;

inline std::vector<Traded> Trade(const std::vector<Unit>& offered, std::vector<Unit> wanted) {
    const auto demand = [](const Unit& u) { return u.erhaltung[0] <= '3' ? u.erhaltung[0] : '4'; };
    std::stable_sort(wanted.begin(), wanted.end(), [&](const Unit& a, const Unit& b) {
        const auto stamp_a = std::tie(a.number, a.kennung), stamp_b = std::tie(b.number, b.kennung);
        return stamp_a < stamp_b || (stamp_a == stamp_b && demand(a) < demand(b));
    });
    std::vector<bool> used(offered.size());
    std::vector<Traded> traded;
    for (const Unit& wish : wanted) {
        size_t best = offered.size();
        for (size_t i = 0; i < offered.size(); ++i) {
            const Unit& o = offered[i];
            if (used[i] || o.number != wish.number || o.kennung != wish.kennung ||
                !Meets(o.erhaltung, wish.erhaltung))
                continue;
            if (best == offered.size() || o.erhaltung[0] > offered[best].erhaltung[0]) best = i;
        }
        if (best == offered.size()) continue;
        used[best] = true;
        traded.emplace_back(offered[best], wish.erhaltung);
    }
    return traded;
}

}  // namespace trade_model
