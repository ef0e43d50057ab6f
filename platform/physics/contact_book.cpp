/*
 * Turns touches from several sources into one report per collider pair. BeginContact, noteOverlap
 * and notePassage ask known() first and call report() only for a new pair, which then waits in
 * begun_ for takeBegun. finishStep ages the held pairs and forgets which pairs began in this step.
 */
#include "platform/physics/contact_book.hpp"

#include <algorithm>

#include "platform/physics/box2d_util.hpp"

namespace wh {

using box2d::colliderOf;

namespace {

// HeldMap entries wrap the key with a count, while KeySet entries are the key itself;
// entry.first.first exists only for the former.
template <class Set>
void eraseWith(Set& set, const Collider2D* c) {
    const auto pairOf = [](const auto& entry) -> const auto& {
        if constexpr (requires { entry.first.first; })
            return entry.first;
        else
            return entry;
    };
    for (auto it = set.begin(); it != set.end();) {
        const auto& k = pairOf(*it);
        it = (k.first == c || k.second == c) ? set.erase(it) : std::next(it);
    }
}

}  // namespace

// A fixture without a collider is not filtered by layer.
bool ContactBook::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider2D* ca = colliderOf(a);
    const Collider2D* cb = colliderOf(b);
    return !ca || !cb || layersCollide(*ca, *cb);
}

bool ContactBook::layersCollide(const Collider2D& a, const Collider2D& b) const {
    return settings_.layersCollide(a.gameObject().layer(), b.gameObject().layer());
}

void ContactBook::BeginContact(b2Contact* contact) {
    Collider2D* a = colliderOf(contact->GetFixtureA());
    Collider2D* b = colliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    const Key k = keyOf(a, b);
    // Asked before the insert, or the pair would find itself and never be reported.
    const bool seen = known(k);
    touching_.insert(k);
    if (!seen) report(a, b, k);
}

void ContactBook::EndContact(b2Contact* contact) {
    const Collider2D* a = colliderOf(contact->GetFixtureA());
    const Collider2D* b = colliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    const Key k = keyOf(a, b);
    if (touching_.erase(k) && holding_) held_[k] = HELD_STEPS;
}

void ContactBook::noteOverlap(Collider2D* a, Collider2D* b) {
    // overlaps_ still holds the previous gathering here, so a lasting overlap counts as known.
    const Key k = keyOf(a, b);
    if (overlapsNow_.contains(k)) return;
    const bool seen = known(k);
    overlapsNow_.insert(k);
    if (!seen) report(a, b, k);
}

void ContactBook::holdOverlapsOf(const Collider2D* c) {
    for (const Key& k : overlaps_)
        if (k.first == c || k.second == c) held_[k] = HELD_STEPS;
}

// Only begunKeys_ remembers a passage, so the same pair can be reported again after finishStep.
void ContactBook::notePassage(Collider2D* a, Collider2D* b) {
    const Key k = keyOf(a, b);
    if (!known(k)) report(a, b, k);
}

bool ContactBook::known(const Key& k) const {
    return touching_.contains(k) || held_.contains(k) || overlaps_.contains(k) || begunKeys_.contains(k);
}

void ContactBook::report(Collider2D* a, Collider2D* b, const Key& k) {
    begunKeys_.insert(k);
    begun_.push_back({a, b});
}

void ContactBook::finishStep() {
    // A count of 2 drops to 1 at the first finishStep and is erased at the second.
    for (auto it = held_.begin(); it != held_.end();) it = --it->second == 0 ? held_.erase(it) : std::next(it);
    begunKeys_.clear();
}

const std::vector<ColliderPair>& ContactBook::takeBegun() {
    // Swapping lets the two vectors reuse their storage.
    taken_.swap(begun_);
    begun_.clear();
    return taken_;
}

// Call it after the fixture is destroyed, since that can still reach EndContact and add a held
// pair. Keys are raw addresses, so a leftover could match a later collider.
void ContactBook::forget(const Collider2D* c) {
    eraseWith(touching_, c);
    eraseWith(held_, c);
    eraseWith(overlaps_, c);
    eraseWith(overlapsNow_, c);
    eraseWith(begunKeys_, c);
    begun_.erase(
        std::remove_if(begun_.begin(), begun_.end(), [c](const ColliderPair& p) { return p.a == c || p.b == c; }),
        begun_.end());
}

}  // namespace wh
