#!/usr/bin/python3
"""Builds the lobby's card screens from the lobby style (scripts/lobby-style.json), with the kit of
scripts/make-lobby-screens.py:

- the lobby card face of every card art (content/Card/<folder>/ui_<art>.prefab): the battle card's
  face drawn with interface widgets, so lists show what a match shows: a frame in the colour of
  the card's quality, the art, the cost (top left), the power (bottom right) and the name;
- the card bag (content/UI/Home/Card/CardBagUI.prefab): tabs and filters that show their state,
  counts as "owned/total", plain cells under the faces; its tree keeps the paths the view and the
  tutorial read (the card list's content is child 0 of child 2 of child 0);
- the card detail (HomeCardInfoUI.prefab): the card's face, labelled counts, the level-up sheet
  with the stars of the current and the next level and its button bound to IsCardLevelUpValid.

Run from the repository root:  scripts/make-lobby-cards.py   (re-running gives the same files)
"""
import csv
import importlib.util
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location(
    "lobby_kit", os.path.join(ROOT, "scripts", "make-lobby-screens.py"))
kit = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(kit)
C, SIZE, node, text_comp, bind = kit.C, kit.SIZE, kit.node, kit.text_comp, kit.bind

# Frame colours by card quality (1 common ... 5 mythic), as the placeholder art's frames.
QUALITY = {1: (0.59, 0.59, 0.59, 1), 2: (0.2, 0.45, 0.9, 1), 3: (0.59, 0.25, 0.84, 1),
           4: (0.94, 0.61, 0.1, 1), 5: (0.9, 0.16, 0.29, 1)}
FACE = (170, 240)
DIGITS = ["Art/Battle/digit_%d.png" % i for i in range(10)] + ["Art/Battle/digit_minus.png"]


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save(path, template):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(template, f, ensure_ascii=False, indent=1)
        f.write("\n")


def find(n, name):
    if n.get("name") == name:
        return n
    for k in n.get("children", []):
        got = find(k, name)
        if got:
            return got
    return None


def sprite(path, colour=(1, 1, 1, 1), raycast=False):
    """An image's components: the image, and the picture it loads when `path` names one."""
    c = [{"type": "Platform.Image", "color": list(colour)}]
    if not raycast:
        c[0]["raycastTarget"] = False
    if path:
        c.append({"type": "Framework.UI.ImageReplace", "SpriteName": path.removesuffix(".png")})
    return c


# ---- the lobby card face --------------------------------------------------------------------------

def number(name, pos, background, res_id):
    # A coloured disc with the digits the view sets (ImageNumber under "digits").
    return node(name, (58, 58), pos, sprite(background), [
        node("digits", (58, 58), comps=[
            {"type": "Battle.SpriteNumberRes", "$id": res_id, "numberRes": DIGITS},
            {"type": "Battle.ImageNumber", "res": {"$ref": res_id}}],
            children=[node("digit", (26, 36), comps=sprite(""))])])


def frame(quality):
    # Four bars in the quality's colour around the art and a gem at the top: drawn last, so the
    # art never covers the frame.
    colour = list(QUALITY.get(quality, QUALITY[1]))
    w, h, t = FACE[0], FACE[1], 7
    bar = lambda name, size, pos: node(name, size, pos, [
        {"type": "Platform.Image", "color": colour, "raycastTarget": False}])
    return node("Quality", FACE, children=[
        bar("Top", (w, t), (0, (h - t) / 2)), bar("Bottom", (w, t), (0, -(h - t) / 2)),
        bar("Left", (t, h), (-(w - t) / 2, 0)), bar("Right", (t, h), ((w - t) / 2, 0)),
        node("Gem", (22, 22), (0, (h - t) / 2), [
            {"type": "Platform.Image", "color": colour, "raycastTarget": False}])])


def card_face(art, quality):
    # Child order as the view reads it: "Role" (the art, dimmed when not owned), "numbers"
    # (power, cost), "Name", "Quality".
    return {"name": "ui_" + art, "rect": True, "sizeDelta": list(FACE), "components": [
        {"type": "Battle.CardPreviewUI"}, {"type": "Battle.EntityUserData"},
        {"type": "Platform.Canvas"}] + sprite("", (0.1, 0.09, 0.12, 1)), "children": [
        node("Role", (FACE[0] - 14, FACE[1] - 14), comps=sprite("Art/Cards/Battle/%s.png" % art)),
        node("numbers", FACE, children=[
            number("power", (FACE[0] / 2 - 26, -FACE[1] / 2 + 26), "Art/Battle/number_bg_power.png",
                   10),
            number("cost", (-FACE[0] / 2 + 26, FACE[1] / 2 - 26), "Art/Battle/number_bg_cost.png",
                   11)]),
        node("Name", (FACE[0] - 20, 40), (0, -FACE[1] / 2 + 66), [
            text_comp("", "small", "text") | {"fontSize": 26}]),
        frame(quality)]}


def card_faces():
    table = os.path.join(ROOT, "content", "Config", "\u5361\u724c\u6a21\u677f\u8868CardTemplate.csv")
    with open(table, encoding="utf-8") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    written = []
    for art, quality in sorted({(r["ArtResource"], int(r["Quality"])) for r in rows
                                if r.get("ArtResource")}):
        folder = os.path.join(ROOT, "content", "Card", art.rsplit("_", 1)[0])
        if not os.path.isdir(folder):
            continue
        path = os.path.join(folder, "ui_%s.prefab" % art)
        save(path, card_face(art, quality))
        written.append(path)
    return written


# ---- tabs and toggles that show their state -------------------------------------------------------

def show_state(toggle, graphic_id, group_id=None, tick=False):
    """Gives a toggle a graphic the toggle shows while on: a highlight behind the label of a tab,
    or a tick box left of a filter's label."""
    toggle["children"] = [k for k in toggle["children"] if k["name"] not in ("Selected", "Box")]
    w, h = toggle["sizeDelta"]
    if tick:
        mark = node("Box", (h - 24, h - 24), (-w / 2 + h / 2, 0), [
            {"type": "Platform.Image", "color": C["tickBox"], "raycastTarget": False}], [
            node("Tick", (h - 40, h - 40), comps=[
                {"type": "Platform.Image", "color": C["tick"], "raycastTarget": False,
                 "$id": graphic_id}])])
        label = find(toggle, "Label")
        label["sizeDelta"] = [w - h, h]
        label["anchoredPosition"] = [h / 2 - 6, 0]
    else:
        mark = node("Selected", (w, h), comps=[
            {"type": "Platform.Image", "color": C["primary"], "raycastTarget": False,
             "$id": graphic_id}])
    toggle["children"].insert(0, mark)
    for c in toggle["components"]:
        if c.get("type") == "Platform.Toggle":
            c["graphic"] = {"$ref": graphic_id}
            if group_id:
                c["group"] = {"$ref": group_id}
        if c.get("type") == "Platform.Image":
            c["color"] = C["section"]


def group_of(n, group_id):
    for c in n["components"]:
        if c.get("type") == "Platform.ToggleGroup":
            c["$id"] = group_id
            c["allowSwitchOff"] = False


# ---- the card bag ---------------------------------------------------------------------------------

def card_bag():
    path = os.path.join(kit.HOME, "Card", "CardBagUI.prefab")
    t = load(path)
    tabs = find(t, "Tabs")
    group_of(tabs, 5001)
    show_state(find(tabs, "CardTab"), 5002, 5001)
    show_state(find(tabs, "KingTab"), 5003, 5001)
    flt = find(t, "Filter")
    group_of(flt, 5004)
    for c in flt["components"]:
        if c.get("type") == "Platform.ToggleGroup":
            c["allowSwitchOff"] = True
    show_state(find(flt, "RaceToggle"), 5005, 5004)
    show_state(find(flt, "ClassToggle"), 5006, 5004)
    show_state(find(flt, "ShowNoHave"), 5007, tick=True)
    # A group's title: its name left, "owned/total" right.
    title = find(find(t, "GroupTemplate"), "Title")
    title["components"][0].update({"alignment": kit.MIDDLE_LEFT, "color": C["accent"],
                                   "fontSize": SIZE["body"]})
    count, total = find(title, "Count"), find(title, "Total")
    count.update({"anchoredPosition": [200, 0], "sizeDelta": [100, 60]})
    count["components"][0].update({"alignment": 5, "fontSize": SIZE["small"]})
    total.update({"anchoredPosition": [335, 0], "sizeDelta": [90, 60]})
    total["components"][0].update({"alignment": kit.MIDDLE_LEFT, "fontSize": SIZE["small"]})
    title["children"] = [k for k in title["children"] if k["name"] != "Slash"]
    title["children"].insert(1, node("Slash", (40, 60), (270, 0), [
        text_comp("/", "small", "textDim")]))
    # The deck list: cells of their own height, not stretched over the list.
    decks = find(t, "DeckList")
    for c in decks["components"]:
        if c.get("type") == "Platform.VerticalLayoutGroup":
            c.update({"childForceExpandHeight": False, "childControlHeight": True})
    deck = find(decks, "Template")
    deck["components"][0]["color"] = C["secondary"]
    deck["sizeDelta"] = [300, 100]
    for c in deck["components"]:
        if c.get("type") == "Platform.LayoutElement":
            c["preferredHeight"] = 100
    find(deck, "Name")["components"][0]["fontSize"] = SIZE["small"]
    # The cells carry the face; their own block stays dark under it.
    for name in ("CardCell",):
        cell = find(t, name)
        cell["components"][0]["color"] = C["field"]
    king_tab(t)
    save(path, t)
    return path


# ---- the card bag's king tab ----------------------------------------------------------------------

KB = "Lobby.CardBagModel/"
PAGE = (700, 800)


def king_rows(covers=False):
    """The kings a deck can lead (king table rows of type 1; with `covers` the sign-board kings
    too), in id order, with their names."""
    config = os.path.join(ROOT, "content", "Config")
    with open(os.path.join(config, "\u541b\u4e3b\u6a21\u677f\u8868KingTemplate.csv"),
              encoding="utf-8") as f:
        kings = [r for r in csv.DictReader(f, delimiter="\t") if r["Type"] == "1" or covers]
    with open(os.path.join(config, "\u8bed\u8a00\u4e2d\u6587\u7b80\u4f53\u8868LanguageZhCN.csv"),
              encoding="utf-8") as f:
        words = {r["Key"]: r["Text"] for r in csv.DictReader(f, delimiter="\t")}
    return [(int(r["ID"]), r["ArtResource"], words.get(r["Name"], "")) for r in
            sorted(kings, key=lambda r: int(r["ID"]))]


def king_page(index, art, name):
    """One page of the king pager: the king's figure in a framed card and its name under it."""
    return node("King%d" % index, PAGE, comps=[
        {"type": "Platform.Image", "color": C["section"], "raycastTarget": False}],
        children=[
        node("Art", (440, 640), (0, 50), [
            {"type": "Platform.Image", "color": [1, 1, 1, 1], "raycastTarget": False,
             "preserveAspect": True},
            {"type": "Framework.UI.ImageReplace", "SpriteName": "Art/Kings/" + art}]),
        node("Name", (660, 70), (0, -325), [text_comp(name, "heading", "accent")])],
        **{"$id": 5210 + index})


def king_tab(t):
    """The king tab: a pager of king pages (swiped left or up to turn forward; a tap on the page
    opens the shown king's detail), the shown king's skill text, whether it is owned, and the
    detail and add-to-deck buttons; the pager's pages are the king table's kings."""
    kings = find(t, "KingList")
    keep = {k["name"]: k for k in kings["children"]}
    kings_ = king_rows()
    pages = [king_page(i, art, name) for i, (_, art, name) in enumerate(kings_)]
    strip = node("Strip", PAGE, (-PAGE[0] / 2, PAGE[1] / 2), children=pages, pivot=[0, 1])
    strip["$id"] = 5202
    pager = node("Pager", PAGE, (0, 120), comps=[
        {"type": "Platform.Image", "color": C["field"], "$id": 5203},
        {"type": "Platform.RectMask2D"},
        {"type": kit.BUTTON, "targetGraphic": {"$ref": 5203},
         "colors": {"normalColor": [1, 1, 1, 1], "highlightedColor": [1, 1, 1, 1],
                    "pressedColor": [0.85, 0.85, 0.85, 1], "selectedColor": [1, 1, 1, 1],
                    "disabledColor": C["disabled"], "colorMultiplier": 1, "fadeDuration": 0}},
        {"type": "Framework.Core.EventBinding", "$id": 5201,
         "ViewEvent": kit.BUTTON + "/onClick",
         "ViewModelMethod": "Lobby.CardBagView/OnKingSelectBtn0_Click"},
        {"type": "Lobby.KingScrollView", "content": {"$ref": 5202}, "pageWidth": PAGE[0],
         "pageHeight": PAGE[1], "threshold": 50,
         "MKingPage": [{"KingObj": {"$ref": 5210 + i}, "KingID": king, "KingIndex": i}
                       for i, (king, _, _) in enumerate(kings_)]}],
        children=[strip,
                  # Not owned: a badge over the page's corner.
                  node("NotOwned", (200, 60), (220, 360), [
                      {"type": "Platform.Image", "color": C["dim"], "raycastTarget": False}] +
                      kit.shown_when(KB + "CurrKingHave : Boolean", inverse=True), [
                      node("Label", (200, 60), comps=[text_comp("未拥有", "small", "text")])]),
                  node("Prev", (70, 120), (-310, 50), [text_comp("◀", "title", "accent")] +
                       kit.shown_when(KB + "IsFirstKing : Boolean", inverse=True)),
                  node("Next", (70, 120), (310, 50), [text_comp("▶", "title", "accent")] +
                       kit.shown_when(KB + "IsEndKing : Boolean", inverse=True))])
    desc = node("SkillDesc", (700, 90), (0, -330), [
        text_comp("", "small", "textDim"), bind(kit.TEXT + "/text : String",
                                                KB + "CurrKingDesc : String")])
    hint = node("Hint", (700, 44), (0, -412), [
        text_comp("滑动翻看君主，点击君主查看详情", "small", "textDim")])
    info, add = keep["BtnKingInfo"], keep["BtnKingAdd"]
    for b in (info, add):
        b["sizeDelta"] = [260, kit.STYLE["buttonHeight"]]
        find(b, "Label")["sizeDelta"] = [260, kit.STYLE["buttonHeight"]]
        b["anchoredPosition"] = [b["anchoredPosition"][0], -500]
    info["anchoredPosition"][0] = -150
    add["anchoredPosition"][0] = 150
    for c in add["components"][:]:
        if c.get("type") in ("Framework.UI.SceneObjectActive",) or (
                c.get("type") == "Framework.Core.MemberBindingOneWay"):
            add["components"].remove(c)
    add["components"] += kit.shown_when(KB + "IsKingNoAdd : Boolean")
    kings["children"] = [pager, desc, hint, info, add]
    # The pager's tap is one of the controller's event bindings.
    for c in t["components"]:
        if c.get("type") == "Framework.Core.ViewControllerContainer":
            refs = [r for r in c["EventBindings"] if r.get("$ref") != 5201]
            c["EventBindings"] = refs + [{"$ref": 5201}]


# ---- the card detail ------------------------------------------------------------------------------

M = "Lobby.CardInfoModel/"


def stars(name, model, pos, star_id):
    # A row of stars, one per level (the model's list of CardLevelStarItem).
    return node(name, (420, 70), pos, [
        {"type": "Platform.HorizontalLayoutGroup", "spacing": 10, "childAlignment": 3,
         "childForceExpandWidth": False, "childForceExpandHeight": False},
        {"type": "Framework.Core.ViewModelDataSourceListNoLoop", "ViewModelPath": model},
        {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": star_id}}], [
        dict(node("Star", (56, 56), comps=[
            {"type": "Platform.Image", "color": C["accent"]},
            {"type": "Platform.LayoutElement", "preferredWidth": 56, "preferredHeight": 56}],
            children=[node("Glyph", (56, 56), comps=[text_comp("★", "heading", "screen")])],
            active=False), **{"$id": star_id})])


def cost_list(cell_id):
    """What the next level costs: one cell per consumed card (its small face) or item (its
    icon), each with "owned/needed" under it."""
    L = "ListTemplate@Lobby.CardLevelUpConsumeItem/"
    lt = lambda b: b | {"IsListTemplate": True}
    count = lambda name, model, x, align: node(name, (90, 50), (x, -85), [
        text_comp("0", "small", "accent", align),
        lt(bind(kit.TEXT + "/text : String", L + model,
                "Framework.Core.DataConvertor/IntToString"))])
    cell = node("Cost", (200, 220), comps=[
        {"type": "Platform.Image", "color": C["field"], "raycastTarget": False},
        {"type": "Platform.LayoutElement", "preferredWidth": 200, "preferredHeight": 220}],
        children=[
            node("Card", FACE, (0, 25), [
                {"type": "Framework.UI.SceneObjectActive"},
                lt(bind("Framework.UI.SceneObjectActive/IsActive : Boolean", L + "IsCard : Boolean")),
                {"type": "Lobby.CreatUICard"},
                lt(bind("Lobby.CreatUICard/CardID : Int32", L + "CardID : Int32"))],
                scale=[0.62, 0.62, 1]),
            node("Item", (130, 130), (0, 25), [
                {"type": "Platform.Image", "color": [1, 1, 1, 1], "raycastTarget": False},
                {"type": "Framework.UI.ImageReplace"},
                lt(bind("Framework.UI.ImageReplace/SpriteKey : Int32", L + "ItemIconImage : Int32")),
                {"type": "Framework.UI.SceneObjectActive"},
                lt(bind("Framework.UI.SceneObjectActive/IsActive : Boolean", L + "IsItem : Boolean"))]),
            count("Owned", "ItemNum : Int32", -50, 5),
            node("Slash", (30, 50), (0, -85), [text_comp("/", "small", "textDim")]),
            count("Need", "NeedItemNum : Int32", 50, kit.MIDDLE_LEFT)], active=False)
    cell["$id"] = cell_id
    return node("Costs", (900, 230), (0, -110), [
        {"type": "Platform.HorizontalLayoutGroup", "spacing": 24, "childAlignment": 4,
         "childForceExpandWidth": False, "childForceExpandHeight": False},
        {"type": "Framework.Core.ViewModelDataSourceListNoLoop",
         "ViewModelPath": M + "ConsumeItems : Object"},
        {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": cell_id}}], [cell])


def labelled(name, label, model, pos, width=420):
    return node(name, (width, 60), pos, children=[
        node("Label", (width - 120, 60), (-60, 0), [
            text_comp(label, "body", "textDim", kit.MIDDLE_LEFT)]),
        node("Value", (120, 60), (width / 2 - 60, 0), [
            text_comp("0", "body", "accent", 5),
            bind(kit.TEXT + "/text : String", model, "Framework.Core.DataConvertor/IntToString")])])


def card_detail():
    path = os.path.join(kit.HOME, "Card", "HomeCardInfoUI.prefab")
    t = load(path)
    keep = [k for k in t["children"] if k["name"] not in ("CardFace", "Panel")]
    # The card's face, large: follows the shown card, so an upgrade shows the new card at once.
    face = node("CardFace", FACE, (0, 420), [
        {"type": "Lobby.CreatUICard"},
        bind("Lobby.CreatUICard/CardID : Int32", M + "ShowCardID : Int32")],
        scale=[2.6, 2.6, 1])
    panel = node("Panel", (1000, 1860), comps=[
        {"type": "Platform.Image", "color": C["panel"], "raycastTarget": False},
        {"type": "Platform.Outline", "effectColor": C["panelEdge"], "effectDistance": [4, -4]}],
        children=[node("Title", (600, 90), (0, 860), [
            text_comp("卡牌详情", "title", "accent")])])
    t["children"] = [panel] + keep[:1] + [face] + keep[1:]
    desc = find(t, "SkillDesc")
    desc.update({"anchoredPosition": [0, -190], "sizeDelta": [900, 200]})
    desc["components"][0].update({"fontSize": SIZE["body"], "color": C["text"]})
    for name, x in (("BtnAdd", -300), ("BtnRemove", 0), ("BtnFunc", 300)):
        b = find(t, name)
        b.update({"anchoredPosition": [x, -420], "sizeDelta": [260, 100]})
    link = find(t, "BtnLink")
    link.update({"anchoredPosition": [0, -310], "sizeDelta": [400, 100]})
    for c in link["components"]:
        if c.get("type") == "Platform.Image":
            c["color"] = C["secondary"]
    find(find(t, "BtnFunc"), "Label")["components"][0]["text"] = "升级"
    # The window button (shown for an owned card) closes the panel: labelled so.
    ok = find(t, "BtnWindow")
    ok.update({"anchoredPosition": [300, -820], "sizeDelta": [300, 100]})
    find(ok, "Label")["components"][0]["text"] = "确定"
    # The level-up sheet over the lower half: stars now and next, counts, cost, the button.
    pop = find(t, "FuncPop")
    pop.update({"sizeDelta": [1000, 820], "anchoredPosition": [0, -540]})
    pop["components"][0].update({"color": C["section"]})
    lvup = find(pop, "LvUp")
    lvup["sizeDelta"] = [1000, 820]
    old = {k["name"]: k for k in lvup["children"]}
    desc2 = old["Desc"]
    desc2.update({"anchoredPosition": [0, 70], "sizeDelta": [900, 90]})
    desc2["components"][0].update({"fontSize": SIZE["body"], "color": C["text"]})
    btn = old["BtnLevelUp"]
    btn.update({"anchoredPosition": [0, -300], "sizeDelta": [360, 100]})
    btn["components"] = [c for c in btn["components"] if not (
        c.get("type") == "Framework.Core.MemberBindingOneWay")]
    btn["components"].append(bind(kit.BUTTON + "/interactable : Boolean",
                                  M + "IsCardLevelUpValid : Boolean"))
    for c in btn["components"]:
        if c.get("type") == kit.BUTTON:
            c.setdefault("colors", {"normalColor": [1, 1, 1, 1], "highlightedColor": [1, 1, 1, 1],
                                    "pressedColor": [0.8, 0.8, 0.8, 1],
                                    "selectedColor": [1, 1, 1, 1],
                                    "disabledColor": C["disabled"], "colorMultiplier": 1,
                                    "fadeDuration": 0})
    find(btn, "Label")["components"][0]["text"] = "升级卡牌"
    maxed = old["Max"]
    maxed["anchoredPosition"] = [0, -110]
    lvup["children"] = [
        node("Heading", (900, 70), (0, 350), [text_comp("卡牌升级", "heading", "accent")]),
        node("NowLabel", (200, 70), (-360, 250), [
            text_comp("当前", "body", "textDim", kit.MIDDLE_LEFT)]),
        stars("NowStars", M + "CurrentCardLevel : Object", (-40, 250), 5011),
        node("NextLabel", (200, 70), (-360, 170), [
            text_comp("升级后", "body", "textDim", kit.MIDDLE_LEFT)]),
        stars("NextStars", M + "NextCardLevel : Object", (-40, 170), 5012),
        desc2,
        node("CostLabel", (220, 50), (-340, -10), [
            text_comp("升级消耗", "small", "textDim", kit.MIDDLE_LEFT)]),
        labelled("OwnCount", "持有本卡", M + "CurrConsumeCardCount : Int32", (-355, -80), 270),
        cost_list(5013), maxed, btn]
    save(path, t)
    return path


# ---- the shop and the buy dialog ------------------------------------------------------------------

G = "ListTemplate@Lobby.GoodItem/"


def lt(b):
    return b | {"IsListTemplate": True}


def icon(name, size, pos, key_model, list_template=True, shown=None):
    """A picture chosen by its resource key (an item's or a currency's icon)."""
    b = bind("Framework.UI.ImageReplace/SpriteKey : Int32", key_model)
    comps = [{"type": "Platform.Image", "color": [1, 1, 1, 1], "raycastTarget": False},
             {"type": "Framework.UI.ImageReplace"}, lt(b) if list_template else b]
    if shown:
        comps += [{"type": "Framework.UI.SceneObjectActive"},
                  lt(bind("Framework.UI.SceneObjectActive/IsActive : Boolean", shown))]
    return node(name, size, pos, comps)


def goods_cell(cell):
    """A goods cell: its picture (the item's icon, or the card's face), its name, the price with
    the currency's icon, the buy button and the sold-out mark over it."""
    cell["sizeDelta"] = [240, 270]
    for c in cell["components"]:
        if c.get("type") == "Platform.Image":
            c["color"] = C["section"]
        if c.get("type") == "Platform.LayoutElement":
            c.update({"preferredWidth": 240, "preferredHeight": 270})
    old = {k["name"]: k for k in cell["children"]}
    name, price, sold, buy = old["Name"], old["Price"], old["SoldOut"], old["BtnBuy"]
    name.update({"anchoredPosition": [0, 112], "sizeDelta": [230, 40]})
    name["components"][0].update({"fontSize": SIZE["small"], "color": C["text"]})
    price.update({"anchoredPosition": [22, -12], "sizeDelta": [150, 36]})  # clear of the button
    price["components"][0].update({"fontSize": SIZE["small"], "color": C["accent"],
                                   "alignment": kit.MIDDLE_LEFT})
    sold.update({"anchoredPosition": [0, 40], "sizeDelta": [230, 60]})
    sold["components"] = [c for c in sold["components"] if c.get("type") != "Platform.Image"]
    sold["components"].insert(0, {"type": "Platform.Image", "color": C["dim"],
                                  "raycastTarget": False})
    for c in sold["components"]:
        if c.get("type") == kit.TEXT:
            c.update({"fontSize": SIZE["body"], "color": C["text"]})
    # A text and an image cannot share a node: the mark's text goes on a child.
    texts = [c for c in sold["components"] if c.get("type") == kit.TEXT]
    sold["components"] = [c for c in sold["components"] if c.get("type") != kit.TEXT]
    sold["children"] = [node("Label", (230, 60), comps=texts)]
    buy.update({"anchoredPosition": [0, -87], "sizeDelta": [200, 96]})
    find(buy, "Label")["sizeDelta"] = [200, 96]
    find(buy, "Label")["components"][0]["fontSize"] = SIZE["small"]
    cell["children"] = [
        icon("Icon", (80, 80), (0, 50), G + "ItemIconImage : Int32", shown=G + "IsItem : Boolean"),
        node("Card", FACE, (0, 50), [
            {"type": "Framework.UI.SceneObjectActive"},
            lt(bind("Framework.UI.SceneObjectActive/IsActive : Boolean", G + "IsCard : Boolean")),
            {"type": "Lobby.CreatUICard"},
            lt(bind("Lobby.CreatUICard/CardID : Int32", G + "CardID : Int32"))],
            scale=[0.34, 0.34, 1]),
        name,
        icon("Currency", (40, 40), (-70, -12), G + "ConsumeIcon : Int32"),
        price, buy, sold]


def shop():
    path = os.path.join(kit.HOME, "Shop", "ShopUI.prefab")
    t = load(path)
    t["components"][0]["color"] = C["screen"]  # full screen: the home screen is hidden
    for i in range(1, 6):
        sec = find(t, "Shop%d" % i)
        sec["components"] = [c for c in sec["components"] if c.get("type") != "Platform.Image"]
        sec["components"].insert(0, {"type": "Platform.Image", "color": C["panel"],
                                     "raycastTarget": False})
        head = find(sec, "ShopName")
        head.update({"anchoredPosition": [-300, 135], "sizeDelta": [400, 50]})
        head["components"][0].update({"fontSize": SIZE["small"], "color": C["accent"],
                                      "alignment": kit.MIDDLE_LEFT})
        when = find(sec, "RefreshTime")
        when["components"][0].update({"color": C["textDim"], "alignment": 5})
        when.update({"anchoredPosition": [320, 135], "sizeDelta": [360, 50]})
        lst = find(sec, "GoodsList")
        lst.update({"anchoredPosition": [0, -25], "sizeDelta": [1020, 270]})
        for c in lst["components"]:
            if c.get("type") == "Platform.HorizontalLayoutGroup":
                c.update({"spacing": 12, "childForceExpandWidth": False,
                          "childForceExpandHeight": False, "childAlignment": 3})
        goods_cell(find(find(sec, "Templates"), "Goods"))
    save(path, t)
    return path


def buy_dialog():
    path = os.path.join(ROOT, "content", "UI", "Common", "CommonBuyUI.prefab")
    t = load(path)
    B = "Lobby.CommonBuyModel/"
    t["components"][0]["color"] = C["panel"]
    if not any(c.get("type") == "Platform.Outline" for c in t["components"]):
        t["components"].insert(1, {"type": "Platform.Outline", "effectColor": C["panelEdge"],
                                   "effectDistance": [4, -4]})
    t["children"] = [k for k in t["children"] if k["name"] not in (
        "Dim", "GoodIcon", "UnitLabel", "UnitIcon", "TotalLabel", "TotalIcon", "OwnedLabel",
        "OwnedIcon", "Owned")]
    find(t, "GoodName")["components"][0]["color"] = C["accent"]
    desc = find(t, "GoodDesc")
    desc["components"][0].update({"fontSize": SIZE["small"], "color": C["textDim"]})
    desc["anchoredPosition"] = [0, 230]
    unit, total = find(t, "UnitPrice"), find(t, "TotalPrice")
    unit.update({"anchoredPosition": [60, 150], "sizeDelta": [200, 60]})
    total.update({"anchoredPosition": [60, -80], "sizeDelta": [200, 70]})
    for n in (unit, total):
        n["components"][0].update({"alignment": kit.MIDDLE_LEFT, "color": C["accent"]})
    label = lambda name, value, y: node(name, (260, 60), (-250, y), [
        text_comp(value, "body", "textDim", 5)])
    # A dim over the screen behind the dialog: drawn first, larger than the panel.
    dim = node("Dim", (4000, 4000), comps=[{"type": "Platform.Image", "color": C["dim"]}])
    t["children"] = [dim] + t["children"] + [
        icon("GoodIcon", (120, 120), (-380, 400), B + "GoodIcon : Int32", list_template=False),
        label("UnitLabel", "单价", 150),
        icon("UnitIcon", (50, 50), (-70, 150), B + "CurrencyImage : Int32", list_template=False),
        label("TotalLabel", "总价", -80),
        icon("TotalIcon", (50, 50), (-70, -80), B + "CurrencyImage : Int32", list_template=False),
        label("OwnedLabel", "持有", -170),
        icon("OwnedIcon", (50, 50), (-70, -170), B + "CurrencyImage : Int32", list_template=False),
        node("Owned", (200, 60), (60, -170), [
            text_comp("0", "body", "text", kit.MIDDLE_LEFT),
            bind(kit.TEXT + "/text : String", B + "OwnedCount : Int32",
                 "Framework.Core.DataConvertor/IntToString")])]
    for name, kind in (("BtnCancel", "secondary"), ("BtnConfirm", "primary")):
        for c in find(t, name)["components"]:
            if c.get("type") == "Platform.Image":
                c["color"] = C[kind]
    save(path, t)
    return path


def tips():
    """The common tips (a refused purchase's tip among them): the style's dim, a framed panel,
    light texts, buttons of the style's height with the first one secondary."""
    written = []
    folder = os.path.join(ROOT, "content", "UI", "Common")
    for f in sorted(os.listdir(folder)):
        if not (f.startswith("CommonTip_") and f.endswith(".prefab")):
            continue
        path = os.path.join(folder, f)
        t = load(path)
        t["components"][0]["color"] = C["dim"]
        panel = find(t, "Panel")
        if not panel:
            continue
        w, h = panel.get("sizeDelta") or [700, 480]
        panel["sizeDelta"] = [max(w, 760), max(h, 520)]
        panel["components"] = [c for c in panel["components"] if c.get("type") not in (
            "Platform.Image", "Platform.Outline")]
        panel["components"] += [{"type": "Platform.Image", "color": C["panel"]},
                                {"type": "Platform.Outline", "effectColor": C["panelEdge"],
                                 "effectDistance": [4, -4]}]
        for name, role, colour in (("Title", "heading", "accent"), ("Content", "body", "text")):
            n = find(panel, name)
            if n:
                n["components"][0].update({"fontSize": SIZE[role], "color": C[colour]})
        for i, name in enumerate(("FirstBtn", "SecondBtn", "ThirdBtn", "FourthBtn")):
            b = find(panel, name)
            if not b:
                continue
            b["sizeDelta"] = [170, 96]
            b["anchoredPosition"] = [(i - 1.5) * 185, -180]
            for c in b["components"]:
                if c.get("type") == "Platform.Image":
                    c["color"] = C["secondary" if i == 0 else "primary"]
            label = find(b, "Label")
            if label:
                label["sizeDelta"] = [170, 96]
                label["components"][0].update({"fontSize": SIZE["small"],
                                               "color": C["buttonText"]})
        save(path, t)
        written.append(path)
    return written


# ---- card packs -----------------------------------------------------------------------------------

PACKS = {30101: ("card_box_basic", "基础卡包", (50, 115, 230), "icon_pack_basic"),
         30102: ("card_box_elite", "精英卡包", (150, 65, 215), "icon_pack_elite")}


def pack_art():
    """Each pack item's picture (a sealed foil pack in its quality's colour, with its name) and
    its element template, named by the item row's ArtResource, which the pack strip loads."""
    from PIL import Image, ImageDraw, ImageFont
    font = ImageFont.truetype(kit_font(), 26)
    written = []
    for item, (art, name, colour, item_icon) in PACKS.items():
        img = Image.new("RGBA", (200, 220), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        light = tuple(min(255, c + 90) for c in colour)
        d.rounded_rectangle([10, 14, 189, 205], 18, fill=colour + (255,), outline=light + (255,),
                            width=5)
        for y in (14, 193):  # the crimped seals
            for x in range(16, 186, 12):
                d.polygon([(x, y), (x + 6, y + 12), (x + 12, y)], fill=light + (255,))
        d.ellipse([60, 50, 140, 130], fill=(255, 255, 255, 70), outline=light + (255,), width=4)
        d.polygon([(100, 62), (124, 90), (100, 118), (76, 90)], fill=(255, 240, 200, 255))
        box = d.textbbox((0, 0), name, font=font)
        d.text(((200 - box[2] + box[0]) / 2, 150), name, font=font, fill=(255, 255, 255, 255),
               stroke_width=2, stroke_fill=(20, 20, 30, 255))
        pic = os.path.join(ROOT, "content", "Art", "Packs", art + ".png")
        os.makedirs(os.path.dirname(pic), exist_ok=True)
        img.save(pic, optimize=True)
        # The item's icon (shop cells, rewards) is the same pack, square.
        square = Image.new("RGBA", (220, 220), (0, 0, 0, 0))
        square.alpha_composite(img, (10, 0))
        icon_path = os.path.join(ROOT, "content", "Atalas", "ItemIcon_L", item_icon + ".png")
        square.resize((128, 128), Image.LANCZOS).save(icon_path, optimize=True)
        written.append(icon_path)
        element = {"name": art, "rect": True, "sizeDelta": [200, 220], "components": [
            {"type": "Platform.Image", "color": [1, 1, 1, 1], "raycastTarget": False},
            {"type": "Framework.UI.ImageReplace", "SpriteName": "Art/Packs/" + art}],
            "children": []}
        path = os.path.join(ROOT, "content", "UI", "Common", "Element", art + ".prefab")
        save(path, element)
        written += [pic, path]
    # The item rows name their pictures.
    table = os.path.join(ROOT, "content", "Config", "\u7269\u54c1\u6a21\u677f\u8868ItemTemplate.csv")
    with open(table, encoding="utf-8", newline="") as f:  # its lines end in CR LF
        lines = f.read().split("\n")
    head = lines[0].split("\t")
    col = head.index("ArtResource")
    for i, line in enumerate(lines):
        cells = line.split("\t")
        if cells and cells[0].isdigit() and int(cells[0]) in PACKS:
            cells[col] = PACKS[int(cells[0])][0]
            lines[i] = "\t".join(cells)
    with open(table, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(lines))
    return written


def pack_screen():
    """The pack screen: its two modes show which is chosen, a line says how a pack is opened."""
    path = os.path.join(kit.HOME, "CardPack", "CardPackOpenUI.prefab")
    t = load(path)
    modes = find(t, "Modes")
    group_of(modes, 5101)
    show_state(find(modes, "ToggleSingle"), 5102, 5101)
    show_state(find(modes, "ToggleFive"), 5103, 5101)
    # The box shows its pack's picture alone (no block behind its transparent corners), and the
    # lifted box's image is that pack, not a block, under the finger.
    box = find(find(t, "BoxCell"), "Box")
    for c in box["components"]:
        if c.get("type") == "Platform.Image":
            c.update({"color": [1, 1, 1, 0], "raycastTarget": False})
    lifted = find(t, "DragImage")
    lifted["components"] = [c for c in lifted["components"] if c.get("type") not in (
        "Platform.Image", "Lobby.CreatCardBox", "Lobby.CardBoxDragImage") and not (
        c.get("ViewPath", "").startswith("Lobby.CreatCardBox/"))]
    lifted["components"][0:0] = [
        {"type": "Platform.Image", "color": [1, 1, 1, 0], "raycastTarget": False},
        {"type": "Lobby.CreatCardBox"},
        bind("Lobby.CreatCardBox/ItemId : Int32", "Lobby.CardPackOpenModel/CardBoxDragItemId : Int32"),
        {"type": "Lobby.CardBoxDragImage"}]
    t["children"] = [k for k in t["children"] if k["name"] != "Hint"]
    t["children"].append(node("Hint", (900, 60), (0, -360), [
        text_comp("把卡包拖到上方空白处即可打开", "body", "textDim")]))
    save(path, t)
    return path


def card_back():
    """The face-down card of the pack reveal: a dark card with a gold frame and emblem."""
    from PIL import Image, ImageDraw
    img = Image.new("RGBA", (310, 460), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([4, 4, 305, 455], 22, fill=(40, 45, 90, 255), outline=(235, 190, 90, 255),
                        width=8)
    d.rounded_rectangle([26, 26, 283, 433], 14, outline=(150, 120, 70, 255), width=4)
    for r in range(110, 20, -18):  # rings round the emblem
        d.ellipse([155 - r, 230 - r, 155 + r, 230 + r], outline=(90, 95, 160, 255), width=4)
    d.polygon([(155, 150), (215, 230), (155, 310), (95, 230)], fill=(235, 190, 90, 255))
    d.polygon([(155, 180), (190, 230), (155, 280), (120, 230)], fill=(255, 235, 170, 255))
    path = os.path.join(ROOT, "content", "Art", "Packs", "card_back.png")
    img.save(path, optimize=True)
    return [path]


def pack_reveal():
    """The pack reveal: a full screen with its title, one card page in view at a time (the first
    at the view's left edge, where the paged view starts), each page a framed card face down (the
    card back) until tapped, the way to turn and flip pages in one line, buttons of the style's
    height; the card views draw on the window's own canvas (its sorting order and one more)."""
    path = os.path.join(kit.HOME, "CardPack", "CardPackShowUI.prefab")
    t = load(path)
    t["components"][0]["color"] = C["screen"]
    types = [c.get("type") for c in t["components"]]
    if "Platform.Canvas" not in types:
        t["components"][1:1] = [{"type": "Platform.Canvas", "overrideSorting": True,
                                 "sortingOrder": 100}]
    pages = find(t, "Pages")
    content = find(pages, "Content")
    content.update({"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                    "anchoredPosition": [0, 0]})
    page = find(t, "CardPage")
    for c in page["components"]:
        if c.get("type") == "Platform.Image":
            c["color"] = [0, 0, 0, 0]  # the whole page takes the tap; the frame is drawn below
    kids = {k["name"]: k for k in page["children"]}
    frame = node("Frame", (700, 1000), comps=[
        {"type": "Platform.Image", "color": C["section"], "raycastTarget": False},
        {"type": "Platform.Outline", "effectColor": C["panelEdge"], "effectDistance": [4, -4]}])
    cover = kids["Cover"]
    cover["components"] = [c for c in cover["components"] if c.get("type") not in (
        "Platform.Image", "Framework.UI.ImageReplace")]
    cover["components"][0:0] = sprite("Art/Packs/card_back.png")
    cover["sizeDelta"] = [620, 920]
    desc = kids["SkillDesc"]
    desc["components"][0].update({"fontSize": SIZE["body"], "color": C["text"]})
    # The card's lobby face (as the card detail shows it), over the page's frame.
    face = node("CardFace", FACE, (0, 0), [
        {"type": "Lobby.CreatUICard"},
        lt(bind("Lobby.CreatUICard/CardID : Int32",
                "ListTemplate@Lobby.CardPackShowCardItem/CardID : Int32"))],
        scale=[3.5, 3.5, 1])
    page["children"] = [kids["Purple"], kids["Gold"], frame, face, kids["CardParent"], desc,
                        cover]
    for name in ("BtnBack", "BtnClose"):
        b = find(t, name)
        b["sizeDelta"] = [200, kit.STYLE["buttonHeight"]]
        b["anchoredPosition"] = [-420 if name == "BtnBack" else 420, 850]
        find(b, "Label")["sizeDelta"] = [200, kit.STYLE["buttonHeight"]]
        find(b, "Label")["components"][0]["fontSize"] = SIZE["body"]
    t["children"] = [k for k in t["children"] if k["name"] not in ("Title", "Hint")]
    t["children"] += [
        node("Title", (600, 90), (0, 850), [text_comp("开包结果", "title", "accent")]),
        node("Hint", (1000, 50), (0, -660), [
            text_comp("点击卡背翻开卡牌，左右滑动查看下一张", "small", "textDim")])]
    save(path, t)
    return path


# ---- the season pass ------------------------------------------------------------------------------

def season_pass():
    """The pass: the showcase of the big awards in a row under the header, the ladder below it,
    each step's level left, its award, its marks, and its claim button right."""
    path = os.path.join(kit.HOME, "BattlePass", "BattlePassUI.prefab")
    t = load(path)
    t["components"][0]["color"] = C["screen"]
    find(t, "Title")["components"][0]["color"] = C["accent"]
    # The experience, labelled.
    t["children"] = [k for k in t["children"] if k["name"] != "ExpLabel"]
    exp = find(t, "Exp")
    exp.update({"anchoredPosition": [90, 740], "sizeDelta": [140, 70]})
    exp["components"][0]["alignment"] = kit.MIDDLE_LEFT
    t["children"].append(node("ExpLabel", (140, 70), (-60, 740), [
        text_comp("经验", "body", "textDim", 5)]))
    show = find(t, "Showcase")
    show.update({"anchoredPosition": [0, 590], "sizeDelta": [1000, 170]})
    for c in show["components"]:
        if c.get("type") == "Platform.VerticalLayoutGroup":
            c["type"] = "Platform.HorizontalLayoutGroup"
            c.update({"spacing": 16, "childAlignment": 4, "childForceExpandWidth": False,
                      "childForceExpandHeight": False})
    big = find(show, "Template")
    big["sizeDelta"] = [300, 160]
    for c in big["components"]:
        if c.get("type") == "Platform.Image":
            c["color"] = C["section"]
        if c.get("type") == "Platform.LayoutElement":
            c.update({"preferredWidth": 300, "preferredHeight": 160})
    for k in big["children"]:
        k["sizeDelta"] = [300, 50]
    find(big, "Level")["components"][0]["color"] = C["accent"]
    ladder = find(t, "Ladder")
    ladder.update({"anchoredPosition": [0, -130], "sizeDelta": [1000, 1280]})
    for c in ladder["components"]:
        if c.get("type") == "Platform.VerticalLayoutGroup":
            c.update({"spacing": 6, "childForceExpandHeight": False, "childControlHeight": True})
    step = find(ladder, "Template")
    step["sizeDelta"] = [1000, 58]
    for c in step["components"]:
        if c.get("type") == "Platform.Image":
            c["color"] = C["section"]
        if c.get("type") == "Platform.LayoutElement":
            c["preferredHeight"] = 58
    places = {"Label": ((160, 58), (-410, 0), kit.MIDDLE_LEFT, "accent"),
              "Name": ((300, 58), (-170, 0), kit.MIDDLE_LEFT, "text"),
              "Count": ((140, 58), (50, 0), 5, "text")}
    for name, (size, pos, align, colour) in places.items():
        n = find(step, name)
        n.update({"sizeDelta": list(size), "anchoredPosition": list(pos)})
        n["components"][0].update({"alignment": align, "color": C[colour],
                                   "fontSize": SIZE["small"]})
    for name, x in (("Key", 160), ("Paid", 210), ("Locked", 260), ("Taken", 310)):
        find(step, name)["anchoredPosition"] = [x, 0]
    get = find(step, "BtnGet")
    get.update({"anchoredPosition": [420, 0], "sizeDelta": [140, 56]})
    find(get, "Label")["sizeDelta"] = [140, 56]
    save(path, t)
    return path


# ---- tasks ------------------------------------------------------------------------------------------

def task_row(row, label_box, refresh_x=None):
    """A task row: its text in its own column, progress as "cur/max" beside it (not over it)."""
    for c in row["components"]:
        if c.get("type") == "Platform.Image":
            c["color"] = C["section"]
    label = find(row, "Label")
    label.update({"sizeDelta": list(label_box[0]), "anchoredPosition": list(label_box[1])})
    label["components"][0].update({"alignment": kit.MIDDLE_LEFT, "fontSize": SIZE["small"],
                                   "color": C["text"]})
    cur, mx = find(row, "Cur"), find(row, "Max")
    cur.update({"anchoredPosition": [55, 0], "sizeDelta": [70, 40]})
    cur["components"][0].update({"alignment": 5, "color": C["accent"]})
    mx.update({"anchoredPosition": [155, 0], "sizeDelta": [70, 40]})
    mx["components"][0].update({"alignment": kit.MIDDLE_LEFT, "color": C["textDim"]})
    row["children"] = [k for k in row["children"] if k["name"] != "Slash"]
    row["children"].append(node("Slash", (20, 40), (105, 0), [text_comp("/", "small", "textDim")]))
    if refresh_x is not None:
        find(row, "BtnRefresh")["anchoredPosition"] = [refresh_x, 0]


def tasks():
    path = os.path.join(kit.HOME, "Task", "TaskUI.prefab")
    t = load(path)
    t["components"][0]["color"] = C["screen"]  # full screen: home is hidden
    for name in ("GuideList", "DailyList"):
        task_row(find(find(t, name), "Template"), ((380, 90), (-170, 0)), -420)
    task_row(find(t, "BPTaskRow"), ((240, 90), (-80, 0)))
    # The counts of the header, labelled.
    t["children"] = [k for k in t["children"] if not k["name"].endswith("Caption")]
    for name, caption, cap_x, x, align in (("DailyCount", "今日完成", -370, -215, 5),
                                           ("RefreshNum", "刷新次数", 170, 330, kit.MIDDLE_LEFT)):
        n = find(t, name)
        n["components"][0].update({"alignment": align, "color": C["accent"]})
        n.update({"anchoredPosition": [x, 740], "sizeDelta": [90, 70]})
        t["children"].append(node(name + "Caption", (200, 70), (cap_x, 740), [
            text_comp(caption, "body", "textDim", 5)]))
    total = find(t, "DailyTotal")
    total.update({"anchoredPosition": [-95, 740], "sizeDelta": [90, 70]})
    total["components"][0].update({"alignment": kit.MIDDLE_LEFT, "color": C["textDim"]})
    t["children"].append(node("DailySlashCaption", (30, 70), (-150, 740), [
        text_comp("/", "body", "textDim")]))
    # The guide tabs below the header; the week's activity as "cur/total" with its caption.
    find(t, "GuideTabs")["anchoredPosition"] = [0, 650]
    find(t, "RefreshTime")["anchoredPosition"] = [0, 580]
    for name, x, align in (("WeekCurr", -40, 5), ("WeekTotal", 75, kit.MIDDLE_LEFT)):
        n = find(t, name)
        n.update({"anchoredPosition": [x, 520], "sizeDelta": [100, 60]})
        n["components"][0].update({"alignment": align, "color": C["accent"]})
    t["children"].append(node("WeekCaption", (260, 60), (-230, 520), [
        text_comp("本周活跃", "body", "textDim", 5)]))
    t["children"].append(node("WeekSlashCaption", (30, 60), (18, 520), [
        text_comp("/", "body", "textDim")]))
    save(path, t)
    return path


def kit_font():
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"  # as the placeholder art's


def currency_icons():
    """The item icons of the two currencies are the home header's drawn glyphs (not name tiles),
    so a price reads as diamonds or gold at a glance."""
    from PIL import Image
    written = []
    for glyph, item_icon in (("icon_diamond", "icon_diamond"), ("icon_coin", "icon_gold")):
        src = os.path.join(ROOT, "content", "Art", "Icons", glyph + ".png")
        dst = os.path.join(ROOT, "content", "Atalas", "ItemIcon_L", item_icon + ".png")
        Image.open(src).convert("RGBA").resize((128, 128), Image.LANCZOS).save(dst, optimize=True)
        written.append(dst)
    return written


# ---- the king detail ------------------------------------------------------------------------------

def king_detail():
    """The king detail (HomeKingInfoUI.prefab): a framed panel over a dim, its title, the close
    button in the top corner, the king's figure with its name (the panel's interface figures, of
    which it shows its king's, as the card detail shows the card's lobby face; the king view it
    loads gets the king's picture too) and its skill under a caption."""
    written = []
    for folder, _, files in os.walk(os.path.join(ROOT, "content", "King")):
        for name in sorted(files):
            if not (name.startswith("kingInfo_") and name.endswith(".prefab")):
                continue
            art = name[len("kingInfo_"):-len(".prefab")]
            if not os.path.exists(os.path.join(ROOT, "content", "Art", "Kings", art + ".png")):
                continue
            path = os.path.join(folder, name)
            view = load(path)
            role = find(view, "Role")
            for c in role["components"]:
                if c.get("type") == "Platform.SpriteRenderer":
                    c["sprite"] = "Art/Kings/%s.png" % art
            save(path, view)
            written.append(path)
    path = os.path.join(kit.HOME, "Card", "HomeKingInfoUI.prefab")
    t = load(path)
    # The king view is drawn at the panel canvas's own order (not above it, as a card's view
    # is): the dim and the frame lie on a canvas one order below, so they never cover it.
    t["components"][0]["color"] = [0, 0, 0, 0]
    keep = {k["name"]: k for k in t["children"]}
    panel = kit.fill_parent(node("Backdrop", (0, 0), (0, 0), [
        {"type": "Platform.Canvas", "overrideSorting": True, "sortingOrder": 99},
        {"type": "Platform.Image", "color": C["dim"], "raycastTarget": False}], [
        node("Panel", (960, 1700), (0, 0), [
            {"type": "Platform.Image", "color": C["panel"], "raycastTarget": False},
            {"type": "Platform.Outline", "effectColor": C["panelEdge"],
             "effectDistance": [4, -4]}])]))
    close = keep["BtnClose"]
    close.update({"anchoredPosition": [350, 770], "sizeDelta": [220, kit.STYLE["buttonHeight"]]})
    find(close, "Label")["sizeDelta"] = [220, kit.STYLE["buttonHeight"]]
    for c in close["components"]:
        if c.get("type") == "Platform.Image":
            c["color"] = C[kit.STYLE["buttonKinds"]["secondary"]]
    # The shown king's figure and name: one per king with a picture, the panel shows its king's.
    kings = [(k, art, name) for k, art, name in king_rows(covers=True)
             if os.path.exists(os.path.join(ROOT, "content", "Art", "Kings", art + ".png"))]
    figures = node("Figures", (600, 900), (0, 130), [
        {"type": "Lobby.ShowDeckKing", "$id": 6201,
         "KingObjs": [{"KingObj": {"$ref": 6210 + i}, "KingID": k} for i, (k, _, _) in
                      enumerate(kings)]}], [
        node("King%d" % k, (600, 900), comps=[], children=[
            node("Art", (520, 780), (0, 50), [
                {"type": "Platform.Image", "color": [1, 1, 1, 1], "raycastTarget": False,
                 "preserveAspect": True},
                {"type": "Framework.UI.ImageReplace", "SpriteName": "Art/Kings/" + art}]),
            node("Name", (600, 70), (0, -400), [text_comp(name, "heading", "accent")])],
            active=False, **{"$id": 6210 + i}) for i, (k, art, name) in enumerate(kings)])
    for c in t["components"]:
        if c.get("type") == "Home.HomeKingInfoUI":
            c["kingFigures"] = {"$ref": 6201}
    desc = keep["SkillDesc"]
    desc.update({"anchoredPosition": [0, -620], "sizeDelta": [840, 170]})
    desc["components"][0].update({"fontSize": SIZE["body"], "color": C["text"]})
    t["children"] = [
        panel, figures, keep["RoleAttach"],
        node("Title", (600, 90), (0, 770), [text_comp("君主详情", "title", "accent")]),
        node("SkillBox", (880, 260), (0, -590), [
            {"type": "Platform.Image", "color": C["section"], "raycastTarget": False}]),
        node("SkillTitle", (840, 50), (0, -490), [
            text_comp("君主技能", "small", "accent", kit.MIDDLE_LEFT)]),
        desc, close]
    save(path, t)
    return written + [path]


# ---- item icons -----------------------------------------------------------------------------------

def _chest(d, body, band):
    d.rounded_rectangle([70, 200, 442, 440], 30, fill=body, outline=(40, 25, 15, 255), width=12)
    d.pieslice([70, 90, 442, 330], 180, 360, fill=body, outline=(40, 25, 15, 255), width=12)
    d.rectangle([82, 204, 430, 236], fill=band)
    for x in (130, 366):
        d.rectangle([x - 18, 110, x + 18, 436], fill=band)
    d.rounded_rectangle([226, 196, 286, 276], 10, fill=(250, 225, 120, 255),
                        outline=(40, 25, 15, 255), width=8)


def _star(d, cx, cy, r, fill):
    import math
    pts = [(cx + (r if i % 2 == 0 else r * 0.45) * math.sin(math.pi * i / 5),
            cy - (r if i % 2 == 0 else r * 0.45) * math.cos(math.pi * i / 5)) for i in range(10)]
    d.polygon(pts, fill=fill, outline=(90, 50, 10, 255))


def _diamond(d, cx, cy, r):
    d.polygon([(cx, cy - r), (cx + r * 0.8, cy - r * 0.3), (cx, cy + r), (cx - r * 0.8, cy - r * 0.3)],
              fill=(90, 200, 250, 255), outline=(30, 90, 160, 255))
    d.polygon([(cx, cy - r), (cx + r * 0.3, cy - r * 0.3), (cx, cy + r * 0.2),
               (cx - r * 0.3, cy - r * 0.3)], fill=(200, 240, 255, 255))


def _gift(d, box, ribbon):
    d.rounded_rectangle([96, 210, 416, 440], 18, fill=box, outline=(60, 20, 20, 255), width=10)
    d.rounded_rectangle([76, 150, 436, 230], 16, fill=box, outline=(60, 20, 20, 255), width=10)
    d.rectangle([226, 150, 286, 440], fill=ribbon)
    d.ellipse([150, 70, 250, 160], outline=ribbon, width=26)
    d.ellipse([262, 70, 362, 160], outline=ribbon, width=26)


def item_icon_art():
    """The item icons that were name tiles (content/Atalas/ItemIcon_L), and the shop's charge
    offers (content/Atalas/Home/Shop), drawn as pictures of the thing: chests, a gift, a star, a
    crystal, a coin, a name card, the head and frame of the profile, the king's sign board and
    piles of diamonds, so a cell reads without its name."""
    from PIL import Image, ImageDraw
    atlas = os.path.join(ROOT, "content", "Atalas")
    big = 512

    def canvas():
        img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
        return img, ImageDraw.Draw(img)

    def picture(rel, box=(56, 56, 456, 456)):
        src = Image.open(os.path.join(ROOT, "content", rel)).convert("RGBA")
        img, _ = canvas()
        w, h = box[2] - box[0], box[3] - box[1]
        k = min(w / src.width, h / src.height)  # fit the box, larger or smaller
        src = src.resize((max(1, round(src.width * k)), max(1, round(src.height * k))),
                         Image.LANCZOS)
        img.alpha_composite(src, (box[0] + (w - src.width) // 2, box[1] + (h - src.height) // 2))
        return img

    drawn = {}
    for name, body, band in (("box_wood", (150, 95, 50, 255), (95, 60, 30, 255)),
                             ("box_silver", (175, 185, 200, 255), (110, 120, 140, 255)),
                             ("box_gold", (240, 190, 60, 255), (185, 120, 30, 255))):
        img, d = canvas()
        _chest(d, body, band)
        drawn[name] = img
    img, d = canvas()
    d.ellipse([48, 48, 464, 464], fill=(250, 150, 40, 255), outline=(255, 225, 150, 255), width=16)
    _star(d, 256, 266, 170, (255, 235, 120, 255))
    drawn["icon_activity_point"] = img
    img, d = canvas()
    d.polygon([(256, 40), (380, 170), (330, 460), (182, 460), (132, 170)],
              fill=(160, 80, 230, 255), outline=(235, 200, 255, 255))
    d.polygon([(256, 40), (300, 170), (256, 460), (212, 170)], fill=(205, 150, 250, 255))
    d.line([(132, 170), (380, 170)], fill=(235, 200, 255, 255), width=10)
    drawn["icon_essence"] = img
    img, d = canvas()
    _gift(d, (215, 50, 60, 255), (250, 210, 80, 255))
    drawn["icon_gift_box"] = img
    img, d = canvas()
    d.ellipse([56, 56, 456, 456], fill=(60, 170, 90, 255), outline=(200, 240, 170, 255), width=18)
    for dx, dy in ((0, -70), (70, 0), (0, 70), (-70, 0)):
        d.ellipse([256 + dx - 62, 246 + dy - 62, 256 + dx + 62, 246 + dy + 62],
                  fill=(170, 235, 140, 255))
    d.line([(256, 260), (300, 400)], fill=(170, 235, 140, 255), width=22)
    drawn["icon_lucky"] = img
    img, d = canvas()
    d.rounded_rectangle([70, 130, 442, 390], 26, fill=(245, 235, 210, 255),
                        outline=(140, 110, 70, 255), width=12)
    for y in (210, 270, 330):
        d.line([(120, y), (320, y)], fill=(150, 130, 110, 255), width=12)
    d.polygon([(340, 350), (460, 90), (490, 110), (372, 372)], fill=(60, 120, 220, 255),
              outline=(20, 40, 90, 255))
    d.polygon([(340, 350), (372, 372), (336, 396)], fill=(30, 30, 40, 255))
    drawn["icon_rename"] = img
    for head, colour in (("head_default", (70, 95, 150, 255)), ("head_ember", (200, 75, 40, 255))):
        img, d = canvas()  # a face on a disc of the head's colour
        d.ellipse([40, 40, 472, 472], fill=colour, outline=(240, 210, 140, 255), width=14)
        d.ellipse([176, 110, 336, 270], fill=(235, 220, 200, 255))
        d.chord([96, 280, 416, 600], 180, 360, fill=(235, 220, 200, 255))
        drawn[head] = img
    for frame, colour in (("frame_gold", (240, 180, 40, 255)), ("frame_wood", (150, 95, 50, 255))):
        img = picture("Atalas/RoleHeadIcon/head_default.png", (136, 136, 376, 376))
        d = ImageDraw.Draw(img)
        d.ellipse([70, 70, 442, 442], outline=colour, width=48)
        for a in range(0, 360, 45):
            import math
            x, y = 256 + 186 * math.cos(math.radians(a)), 256 + 186 * math.sin(math.radians(a))
            d.ellipse([x - 20, y - 20, x + 20, y + 20], fill=(255, 240, 190, 255))
        drawn[frame] = img
    for board, cover in (("board_hearth", "cover_hearth_ember"), ("board_singer", "cover_singer_tide")):
        img = picture("Art/Kings/%s.png" % cover, (150, 86, 362, 404))
        d = ImageDraw.Draw(img)
        d.rounded_rectangle([120, 60, 392, 430], 18, outline=(150, 95, 50, 255), width=26)
        d.line([(256, 0), (256, 60)], fill=(110, 80, 50, 255), width=14)
        drawn[board] = img
    written = []
    for name, img in drawn.items():
        path = os.path.join(atlas, "ItemIcon_L", name + ".png")
        img.resize((128, 128), Image.LANCZOS).save(path, optimize=True)
        written.append(path)
    # The charge offers: more diamonds for a larger offer; the new player's gift box.
    for name, count in (("charge_diamond_s", 1), ("charge_diamond_m", 3), ("charge_diamond_l", 6)):
        img, d = canvas()
        d.rounded_rectangle([20, 20, 492, 492], 40, fill=(40, 60, 110, 255),
                            outline=(120, 180, 240, 255), width=12)
        spots = [(256, 256)] if count == 1 else [(170, 300), (342, 300), (256, 170)][:count] \
            if count == 3 else [(150, 340), (256, 340), (362, 340), (203, 230), (309, 230),
                                (256, 120)]
        r = 170 if count == 1 else 110 if count == 3 else 80
        for x, y in spots:
            _diamond(d, x, y, r)
        written.append(os.path.join(atlas, "Home", "Shop", name + ".png"))
        img.resize((200, 200), Image.LANCZOS).save(written[-1], optimize=True)
    img, d = canvas()
    d.rounded_rectangle([20, 20, 492, 492], 40, fill=(110, 40, 60, 255),
                        outline=(250, 200, 120, 255), width=12)
    _gift(d, (215, 50, 60, 255), (250, 210, 80, 255))
    _diamond(d, 400, 400, 70)
    written.append(os.path.join(atlas, "Home", "Shop", "charge_gift_new.png"))
    img.resize((200, 200), Image.LANCZOS).save(written[-1], optimize=True)
    return written


def main():
    faces = card_faces() + currency_icons() + pack_art() + card_back() + item_icon_art()
    screens = [card_bag(), card_detail(), king_detail(), shop(), buy_dialog(), pack_screen(),
               pack_reveal(),
               season_pass(), tasks()] + tips()
    print("lobby cards: %d card faces, %d screens" % (len(faces), len(screens)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
