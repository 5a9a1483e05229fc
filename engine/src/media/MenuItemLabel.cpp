/*
 * Wraps a label as the normal node of a menu item, without selected or disabled nodes.
 */
#include "engine/MenuItemLabel.h"

namespace lb {

MenuItemLabel* MenuItemLabel::create(Label* label) {
    MenuItemLabel* item = new MenuItemLabel();
    return autoreleased(item, item->initWithLabel(label));
}

bool MenuItemLabel::initWithLabel(Label* label) {
    if (!label) return false;
    // The item tints its label: it starts in the label's own colour.
    const Color3B colour = label->getColor();
    if (!initWithNodes(label, nullptr, nullptr)) return false;
    setColor(colour);
    return true;
}

// The cast is unchecked: it holds as long as the normal node is the label given to initWithLabel.
Label* MenuItemLabel::getLabel() const { return static_cast<Label*>(getNormalImage()); }

void MenuItemLabel::setString(const std::string& text) {
    Label* label = getLabel();
    if (!label) return;
    label->setString(text);
    // The item's size is a value of its own and must follow the new text.
    setContentSize(label->getContentSize());
}

}  // namespace lb
