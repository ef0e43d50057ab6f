// Animator controllers are JSON files under the scene root, scenes/animations/NAME.json, loaded by the path
// "animations/NAME":
//
//   { "parameters": {"Walk": "bool", "Attack": "trigger"},
//     "defaultState": "Idle",
//     "states": {
//       "Idle":   {"clip": CLIP, "loop": true, "speed": 1},
//       "Attack": {"clip": CLIP} },
//     "transitions": [
//       {"from": "Idle", "to": "Walk", "conditions": [{"param": "Walk", "is": true}]},
//       {"from": "*", "to": "Attack", "conditions": [{"trigger": "Attack"}]},
//       {"from": "Attack", "to": "Idle", "exitTime": 1} ] }
//
//   CLIP = { "length": 0.6,
//            "curves": [{"target": "Arm/Sword", "property": "rotation", "keys": [[0, 0], [0.3, -40]]}],
//            "events": [{"time": 0.4, "call": "hitCastle"}] }
//
// "parameters", "transitions", a state's "clip", "loop" (false), "speed" (1) and a clip's "curves" and
// "events" may be left out. A curve's "target" is "" (the animator's object, the default) or a child path;
// "property" is one of position.x, position.y, rotation, scale.x, scale.y, alpha, active. "exitTime" is
// null or a fraction 0..1 of the source clip. Unknown keys are errors, so a misspelt key cannot pass
// silently. See scenes/animations/README.md for the behaviour.

#include "platform/animation/animator_controller.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/world.hpp"
#include "platform/services/data_files.hpp"
#include "platform/services/errors.hpp"

namespace wh {

namespace {

using Json = nlohmann::ordered_json;

// readCurve looks names up here, and its error message repeats the list by hand, so a new property
// goes in both. It also needs its own case in Animator::applyPose.
constexpr std::pair<const char*, AnimatedProperty> PROPERTY_NAMES[] = {
    {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
    {"rotation", AnimatedProperty::Rotation},    {"scale.x", AnimatedProperty::ScaleX},
    {"scale.y", AnimatedProperty::ScaleY},       {"alpha", AnimatedProperty::Alpha},
    {"active", AnimatedProperty::Active},
};

// Reads one file, carrying where in it we are so every complaint points at the faulty entry.
class ControllerReader {
  public:
    // The file name appears in error messages only, while the path is stored in the controller.
    ControllerReader(std::string file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}

    // The order matters: transitions refer to states and parameters by index, so both lists must
    // be complete before the first transition is read. Every fault throws, so a controller that is
    // returned was read to its end.
    std::shared_ptr<AnimatorController> read(const Json& root) {
        auto c = std::make_shared<AnimatorController>();
        c->path = path_;
        expectObject(root, "the file", {"parameters", "defaultState", "states", "transitions"});
        if (root.contains("parameters")) readParameters(root["parameters"], *c);
        if (!root.contains("states") || !root["states"].is_object() || root["states"].empty())
            fail("states", "expected an object of at least one state");
        // A state's position in this list is its index, which defaultState and the transitions
        // store, so the list must not be reordered later.
        for (const auto& [name, entry] : root["states"].items()) c->states.push_back(readState(name, entry));
        if (!root.contains("defaultState") || !root["defaultState"].is_string())
            fail("defaultState", "expected the name of a state");
        // Here "*" has no special meaning and is looked up like any other name.
        c->defaultState = stateOf(*c, root["defaultState"], "defaultState", false);
        if (root.contains("transitions")) {
            const Json& list = root["transitions"];
            if (!list.is_array()) fail("transitions", "expected an array");
            for (std::size_t i = 0; i < list.size(); ++i)
                c->transitions.push_back(readTransition(list[i], "transitions[" + std::to_string(i) + "]", *c));
        }
        return c;
    }

  private:
    // The place is given as a path through the data, such as "states.Idle.clip.curves[0].keys[2]",
    // built up by the callers as they descend.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw ResourceError(file_, 0, where + ": " + what);
    }

    // Rejects unknown keys but does not notice missing ones. Callers test for those with contains,
    // because reading a missing key with [] on a const Json is undefined.
    void expectObject(const Json& j, const std::string& where, std::initializer_list<const char*> keys) const {
        if (!j.is_object()) fail(where, "expected an object, got " + j.dump());
        for (const auto& item : j.items()) {
            const std::string& key = item.key();
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
                fail(where, "unknown key '" + key + "'");
        }
    }

    // Every number in a controller passes through here, so a limit belongs in the call and not in
    // the code that later uses the value.
    float number(const Json& j, const std::string& where, float minimum, float maximum) const {
        if (!j.is_number()) fail(where, "expected a number, got " + j.dump());
        const double v = j.get<double>();
        if (v < minimum || v > maximum)
            fail(where, "expected a number from " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                            ", got " + j.dump());
        return static_cast<float>(v);
    }

    // Refuses an empty string as well as any other type, so the name lookups always get a real
    // name.
    std::string text(const Json& j, const std::string& where) const {
        if (!j.is_string() || j.get<std::string>().empty()) fail(where, "expected a name, got " + j.dump());
        return j.get<std::string>();
    }

    // The order of entries sets the parameter indexes, which the conditions store and Animator
    // uses for its values. A kind that is not a string compares unequal to both names and ends in
    // the error.
    void readParameters(const Json& j, AnimatorController& c) const {
        if (!j.is_object()) fail("parameters", "expected an object of names to \"bool\" or \"trigger\"");
        for (const auto& [name, kind] : j.items()) {
            const std::string where = "parameters." + name;
            if (kind == "bool")
                c.parameters.push_back({name, ParameterKind::Bool});
            else if (kind == "trigger")
                c.parameters.push_back({name, ParameterKind::Trigger});
            else
                fail(where, "expected \"bool\" or \"trigger\", got " + kind.dump());
        }
    }

    // Keys that are left out keep the defaults of ControllerState. The loop check comes last
    // because it needs both the clip and the flag.
    ControllerState readState(const std::string& name, const Json& j) const {
        const std::string where = "states." + name;
        expectObject(j, where, {"clip", "loop", "speed"});
        ControllerState s;
        s.name = name;
        if (j.contains("clip")) s.clip = readClip(j["clip"], where + ".clip");
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) fail(where + ".loop", "expected true or false");
            s.loop = j["loop"].get<bool>();
        }
        // A negative speed is refused, since Animator::advance only handles time that moves
        // forward. Zero is allowed and keeps the clip from moving.
        if (j.contains("speed")) s.speed = number(j["speed"], where + ".speed", 0, 1e6f);
        // A looping clip without length would wrap forever within one frame.
        if (s.loop && s.clip.length <= 0) fail(where, "a looping state needs a clip with a length above 0");
        return s;
    }

    // The length is read first because it is the upper limit for the event times. Curve keys are
    // not tied to it: with length 0.6 and keys [0, 0] and [1, 10], the clip ends at the value 6.
    AnimationClip readClip(const Json& j, const std::string& where) const {
        expectObject(j, where, {"length", "curves", "events"});
        AnimationClip clip;
        if (!j.contains("length")) fail(where, "missing \"length\" (seconds)");
        clip.length = number(j["length"], where + ".length", 0, 1e6f);
        if (j.contains("curves")) {
            if (!j["curves"].is_array()) fail(where + ".curves", "expected an array");
            for (std::size_t i = 0; i < j["curves"].size(); ++i)
                clip.curves.push_back(readCurve(j["curves"][i], where + ".curves[" + std::to_string(i) + "]"));
        }
        if (j.contains("events")) {
            if (!j["events"].is_array()) fail(where + ".events", "expected an array");
            for (std::size_t i = 0; i < j["events"].size(); ++i) {
                const std::string at = where + ".events[" + std::to_string(i) + "]";
                const Json& e = j["events"][i];
                expectObject(e, at, {"time", "call"});
                if (!e.contains("time") || !e.contains("call")) fail(at, "expected {\"time\": T, \"call\": NAME}");
                clip.events.push_back({number(e["time"], at + ".time", 0, clip.length), text(e["call"], at + ".call")});
            }
            // Animator::fireEvents stops at the first event beyond its span, so an unsorted list
            // would lose events. The stable sort keeps events of equal time in file order, which
            // is the order they are called in.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        return clip;
    }

    // Without a "target" the path stays empty, which bindTargets takes as the animator's own
    // object. Whether a named child exists cannot be told here; that is checked against the object
    // in Animator::checkEvents.
    AnimationCurve readCurve(const Json& j, const std::string& where) const {
        expectObject(j, where, {"target", "property", "keys"});
        AnimationCurve curve;
        if (j.contains("target")) {
            if (!j["target"].is_string()) fail(where + ".target", "expected \"\" or a child path");
            curve.target = j["target"].get<std::string>();
        }
        if (!j.contains("property") || !j["property"].is_string()) fail(where + ".property", "missing");
        const std::string property = j["property"].get<std::string>();
        auto known = std::find_if(std::begin(PROPERTY_NAMES), std::end(PROPERTY_NAMES),
                                  [&](const auto& p) { return property == p.first; });
        if (known == std::end(PROPERTY_NAMES))
            fail(where + ".property", "unknown property '" + property +
                                          "' (position.x, position.y, rotation, scale.x, scale.y, alpha, active)");
        curve.property = known->second;
        // AnimationCurve::sample reads the first and last key without testing for an empty list,
        // so one key is the least a curve may have.
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
            fail(where + ".keys", "expected an array of [time, value] pairs, at least one");
        for (std::size_t i = 0; i < j["keys"].size(); ++i) {
            const Json& k = j["keys"][i];
            const std::string at = where + ".keys[" + std::to_string(i) + "]";
            if (!k.is_array() || k.size() != 2) fail(at, "expected [time, value], got " + k.dump());
            // Values are not limited by property. For "active", anything other than 0 counts as
            // on.
            curve.keys.emplace_back(number(k[0], at, 0, 1e6f), number(k[1], at, -1e9f, 1e9f));
        }
        // Sampling searches by time and needs this order. Being stable, it lets two keys at one
        // time make a jump: with [0, 0], [0.5, 1], [0.5, 3], [1, 3] the value is 0.8 at 0.4 and 3
        // at 0.5.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return curve;
    }

    // With anyAllowed, "*" is tested before the names, so it always means any state there. Only a
    // transition's "from" allows it.
    int stateOf(const AnimatorController& c, const Json& j, const std::string& where, bool anyAllowed) const {
        const std::string name = text(j, where);
        if (anyAllowed && name == "*") return AnimatorTransition::ANY_STATE;
        const int index = c.stateIndex(name);
        if (index < 0) fail(where, "no state named '" + name + "'");
        return index;
    }

    AnimatorTransition readTransition(const Json& j, const std::string& where, const AnimatorController& c) const {
        expectObject(j, where, {"from", "to", "conditions", "exitTime"});
        AnimatorTransition t;
        if (!j.contains("from") || !j.contains("to")) fail(where, "expected \"from\" and \"to\"");
        t.from = stateOf(c, j["from"], where + ".from", true);
        t.to = stateOf(c, j["to"], where + ".to", false);
        // A null is treated like a missing key: the exit time stays unset and checkTransitions
        // does not wait for the clip.
        if (j.contains("exitTime") && !j["exitTime"].is_null())
            t.exitTime = number(j["exitTime"], where + ".exitTime", 0, 1);
        // Such a transition depends on its exit time alone, or is taken at the first check when it
        // has none.
        if (!j.contains("conditions")) return t;
        if (!j["conditions"].is_array()) fail(where + ".conditions", "expected an array");
        for (std::size_t i = 0; i < j["conditions"].size(); ++i) {
            const Json& k = j["conditions"][i];
            const std::string at = where + ".conditions[" + std::to_string(i) + "]";
            // The presence of "trigger" decides which form the entry has, and the key check then
            // refuses a mix: {"trigger": "Attack", "is": true} fails on the unknown key 'is'.
            const bool trigger = k.is_object() && k.contains("trigger");
            expectObject(k, at,
                         trigger ? std::initializer_list<const char*>{"trigger"}
                                 : std::initializer_list<const char*>{"param", "is"});
            // A missing "param" becomes null here, which text() reports as a bad name instead of
            // reading an absent key.
            const std::string name = text(trigger ? k["trigger"] : k.value("param", Json()), at);
            const int index = c.parameterIndex(name);
            if (index < 0) fail(at, "no parameter named '" + name + "'");
            const ParameterKind wanted = trigger ? ParameterKind::Trigger : ParameterKind::Bool;
            // The two kinds must not be confused, because checkTransitions clears a trigger after
            // use but leaves a bool as it is.
            if (c.parameters[static_cast<std::size_t>(index)].kind != wanted)
                fail(at, "'" + name + "' is " +
                             (trigger ? "a bool: use {\"param\": NAME, \"is\": true}"
                                      : "a trigger: use {\"trigger\": NAME}"));
            // A trigger condition keeps the value true, which means that the trigger is waiting.
            TransitionCondition condition{index, true};
            if (!trigger) {
                if (!k.contains("is") || !k["is"].is_boolean()) fail(at + ".is", "expected true or false");
                condition.value = k["is"].get<bool>();
            }
            // One trigger among the conditions is enough. The flag is what allows a transition
            // from any state to restart the state that is already playing.
            t.usesTrigger = t.usesTrigger || trigger;
            t.conditions.push_back(condition);
        }
        return t;
    }

    std::string file_;
    std::string path_;
};

}  // namespace

// Holds the first value before the first key and the last value after the last one, and is linear
// in between. Keys [0, 0] and [0.3, -40] give -20 at 0.15 and -40 at 0.5.
float AnimationCurve::sample(float t) const {
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    // Finds the first key later than t. The two returns above make sure that it exists and has a
    // key before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k.first; });
    auto prev = next - 1;
    // On and off cannot be blended, so the earlier key holds until the next one. With [0, 1] and
    // [0.5, 0] the value is still 1 at 0.4 and turns 0 at 0.5.
    if (property == AnimatedProperty::Active) return prev->second;
    const float span = next->first - prev->first;
    const float f = span > 0 ? (t - prev->first) / span : 1.0f;
    return prev->second + (next->second - prev->second) * f;
}

// Callers must test for -1 before they use the result as an index, since the cast to size_t would
// turn it into a huge number.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Works on text already in memory, so a controller can be parsed without touching the disk; the
// file name only labels errors.
std::shared_ptr<AnimatorController> parseAnimatorController(const std::string& text, const std::string& file,
                                                            const std::string& path) {
    const Json root = parseJsonData(text, file);
    return ControllerReader(file, path).read(root);
}

std::shared_ptr<AnimatorController> AssetTraits<AnimatorController>::load(World& world, const std::string& path) {
    const std::string file = (world.options().sceneRoot / (path + ".json")).string();
    // Checked before reading so that the message names the asset path the scene used, not just the
    // full file name.
    if (!std::filesystem::exists(file)) throw ResourceError(file, 0, "missing animator controller '" + path + "'");
    return parseAnimatorController(readDataFile(file, file), file, path);
}

}  // namespace wh
