#pragma once

#include "engine/IntervalActions.h"

// Factories of the endless idle animations that draw a child's eye to buttons and hints. Each
// returns a new auto-released repeat-forever action for the caller to run on a node. Durations
// in seconds, positions in the parent's coordinates, angles in degrees.
class ActionHandler {
public:
    // Scale to secondScale over duration, then back to firstScale over duration.
    static lb::RepeatForever* getRepeatingScaleAction(float duration, float firstScale,
                                                      float secondScale);
    // Move to (secondX, y) over 0.5 s, then to (firstX, y) over 0.5 s.
    static lb::RepeatForever* getRepeatingToFroAction(float firstX, float secondX, float y);
    // Move to (x, secondY) over 0.5 s, then to (x, firstY) over 0.5 s.
    static lb::RepeatForever* getRepeatingUpDownAction(float firstY, float secondY, float x);
    // Rotate by +angle, -angle, -angle, +angle, each over duration: one side, back, the other
    // side, back.
    static lb::RepeatForever* getRepeatingRotateAction(float duration, float angle);
};
