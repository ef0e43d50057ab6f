/*
 * Plays a controller's state machine on a game object. One advance moves the clip time, calls the
 * events it passed, writes the curve values to their targets and then looks for a transition to
 * take. The runtime is one State, rebuilt when the controller asset is no longer the one it was
 * built from. Parameter values and curve bindings are matched to the controller by index, so they
 * must be rebuilt along with it. Entering a state bumps a generation number, which the event and
 * pose passes compare after running outside code. Setting a parameter only stores it; it takes
 * effect in the transition check that ends an advance.
 */
#include "platform/animation/animator.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/animation/animation_stage.hpp"
#include "platform/animation/animator_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_world.hpp"

namespace wh {

namespace {
// For a clip of 0.5 s the limit is a target time of 128 s. Past it the whole cycles in between
// fire no events.
constexpr float MAX_WRAPS_PER_ADVANCE = 256;
}  // namespace

// Where one curve of the current state writes, found when the state is entered, not every frame.
struct CurveBinding {
    // Stays empty when the curve's target path was not found; applyPose skips such an entry.
    Ref<GameObject> object;
    // Set for alpha curves only. The text is looked up only when there is no sprite, so at most
    // one of the two is set.
    Ref<SpriteRenderer> sprite;
    Ref<TextWorld> text;
};

struct Animator::State {
    // What this runtime was built from. It can differ from the public asset field until sync
    // compares the two.
    std::shared_ptr<AnimatorController> controller;
    // Index into the controller's states, or -1 while there is no controller.
    int state = -1;
    float time = 0;
    // The clip has just (re)started: its first advance includes time 0, so an event at 0 fires once.
    bool fresh = true;
    // Bumped by every state change and reset, so a pass that an event's operation interrupted can tell.
    unsigned generation = 0;
    // Has the same order and size as the controller's parameters, so a condition's parameter index
    // works here directly.
    std::vector<bool> values;  // per parameter: a bool's value, or whether a trigger waits
    std::vector<CurveBinding> bindings;
    // Keys of the warnings already logged. A reset does not clear them, so each is written once in
    // the animator's life.
    std::set<std::string> warned;
    bool enabledBefore = false;
    bool listed = false;  // in the animation stage's list

    const ControllerState* current() const {
        return controller && state >= 0 ? &controller->states[static_cast<std::size_t>(state)] : nullptr;
    }
};

Animator::Animator() : state_(std::make_shared<State>()) {}
Animator::~Animator() = default;

void Animator::operations(Operations& o) {
    o.add("setBool", &Animator::setBool);
    o.add("setTrigger", &Animator::setTrigger);
    o.add("resetTrigger", &Animator::resetTrigger);
}

// The locals carry the present values through the fields, and only those that come back different
// are applied.
void Animator::describe(Fields& f) {
    f.asset("controller", controller);
    if (f.mode() == Fields::Mode::Read) {
        // Runs before sync, so a controller with an unknown event call throws before the runtime
        // switches to it.
        checkEvents();
        sync();
    }
    State& s = *state_;
    std::string stateName = currentState();
    float time = s.time;
    Json parameters = parameterValues();
    f.value("currentState", stateName);
    f.value("stateTime", time);
    f.value("parameters", parameters);
    if (f.mode() != Fields::Mode::Read) return;
    // The state goes before the time, because enterState sets the time to 0 and the clamp needs
    // the new clip's length: 2 s on a clip of 0.6 s lands at 0.6.
    if (stateName != currentState()) {
        const int index = s.controller ? s.controller->stateIndex(stateName) : -1;
        if (index < 0) throw FieldError("no state '" + stateName + "' in the controller");
        enterState(index);
    }
    if (time != s.time && s.current()) s.time = std::clamp(time, 0.0f, s.current()->clip.length);
    if (parameters != parameterValues()) writeParameters(parameters);
}

void Animator::awake() { sync(); }

void Animator::onEnable() {
    // The first enable keeps what the scene file set; every later one follows a deactivation.
    if (state_->enabledBefore)
        reset();
    else
        sync();
    state_->enabledBefore = true;
    if (auto* stage = world().stage<AnimationStage>()) stage->add(*this);
}

// Compares pointers, not content. Whatever goes on to use a parameter index for writing calls this
// first; getBool, currentState and stateTime do not, and answer from the runtime as it stands.
void Animator::sync() {
    if (state_->controller != controller.data) reset();
}

void Animator::reset() {
    State& s = *state_;
    s.controller = controller.data;
    // Sized before the state is entered, and all false, so no trigger or bool carries over from
    // the previous controller.
    s.values.assign(s.controller ? s.controller->parameters.size() : 0, false);
    s.state = -1;
    if (s.controller) enterState(s.controller->defaultState);
}

// Entering the state that is already playing restarts it. The bindings come last because
// bindTargets reads the new state through current().
void Animator::enterState(int index) {
    State& s = *state_;
    s.state = index;
    s.time = 0;
    s.fresh = true;
    ++s.generation;
    bindTargets();
}

// Makes exactly one binding per curve, in curve order, since applyPose pairs them by index.
// Targets are searched only here, so a child added later is not picked up until a state is entered
// again.
void Animator::bindTargets() {
    State& s = *state_;
    s.bindings.clear();
    const ControllerState* st = s.current();
    if (!st) return;
    for (const AnimationCurve& curve : st->clip.curves) {
        CurveBinding b;
        if (curve.target.empty()) {
            b.object.reset(&gameObject());
        } else if (Transform* t = transform().find(curve.target)) {
            b.object.reset(&t->gameObject());
        } else {
            warnOnce("target " + curve.target,
                     "state '" + st->name + "' animates '" + curve.target + "', which is not below this object");
        }
        if (b.object && curve.property == AnimatedProperty::Alpha) {
            b.sprite.reset(b.object->getComponent<SpriteRenderer>());
            if (!b.sprite) b.text.reset(b.object->getComponent<TextWorld>());
            if (!b.sprite && !b.text)
                warnOnce("alpha " + curve.target, "state '" + st->name + "' animates the alpha of '" + curve.target +
                                                      "', which has no SpriteRenderer or TextWorld");
        }
        // Pushed even when the target was not found; leaving it out would shift the later curves
        // onto the wrong objects.
        s.bindings.push_back(b);
    }
}

void Animator::advance(float dt) {
    // A zero step does not check transitions either, so a trigger set while time stands still
    // waits for the next positive step.
    if (dt <= 0 || !isActiveAndEnabled()) return;
    sync();
    const std::shared_ptr<State> keep = state_;  // an event may do anything; the runtime stays valid
    State& s = *keep;
    const ControllerState* st = s.current();
    if (!st) return;
    const unsigned generation = s.generation;
    const float length = st->clip.length;
    float from = s.time;
    float to = from + dt * st->speed;
    bool inclusive = s.fresh;
    bool wrapped = false;
    // Cleared before events run: an event that enters a state sets it again, and that must last
    // until the next advance.
    s.fresh = false;
    if (st->loop) {
        // A frame that runs past the end fires what it passed before the wrap, then what it passed after.
        // Beyond a few hundred cycles in one frame the subtraction below stops being exact; just land.
        if (to / length > MAX_WRAPS_PER_ADVANCE) {
            to = std::fmod(to, length);
            wrapped = true;
        }
        // With a length of 1, a step from 0.9 to 1.2 fires the events after 0.9 up to 1, then
        // those from 0 to 0.2. Landing exactly on the end counts as a wrap to 0. The loop ends
        // only because a looping state has a length above 0, which the reader checks.
        while (to >= length) {
            s.time = length;
            if (!fireEvents(from, length, inclusive, generation)) return;
            to -= length;
            from = 0;
            inclusive = true;
            wrapped = true;
        }
    } else {
        // The clip stays at its end. Later steps then run from the length to the length, which
        // fires nothing again, but the pose and the transitions are still handled.
        to = std::min(to, length);
    }
    // Stored before the events fire, so an operation that asks for stateTime sees the new
    // position.
    s.time = to;
    if (!fireEvents(from, to, inclusive, generation)) return;
    if (!applyPose(generation)) return;
    checkTransitions(wrapped);
}

// The span excludes its start unless inclusive is set. A step from 0.2 to 0.4 fires an event at
// 0.4, and the next step, starting at 0.4, does not repeat it. Returns false when an event
// interrupted the pass, and the caller must then stop.
bool Animator::fireEvents(float from, float to, bool inclusive, unsigned generation) {
    const ControllerState* st = state_->current();
    for (const AnimationEvent& e : st->clip.events) {
        // Relies on the events being sorted by time, which readClip does.
        if (e.time > to) break;
        if (e.time < from || (e.time == from && !inclusive)) continue;
        callOperation(e.call);
        if (interrupted(generation)) return false;
    }
    return true;
}

// Looks at the asset, not the runtime, and tests only that the operation exists. One that takes
// arguments passes here and is warned about by callOperation.
void Animator::checkEvents() const {
    if (!controller.data) return;
    for (const ControllerState& state : controller.data->states)
        for (const AnimationEvent& event : state.clip.events) {
            bool heard = false;
            for (const auto& c : gameObject().components())
                if (c->type().operations.find(event.call)) heard = true;
            if (!heard)
                throw FieldError("state '" + state.name + "' calls '" + event.call +
                                 "', which no component of this object has");
        }
    // A clip that moves a part the object does not have is a fault of the files, found when they load
    // rather than the first time the state plays.
    for (const ControllerState& state : controller.data->states)
        for (const AnimationCurve& curve : state.clip.curves)
            if (!curve.target.empty() && !transform().find(curve.target))
                throw FieldError("state '" + state.name + "' animates '" + curve.target +
                                 "', which is not below this object");
}

void Animator::callOperation(const std::string& name) {
    FieldContext context;
    context.world = &world();
    const Json noArguments = Json::array();
    bool heard = false;
    // A copy: the operation may add components to this object.
    std::vector<Component*> receivers;
    for (const auto& c : gameObject().components()) receivers.push_back(c.get());
    for (Component* c : receivers) {
        // An earlier receiver's operation may have requested the destruction of this one.
        if (c->destroyRequested()) continue;
        const Operations::Entry* entry = c->type().operations.find(name);
        if (!entry) continue;
        // Set before the arity test, so an operation that takes arguments gives that warning alone
        // and not also the one below.
        heard = true;
        if (entry->arity != 0) {
            std::string message = "event '" + name + "': ";
            message.append(c->typeName()).append(".").append(name).append(" takes arguments, an event passes none");
            warnOnce("arity " + name, message);
            continue;
        }
        entry->invoke(*c, noArguments, context);
    }
    if (!heard) warnOnce("event " + name, "event '" + name + "': no component of this object has that operation");
}

// Writes every curve's value at the current time. False means that switching an object on or off
// interrupted the pass, and the curves after it were not written.
bool Animator::applyPose(unsigned generation) {
    State& s = *state_;
    const ControllerState* st = s.current();
    for (std::size_t i = 0; i < st->clip.curves.size(); ++i) {
        const AnimationCurve& curve = st->clip.curves[i];
        const CurveBinding& b = s.bindings[i];
        GameObject* target = b.object.get();
        if (!target) continue;
        const float v = curve.sample(s.time);
        Transform& t = target->transform();
        // Read again for each curve, so that separate curves for x and y add up: x set to 2, then
        // y set to 5, ends at (2, 5).
        Vec3 p = t.localPosition();
        Vec3 scale = t.localScale();
        switch (curve.property) {
            case AnimatedProperty::PositionX:
                p.x = v;
                t.setLocalPosition(p);
                break;
            case AnimatedProperty::PositionY:
                p.y = v;
                t.setLocalPosition(p);
                break;
            case AnimatedProperty::Rotation:
                t.setLocalRotationZ(v);
                break;
            case AnimatedProperty::ScaleX:
                scale.x = v;
                t.setLocalScale(scale);
                break;
            case AnimatedProperty::ScaleY:
                scale.y = v;
                t.setLocalScale(scale);
                break;
            case AnimatedProperty::Alpha:
                if (SpriteRenderer* sprite = b.sprite.get())
                    sprite->color.a = v;
                else if (TextWorld* text = b.text.get())
                    text->color.a = v;
                break;
            case AnimatedProperty::Active:
                // Hooks run on a change only, so a held key does not re-enable anything each frame.
                if (target->activeSelf() != (v != 0)) {
                    // A curve with an empty target can switch off the animator's own object, and
                    // the hooks may enter another state, so the check has to follow at once.
                    target->setActive(v != 0);
                    if (interrupted(generation)) return false;
                }
                break;
        }
    }
    return true;
}

// Takes the first transition in list order that fits, and at most one per advance.
void Animator::checkTransitions(bool wrapped) {
    State& s = *state_;
    const ControllerState* st = s.current();
    const float length = st->clip.length;
    // A clip without length counts as fully played, so any exit time is met at once.
    const float played = length > 0 ? s.time / length : 1.0f;
    for (const AnimatorTransition& t : s.controller->transitions) {
        if (t.from != AnimatorTransition::ANY_STATE && t.from != s.state) continue;
        // From any state back into the current one only on a trigger: a bool that stays true would restart
        // the clip every frame.
        if (t.from == AnimatorTransition::ANY_STATE && t.to == s.state && !t.usesTrigger) continue;
        // A wrap meets any exit time, because the time has dropped back: with length 1 and exit
        // time 0.8, a step from 0.7 to 1.1 lands at 0.1 though it passed 0.8.
        if (t.exitTime && !(played >= *t.exitTime || (st->loop && wrapped))) continue;
        // True for an empty list, so a transition without conditions depends on its exit time
        // alone.
        const bool holds = std::all_of(t.conditions.begin(), t.conditions.end(), [&](const TransitionCondition& c) {
            return s.values[static_cast<std::size_t>(c.parameter)] == c.value;
        });
        if (!holds) continue;
        // Only the triggers this transition used are spent, so another one set in the same frame waits
        // for its own transition.
        for (const TransitionCondition& c : t.conditions)
            if (s.controller->parameters[static_cast<std::size_t>(c.parameter)].kind == ParameterKind::Trigger)
                s.values[static_cast<std::size_t>(c.parameter)] = false;
        enterState(t.to);
        // Show the new state's first pose this frame; its clip advances from the next one.
        applyPose(s.generation);
        // Going on would test the remaining transitions against the length and played fraction of
        // the state just left.
        return;
    }
}

bool Animator::listedByStage() const { return state_->listed; }
void Animator::setListedByStage(bool listed) { state_->listed = listed; }

// Comparing generations also catches a restart of the same state, which the state index would not
// show.
bool Animator::interrupted(unsigned generation) const {
    return state_->generation != generation || !isActiveAndEnabled();
}

// The key decides, not the message: setBool and setTrigger share one key per parameter name, so
// only the first failure of either is logged.
void Animator::warnOnce(const std::string& key, const std::string& message) {
    if (!state_->warned.insert(key).second) return;
    const std::string source = controller.path.empty() ? std::string("no controller") : controller.path;
    world().log().write("Animator on " + gameObject().path() + " (" + source + "): " + message);
}

// --- parameters ------------------------------------------------------------------------------------------

namespace {
// Gives -1 for a name of the other kind as well, so setBool on a trigger is treated as a missing
// parameter.
int parameterOf(const std::shared_ptr<AnimatorController>& c, const std::string& name, ParameterKind kind) {
    const int index = c ? c->parameterIndex(name) : -1;
    if (index < 0 || c->parameters[static_cast<std::size_t>(index)].kind != kind) return -1;
    return index;
}
const char* kindName(ParameterKind kind) { return kind == ParameterKind::Bool ? "bool" : "trigger"; }
}  // namespace

void Animator::setBool(const std::string& name, bool value) {
    sync();
    const int i = parameterOf(state_->controller, name, ParameterKind::Bool);
    if (i < 0)
        return warnOnce("param " + name,
                        std::string("no ") + kindName(ParameterKind::Bool) + " parameter '" + name + "'");
    state_->values[static_cast<std::size_t>(i)] = value;
}

// Also answers for triggers, with true while one waits. An unknown name gives false without a
// warning.
bool Animator::getBool(const std::string& name) const {
    const int i = state_->controller ? state_->controller->parameterIndex(name) : -1;
    return i >= 0 && state_->values[static_cast<std::size_t>(i)];
}

// The value waits until a transition spends it, resetTrigger clears it or the runtime is reset.
// Setting it twice before then counts once.
void Animator::setTrigger(const std::string& name) {
    sync();
    const int i = parameterOf(state_->controller, name, ParameterKind::Trigger);
    if (i < 0)
        return warnOnce("param " + name,
                        std::string("no ") + kindName(ParameterKind::Trigger) + " parameter '" + name + "'");
    state_->values[static_cast<std::size_t>(i)] = true;
}

void Animator::resetTrigger(const std::string& name) {
    sync();
    const int i = parameterOf(state_->controller, name, ParameterKind::Trigger);
    if (i < 0)
        return warnOnce("param " + name,
                        std::string("no ") + kindName(ParameterKind::Trigger) + " parameter '" + name + "'");
    state_->values[static_cast<std::size_t>(i)] = false;
}

// The reference points into the controller, or to a static empty string when there is no state.
const std::string& Animator::currentState() const {
    static const std::string NONE;
    const ControllerState* st = state_->current();
    return st ? st->name : NONE;
}

float Animator::stateTime() const { return state_->time; }

Json Animator::parameterValues() const {
    Json out = Json::object();
    if (!state_->controller) return out;
    const auto& parameters = state_->controller->parameters;
    // Indexing a vector of bool gives a proxy object; the cast turns it into a plain bool for the
    // Json value.
    for (std::size_t i = 0; i < parameters.size(); ++i) out[parameters[i].name] = static_cast<bool>(state_->values[i]);
    return out;
}

// Names left out of the object keep their value. A trigger may be written too, and true makes it
// wait like setTrigger.
void Animator::writeParameters(const Json& values) {
    if (!values.is_object()) throw FieldError("expected an object of parameter names to true or false");
    for (const auto& [name, value] : values.items()) {
        const int i = state_->controller ? state_->controller->parameterIndex(name) : -1;
        if (i < 0) throw FieldError("no parameter '" + name + "' in the controller");
        if (!value.is_boolean()) throw FieldError("parameter '" + name + "': expected true or false");
        state_->values[static_cast<std::size_t>(i)] = value.get<bool>();
    }
}

}  // namespace wh
