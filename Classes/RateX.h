#pragma once

// Opens the store's rating page of the game.
class RateX {
public:
    static void rateApp(const char* text);
};
