/*
 * Each factory wraps a sequence of timed actions in a repeat-forever action, so a node that runs
 * one keeps cycling until the action is stopped.
 */
#include "ActionHandler.h"

namespace {

// One leg of a move, so a full there-and-back cycle takes 1 s.
const float kMoveSeconds = 0.5f;

}  // namespace

lb::RepeatForever* ActionHandler::getRepeatingScaleAction(float duration, float firstScale,
                                                          float secondScale) {
    // Both scales are absolute, so whatever scale the node starts with, each round ends at
    // firstScale.
    return lb::RepeatForever::create(lb::Sequence::create(
        {lb::ScaleTo::create(duration, secondScale), lb::ScaleTo::create(duration, firstScale)}));
}

lb::RepeatForever* ActionHandler::getRepeatingToFroAction(float firstX, float secondX, float y) {
    return lb::RepeatForever::create(
        lb::Sequence::create({lb::MoveTo::create(kMoveSeconds, lb::Point(secondX, y)),
                              lb::MoveTo::create(kMoveSeconds, lb::Point(firstX, y))}));
}

lb::RepeatForever* ActionHandler::getRepeatingUpDownAction(float firstY, float secondY, float x) {
    return lb::RepeatForever::create(
        lb::Sequence::create({lb::MoveTo::create(kMoveSeconds, lb::Point(x, secondY)),
                              lb::MoveTo::create(kMoveSeconds, lb::Point(x, firstY))}));
}

lb::RepeatForever* ActionHandler::getRepeatingRotateAction(float duration, float angle) {
    // The four relative turns add up to zero, so repeating them builds up no drift: with angle 10,
    // a node at 0 goes to 10, 0, -10 and 0.
    return lb::RepeatForever::create(lb::Sequence::create(
        {lb::RotateBy::create(duration, angle), lb::RotateBy::create(duration, -angle),
         lb::RotateBy::create(duration, -angle), lb::RotateBy::create(duration, angle)}));
}
