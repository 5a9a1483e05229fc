#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Value.h"

// One catalogue item: a girl, a cosmetic or a garment. The category subclasses turn the record
// into the paths of its pictures (relative to the resource folder).
class BaseItem : public lb::Object {
public:
    // Where the centre of the in-game picture goes, as fractions of the scene background.
    lb::Point position;
    // Identifier, unique in its category ("Dress_1", "girlOne").
    lb::Ref<lb::String> name;
    // Category label, the same for the whole category ("Dress").
    lb::Ref<lb::String> kind;
    // Stem substituted into the picture path formats ("Shoes_1" has "Shoe_1").
    lb::Ref<lb::String> imageName;
    // True while the item may not be used; only the daily bonus clears it.
    bool locked = false;

    // An empty record (null strings, unlocked, at (0, 0)).
    static BaseItem* create();
    static BaseItem* create(const char* name, const char* kind, const char* imageName, bool locked,
                            const lb::Point& position);

    // Always succeeds.
    virtual bool init();
    // Path of the picture put on the girl; empty when the category has none.
    virtual lb::String* getInGameImageName();
    // Path of the small picture shown in the item grid; empty when the category has none.
    virtual lb::String* getGridImageName();

protected:
    BaseItem() = default;

    // Shared body of every category's create(): a new T, initialised, with the five fields set.
    template <class T>
    static T* createItem() {
        T* item = new T();
        return lb::autoreleased(item, item->init());
    }
    template <class T>
    static T* createItem(const char* name, const char* kind, const char* imageName, bool locked,
                         const lb::Point& position) {
        T* item = new T();
        bool ok = item->init();
        if (ok) item->setFields(name, kind, imageName, locked, position);
        return lb::autoreleased(item, ok);
    }

    void setFields(const char* name, const char* kind, const char* imageName, bool locked,
                   const lb::Point& position);

    // A new auto-released string: format with every "%s" filled by stem (an empty text when the
    // record has no such string).
    static lb::String* formatPath(const char* format, const lb::Ref<lb::String>& stem);
    static lb::String* formatPath(const char* format, const lb::Ref<lb::String>& first,
                                  const lb::Ref<lb::String>& second);
    static lb::String* emptyPath();
};
