#pragma once

#include "BaseItem.h"
#include "Blush.h"
#include "Character.h"
#include "Dress.h"
#include "Eyeshade.h"
#include "Hair.h"
#include "Lipstick.h"
#include "Purse.h"
#include "Shoes.h"
#include "VeilsFront.h"

// The current makeover: the girl being made over and what is applied to her. The inherited
// item fields are not used. Nothing here is persisted.
class Player : public BaseItem {
public:
    // The catalogue record of the girl (not retained: the game manager keeps it alive).
    Character* selectedCharacter = nullptr;
    // Copies of catalogue records made by the scenes, or null; each retained while selected.
    lb::Ref<Blush> selectedBlush;
    lb::Ref<Eyeshade> selectedEyeshade;
    lb::Ref<Lipstick> selectedLipstick;
    lb::Ref<Dress> selectedDress;
    lb::Ref<Purse> selectedPurse;
    lb::Ref<Shoes> selectedShoes;
    lb::Ref<Hair> selectedHair;
    lb::Ref<VeilsFront> selectedVeil;

    // A new player with the default girl and nothing applied.
    static Player* create();
    static Player* player();

    // The default girl: the game manager's characterData[1].
    void setDefaultValues();

protected:
    friend class BaseItem;
    Player() = default;
};
