#pragma once

namespace lb {
class Array;
class Dictionary;
}  // namespace lb

// Receives what the game-services client read: the promoted games and the ad configuration.
// Both calls arrive on the main thread, the ad configuration first; each at most once per
// request cycle. The client does not own its delegate.
class VelkoServiceDelegate {
  public:
    // The promoted games sorted by priority (never null, possibly empty) and whether the super
    // cross-promotion mode is on.
    virtual void onCrossPromoResponse(lb::Array* list, bool superCrossPromoMode) = 0;
    // Placement tag to ordered list of NetworkAdObj, or null when no configuration could be read.
    virtual void onAdMediationResponse(lb::Dictionary* dictionary) = 0;

  protected:
    // Not deleted through this interface: the implementer owns its own lifetime.
    ~VelkoServiceDelegate() = default;
};
