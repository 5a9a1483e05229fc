"""Every picture of the game: its path under Images/, its drawing and where the game puts it."""

from . import bleed, girls, items, props, promo, scenes, ui
from .svg import (INK, WHITE, GOLD, PINK, PINK_LIGHT, PINK_PALE, ROSE, LAVENDER, LAVENDER_LIGHT, MINT, SKY, Doc,
                  circle, ellipse, group, heart_path, path, rect, shade, star_points, text)

W, H = 768, 1024


def pos(a, b):
    """Layout fraction (a·W, b·H), bottom-up as the game writes it, as top-down pixels."""
    return (a * W, H - b * H)


# Where each scene puts the girl (pixels per face unit, middle between the eyes).
FACIAL_S, FACIAL_EYES = 80.5, (380.5, 442.0)
MAKEUP_S, MAKEUP_EYES = 100.0, (460.8, 410.0)
DRESS_S, DRESS_EYES = girls.DRESS_S, girls.DRESS_EYES


def canvas():
    return Doc(W, H)


def placed(doc, eyes, s, children, opacity=None):
    return girls.place(eyes[0], eyes[1], s, children, opacity)


def single(w, h, draw):
    d = Doc(w, h)
    d.add(*draw(d))
    return d


def register(reg):
    _main_menu(reg)
    _selection(reg)
    _facial(reg)
    _makeup(reg)
    _dressup(reg)
    _game_ui(reg)
    _daily_bonus(reg)
    _privacy(reg)
    _cross_promo(reg)


# ------------------------------------------------------------------------------ main menu
def bride(doc, name="GirlOne", dress_i=0, hair_i=0, veil_i=0, shoes_i=0, transform=None):
    g = girls.GIRLS[name]
    px = 1.0 / DRESS_S
    parts = [placed(doc, DRESS_EYES, DRESS_S, veil_back_worn(doc, veil_i, px)),
             placed(doc, DRESS_EYES, DRESS_S, girls.squash_below_waist(doc, girls.body_figure(doc, g, px)) +
                    girls.dressup_face(doc, g, px)),
             placed(doc, DRESS_EYES, DRESS_S, girls.squash_below_waist(doc, items.dress(doc, dress_i, px)))]
    parts += _shoe_pair(doc, shoes_i)
    parts.append(placed(doc, DRESS_EYES, DRESS_S, girls.blush(doc, items.BLUSH[0], px)))
    parts.append(placed(doc, DRESS_EYES, DRESS_S, [girls.lips(doc, items.LIPSTICK[1], px, scale=girls.LIP_SCALE_DRESSUP)]))
    parts.append(placed(doc, DRESS_EYES, DRESS_S, girls.open_eyes(doc, g, px)))
    parts.append(placed(doc, DRESS_EYES, DRESS_S, items.hair(doc, hair_i, px, items.body_mask(doc))))
    parts.append(placed(doc, DRESS_EYES, DRESS_S, items.veil_front(doc, veil_i, px)))
    return group(parts, transform=transform)


def veil_back_worn(doc, i, px):
    """The long veil as the shorter dress-up figure wears it: from the crown to below the knees."""
    return girls.squash_from(-2.2, 16.6, items.veil_back(doc, i, px))


def _main_menu(reg):
    k = 0.76
    feet = 895 - (23.5 - girls.lower(23.5)) * DRESS_S   # the bride's soles, on her canvas
    draw = lambda d: scenes.main_menu(d, bride(d, transform="translate(%f %f) scale(%f)" % (232 - 295.7 * k, 1000 - feet * k, k)))
    reg.svg("0_MainMenuScene/background.png", single(W, H, draw), keep_canvas=True)
    bleed.register(reg, "0_MainMenuScene/background.png", draw, bleed.main_menu)
    # Play (0.65 W, 0.5 H), Daily Bonus (0.55 W, 0.35 H), Rate Us (0.78 W, 0.35 H) and More Fun (0.65 W, 0.35 H less
    # the Rate Us height): 160 + 116 keeps Play clear of both round buttons (centres 153.6 px apart in
    # height), More Fun (78 high) clears their bottoms, and Rate Us ends inside the middle 576 px.
    reg.svg("0_MainMenuScene/play.png", single(160, 160, lambda d: ui.round_button(d, "#4fc978", lambda cx, cy, r: [
        path("M %f %f L %f %f L %f %f Z" % (cx - r * 0.28, cy - r * 0.45, cx + r * 0.5, cy, cx - r * 0.28, cy + r * 0.45),
             fill=WHITE, stroke=shade("#4fc978", 0.5), sw=5),
        text(cx, cy + r * 0.82, "PLAY", r * 0.26, fill=WHITE, stroke=shade("#4fc978", 0.5), sw=5)])), keep_canvas=True)
    reg.svg("0_MainMenuScene/button_dailybonus.png", single(116, 116, lambda d: ui.round_button(d, "#ffb347", lambda cx, cy, r: [
        rect(cx - r * 0.42, cy - r * 0.3, r * 0.84, r * 0.62, 6, fill=ROSE, stroke=INK, sw=3),
        rect(cx - r * 0.5, cy - r * 0.44, r, r * 0.2, 5, fill="#ff7fab", stroke=INK, sw=3),
        rect(cx - r * 0.08, cy - r * 0.44, r * 0.16, r * 0.76, 0, fill=GOLD),
        text(cx, cy + r * 0.68, "BONUS", r * 0.24, fill=WHITE, stroke=shade("#ffb347", 0.5), sw=4)])), keep_canvas=True)
    reg.svg("0_MainMenuScene/button_rateus.png", single(116, 116, lambda d: ui.round_button(d, LAVENDER, lambda cx, cy, r: [
        path(star_points(cx, cy - r * 0.12, r * 0.48, r * 0.22), fill=GOLD, stroke=INK, sw=3),
        text(cx, cy + r * 0.68, "RATE", r * 0.26, fill=WHITE, stroke=shade(LAVENDER, 0.5), sw=4)])), keep_canvas=True)
    reg.svg("0_MainMenuScene/more_fun.png", single(200, 78, lambda d: ui.pill_button(d, SKY, "More Fun", size=29)), keep_canvas=True)
    reg.svg("0_MainMenuScene/pointing_arrow.png", single(112, 112, props.pointing_arrow), keep_canvas=True)


# ------------------------------------------------------------------------------ selection
def _portrait_card(doc, name, w, h, card=True):
    g = girls.GIRLS[name]
    s = w / 6.4
    cx, cy = w / 2, h * 0.43
    out = []
    if card:
        out += [rect(8, 14, w - 16, h - 20, 34, fill=shade(g["band"], 0.75)),
                rect(8, 8, w - 16, h - 20, 34, fill=doc.linear([(0, WHITE), (1, shade(g["band"], 1.55))]), stroke=INK, sw=4)]
        clip = doc.clip('<rect x="14" y="14" width="%f" height="%f" rx="28"/>' % (w - 28, h - 32))
        out.append(group([girls.place(cx, cy, s, girls.portrait(doc, g, 1.0 / s))], clip=clip))
        out.append(rect(8, 8, w - 16, h - 20, 34, stroke=INK, sw=4))
    else:
        clip = doc.clip('<circle cx="%f" cy="%f" r="%f"/>' % (w / 2, h / 2, w / 2 - 6))
        out.append(circle(w / 2, h / 2, w / 2 - 4, fill=shade(g["band"], 1.5), stroke=INK, sw=4))
        out.append(group([girls.place(w / 2, h * 0.52, w / 5.2, girls.portrait(doc, g, 5.2 / w))], clip=clip))
        out.append(circle(w / 2, h / 2, w / 2 - 4, stroke=INK, sw=4))
    return out


def _selection(reg):
    reg.svg("1_ModeSelectionScene/background_mode.png", single(W, H, scenes.character_selection), keep_canvas=True)
    bleed.register(reg, "1_ModeSelectionScene/background_mode.png", scenes.character_selection, bleed.selection)
    for name, short in (("GirlOne", "girlOne"), ("GirlTwo", "girlTwo"), ("GirlThree", "girlThree")):
        reg.svg("1_ModeSelectionScene/%s.png" % short, single(250, 300, lambda d, n=name: _portrait_card(d, n, 250, 300)),
                keep_canvas=True)
        reg.svg("1_ModeSelectionScene/%s_grid.png" % short, single(130, 130, lambda d, n=name: _portrait_card(d, n, 130, 130, card=False)),
                keep_canvas=True)


# ------------------------------------------------------------------------------ facial
def _facial(reg):
    reg.svg("2_FacialModeScene/background_Facial.png", single(W, H, scenes.facial), keep_canvas=True)
    bleed.register(reg, "2_FacialModeScene/background_Facial.png", scenes.facial, bleed.facial, covered_below=True)
    px = 1.0 / FACIAL_S
    for name in girls.ORDER:
        g = girls.GIRLS[name]
        d = canvas()
        d.add(placed(d, FACIAL_EYES, FACIAL_S, girls.facial_face(d, g, px)))
        reg.svg("2_FacialModeScene/Girls/%s/%s.png" % (name, name), d, center=pos(0.5, 0.37))
        d = canvas()
        d.add(placed(d, FACIAL_EYES, FACIAL_S, girls.open_eyes(d, g, px, with_brows=False)))
        reg.svg("2_FacialModeScene/Girls/%s/%s_Blink.png" % (name, name), d, center=pos(0.495, 0.56))
    d = canvas()
    d.add(*props.towel_wrap(d, 376, 690, 540, 190))
    reg.svg("2_FacialModeScene/towel.png", d, center=pos(0.49, 0.41))
    d = canvas()
    d.add(*props.spa_table(d, 848))
    # no margin: the table runs to the bottom edge, where the bleed below continues it
    reg.svg("2_FacialModeScene/Table.png", d, center=pos(0.5, 0.09), margin=0)
    reg.svg("2_FacialModeScene/3_PimplePopperScene/Pimple.png", single(40, 40, lambda d: props.pimple(d, 20, 20, 17)), keep_canvas=True)
    d = canvas()
    d.add(placed(d, FACIAL_EYES, FACIAL_S, girls.dirt(d, px)))
    reg.svg("2_FacialModeScene/1_SoapScene/Dirt.png", d, center=pos(0.51, 0.53))
    d = canvas()
    d.add(placed(d, FACIAL_EYES, FACIAL_S, girls.face_mask(d, px)))
    reg.svg("2_FacialModeScene/2_MaskScene/Mask.png", d, center=pos(0.495, 0.53))
    d = canvas()
    d.add(placed(d, FACIAL_EYES, FACIAL_S, girls.face_cream(d, px)))
    reg.svg("2_FacialModeScene/4_CreamScene/Cream_on_face.png", d, center=pos(0.495, 0.53))
    reg.svg("2_FacialModeScene/1_SoapScene/Shower.png", single(170, 250, props.shower), keep_canvas=True)
    reg.svg("2_FacialModeScene/2_MaskScene/Cucumber.png", single(116, 116, lambda d: props.cucumber(d, 58, 58, 54)), keep_canvas=True)
    reg.svg("2_FacialModeScene/2_MaskScene/Mask_bowl.png", single(200, 130, props.mask_bowl))
    reg.svg("2_FacialModeScene/2_MaskScene/Mask_brush.png", single(220, 220, props.mask_brush), keep_canvas=True)
    reg.svg("2_FacialModeScene/3_PimplePopperScene/Pimple_popper.png", single(220, 220, props.pimple_popper), keep_canvas=True)
    reg.svg("2_FacialModeScene/4_CreamScene/Cream_bottle.png", single(140, 170, props.cream_bottle))
    reg.svg("2_FacialModeScene/4_CreamScene/Cream_blob.png", single(140, 84, props.cream_blob))
    d = canvas()
    d.add(*props.steamer(d, pos(0.49, 0.3)))
    reg.svg("2_FacialModeScene/5_SteamerScene/Steamer.png", d, center=pos(0.62, 0.2))
    reg.svg("2_FacialModeScene/5_SteamerScene/Turn_on_button.png", single(110, 110, props.power_button), keep_canvas=True)
    reg.svg("2_FacialModeScene/arrow.png", single(72, 96, props.arrow_down), keep_canvas=True)
    for part, fname in (("bar", "progress_bar"), ("loader", "progress_bar_loader"), ("top", "Top")):
        reg.svg("2_FacialModeScene/Progressbar/%s.png" % fname, single(64, 320, lambda d, p=part: props.progress_parts(d, p)),
                keep_canvas=True)


# ------------------------------------------------------------------------------ makeup
def _makeup(reg):
    reg.svg("3_MakeupScene/bg.png", single(W, H, scenes.makeup), keep_canvas=True)
    bleed.register(reg, "3_MakeupScene/bg.png", scenes.makeup, bleed.makeup, covered_below=True)
    px = 1.0 / MAKEUP_S
    for name in girls.ORDER:
        g = girls.GIRLS[name]
        base = "3_MakeupScene/Girls/%s/%s" % (name, name)
        d = canvas()
        d.add(placed(d, MAKEUP_EYES, MAKEUP_S, girls.makeup_face(d, g, px)))
        reg.svg(base + "_BG.png", d, center=pos(0.6, 0.4))
        d = canvas()
        d.add(placed(d, MAKEUP_EYES, MAKEUP_S, girls.open_eyes(d, g, px)))
        reg.svg(base + "_eye.png", d, center=pos(0.6, 0.6))
        d = canvas()
        d.add(placed(d, MAKEUP_EYES, MAKEUP_S, girls.open_eyes(d, g, px, with_brows=False)))
        reg.svg(base + "_blink.png", d, center=pos(0.6, 0.58))
        d = canvas()
        d.add(placed(d, MAKEUP_EYES, MAKEUP_S, [girls.lips(d, g["lips"], px)]))
        reg.svg(base + "_lip.png", d, center=pos(0.6, 0.455))
    d = canvas()
    d.add(*props.towel_wrap(d, 453, 735, 520, 170))
    reg.svg("3_MakeupScene/Towel.png", d, center=pos(0.59, 0.44))
    d = canvas()
    d.add(*props.makeup_table(d, 866))
    reg.svg("3_MakeupScene/Table/Table.png", d, center=pos(0.5, 0.08), margin=0)
    # The panel behind the grid (picture centred at 0.21 W, 61-261 across) is drawn from 100 to 251: it holds
    # the grid's frame (104-234) and stays inside the 576 px a phone shows (96-672).
    reg.svg("3_MakeupScene/GRid/BG.png", single(200, 700, lambda d: ui.panel(d, 39, 6, 151, 680, PINK_PALE, PINK, 36)), keep_canvas=True)
    reg.svg("3_MakeupScene/grid_transparent.png", single(130, 600, lambda d: [
        rect(4, 4, 122, 592, 28, fill=WHITE, opacity=0.25), rect(4, 4, 122, 592, 28, stroke=WHITE, sw=4, opacity=0.9)]), keep_canvas=True)
    reg.svg("3_MakeupScene/transparent_box.png", single(116, 116, lambda d: [
        rect(4, 4, 108, 108, 24, fill=WHITE, opacity=0.55), rect(4, 4, 108, 108, 24, stroke=PINK, sw=3, opacity=0.8)]), keep_canvas=True)
    reg.svg("3_MakeupScene/GRid/Rack.png", single(112, 22, lambda d: [
        rect(4, 4, 104, 12, 6, fill="#f3c9a6", stroke=INK, sw=3), rect(10, 6, 60, 4, 2, fill=WHITE, opacity=0.6)]), keep_canvas=True)
    reg.svg("3_MakeupScene/Table/Blush-on.png", single(130, 120, lambda d: items.blush_compact(d, items.BLUSH[0])), keep_canvas=True)
    reg.svg("3_MakeupScene/Table/Eyeshadow.png", single(140, 110, lambda d: items.shadow_palette(d, items.EYESHADOW[1], True)), keep_canvas=True)
    reg.svg("3_MakeupScene/Table/Lipstick.png", single(70, 130, lambda d: items.lipstick_tube(d, items.LIPSTICK[0])), keep_canvas=True)
    reg.svg("3_MakeupScene/Blushon_brush.png", single(150, 150, lambda d: _brush(d, "#ffb3cf", 34)), keep_canvas=True)
    reg.svg("3_MakeupScene/Eyeshadow_brush.png", single(150, 150, lambda d: _brush(d, "#c9b2ff", 18)), keep_canvas=True)
    for i in range(9):
        n = i + 1
        d = canvas()
        d.add(placed(d, MAKEUP_EYES, MAKEUP_S, girls.blush(d, items.BLUSH[i], px)))
        reg.svg("3_MakeupScene/Makeup on body/Blush/blush_%d.png" % n, d, center=pos(0.6, 0.5))
        d = canvas()
        d.add(placed(d, MAKEUP_EYES, MAKEUP_S, girls.eyeshadow(d, items.EYESHADOW[i], px, sparkle=i >= 4)))
        reg.svg("3_MakeupScene/Makeup on body/Eyeshadow/eyeshade_%d.png" % n, d, center=pos(0.6, 0.6 if i < 4 else 0.59))
        d = canvas()
        d.add(placed(d, MAKEUP_EYES, MAKEUP_S, [girls.lips(d, items.LIPSTICK[i], px)]))
        reg.svg("3_MakeupScene/Makeup on body/Lipsticks/lipstick_%d.png" % n, d, center=pos(0.6, 0.455))
        reg.svg("3_MakeupScene/Grid Items/Blush/blush_%d.png" % n, single(96, 96, lambda d, c=items.BLUSH[i]: items.blush_compact(d, c)), keep_canvas=True)
        reg.svg("3_MakeupScene/Grid Items/EyeShades/eyeshade_%d.png" % n,
                single(100, 96, lambda d, c=items.EYESHADOW[i], sp=i >= 4: items.shadow_palette(d, c, sp)), keep_canvas=True)
        reg.svg("3_MakeupScene/Grid Items/Lipstick/lipstick_%d.png" % n, single(60, 104, lambda d, c=items.LIPSTICK[i]: items.lipstick_tube(d, c)),
                keep_canvas=True)


def _brush(doc, colour, head):
    """Makeup brush, handle to the lower right, fluffy head at the upper left."""
    f = doc.radial([(0, shade(colour, 1.3)), (1, colour)], cx=0.4, cy=0.35, r=0.7)
    return [path("M 70 64 L 140 134 C 146 142 136 150 130 144 L 60 74 Z", fill=doc.linear([(0, "#ffd1e6"), (1, "#ff8fc0")]), stroke=INK, sw=4),
            path("M 52 48 L 76 72 L 64 84 L 40 60 Z", fill="#e6e9f2", stroke=INK, sw=4),
            ellipse(40 - head * 0.2, 40 - head * 0.2, head, head * 0.8, fill=f, stroke=INK, sw=4,
                    extra='transform="rotate(45 %f %f)"' % (40 - head * 0.2, 40 - head * 0.2)),
            circle(36 - head * 0.4, 36 - head * 0.45, head * 0.2, fill=WHITE, opacity=0.6)]


# ------------------------------------------------------------------------------ dress-up
def _shoe_pair(doc, i):
    out = []
    for s in (-1, 1):
        x = DRESS_EYES[0] + s * 0.7 * DRESS_S
        out += items.shoe(doc, i, x, DRESS_EYES[1] + girls.lower(22.85) * DRESS_S, 22, flip=s < 0)
    return out


def _dressup(reg):
    reg.svg("4_Dressup scene/BG.png", single(W, H, scenes.dressup), keep_canvas=True)
    bleed.register(reg, "4_Dressup scene/BG.png", scenes.dressup, bleed.dressup)
    px = 1.0 / DRESS_S
    for name in girls.ORDER:
        g = girls.GIRLS[name]
        d = canvas()
        d.add(placed(d, DRESS_EYES, DRESS_S, girls.squash_below_waist(d, girls.body_figure(d, g, px)) +
                     girls.dressup_face(d, g, px)))
        reg.svg("4_Dressup scene/%s.png" % name, d, center=pos(0.43, 0.5))
    for i in range(10):
        n = i + 1
        d = canvas()
        d.add(placed(d, DRESS_EYES, DRESS_S, girls.squash_below_waist(d, items.dress(d, i, px))))
        reg.svg("4_Dressup scene/Dressup items/Dress/Dress_%d.png" % n, d, center=pos(0.42, 0.425), group="dress")
        gs = 7.9
        d = Doc(150, 170)
        d.add(girls.place(75, 168 - 23.6 * gs, gs, items.dress(d, i, 0.75 / gs)))
        reg.svg("4_Dressup scene/Grid Items/Dress/Dress_%d.png" % n, d, keep_canvas=True)
    for i in range(9):
        n = i + 1
        d = canvas()
        d.add(placed(d, DRESS_EYES, DRESS_S, items.hair(d, i, px, items.body_mask(d))))
        reg.svg("4_Dressup scene/Dressup items/Hair/Hair_%d.png" % n, d, center=pos(0.38, 0.8), group="hair")
        hx, hy = DRESS_EYES[0] + 3.95 * DRESS_S, DRESS_EYES[1] + girls.lower(11.25) * DRESS_S
        d = canvas()
        d.add(*items.purse(d, i, hx, hy, 13))
        reg.svg("4_Dressup scene/Dressup items/Purses/Purse_%d.png" % n, d, center=pos(0.55, 0.45), group="purse")
        reg.svg("4_Dressup scene/Grid Items/Purses/Purse_%d.png" % n, single(110, 110, lambda d, k=i: items.purse(d, k, 55, 22, 26)))
        d = canvas()
        d.add(*_shoe_pair(d, i))
        reg.svg("4_Dressup scene/Dressup items/Shoes/Shoe_%d.png" % n, d, center=pos(0.39, 0.15), group="shoes")
        reg.svg("4_Dressup scene/Grid Items/Shoes/Shoe_%d.png" % n, single(120, 90, lambda d, k=i: items.shoe_side(d, k, 50, 40, 20) +
                                                                             items.shoe_side(d, k, 72, 52, 20)))
        d = canvas()
        d.add(placed(d, DRESS_EYES, DRESS_S, items.veil_front(d, i, px)))
        reg.svg("4_Dressup scene/Dressup items/Veils/Front/Veil_%d.png" % n, d, center=pos(0.37, 0.71), group="veilf")
        d = canvas()
        d.add(placed(d, DRESS_EYES, DRESS_S, veil_back_worn(d, i, px)))
        reg.svg("4_Dressup scene/Dressup items/Veils/BAck/Veil_%d.png" % n, d, center=pos(0.41, 0.6), group="veilb")
        vs = 10.0
        d = Doc(110, 110)
        clip = d.clip('<rect x="0" y="0" width="110" height="108" rx="20"/>')
        head = [circle(0, 0.1, 1.85, fill="#ffe9dc", stroke="#d9b8c9", sw=2 / vs),
                path(items.SKULL_CAP, fill="#e9b96e", stroke="#c08a4a", sw=2 / vs),
                circle(-0.7, 0.3, 0.16, fill=INK), circle(0.7, 0.3, 0.16, fill=INK),
                path("M -0.35 1.0 Q 0 1.3 0.35 1.0", stroke=INK, sw=2 / vs)]
        d.add(group([girls.place(55, 56, vs, items.veil_back(d, i, 0.7 / vs) + head + items.veil_front(d, i, 0.6 / vs))], clip=clip))
        reg.svg("4_Dressup scene/Grid Items/Veils/Veils_%d.png" % n, d, keep_canvas=True)
    # category bar and buttons
    reg.svg("4_Dressup scene/Item buttons/BG.png", single(520, 120, lambda d: ui.panel(d, 6, 6, 508, 102, LAVENDER_LIGHT, LAVENDER, 40)),
            keep_canvas=True)
    icons = {
        "Dess": lambda d, cx, cy, r: items.dress(d, 0, 1),
        "BAgs": None, "Hair": None, "Shoes": None, "Veils": None,
    }
    for key, colour, draw in (("Dess", PINK, _icon_dress), ("BAgs", "#ffb347", _icon_bag), ("Hair", "#c48a5a", _icon_hair),
                              ("Shoes", SKY, _icon_shoe), ("Veils", LAVENDER, _icon_veil)):
        reg.svg("4_Dressup scene/Item buttons/%s.png" % key, single(88, 88, lambda d, c=colour, f=draw: ui.round_button(d, c, lambda cx, cy, r: f(d, cx, cy, r))),
                keep_canvas=True)
    reg.svg("4_Dressup scene/Pressed_button.png", single(88, 88, lambda d: [
        circle(44, 42, 38, fill=GOLD, stroke=INK, sw=4), circle(44, 42, 30, fill="#fff3c4"),
        path(star_points(44, 42, 20, 9), fill=GOLD, stroke=INK, sw=3)]), keep_canvas=True)
    # The panel behind the grid (picture centred at 0.83 W, 532-742 across) is drawn from 538 to 669: it holds
    # the grid's frame (546-668 drawn) and stays inside the 576 px a phone shows (96-672).
    reg.svg("4_Dressup scene/Grid/Bg.png", single(210, 720, lambda d: ui.panel(d, 6, 6, 131, 700, LAVENDER_LIGHT, LAVENDER, 36)), keep_canvas=True)
    reg.svg("4_Dressup scene/Frame.png", single(FRAME_W, FRAME_H, _photo_frame), keep_canvas=True)
    reg.svg("4_Dressup scene/Replay.png", single(104, 104, lambda d: ui.round_button(d, "#ffb347", ui.replay)), keep_canvas=True)
    reg.svg("4_Dressup scene/next_character.png", single(112, 96, _next_girl_button), keep_canvas=True)
    reg.svg("4_Dressup scene/Share.png", single(150, 54, lambda d: ui.pill_button(d, "#4fc978", "Share", size=24)), keep_canvas=True)


def _next_girl_button(doc):
    """Next character: a girl's face with an arrow, on a pink tile."""
    w, h = doc.width, doc.height
    g = girls.GIRLS["GirlTwo"]
    out = [rect(6, 12, w - 12, h - 16, 28, fill=shade(PINK, 0.7)),
           rect(6, 6, w - 12, h - 16, 28, fill=doc.linear([(0, "#ffd1e3"), (1, PINK)]), stroke=INK, sw=4)]
    clip = doc.clip('<circle cx="%f" cy="%f" r="%f"/>' % (w * 0.36, h * 0.45, h * 0.34))
    out.append(circle(w * 0.36, h * 0.45, h * 0.34, fill=WHITE, stroke=INK, sw=3))
    out.append(group([girls.place(w * 0.36, h * 0.47, h * 0.11, girls.portrait(doc, g, 1 / (h * 0.11)))], clip=clip))
    out.append(circle(w * 0.36, h * 0.45, h * 0.34, stroke=INK, sw=3))
    out.append(group(ui.next_arrow(Doc(100, 84)), transform="translate(%f %f) scale(0.5)" % (w * 0.62, h * 0.27)))
    out.append(text(w / 2, h - 18, "Next", 22, fill=WHITE, stroke=shade(PINK, 0.5), sw=5))
    return out


def _icon_dress(doc, cx, cy, r):
    s = r / 14.0
    return [girls.place(cx, cy - r * 0.62 - 3.8 * s, s, items.dress(doc, 0, 1.0 / s))]


def _icon_bag(doc, cx, cy, r):
    return items.purse(doc, 0, cx, cy - r * 0.55, r * 0.28)


def _icon_hair(doc, cx, cy, r):
    s = r / 3.2
    return [girls.place(cx, cy + r * 0.1, s, [circle(0, 0.1, 1.7, fill="#ffe3d2", stroke=INK, sw=3 / s)] +
                        items.hair(doc, 0, 1.0 / s, None)[1:])]


def _icon_shoe(doc, cx, cy, r):
    return items.shoe_side(doc, 1, cx + r * 0.05, cy - r * 0.05, r * 0.26)


def _icon_veil(doc, cx, cy, r):
    s = r / 9.5
    return [girls.place(cx, cy - r * 0.45, s, items.veil_back(doc, 0, 1 / s) + items.crown(doc, 0, 1 / s))]


# The final screen's photo frame. The scene centres the picture at (0.5 W, 0.52 H); the frame drawn on
# it sits where the bride stands (x 115-476, y 213-905 from the bottom, whatever she wears), under the
# icons banner (which covers the background above 921.6 on a 9:16 or wider screen), above the Share
# button (centred at 0.15 H, 150 x 54, swinging 10 degrees either way: up to 193.2) and left of the
# Next character (0.78 W, swinging: from 528.7) and Replay (0.8 W: from 562) buttons.  The rest of the
# picture is transparent.
FRAME_W, FRAME_H = 568, 772                 # centred on (384, 532.48): canvas x 100-668, y 105.52-877.52 down
FRAME_OUTER = (0, 1, 391, 723)              # x0, y0, x1, y1 on the canvas: 100-491 across, 917.5-196.5 up
FRAME_BORDER = (12, 10, 12, 14)             # left, top, right, bottom


def _photo_frame(doc):
    x0, y0, x1, y1 = FRAME_OUTER
    bl, bt, br, bb = FRAME_BORDER
    ix0, iy0, ix1, iy1 = x0 + bl, y0 + bt, x1 - br, y1 - bb
    gold = doc.linear([(0, "#fff1b8"), (0.5, GOLD), (1, "#e0a21f")], 0, 0, 1, 1)
    outer = "M %d %d H %d V %d H %d Z" % (x0 + 2, y0 + 2, x1 - 2, y1 - 2, x0 + 2)
    inner = "M %d %d V %d H %d V %d Z" % (ix0, iy0, iy1, ix1, iy0)
    out = [path(outer + " " + inner, fill=gold, stroke=INK, sw=3, extra='fill-rule="evenodd"'),
           # a fine white bead along the middle of the border
           rect((x0 + ix0) / 2 + 1, (y0 + iy0) / 2 + 1, (ix1 + x1) / 2 - (x0 + ix0) / 2 - 2,
                (iy1 + y1) / 2 - (y0 + iy0) / 2 - 2, 0, stroke=WHITE, sw=2, opacity=0.75,
                extra='stroke-dasharray="2 7"')]
    # small gems at the corners and hearts halfway along each side, all on the border
    for (x, y) in ((x0 + bl / 2 + 1, y0 + bt / 2 + 1), (x1 - br / 2 - 1, y0 + bt / 2 + 1),
                   (x0 + bl / 2 + 1, y1 - bb / 2 - 1), (x1 - br / 2 - 1, y1 - bb / 2 - 1)):
        out.append(circle(x, y, 4.2, fill=ROSE, stroke=INK, sw=1.5))
        out.append(circle(x - 1.2, y - 1.2, 1.2, fill=WHITE, opacity=0.9))
    for (x, y) in ((x0 + bl / 2 + 1, (y0 + y1) / 2), (x1 - br / 2 - 1, (y0 + y1) / 2), ((x0 + x1) / 2, y1 - bb / 2 - 1)):
        out.append(path(heart_path(x, y, 4.5), fill=PINK_LIGHT, stroke=INK, sw=1.2))
    return out


# ------------------------------------------------------------------------------ game UI
def _game_ui(reg):
    for key, colour, icon in (("Settings", LAVENDER, ui.gear), ("Home", PINK, ui.house), ("Replay", "#ffb347", ui.replay),
                              ("Camera", SKY, ui.camera), ("Sound", MINT, lambda cx, cy, r: ui.speaker(cx, cy, r)),
                              ("Mute", MINT, lambda cx, cy, r: ui.speaker(cx, cy, r, True))):
        reg.svg("Game UI/%s.png" % key, single(88, 88, lambda d, c=colour, f=icon: ui.round_button(d, c, f)), keep_canvas=True)
    reg.svg("Game UI/Next-Back.png", single(100, 84, ui.next_arrow), keep_canvas=True)
    reg.svg("Game UI/lock.png", single(60, 72, ui.lock), keep_canvas=True)
    # exit dialog
    # The dialog's box is 0.7 x 0.4 window widths: 538 x 307 px of picture on a 768 x 1024 window, 403 x 230
    # on a phone (576 px across).  The panel (548 x 334, corners of radius 24) covers the larger box, its
    # square corners included, frames the smaller one, and leaves a margin on a phone.
    reg.svg("Popup/background.png", single(552, 338, lambda d: ui.panel(d, 2, 2, 548, 334, PINK_PALE, PINK, 24)), keep_canvas=True)
    reg.svg("Popup/yes.png", single(150, 76, lambda d: ui.pill_button(d, "#4fc978", "YES", size=30)), keep_canvas=True)
    reg.svg("Popup/no.png", single(150, 76, lambda d: ui.pill_button(d, ROSE, "NO", size=30)), keep_canvas=True)


# ------------------------------------------------------------------------------ daily bonus
# The board's picture is wider than the panel drawn on it: the day boxes are 0.13 x its width apart and a
# "Day43" label is 76 px wide, so the picture is 720 px wide (boxes 93.6 px apart) while the panel is
# 548 px wide, inside the 576 px a phone shows with a margin; the strip (0.18 to 0.82 of the width) lies
# on the panel and the close button (56 px at 0.85 of the width) on its edge.
BOARD_W, BOARD_H = 720, 800
BOARD_PANEL_X = (BOARD_W - 548) / 2
# Day box: 96 px wide so that the strip's content (42 box widths) reaches the last of its boxes
# (0.13 x 43 - 0.12 of the board width plus half a box); the drawn box is 86 px, the rest transparent.
DAY_BOX_W, DAY_BOX_H, DAY_BOX_DRAWN = 96, 130, 86
# The last box is tall: the strip's boxes (centred at 0.508 of the board's height) run across its middle,
# its label (0.8 of its height) shows above them and its reward (0.39) below them.
LAST_BOX_W, LAST_BOX_H = 400, 520


def _daily_bonus(reg):
    def board(d):
        x0 = BOARD_PANEL_X
        out = ui.panel(d, x0, 40, BOARD_W - 2 * x0, BOARD_H - 50, "#fff1d6", "#ffb347", 40)
        out += ui.ribbon(d, BOARD_W / 2, 62, 330, 70, "Daily Bonus", colour="#ffb347", size=34)
        # below the last box, clear of the close button (0.77 of the height, near the top)
        out.append(text(BOARD_W / 2, BOARD_H - 36, "Come back every day for a surprise!", 20, fill="#a0522d"))
        out += scenes.sparkles(30, 5, (x0 + 24, 110, x0 + 90, BOARD_H - 80), col=GOLD, rmin=5, rmax=10)
        out += scenes.sparkles(33, 5, (BOARD_W - x0 - 90, 200, BOARD_W - x0 - 24, BOARD_H - 80), col=GOLD, rmin=5, rmax=10)
        return out
    reg.svg("DailyBonus/StatusBoard/background.png", single(BOARD_W, BOARD_H, board), keep_canvas=True)
    reg.svg("DailyBonus/StatusBoard/cross.png", single(56, 56, ui.cross_button), keep_canvas=True)

    def day_box(d):
        bx = (DAY_BOX_W - DAY_BOX_DRAWN) / 2
        bw = DAY_BOX_DRAWN
        return [rect(bx, 5, bw, DAY_BOX_H - 7, 14, fill=shade("#ffb347", 0.75)),
                rect(bx, 2, bw, DAY_BOX_H - 7, 14, fill=doc_grad(d), stroke=INK, sw=2.5),
                # a light plate under the "DayN" label (0.8 of the height)
                rect(bx + 4, 7, bw - 8, 38, 10, fill="#ffe7c2")]
    reg.svg("DailyBonus/StatusBoard/day_box.png", single(DAY_BOX_W, DAY_BOX_H, day_box), keep_canvas=True)

    def last_box(d):
        w, h = d.width, d.height
        out = [rect(4, 10, w - 8, h - 14, 30, fill=shade(ROSE, 0.7)),
               rect(4, 4, w - 8, h - 14, 30, fill=d.linear([(0, "#fff3f8"), (1, "#ffc7dc")]), stroke=INK, sw=4)]
        # label plate: the label's centre is 0.2 h from the top
        out.append(rect(w / 2 - 70, 0.2 * h - 24, 140, 48, 18, fill=WHITE, stroke=ROSE, sw=3))
        out += [path(star_points(w / 2 - 110, 0.2 * h, 16, 7), fill=GOLD, stroke=INK, sw=2),
                path(star_points(w / 2 + 110, 0.2 * h, 16, 7), fill=GOLD, stroke=INK, sw=2)]
        # reward halo: the reward's centre is 0.61 h from the top
        out.append(circle(w / 2, 0.61 * h, 50, fill=WHITE, opacity=0.8, stroke=GOLD, sw=3))
        for x in (w / 2 - 110, w / 2 + 110):
            out.append(path(star_points(x, 0.61 * h, 16, 7), fill=GOLD, stroke=INK, sw=2))
        out += ui.ribbon(d, w / 2, h - 50, 200, 44, "Grand prize!", colour=ROSE, size=24)
        return out
    reg.svg("DailyBonus/StatusBoard/box_last.png", single(LAST_BOX_W, LAST_BOX_H, last_box), keep_canvas=True)
    # a badge for the corner of a box, small beside the prize it marks
    reg.svg("DailyBonus/StatusBoard/tick.png", single(32, 32, ui.tick), keep_canvas=True)

    def popup(d):
        # The greeting (three lines of 22 px, about 76 px high) is centred at 0.53 h and the OKAY button
        # (74 px) at 0.38 h: at 632 px high they are 25 px apart.  The widest line ("a Lipstick. Keep
        # returning each day to unlock", 531 px) is drawn narrower by the game to stay inside the inner line.
        w, h = d.width, d.height
        out = [rect(4, 12, w - 8, h - 16, 40, fill=shade("#b05ad9", 0.6)),
               rect(4, 6, w - 8, h - 16, 40, fill=d.linear([(0, "#c77dff"), (1, "#8e44c9")]), stroke=INK, sw=4),
               rect(10, 12, w - 20, h - 28, 34, stroke="#f3d9ff", sw=2.5, opacity=0.8, extra='stroke-dasharray="10 8"')]
        out += ui.ribbon(d, w / 2, 64, 300, 66, "Surprise!", colour=ROSE, size=32)
        # a present between the title and the greeting
        gx, gy = w / 2, 190
        out += [rect(gx - 58, gy - 30, 116, 84, 10, fill=PINK_LIGHT, stroke=INK, sw=4),
                rect(gx - 68, gy - 52, 136, 30, 8, fill="#ff9fc6", stroke=INK, sw=4),
                rect(gx - 11, gy - 52, 22, 106, 0, fill=GOLD, stroke=INK, sw=3),
                path("M %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f Z" % (
                    gx, gy - 52, gx - 20, gy - 90, gx - 62, gy - 70, gx - 34, gy - 52,
                    gx - 20, gy - 46, gx - 8, gy - 50, gx, gy - 52), fill=GOLD, stroke=INK, sw=3),
                path("M %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f Z" % (
                    gx, gy - 52, gx + 20, gy - 90, gx + 62, gy - 70, gx + 34, gy - 52,
                    gx + 20, gy - 46, gx + 8, gy - 50, gx, gy - 52), fill=GOLD, stroke=INK, sw=3)]
        out += [path(heart_path(60, h - 70, 18), fill=PINK_LIGHT, opacity=0.85),
                path(heart_path(w - 60, h - 70, 18), fill=PINK_LIGHT, opacity=0.85),
                path(heart_path(w / 2, h - 56, 12), fill=PINK_LIGHT, opacity=0.6)]
        out += scenes.sparkles(31, 6, (40, 110, w - 40, 250), col="#fff59d", rmin=5, rmax=10)
        out += scenes.sparkles(32, 5, (40, h - 150, w - 40, h - 40), col="#fff59d", rmin=5, rmax=9)
        return out
    # 548 wide: within the 576 px a phone shows, with a margin
    reg.svg("DailyBonus/Popup/background.png", single(548, 632, popup), keep_canvas=True)
    reg.svg("DailyBonus/Popup/okay.png", single(176, 74, lambda d: ui.pill_button(d, "#4fc978", "OKAY", size=30)), keep_canvas=True)

    def banner(d):
        # 548 wide: within the 576 px a phone shows, with a margin
        out = [rect(4, 12, 540, 180, 36, fill=shade(ROSE, 0.65)),
               rect(4, 6, 540, 180, 36, fill=d.linear([(0, "#ff9fc6"), (1, ROSE)]), stroke=INK, sw=4)]
        out.append(circle(80, 96, 52, fill=WHITE, stroke=INK, sw=4))
        lk = ui.lock(Doc(60, 72))
        out.append(group(lk, transform="translate(50 60)"))
        out.append(text(314, 82, "This one is locked!", 34, fill=WHITE, stroke=shade(ROSE, 0.55), sw=7))
        out.append(text(314, 130, "Play every day to unlock", 26, fill="#fff59d", stroke=shade(ROSE, 0.55), sw=6))
        out.append(text(314, 164, "it with the daily bonus", 26, fill="#fff59d", stroke=shade(ROSE, 0.55), sw=6))
        return out
    reg.svg("DailyBonus/background.png", single(548, 200, banner), keep_canvas=True)


def doc_grad(d):
    return d.linear([(0, "#ffffff"), (1, "#ffe0b0")])


# ------------------------------------------------------------------------------ privacy
# 540 wide: within the 576 px a phone shows, with a margin
PPX_W, PPX_H, PPX_HEADER_H = 540, 990, 250


def _privacy(reg):
    # The scroll view is 0.4 x the panel's height, its bottom 1.9 x the accept button's height (84) up, and
    # the text begins 0.1 x the height below its top: at 990 px high 297 px of text show (all of it on a
    # 540 x 960 window).  A tall header takes the room above.  The "Privacy Policy" link sits 12 px from
    # the left and 7 px from the bottom edge, so the frame runs along the picture's edge there.
    def background(d):
        w, h = d.width, d.height
        body = d.linear([(0, WHITE), (1, "#eef8ff")])
        out = [path(_rounded(2, 2, w - 4, h - 4, 34, 8), fill=body, stroke=INK, sw=4),
               # footer that holds the accept button and the link
               path(_rounded(4, h - 124, w - 8, 120, 0, 6), fill="#dff1ff"),
               path("M 4 %f L %f %f" % (h - 124, w - 4, h - 124), stroke="#a6dcff", sw=3)]
        # three badges between the header and the text: privacy, advertising, help
        y = PPX_HEADER_H + 110
        for k, (cx, col, lab) in enumerate(((w * 0.22, MINT, "Privacy"), (w * 0.5, "#ffb347", "Ads"), (w * 0.78, ROSE, "Help"))):
            out.append(circle(cx, y, 34, fill=col, stroke=INK, sw=3))
            if k == 0:
                out.append(path("M %f %f L %f %f L %f %f Q %f %f %f %f Q %f %f %f %f Z" % (
                    cx, y - 20, cx + 16, y - 13, cx + 16, y, cx + 16, y + 14, cx, y + 22, cx - 16, y + 14, cx - 16, y),
                    fill=WHITE, stroke=shade(col, 0.5), sw=2.5))
                out.append(path("M %f %f L %f %f" % (cx - 16, y - 13, cx, y - 20), stroke=shade(col, 0.5), sw=2.5))
            elif k == 1:
                out.append(path(star_points(cx, y, 20, 9), fill=WHITE, stroke=shade(col, 0.5), sw=2.5))
            else:
                out.append(rect(cx - 19, y - 13, 38, 26, 4, fill=WHITE, stroke=shade(col, 0.5), sw=2.5))
                out.append(path("M %f %f L %f %f L %f %f" % (cx - 19, y - 13, cx, y + 2, cx + 19, y - 13), stroke=shade(col, 0.5), sw=2.5))
            out.append(text(cx, y + 56, lab, 20, fill=shade(col, 0.55)))
        return out
    reg.svg("VelkoParentalControls/ppx_background.png", single(PPX_W, PPX_H, background), keep_canvas=True)

    def header(d):
        w, h = d.width, d.height
        return [path(_rounded(2, 2, w - 4, h - 4, 34, 0), fill=d.linear([(0, "#a6dcff"), (1, "#6cb8f5")]), stroke=INK, sw=4),
                text(330, h / 2 - 2, "For Parents", 44, fill=WHITE, stroke=shade(SKY, 0.5), sw=8),
                text(330, h / 2 + 40, "Please read this with a grown-up", 20, fill="#134a7a")]
    reg.svg("VelkoParentalControls/ppx_header.png", single(PPX_W, PPX_HEADER_H, header), keep_canvas=True)
    reg.svg("VelkoParentalControls/ppx_accept.png", single(240, 84, lambda d: ui.pill_button(d, "#4fc978", "I Accept", size=32)), keep_canvas=True)
    reg.svg("VelkoParentalControls/ppx_showBtn.png", single(180, 70, lambda d: ui.pill_button(d, SKY, "Privacy", size=28)), keep_canvas=True)


def _rounded(x, y, w, h, r_top, r_bottom):
    """Rectangle path with separate radii for the top and the bottom corners."""
    return ("M %f %f L %f %f Q %f %f %f %f L %f %f Q %f %f %f %f L %f %f Q %f %f %f %f L %f %f Q %f %f %f %f Z" % (
        x + r_top, y, x + w - r_top, y, x + w, y, x + w, y + r_top, x + w, y + h - r_bottom, x + w, y + h, x + w - r_bottom, y + h,
        x + r_bottom, y + h, x, y + h, x, y + h - r_bottom, x, y + r_top, x, y, x + r_top, y))


# ------------------------------------------------------------------------------ cross promotion
GAME_ICONS = ["princess_salon", "baby_care", "pony_dressup", "cupcake_bakery", "pet_vet", "ice_queen_spa",
              "mermaid_makeup", "nail_studio", "wedding_cake", "dentist_clinic"]


def app_icon(doc):
    w = doc.width
    s = w / 144.0
    g = girls.GIRLS["GirlOne"]
    out = [rect(2, 2, w - 4, w - 4, 30 * s, fill=doc.linear([(0, "#ffd6ea"), (1, "#d9c2ff")]), stroke=INK, sw=4 * s)]
    clip = doc.clip('<rect x="%f" y="%f" width="%f" height="%f" rx="%f"/>' % (6 * s, 6 * s, w - 12 * s, w - 12 * s, 26 * s))
    fs = 26 * s
    inner = [girls.place(w / 2, w * 0.55, fs, items.veil_back(doc, 0, 1 / fs)[:1]),
             girls.place(w / 2, w * 0.55, fs, girls.portrait(doc, g, 1 / fs)),
             girls.place(w / 2, w * 0.55, fs, items.crown(doc, 0, 1 / fs))]
    out.append(group(inner, clip=clip))
    out.append(rect(2, 2, w - 4, w - 4, 30 * s, stroke=INK, sw=4 * s))
    return out


def _cross_promo(reg):
    for brand, tag in (("kippetto", "kippetto"), ("velko", "velkoapps")):
        reg.svg("CrossPromoX/splash-%s-portrait.png" % tag, single(768, 1024, lambda d, b=brand: promo.splash(d, b)), keep_canvas=True)
        bleed.register(reg, "CrossPromoX/splash-%s-portrait.png" % tag, lambda d, b=brand: promo.splash(d, b),
                       lambda d, top, b=brand: bleed.brand(d, top, b, 120 if b == "velko" else 130))
        reg.svg("CrossPromoX/splash-%s-landscape.png" % tag, single(1024, 768, lambda d, b=brand: promo.splash(d, b)), keep_canvas=True)
        reg.svg("CrossPromoX/cpx_banner_%s_portrait.png" % tag, single(768, 102, lambda d, b=brand: promo.publisher_banner(d, b)), keep_canvas=True)
        reg.svg("CrossPromoX/cpx_banner_%s_landscape.png" % tag, single(1024, 77, lambda d, b=brand: promo.publisher_banner(d, b)), keep_canvas=True)
    for brand in ("kippetto", "velko"):
        reg.svg("CrossPromoX/cpx_scene_%s_portrait.png" % brand, single(768, 1024, lambda d, b=brand: promo.scene_background(d, b)), keep_canvas=True)
        bleed.register(reg, "CrossPromoX/cpx_scene_%s_portrait.png" % brand, lambda d, b=brand: promo.scene_background(d, b),
                       lambda d, top, b=brand: bleed.brand(d, top, b, 140 if b == "velko" else 150))
        reg.svg("CrossPromoX/cpx_scene_%s_landscape.png" % brand, single(1024, 768, lambda d, b=brand: promo.scene_background(d, b)), keep_canvas=True)
    reg.svg("CrossPromoX/cpx_scene_play_button.png", single(180, 78, promo.play_button), keep_canvas=True)
    reg.svg("CrossPromoX/loading_circle.png", single(220, 220, promo.loading_circle), keep_canvas=True)
    reg.svg("CrossPromoX/star.png", single(32, 32, promo.star_texture), keep_canvas=True)
    for name in GAME_ICONS:
        reg.svg("CrossPromoX/%s.png" % name, single(88, 88, lambda d, k=name: promo.game_icon(d, k)), keep_canvas=True)
    reg.svg("Icon-144.png", single(144, 144, app_icon), keep_canvas=True)
    reg.svg("Icon@2x.png", single(114, 114, app_icon), keep_canvas=True)
