#include "game/typist/play_mode.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/services/random.hpp"

namespace wh {

std::uint64_t dailySeed(const std::string& date) {
    // FNV-1a over a fixed prefix and the date: the same on every machine and standard library.
    std::uint64_t h = 14695981039346656037ull;
    for (char c : "wordhold-daily-" + date) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::map<char16_t, double> letterWeakness(const std::map<char16_t, LetterRecord>& letters) {
    double seconds = 0;
    int timed = 0;
    for (const auto& [letter, r] : letters) {
        seconds += r.seconds;
        timed += r.timed;
    }
    const double mean = timed > 0 ? seconds / timed : 0;
    std::map<char16_t, double> weakness;
    for (const auto& [letter, r] : letters) {
        // A letter seen once or twice says little about the typist.
        if (r.checked < 3) continue;
        double w = r.missRate();
        if (mean > 0 && r.timed > 0) w += 0.5 * std::max(0.0, r.meanSeconds() / mean - 1);
        if (w > 0) weakness[letter] = std::min(w, 2.0);
    }
    return weakness;
}

void PracticeDraw::setWeakness(std::map<char16_t, double> weakness) {
    weakness_ = std::move(weakness);
    cache_.clear();
}

double PracticeDraw::weight(const std::u16string& word, const std::map<char16_t, double>& weakness) {
    std::set<char16_t> distinct(word.begin(), word.end());
    double w = 1;
    for (char16_t c : distinct)
        if (auto it = weakness.find(c); it != weakness.end()) w += LEAN * it->second;
    return w;
}

std::size_t PracticeDraw::draw(const std::vector<std::u16string>& list, Random& random) {
    if (list.empty()) return 0;
    // Keyed by the list's storage: a language change loads new lists into new storage.
    Cumulative& c = cache_[list.data()];
    if (c.size != list.size() || c.sums.size() != list.size()) {
        c.size = list.size();
        c.sums.clear();
        std::int64_t total = 0;
        for (const auto& word : list) {
            total += std::max<std::int64_t>(1, std::llround(weight(word, weakness_) * 64));
            c.sums.push_back(total);
        }
    }
    const std::int64_t total = c.sums.back();
    const auto pick =
        static_cast<std::int64_t>(random.range(0, static_cast<int>(std::min<std::int64_t>(total, INT32_MAX))));
    return static_cast<std::size_t>(std::upper_bound(c.sums.begin(), c.sums.end(), pick) - c.sums.begin());
}

void PlayMode::operations(Operations& o) { o.add("setMode", &PlayMode::setMode); }

void PlayMode::setMode(std::string value) {
    mode = value == "daily" || value == "practice" ? std::move(value) : "normal";
}

}  // namespace wh
