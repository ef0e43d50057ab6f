#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/animator.hpp"

namespace wh {

// What a curve drives on its target. Transform properties are local (relative to the parent), as the
// artist keys them; alpha is the colour alpha of a SpriteRenderer, or of a TextWorld when there is none.
enum class AnimatedProperty { PositionX, PositionY, Rotation, ScaleX, ScaleY, Alpha, Active };

struct AnimationCurve {
    std::string target;  // "" for the animator's own object, else a child path ("Arm/Sword")
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<std::pair<float, float>> keys;  // (time, value), sorted by time, never empty

    // Linear between keys and held beyond the ends; `active` steps to the last key at or before t.
    float sample(float t) const;
};

struct AnimationEvent {
    float time = 0;
    std::string call;  // an operation name
};

struct AnimationClip {
    float length = 0;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time; equal times keep the file's order
};

struct ControllerState {
    std::string name;
    AnimationClip clip;
    bool loop = false;
    float speed = 1;
};

enum class ParameterKind { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Bool;
};

struct TransitionCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    bool value = true;  // what a bool must be; unused for triggers
};

struct AnimatorTransition {
    static constexpr int ANY_STATE = -1;
    int from = ANY_STATE;
    int to = 0;
    std::vector<TransitionCondition> conditions;
    // Fraction of the source clip that must have played before the transition may fire.
    std::optional<float> exitTime;
    bool usesTrigger = false;
};

// A state machine of keyframed clips, read from scenes/animations/NAME.json. Indices, not names, so the
// animator looks nothing up by string while it runs.
struct AnimatorController {
    std::string path;
    std::vector<AnimatorParameter> parameters;  // in file order, which is the order dumps list them in
    std::vector<ControllerState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions;  // checked in file order; the first that holds wins

    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;
};

// Parses a controller file's text; throws ResourceError naming `file` and what is wrong.
std::shared_ptr<AnimatorController> parseAnimatorController(const std::string& text, const std::string& file,
                                                            const std::string& path);

}  // namespace wh
