#!/usr/bin/python3
"""Builds lobby window templates from one style (scripts/lobby-style.json): a small kit of
windows, panels, titles, texts, buttons, toggles, sliders, scrolled texts, input fields and lists,
so that colours, text sizes and button kinds are set once for every screen.

Run from the repository root:  scripts/make-lobby-screens.py
Writes the settings window and the rename popup (content/UI/Home/Setting/SettingUI.prefab,
content/UI/Home/RoleInfo/RoleNameUI.prefab) whole, and restyles the other lobby templates under
content/UI/Home: texts below the small size grow to it and get the style's light colour, buttons
get their kind's colour and the style's height. Texts and buttons are the interface kit's
(Framework.UI.DefText, DefButton); at the end every shipped template gets them
(scripts/use-kit-widgets.py). Re-running gives the same files.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HOME = os.path.join(ROOT, "content", "UI", "Home")
with open(os.path.join(ROOT, "scripts", "lobby-style.json"), encoding="utf-8") as f:
    STYLE = json.load(f)
C = STYLE["colours"]
SIZE = STYLE["textSizes"]
MIDDLE = 4  # text anchor: middle centre
MIDDLE_LEFT = 3
# The component types every built template uses for its texts and buttons (the interface kit's);
# binding paths name them too, so they change only here.
TEXT = "Framework.UI.DefText"
BUTTON = "Framework.UI.DefButton"
# The types a loaded template's texts and buttons may carry (the platform's plain ones until
# scripts/use-kit-widgets.py has converted it).
TEXTS = (TEXT, "Platform.Text")
BUTTONS = (BUTTON, "Platform.Button")


class Ids:
    """The $id numbers of one template; event bindings are listed on the view controller."""

    def __init__(self):
        self.next = 1000
        self.events = []

    def new(self):
        self.next += 1
        return self.next


# ---- kit ------------------------------------------------------------------------------------------

def node(name, size, pos=(0, 0), comps=(), children=(), active=True, **extra):
    n = {"name": name, "rect": True, "components": list(comps), "children": list(children),
         "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if not active:
        n["active"] = False
    n.update(extra)
    return n


def fill_parent(n):
    n.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
              "anchoredPosition": [0, 0]})
    return n


def image(colour, ids=None, raycast=True, edge=None):
    comps = [{"type": "Platform.Image", "color": C[colour]}]
    if ids is not None:
        comps[0]["$id"] = ids
    if not raycast:
        comps[0]["raycastTarget"] = False
    if edge:
        comps.append({"type": "Platform.Outline", "effectColor": C[edge],
                      "effectDistance": [4, -4]})
    return comps


def text_comp(value, role="body", colour="text", align=MIDDLE):
    return {"type": TEXT, "text": value, "fontSize": SIZE[role], "color": C[colour],
            "alignment": align, "raycastTarget": False}


def bind(view_path, model_path, converter=None):
    b = {"type": "Framework.Core.MemberBindingOneWay", "ViewPath": view_path,
         "ViewModelPath": model_path}
    if converter:
        b.update({"IsDataConvert": True, "DataConverterMethodPath": converter})
    return b


def event(ids, view_event, method, list_template=False):
    i = ids.new()
    # A list cell's events are bound per cell by the list, not by the view controller.
    if not list_template:
        ids.events.append(i)
    e = {"type": "Framework.Core.EventBinding", "$id": i, "ViewEvent": view_event,
         "ViewModelMethod": method}
    if list_template:
        e["IsListTemplate"] = True
    return e


def shown_when(model_path, inverse=False):
    prop = "IsDeActive" if inverse else "IsActive"
    return [{"type": "Framework.UI.SceneObjectActive"},
            bind("Framework.UI.SceneObjectActive/%s : Boolean" % prop, model_path)]


# The lines of empty lists ($ids of their own, apart from the numbered ones of each template).
EMPTY_COVERS, EMPTY_AWARDS = 1900, 1901


def empty_line(node_id, value, size):
    """The line an empty list shows in place of its cells: a child of the list that its layout
    leaves alone, shown by the list (Lobby.CellList's EmptyHint) exactly while it has no cell."""
    return dict(node("Empty", size, (0, 0), [
        text_comp(value, "body", "textDim"),
        {"type": "Platform.LayoutElement", "ignoreLayout": True}], active=False),
        **{"$id": node_id})


def text(name, value, size, pos=(0, 0), role="body", colour="text", align=MIDDLE, model=None):
    comps = [text_comp(value, role, colour, align)]
    if model:
        comps.append(bind(TEXT + "/text : String", model))
    return node(name, size, pos, comps)


def title(value, y=860):
    return text("Title", value, (760, 90), (0, y), role="title", colour="accent")


CLICK_SOUND = "Audio/Effects/click.wav"  # drawn by scripts/make-placeholder-art.py


def click_sound(ids, player):
    """The control's click: its own source with the click sound, following the effect volume,
    and the component that plays it (ButtonPlaySound on each click, TogglePlaySound on each
    change)."""
    source = ids.new()
    return [{"type": "Platform.AudioSource", "$id": source, "clip": CLICK_SOUND},
            {"type": "UI.AudioEffectAttach"},
            {"type": "Battle." + player, "clip": {"$ref": source}}]


def button(ids, name, label, kind, size, pos, method, valid=None, label_model=None, children=()):
    """A button of a kind (primary, secondary, destructive) with its label; `valid` binds its
    interactable flag, so a guarded step cannot be pressed before its guard is met."""
    g = ids.new()
    comps = image(STYLE["buttonKinds"][kind], ids=g)
    comps.append({"type": BUTTON, "targetGraphic": {"$ref": g},
                  "colors": {"normalColor": [1, 1, 1, 1], "highlightedColor": [1, 1, 1, 1],
                             "pressedColor": [0.8, 0.8, 0.8, 1], "selectedColor": [1, 1, 1, 1],
                             "disabledColor": C["disabled"], "colorMultiplier": 1,
                             "fadeDuration": 0}})
    if valid:
        comps.append(bind(BUTTON + "/interactable : Boolean", valid))
    comps.append(event(ids, BUTTON + "/onClick", method))
    comps += click_sound(ids, "ButtonPlaySound")
    h = max(size[1], STYLE["buttonHeight"])
    label_node = fill_parent(node("Label", (0, 0), comps=[text_comp(label, "button",
                                                                     "buttonText")]))
    if label_model:
        label_node["components"].append(bind(TEXT + "/text : String", label_model))
    return node(name, (size[0], h), pos, comps, [label_node] + list(children))


def tick_mark(box, graphic_id):
    """The toggle's graphic: a tick glyph filling its box, shown while the toggle is on."""
    return node("Tick", (box, box), comps=[
        text_comp("\u2713", "title", "tick") | {"$id": graphic_id, "fontSize": int(box * 0.8),
                                                 "raycastTarget": False}])


def toggle(ids, name, label, size, pos, method, state=None, group=None):
    """A toggle whose tick shows its state, with its label beside the box."""
    tick = ids.new()
    box_h = size[1] - 20
    comps = image("section", ids=None)
    t = {"type": "Platform.Toggle", "isOn": False, "graphic": {"$ref": tick}}
    if group:
        t["group"] = {"$ref": group}
    comps += [t, event(ids, "Platform.Toggle/onValueChanged", method)]
    comps += click_sound(ids, "TogglePlaySound")
    if state:
        comps.append(bind("Platform.Toggle/isOn : Boolean", state))
    box = node("Box", (box_h, box_h), (-size[0] / 2 + 10 + box_h / 2, 0), image("tickBox"),
               [tick_mark(box_h, tick)])
    lbl = node("Label", (size[0] - box_h - 40, size[1]), (box_h / 2 + 10, 0),
               [text_comp(label, "body", "text", MIDDLE_LEFT)])
    return node(name, size, pos, comps, [box, lbl])


def slider(ids, name, size, pos, value_model, method):
    """A 0-100 slider: a track, its fill and a handle, all visible."""
    fill, handle = ids.new(), ids.new()
    comps = image("track") + [
        {"type": "Platform.Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": True,
         "fillRect": {"$ref": fill}, "handleRect": {"$ref": handle}},
        bind("Platform.Slider/value : Single", value_model),
        event(ids, "Platform.Slider/onValueChanged", method)]
    fill_area = fill_parent(node("FillArea", (0, 0), children=[
        dict(fill_parent(node("Fill", (0, 0), comps=image("fill", raycast=False))), **{"$id": fill})
    ]))
    handle_area = fill_parent(node("HandleArea", (0, 0), children=[
        dict(node("Handle", (48, size[1] + 24), comps=image("handle", raycast=False),
                  anchorMin=[0, 0], anchorMax=[0, 1]), **{"$id": handle,
                                                            "sizeDelta": [48, 24]})]))
    return node(name, size, pos, comps, [fill_area, handle_area])


def scroll_text(ids, name, body, size, pos, content_height, method, node_id):
    """A text longer than its view, scrolled vertically; its end is reached by dragging."""
    content = node("Content", (size[0] - 40, content_height), (0, 0),
                   [text_comp(body, "body", "text", 0)], anchorMin=[0.5, 1],
                   anchorMax=[0.5, 1], pivot=[0.5, 1])
    content["$id"] = node_id
    comps = image("field") + [
        {"type": "Platform.RectMask2D"},
        {"type": "Platform.ScrollRect", "content": {"$ref": node_id}, "horizontal": False,
         "vertical": True, "movementType": 2},
        event(ids, "Platform.ScrollRect/onValueChanged", method)]
    return node(name, size, pos, comps, [content])


def window(name, controller, model, panel_class, title_text, children, ids, popup=False,
           panel_size=(1000, 1700), extra=()):
    """A whole window: a full-screen backdrop (the screen colour, or a dim behind a popup), a
    framed panel, its title and `children`, the view controller listing every event binding."""
    comps = [{"type": "Framework.Core.ViewControllerContainer", "ViewControllerClass": controller,
              "ViewModels": [{"$ref": 1}], "EventBindings": [{"$ref": i} for i in ids.events]},
             {"type": "Framework.Core.ViewModelDataSource", "$id": 1, "ViewModelPath": model},
             {"type": panel_class}] + list(extra)
    backdrop = fill_parent(node("Backdrop", (0, 0), comps=image("dim" if popup else "screen")))
    panel = node("Panel", panel_size, (0, 0), image("panel", edge="panelEdge"),
                 [title(title_text, panel_size[1] / 2 - 70)] + list(children))
    return node(name, (1080, 1920), (0, 0), comps, [backdrop, panel])


def write(template, *parts):
    path = os.path.join(HOME, *parts)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(template, f, ensure_ascii=False, indent=1)
        f.write("\n")
    return path


# ---- item cells ----------------------------------------------------------------------------------

IS = "Framework.Core.DataConvertor/IntToString"


def item_cell(ids, cell_id, size=(200, 250), method=None, name=True):
    """A list cell of one item (Lobby.ItemModel): its quality frame, icon, count and name; a tap
    reports the cell's index to `method` when given."""
    I = "ListTemplate@Lobby.ItemModel/"
    w = size[0]
    g = ids.new()
    comps = [{"type": "Platform.Image", "color": C["section"], "$id": g},
             {"type": "Platform.LayoutElement", "preferredWidth": w, "preferredHeight": size[1]}]
    if method:
        comps += [{"type": BUTTON, "targetGraphic": {"$ref": g}},
                  event(ids, BUTTON + "/onClick", method, True)]
    pic_y = (size[1] - w) / 2 if name else 0
    parts = [
        node("Quality", (w - 12, w - 12), (0, pic_y), [
            {"type": "Platform.Image", "color": [1, 1, 1, 1], "raycastTarget": False},
            {"type": "Framework.UI.ImageReplace"},
            list_bind(bind("Framework.UI.ImageReplace/SpriteName : String",
                           I + "QualityImage : String"))]),
        sprite("Icon", (w - 60, w - 60), (0, pic_y), I + "IconImage : Int32", True),
        node("Count", (w - 40, 44), (0, pic_y - w / 2 + 36), image("dim", raycast=False), [
            fill_parent(node("Text", (0, 0), comps=[
                text_comp("", "small", "text"),
                list_bind(bind(TEXT + "/text : String", I + "ItemNum : Int32", IS))]))]),
    ]
    if name:
        parts.append(node("Name", (w, 50), (0, -size[1] / 2 + 26), [
            text_comp("", "small", "text"),
            list_bind(bind(TEXT + "/text : String", I + "ItemName : String"))]))
    return dict(node("Template", size, (0, 0), comps, parts, active=False), **{"$id": cell_id})


# ---- the settings window --------------------------------------------------------------------------

S = "Lobby.SettingModel/"
V = "Lobby.SettingView/"
CANCEL_TEXT_1 = (
    "注销账号须知\n\n"
    "1. 注销后，账号下的全部角色、卡牌、君主、卡组、道具与货币将被永久清除，无法恢复。\n\n"
    "2. 已购买的商品与月卡权益不会退还。\n\n"
    "3. 注销期间账号无法登录；注销完成后，同一渠道账号再次进入游戏将视为新玩家。\n\n"
    "4. 若账号存在未完成的订单、处罚或争议，注销申请可能被拒绝。\n\n"
    "5. 请在注销前确认已领取全部邮件附件，并已知晓上述内容。\n\n"
    "6. 注销申请提交后，将在 7 天内处理完成；处理期间再次登录即视为撤回申请。\n\n"
    "7. 注销不影响你在注销前已经发生的交易与行为的责任。\n\n"
    "请将本页阅读到底。")
CANCEL_TEXT_2 = (
    "再次确认\n\n"
    "注销是不可撤销的操作。注销成功后，游戏数据将无法找回，客服也无法为你恢复。\n\n"
    "如果你只是想暂时离开，可以直接退出登录，账号与数据会保留。\n\n"
    "确认仍要注销，请点击下一步。")


def settings():
    ids = Ids()
    row = lambda label, y: text(label[0], label[1], (220, 90), (-330, y), align=MIDDLE_LEFT)
    group = ids.new()
    lang_group = ids.new()
    lang_cell = ids.new()
    lang_tick = ids.new()
    lang_list = node("LanguageList", (760, 320), (0, 40), [
        {"type": "Platform.VerticalLayoutGroup", "spacing": 16},
        {"type": "Framework.Core.ViewModelDataSourceListNoLoop",
         "ViewModelPath": S + "LanguageList : Object"},
        {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": lang_cell}}], [
        dict(node("Template", (760, 110), (0, 0), image("section") + [
            {"type": "Platform.Toggle", "isOn": False, "graphic": {"$ref": lang_tick}},
            bind("Platform.Toggle/isOn : Boolean", "ListTemplate@Lobby.LanguageItemInfo/"
                 "IsSelected : Boolean") | {"IsListTemplate": True},
            event(ids, "Platform.Toggle/onValueChanged", V + "OnLanguageToggle_Clicked", True),
            {"type": "Platform.LayoutElement", "preferredHeight": 110}]
            + click_sound(ids, "TogglePlaySound"), [
            node("Box", (70, 70), (-320, 0), image("tickBox"), [tick_mark(70, lang_tick)]),
            node("Name", (560, 100), (40, 0), [
                text_comp("", "body", "text", MIDDLE_LEFT),
                bind(TEXT + "/text : String",
                     "ListTemplate@Lobby.LanguageItemInfo/Name : String") | {
                    "IsListTemplate": True}])], active=False), **{"$id": lang_cell})])
    # The popups start hidden; their bound flags show them.
    language_pop = fill_parent(node("LanguagePop", (0, 0), active=False, comps=image(
        "dim") + shown_when(S + "IsShowLanguagePop : Boolean"), children=[
        node("Panel", (880, 760), (0, 0), image("panel", edge="panelEdge"), [
            title("选择语言", 300), lang_list,
            button(ids, "BtnFirst", "取消", "secondary", (320, 100), (-190, -280),
                   V + "OnLanguageFirstBtn_Clicked"),
            button(ids, "BtnSecond", "确定", "primary", (320, 100), (190, -280),
                   V + "OnLanguageSecondBtn_Clicked", valid=S + "IsLanPopSecondBtnValid : Boolean"),
        ])]))

    step1, step2 = ids.new(), ids.new()

    def in_step(step, n):
        n["components"] += shown_when(S + "CancelStep%d : Boolean" % step)
        return n

    def face(name, colour, label, step):
        # A face over a button with its own colour and label, shown in one step only.
        return in_step(step, fill_parent(node(name, (0, 0), (0, 0), image(colour, raycast=False), [
            fill_parent(node("Label", (0, 0), comps=[text_comp(label, "button",
                                                               "buttonText")]))])))

    def step_scroll(step, body, height, method, node_id):
        return in_step(step, node("Step%d" % step, (860, 760), (0, 90), children=[
            fill_parent(scroll_text(ids, "Scroll", body, (860, 760), (0, 0), height,
                                    V + method, node_id))]))

    hint = lambda step, t: in_step(step, text("StepHint%d" % step, t, (860, 60), (0, 540),
                                              role="small", colour="accent"))
    cancel_pop = fill_parent(node("CancelAccountPop", (0, 0), active=False, comps=image(
        "dim") + shown_when(
        S + "IsShowCancelAccountPop : Boolean"), children=[
        node("Panel", (940, 1400), (0, 0), image("panel", edge="panelEdge"), [
            title("注销账号", 620),
            hint(1, "第1步：阅读须知到底，勾选同意，等待倒计时"),
            hint(2, "第2步：再次确认"),
            hint(3, "第3步：提交注销"),
            step_scroll(1, CANCEL_TEXT_1, 1180, "OnCancelAccountScrollValueChanged_1", step1),
            step_scroll(2, CANCEL_TEXT_2, 760, "OnCancelAccountScrollValueChanged_2", step2),
            in_step(3, node("Step3", (860, 760), (0, 90), children=[
                text("Warning", "最后确认：点击“确认注销”后将立即提交注销申请，账号数据将被永久清除，"
                     "无法恢复。", (760, 400), (0, 0), role="heading")])),
            toggle(ids, "Agreement", "我已阅读并知晓注销后账号无法恢复", (860, 100), (0, -380),
                   V + "OnCheckArgeementValueChanged"),
            # Steps 1 and 2: cancel / next; step 3: confirm (red, sends the request) / cancel.
            button(ids, "BtnFirst", "取消", "secondary", (380, 100), (-210, -590),
                   V + "OnCancelAccountFirstBtn_Clicked",
                   children=[face("Confirm", "destructive", "确认注销", 3)]),
            button(ids, "BtnSecond", "下一步", "primary", (380, 100), (210, -590),
                   V + "OnCancelAccountSecondBtn_Clicked",
                   valid=S + "IsCancelAccountSecondBtnValid : Boolean",
                   children=[face("Close", "secondary", "取消", 3),
                             # The seconds left, on the button they hold back.
                             text("CountDown", "", (80, 80), (140, 0), role="button",
                                  colour="accent", model=S + "CancelAccountBtnString : String")]),
        ])]))

    children = [
        button(ids, "BtnReturn", "返回", "secondary", (200, 100), (-370, 780),
               V + "OnSettingReturn_Click"),
        button(ids, "BtnClose", "关闭", "secondary", (200, 100), (370, 780),
               V + "OnSettingClose_Click"),
        node("Sound", (920, 380), (0, 450), image("section"), [
            text("Heading", "声音", (400, 70), (-240, 140), role="heading", colour="accent",
                 align=MIDDLE_LEFT),
            text("MusicLabel", "音乐", (160, 90), (-360, 40), align=MIDDLE_LEFT),
            slider(ids, "MusicSlider", (520, 40), (20, 40), S + "MusicVolume : Single",
                   V + "OnMusicVolumeChanged"),
            text("MusicValue", "", (120, 90), (370, 40), model=S + "MusicVolumeStr : String"),
            text("SoundLabel", "音效", (160, 90), (-360, -100), align=MIDDLE_LEFT),
            slider(ids, "SoundSlider", (520, 40), (20, -100), S + "SoundVolume : Single",
                   V + "OnSoundVolumeChanged"),
            text("SoundValue", "", (120, 90), (370, -100), model=S + "SoundVolumeStr : String"),
        ]),
        node("FrameRate", (920, 240), (0, 110), image("section") + [
            {"type": "Platform.ToggleGroup", "$id": group, "allowSwitchOff": False}], [
            text("Heading", "帧率", (400, 70), (-240, 70), role="heading", colour="accent",
                 align=MIDDLE_LEFT),
            toggle(ids, "Frame30", "30帧", (300, 100), (-200, -40),
                   V + "OnSelectImageFrame_30", S + "ToggleIsOn_30 : Boolean", group=group),
            toggle(ids, "Frame60", "60帧", (300, 100), (200, -40),
                   V + "OnSelectImageFrame_60", S + "ToggleIsOn_60 : Boolean", group=group),
        ]),
        node("LanguageRow", (920, 200), (-0, -160), image("section"), [
            text("Heading", "语言", (200, 70), (-330, 0), role="heading", colour="accent",
                 align=MIDDLE_LEFT),
            text("Language", "", (300, 90), (-60, 0), model=S + "LanguageString : String"),
            button(ids, "BtnLanguage", "切换语言", "secondary", (280, 100), (290, 0),
                   V + "OnBtnLanguage_Clicked"),
        ]),
        node("Account", (920, 340), (0, -480), image("section"), [
            text("Heading", "账号", (400, 70), (-240, 110), role="heading", colour="accent",
                 align=MIDDLE_LEFT),
            button(ids, "BtnLogout", "退出登录", "primary", (600, 100), (0, 10),
                   V + "OnBtnLogout_Clicked"),
            button(ids, "BtnCancelAccount", "注销账号", "destructive", (600, 100), (0, -110),
                   V + "OnBtnCancelAccount_Clicked"),
        ]),
        language_pop,
        cancel_pop,
    ]
    # The view takes the two scrolled contents from the link (0: step 1, 1: step 2).
    link = {"type": "Framework.UI.UILink", "links": [{"gamobject": {"$ref": step1}},
                                                      {"gamobject": {"$ref": step2}}]}
    # Popups cover the whole window, not only the panel.
    panel_children = [c for c in children if c["name"] not in ("LanguagePop",
                                                                "CancelAccountPop")]
    t = window("SettingUI", "Lobby.SettingView", "Lobby.SettingModel", "Lobby.SettingUI", "设置",
               panel_children, ids, extra=[link])
    t["children"] += [language_pop, cancel_pop]
    return write(t, "Setting", "SettingUI.prefab")


# ---- the rename popup -----------------------------------------------------------------------------

def rename():
    ids = Ids()
    R = "Lobby.RoleNameEditModel/"
    shown, hint = ids.new(), ids.new()
    field = node("NameField", (720, 110), (0, 80), image("field", edge="panelEdge") + [
        {"type": "Platform.InputField", "textComponent": {"$ref": shown},
         "placeholder": {"$ref": hint}, "characterLimit": 24},
        {"type": "Framework.Core.MemberBindingTwoWay", "ViewPath": "Platform.InputField/text : "
         "String", "ViewModelPath": R + "NameChange : String",
         "EventPath": "Platform.InputField/onValueChanged"},
        event(ids, "Platform.InputField/onValueChanged", "Lobby.RoleNameEditView/"
              "OnInputField_Chaned")], [
        dict(node("Placeholder", (680, 100), (0, 0), [
            text_comp("", "body", "textDim", MIDDLE_LEFT) | {"$id": hint},
            bind(TEXT + "/text : String", R + "PlaceholderStr : String")])),
        node("Text", (680, 100), (0, 0), [text_comp("", "body", "text", MIDDLE_LEFT) | {
            "$id": shown}]),
    ])
    children = [
        text("Hint", "输入新的名字（改名消耗1张改名卡）", (760, 70), (0, 200), role="small",
             colour="textDim"),
        field,
        node("Cost", (720, 70), (0, -20), children=[
            text("Label", "持有改名卡：", (300, 70), (-120, 0), role="small", colour="textDim",
                 align=MIDDLE_LEFT),
            text("Count", "0", (120, 70), (80, 0), role="small", colour="accent",
                 model=R + "CurChangeNameItemCount : Int32") | {}]),
        button(ids, "BtnEnter", "确认改名", "primary", (300, 100), (-180, -150),
               "Lobby.RoleNameEditView/OnBtnEnter_Clicked", valid=R + "IsConsumBtnValid : Boolean"),
        button(ids, "BtnClose", "取消", "secondary", (300, 100), (180, -150),
               "Lobby.RoleNameEditView/OnBtnClose_Clicked"),
    ]
    count = children[2]["children"][1]["components"][1]
    count.update({"IsDataConvert": True,
                  "DataConverterMethodPath": "Framework.Core.DataConvertor/IntToString"})
    t = window("RoleNameUI", "Lobby.RoleNameEditView", "Lobby.RoleNameEditModel",
               "Lobby.RoleNameUI", "修改名字", children, ids, popup=True, panel_size=(880, 620))
    return write(t, "RoleInfo", "RoleNameUI.prefab")


# ---- the head and frame editor -------------------------------------------------------------------

def sprite(name, size, pos, key_model, list_template=False, colour=(1, 1, 1, 1)):
    """A picture chosen by a resource key of the model."""
    b = bind("Framework.UI.ImageReplace/SpriteKey : Int32", key_model)
    if list_template:
        b["IsListTemplate"] = True
    return node(name, size, pos, [{"type": "Platform.Image", "color": list(colour),
                                   "raycastTarget": False},
                                  {"type": "Framework.UI.ImageReplace"}, b])


def head_editor():
    ids = Ids()
    H = "Lobby.RoleHeadEditModel/"
    HV = "Lobby.RoleHeadEditView/"
    I = "ListTemplate@Lobby.RoleHeadInfoItem/"
    cell_id = ids.new()

    def cell_bind(n, prop, kind=TEXT + "/text : String"):
        b = bind(kind, I + prop)
        b["IsListTemplate"] = True
        n["components"].append(b)
        return n

    flag = lambda name, prop, colour, label, pos, size: cell_bind(node(
        name, size, pos, image(colour, raycast=False) + [{"type": "Framework.UI.SceneObjectActive"}],
        [fill_parent(node("Label", (0, 0), comps=[text_comp(label, "small", "buttonText")]))]),
        prop + " : Boolean", "Framework.UI.SceneObjectActive/IsActive : Boolean")
    # A cell is a toggle: the editor takes a cell's turning on as its pick.
    cell = dict(node("Template", (200, 200), (0, 0), image("section") + [
        {"type": "Platform.Toggle", "isOn": False},
        bind("Platform.Toggle/isOn : Boolean", I + "IsSelected : Boolean") | {
            "IsListTemplate": True},
        event(ids, "Platform.Toggle/onValueChanged", HV + "OnHeadItem_Click", True)], [
        cell_bind(node("Selected", (200, 200), (0, 0), [
            {"type": "Platform.Image", "color": C["accent"], "raycastTarget": False},
            {"type": "Framework.UI.SceneObjectActive"}]), "IsSelected : Boolean",
            "Framework.UI.SceneObjectActive/IsActive : Boolean"),
        node("Face", (184, 184), (0, 0), image("field", raycast=False)),
        sprite("Icon", (150, 150), (0, 0), I + "HeadIconResourceIndex : Int32", True),
        sprite("Frame", (176, 176), (0, 0), I + "HeadFrameResourceIndex : Int32", True),
        flag("InUse", "IsUse", "secondary", "使用中", (0, -74), (160, 44)),
        flag("Locked", "IsGray", "disabled", "未拥有", (0, 0), (184, 184)),
    ], active=False), **{"$id": cell_id})
    # A newly obtained head or frame: the leaf of its list, by the cell's item id (a head cell's
    # frame id, and a frame cell's head id, is -1 and names no item).
    head = "HomeMain/Role/InfoTab/Head/"
    cell["children"] += [
        cell_red_point("NewHead", head + "HeadIconTab/HeadIconListNew", I + "HeadIconID : Int32",
                       ids.new()),
        cell_red_point("NewFrame", head + "HeadFrameTab/HeadFrameListNew",
                       I + "HeadFrameID : Int32", ids.new())]
    grid = node("HeadList", (880, 640), (0, -190), image("field") + [
        {"type": "Platform.GridLayoutGroup", "cellSize": [200, 200], "spacing": [20, 20],
         "constraint": 1, "constraintCount": 4, "childAlignment": 1},
        {"type": "Framework.Core.ViewModelDataSourceListNoLoop",
         "ViewModelPath": H + "HeadInfoItemList : Object"},
        {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": cell_id}}], [cell])
    tab = lambda name, label, pos, method, inverse: button(
        ids, name, label, "secondary", (320, 100), pos, HV + method, children=[
            dict(fill_parent(node("On", (0, 0), (0, 0), image("primary", raycast=False) + shown_when(
                H + "IsSelectHead : Boolean", inverse), [fill_parent(node("Label", (0, 0), comps=[
                    text_comp(label, "button", "buttonText")]))])))])
    children = [
        button(ids, "BtnClose", "关闭", "secondary", (180, 100), (340, 650),
               HV + "OnBtnClose_Clicked"),
        node("Preview", (220, 220), (-300, 430), image("field"), [
            sprite("Icon", (170, 170), (0, 0), H + "CurrentHeadIconResourceIndex : Int32"),
            sprite("Frame", (210, 210), (0, 0), H + "CurrentHeadFrameResourceIndex : Int32")]),
        text("Name", "", (560, 70), (130, 490), role="heading", colour="accent", align=MIDDLE_LEFT,
             model=H + "CurrentHeadItemName : String"),
        text("Desc", "", (560, 120), (130, 390), role="small", colour="textDim",
             align=MIDDLE_LEFT, model=H + "CurrentHeadItemDesc : String"),
        red_point(tab("BtnHeadIcon", "头像", (-180, 230), "OnBtnHeadIcon_Clicked", False),
                  head + "HeadIconTab", ids.new()),
        red_point(tab("BtnHeadFrame", "头像框", (180, 230), "OnBtnHeadFrame_Clicked", True),
                  head + "HeadFrameTab", ids.new()),
        node("Counts", (880, 60), (0, 150), children=[
            text("Label", "已拥有", (200, 60), (-120, 0), role="small", colour="textDim"),
            text("Unlocked", "", (100, 60), (0, 0), role="small", colour="accent",
                 model=H + "UnLockedHeadItemCount : String"),
            text("Slash", "/", (40, 60), (60, 0), role="small", colour="textDim"),
            text("All", "", (100, 60), (120, 0), role="small", colour="text",
                 model=H + "AllHeadItemCount : String")]),
        grid,
        button(ids, "BtnEnter", "使用", "primary", (360, 100), (0, -600),
               HV + "OnBtnEnter_Clicked", valid=H + "IsValid : Boolean"),
    ]
    t = window("RoleHeadEditUI", "Lobby.RoleHeadEditView", "Lobby.RoleHeadEditModel",
               "Lobby.RoleHeadEditUI", "头像与头像框", children, ids, popup=True,
               panel_size=(960, 1440))
    return write(t, "RoleInfo", "RoleHeadEditUI.prefab")


# ---- the season rank ladder ----------------------------------------------------------------------

def list_bind(b):
    b["IsListTemplate"] = True
    return b


def rank():
    ids = Ids()
    R = "Lobby.RankModel/"
    RV = "Lobby.RankView/"
    I = "ListTemplate@Lobby.RankItem/"
    cell_id, content_id = ids.new(), ids.new()
    cell_text = lambda name, prop, size, pos, role="body", colour="text", align=MIDDLE_LEFT: node(
        name, size, pos, [text_comp("", role, colour, align),
                          list_bind(bind(TEXT + "/text : String", I + prop))])
    cell_flag = lambda name, prop, label, colour, size, pos, inverse=False: node(
        name, size, pos, image(colour, raycast=False) + [
            {"type": "Framework.UI.SceneObjectActive"},
            list_bind(bind("Framework.UI.SceneObjectActive/%s : Boolean" % (
                "IsDeActive" if inverse else "IsActive"), I + prop))], [
            fill_parent(node("Label", (0, 0), comps=[text_comp(label, "small", "buttonText")]))])
    g, award_g, fill = ids.new(), ids.new(), ids.new()
    # A step that can be taken shows 领取; a step not reached or taken shows its state instead.
    # The award's picture is tappable too: it shows the award (or takes it, when it can be taken).
    claim = node("ClaimRoot", (200, 100), (330, 0), [
        {"type": "Framework.UI.SceneObjectActive"},
        list_bind(bind("Framework.UI.SceneObjectActive/IsActive : Boolean",
                       I + "IsCanGet : Boolean"))], [
        node("BtnClaim", (200, 100), (0, 0), image("primary", ids=g) + [
            {"type": BUTTON, "targetGraphic": {"$ref": g},
             "colors": {"normalColor": [1, 1, 1, 1], "highlightedColor": [1, 1, 1, 1],
                        "pressedColor": [0.8, 0.8, 0.8, 1], "selectedColor": [1, 1, 1, 1],
                        "disabledColor": C["disabled"], "colorMultiplier": 1,
                        "fadeDuration": 0}},
            event(ids, BUTTON + "/onClick", RV + "OnRewardShow_Clicked", True)], [
            fill_parent(node("Label", (0, 0), comps=[text_comp("领取", "button",
                                                               "buttonText")]))])])
    award = node("Award", (130, 130), (140, 18), [
        {"type": "Platform.Image", "color": C["field"], "$id": award_g},
        {"type": BUTTON, "targetGraphic": {"$ref": award_g}},
        event(ids, BUTTON + "/onClick", RV + "OnRewardShow_Clicked", True),
        {"type": "Framework.UI.SceneObjectActive"},
        list_bind(bind("Framework.UI.SceneObjectActive/IsActive : Boolean",
                       I + "HaveReward : Boolean"))], [
        node("Quality", (124, 124), (0, 0), [
            {"type": "Platform.Image", "color": [1, 1, 1, 1], "raycastTarget": False},
            {"type": "Framework.UI.ImageReplace"},
            list_bind(bind("Framework.UI.ImageReplace/SpriteName : String",
                           I + "QualityImage : String"))]),
        sprite("Icon", (96, 96), (0, 0), I + "IconImage : Int32", True),
        node("Count", (110, 40), (0, -42), image("dim", raycast=False), [
            fill_parent(node("Text", (0, 0), comps=[
                text_comp("", "small", "text"),
                list_bind(bind(TEXT + "/text : String", I + "RewardItemCount : Int32",
                               "Framework.Core.DataConvertor/IntToString"))]))])])
    # The bar between the highest reached step and the next: full below it, empty above.
    progress = node("Progress", (360, 26), (-160, -66), [
        {"type": "Platform.Image", "color": C["track"], "raycastTarget": False},
        {"type": "Platform.Slider", "minValue": 0, "maxValue": 1, "interactable": False,
         "fillRect": {"$ref": fill}},
        list_bind(bind("Platform.Slider/value : Single", I + "LvProgress : Single"))], [
        fill_parent(node("FillArea", (0, 0), children=[
            dict(fill_parent(node("Fill", (0, 0), comps=image("fill", raycast=False))),
                 **{"$id": fill})]))])
    cell = dict(node("Template", (900, 200), (0, 0), image("section") + [
        {"type": "Platform.LayoutElement", "preferredHeight": 200}], [
        # The step's tier logo (a template chosen by the tier's row).
        node("Logo", (120, 120), (-375, 0), [
            {"type": "Lobby.CreatRankLogo"},
            list_bind(bind("Lobby.CreatRankLogo/TiersID : Int32", I + "RankID : Int32"))]),
        cell_text("Name", "RankName : String", (200, 60), (-200, 46), "heading", "accent"),
        cell_text("Level", "RankLevelName : String", (100, 60), (-50, 46), "heading", "accent"),
        node("ScoreLabel", (100, 50), (-250, -10), [text_comp("积分", "small", "textDim",
                                                             MIDDLE_LEFT)]),
        node("Score", (140, 50), (-140, -10), [text_comp("", "small", "text", MIDDLE_LEFT),
                                               list_bind(bind(TEXT + "/text : String",
                                                              I + "RankScore : Int32",
                                                              "Framework.Core.DataConvertor/"
                                                              "IntToString"))]),
        progress,
        award,
        cell_text("AwardName", "RewardItemName : String", (200, 44), (140, -72), "small",
                  "text", MIDDLE),
        claim,
        cell_flag("Taken", "IsGet", "已领取", "flag", (200, 100), (330, 0)),
        cell_flag("Locked", "IsUnLock", "未达成", "flag", (200, 100), (330, 0), inverse=True),
    ], active=False), **{"$id": cell_id})
    content = dict(node("Content", (900, 0), (0, 0), [
        {"type": "Platform.VerticalLayoutGroup", "spacing": 16,
         "padding": {"top": 10, "bottom": 10}},
        {"type": "Platform.ContentSizeFitter", "verticalFit": 2},
        {"type": "Framework.Core.ViewModelDataSourceListNoLoop",
         "ViewModelPath": R + "RankList : Object"},
        {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": cell_id}},
        # The ladder opens at the step two below the player's tier.
        bind("Lobby.CellList/FirstShownCell : Int32", R + "RefillCellIndex : Int32")], [cell],
        anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1]), **{"$id": content_id})
    # Inside the panel's frame: from below the season box to above the panel's lower edge.
    ladder = node("Ladder", (920, 1120), (0, -270), image("field") + [
        {"type": "Platform.RectMask2D"},
        {"type": "Platform.ScrollRect", "content": {"$ref": content_id}, "horizontal": False,
         "vertical": True, "movementType": 2}], [content])
    children = [
        button(ids, "BtnGoHome", "主页", "secondary", (200, 100), (-370, 780),
               RV + "OnBtnGoHome_Clicked"),
        button(ids, "BtnReturn", "返回", "secondary", (200, 100), (370, 780),
               RV + "OnBtnReturn_Clicked"),
        node("Season", (920, 330), (0, 520), image("section"), [
            text("SeasonName", "", (860, 70), (0, 110), role="heading", colour="accent",
                 model=R + "SeasonName : String"),
            text("OpenTime", "", (400, 50), (-220, 50), role="small", colour="textDim",
                 model=R + "OpenTime : String"),
            text("To", "至", (60, 50), (0, 50), role="small", colour="textDim"),
            text("CloseTime", "", (400, 50), (220, 50), role="small", colour="textDim",
                 model=R + "CloseTime : String"),
            text("NowLabel", "当前段位", (240, 70), (-300, -40), role="body", colour="textDim"),
            text("RankName", "", (300, 80), (-40, -40), role="title", colour="text",
                 model=R + "RankName : String"),
            text("RankLevel", "", (160, 80), (180, -40), role="title", colour="accent",
                 model=R + "RankLevelName : String"),
            text("ScoreLabel", "积分", (120, 60), (-300, -120), role="small", colour="textDim"),
            text("Score", "", (200, 60), (-160, -120), role="small", colour="text",
                 model=R + "RankScore : Int32"),
        ]),
        ladder,
    ]
    score = children[2]["children"][-1]["components"][1]
    score.update({"IsDataConvert": True,
                  "DataConverterMethodPath": "Framework.Core.DataConvertor/IntToString"})
    t = window("RankUI", "Lobby.RankView", "Lobby.RankModel", "Lobby.RankUI", "赛季段位",
               children, ids)
    return write(t, "Rank", "RankUI.prefab")


# ---- the check-in popups -------------------------------------------------------------------------

def check_in(panel_class):
    """The daily check-in popup: seven day cells (the cell component finds its parts by these
    names), today's highlighted, the signed ones stamped, the sign button and the close."""
    ids = Ids()
    A = "Lobby.ActivityCheckInModel/"
    AV = "Lobby.ActivityCheckInView/"
    day_ids = [ids.new() for _ in range(7)]
    positions = [(-330, 300), (-110, 300), (110, 300), (330, 300),
                 (-220, -60), (0, -60), (220, -60)]

    def part(name, size, pos, comps, children=(), **extra):
        return node(name, size, pos, comps, children, **extra)

    def pic(name, size, pos=(0, 0)):
        return node(name, size, pos, [{"type": "Platform.Image", "color": [1, 1, 1, 1],
                                       "raycastTarget": False},
                                      {"type": "Framework.UI.ImageReplace"}])

    def day(i):
        g = ids.new()
        item = part("Item", (200, 200), (0, 10), [], [
            part("mod_item", (180, 180), (0, 0), [
                {"type": "Platform.Image", "color": [1, 1, 1, 0.01], "$id": g},
                {"type": BUTTON, "targetGraphic": {"$ref": g}}], [
                # The base stays dark where an item names no base picture (never a white block).
                dict(pic("img_bg", (180, 180)), components=[
                    {"type": "Platform.Image", "color": C["field"], "raycastTarget": False},
                    {"type": "Framework.UI.ImageReplace"}]),
                pic("img_quality", (180, 180)),
                part("Canvas", (180, 180), (0, 0), [], [
                    pic("icon", (140, 140)),
                    part("obj_count", (120, 44), (40, -66), image("dim", raycast=False), [
                        fill_parent(node("txt_count", (0, 0), comps=[
                            text_comp("", "small", "text")]))])])])])
        cell = node("Day%d" % (i + 1), (210, 320), positions[i], image("section") + [
            {"type": "Lobby.CreatActivityCheckInItem"}], [
            fill_parent(node("obj_highlight", (0, 0), comps=[
                {"type": "Platform.Image", "color": C["accent"], "raycastTarget": False}],
                children=[node("Inner", (198, 308), comps=image("section", raycast=False))])),
            text("DayName", "第%d天" % (i + 1), (200, 50), (0, 130), role="small",
                 colour="accent"),
            part("Card", (180, 220), (0, 0), [], [node("Cardroot", (180, 220))]),
            item,
            # A signed day keeps its award in view under a label along its foot.
            node("obj_get", (200, 64), (0, -120), image("tick", raycast=False), children=[
                text("Stamp", "\u2713 已签到", (200, 64), (0, 0), role="small",
                     colour="buttonText")]),
        ])
        cell["$id"] = day_ids[i]
        return cell

    children = [
        button(ids, "BtnClose", "关闭", "secondary", (180, 100), (360, 600),
               AV + "OnBtnClose_Clicked"),
        text("ActivityName", "", (600, 70), (0, 500), role="heading", colour="text",
             model=A + "ActivityName : String"),
        text("Hint", "每日登录签到，领取当天奖励", (800, 50), (0, 440), role="small",
             colour="textDim"),
    ] + [day(i) for i in range(7)] + [
        node("BtnGetRewardRoot", (360, 100), (0, -560), shown_when(
            A + "IsShowGetRewardBtn : Boolean"), [
            fill_parent(button(ids, "BtnGetReward", "签到", "primary", (360, 100), (0, 0),
                               AV + "OnGetRewardBtn_Clicked"))]),
    ]
    link = {"type": "Framework.UI.UILink", "links": [{"gamobject": {"$ref": i}} for i in day_ids]}
    t = window(panel_class.split(".")[-1], "Lobby.ActivityCheckInView",
               "Lobby.ActivityCheckInModel", panel_class, "每日签到", children, ids, popup=True,
               panel_size=(1000, 1360), extra=[link])
    return write(t, "Activity", panel_class.split(".")[-1] + ".prefab")


# ---- the profile ----------------------------------------------------------------------------------

def profile():
    ids = Ids()
    P = "Lobby.RoleInfoModel/"
    PV = "Lobby.RoleInfoView/"
    value = lambda name, label, prop, y, x=0, w=420: node(name, (w, 70), (x, y), children=[
        text("Label", label, (170, 70), (-w / 2 + 85, 0), role="small", colour="textDim",
             align=MIDDLE_LEFT),
        text("Value", "", (w - 180, 70), (90, 0), role="body", colour="text", align=MIDDLE_LEFT,
             model=P + prop + " : String")])
    rank_logo = lambda name, pos, prop: node(name, (110, 110), pos, [
        {"type": "Lobby.CreatPrefab"},
        bind("Lobby.CreatPrefab/PrefabKey : Int32", P + prop + " : Int32")])
    race = lambda name, label, pos, method, state, group: toggle(
        ids, name, label, (260, 100), pos, PV + method, P + state + " : Boolean", group=group)
    group = ids.new()
    K = "ListTemplate@Lobby.CoverKingInfoModel/"
    cover_id, g = ids.new(), ids.new()
    # One cover: the king's cover picture and the cover's name; the chosen one framed, one whose
    # king the player lacks marked. A tap makes it the chosen cover.
    cover_cell = dict(node("Template", (200, 250), (0, 0), [
        {"type": "Platform.Image", "color": C["field"], "$id": g},
        {"type": "Platform.LayoutElement", "preferredWidth": 200, "preferredHeight": 250},
        {"type": BUTTON, "targetGraphic": {"$ref": g}},
        event(ids, BUTTON + "/onClick", PV + "OnCoverItem_Clicked", True)], [
        node("Selected", (200, 250), (0, 0), [
            {"type": "Platform.Image", "color": C["accent"], "raycastTarget": False},
            {"type": "Framework.UI.SceneObjectActive"},
            list_bind(bind("Framework.UI.SceneObjectActive/IsActive : Boolean",
                           K + "IsSelected : Boolean"))], [
            node("Inner", (184, 234), comps=image("field", raycast=False))]),
        sprite("Icon", (114, 170), (0, 30), K + "CoverItemIconKey : Int32", True),
        node("Name", (196, 50), (0, -95), [text_comp("", "small", "text"), list_bind(bind(
            TEXT + "/text : String", K + "ItemName : String"))]),
        node("NotHave", (170, 46), (0, -40), image("flag", raycast=False) + [
            {"type": "Framework.UI.SceneObjectActive"},
            list_bind(bind("Framework.UI.SceneObjectActive/IsActive : Boolean",
                           K + "IsNotHave : Boolean"))], [
            fill_parent(node("Label", (0, 0), comps=[text_comp("未拥有", "small",
                                                               "buttonText")]))]),
    ], active=False), **{"$id": cover_id})
    covers = node("CoverList", (880, 270), (0, -75), image("field") + [
        {"type": "Platform.HorizontalLayoutGroup", "spacing": 20, "childAlignment": 3,
         "childForceExpandWidth": False, "childForceExpandHeight": False,
         "padding": {"left": 10}},
        {"type": "Framework.Core.ViewModelDataSourceListNoLoop",
         "ViewModelPath": P + "KingList : Object"},
        {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": cover_id},
         "EmptyHint": {"$ref": EMPTY_COVERS}}], [
        cover_cell, empty_line(EMPTY_COVERS, "这个种族还没有看板", (860, 80))])
    cover_page = node("CoverPage", (920, 680), (0, -500), image("section") + [
        {"type": "Platform.ToggleGroup", "$id": group, "allowSwitchOff": False}] + shown_when(
        P + "IsShowChangeCoverPage : Boolean"), [
        text("Heading", "更换看板", (400, 70), (-230, 290), role="heading", colour="accent",
             align=MIDDLE_LEFT),
        text("CoverLabel", "看板", (120, 60), (-380, 215), role="small", colour="textDim",
             align=MIDDLE_LEFT),
        text("CoverName", "", (340, 60), (-140, 215), role="body", align=MIDDLE_LEFT,
             model=P + "SelectedKingCoverName : String"),
        text("KingLabel", "君主", (120, 60), (90, 215), role="small", colour="textDim",
             align=MIDDLE_LEFT),
        text("KingName", "", (260, 60), (310, 215), role="body", align=MIDDLE_LEFT,
             model=P + "SelectedKingName : String"),
        race("Race1", "余烬族", (-300, 125), "OnRaceToggleValueChanged_1", "RaceToggleIsOn_1", group),
        race("Race3", "林语族", (0, 125), "OnRaceToggleValueChanged_3", "RaceToggleIsOn_2", group),
        race("Race4", "铁砧族", (300, 125), "OnRaceToggleValueChanged_4", "RaceToggleIsOn_3", group),
        covers,
        button(ids, "BtnCancel", "取消", "secondary", (300, 100), (-200, -270),
               PV + "OnChangeKanBanCancelBtn_Clicked"),
        button(ids, "BtnConfirm", "使用", "primary", (300, 100), (200, -270),
               PV + "OnChangeKanBanConfirmBtn_Clicked", valid=P + "IsSelectedValid : Boolean"),
    ])
    cover_page["active"] = False
    # The cover page slides in from the right when opened (the view restarts it) and back out.
    cover_page["components"].append({
        "type": "Platform.TweenAnimation", "id": "slide", "animationType": 2, "duration": 0.3,
        "isRelative": True, "isFrom": True, "endValueV3": [1000, 0, 0], "autoPlay": False,
        "autoKill": False})
    children = [
        button(ids, "BtnReturn", "返回", "secondary", (200, 100), (-370, 780),
               PV + "OnReturnBtn_Click"),
        button(ids, "BtnClose", "关闭", "secondary", (200, 100), (370, 780),
               PV + "OnCloseBtn_Click"),
        node("Card", (920, 330), (0, 520), image("section"), [
            node("Head", (220, 220), (-330, 30), image("field"), [
                sprite("Icon", (170, 170), (0, 0), P + "CurrentHeadIconResourceIndex : Int32"),
                sprite("Frame", (210, 210), (0, 0), P + "CurrentHeadFrameResourceIndex : Int32")]),
            button(ids, "BtnChangeHead", "更换头像", "secondary", (220, 100), (-330, -110),
                   PV + "OnChangeHeadBtn_Clicked"),
            text("RoleName", "", (400, 80), (30, 100), role="title", colour="text",
                 align=MIDDLE_LEFT, model=P + "RoleName : String"),
            button(ids, "BtnChangeName", "改名", "primary", (160, 100), (350, 100),
                   PV + "OnChangeNameBtn_Clicked"),
            value("RoleID", "玩家ID", "RoleID", 10, 130, 560),
            value("RoleLevel", "等级", "RoleLevel", -70, 130, 560),
        ]),
        node("Stats", (920, 470), (0, 90), image("section"), [
            text("Heading", "战绩", (400, 70), (-240, 190), role="heading", colour="accent",
                 align=MIDDLE_LEFT),
            # The tiers' logos (templates named by the rank rows), beside their names.
            rank_logo("CurrentRankLogo", (-380, 70), "CurrentRankLogoResIndex"),
            value("CurrentRankName", "当前段位", "CurrentRankName", 110, -100, 360),
            value("CurrentRankLevel", "小段", "CurrentRankLevel", 110, 250, 280),
            value("CurrentRankScore", "当前积分", "CurrentRankScore", 30, -100, 360),
            rank_logo("BestRankLogo", (-380, -90), "BestRankLogoResIndex"),
            value("BestRankName", "最高段位", "BestRankName", -50, -100, 360),
            value("BestRankLevel", "小段", "BestRankLevel", -50, 250, 280),
            value("BestRankScore", "最高积分", "BestRankScore", -130, -100, 360),
            value("RegisterTime", "注册天数", "RegisterTime", -210, -300, 300),
            value("UnLockCardNum", "卡牌系列", "UnLockCardNum", -210, 0, 300),
            value("WinRankNum", "排位胜场", "winRankNum", -210, 300, 300),
        ]),
        node("Cover", (920, 660), (0, -500), image("section"), [
            text("Heading", "看板", (120, 70), (-380, 260), role="heading", colour="accent",
                 align=MIDDLE_LEFT),
            text("CoverName", "", (300, 70), (-160, 260), role="body", align=MIDDLE_LEFT,
                 model=P + "SelectedKingCoverName : String"),
            text("KingLabel", "君主", (90, 60), (30, 260), role="small", colour="textDim",
                 align=MIDDLE_LEFT),
            text("KingName", "", (170, 60), (150, 260), role="small", align=MIDDLE_LEFT,
                 model=P + "SelectedKingName : String"),
            button(ids, "BtnChangeKanBan", "更换看板", "primary", (200, 100), (340, 260),
                   PV + "OnChangeKanBanBtn_Clicked"),
            # The cover in use (or the one browsed on the cover page): its king's display over
            # the king's own background.
            node("Display", (860, 500), (0, -50), image("field") + [
                {"type": "Platform.RectMask2D"}], [
                fill_parent(sprite("Background", (0, 0), (0, 0),
                                   P + "SelectedKingBgImage : Int32")),
                node("KingView", (10, 10), (0, 20), [
                    {"type": "Lobby.CreatPrefab"},
                    bind("Lobby.CreatPrefab/PrefabKey : Int32", P + "PrefabKey : Int32")],
                     scale=[0.5, 0.5, 1])]),
        ]),
        cover_page,
    ]
    t = window("RoleInfoUI", "Lobby.RoleInfoView", "Lobby.RoleInfoModel", "Lobby.RoleInfoUI",
               "个人信息", children, ids)
    # A new head or frame waits in the editor behind this button.
    red_point(find(t, "BtnChangeHead"), "HomeMain/Role/InfoTab/Head", ids.new())
    return write(t, "RoleInfo", "RoleInfoUI.prefab")


# ---- mail and notices -----------------------------------------------------------------------------

def mail():
    ids = Ids()
    M = "Lobby.MailModel/"
    MV = "Lobby.MailView/"
    IS = "Framework.Core.DataConvertor/IntToString"

    def flag(I, name, label, prop, colour, pos, inverse=False):
        """A cell's state mark: a labelled plate shown while the item's flag is on (off)."""
        return node(name, (150, 50), pos, image(colour, raycast=False) + [
            {"type": "Framework.UI.SceneObjectActive"},
            list_bind(bind("Framework.UI.SceneObjectActive/%s : Boolean" % (
                "IsDeActive" if inverse else "IsActive"), I + prop + " : Boolean"))], [
            fill_parent(node("Label", (0, 0), comps=[text_comp(label, "small", "buttonText")]))])

    def cell_list(name, source, item_class, method, fields, size, pos, flags=()):
        cell_id, content_id = ids.new(), ids.new()
        I = "ListTemplate@%s/" % item_class
        parts = []
        for fname, prop, fsize, fpos, role, colour in fields:
            parts.append(node(fname, fsize, fpos, [
                text_comp("", role, colour, MIDDLE_LEFT),
                list_bind(bind(TEXT + "/text : String", I + prop + " : String"))]))
        parts += [flag(I, *f) for f in flags]
        g = ids.new()
        cell = dict(node("Template", (size[0] - 20, 130), (0, 0), [
            {"type": "Platform.Image", "color": C["section"], "$id": g},
            {"type": BUTTON, "targetGraphic": {"$ref": g}},
            event(ids, BUTTON + "/onClick", MV + method, True),
            {"type": "Platform.LayoutElement", "preferredHeight": 130}], parts, active=False),
            **{"$id": cell_id})
        content = dict(node("Content", (size[0] - 20, 0), (0, 0), [
            {"type": "Platform.VerticalLayoutGroup", "spacing": 14},
            {"type": "Platform.ContentSizeFitter", "verticalFit": 2},
            {"type": "Framework.Core.ViewModelDataSourceListNoLoop",
             "ViewModelPath": M + source + " : Object"},
            {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": cell_id}}], [cell],
            anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1]), **{"$id": content_id})
        return node(name, size, pos, image("field") + [
            {"type": "Platform.RectMask2D"},
            {"type": "Platform.ScrollRect", "content": {"$ref": content_id},
             "horizontal": False, "vertical": True, "movementType": 2}], [content])

    count = lambda name, label, prop, x: node(name, (300, 70), (x, 0), children=[
        text("Label", label, (150, 70), (-70, 0), role="small", colour="textDim"),
        text("Value", "", (140, 70), (80, 0), role="body", colour="accent",
             model=M + prop + " : Int32") | {}])
    counts = node("Counts", (900, 70), (0, 560), children=[
        count("MailTotal", "邮件", "MailTotal", -300), count("NotRead", "未读", "MailNotReadNum", 0)])
    for c in counts["children"]:
        c["children"][1]["components"][1].update({"IsDataConvert": True,
                                                  "DataConverterMethodPath": IS})
    mails = node("Mails", (940, 1300), (0, -60), shown_when(M + "IsShowMail : Boolean"), [
        counts,
        cell_list("MailList", "MailItemList", "Lobby.MailItem", "OnBtnMail_Clicked", [
            ("Title", "Title", (560, 60), (-150, 25), "body", "text"),
            ("Sender", "Sender", (330, 50), (-265, -32), "small", "textDim"),
            ("Time", "SendSecStr", (220, 50), (45, -32), "small", "textDim")],
                  (920, 940), (0, 30), flags=[
            # Read or not, and the attachment's state: waiting to be claimed, or claimed.
            ("Unread", "未读", "IsRead", "primary", (345, 30), True),
            ("Read", "已读", "IsRead", "flag", (345, 30)),
            ("Award", "有附件", "IsShowGetBtn", "secondary", (345, -32)),
            ("Claimed", "已领取", "IsGet", "flag", (345, -32))]),
        dict(text("Empty", "暂无邮件", (900, 80), (0, 200), role="body", colour="textDim"),
             components=[text_comp("暂无邮件", "body", "textDim")] + shown_when(
                 M + "IsHaveMail : Boolean", inverse=True)),
        button(ids, "BtnGetAll", "全部领取", "primary", (380, 100), (-210, -570),
               MV + "OnBtnGetAllAward_Clicked"),
        button(ids, "BtnDelAll", "全部删除", "destructive", (380, 100), (210, -570),
               MV + "OnBtnDelAll_Clicked"),
    ])
    award_id = ids.new()
    detail = fill_parent(node("MailDetail", (0, 0), comps=image("dim") + shown_when(
        M + "IsOpenMailDetail : Boolean"), children=[
        node("Panel", (900, 1100), (0, 0), image("panel", edge="panelEdge"), [
            text("DetailTitle", "", (820, 80), (0, 460), role="title", colour="accent",
                 model=M + "CurrOpenTitle : String"),
            text("DetailSender", "", (400, 60), (-200, 380), role="small", colour="textDim",
                 align=MIDDLE_LEFT, model=M + "CurrOpenSender : String"),
            text("DetailTime", "", (400, 60), (200, 380), role="small", colour="textDim",
                 align=5, model=M + "CurrOpenSendSecStr : String"),
            node("DetailContent", (820, 360), (0, 150), image("field"), [
                fill_parent(node("Text", (0, 0), comps=[text_comp("", "body", "text", 0),
                                                        bind(TEXT + "/text : String",
                                                             M + "CurrOpenContent : String")]))]),
            text("AwardHeading", "附件", (820, 50), (0, -60), role="small", colour="accent",
                 align=MIDDLE_LEFT),
            dict(text("AwardTaken", "已领取", (300, 50), (260, -60), role="small",
                      colour="textDim", align=5),
                 components=[text_comp("已领取", "small", "textDim", 5)] + shown_when(
                     M + "CurrOpenIsGet : Boolean")),
            node("AwardList", (820, 250), (0, -215), [
                {"type": "Platform.HorizontalLayoutGroup", "spacing": 20, "childAlignment": 3,
                 "childForceExpandWidth": False, "childForceExpandHeight": False},
                {"type": "Framework.Core.ViewModelDataSourceListNoLoop",
                 "ViewModelPath": M + "CurrOpenMailAwardList : Object"},
                {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": award_id},
                 "EmptyHint": {"$ref": EMPTY_AWARDS}}], [
                item_cell(ids, award_id, (190, 240), MV + "OnBtnAwardDetail_Clicked"),
                empty_line(EMPTY_AWARDS, "这封邮件没有附件", (820, 80))]),
            node("GetAwardRoot", (260, 100), (-290, -420), shown_when(
                M + "CurrGetBtnShow : Boolean"), [fill_parent(button(
                    ids, "BtnGetAward", "领取", "primary", (260, 100), (0, 0),
                    MV + "OnBtnGetAward_Clicked"))]),
            button(ids, "BtnDelete", "删除", "destructive", (260, 100), (0, -420),
                   MV + "OnBtnDelCurrMail_Clicked"),
            button(ids, "BtnDetailClose", "关闭", "secondary", (260, 100), (290, -420),
                   MV + "OnBtnDetailClose_Clicked"),
        ])]))
    detail["active"] = False
    def web_pic(name, size, pos, url_model, list_template=False):
        """A picture downloaded from the address the model names, over a plain plate; a
        failed download hides it and leaves the plate."""
        b = bind("Lobby.LoadSpriteByWebRequset/SpriteUrl : String", url_model)
        if list_template:
            b["IsListTemplate"] = True
        return node(name, size, pos, image("field", raycast=False), [
            fill_parent(node("Pic", (0, 0), comps=[
                {"type": "Platform.Image", "color": [1, 1, 1, 1], "raycastTarget": False,
                 "preserveAspect": True},
                {"type": "Lobby.LoadSpriteByWebRequset"}, b], active=True))])

    N = "ListTemplate@Lobby.NoticeItem/"
    notice_cell_id, notice_content_id, ng = ids.new(), ids.new(), ids.new()
    # One notice: its title picture, tag, title and how long ago it started.
    notice_cell = dict(node("Template", (900, 190), (0, 0), [
        {"type": "Platform.Image", "color": C["section"], "$id": ng},
        {"type": BUTTON, "targetGraphic": {"$ref": ng}},
        event(ids, BUTTON + "/onClick", MV + "OnBtnNotice_Clicked", True),
        {"type": "Platform.LayoutElement", "preferredHeight": 190}], [
        web_pic("TitlePic", (300, 160), (-290, 0), N + "TitlePic : String", True),
        node("Tag", (120, 50), (-60, 45), image("primary", raycast=False), [
            fill_parent(node("Label", (0, 0), comps=[
                text_comp("", "small", "buttonText"),
                list_bind(bind(TEXT + "/text : String", N + "NoticeTag : String"))]))]),
        node("Time", (260, 50), (300, 45), [
            text_comp("", "small", "textDim", 5),
            list_bind(bind(TEXT + "/text : String", N + "DurationTime : String"))]),
        node("Title", (560, 70), (150, -30), [
            text_comp("", "body", "text", MIDDLE_LEFT),
            list_bind(bind(TEXT + "/text : String", N + "Title : String"))]),
    ], active=False), **{"$id": notice_cell_id})
    notice_content = dict(node("Content", (900, 0), (0, 0), [
        {"type": "Platform.VerticalLayoutGroup", "spacing": 14},
        {"type": "Platform.ContentSizeFitter", "verticalFit": 2},
        {"type": "Framework.Core.ViewModelDataSourceListNoLoop",
         "ViewModelPath": M + "NoticeItemList : Object"},
        {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": notice_cell_id}}], [notice_cell],
        anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1]), **{"$id": notice_content_id})
    notices = node("Notices", (940, 1300), (0, -60), shown_when(M + "IsShowNotice : Boolean"), [
        node("NoticeList", (920, 1100), (0, 60), image("field") + [
            {"type": "Platform.RectMask2D"},
            {"type": "Platform.ScrollRect", "content": {"$ref": notice_content_id},
             "horizontal": False, "vertical": True, "movementType": 2}], [notice_content]),
        dict(text("Empty", "暂无公告", (900, 80), (0, 300), role="body", colour="textDim"),
             components=[text_comp("暂无公告", "body", "textDim")] + shown_when(
                 M + "IsHaveNotice : Boolean", inverse=True)),
    ])
    notices["active"] = False
    notice_detail = fill_parent(node("NoticeDetail", (0, 0), comps=image("dim") + shown_when(
        M + "IsOpenNoticeDetail : Boolean"), children=[
        node("Panel", (900, 1300), (0, 0), image("panel", edge="panelEdge"), [
            text("NoticeTitle", "", (820, 80), (0, 560), role="title", colour="accent",
                 model=M + "CurrNoticeTitle : String"),
            node("NoticeTag", (140, 56), (-340, 480), image("primary", raycast=False), [
                fill_parent(node("Label", (0, 0), comps=[
                    text_comp("", "small", "buttonText"),
                    bind(TEXT + "/text : String", M + "CurrNoticeNoticeTag : String")]))]),
            text("NoticeTime", "", (400, 56), (210, 480), role="small", colour="textDim",
                 align=5, model=M + "CurrNoticeDurationTime : String"),
            web_pic("NoticePic", (820, 360), (0, 250), M + "CurrNoticeContentPic : String"),
            node("NoticeContent", (820, 440), (0, -180), image("field"), [
                fill_parent(node("Text", (0, 0), comps=[text_comp("", "body", "text", 0),
                                                        bind(TEXT + "/text : String",
                                                             M + "CurrNoticeContent : String")]))]),
            button(ids, "BtnNoticeClose", "关闭", "secondary", (260, 100), (0, -560),
                   MV + "OnBtnNoticeClose_Clicked"),
        ])]))
    notice_detail["active"] = False
    group = ids.new()
    tabs = node("Tabs", (920, 110), (0, 650), [
        {"type": "Platform.ToggleGroup", "$id": group, "allowSwitchOff": False}], [
        toggle(ids, "MailTab", "邮件", (300, 100), (-160, 0), MV + "OnMailToggle_Changed",
               M + "IsShowMail : Boolean", group=group),
        toggle(ids, "NoticeTab", "公告", (300, 100), (160, 0), MV + "OnNoticeToggle_Changed",
               M + "IsShowNotice : Boolean", group=group)])
    children = [
        button(ids, "BtnGoHome", "主页", "secondary", (200, 100), (-370, 780),
               MV + "OnBtnGoHome_Clicked"),
        button(ids, "BtnReturn", "返回", "secondary", (200, 100), (370, 780),
               MV + "OnBtnReturn_Clicked"),
        tabs, mails, notices,
    ]
    tween = {"type": "Platform.TweenAnimation", "id": "enable", "animationType": 3,
             "duration": 0.3, "endValueV3": [1, 1, 1], "autoPlay": False}
    t = window("MailUI", "Lobby.MailView", "Lobby.MailModel", "Lobby.MailUI", "邮件", children,
               ids, extra=[tween])
    t["children"] += [detail, notice_detail]
    return write(t, "Mail", "MailUI.prefab")


# ---- the collection -------------------------------------------------------------------------------

def collection():
    """The player's bag: a scrolled grid of the owned collectible items (quality frame, icon,
    count, name), a tap showing the item's information; an empty bag says so."""
    ids = Ids()
    CM = "Lobby.CollectionModel/"
    CV = "Lobby.CollectionView/"
    cell_id, content_id = ids.new(), ids.new()
    content = dict(node("Content", (900, 0), (0, 0), [
        {"type": "Platform.GridLayoutGroup", "cellSize": [200, 250], "spacing": [20, 24],
         "constraint": 1, "constraintCount": 4, "childAlignment": 1,
         "padding": {"top": 20, "bottom": 20}},
        {"type": "Platform.ContentSizeFitter", "verticalFit": 2},
        {"type": "Framework.Core.ViewModelDataSourceListNoLoop",
         "ViewModelPath": CM + "CurrItemList : Object"},
        {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": cell_id}}], [
        item_cell(ids, cell_id, (200, 250), CV + "OnBtnItem_Clicked")],
        anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1]), **{"$id": content_id})
    # A newly obtained item: its leaf of the bag, by the cell's item id.
    content["children"][0]["children"].append(cell_red_point(
        "NewPoint", "HomeMain/Collection/BagTab/ItemListNew", "ListTemplate@Lobby.ItemModel/"
        "ItemId : Int32", ids.new()))
    grid = node("Grid", (920, 1300), (0, -100), image("field") + [
        {"type": "Platform.RectMask2D"},
        {"type": "Platform.ScrollRect", "content": {"$ref": content_id}, "horizontal": False,
         "vertical": True, "movementType": 2}], [content])
    children = [
        button(ids, "BtnGoHome", "主页", "secondary", (200, 100), (-370, 780),
               CV + "OnBtnGoHome_Clicked"),
        button(ids, "BtnReturn", "返回", "secondary", (200, 100), (370, 780),
               CV + "OnBtnReturn_Clicked"),
        text("Hint", "收藏的物品与数量，点击查看详情", (900, 60), (0, 620), role="small",
             colour="textDim"),
        grid,
        dict(text("Empty", "背包里还没有收藏品", (900, 80), (0, 300), role="body",
                  colour="textDim"),
             components=[text_comp("背包里还没有收藏品", "body", "textDim")] + shown_when(
                 CM + "IsEmpty : Boolean")),
    ]
    t = window("CollectionUI", "Lobby.CollectionView", "Lobby.CollectionModel",
               "Lobby.CollectionUI", "图鉴", children, ids)
    return write(t, "Collection", "CollectionUI.prefab")


# ---- the other templates: the style's sizes and colours -------------------------------------------

BUILT = {"SettingUI.prefab", "RoleNameUI.prefab", "RoleHeadEditUI.prefab", "RankUI.prefab",
         "ActivityCheckInUI_1.prefab", "ActivityCheckInUI_2.prefab",
         "ActivityCheckInUI_default.prefab", "RoleInfoUI.prefab", "MailUI.prefab", "CollectionUI.prefab"}


def button_kind(name):
    for kind, words in STYLE["restyle"].items():
        if kind != "comment" and any(w in name for w in words):
            return kind
    return "primary"


def has_text(n):
    return any(c.get("type") in TEXTS for c in n.get("components", [])) or any(
        has_text(k) for k in n.get("children", []))


def restyle(n):
    comps = n.get("components", [])
    is_button = any(c.get("type") in BUTTONS for c in comps)
    # A button without a text gets its label (card cells show their card instead).
    label = STYLE["buttonLabels"].get(n.get("name", ""))
    if is_button and label and not has_text(n):
        n.setdefault("children", []).append(fill_parent(node("Label", (0, 0), comps=[text_comp(
            label, "button", "buttonText")])))
    for c in comps:
        if c.get("type") in TEXTS:
            if c.get("fontSize", 14) < SIZE["small"]:
                c["fontSize"] = SIZE["small"]
            c.setdefault("color", C["text"])
    if is_button and n.get("sizeDelta"):
        for c in comps:
            if c.get("type") == "Platform.Image" and "sprite" not in c:
                c["color"] = C[STYLE["buttonKinds"][button_kind(n.get("name", ""))]]
                break
    for k in n.get("children", []):
        restyle(k)


def restyle_all():
    done = []
    for folder, _, files in os.walk(HOME):
        for f in sorted(files):
            if not f.endswith(".prefab") or f in BUILT:
                continue
            path = os.path.join(folder, f)
            with open(path, encoding="utf-8") as fh:
                t = json.load(fh)
            restyle(t)
            with open(path, "w", encoding="utf-8") as fh:
                json.dump(t, fh, ensure_ascii=False, indent=1)
                fh.write("\n")
            done.append(path)
    return done


# ---- red points -----------------------------------------------------------------------------------

RED_POINT_FOLDER = os.path.join(ROOT, "content", "UI", "Common", "RedPointTemplate")
# The types a binding's DynamicTemplateType names (the template files' names).
RED_POINT_SIMPLE = "RedPointSimple"
RED_POINT_COUNT = "RedPointSimpleCount"


def write_template(path, t):
    """Writes a template when its text changes; returns the path."""
    text = json.dumps(t, ensure_ascii=False, indent=1) + "\n"
    if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
    return path


def red_point_templates():
    """The two red points a binding shows (content/UI/Common/RedPointTemplate): a round red dot
    at the top right corner of the element, and the same dot with the count written on it. The
    canvas group hides the dot while the count is 0; neither takes the pointer from the element."""
    def dot(name, component, children=()):
        return {"name": name, "rect": True, "anchorMin": [1, 1], "anchorMax": [1, 1],
                "anchoredPosition": [-14, -14], "sizeDelta": [40, 40],
                "components": [
                    {"type": "Platform.CanvasGroup", "$id": 2},
                    {"type": "Platform.Image", "color": [1, 1, 1, 1], "raycastTarget": False},
                    {"type": "Framework.UI.ImageReplace", "SpriteName": "Art/Icons/red_point"},
                    component],
                "children": list(children)}
    simple = dot(RED_POINT_SIMPLE, {"type": "RedPoint.RedPointSimple", "CanvasGroup": {"$ref": 2}})
    count = dot(RED_POINT_COUNT,
                {"type": "RedPoint.RedPointSimpleCount", "CanvasGroup": {"$ref": 2},
                 "CountLable": {"$ref": 3}},
                [{"name": "Count", "rect": True, "$id": 3, "anchorMin": [0, 0],
                  "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0],
                  "components": [dict(text_comp("", "small", "buttonText"), fontSize=26)],
                  "children": []}])
    return [write_template(os.path.join(RED_POINT_FOLDER, t["name"] + ".prefab"), t)
            for t in (simple, count)]


def red_point_binding(path, element_id, kind=RED_POINT_SIMPLE, suffix=None):
    """The binding component of an element (by its template $id) watching `path`; with
    `suffix`, a cell's binding whose suffix its view sets."""
    b = {"type": "RedPoint.RedPointBinding", "RedPointPosition": {"$ref": element_id},
         "RedPointPath": path, "DynamicTemplateType": kind}
    if suffix is not None:
        b["HasSuffix"] = True
    return b


def red_point(n, path, obj_id, suffix_model=None, kind=RED_POINT_SIMPLE):
    """A red dot on the element `n` while the red-point node `path` counts anything; with
    `suffix_model`, the node is `path` joined with that model value (a card's id)."""
    # An element other fields already point at keeps its id.
    n.setdefault("$id", obj_id)
    obj_id = n["$id"]
    n["components"] = [c for c in n["components"]
                       if "RedPoint.RedPointBinding" not in json.dumps(c)]
    n["components"].append(red_point_binding(path, obj_id, kind, suffix_model))
    if suffix_model:
        n["components"].append(bind("RedPoint.RedPointBinding/Suffix : String", suffix_model, IS))
    return n


def cell_red_point(name, path, suffix_model, node_id, converter=IS):
    """A list cell's red point: a node over the whole cell (drawn above what comes before it)
    whose binding watches `path` joined with the cell's `suffix_model` (an id, through
    `converter`); the dot shows at the cell's top right corner."""
    return dict(fill_parent(node(name, (0, 0), comps=[
        red_point_binding(path, node_id, suffix=suffix_model),
        list_bind(bind("RedPoint.RedPointBinding/Suffix : String", suffix_model, converter))])),
        **{"$id": node_id})


# The home screen's buttons and the branches of the red-point tree they show.
HOME_RED_POINTS = [("Mail", "HomeMain/Mail", RED_POINT_SIMPLE),
                   ("Task", "HomeMain/Task", RED_POINT_COUNT),
                   ("Shop", "HomeMain/Shop", RED_POINT_SIMPLE),
                   ("CardBagBtn", "HomeMain/Book", RED_POINT_SIMPLE),
                   ("RoleInfoBtn", "HomeMain/Role", RED_POINT_SIMPLE),
                   ("Collection", "HomeMain/Collection", RED_POINT_SIMPLE),
                   ("RankBtn", "HomeMain/Rank", RED_POINT_SIMPLE),
                   ("DailyBox", "HomeMain/DailyBox", RED_POINT_SIMPLE)]
# The home screen's marks of an open function: a green bar under the button, unlike a red dot.
OPEN_MARK = {"colour": [0.35, 0.85, 0.45, 1], "size": [110, 6], "pos": [0, -70]}


def object_span(text, name):
    """The text span of the scene object named `name` (from its name to its closing brace)."""
    start = text.index('"name": "%s",' % name)
    start = text.rindex("{", 0, start)
    depth = 0
    for i in range(start, len(text)):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        if depth == 0:
            return start, i + 1
    raise ValueError(name)


def indented(value, indent):
    lines = json.dumps(value, ensure_ascii=False, indent=1).split("\n")
    return "\n".join([lines[0]] + [" " * indent + line for line in lines[1:]])


def home_scene():
    """The lobby scene's red points and open marks (content/Resources/Scenes/HomeScene.json, kept
    in its own layout: the changes are made in its text): each home button carries a binding of
    its branch of the red-point tree, and the open marks are green bars, not red squares."""
    path = os.path.join(ROOT, "content", "Resources", "Scenes", "HomeScene.json")
    with open(path, encoding="utf-8") as fh:
        text = fh.read()
    before = text
    for name, branch, kind in HOME_RED_POINTS:
        start, end = object_span(text, name)
        block = text[start:end]
        if '"type": "RedPoint.RedPointBinding"' in block:
            continue
        element = json.loads(block)["$id"]
        # After the object's last component: its components list closes before its children.
        close = block.rindex("]", 0, block.index('"children"'))
        last = block.rindex("}", 0, close) + 1
        pad = last - block.rindex("\n", 0, last) - 2
        comp = indented(red_point_binding(branch, element, kind), pad)
        block = block[:last] + ",\n" + " " * pad + comp + block[last:]
        text = text[:start] + block + text[end:]
    for group in ("Shop", "Task", "Mail", "BattlePass", "Activity", "CheckIn", "Collection",
                  "CardOpen", "DailyBox"):
        start, end = object_span(text, group + "Open")
        mark = json.loads(text[start:end])
        mark["anchoredPosition"] = OPEN_MARK["pos"]
        mark["sizeDelta"] = OPEN_MARK["size"]
        for c in mark["components"]:
            if c.get("type") == "Platform.Image":
                c["color"] = OPEN_MARK["colour"]
                c["raycastTarget"] = False
        pad = start - text.rindex("\n", 0, start) - 1
        text = text[:start] + indented(mark, pad) + text[end:]
    if text != before:
        json.loads(text)  # still a scene file
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
    return path


# ---- the kings' figures ---------------------------------------------------------------------------

def king_figures():
    """The king views of the lobby (content/King/<folder>/<kind>_<art>.prefab) show the king's
    figure (Art/Kings/<art>.png, drawn by make-placeholder-art.py) and the king's name from the
    language table, not a coloured block with the art's internal name."""
    import csv
    config = os.path.join(ROOT, "content", "Config")
    with open(os.path.join(config, "君主模板表KingTemplate.csv"), encoding="utf-8") as f:
        kings = {r["ArtResource"]: r for r in csv.DictReader(f, delimiter="\t")}
    with open(os.path.join(config, "语言中文简体表LanguageZhCN.csv"), encoding="utf-8") as f:
        words = {r["Key"]: r["Text"] for r in csv.DictReader(f, delimiter="\t")}
    done = []
    for folder, _, files in os.walk(os.path.join(ROOT, "content", "King")):
        for name in sorted(files):
            art = name[:-len(".prefab")].split("_", 1)[-1]
            if not name.endswith(".prefab") or art not in kings:
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as fh:
                t = json.load(fh)
            before = json.dumps(t)
            for child in t.get("children", []):
                types = [c.get("type") for c in child.get("components", [])]
                # Interface views only (the king pages' world-space views draw their own way).
                if child.get("name") == "Role" and "Platform.Image" in types:
                    child["components"] = [
                        {"type": "Platform.Image", "color": [1, 1, 1, 1], "preserveAspect": True},
                        {"type": "Framework.UI.ImageReplace", "SpriteName": "Art/Kings/" + art}]
                elif child.get("name") == "Name":
                    for c in child["components"]:
                        if c.get("type") in TEXTS + ("Platform.TextMesh",) and c.get("text"):
                            c["text"] = words.get(kings[art]["Name"], kings[art]["Name"])
            if json.dumps(t) == before:
                continue
            with open(path, "w", encoding="utf-8") as fh:
                json.dump(t, fh, ensure_ascii=False, indent=1)
                fh.write("\n")
            done.append(path)
    return done


def home_kings():
    """The king shown on the home screen (content/King/<folder>/<HomeSpineArtResource>.prefab):
    its figure plays as a skeleton ("idle_main" looping, "atk_main" once), a button covering it
    plays the attack on a tap (Lobby.HomeKingOnClick), and Lobby.KingItem names the king."""
    import csv
    with open(os.path.join(ROOT, "content", "Config", "君主模板表KingTemplate.csv"),
              encoding="utf-8") as f:
        kings = {r["HomeSpineArtResource"]: r for r in csv.DictReader(f, delimiter="\t")}
    done = []
    for folder, _, files in os.walk(os.path.join(ROOT, "content", "King")):
        for name in sorted(files):
            row = kings.get(name[:-len(".prefab")]) if name.endswith(".prefab") else None
            if not row:
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as fh:
                t = json.load(fh)
            t["components"] = [
                {"type": "Platform.Image", "color": [1, 1, 1, 0.01], "$id": 1},
                {"type": BUTTON, "targetGraphic": {"$ref": 1}, "transition": 0, "$id": 2},
                {"type": "Platform.SkeletonAnimation", "animations": "idle_main:2.4;atk_main:0.9",
                 "$id": 3},
                {"type": "Lobby.HomeKingOnClick", "mSpineBtn": {"$ref": 2},
                 "mSkeletonAnimation": {"$ref": 3}},
                {"type": "Lobby.KingItem", "KingID": int(row["ID"])}]
            # The figure and its name leave the pointer to the king's button.
            for child in t.get("children", []):
                for c in child.get("components", []):
                    if c.get("type") in ("Platform.Image",) + TEXTS:
                        c["raycastTarget"] = False
            done.append(write_template(path, t))
    return done


def kit_widgets():
    """Converts every shipped template's texts and buttons to the kit's
    (scripts/use-kit-widgets.py), so that templates written or merged with the platform's types
    end up with the kit's too; returns the converted files."""
    import importlib.util
    spec = importlib.util.spec_from_file_location(
        "use_kit_widgets", os.path.join(ROOT, "scripts", "use-kit-widgets.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.convert()


# ---- the home screen's deck picker ----------------------------------------------------------------

def find(n, name):
    """The first node of that name in `n`'s tree (`n` itself included), or none."""
    if n.get("name") == name:
        return n
    for k in n.get("children", []):
        got = find(k, name)
        if got:
            return got
    return None


def scene_find(scene, name):
    return next(got for o in (scene["objects"] if "objects" in scene else [scene])
                for got in [find(o, name)] if got)


def splice(lines, name, obj):
    """Writes `obj` over the lines of the scene object of that name (the first one)."""
    at = next(i for i, l in enumerate(lines) if l.strip() == '"name": "%s",' % name)
    indent = len(lines[at]) - len(lines[at].lstrip()) - 1
    start = max(i for i in range(at) if lines[i] == " " * indent + "{")
    end = next(i for i in range(at, len(lines)) if lines[i].startswith(" " * indent + "}"))
    body = [" " * indent + l for l in json.dumps(obj, ensure_ascii=False, indent=1).split("\n")]
    body[-1] += lines[end][indent + 1:]  # the separator after the object, if any
    lines[start:end + 1] = body


# The home screen's side buttons (each the button of its group).
SIDE_BUTTONS = ("Shop", "Task", "Mail", "BattlePass", "Activity", "CheckIn", "Collection",
                "CardOpen")


def side_buttons(home):
    """One style for the home screen's side buttons and its settings button: the secondary
    colour with a centred label, no letter icons on some of them only."""
    for name in SIDE_BUTTONS:
        b = scene_find(home, name)
        b["components"][0]["color"] = C["secondary"]
        b["children"] = [k for k in b["children"] if k["name"] != name + "Icon"]
        label = next(k for k in b["children"] if k["name"] == "Label")
        label.update({"anchoredPosition": [0, 0], "sizeDelta": [b["sizeDelta"][0], 60]})
        label["components"][0].update({"fontSize": SIZE["button"], "color": C["buttonText"]})
    setting = scene_find(home, "SettingBtn")
    setting.update({"sizeDelta": [130, 80], "anchoredPosition": [440, 60]})
    setting["components"][0]["color"] = C["secondary"]
    setting["children"] = [k for k in setting["children"] if k["name"] != "SettingBtnIcon"]
    label = next(k for k in setting["children"] if k["name"] == "Label")
    label.update({"anchoredPosition": [0, 0], "sizeDelta": [130, 60]})
    label["components"][0].update({"text": "设置", "fontSize": SIZE["button"],
                                   "color": C["buttonText"]})


def deck_picker():
    """The deck picker of the home scene (HomeScene's DeckSelect): a dim over home, a framed
    panel with its title and a close in its top corner, and per deck its king's picture, its
    name, its king and card count and the mark of the home deck."""
    path = os.path.join(ROOT, "content", "Resources", "Scenes", "HomeScene.json")
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    pick = scene_find(scene, "DeckSelect")
    w, h = pick["sizeDelta"]
    pick["components"] = [{"type": "Platform.Image", "color": [0, 0, 0, 0]}]
    pick["children"] = [k for k in pick["children"] if k["name"] not in ("Dim", "Frame")]
    pick["children"][0:0] = [
        node("Dim", (4000, 4000), comps=image("dim")),
        fill_parent(node("Frame", (0, 0), comps=image("panel", raycast=False, edge="panelEdge")))]
    title = find(pick, "PickerTitle")
    title.update({"anchoredPosition": [-90, h / 2 - 70], "sizeDelta": [360, 90]})
    title["components"][0].update({"fontSize": SIZE["title"], "color": C["accent"]})
    close = find(pick, "DeckSelectCloseBtn")
    close.update({"anchoredPosition": [w / 2 - 100, h / 2 - 70], "sizeDelta": [160, 96]})
    close["components"][0]["color"] = C["secondary"]
    find(close, "Label")["sizeDelta"] = [160, 96]
    find(close, "Label")["components"][0]["fontSize"] = SIZE["button"]
    find(pick, "DecksContent").update({"anchoredPosition": [0, -40], "sizeDelta": [580, 700]})
    item = find(pick, "DeckItemTemplate")
    item["sizeDelta"] = [560, 130]
    kids = {k["name"]: k for k in item["children"]}
    art = kids["DeckImage"]
    art.update({"anchoredPosition": [-215, 0], "sizeDelta": [100, 116]})
    art["components"] = [{"type": "Platform.Image", "color": [1, 1, 1, 1], "preserveAspect": True,
                          "raycastTarget": False}, {"type": "Framework.UI.ImageReplace"}]
    name = kids["DeckText"]
    name.update({"anchoredPosition": [20, 24], "sizeDelta": [300, 56]})
    name["components"][0]["fontSize"] = SIZE["body"]
    kids["Full_Error"]["anchoredPosition"] = [240, 30]
    info, mark = 2101, 2102
    item["children"] = [art, name, kids["Full_Error"],
                        dict(node("DeckInfo", (300, 44), (20, -30), comps=[
                            text_comp("", "small", "textDim", MIDDLE_LEFT) | {"$id": info}])),
                        dict(node("Current", (110, 44), (215, -30), comps=image(
                            "tick", raycast=False), children=[
                            node("Label", (110, 44), comps=[
                                text_comp("\u2713 当前", "small", "buttonText")])],
                            active=False), **{"$id": mark})]
    for c in item["components"]:
        if c.get("type") == "Lobby.HomeCreatDeckList":
            c.update({"DeckInfoText": {"$ref": info}, "CurrentMark": {"$ref": mark}})
    side_buttons(scene_find(scene, "HomeMainUI"))
    # The scene's text is partly laid out by hand: only the objects changed here are rewritten.
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for name in ("DeckSelect", "SettingBtn") + SIDE_BUTTONS:
        splice(lines, name, scene_find(scene, name))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return path


# ---- the home screen's header ----------------------------------------------------------------------

EXP_TEXT = 2110


def home_header():
    """The home header's head and level bar (HomeScene, rewritten object by object): the chosen
    head under its frame as on the profile (both untinted, the frame drawn over the head), and the
    experience bar with its "cur/max" text (HomeMainUI.ExpText) to its right."""
    path = os.path.join(ROOT, "content", "Resources", "Scenes", "HomeScene.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    scene = json.loads(text)
    header = scene_find(scene, "Header")
    lines = text.split("\n")
    if not any(k["name"] == "Head" for k in header["children"]):
        old = find(header, "HeadFrame")
        icon = find(old, "HeadIcon")
        picture = lambda n, size: dict(n, sizeDelta=list(size), anchoredPosition=[0, 0],
                                       children=[], components=[
            {"type": "Platform.Image", "color": [1, 1, 1, 1], "raycastTarget": False}] + [
            c for c in n["components"] if c.get("type") != "Platform.Image"])
        # The profile's proportions: head 170 and frame 210 on a 220 plate.
        head = dict(node("Head", old["sizeDelta"], old["anchoredPosition"],
                         image("field", raycast=False),
                         [picture(icon, (140, 140)), picture(old, (172, 172))]))
        splice(lines, "HeadFrame", head)
    bar = scene_find(scene, "SliExp")
    if not find(bar, "ExpText"):
        bar.update({"anchoredPosition": [-90, -50], "sizeDelta": [200, 26]})
        # Right of the bar, clear of the currencies (their plates start at x = 145).
        bar["children"].append(dict(node("ExpText", (130, 44), (165, 0), [
            text_comp("0/0", "small", "text", MIDDLE_LEFT) | {"$id": EXP_TEXT}])))
        splice(lines, "SliExp", bar)
    text = "\n".join(lines)
    if '"ExpText": {' not in text:
        anchor = '       "ExpLight": {\n        "$ref": 17\n       },\n'
        assert anchor in text
        text = text.replace(anchor, anchor + '       "ExpText": {\n        "$ref": %d\n'
                                              '       },\n' % EXP_TEXT)
    json.loads(text)  # still a scene file
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def main():
    # First too, so that the code that loads and changes templates meets the kit's types only.
    converted = kit_widgets()
    king_figures()
    home_kings()
    written = [settings(), rename(), head_editor(), rank(), profile(), mail(),
               collection(), home_scene()] + red_point_templates() + [
        check_in("Lobby.ActivityCheckInUI_" + kind) for kind in ("1", "2", "default")] + [
        deck_picker(), home_header()]
    restyled = restyle_all()
    converted += kit_widgets()
    print("lobby screens: %d built from the style, %d restyled, %d converted to kit widgets" % (
        len(written), len(restyled), len(converted)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
