/*
 * Writes a message to the text line and times it in `update`; a new message replaces the old one
 * and starts the time afresh.
 */
#include "game/screens/show_info.hpp"

#include "platform/core/world.hpp"

namespace wh {

void ShowInfo::start() { infoText = getComponent<Text>(); }

void ShowInfo::update() {
    if (!showing) return;
    if (showTimer > SHOW_TIME) {
        showing = false;
        if (infoText) infoText->text.clear();
    } else {
        showTimer += world().time().deltaTime();
    }
}

void ShowInfo::showText(std::string error) {
    // The line may be asked to speak before its first frame.
    if (!infoText) infoText = getComponent<Text>();
    if (infoText) {
        infoText->text = std::move(error);
        infoText->color = errorColor;
    }
    showing = true;
    showTimer = 0;
}

void ShowInfo::showSuccess(std::string news) {
    // showText sets the error colour, so the success colour has to come after it.
    showText(std::move(news));
    if (infoText) infoText->color = successColor;
}

}  // namespace wh
