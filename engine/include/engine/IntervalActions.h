#pragma once

#include <initializer_list>
#include <vector>

#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace lb {

// Runs actions one after the other; time left over by one goes to the next.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

private:
    bool init(const std::vector<FiniteTimeAction*>& actions);
    std::vector<Ref<FiniteTimeAction>> actions_;
    size_t index_ = 0;
    bool running_ = false;  // actions_[index_] has been started
};

// Runs actions together; ends with the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    void update(float t) override;

private:
    std::vector<Ref<FiniteTimeAction>> actions_;
};

// Runs an action a number of times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    void update(float t) override;

private:
    Ref<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned count_ = 0;
};

// Runs an action again and again until stopped.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    double step(double dt) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    Ref<FiniteTimeAction> inner_;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    FiniteTimeAction* reverse() const override { return create(duration_); }
};

// Moves by a vector from wherever the node is when the action starts.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float seconds, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    Point delta_;
    Point start_;
};

// Moves to a position.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float seconds, const Point& position);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override { return nullptr; }

private:
    Point end_;
};

// Scales to absolute scales.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1;
};

// Multiplies the scales.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float seconds, float scale);
    static ScaleBy* create(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;

private:
    float byX_ = 1, byY_ = 1;
};

// Rotates to an angle in degrees (clockwise), the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0, start_ = 0, diff_ = 0;
};

// Adds an angle in degrees (clockwise) to the rotation.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override { return create(duration_, -angle_); }

private:
    float angle_ = 0, start_ = 0;
};

// Changes the opacity to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float seconds, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float seconds);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float seconds);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;
};

// Changes the colour to a value.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float seconds, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_, from_;
};

// Switches visibility on and off `times` times over the duration; visibility is restored at
// the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float seconds, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    unsigned times_ = 1;
    bool originalVisible_ = true;
};

}  // namespace lb
