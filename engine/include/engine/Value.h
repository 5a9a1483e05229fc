/*
 * Boxes a string, int, bool or double as an Object so that it can go where objects are expected.
 * Each value is set once, by a private constructor, and has no setter, so code sharing a box can't
 * change it for the others.
 */
#pragma once

#include <string>

#include "engine/Object.h"

namespace lb {

// A text as an object, for containers.
class String : public Object {
public:
    static String* create(const std::string& value);
    const std::string& getString() const { return value_; }
    // The pointer leads into value_, so it must not be used after this object is gone.
    const char* getCString() const { return value_.c_str(); }
    int intValue() const;
    bool boolValue() const;

private:
    explicit String(std::string v) : value_(std::move(v)) {}
    std::string value_;
};

// A boxed integer.
class Integer : public Object {
public:
    static Integer* create(int value);
    int getValue() const { return value_; }

private:
    explicit Integer(int v) : value_(v) {}
    int value_;
};

// A boxed bool.
class Bool : public Object {
public:
    static Bool* create(bool value);
    bool getValue() const { return value_; }

private:
    explicit Bool(bool v) : value_(v) {}
    bool value_;
};

// A boxed double.
class Double : public Object {
public:
    static Double* create(double value);
    double getValue() const { return value_; }

private:
    explicit Double(double v) : value_(v) {}
    double value_;
};

}  // namespace lb
