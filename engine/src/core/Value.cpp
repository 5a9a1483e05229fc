/*
 * Boxes text, integers, booleans and doubles in autoreleased objects; text can also be read as a
 * number or a truth value.
 */
#include "engine/Value.h"

#include <cstdlib>

namespace lb {

String* String::create(const std::string& value) { return autoreleased(new String(value), true); }
int String::intValue() const { return std::atoi(value_.c_str()); }
bool String::boolValue() const {
    // The match is exact and minds case, so "False" and "0.0" are true.
    return !(value_.empty() || value_ == "0" || value_ == "false" || value_ == "no");
}

Integer* Integer::create(int value) { return autoreleased(new Integer(value), true); }
Bool* Bool::create(bool value) { return autoreleased(new Bool(value), true); }
Double* Double::create(double value) { return autoreleased(new Double(value), true); }

}  // namespace lb
