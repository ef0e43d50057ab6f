#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/physics/physics_settings.hpp"

namespace wh {

class Collider2D;

// Two colliders that began to touch in a step, in the order they were found.
struct ColliderPair {
    Collider2D* a;
    Collider2D* b;
};

// Who touches whom, keyed by collider rather than by fixture: the stage rebuilds fixtures (a child moved
// under its body, a body changed type, a collider changed owner), and a rebuilt fixture that still touches
// must not enter again. Three sources feed it: Box2D's contacts (during the step), overlaps that Box2D
// never looks at (kinematic against static or kinematic), and passes between steps found by sweeping.
// Each pair is reported once when it starts to touch by any of them.
class ContactBook : public b2ContactListener, public b2ContactFilter {
  public:
    explicit ContactBook(const PhysicsSettings& settings) : settings_(settings) {}

    // The layer matrix, for Box2D and for the stage's own probes.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    bool layersCollide(const Collider2D& a, const Collider2D& b) const;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // While holding, contacts that Box2D ends are kept as held for the next two steps: if the same pair
    // touches again by then, it is the same touch, not a new one. Two, because Box2D finds the contacts of
    // a new fixture at the start of a step but those of a retyped body only at its end.
    class Hold {
      public:
        explicit Hold(ContactBook& book) : book_(book), was_(book.holding_) { book_.holding_ = true; }
        ~Hold() { book_.holding_ = was_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        ContactBook& book_;
        bool was_;
    };

    // Overlaps that Box2D does not track, found anew after every step between beginOverlaps and endOverlaps.
    void beginOverlaps() { overlapsNow_.clear(); }
    void noteOverlap(Collider2D* a, Collider2D* b);
    void endOverlaps() { overlaps_.swap(overlapsNow_); }
    // A touch that began and ended within one step.
    void notePassage(Collider2D* a, Collider2D* b);
    // The collider's body changes type: what the overlap probe saw of it passes to Box2D, or back.
    void holdOverlapsOf(const Collider2D* c);

    // After the step's probes: what was held and did not come back has ended.
    void finishStep();
    // The pairs that began since the last call; valid until the next call.
    const std::vector<ColliderPair>& takeBegun();
    // The collider left the world: nothing of it is remembered or reported.
    void forget(const Collider2D* collider);

  private:
    using Key = std::pair<const Collider2D*, const Collider2D*>;
    // A set of pairs in a sorted vector: a steady step inserts and clears the same few pairs every time,
    // and a vector keeps its storage where a node-based set would allocate per insert.
    class KeySet {
      public:
        using iterator = std::vector<Key>::iterator;
        iterator begin() { return keys_.begin(); }
        iterator end() { return keys_.end(); }
        std::vector<Key>::const_iterator begin() const { return keys_.begin(); }
        std::vector<Key>::const_iterator end() const { return keys_.end(); }
        bool contains(const Key& k) const { return std::binary_search(keys_.begin(), keys_.end(), k); }
        void insert(const Key& k) {
            const auto at = std::lower_bound(keys_.begin(), keys_.end(), k);
            if (at == keys_.end() || *at != k) keys_.insert(at, k);
        }
        std::size_t erase(const Key& k) {
            const auto at = std::lower_bound(keys_.begin(), keys_.end(), k);
            if (at == keys_.end() || *at != k) return 0;
            keys_.erase(at);
            return 1;
        }
        iterator erase(iterator at) { return keys_.erase(at); }
        void clear() { keys_.clear(); }
        void swap(KeySet& other) { keys_.swap(other.keys_); }

      private:
        std::vector<Key> keys_;
    };
    // Pairs with a count of steps, sorted, for the same reason.
    class HeldMap {
      public:
        using Entry = std::pair<Key, int>;
        using iterator = std::vector<Entry>::iterator;
        iterator begin() { return entries_.begin(); }
        iterator end() { return entries_.end(); }
        bool contains(const Key& k) const {
            const auto at = std::lower_bound(entries_.begin(), entries_.end(), k, before);
            return at != entries_.end() && at->first == k;
        }
        int& operator[](const Key& k) {
            auto at = std::lower_bound(entries_.begin(), entries_.end(), k, before);
            if (at == entries_.end() || at->first != k) at = entries_.insert(at, {k, 0});
            return at->second;
        }
        iterator erase(iterator at) { return entries_.erase(at); }

      private:
        static bool before(const Entry& e, const Key& k) { return e.first < k; }
        std::vector<Entry> entries_;
    };
    static Key keyOf(const Collider2D* a, const Collider2D* b) { return a < b ? Key{a, b} : Key{b, a}; }
    bool known(const Key& k) const;
    void report(Collider2D* a, Collider2D* b, const Key& k);

    const PhysicsSettings& settings_;
    bool holding_ = false;
    KeySet touching_;  // Box2D contacts that touch now
    static constexpr int HELD_STEPS = 2;
    HeldMap held_;        // ended by a rebuild: steps left to touch again
    KeySet overlaps_;     // the stage's own overlaps after the last step
    KeySet overlapsNow_;  // ... being gathered after this one
    KeySet begunKeys_;
    std::vector<ColliderPair> begun_;
    std::vector<ColliderPair> taken_;
};

}  // namespace wh
