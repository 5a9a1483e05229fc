#pragma once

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

}  // namespace lb
