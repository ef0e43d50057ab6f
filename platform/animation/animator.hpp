#pragma once

#include <string>

#include "platform/core/fields.hpp"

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

    void describe(Fields& f) override;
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
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace wh
