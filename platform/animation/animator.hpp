#pragma once

#include <string>

#include "platform/core/fields.hpp"
#include "platform/core/operations.hpp"

namespace wh {

struct AnimatorController;  // states, transitions and clips, from scenes/animations/NAME.json

template <>
struct AssetTraits<AnimatorController> {
    static constexpr const char* KIND = "animator controller";
    static std::shared_ptr<AnimatorController> load(World& world, const std::string& path);
};

// Runs a state machine of keyframed clips on its object and named children. Bool and trigger parameters
// drive the transitions; a trigger is consumed by the transition that uses it. Clip events call an
// operation by name on every component of this object that has it. Advances by scaled time, so nothing
// moves at time scale 0; reactivating the object restarts it in its default state with cleared parameters.
class Animator : public Component {
  public:
    Asset<AnimatorController> controller;

    Animator();
    ~Animator() override;

    // Fields: controller (path), currentState, stateTime and parameters (an object of name -> bool, a
    // trigger reading true while it waits to be consumed). Writing the last three moves the running animator.
    void describe(Fields& f) override;
    // setBool, setTrigger and resetTrigger, for scripts and buttons.
    static void operations(Operations& o);
    void awake() override;
    void onEnable() override;

    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    const std::string& currentState() const;
    // Seconds into the current state's clip.
    float stateTime() const;

    // Called by the animation stage once a frame with the scaled delta time.
    void advance(float dt);

  private:
    friend class AnimationStage;
    struct State;

    // Rebuilds the runtime when the controller asset was replaced since it was built.
    void sync();
    void reset();
    void enterState(int index);
    void bindTargets();
    bool fireEvents(float from, float to, bool inclusive, unsigned generation);
    void callOperation(const std::string& name);
    // Every event of every state names an operation that a component of this object has: checked when the
    // controller is read, so a typo fails the scene's load instead of being missed at play time.
    void checkEvents() const;
    bool applyPose(unsigned generation);
    void checkTransitions(bool wrapped);
    bool interrupted(unsigned generation) const;
    void warnOnce(const std::string& key, const std::string& message);
    Json parameterValues() const;
    bool listedByStage() const;
    void setListedByStage(bool listed);
    void writeParameters(const Json& values);

    std::shared_ptr<State> state_;
};

}  // namespace wh
