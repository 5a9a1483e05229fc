#pragma once

#include "engine/Array.h"

// The built-in item catalogue. Each builder returns a new auto-released array with one
// category's items in display order: the first items are the free ones, and the daily bonus
// refers to items by their index here, so the order must not change.
class DataProvider {
public:
    static lb::Array* getCharacterData();
    static lb::Array* getBlushesData();
    static lb::Array* getEyeshadesData();
    static lb::Array* getLipsticksData();
    static lb::Array* getDressData();
    static lb::Array* getShoesData();
    static lb::Array* getHairData();
    static lb::Array* getPurseData();
    static lb::Array* getVeilsFrontData();
};
