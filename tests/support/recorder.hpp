#pragma once

#include <string>
#include <vector>

#include "platform/core/fields.hpp"
#include "platform/core/operations.hpp"
#include "platform/core/world.hpp"

namespace wh::test {

// Writes every hook it receives to one shared journal, as "label:hook".
class Recorder : public Component {
  public:
    static std::vector<std::string>& journal() {
        static std::vector<std::string> lines;
        return lines;
    }

    std::string label;
    Ref<Recorder> peer;
    bool persist = false;
    int counter = 0;
    float speed = 0;

    void describe(Fields& f) override {
        f.value("label", label);
        f.ref("peer", peer);
        f.value("persist", persist);
        f.value("counter", counter);
        f.value("speed", speed);
    }
    static void operations(Operations& o) {
        o.add("bump", &Recorder::bump);
        o.add("add", &Recorder::add);
    }
    void bump() { ++counter; }
    void add(int amount) { counter += amount; }

    void awake() override {
        note("awake" + std::string(peer ? " peer=" + peer->label : ""));
        if (persist) world().dontDestroyOnLoad(&gameObject());
    }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

  private:
    void note(const std::string& hook) { journal().push_back(label + ":" + hook); }
};

class EarlyRecorder : public Recorder {};

// Makes copies of a template on request.
class Spawner : public Component {
  public:
    Prefab copy;
    void describe(Fields& f) override { f.prefab("copy", copy); }
};

// Cannot work without a partner and a crew: a scene or template entry must name them.
class Needy : public Component {
  public:
    Ref<Recorder> partner;
    std::vector<Ref<GameObject>> crew;
    Ref<Recorder> friendly;  // may stay unnamed
    int mood = 0;
    void describe(Fields& f) override {
        f.requiredRef("partner", partner);
        f.requiredRef("crew", crew);
        f.ref("friendly", friendly);
        f.value("mood", mood);
    }
};

inline void registerFixtureTypes(World& world) {
    world.registry().add<Recorder>("Recorder");
    world.registry().add<Needy>("Needy");
    world.registry().add<EarlyRecorder>("EarlyRecorder", -10);
    world.registry().add<Spawner>("Spawner");
}

// The labels that received one hook, in order, with whatever the hook noted after its name
// ("A:awake peer=D" gives "A peer=D" for hooks("awake")).
inline std::vector<std::string> hooks(const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& l : Recorder::journal()) {
        const auto colon = l.find(':');
        if (l.compare(colon + 1, hook.size(), hook) != 0) continue;
        const std::string rest = l.substr(colon + 1 + hook.size());
        if (!rest.empty() && rest.front() != ' ') continue;
        out.push_back(l.substr(0, colon) + rest);
    }
    return out;
}

}  // namespace wh::test
