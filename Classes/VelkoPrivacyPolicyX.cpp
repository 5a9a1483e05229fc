/*
 * Builds the privacy panel as a layer that drops in from above the window, and sends it back up
 * once accepted. Creation makes the background and its accept button first, because the text area
 * is then placed and sized from both. Tapping the link opens the policy page and leaves the panel
 * up, while accepting stores the flag and then starts the leaving move. The layer stays attached
 * to its parent after that move, since its removeFromParent does nothing.
 */
#include "VelkoPrivacyPolicyX.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/HostBridge.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/ScrollView.h"
#include "engine/SettingsStore.h"

#include "BuildConfig.h"

using namespace lb;

// Uses the same font, size formula and words as the link label in setBackground, so a change to
// one has to be made in the other for the prepared font to match.
void VelkoPrivacyPolicyX::prepareFonts() {
    // Needed by the main menu's first frame: only the link's own characters are measured ahead.
    Label::prepareFont(kLinkFont, kLinkFontSize / Director::shared().getContentScaleFactor(), kLinkText);
}

VelkoPrivacyPolicyX* VelkoPrivacyPolicyX::create() { return createWith(nullptr, nullptr); }

VelkoPrivacyPolicyX* VelkoPrivacyPolicyX::createWith(Object* t, Callback cb) {
    auto* p = new VelkoPrivacyPolicyX();
    bool ok = p->Layer::init();
    if (ok) {
        p->winSize = Director::shared().getWinSize();
        p->target = t;
        p->callback = cb;
        p->setBackground();
        p->setPrivacyText();
        // Slides down from above the top edge.
        p->setPosition(Point(0, p->winSize.height));
        // The move is relative, so the resting height is the window height less the layer's
        // content height: with both at 800, the layer goes from 800 to 0.
        p->runAction(Ease::elasticOut(MoveBy::create(3.0f, Point(0, -p->getContentSize().height)), 0.5f));
    }
    return autoreleased(p, ok);
}

std::string VelkoPrivacyPolicyX::policyText() {
    const BuildConfig& config = BuildConfig::shared();
    return "PRIVACY POLICY:\nAs a designer of kids games, we understand how important privacy is in this "
           "modern, digital world. You can read our privacy policy here: " +
           config.getString("privacyPolicyAddress") +
           ".\n\n"
           "ADVERTISEMENT:\nThis app contains advertisements which may take you outside of our app.\n\n"
           "NEED HELP?\nContact us with any questions or comments: " +
           config.getString("supportEmail");
}

void VelkoPrivacyPolicyX::setBackground() {
    const char* const picture = "VelkoParentalControls/ppx_background.png";
    background = Sprite::create(picture);
    // Without its picture the panel is a plain tile of most of the window, so its accept button
    // keeps a place that can be pressed.
    if (!background) background = Sprite::createStandIn(Size(0.9f * winSize.width, 0.9f * winSize.height), picture);
    background->setPosition(Point(winSize.width / 2, winSize.height / 2));
    // A tap on the panel must not reach the main menu's buttons below it (Play sits under the
    // text); the panel's own buttons and text, drawn on it, still get theirs.
    background->setBlocksTouches(true);
    addChild(background);
    const Size bg = background->getContentSize();
    const float factor = Director::shared().getContentScaleFactor();

    // A missing header picture also leaves out the icon, which is the header's child and is placed
    // by its height.
    if (Sprite* header = Sprite::create("VelkoParentalControls/ppx_header.png")) {
        float hh = header->getContentSize().height;
        header->setPosition(Point(0.5f * bg.width, bg.height - 0.5f * hh));
        background->addChild(header);
        if (Sprite* icon = Sprite::create("Icon@2x.png")) {
            icon->setPosition(Point(0.9f * icon->getContentSize().width, 0.5f * hh));
            header->addChild(icon);
        }
    }
    MenuItemLabel* link = nullptr;
    if (Label* label = Label::create(kLinkText, kLinkFont, kLinkFontSize / factor)) {
        label->setColor(Color3B(0, 0, 255));
        link = MenuItemLabel::create(label, this, &VelkoPrivacyPolicyX::linkClicked);
        // With a centred anchor, a link 100 wide gets x = 60, which leaves a margin of 10 on its
        // left.
        if (link) link->setPosition(Point(0.6f * link->getContentSize().width, 0.8f * link->getContentSize().height));
    }
    acceptButton = MenuItemImage::create("VelkoParentalControls/ppx_accept.png", "VelkoParentalControls/ppx_accept.png",
                                         this, &VelkoPrivacyPolicyX::okayBtnCallback);
    if (acceptButton)
        acceptButton->setPosition(Point(0.5f * bg.width, 0.5f * acceptButton->getContentSize().height + 10));
    Menu* menu = Menu::create({acceptButton.get(), link});
    // At the origin, the items' positions count from the panel's own corner.
    menu->setPosition(Point(0, 0));
    background->addChild(menu, 1);
}

void VelkoPrivacyPolicyX::setPrivacyText() {
    const Size bg = background->getContentSize();
    // Without an accept button the size is zero, which puts the scroll area in the panel's corner;
    // a 200 by 60 button puts it at (20, 114).
    const Size button = acceptButton ? acceptButton->getContentSize() : Size();
    ScrollView* scroll = ScrollView::create(Size(0.94f * bg.width, 0.4f * bg.height));
    scroll->setPosition(Point(0.1f * button.width, 1.9f * button.height));
    scroll->setDirection(ScrollView::Direction::Vertical);
    scroll->setBounceable(true);
    scroll->setContentSize(Size(0.94f * bg.width, 0.9f * bg.height));
    background->addChild(scroll);

    // Rounded down to whole points, unlike the link's size: a scale factor of 1.5 gives 13 here
    // and about 13.33 there.
    const float size = std::floor(20 / Director::shared().getContentScaleFactor());
    Label* text = Label::create(policyText(), "Arial", size, Size(0.9f * bg.width, bg.height),
                                TextHAlignment::Left, TextVAlignment::Top);
    // Without a label the panel keeps an empty scroll area, and the link and button still work.
    if (!text) return;
    text->setColor(Color3B(0, 0, 0));
    const Size ts = text->getContentSize();
    LayerColor* holder = LayerColor::create(Color4B(0, 0, 0, 0), ts.width, ts.height);
    text->setPosition(Point(0.5f * holder->getContentSize().width, 0.4f * bg.height));
    holder->addChild(text);
    scroll->setContainer(holder);
    // Done after setContainer, because the smallest offset depends on the container's height;
    // starting there shows the top of the text first.
    scroll->setContentOffset(Point(0, scroll->minContainerOffset().y), false);
}

// Opens "privacyPolicyLink", a separate setting from the "privacyPolicyAddress" printed in the
// text, so a new address may need both changed.
void VelkoPrivacyPolicyX::privacyPolicyLinkCallback() {
    lb::host::openURL(BuildConfig::shared().getString("privacyPolicyLink").c_str());
}

void VelkoPrivacyPolicyX::okayBtnCallback(Object* sender) {
    // Saved before the animation starts, so the acceptance does not depend on the move finishing.
    SettingsStore::shared().setBoolForKey("VelkoPrivacyPolicy", true);
    SettingsStore::shared().save();
    removeFromParentWithAnimation(sender);
}

void VelkoPrivacyPolicyX::removeFromParentWithAnimation(Object*) {
    const float bgHeight = background ? background->getContentSize().height : winSize.height;
    // Accepting during the slide-in stops it: left running, it would outlast the leaving move
    // and bring the panel back into view.
    stopAllActions();
    // The move is 1.5 panel heights: in a window 1000 high, a 900 high panel rises by 1350, which
    // takes its lower edge from 50 to 1400, past the top.
    runAction(Sequence::create({Ease::elasticOut(MoveBy::create(1.5f, Point(0, 1.5f * bgHeight)), 1.5f),
                                CallFunc::create(this, &VelkoPrivacyPolicyX::leftScreen)}));
}
