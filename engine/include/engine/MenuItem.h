#pragma once

#include <functional>

#include "engine/Node.h"

namespace lb {

// A button of a Menu. It calls back its target's member function with itself as the sender
// when a touch that began on it ends on it. The target is held weakly: it is normally the
// scene the item lives in.
class MenuItem : public Node {
public:
    using Handler = std::function<void(Object* sender)>;

    static MenuItem* create();
    template <class T>
    void setTarget(T* target, void (T::*method)(Object*)) {
        WeakRef<T> weak(target);
        handler_ = [weak, method](Object* sender) {
            if (T* t = weak.get()) (t->*method)(sender);
        };
    }
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    // Runs the handler (only when enabled).
    virtual void activate();
    // Pressed look on and off.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Touch area in the menu's space.
    virtual Rect rect() const { return boundingBox(); }

protected:
    MenuItem() = default;
    Handler handler_;
    bool selected_ = false;
    bool enabled_ = true;
};

// A menu item drawn by up to three nodes: normal, selected (pressed) and disabled. Without a
// selected node the normal one is shown darkened while pressed.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    template <class T>
    static MenuItemSprite* create(Node* normal, Node* selected, T* target,
                                  void (T::*method)(Object*)) {
        MenuItemSprite* item = create(normal, selected, nullptr);
        if (item) item->setTarget(target, method);
        return item;
    }
    bool initWithNodes(Node* normal, Node* selected, Node* disabled);

    void setNormalImage(Node* node);
    void setSelectedImage(Node* node);
    void setDisabledImage(Node* node);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedNode_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    MenuItemSprite() = default;
    void updateImages();
    Ref<Node> normal_, selectedNode_, disabled_;
};

}  // namespace lb
