/*
 * Builds a player and gives it a default girl only once init has succeeded; without a character
 * list she stays null.
 */
#include "Player.h"

#include "GameManager.h"

Player* Player::create() {
    Player* player = new Player();
    bool ok = player->init();
    if (ok) player->setDefaultValues();
    return lb::autoreleased(player, ok);
}

Player* Player::player() { return create(); }

void Player::setDefaultValues() {
    lb::Array* girls = GameManager::sharedGameManager()->characterData;
    selectedCharacter = girls ? girls->at<Character>(1) : nullptr;
}
