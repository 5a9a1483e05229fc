#pragma once

#include <optional>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Object.h"

namespace lb {

// One finger on the screen, in window points with y up.
class Touch : public Object {
public:
    static Touch* create(int id, const Point& location);
    int getId() const { return id_; }
    Point getLocation() const { return location_; }
    Point getPreviousLocation() const { return previous_; }
    Point getStartLocation() const { return start_; }
    void moveTo(const Point& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    Touch(int id, const Point& p) : id_(id), location_(p), previous_(p), start_(p) {}
    int id_;
    Point location_, previous_, start_;
};

// The finger that took hold of something dragged (a tool, a brush): until it lifts, it alone
// moves the thing and ends the drag; other fingers are told apart by their ids.
class TouchOwner {
public:
    void take(const Touch* touch) { id_ = touch->getId(); }
    void letGo() { id_.reset(); }
    bool isHeld() const { return id_.has_value(); }
    bool owns(const Touch* touch) const { return id_ && touch && touch->getId() == *id_; }
    // The owning finger among these touches, or null.
    Touch* find(const std::vector<Touch*>& touches) const {
        for (Touch* t : touches)
            if (owns(t)) return t;
        return nullptr;
    }

private:
    std::optional<int> id_;
};

}  // namespace lb
