#include "engine/MenuItemLabel.h"

namespace lb {

MenuItemLabel* MenuItemLabel::create(Label* label) {
    MenuItemLabel* item = new MenuItemLabel();
    return autoreleased(item, item->initWithLabel(label));
}

bool MenuItemLabel::initWithLabel(Label* label) { return initWithNodes(label, nullptr, nullptr); }

Label* MenuItemLabel::getLabel() const { return static_cast<Label*>(getNormalImage()); }

void MenuItemLabel::setString(const std::string& text) {
    Label* label = getLabel();
    if (!label) return;
    label->setString(text);
    setContentSize(label->getContentSize());
}

}  // namespace lb
