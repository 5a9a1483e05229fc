"""Contact sheets of every picture, and test compositions that place the pieces exactly as the
scenes do (positions are fractions of the background, bottom-up; z-order as the scenes add them)."""

import os

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
W, H = 768, 1024


def _font(size):
    try:
        return ImageFont.truetype(FONT, size)
    except OSError:
        return ImageFont.load_default()


def _checker(w, h, s=10):
    im = Image.new("RGBA", (w, h), (235, 235, 235, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, s):
        for x in range((y // s) % 2 * s, w, 2 * s):
            d.rectangle([x, y, x + s - 1, y + s - 1], fill=(210, 210, 210, 255))
    return im


def sheets(reg, out_dir, cell=150, cols=12):
    os.makedirs(out_dir, exist_ok=True)
    pics = sorted(reg.pictures, key=lambda p: p.path)
    label_h = 34
    rows = (len(pics) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell, rows * (cell + label_h)), (255, 255, 255, 255))
    d = ImageDraw.Draw(sheet)
    f = _font(11)
    for i, p in enumerate(pics):
        x, y = (i % cols) * cell, (i // cols) * (cell + label_h)
        im = p.image
        k = min((cell - 8) / im.width, (cell - 8) / im.height, 1.0)
        th = im.resize((max(1, int(im.width * k)), max(1, int(im.height * k))), Image.LANCZOS)
        bg = _checker(cell - 4, cell - 4)
        bg.alpha_composite(th, ((cell - 4 - th.width) // 2, (cell - 4 - th.height) // 2))
        sheet.paste(bg, (x + 2, y + 2))
        name = p.path
        lines = [name[j:j + 24] for j in range(0, len(name), 24)][:2]
        for k2, line in enumerate(lines):
            d.text((x + 3, y + cell + 2 + k2 * 13), line, fill=(40, 20, 40, 255), font=f)
        d.text((x + 3, y + 3), "%dx%d" % (im.width, im.height), fill=(120, 0, 90, 255), font=f)
    sheet.convert("RGB").save(os.path.join(out_dir, "contact_sheet.png"), optimize=True)


# ------------------------------------------------------------------------------ compositions
class Scene:
    def __init__(self, root, bg):
        self.root = root
        self.im = Image.open(os.path.join(root, bg)).convert("RGBA")

    def put(self, rel, frac=None, px=None, scale=1.0, rot=0.0, anchor=(0.5, 0.5), opacity=1.0, parent=None):
        im = Image.open(os.path.join(self.root, rel)).convert("RGBA")
        if scale != 1.0:
            im = im.resize((max(1, int(round(im.width * scale))), max(1, int(round(im.height * scale)))), Image.LANCZOS)
        if opacity < 1.0:
            a = im.getchannel("A").point(lambda v: int(v * opacity))
            im.putalpha(a)
        ax, ay = anchor[0] * im.width, (1 - anchor[1]) * im.height
        if rot:
            big = Image.new("RGBA", (im.width * 3, im.height * 3))
            big.paste(im, (im.width, im.height))
            cx, cy = im.width + ax, im.height + ay
            big = big.rotate(-rot, center=(cx, cy), resample=Image.BICUBIC)
            im, ax, ay = big, cx, cy
        if frac is not None:
            x, y = frac[0] * self.im.width, self.im.height - frac[1] * self.im.height
        else:
            x, y = px
        self.im.alpha_composite(im, (int(round(x - ax)), int(round(y - ay)))) if (x - ax >= 0 and y - ay >= 0) else self._paste_clipped(im, x - ax, y - ay)
        return self

    def _paste_clipped(self, im, x, y):
        layer = Image.new("RGBA", self.im.size)
        layer.paste(im, (int(round(x)), int(round(y))), im)
        self.im = Image.alpha_composite(self.im, layer)

    def guides(self, banner=True):
        d = ImageDraw.Draw(self.im)
        for x in (96, 672):
            d.line([(x, 0), (x, self.im.height)], fill=(255, 0, 0, 160), width=2)
        if banner:
            d.rectangle([0, 0, self.im.width, 102], outline=(0, 0, 255, 180), width=2)
        return self

    def save(self, path):
        self.im.convert("RGB").save(path, optimize=True)


def compositions(root, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    girls = ["GirlOne", "GirlTwo", "GirlThree"]
    shots = []
    for k, g in enumerate(girls):
        # facial: start, mask with cucumbers, pimples and steamer
        s = Scene(root, "2_FacialModeScene/background_Facial.png")
        s.put("2_FacialModeScene/Girls/%s/%s.png" % (g, g), (0.5, 0.37))
        s.put("2_FacialModeScene/Girls/%s/%s_Blink.png" % (g, g), (0.495, 0.56))
        s.put("2_FacialModeScene/towel.png", (0.49, 0.41))
        s.put("2_FacialModeScene/Table.png", (0.5, 0.09))
        for p in ((0.37, 0.51), (0.41, 0.51), (0.39, 0.49), (0.57, 0.51), (0.61, 0.51), (0.59, 0.49)):
            s.put("2_FacialModeScene/3_PimplePopperScene/Pimple.png", p)
        if k == 0:
            s.put("2_FacialModeScene/1_SoapScene/Dirt.png", (0.51, 0.53))
            s.put("2_FacialModeScene/1_SoapScene/Shower.png", (0.6, 0.45), anchor=(0.5, 0.93))
        elif k == 1:
            s.put("2_FacialModeScene/2_MaskScene/Mask.png", (0.495, 0.53))
            s.put("2_FacialModeScene/2_MaskScene/Cucumber.png", (0.39, 0.57))
            s.put("2_FacialModeScene/2_MaskScene/Cucumber.png", (0.6, 0.57))
            s.put("2_FacialModeScene/2_MaskScene/Mask_bowl.png", (0.5, 0.1))
            s.put("2_FacialModeScene/2_MaskScene/Mask_brush.png", (0.6, 0.2))
        else:
            s.put("2_FacialModeScene/4_CreamScene/Cream_on_face.png", (0.495, 0.53), opacity=0.7)
            s.put("2_FacialModeScene/3_PimplePopperScene/Pimple_popper.png", (0.5, 0.1))
            s.put("2_FacialModeScene/4_CreamScene/Cream_bottle.png", (0.3, 0.1))
            s.put("2_FacialModeScene/5_SteamerScene/Steamer.png", (0.62, 0.2))
            s.put("2_FacialModeScene/5_SteamerScene/Turn_on_button.png", (0.49, 0.1))
            s.put("2_FacialModeScene/arrow.png", (0.3, 0.1), rot=-90)
            s.put("2_FacialModeScene/Progressbar/progress_bar.png", (0.2, 0.3))
            s.put("2_FacialModeScene/Progressbar/progress_bar_loader.png", (0.2, 0.3))
            s.put("2_FacialModeScene/Progressbar/Top.png", (0.2, 0.3))
        s.put("0_MainMenuScene/pointing_arrow.png", (0.6, 0.32), rot=-130)
        _base_buttons(s, (0.2, 0.85))
        s.put("Game UI/Next-Back.png", (0.77, 0.84))
        s.guides().save(os.path.join(out_dir, "compose_facial_%s.png" % g))
        shots.append("compose_facial_%s.png" % g)

        # makeup, with makeup k+1 / k+5 applied
        s = Scene(root, "3_MakeupScene/bg.png")
        base = "3_MakeupScene/Girls/%s/%s" % (g, g)
        s.put(base + "_BG.png", (0.6, 0.4))
        i = [1, 5, 9][k]
        s.put("3_MakeupScene/Makeup on body/Blush/blush_%d.png" % i, (0.6, 0.5))
        s.put("3_MakeupScene/Makeup on body/Eyeshadow/eyeshade_%d.png" % i, (0.6, 0.6 if i < 5 else 0.59))
        s.put("3_MakeupScene/Makeup on body/Lipsticks/lipstick_%d.png" % i, (0.6, 0.455))
        s.put("3_MakeupScene/Towel.png", (0.59, 0.44))
        s.put("3_MakeupScene/Table/Table.png", (0.5, 0.08))
        s.put(base + "_eye.png", (0.6, 0.6))
        s.put(base + "_blink.png", (0.6, 0.58))
        s.put("3_MakeupScene/GRid/BG.png", (0.21, 0.5))
        s.put("3_MakeupScene/Table/Blush-on.png", (0.3, 0.1))
        s.put("3_MakeupScene/Table/Eyeshadow.png", (0.55, 0.07))
        s.put("3_MakeupScene/Table/Lipstick.png", (0.8, 0.1))
        s.put("3_MakeupScene/grid_transparent.png", (0.22, 0.5))
        _grid_column(s, (0.22, 0.5), "3_MakeupScene/Grid Items/Blush/blush_%d.png", 2.3, 1.0)
        s.put("3_MakeupScene/Blushon_brush.png", (0.78, 0.38))
        s.put("0_MainMenuScene/pointing_arrow.png", (0.6, 0.38), rot=130)
        _base_buttons(s, (0.2, 0.85))
        s.put("2_FacialModeScene/Progressbar/progress_bar.png", (0.6, 0.25), rot=90)
        s.put("2_FacialModeScene/Progressbar/progress_bar_loader.png", (0.6, 0.25), rot=90)
        s.put("2_FacialModeScene/Progressbar/Top.png", (0.6, 0.25), rot=90)
        s.guides().save(os.path.join(out_dir, "compose_makeup_%s.png" % g))
        shots.append("compose_makeup_%s.png" % g)

        # dress-up: wearing items k-dependent, final frame for the last girl
        s = Scene(root, "4_Dressup scene/BG.png")
        n = [1, 4, 7][k]
        s.put("4_Dressup scene/Dressup items/Veils/BAck/Veil_%d.png" % n, (0.41, 0.6))
        s.put("4_Dressup scene/%s.png" % g, (0.43, 0.5))
        s.put("4_Dressup scene/Dressup items/Dress/Dress_%d.png" % [1, 5, 10][k], (0.42, 0.425))
        s.put("3_MakeupScene/Makeup on body/Lipsticks/lipstick_%d.png" % i, (0.386, 0.762), scale=0.25)
        s.put("3_MakeupScene/Makeup on body/Blush/blush_%d.png" % i, (0.386, 0.78), scale=0.21)
        s.put("3_MakeupScene/Makeup on body/Eyeshadow/eyeshade_%d.png" % i, (0.386, 0.8), scale=0.25)
        s.put("4_Dressup scene/Dressup items/Purses/Purse_%d.png" % n, (0.55, 0.45))
        s.put("4_Dressup scene/Dressup items/Shoes/Shoe_%d.png" % n, (0.39, 0.15))
        s.put("3_MakeupScene/Girls/%s/%s_eye.png" % (g, g), (0.385, 0.804), scale=0.288)
        s.put("4_Dressup scene/Dressup items/Hair/Hair_%d.png" % [1, 3, 5][k], (0.38, 0.8))
        s.put("4_Dressup scene/Dressup items/Veils/Front/Veil_%d.png" % n, (0.37, 0.71))
        if k < 2:
            s.put("4_Dressup scene/Item buttons/BG.png", (0.5, 0.06))
            for x, key in zip((0.26, 0.38, 0.5, 0.62, 0.74), ("Dess", "BAgs", "Hair", "Shoes", "Veils")):
                s.put("4_Dressup scene/Item buttons/%s.png" % key, (x, 0.05))
            s.put("4_Dressup scene/Grid/Bg.png", (0.83, 0.5))
            s.put("3_MakeupScene/grid_transparent.png", (0.79, 0.5))
            _grid_column(s, (0.79, 0.5), "4_Dressup scene/Grid Items/Dress/Dress_%d.png" if k == 0 else
                         "4_Dressup scene/Dressup items/Hair/Hair_%d.png", 2.55, 0.7)
            s.put("Game UI/Next-Back.png", (0.77, 0.84))
        else:
            s.put("4_Dressup scene/Frame.png", (0.5, 0.52))
            s.put("4_Dressup scene/Replay.png", (0.8, 0.4))
            s.put("4_Dressup scene/next_character.png", (0.78, 0.2))
            s.put("4_Dressup scene/Share.png", (0.5, 0.15))
        _base_buttons(s, (0.2, 0.85))
        s.guides().save(os.path.join(out_dir, "compose_dressup_%s.png" % g))
        shots.append("compose_dressup_%s.png" % g)

    s = Scene(root, "0_MainMenuScene/background.png")
    s.put("0_MainMenuScene/play.png", (0.65, 0.5))
    s.put("0_MainMenuScene/button_dailybonus.png", (0.55, 0.35))
    s.put("0_MainMenuScene/button_rateus.png", (0.78, 0.35))
    rate_h = Image.open(os.path.join(root, "0_MainMenuScene/button_rateus.png")).height / H
    s.put("0_MainMenuScene/more_fun.png", (0.65, 0.35 - rate_h))
    pw = Image.open(os.path.join(root, "VelkoParentalControls/ppx_showBtn.png")).width
    s.put("VelkoParentalControls/ppx_showBtn.png", px=(0.94 * pw, H - 0.04 * H), scale=0.7)
    s.guides(banner=False).save(os.path.join(out_dir, "compose_mainmenu.png"))
    s = Scene(root, "1_ModeSelectionScene/background_mode.png")
    for name, p in (("girlOne", (0.68, 0.65)), ("girlTwo", (0.68, 0.23)), ("girlThree", (0.34, 0.44))):
        s.put("1_ModeSelectionScene/%s.png" % name, p)
    b = Image.open(os.path.join(root, "1_ModeSelectionScene/girlTwo.png"))
    s.put("Game UI/lock.png", px=(0.68 * W - b.width / 2 + 0.8 * b.width, H - 0.23 * H + b.height / 2 - 0.2 * b.height))
    _base_buttons(s, (0.2, 0.75))
    s.guides().save(os.path.join(out_dir, "compose_selection.png"))
    s = Scene(root, "CrossPromoX/splash-kippetto-portrait.png")
    s.put("CrossPromoX/loading_circle.png", (0.5, 0.225), scale=0.45)
    s.guides(banner=False).save(os.path.join(out_dir, "compose_splash.png"))
    s = Scene(root, "CrossPromoX/cpx_scene_kippetto_portrait.png")
    s.put("Icon-144.png", px=(0.2 * W + 0.2 * 0.6 * W, H - (0.535 * H + 0.5 * 0.2 * H)))
    s.put("CrossPromoX/cpx_scene_play_button.png", px=(0.2 * W + 0.68 * 0.6 * W, H - (0.535 * H + 0.25 * 0.2 * H)))
    for j, name in enumerate(("princess_salon", "baby_care", "pony_dressup", "cupcake_bakery")):
        s.put("CrossPromoX/%s.png" % name, px=(0.2 * W + 0.05 * 576 + j * 1.4 * 88 + 44, H - (0.225 * H + 0.35 * 0.18 * H) - 44))
    s.guides(banner=False).save(os.path.join(out_dir, "compose_playgame.png"))


def _base_buttons(s, at):
    s.put("Game UI/Settings.png", at)


def _grid_column(s, frame_at, fmt, first, scale):
    frame = Image.open(os.path.join(s.root, "3_MakeupScene/grid_transparent.png"))
    box = Image.open(os.path.join(s.root, "3_MakeupScene/transparent_box.png"))
    fx0 = frame_at[0] * W - frame.width / 2
    fy0 = H - frame_at[1] * H + frame.height / 2      # frame bottom, top-down
    view_y0 = fy0 - 66.7                              # scroll view starts getHeightAdjustedPoint(50) up
    content_top = first * frame.height + 0.2 * frame.height
    y = first * frame.height
    for n in range(1, 6):
        # content shown from its top: content y c is at view top + (content height - c) ... simplified: first row
        cy = view_y0 - (y - (content_top - 0.9 * frame.height))
        cx = fx0 + frame.width / 2
        if cy + box.height / 2 > view_y0:     # below the scroll view: clipped in the game
            break
        s.put("3_MakeupScene/transparent_box.png", px=(cx, cy))
        s.put(fmt % n, px=(cx, cy), scale=scale)
        s.put("3_MakeupScene/GRid/Rack.png", px=(cx, cy + box.height / 2 - 0.05 * box.height))
        if n >= 5:
            lock = Image.open(os.path.join(s.root, "Game UI/lock.png"))
            s.put("Game UI/lock.png", px=(cx, cy + box.height / 2 - 0.2 * lock.height))
        y -= 1.35 * box.height


def overlays(root, out_dir):
    """The pop-ups over the main menu, with their texts as the game writes them."""
    grobold = os.path.join(root, "Fonts/GROBOLD.ttf")
    arial = os.path.join(root, "Fonts/Arial.ttf")
    # daily-bonus board with its boxes (strip offset as the board sets it)
    s = Scene(root, "0_MainMenuScene/background.png")
    bgim = Image.open(os.path.join(root, "DailyBonus/StatusBoard/background.png"))
    bw, bh = bgim.size
    ox, oy = (W - bw) / 2, (H - bh) / 2          # board's bottom-left in top-down terms: (ox, oy + bh)
    s.put("DailyBonus/StatusBoard/background.png", px=(W / 2, H / 2))
    s.put("DailyBonus/StatusBoard/cross.png", px=(ox + 0.85 * bw, oy + bh - 0.77 * bh))
    box = Image.open(os.path.join(root, "DailyBonus/StatusBoard/day_box.png"))
    last = Image.open(os.path.join(root, "DailyBonus/StatusBoard/box_last.png"))
    d = ImageDraw.Draw(s.im)
    f = ImageFont.truetype(arial, int(17.5 * 1.5))
    lx, ly = ox + 0.5 * bw, oy + bh - 0.42 * bh
    s.put("DailyBonus/StatusBoard/box_last.png", px=(lx, ly))
    rewards = ["Purse_5", "Purse_6", "lipstick_7", "Hair_5", "Shoe_5", "Dress_5"]
    grid = {"Purse": "4_Dressup scene/Grid Items/Purses/%s.png", "lipstick": "3_MakeupScene/Grid Items/Lipstick/%s.png",
            "Hair": "4_Dressup scene/Dressup items/Hair/%s.png", "Shoe": "4_Dressup scene/Grid Items/Shoes/%s.png",
            "Dress": "4_Dressup scene/Grid Items/Dress/%s.png"}
    for k in range(1, 6):
        x = ox + 0.18 * bw + (0.13 * k - 0.12) * bw
        y = oy + bh - (0.238 * bh + 0.47 * bh - 0.2 * bh)
        if x > ox + 0.82 * bw:
            break
        s.put("DailyBonus/StatusBoard/day_box.png", px=(x, y))
        item = rewards[k - 1]
        s.put(grid[item.split("_")[0]] % item, px=(x, y + box.height / 2 - 0.39 * box.height), scale=0.5)
        if k <= 3:
            s.put("DailyBonus/StatusBoard/tick.png", px=(x, y + box.height / 2 - 0.4 * box.height))
        d = ImageDraw.Draw(s.im)
        d.text((x, y + box.height / 2 - 0.8 * box.height), "Day%d" % k, fill=(0, 0, 0), font=f, anchor="mm")
    s.put("4_Dressup scene/Grid Items/Veils/Veils_7.png", px=(lx, ly + last.height / 2 - 0.39 * last.height), scale=0.5)
    d = ImageDraw.Draw(s.im)
    d.text((lx, ly + last.height / 2 - 0.8 * last.height), "Day44", fill=(0, 0, 0), font=f, anchor="mm")
    s.guides(banner=False).save(os.path.join(out_dir, "compose_dailyboard.png"))
    # reward pop-up
    s = Scene(root, "0_MainMenuScene/background.png")
    pop = Image.open(os.path.join(root, "DailyBonus/Popup/background.png"))
    s.put("DailyBonus/Popup/background.png", px=(W / 2, H / 2))
    px0, py0 = (W - pop.width) / 2, (H - pop.height) / 2
    s.put("DailyBonus/Popup/okay.png", px=(px0 + 0.5 * pop.width, py0 + pop.height - 0.38 * pop.height))
    d = ImageDraw.Draw(s.im)
    msg = "Hey You have unlocked \n a Dress. Keep returning each day to unlock \n new cool items"
    d.multiline_text((px0 + 0.51 * pop.width, py0 + pop.height - 0.53 * pop.height), msg, fill=(255, 251, 131),
                     font=ImageFont.truetype(grobold, 22), anchor="mm", align="center")
    # locked-item banner held up at the bottom
    ban = Image.open(os.path.join(root, "DailyBonus/background.png"))
    s.put("DailyBonus/background.png", px=(W / 2, H - ban.height / 2))
    s.guides(banner=False).save(os.path.join(out_dir, "compose_popups.png"))
    # exit dialog and privacy panel
    s = Scene(root, "0_MainMenuScene/background.png")
    bw, bh = 0.7 * W, 0.4 * W
    d = ImageDraw.Draw(s.im)
    d.rectangle([W / 2 - bw / 2, H / 2 - bh / 2, W / 2 + bw / 2, H / 2 + bh / 2], fill=(139, 119, 101))
    s.put("Popup/background.png", px=(W / 2, H / 2))
    d = ImageDraw.Draw(s.im)
    d.text((W / 2, H / 2 + bh / 2 - 0.65 * bh), "Do you want to quit ?", fill=(0, 0, 0), font=ImageFont.truetype(grobold, 40), anchor="mm")
    s.put("Popup/yes.png", px=(W / 2 - bw / 2 + 0.75 * bw, H / 2 + bh / 2 - 0.25 * bh))
    s.put("Popup/no.png", px=(W / 2 - bw / 2 + 0.3 * bw, H / 2 + bh / 2 - 0.25 * bh))
    s.guides(banner=False).save(os.path.join(out_dir, "compose_exit.png"))
    s = Scene(root, "0_MainMenuScene/background.png")
    panel = Image.open(os.path.join(root, "VelkoParentalControls/ppx_background.png"))
    head = Image.open(os.path.join(root, "VelkoParentalControls/ppx_header.png"))
    acc = Image.open(os.path.join(root, "VelkoParentalControls/ppx_accept.png"))
    icon = Image.open(os.path.join(root, "Icon@2x.png"))
    s.put("VelkoParentalControls/ppx_background.png", px=(W / 2, H / 2))
    x0, y1 = (W - panel.width) / 2, (H + panel.height) / 2
    s.put("VelkoParentalControls/ppx_header.png", px=(x0 + panel.width / 2, y1 - panel.height + head.height / 2))
    s.put("Icon@2x.png", px=(x0 + panel.width / 2 - head.width / 2 + 0.9 * icon.width, y1 - panel.height + head.height / 2))
    s.put("VelkoParentalControls/ppx_accept.png", px=(x0 + panel.width / 2, y1 - (0.5 * acc.height + 10)))
    d = ImageDraw.Draw(s.im)
    body = ("PRIVACY POLICY:\nAs a designer of kids games, we understand how\nimportant privacy is in this modern, digital world.\n"
            "You can read our privacy policy here: ...\n\nADVERTISEMENT:\nThis app contains advertisements which may take\nyou outside of our app.")
    d.multiline_text((x0 + 0.1 * acc.width, y1 - 1.9 * acc.height - 0.4 * panel.height), body, fill=(0, 0, 0), font=ImageFont.truetype(arial, 20))
    lf = ImageFont.truetype(arial, 20)
    lw = d.textlength("Privacy Policy", font=lf)
    d.text((x0 + 0.6 * lw, y1 - 0.8 * 23), "Privacy Policy", fill=(0, 0, 255), font=lf, anchor="mm")
    s.guides(banner=False).save(os.path.join(out_dir, "compose_privacy.png"))
