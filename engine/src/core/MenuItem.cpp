/*
 * Runs a menu item's handler and keeps up to three pictures as child nodes, one of them visible at
 * a time. Changes of state, picture or colour end in updateImages, which works out the look afresh
 * from enabled_, selected_, color_ and the three nodes.
 */
#include "engine/MenuItem.h"

namespace lb {

MenuItem* MenuItem::create() {
    auto* m = new MenuItem();
    return autoreleased(m, m->init());
}

void MenuItem::activate() {
    if (!enabled_ || !handler_) return;
    Ref<Object> keep(this);  // the handler may remove the item
    // Called through a copy, because the handler may replace handler_ and so destroy the function
    // that is running.
    Handler h = handler_;
    h(this);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    auto* m = new MenuItemSprite();
    return autoreleased(m, m->initWithNodes(normal, selected, disabled));
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled) {
    // Only the normal picture is required; without the other two, updateImages falls back on it.
    if (!normal || !init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::setNormalImage(Node* node) {
    // Setting the same node again must stop here, or removeChild with cleanup would end its
    // actions.
    if (node == normal_.get()) return;
    if (normal_) removeChild(normal_, true);
    normal_ = node;
    if (node) {
        node->setAnchorPoint(Point(0, 0));
        node->setPosition(Point(0, 0));
        addChild(node, 0);
        // The normal picture alone sets the item's size, and with it the area that answers
        // touches. Passing null keeps the old size.
        setContentSize(node->getContentSize());
    }
    updateImages();
}

void MenuItemSprite::setSelectedImage(Node* node) {
    if (node == selectedNode_.get()) return;
    if (selectedNode_) removeChild(selectedNode_, true);
    selectedNode_ = node;
    if (node) {
        node->setAnchorPoint(Point(0, 0));
        node->setPosition(Point(0, 0));
        addChild(node, 0);
    }
    updateImages();
}

void MenuItemSprite::setDisabledImage(Node* node) {
    if (node == disabled_.get()) return;
    if (disabled_) removeChild(disabled_, true);
    disabled_ = node;
    if (node) {
        node->setAnchorPoint(Point(0, 0));
        node->setPosition(Point(0, 0));
        addChild(node, 0);
    }
    updateImages();
}

void MenuItemSprite::updateImages() {
    Node* shown = normal_;
    // The disabled picture wins over the selected one, even if the item is still marked as
    // pressed.
    if (!enabled_ && disabled_) shown = disabled_;
    else if (selected_ && selectedNode_) shown = selectedNode_;
    for (Node* n : {normal_.get(), selectedNode_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
    // Without a picture of its own the pressed look is the normal one, darkened.
    if (normal_) {
        bool darken = (selected_ && !selectedNode_) || (!enabled_ && !disabled_);
        // Always worked out from color_, not from the node's present colour, so repeated updates
        // do not darken it further: 255 gives 191 each time.
        Color3B c = color_;
        if (darken) c = Color3B(c.r * 3 / 4, c.g * 3 / 4, c.b * 3 / 4);
        normal_->setColor(c);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (Node* n : {normal_.get(), selectedNode_.get(), disabled_.get()})
        if (n) n->setOpacity(opacity);
}

void MenuItemSprite::setColor(const Color3B& color) {
    Node::setColor(color);
    // normal_ is left out because updateImages colours it, darkened where needed.
    for (Node* n : {selectedNode_.get(), disabled_.get()})
        if (n) n->setColor(color);
    updateImages();
}

}  // namespace lb
