#pragma once
#include <QtGlobal>

namespace tablora::alerts {

// Colours as BGR values, red in the low byte.
constexpr unsigned kNavy = 8388608;
constexpr unsigned kDarkRed = 64;
constexpr unsigned kPaleRed = 12632319;
constexpr unsigned kLightRed = 8421631;
constexpr unsigned kRed = 255;
constexpr unsigned kDeepRed = 192;
constexpr unsigned kMaroon = 128;
constexpr unsigned kPaleYellow = 8454143;
constexpr unsigned kWhite = 16777215;

// One step of the alert cycle: pale red, light red, red, deep red, maroon, dark red, pale red.
// A colour outside the cycle stays.
constexpr unsigned nextAlertColour(unsigned colour) {
    switch (colour) {
    case kPaleRed: return kLightRed;
    case kLightRed: return kRed;
    case kRed: return kDeepRed;
    case kDeepRed: return kMaroon;
    case kMaroon: return kDarkRed;
    case kDarkRed: return kPaleRed;
    default: return colour;
    }
}

// Swaps the two colours of a blink; any other colour stays.
constexpr unsigned toggleColour(unsigned colour, unsigned a, unsigned b) {
    return colour == a ? b : colour == b ? a : colour;
}

// The station-returns pulse: pale yellow to dark olive and back in twelve steps.
constexpr unsigned communicationPulse(int step) {
    constexpr unsigned steps[12] = {12648447, 8454143, 65535, 49344, 32896,   16448,
                                    16448,    32896,   49344, 65535, 8454143, 12648447};
    return steps[((step % 12) + 12) % 12];
}

// Idle seconds as the lock compares them: milliseconds rounded to whole seconds.
constexpr qint64 idleSeconds(qint64 milliseconds) { return (milliseconds + 500) / 1000; }

}  // namespace tablora::alerts
