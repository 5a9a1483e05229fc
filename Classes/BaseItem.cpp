/*
 * Fills the catalogue record and gives the category subclasses their helpers for building picture
 * paths. Both create functions go through the createItem template, which runs init before any
 * field is set. The two picture getters return an empty text unless a subclass overrides them.
 */
#include "BaseItem.h"

#include <cstdio>
#include <vector>

namespace {

// A null reference reads as an empty text, so printf is never handed a null pointer for "%s".
const char* textOf(const lb::Ref<lb::String>& s) { return s ? s->getCString() : ""; }

// Null stays null, so a missing field remains distinct from an empty one.
lb::String* newText(const char* text) { return text ? lb::String::create(text) : nullptr; }

}  // namespace

BaseItem* BaseItem::create() { return createItem<BaseItem>(); }

BaseItem* BaseItem::create(const char* name, const char* kind, const char* imageName, bool locked,
                           const lb::Point& position) {
    return createItem<BaseItem>(name, kind, imageName, locked, position);
}

bool BaseItem::init() { return true; }

lb::String* BaseItem::getInGameImageName() { return emptyPath(); }

lb::String* BaseItem::getGridImageName() { return emptyPath(); }

void BaseItem::setFields(const char* newName, const char* newKind, const char* newImageName,
                         bool newLocked, const lb::Point& newPosition) {
    name = newText(newName);
    kind = newText(newKind);
    imageName = newText(newImageName);
    locked = newLocked;
    position = newPosition;
}

lb::String* BaseItem::formatPath(const char* format, const lb::Ref<lb::String>& stem) {
    // The stem is passed twice so that a format with two "%s" gets it in both places.
    return formatPath(format, stem, stem);
}

lb::String* BaseItem::formatPath(const char* format, const lb::Ref<lb::String>& first,
                                 const lb::Ref<lb::String>& second) {
    // Formats hold one or two "%s"; an unused trailing argument is ignored by printf.
    int needed = std::snprintf(nullptr, 0, format, textOf(first), textOf(second));
    if (needed < 0) return emptyPath();
    // The first pass only measures. "%s.png" with "Shoe_1" needs 10 characters, and the extra byte
    // holds the terminating zero.
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, textOf(first), textOf(second));
    return lb::String::create(buffer.data());
}

lb::String* BaseItem::emptyPath() { return lb::String::create(""); }
