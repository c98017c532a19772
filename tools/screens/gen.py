#!/usr/bin/env python3
"""Writes the window templates of the screens (pop-ups, boxes, fly-up, rows, home scene)."""
import json, pathlib, sys
from caption_face import caption_rows, num
A = pathlib.Path(__file__).resolve().parents[2] / 'assets'

DARK = "#6B4A3A"; SOFT = "#8A6A58"; WHITE = "#FFFFFF"; CORAL = "#F0643C"; TEAL = "#22A99C"
BORDERS = {
 'UI/Common/button_primary.png': [76,76,76,68], 'UI/Common/button_secondary.png': [76,76,76,68],
 'UI/Common/button_reward.png': [76,76,76,68], 'UI/Common/button_disabled.png': [76,76,76,68],
 'UI/Common/panel_inner.png': [48,48,48,48], 'UI/Common/panel_item.png': [56,60,56,52],
 'UI/Common/panel_item_selected.png': [56,60,56,52], 'UI/Common/panel_window.png': [88,96,88,84],
 'UI/Common/ribbon_header.png': [170,66,170,40], 'UI/HUD/progress_frame.png': [40,38,40,36],
 'UI/Home/cell_completed.png': [80,88,80,76], 'UI/Home/cell_play.png': [80,88,80,76],
 'UI/Home/cell_frame.png': [44,44,44,44], 'UI/Home/cell_number_plate.png': [40,44,40,38],
 'UI/Home/home_header.png': [80,100,80,40], 'UI/Common/badge_count.png': [36,38,36,34],
}
def spr(path):
    return {"path": path, "border": BORDERS[path]} if path in BORDERS else path

def R(amin=(0.5,0.5), amax=None, size=(100,100), pos=(0,0), pivot=(0.5,0.5)):
    amax = amax or amin
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot), "size": list(size), "position": list(pos)}
def FULL(inset=0): return R((0,0),(1,1),(-2*inset,-2*inset),(0,0))
def N(name, rect=None, comps=None, children=None, active=True):
    n = {"name": name}
    if not active: n["active"] = False
    if rect is not None: n["rect"] = rect
    n["components"] = comps or []
    if children: n["children"] = children
    return n
def Img(sprite=None, color=None, raycast=False, preserve=False, sliced=None, **kw):
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        c["sprite"] = spr(sprite)
        if sliced is None: sliced = sprite in BORDERS
        if sliced: c["imageType"] = "Sliced"
    if color: c["color"] = color
    if preserve: c["preserveAspect"] = True
    c.update(kw); return c
# group: texts of one window that take one best-fit size between them.
def Txt(text="", size=48, color=DARK, font="body", bold=False, align="Center", best=True, minSize=22, outline=None, wrap=True,
        group=None):
    c = {"type": "Text", "text": text, "fontSize": size, "color": color, "font": font, "bold": bold,
         "alignment": align, "raycastTarget": False, "bestFit": best, "minSize": minSize, "wrap": wrap}
    if outline: c["outlineColor"] = outline[0]; c["outlineWidth"] = outline[1]
    if group: c["sizeGroup"] = group
    return c
def Loc(key, kind="LocalizedText"): return {"type": kind, "key": key}
def TextNode(name, rect, key=None, text="", **kw):
    comps = [Txt(text or (key or ""), **kw)]
    if key: comps.append(Loc(key))
    return N(name, rect, comps)

# The light sweep over the buttons that earn something: the shine material on the button's image
# and the component that carries its band across every few seconds.
SHINE_MATERIAL = {"material": "UI/Materials/ButtonShine.mat"}
SHINE = {"type": "UIButtonShineEffectUpdate"}

def Button(name, rect, sprite, label_key=None, label_size=60, icon=None, icon_size=96, icon_x=None, sound=True,
           idle=False, label_color=WHITE, children=None, label_name="Label", label_text=None, shine=False, group=None):
    kids = []
    w = rect["size"][0]
    if icon:
        ix = icon_x if icon_x is not None else 0
        kids.append(N("Icon", R((0.5,0.5),None,(icon_size,icon_size),(ix,6)), [Img(icon, preserve=True)]))
    if label_key or label_text is not None:
        lx = 0; lw = w - 80
        if icon and icon_x is not None:
            lx = (icon_x + icon_size/2 + 10 + w/2 - 40) / 2 ; lw = (w/2 - 40) - (icon_x + icon_size/2 + 10)
        comps = [Txt(label_text or (label_key or ""), label_size, label_color, "display", True, outline=("#00000030", 0), group=group)]
        if label_key: comps.append(Loc(label_key))
        # The face under the gloss band (see caption_face.py, which lays the committed files out alike).
        top, bottom = caption_rows(rect["size"][1])
        kids.append(N(label_name, R((0.5,0.5),None,(lw, num(rect["size"][1]-top-bottom)),(lx, num((bottom-top)/2))), comps))
    comps = [Img(sprite, raycast=True, **SHINE_MATERIAL if shine else {}), {"type": "Button"}, {"type": "UIButtonScalable", "isIdle": idle, "idleLoopScale": 1.06, "idleLoopTime": 0.7}]
    if sound: comps.append({"type": "UIButtonAudioClick"})
    if shine: comps.append(SHINE)
    return N(name, rect, comps, kids + (children or []))

def RoundButton(name, pos, icon, color="secondary", size=170, sound=True, shine=False):
    return N(name, R((0.5,0.5),None,(size,size),pos),
             [Img(f"UI/Common/button_round_{color}.png", raycast=True, **SHINE_MATERIAL if shine else {}), {"type": "Button"}, {"type": "UIButtonScalable"}]
             + ([{"type": "UIButtonAudioClick"}] if sound else []) + ([SHINE] if shine else []),
             [N("Icon", R((0.5,0.5),None,(size*0.74,size*0.74),(0,4)), [Img(icon, preserve=True)])])

def CloseX(name, panel_w, panel_h):
    return N(name, R((0.5,0.5),None,(120,120),(panel_w/2-34, panel_h/2-34)),
             [Img("UI/Common/button_close.png", raycast=True), {"type": "Button"}, {"type": "UIButtonScalable"}, {"type": "UIButtonAudioClick"}])

def Window(name, cls_fields, panel_w, panel_h, title_key, content, order=100, panel_y=0, dim="#1E120C99",
           extra_before_panel=(), extra_root=(), kind=None, root_active=False):
    """A pop-up window: full-screen blocker, then the panel (card, ribbon with the title, content)."""
    panel_children = [
        N("Card", FULL(), [Img("UI/Common/panel_window.png")]),
    ] + content
    closes = [c for c in panel_children if c["name"] == "Close"]
    panel_children = [c for c in panel_children if c["name"] != "Close"]
    if title_key:
        panel_children.append(N("Ribbon", R((0.5,1),None,(min(panel_w+80, 980),190),(0,-10)),
            [Img("UI/Common/ribbon_header.png")],
            [N("Title", R((0.5,0.5),None,(min(panel_w+80,980)-360,110),(0,14)),
               [Txt(title_key, 66, WHITE, "display", True), Loc(title_key)])]))
    panel_children += closes  # the close button sits over the ribbon's end
    comps = [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": order}]
    comp = {"type": kind or name}
    comp.update(cls_fields)
    comps.append(comp)
    root = N(name, FULL(), comps, [
        N("Blocker", FULL(), [Img(None, dim, raycast=True)]),
        *extra_before_panel,
        N("Panel", R((0.5,0.5),None,(panel_w,panel_h),(0,panel_y)), [{"type": "CanvasGroup"}], panel_children),
        *extra_root,
    ], active=root_active)
    return root

def ref(path, comp=None):
    r = {"ref": path}
    if comp: r["component"] = comp
    return r

# --check: writes nothing and lists the committed files that differ from what this makes (a
# hand edit the generator does not know), exit status 1 if any.
CHECK = "--check" in sys.argv[1:]
DIFFERING = []
def write(rel, obj):
    p = A / rel
    text = json.dumps(obj, ensure_ascii=False, indent=1) + "\n"
    if CHECK:
        if not p.exists() or p.read_text() != text: DIFFERING.append(rel)
        return
    p.parent.mkdir(parents=True, exist_ok=True)
    p.write_text(text)

def SwitchRow(name, y, label_key, icon_on, icon_off, w=700):
    # Label on the left with its icon; the toggle (the button) on the right with its on/off objects.
    return N(name, R((0.5,0.5),None,(w,130),(0,y)), [Img("UI/Common/panel_item.png")], [
        N("Icon", R((0,0.5),None,(84,84),(70,4)), [Img(icon_on, preserve=True, color="#6B4A3A")]),
        N("Label", R((0,0.5),None,(360,90),(310,4)), [Txt(label_key, 50, DARK, align="Left", bold=True, group="rows"), Loc(label_key)]),
        N("Toggle", R((1,0.5),None,(168,92),(-110,4)), [Img(None, "#00000000", raycast=True), {"type": "Button", "transition": "None"},
                                                   {"type": "UIButtonScalable"}, {"type": "UIButtonAudioClick"}], [
            N("On", FULL(), [Img("UI/Common/toggle_on.png")]),
            N("Off", FULL(), [Img("UI/Common/toggle_off.png")], active=False)]),
    ])

PP = "Panel/"
# ---------------- In-level pop-ups ----------------
def pause():
    W, H = 880, 1020
    rows = [SwitchRow("Music", 230, "s_music", "UI/Icons/music_on.png", "UI/Icons/music_off.png"),
            SwitchRow("Sound", 80, "s_sound", "UI/Icons/sound_on.png", "UI/Icons/sound_off.png"),
            SwitchRow("Vibration", -70, "s_vibration", "UI/Icons/vibration_on.png", "UI/Icons/vibration_off.png")]
    content = rows + [
        RoundButton("Home", (-270, -300), "UI/Icons/home.png"),
        Button("Resume", R((0.5,0.5),None,(360,150),(0,-300)), "UI/Common/button_primary.png", "s_resume", 58),
        RoundButton("Replay", (270, -300), "UI/Icons/replay.png"),
        N("Cheat", R((0,0),None,(60,60),(40,40)), [Img(None, "#808080", raycast=True), {"type": "Button"}]),
    ]
    f = {"panel": ref("Panel", "CanvasGroup"),
         "musicButton": ref(PP+"Music/Toggle", "Button"), "musicOn": ref(PP+"Music/Toggle/On"), "musicOff": ref(PP+"Music/Toggle/Off"),
         "soundButton": ref(PP+"Sound/Toggle", "Button"), "soundOn": ref(PP+"Sound/Toggle/On"), "soundOff": ref(PP+"Sound/Toggle/Off"),
         "vibrationButton": ref(PP+"Vibration/Toggle", "Button"), "vibrationOn": ref(PP+"Vibration/Toggle/On"), "vibrationOff": ref(PP+"Vibration/Toggle/Off"),
         "homeButton": ref(PP+"Home", "Button"), "replayButton": ref(PP+"Replay", "Button"),
         "closeButton": ref(PP+"Resume", "Button"), "cheatButton": ref(PP+"Cheat", "Button")}
    write("UI/PopUps/PausePopUp.prefab", Window("PausePopUp", f, W, H, "s_pause", content, 100))

def quit_popup():
    W, H = 880, 700
    content = [
        TextNode("Message", R((0.5,0.5),None,(720,220),(0,60)), "s_quit_level_question", size=50, color=DARK),
        Button("KeepPlaying", R((0.5,0.5),None,(380,164),(-200,-190)), "UI/Common/button_secondary.png", "s_keep_playing", 48, group="buttons"),
        Button("Quit", R((0.5,0.5),None,(380,164),(200,-190)), "UI/Common/button_primary.png", "s_quit", 56, group="buttons"),
    ]
    f = {"panel": ref("Panel", "CanvasGroup"), "closeButton": ref(PP+"KeepPlaying", "Button"), "quitButton": ref(PP+"Quit", "Button")}
    write("UI/PopUps/QuitGamePopUp.prefab", Window("QuitGamePopUp", f, W, H, "s_quit_level", content, 120))

def watch_popup(cls, title, picture, message, pic_size=(300,250), badge=None):
    W, H = 880, 980
    pic = [N("Glow", R((0.5,0.5),None,(460,460),(0,180)), [Img("UI/PopUps/rays.png", color="#FFFFFFB0"), {"type": "RotateObject", "speed": 0.2}]),
           N("Picture", R((0.5,0.5),None,pic_size,(0,180)), [Img(picture, preserve=True)])]
    content = pic + [
        TextNode("Message", R((0.5,0.5),None,(740,150),(0,-60)), message, size=48, color=DARK),
        Button("Watch", R((0.5,0.5),None,(520,160),(0,-260)), "UI/Common/button_reward.png", "s_watch_ad", 56,
               icon="UI/Icons/ad.png", icon_size=100, icon_x=-150, idle=True, shine=True),
        CloseX("Close", W, H),
    ]
    f = {"panel": ref("Panel", "CanvasGroup"), "closeButton": ref(PP+"Close", "Button"), "watchAdButton": ref(PP+"Watch", "Button")}
    write(f"UI/PopUps/{cls}.prefab", Window(cls, f, W, H, title, content, 100))

# ---------------- Level end ----------------
def timeout():
    W, H = 880, 1060
    content = [
        N("Clock", R((0.5,0.5),None,(200,200),(0,270)), [Img("UI/Icons/clock.png", preserve=True)]),
        TextNode("Message", R((0.5,0.5),None,(740,160),(0,80)), "s_time_out_text", size=46, color=DARK),
        N("ProgressArea", R((0.5,0.5),None,(740,200),(0,-110)), [Img("UI/Common/panel_inner.png")], [
            N("Caption", R((0,1),None,(400,70),(230,-50)), [Txt("s_progress", 42, SOFT, align="Left", bold=True), Loc("s_progress")]),
            N("Percent", R((1,1),None,(220,70),(-130,-50)), [Txt("0%", 50, CORAL, "display", True, align="Right")]),
            N("Bar", R((0.5,0),None,(640,76),(0,60)), [Img("UI/HUD/progress_frame.png")], [
                N("Fill", R((0,0),(1,1),(-32,-36),(0,0)), [Img("UI/HUD/progress_fill.png", imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])]),
        ]),
        Button("Continue", R((0.5,0.5),None,(520,160),(0,-320)), "UI/Common/button_reward.png", "s_continue", 56,
               icon="UI/Icons/ad.png", icon_size=100, icon_x=-150, idle=True, shine=True),
        Button("GiveUp", R((0.5,0.5),None,(380,124),(0,-460)), "UI/Common/button_secondary.png", "s_give_up", 48),
    ]
    f = {"panel": ref("Panel", "CanvasGroup"), "closeButton": ref(PP+"GiveUp", "Button"), "addTimeButton": ref(PP+"Continue", "Button"),
         "processImage": ref(PP+"ProgressArea/Bar/Fill", "Image"), "processText": ref(PP+"ProgressArea/Percent", "Text")}
    write("UI/PopUps/TimeOutPopUp.prefab", Window("TimeOutPopUp", f, W, H + 40, "s_time_out", content, 100))

def character(mood, y):
    """The character from its parts in its 400x480 frame (y up from the frame's centre)."""
    def part(name, png, x, yy, w, h, pivot=(0.5,0.5), active=True, kids=None):
        return N(name, R((0.5,0.5),None,(w,h),(x,yy),pivot), [Img(f"UI/Characters/{png}.png")], kids, active)
    eyes = "eyes_happy" if mood == "win" else "eyes_sad"
    mouth = "mouth_happy" if mood == "win" else "mouth_sad"
    head_kids = [part("Eyes", eyes, 0, 60-56, 160, 80), part("Mouth", mouth, 0, -10-56, 90, 64)]
    if mood == "win":
        head_kids.append(part("Hat", "hat_party", 30, 210-56, 120, 140))
    else:
        head_kids.append(part("Tear", "tear", -50, 20-56, 32, 44))
    # Arms rotate about their shoulders: pivot placed at the shoulder point of each arm picture.
    body_kids = [
        part("ArmLeft", "arm_left", -94 + (0.66-0.5)*100, -125 + (0.769-0.5)*130 + 130, 100, 130, (0.66,0.769)),
        part("ArmRight", "arm_right", 94 + (0.34-0.5)*100, -125 + (0.769-0.5)*130 + 130, 100, 130, (0.34,0.769)),
        part("Head", "head", 0, 56+130, 288, 268, kids=head_kids),
    ]
    body = N("Body", R((0.5,0.5),None,(200,216),(0,-130)), [Img("UI/Characters/body.png")], body_kids)
    # Arms are drawn behind the body in the frame order: put them first among the body's children
    rays = N("Rays", R((0.5,0.5),None,(900,900),(0,0)), [Img("UI/PopUps/rays.png", color="#FFFFFFD0" if mood=="win" else "#FFFFFF60")])
    shadow = N("Shadow", R((0.5,0.5),None,(260,48),(0,-230)), [Img("UI/Characters/shadow.png")])
    return N("Character", R((0.5,0.5),None,(400,480),(0,y)), [{"type": "AnimationPlayer"}, {"type": "PopUpCharacter", "mood": mood}],
             [rays, shadow, body])

def loss():
    W, H = 880, 760
    content = [
        TextNode("Message", R((0.5,0.5),None,(740,150),(0,150)), "s_you_lose_text", size=48, color=DARK),
        Button("Skip", R((0.5,0.5),None,(560,160),(0,-20)), "UI/Common/button_reward.png", "s_skip_level", 54,
               icon="UI/Icons/ad.png", icon_size=100, icon_x=-170, idle=True, shine=True),
        RoundButton("Home", (-160, -230), "UI/Icons/home.png"),
        RoundButton("Replay", (160, -230), "UI/Icons/replay.png", "primary"),
    ]
    f = {"panel": ref("Panel", "CanvasGroup"), "homeButton": ref(PP+"Home", "Button"), "replayButton": ref(PP+"Replay", "Button"),
         "skipLevelButton": ref(PP+"Skip", "Button"), "lossAnimation": ref("Character", "AnimationPlayer")}
    write("UI/PopUps/LossGamePopUp.prefab", Window("LossGamePopUp", f, W, H, "s_you_lose", content, 100, panel_y=-260,
          extra_before_panel=[character("lose", 420)]))

def win():
    W, H = 880, 700
    content = [
        N("Stars", R((0.5,0.5),None,(600,150),(0,150)), [], [
            N("Star1", R((0.5,0.5),None,(130,130),(-190,-10)), [Img("UI/HUD/star_full.png", preserve=True)]),
            N("Star2", R((0.5,0.5),None,(150,150),(0,20)), [Img("UI/HUD/star_full.png", preserve=True)]),
            N("Star3", R((0.5,0.5),None,(130,130),(190,-10)), [Img("UI/HUD/star_full.png", preserve=True)])]),
        TextNode("Message", R((0.5,0.5),None,(740,100),(0,10)), "s_level_complete_text", size=50, color=DARK),
        RoundButton("Home", (-300, -200), "UI/Icons/home.png"),
        Button("Next", R((0.5,0.5),None,(360,150),(0,-200)), "UI/Common/button_primary.png", "s_next", 62, idle=True),
        RoundButton("Replay", (300, -200), "UI/Icons/replay.png"),
    ]
    confetti = N("Confetti", R((0.5,1),None,(10,10),(0,0)), [{"type": "ParticleEmitter", "playOnAwake": False, "loop": False,
        "sprites": ["UI/Particles/confetti_blue.png","UI/Particles/confetti_coral.png","UI/Particles/confetti_gold.png",
                    "UI/Particles/confetti_green.png","UI/Particles/confetti_pink.png","UI/Particles/confetti_purple.png","UI/Particles/confetti_teal.png"],
        "sortingLayerName": "Default", "sortingOrder": 900, "burstCount": 90, "lifetime": [2.0, 3.2], "speed": [3, 8],
        "size": [0.25, 0.45], "angle": -90, "spread": 70, "gravity": 6, "spawnArea": [4, 0.2], "duration": 1.5, "rateOverTime": 30,
        "useUnscaledTime": True}])
    f = {"panel": ref("Panel", "CanvasGroup"), "homeButton": ref(PP+"Home", "Button"), "replayButton": ref(PP+"Replay", "Button"),
         "nextButton": ref(PP+"Next", "Button"), "winAnimation": ref("Character", "AnimationPlayer"),
         "confettiEffect": ref("Confetti", "ParticleEmitter")}
    write("UI/PopUps/WinPopUp.prefab", Window("WinPopUp", f, W, H, "s_level_complete", content, 100, panel_y=-260,
          dim="#1E120C70", extra_before_panel=[character("win", 420)], extra_root=[confetti]))

def preview():
    W, H = 880, 1180
    content = [
        N("Picture", R((0.5,0.5),None,(572,600),(0,170)), [Img(None, "#FFFFFF", cornerRadius=34)], [
            N("Image", FULL(16), [Img(None, preserve=True, cornerRadius=36)]),
            N("Frame", FULL(), [Img("UI/Home/cell_frame.png")])]),
        N("Name", R((0.5,0.5),None,(740,100),(0,-200)), [Txt("", 58, DARK, "display", True)]),
        Button("View", R((0.5,0.5),None,(360,150),(-195,-390)), "UI/Common/button_secondary.png", "s_view", 56,
               icon="UI/Icons/preview.png", icon_size=84, icon_x=-110, group="buttons"),
        Button("Replay", R((0.5,0.5),None,(360,150),(195,-390)), "UI/Common/button_primary.png", "s_replay", 56,
               icon="UI/Icons/replay.png", icon_size=84, icon_x=-110, group="buttons"),
        CloseX("Close", W, H),
    ]
    f = {"panel": ref("Panel", "CanvasGroup"), "levelImage": ref(PP+"Picture/Image", "Image"),
         "closeButton": ref(PP+"Close", "Button"), "previewButton": ref(PP+"View", "Button"),
         "replayButton": ref(PP+"Replay", "Button"), "levelText": ref(PP+"Name", "Text")}
    write("UI/PopUps/PreviewLevelPopUp.prefab", Window("PreviewLevelPopUp", f, W, H, "s_preview", content, 100))

def settings():
    W, H = 880, 1240
    rows = [SwitchRow("Music", 370, "s_music", "UI/Icons/music_on.png", "UI/Icons/music_off.png"),
            SwitchRow("Sound", 220, "s_sound", "UI/Icons/sound_on.png", "UI/Icons/sound_off.png"),
            SwitchRow("Vibration", 70, "s_vibration", "UI/Icons/vibration_on.png", "UI/Icons/vibration_off.png")]
    lang = N("Language", R((0.5,0.5),None,(700,130),(0,-80)), [Img("UI/Common/panel_item.png", raycast=True), {"type": "Button"},
              {"type": "UIButtonScalable"}, {"type": "UIButtonAudioClick"}], [
        N("Icon", R((0,0.5),None,(84,84),(70,4)), [Img("UI/Icons/language.png", preserve=True, color="#6B4A3A")]),
        N("Label", R((0,0.5),None,(250,90),(250,4)), [Txt("s_language", 50, DARK, align="Left", bold=True, group="rows"), Loc("s_language")]),
        N("Value", R((1,0.5),None,(300,90),(-180,4)), [Txt("English", 46, TEAL, align="Right", bold=True)]),
    ])
    links = [
        Button("Privacy", R((0.5,0.5),None,(380,164),(-195,-280)), "UI/Common/button_secondary.png", "s_privacy_policy", 42,
               icon="UI/Icons/policy.png", icon_size=60, icon_x=-135, group="links"),
        Button("Terms", R((0.5,0.5),None,(380,164),(195,-280)), "UI/Common/button_secondary.png", "s_terms_of_use", 42,
               icon="UI/Icons/terms.png", icon_size=60, icon_x=-135, group="links"),
        N("Version", R((0.5,0.5),None,(600,60),(0,-420)), [Txt("1.0.0", 34, SOFT), {"type": "UILocalizeWithNumber", "key": "s_version", "number": 1, "txtText": ref(PP+"Version", "Text")}], active=False),
        CloseX("Close", W, H - 140),
        N("Cheat", R((0,0),None,(60,60),(40,40)), [Img(None, "#808080", raycast=True), {"type": "Button"}]),
    ]
    f = {"panel": ref("Panel", "CanvasGroup"),
         "musicButton": ref(PP+"Music/Toggle", "Button"), "musicOn": ref(PP+"Music/Toggle/On"), "musicOff": ref(PP+"Music/Toggle/Off"),
         "soundButton": ref(PP+"Sound/Toggle", "Button"), "soundOn": ref(PP+"Sound/Toggle/On"), "soundOff": ref(PP+"Sound/Toggle/Off"),
         "vibrationButton": ref(PP+"Vibration/Toggle", "Button"), "vibrationOn": ref(PP+"Vibration/Toggle/On"), "vibrationOff": ref(PP+"Vibration/Toggle/Off"),
         "privacyButton": ref(PP+"Privacy", "Button"), "termsButton": ref(PP+"Terms", "Button"),
         "languageButton": ref(PP+"Language", "Button"), "languageText": ref(PP+"Language/Value", "Text"),
         "closeButton": ref(PP+"Close", "Button"), "cheatButton": ref(PP+"Cheat", "Button")}
    write("UI/PopUps/SettingPopUp.prefab", Window("SettingPopUp", f, W, H - 140, "s_settings", rows + [lang] + links, 100))

def language():
    W, H = 900, 1180
    grid = N("List", R((0.5,0.5),None,(800,1000),(0,-40)), [{"type": "GridLayoutGroup", "cellSize": [390, 112], "spacing": [20, 16],
              "constraint": "FixedColumnCount", "constraintCount": 2, "childAlignment": "Top"}])
    content = [grid, CloseX("Close", W, H)]
    f = {"panel": ref("Panel", "CanvasGroup"), "parentGroup": ref(PP+"List"), "sampleFlagButton": "UI/PopUps/LanguageItem.prefab",
         "closeButton": ref(PP+"Close", "Button")}
    write("UI/PopUps/LanguageBox.prefab", Window("LanguageBox", f, W, H, "s_choose_language", content, 110))
    item = N("LanguageItem", R((0.5,0.5),None,(390,112),(0,0)), [Img("UI/Common/panel_item.png", raycast=True), {"type": "Button"},
              {"type": "UIButtonScaleUp"}, {"type": "LanguageItem", "languageText": ref("Label", "Text"), "selectedImage": ref("", "Image"),
              "onSprite": spr("UI/Common/panel_item_selected.png"), "offSprite": spr("UI/Common/panel_item.png")}],
             [N("Label", R((0,0),(1,1),(-60,-40),(0,4)), [Txt("English", 38, DARK, bold=True, minSize=18, group="languages")])], active=False)
    write("UI/PopUps/LanguageItem.prefab", item)

def shop():
    W, H = 880, 1120
    content = [
        N("Glow", R((0.5,0.5),None,(560,560),(0,230)), [Img("UI/PopUps/rays.png", color="#FFFFFFC0"), {"type": "RotateObject", "speed": 0.2}]),
        N("Pack", R((0.5,0.5),None,(360,300),(0,230)), [Img("UI/PopUps/shop_hint_pack.png", preserve=True)]),
        N("Badge", R((0.5,0.5),None,(150,84),(150,120)), [Img("UI/Home/cell_number_plate.png")], [
            N("Count", FULL(), [Txt("+1", 50, WHITE, "display", True)])]),
        TextNode("OfferTitle", R((0.5,0.5),None,(740,90),(0,20)), "s_free_hint", size=60, color=CORAL, font="display", bold=True),
        TextNode("Message", R((0.5,0.5),None,(740,130),(0,-90)), "s_shop_text", size=46, color=DARK),
        Button("Watch", R((0.5,0.5),None,(520,160),(0,-260)), "UI/Common/button_reward.png", "s_watch_ad", 56,
               icon="UI/Icons/ad.png", icon_size=100, icon_x=-150, idle=True, shine=True),
        Button("Back", R((0.5,0.5),None,(360,130),(0,-420)), "UI/Common/button_secondary.png", "s_back", 52),
    ]
    f = {"panel": ref("Panel", "CanvasGroup"), "backButton": ref(PP+"Back", "Button"), "watchAdsButton": ref(PP+"Watch", "Button")}
    write("UI/PopUps/ShopPanel.prefab", Window("ShopPanel", f, W, H, "s_shop", content, 90))

# ---------------- Boxes ----------------
def box(name, cls, W, H, title_key, content, fields, path, active=False, anim=True):
    f = {"mainPanel": ref("Panel", "RectTransform"), "isPopup": True, "isAnim": anim}
    f.update(fields)
    write(path, Window(name, f, W, H, title_key, content, 20, kind=cls, root_active=active))

def confirm():
    W, H = 880, 720
    content = [
        N("Message", R((0.5,0.5),None,(740,240),(0,60)), [Txt("", 48, DARK)]),
        Button("Yes", R((0.5,0.5),None,(360,150),(195,-200)), "UI/Common/button_primary.png", None, 58, label_text="Yes", group="buttons"),
        Button("No", R((0.5,0.5),None,(360,150),(-195,-200)), "UI/Common/button_secondary.png", None, 58, label_text="No", group="buttons"),
        CloseX("Close", W, H),
    ]
    # The ribbon's title is the caller's: no localised widget on it.
    fields = {"yesBtn": ref(PP+"Yes", "Button"), "textYes": ref(PP+"Yes/Label", "Text"), "noBtn": ref(PP+"No", "Button"),
              "textNo": ref(PP+"No/Label", "Text"), "closeBtn": ref(PP+"Close", "Button"),
              "titleText": ref(PP+"Ribbon/Title", "Text"), "messegerText": ref(PP+"Message", "Text")}
    w = Window("ConfirmBox", dict({"mainPanel": ref("Panel", "RectTransform"), "isPopup": True, "isAnim": True}, **fields), W, H, "s_notice", content, 20)
    title = [c for c in w["children"][1]["children"] if c["name"] == "Ribbon"][0]["children"][0]
    title["components"] = [c for c in title["components"] if c["type"] != "LocalizedText"]
    write("UI/Popups/ConfirmBox.prefab", w)

def rate():
    W, H = 880, 860
    stars = []
    for i in range(5):
        stars.append(N(f"Star{i+1}", R((0.5,0.5),None,(130,130),(-300 + i*150, 40)), [Img("UI/HUD/star_empty.png", raycast=True, preserve=True),
                  {"type": "Button", "transition": "None"}, {"type": "UIButtonScaleUp"}]))
    content = [TextNode("Message", R((0.5,0.5),None,(740,150),(0,210)), "s_rate_us_text", size=46, color=DARK)] + stars + [
        Button("Later", R((0.5,0.5),None,(330,140),(-185,-230)), "UI/Common/button_secondary.png", "s_later", 52, sound=False),
        Button("Confirm", R((0.5,0.5),None,(330,140),(185,-230)), "UI/Common/button_primary.png", "s_confirm", 52, sound=False),
    ]
    fields = {"btnClose": ref(PP+"Later", "Button"), "btnConfirm": ref(PP+"Confirm", "Button"),
              "lstSprStar": ["UI/HUD/star_empty.png", "UI/HUD/star_full.png"],
              "lstBtnStar": [ref(PP+f"Star{i+1}", "Button") for i in range(5)],
              "lstImgStar": [ref(PP+f"Star{i+1}", "Image") for i in range(5)]}
    box("RateGameBox", "DialogueRate", W, H, "s_rate_us", content, fields, "UI/Popups/RateGameBox.prefab")

def tracking():
    W, H = 880, 760
    content = [
        N("Shield", R((0.5,0.5),None,(150,150),(0,190)), [Img("UI/Icons/policy.png", preserve=True, color=TEAL)]),
        TextNode("Message", R((0.5,0.5),None,(740,200),(0,10)), "s_consent_text", size=48, color=DARK),
        Button("Decline", R((0.5,0.5),None,(360,150),(-195,-220)), "UI/Common/button_secondary.png", "s_decline", 54),
        Button("Accept", R((0.5,0.5),None,(360,150),(195,-220)), "UI/Common/button_primary.png", "s_accept", 54),
    ]
    fields = {"yesTrackingBtn": ref(PP+"Accept", "Button"), "noTrackingBtn": ref(PP+"Decline", "Button")}
    box("TrackingBox", "TrackingBox", W, H, "s_consent_title", content, fields, "UI/TrackingBox.prefab")

def waiting():
    root = N("WaitingBox", FULL(), [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 800},
                                    {"type": "WaitingBox", "msgText": ref("Card/Message", "Text")}], [
        N("Blocker", FULL(), [Img(None, "#1E120C99", raycast=True)]),
        N("Card", R((0.5,0.5),None,(620,420),(0,0)), [Img("UI/Common/panel_window.png")], [
            N("Spinner", R((0.5,0.5),None,(150,150),(0,60)), [Img("UI/Icons/spinner.png", color=CORAL), {"type": "RotateObject", "speed": -5}]),
            N("Message", R((0.5,0.5),None,(520,90),(0,-100)), [Txt("s_please_wait", 50, DARK, bold=True), Loc("s_please_wait")])]),
    ], active=False)
    write("UI/Popups/WaitingBox.prefab", root)

def reward_cells():
    def cell(name, size, small):
        comps = [{"type": "SmallRewardElement" if small else "RewardElement", "animParent": ref("Anim"), "iconImg": ref("Icon", "Image"),
                  "valueTxt": ref("Value", "Text"), "rotateObj": ref("Aura"), "aura": ref("Aura")}]
        return N(name, R((0.5,0.5),None,(size,size),(0,0)), comps, [
            N("Aura", R((0.5,0.5),None,(size*1.3,size*1.3),(0,10)), [Img("UI/PopUps/rays.png", color="#FFFFFFB0")], active=False),
            N("Back", FULL(), [Img("UI/Common/panel_inner.png")]),
            N("Anim", R((0.5,0.5),None,(size*0.6,size*0.6),(0,16))),
            N("Icon", R((0.5,0.5),None,(size*0.6,size*0.6),(0,16)), [Img(None, preserve=True)], active=False),
            N("Value", R((0.5,0),None,(size-20,size*0.3),(0,size*0.17)), [Txt("", size*0.22, CORAL, "display", True)]),
        ], active=False)
    write("UI/Popups/RewardElement.prefab", cell("RewardElement", 260, False))
    write("UI/Popups/SmallRewardElement.prefab", cell("SmallRewardElement", 180, True))

def reward_box():
    W, H = 880, 980
    content = [
        N("Rays", R((0.5,0.5),None,(900,900),(0,120)), [Img("UI/PopUps/rays.png", color="#FFFFFFA0"), {"type": "RotateObject", "speed": 0.2}]),
        TextNode("Message", R((0.5,0.5),None,(740,90),(0,330)), "s_you_got_reward", size=50, color=DARK),
        N("Grid", R((0.5,0.5),None,(760,520),(0,40)), [{"type": "Canvas", "overrideSorting": True, "sortingOrder": 22},
              {"type": "GridLayoutGroup", "cellSize": [260, 260], "spacing": [30, 30], "childAlignment": "Center",
               "constraint": "FixedColumnCount", "constraintCount": 3}]),
        Button("Claim", R((0.5,0.5),None,(420,150),(0,-350)), "UI/Common/button_primary.png", "s_claim", 60, sound=False, idle=True),
    ]
    fields = {"rewardPrefab": "UI/Popups/RewardElement.prefab", "smallRewardPrefab": "UI/Popups/SmallRewardElement.prefab",
              "contentPool": ref(PP+"Grid"), "claimBtn": ref(PP+"Claim", "Button"), "canvasRewardContent": ref(PP+"Grid", "Canvas"),
              "rewardClip": "Sounds/rewardClip.ogg"}
    box("PopupRewardBase", "PopupRewardBase", W, H, "s_reward", content, fields, "UI/Popups/PopupRewardBase.prefab")

def congrats():
    W, H = 880, 860
    content = [
        N("Rays", R((0.5,0.5),None,(800,800),(0,120)), [Img("UI/PopUps/rays.png", color="#FFFFFFA0"), {"type": "RotateObject", "speed": 0.2}]),
        N("Gift", R((0.5,0.5),None,(320,320),(0,110)), [Img("UI/PopUps/gift_box_open.png", preserve=True)]),
        TextNode("Message", R((0.5,0.5),None,(740,100),(0,-140)), "s_you_got_reward", size=52, color=DARK),
        TextNode("Tap", R((0.5,0.5),None,(740,80),(0,-300)), "s_tap_to_continue", size=40, color=SOFT),
    ]
    box("RewardCongratulationBox", "CongratulationBox", W, H, "s_congratulations", content, {}, "UI/Popups/RewardCongratulationBox.prefab")

def money_effect():
    root = N("MoneyEffect", R((0.5,0.5),None,(10,10),(0,0)), [{"type": "CanvasGroup", "blocksRaycasts": False, "interactable": False},
             {"type": "MoneyEffect", "canvasGroup": ref("", "CanvasGroup"), "iconItem": ref("Child/Icon", "Image"),
              "addValueTxt": ref("Child/Value", "Text"), "textContent": ref("Child/Content", "Text"), "childObj": ref("Child", "RectTransform")}], [
        N("Child", R((0.5,0.5),None,(10,10),(0,0)), [], [
            N("Icon", R((0.5,0.5),None,(170,170),(0,50)), [Img("UI/Icons/hint.png", preserve=True)]),
            N("Value", R((0.5,0.5),None,(900,100),(0,-70)), [Txt("", 78, WHITE, "display", True, best=False, wrap=False, outline=("#FFFFFF", 6))]),
            N("Content", R((0.5,0.5),None,(980,120),(0,0)), [Txt("", 58, WHITE, "display", True, best=True, minSize=30, outline=("#FFFFFF", 6))]),
        ])], active=False)
    write("UI/Popups/MoneyEffect.prefab", root)

# ---------------- Home ----------------
def cell_view(name):
    P = name + "/"
    return N(name, R((0,0.5),None,(540,540),(270,0)), [
        {"type": "LevelButtonCellView", "levelText": ref(P+"Card/Plate/Number", "Text"), "levelImage": ref(P+"Card/Picture/Image", "Image"),
         "tickCompletedImage": ref(P+"Card/Tick"), "playIcon": ref(P+"Card/Play"), "lockIcon": ref(P+"Card/Lock"),
         "levelNameText": ref(P+"Card/Name", "Text"), "playButton": ref(P+"Card", "Button"), "levelBackgroundImage": ref(P+"Card", "Image"),
         "levelBackgroundSpritePlay": spr("UI/Home/cell_play.png"), "levelBackgroundSpriteComplete": spr("UI/Home/cell_completed.png")}], [
        N("Card", R((0,0),(1,1),(-28,-28),(0,0)), [Img("UI/Home/cell_play.png", raycast=True), {"type": "Button"}, {"type": "UIButtonScalable", "scaleHold": 0.95, "scaleRelease": 1.04}], [
            N("Picture", R((0.2,0.25),(0.8,0.87),(0,0),(0,0)), [Img(None, "#FFFFFF", cornerRadius=30)], [
                N("Image", FULL(10), [Img(None, preserve=True, cornerRadius=36)]),
                N("Frame", FULL(-6), [Img("UI/Home/cell_frame.png")])]),
            N("Name", R((0.07,0.05),(0.93,0.22),(0,0),(0,0)), [Txt("", 40, DARK, bold=True, minSize=16, wrap=False)]),
            N("Plate", R((0.04,0.82),(0.36,0.97),(0,0),(0,0)), [Img("UI/Home/cell_number_plate.png")], [
                N("Number", R((0,0),(1,1),(-20,-16),(0,3)), [Txt("1", 44, WHITE, "display", True, minSize=16)])]),
            N("Tick", R((0.74,0.76),(0.96,0.98),(0,0),(0,0)), [Img("UI/Home/cell_tick.png", preserve=True)], active=False),
            N("Play", R((0.74,0.76),(0.96,0.98),(0,0),(0,0)), [Img("UI/Home/cell_play_icon.png", preserve=True)], active=False),
            N("Lock", R((0.40,0.45),(0.60,0.65),(0,0),(0,0)), [Img("UI/Icons/lock.png", preserve=True)], active=False),
        ])])

def rows():
    for n in (2, 3):
        cells = [cell_view(f"Level{i}") for i in range(n)]
        row = N(f"GridSimulate{n}", R((0,1),(1,1),(0,540),(0,0),(0.5,1)),
                [{"type": "GridSimulate", "rowCellViews": [ref(f"Level{i}", "LevelButtonCellView") for i in range(n)]}], cells)
        write(f"UI/Home/GridSimulate{n}.prefab", row)

def home_scene():
    header = N("Header", R((0,1),(1,1),(0,330),(0,0),(0.5,1)), [Img("UI/Home/home_header.png")], [
        N("Logo", R((0.5,0.5),None,(560,210),(0,30)), [Img("UI/Loading/logo.png", preserve=True)]),
        RoundButton("ShopButton", (0,0), "UI/Icons/shop.png", "reward", 150, shine=True),
        RoundButton("SettingButton", (0,0), "UI/Icons/settings.png", "secondary", 150),
    ])
    header["children"][1]["rect"] = R((0,0.5),None,(150,150),(110,36))
    header["children"][2]["rect"] = R((1,0.5),None,(150,150),(-110,36))
    title = N("Title", R((0,1),(1,1),(0,110),(0,-330),(0.5,1)), [], [
        N("Text", FULL(), [Txt("s_levels", 64, CORAL, "display", True), Loc("s_levels")])])
    lst = N("LevelList", R((0,0),(1,1),(0,-440),(0,-220),(0.5,0.5)), [Img(None, "#00000000", raycast=True), {"type": "RectMask2D"},
             {"type": "RecyclingList", "paddingTop": 6, "paddingBottom": 40}])
    # The list spans the whole width between its top (under the title) and the bottom.
    lst["rect"] = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "size": [0, -440], "position": [0, -220]}
    # In a landscape window the home screen is a portrait column, the pattern filling the sides.
    safe = N("SafeArea", FULL(), [{"type": "SafeAreaTop"}, {"type": "PortraitColumn", "maxAspect": 0.75}], [lst, title, header])
    canvas = N("Canvas", FULL(), [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 0}], [
        # No plain fill behind the pattern: the camera clears to the same colour, and a fill
        # over the whole screen would only hide the clear.
        N("Pattern", FULL(), [Img("UI/Loading/loading_background.png", color="#FFFFFF38", coverAspect=True)]),
        safe])
    ctrl = N("UIHomeController", None, [
        {"type": "UIHomeController", "levelScrollController": ref("", "LevelScrollController"),
         "shopButton": {"ref": "../Canvas"}, "settingButton": None}])
    camera = {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
              "components": [{"type": "Camera", "orthographicSize": 9.6, "backgroundColor": "#FFF3E3"}]}
    scene = {"objects": [camera,
        N("Home", None, [
            {"type": "UIHomeController", "levelScrollController": ref("", "LevelScrollController"),
             "shopButton": ref("Canvas/SafeArea/Header/ShopButton", "Button"),
             "settingButton": ref("Canvas/SafeArea/Header/SettingButton", "Button")},
            {"type": "LevelScrollController", "scroller": ref("Canvas/SafeArea/LevelList", "RecyclingList"),
             "cellViewPrefab2": "UI/Home/GridSimulate2.prefab", "cellViewPrefab3": "UI/Home/GridSimulate3.prefab",
             "mainCanvas": ref("Canvas", "Canvas")},
            {"type": "BoxController"}], [canvas])]}
    write("Scenes/HomeScene.scene", scene)

pause(); quit_popup()
watch_popup("GetMoreHintPopUp", "s_more_hints", "UI/PopUps/shop_hint_pack.png", "s_more_hints_text")
watch_popup("GetMoreTimePopUp", "s_more_time", "UI/Icons/clock.png", "s_more_time_text", (260,260))
timeout(); loss(); win(); preview(); settings(); language(); shop()
confirm(); rate(); tracking(); waiting(); reward_cells(); reward_box(); congrats(); money_effect()
rows(); home_scene()
if CHECK and DIFFERING:
    print("tools/screens/gen.py: the generator would change " + ", ".join(DIFFERING) +
          " (bring gen.py in step with the hand edit, or redo it there)")
    sys.exit(1)
print("ok")
