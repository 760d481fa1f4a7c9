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
  with the stars of the current and the next level and its button bound to IsCardLevelUpValid;
- the season pass, the tasks and the activity windows (BattlePassUI, TaskUI, ActivityUI): their
  lists in scrolled views, every award, state and count labelled, claim buttons of full size.

Run from the repository root:  scripts/make-lobby-cards.py   (re-running gives the same files;
it ends as make-lobby-screens.py does, with every shipped template on the kit's texts and buttons)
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
# Detail views (the pooled card and king views, 1 unit = 100 art pixels at the views' own scale of
# 3) are placed under a panel's attach point, whose scale gives design pixels per view unit: the
# card view's 5.7 units and the king view's 18 fill the height of the face or figure they lie on.
CARD_VIEW_HEIGHT = 1.9 * 3
KING_VIEW_HEIGHT = 6.0 * 3


def attach_view(attach, at, height, view_height):
    attach["position"] = [at[0], at[1], 0]
    attach["scale"] = [round(height / view_height, 2)] * 2 + [1]
DIGITS = ["Art/Battle/digit_%d.png" % i for i in range(10)] + ["Art/Battle/digit_minus.png"]


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save(path, template):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(template, f, ensure_ascii=False, indent=1)
        f.write("\n")


find = kit.find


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
    # Four bars in the quality's colour around the art and a gem at the top: drawn after the
    # art, so the art never covers the frame.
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
    # The view finds its parts by name: "Role" (the art, dimmed when not owned), "numbers"
    # (power, cost), "Name", "Quality". The frame is drawn over the art but under the cost and
    # power badges, which sit on its corners (drawn under it, they showed a grey bar across).
    return {"name": "ui_" + art, "rect": True, "sizeDelta": list(FACE), "components": [
        {"type": "Battle.CardPreviewUI"}, {"type": "Battle.EntityUserData"},
        {"type": "Platform.Canvas"}] + sprite("", (0.1, 0.09, 0.12, 1)), "children": [
        node("Role", (FACE[0] - 14, FACE[1] - 14), comps=sprite("Art/Cards/Battle/%s.png" % art)),
        frame(quality),
        node("numbers", FACE, children=[
            number("power", (FACE[0] / 2 - 26, -FACE[1] / 2 + 26), "Art/Battle/number_bg_power.png",
                   10),
            number("cost", (-FACE[0] / 2 + 26, FACE[1] / 2 - 26), "Art/Battle/number_bg_cost.png",
                   11)]),
        node("Name", (FACE[0] - 20, 40), (0, -FACE[1] / 2 + 66), [
            text_comp("", "small", "text") | {"fontSize": 26}])]}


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
            kit.tick_mark(h - 24, graphic_id)])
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


# ---- red points ------------------------------------------------------------------------------------

red_point = kit.red_point


# ---- the card bag ---------------------------------------------------------------------------------

def filter_switch(t, flt):
    """The grouping choices stay folded until asked for: 筛选 opens them (the model's
    FilterOpen), 收起 beside them folds them again."""
    M, V = "Lobby.CardBagModel/", "Lobby.CardBagView/"
    folded = lambda inverse: [{"type": "Framework.UI.SceneObjectActive"},
                              bind("Framework.UI.SceneObjectActive/%s : Boolean" % (
                                  "IsDeActive" if inverse else "IsActive"),
                                  M + "FilterOpen : Boolean")]
    for k in flt["children"]:
        if k["name"] in ("RaceToggle", "ClassToggle", "ShowNoHave"):
            k["components"] = [c for c in k["components"]
                               if c.get("type") != "Framework.UI.SceneObjectActive" and
                               "FilterOpen" not in json.dumps(c)]
            k["components"] += folded(False)

    def switch(name, label, pos, method, g, ev, inverse):
        return node(name, (200, 80), pos, [
            {"type": "Platform.Image", "color": C["secondary"], "$id": g},
            {"type": kit.BUTTON, "targetGraphic": {"$ref": g}},
            {"type": "Framework.Core.EventBinding", "$id": ev,
             "ViewEvent": kit.BUTTON + "/onClick", "ViewModelMethod": V + method}] + folded(inverse),
            [kit.fill_parent(node("Label", (0, 0), comps=[
                text_comp(label, "button", "buttonText")]))])
    flt["children"] = [k for k in flt["children"]
                       if k["name"] not in ("OpenFilterBtn", "CloseFilterBtn")] + [
        switch("OpenFilterBtn", "筛选", (-260, 0), "OnOpenFilterBtn_Click", 5041, 5042, True),
        switch("CloseFilterBtn", "收起", (460, 0), "OnCloseFilterBtn_Click", 5043, 5044, False)]
    for c in t["components"]:
        if c.get("type") == "Framework.Core.ViewControllerContainer":
            refs = [r for r in c["EventBindings"] if r["$ref"] not in (5042, 5044)]
            c["EventBindings"] = refs + [{"$ref": 5042}, {"$ref": 5044}]


def card_bag():
    path = os.path.join(kit.HOME, "Card", "CardBagUI.prefab")
    t = load(path)
    tabs = find(t, "Tabs")
    group_of(tabs, 5001)
    show_state(find(tabs, "CardTab"), 5002, 5001)
    show_state(find(tabs, "KingTab"), 5003, 5001)
    red_point(find(tabs, "CardTab"), "HomeMain/Book/CardTab", 5050)
    red_point(find(tabs, "KingTab"), "HomeMain/Book/KingTab", 5051)
    flt = find(t, "Filter")
    group_of(flt, 5004)
    for c in flt["components"]:
        if c.get("type") == "Platform.ToggleGroup":
            c["allowSwitchOff"] = True
    show_state(find(flt, "RaceToggle"), 5005, 5004)
    show_state(find(flt, "ClassToggle"), 5006, 5004)
    show_state(find(flt, "ShowNoHave"), 5007, tick=True)
    filter_switch(t, flt)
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
    find(deck, "Name")["components"][0]["fontSize"] = SIZE["body"]
    deck_detail(t)
    bag_frame(t)
    # The cells carry the face; their own block stays dark under it. The face lies on the cell's
    # first child, so that the mark of an unowned card is drawn over it.
    for name in ("CardCell",):
        cell = find(t, name)
        cell["components"][0]["color"] = C["field"]
        cell["children"] = [
            kit.fill_parent(node("Face", (0, 0), [])) | {"$id": CELL_FACE},
            not_owned_mark(None, (150, 46), (0, -20), "ListTemplate@Lobby.CardInfoItem/IsHave : Boolean")]
        for c in cell["components"]:
            if c.get("type") == "Lobby.CreatUICard":
                c["mCardParent"] = {"$ref": CELL_FACE}
        card_cell_points(cell)
    group_rows(t)
    empty_decks(t)
    king_tab(t)
    save(path, t)
    return path


CELL_FACE, EMPTY_DECKS, EMPTY_DECK_CARDS = 5062, 5063, 5064


def group_rows(t):
    """A card group is as tall as its rows: its title over its cards' grid (four a row), laid
    out by the group, so a group of many cards pushes the next group down instead of running
    into its title."""
    group = find(t, "GroupTemplate")
    group["components"] = [
        {"type": "Platform.VerticalLayoutGroup", "spacing": 8, "childControlWidth": False,
         "childControlHeight": True, "childForceExpandWidth": False,
         "childForceExpandHeight": False, "padding": {"bottom": 16}}]
    title = find(group, "Title")
    title["components"] = [c for c in title["components"]
                           if c.get("type") != "Platform.LayoutElement"]
    title["components"].append({"type": "Platform.LayoutElement", "preferredHeight": 60})
    cards = find(group, "Cards")
    for c in cards["components"]:
        if c.get("type") == "Platform.GridLayoutGroup":
            c.update({"constraint": 1, "constraintCount": 4})


def empty_decks(t):
    """The deck list without a deck and an opened deck without a card each say so."""
    for name, node_id, line, hint in (
            ("DeckList", EMPTY_DECKS, "还没有卡组", "点上方「新建卡组」"),
            ("LibraryList", EMPTY_DECK_CARDS, "卡组里还没有卡牌", "点左侧的卡牌加入")):
        lst = find(t, name)
        lst["children"] = [k for k in lst["children"] if k["name"] != "Empty"]
        lst["children"].append(dict(node("Empty", (300, 140), (0, 460), [
            {"type": "Platform.LayoutElement", "ignoreLayout": True}], [
            node("Line", (300, 60), (0, 30), [text_comp(line, "body", "textDim")]),
            node("Hint", (300, 50), (0, -30), [text_comp(hint, "small", "textDim")])],
            active=False), **{"$id": node_id}))
        for c in lst["components"]:
            if c.get("type") == "Lobby.CellList":
                c["EmptyHint"] = {"$ref": node_id}


def card_cell_points(cell):
    """A card cell's red points, drawn over its face and its 未拥有 plate: the card's series can be
    upgraded, or is newly obtained (both leaves joined with the series id)."""
    I = "ListTemplate@Lobby.CardInfoItem/"
    cell["children"] += [
        kit.cell_red_point("UpgradePoint", "HomeMain/Book/CardTab/CardListFunction",
                           I + "CardSeriesID : Int32", 5055),
        kit.cell_red_point("NewPoint", "HomeMain/Book/CardTab/CardListNew",
                           I + "CardSeriesID : Int32", 5056)]


def bag_frame(t):
    """The card bag's frame and title: a framed panel behind the screen (the first child of the
    first drawn group, as the card list's place in the tree is fixed), the header's buttons and
    the lists moved in from the screen's edges to inside the frame."""
    tabs = find(t, "Tabs")
    tabs["children"] = [k for k in tabs["children"] if k["name"] != "Frame"]
    ty = tabs["anchoredPosition"][1]
    tabs["children"].insert(0, node("Frame", (1040, 1880), (0, -ty), [
        {"type": "Platform.Image", "color": C["panel"], "raycastTarget": False},
        {"type": "Platform.Outline", "effectColor": C["panelEdge"], "effectDistance": [4, -4]}]))
    header = find(t, "Header")
    header["children"] = [k for k in header["children"] if k["name"] != "Title"]
    for name, x in (("BtnBack", -CORNER_X - 10), ("BtnAddDeck", 170), ("BtnClose", CORNER_X + 10)):
        b = find(header, name)
        b.update({"anchoredPosition": [x, 0], "sizeDelta": [200, kit.STYLE["buttonHeight"]]})
        find(b, "Label")["sizeDelta"] = [200, kit.STYLE["buttonHeight"]]
    header["children"].append(node("Title", (340, 90), (-110, 0), [
        text_comp("卡牌收藏", "title", "accent")]))
    for name, x, w in (("CardList", -155, 720), ("Filter", -155, 720), ("KingList", -155, 720),
                       ("DeckList", 360, 300), ("LibraryList", 360, 300), ("DeckName", 360, 300)):
        n = find(t, name)
        n["anchoredPosition"] = [x, n["anchoredPosition"][1]]
        n["sizeDelta"] = [w, n["sizeDelta"][1]]


def deck_detail(t):
    """The opened deck: its name over its cards (an input field while the name is edited), and
    its cards in two columns of faces scaled to the list's cells (full-size faces overflowed the
    cells: they overlapped and the right column left the screen)."""
    B = "Lobby.CardBagModel/"
    lib = find(t, "LibraryList")
    grid = next(c for c in lib["components"] if c.get("type") == "Platform.GridLayoutGroup")
    grid.update({"cellSize": [140, 198], "spacing": [8, 2]})  # six rows fill the list
    scale = 140 / FACE[0]
    find(lib, "Template")["scale"] = [scale, scale, 1]
    body = find(t, "Body")
    body["children"] = [k for k in body["children"] if k["name"] != "DeckName"]
    name = bind(kit.TEXT + "/text : String", B + "CurrBookSelectDeckName : String")
    shown, field_text = 5301, 5302
    body["children"].append(node("DeckName", (300, 80), (390, 600), kit.shown_when(
        B + "IsOpenDeckDetail : Boolean"), [
        node("Label", (300, 80), comps=[text_comp("", "body", "accent"), name] +
             kit.shown_when(B + "DeckEditActive : Boolean", inverse=True)),
        node("NameField", (300, 80), comps=[
            {"type": "Platform.Image", "color": C["field"], "$id": shown},
            {"type": "Platform.InputField", "textComponent": {"$ref": field_text},
             "characterLimit": 12},
            {"type": "Framework.Core.MemberBindingTwoWay",
             "ViewPath": "Platform.InputField/text : String",
             "ViewModelPath": B + "CurrBookSelectDeckName : String",
             "EventPath": "Platform.InputField/onValueChanged"}] +
            kit.shown_when(B + "DeckEditActive : Boolean"), children=[
            node("Text", (280, 80), comps=[
                text_comp("", "body", "text", kit.MIDDLE_LEFT) | {"$id": field_text}])])]))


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


def func_tabs(t, pop):
    """The function sheet's two tabs over its top: 信息 (the card's level now, or its top level)
    and 升级 (the level-up page, where the sheet opens); each tab tells the card panel's view
    controller when it is picked, and the sheet shows the picked page."""
    M, V = "Lobby.CardInfoModel/", "Lobby.CardInfoView/"
    group = 5014
    tabs = []
    for i, (name, label, method, state) in enumerate((
            ("TabInfo", "信息", "OnCardFuncInfoToggle_ValueChanged", "IsShowCardFunc_Info"),
            ("TabLvUp", "升级", "OnCardFuncLvUpToggle_ValueChanged", "CardLevelUpToggleIsOn"))):
        g, sel, ev = 5015 + 3 * i, 5016 + 3 * i, 5017 + 3 * i
        tabs.append(node(name, (300, 80), (-160 + 320 * i, 0), [
            {"type": "Platform.Image", "color": C["field"], "$id": g},
            {"type": "Platform.Toggle", "isOn": i == 1, "targetGraphic": {"$ref": g},
             "graphic": {"$ref": sel}, "group": {"$ref": group}},
            {"type": "Framework.Core.EventBinding", "$id": ev,
             "ViewEvent": "Platform.Toggle/onValueChanged", "ViewModelMethod": V + method},
            bind("Platform.Toggle/isOn : Boolean", M + state + " : Boolean")], [
            node("Selected", (300, 80), comps=[{"type": "Platform.Image", "color": C["primary"],
                                                "raycastTarget": False, "$id": sel}]),
            node("Label", (300, 80), comps=[text_comp(label, "body", "buttonText")])]))
    bar = node("FuncTabs", (660, 90), (0, 350), [
        {"type": "Platform.ToggleGroup", "allowSwitchOff": False, "$id": group}], tabs)
    info = node("Info", (1000, 820), (0, 0), [
        {"type": "Framework.UI.SceneObjectActive"},
        bind("Framework.UI.SceneObjectActive/IsActive : Boolean",
             M + "IsShowCardFunc_Info : Boolean")], [
        node("NowLabel", (200, 70), (-360, 230), [
            text_comp("当前等级", "body", "textDim", kit.MIDDLE_LEFT)]),
        stars("NowStars", M + "CurrentCardLevel : Object", (-40, 230), 5021),
        node("MaxNote", (900, 60), (0, 140), [
            text_comp("已达最高等级", "body", "accent"),
            {"type": "Framework.UI.SceneObjectActive"},
            bind("Framework.UI.SceneObjectActive/IsActive : Boolean",
                 M + "IsShowCardLevelMax : Boolean")]),
        node("Hint", (900, 60), (0, 60), [
            text_comp("切换到“升级”查看升级所需", "small", "textDim")])])
    pop["children"] = [k for k in pop["children"] if k["name"] not in ("FuncTabs", "Info")] + [
        info, bar]
    for c in t["components"]:
        if c.get("type") == "Framework.Core.ViewControllerContainer":
            refs = [r for r in c["EventBindings"] if r["$ref"] not in (5017, 5020)]
            c["EventBindings"] = refs + [{"$ref": 5017}, {"$ref": 5020}]
# The x of a top-corner button 200 wide inside a panel 1000 wide (its frame 20 away).
CORNER_X = 380


# The card panels' link button and not-owned mark, referenced by their panel components.
LINK_BUTTON, NOT_OWNED_MARK = 5060, 5061


def not_owned_mark(node_id, size, pos, shown_model=None):
    """The "未拥有" plate of a card the player does not own (hidden until shown: by the panel,
    or while `shown_model` is false in a list cell)."""
    comps = kit.image("flag", raycast=False)
    if shown_model:
        comps += [{"type": "Framework.UI.SceneObjectActive"},
                  lt(bind("Framework.UI.SceneObjectActive/IsDeActive : Boolean", shown_model))]
    n = node("NotOwned", size, pos, comps, [kit.fill_parent(node("Label", (0, 0), comps=[
        text_comp("未拥有", "small", "buttonText")]))], active=shown_model is not None)
    return dict(n, **{"$id": node_id}) if node_id else n


def card_detail():
    path = os.path.join(kit.HOME, "Card", "HomeCardInfoUI.prefab")
    t = load(path)
    keep = [k for k in t["children"] if k["name"] not in ("CardFace", "Panel")]
    # The card's face, large: follows the shown card, so an upgrade shows the new card at once.
    # The lobby face follows the shown card (an upgrade shows the new card at once) but is not
    # drawn: the card's detail view lies over it, as large.
    face = node("CardFace", FACE, (0, 420), [
        {"type": "Lobby.CreatUICard"},
        bind("Lobby.CreatUICard/CardID : Int32", M + "ShowCardID : Int32"),
        {"type": "Platform.CanvasGroup", "alpha": 0, "blocksRaycasts": False}],
        scale=[2.6, 2.6, 1])
    panel = node("Panel", (1000, 1860), comps=[
        {"type": "Platform.Image", "color": C["panel"], "raycastTarget": False},
        {"type": "Platform.Outline", "effectColor": C["panelEdge"], "effectDistance": [4, -4]}],
        children=[node("Title", (500, 90), (0, 860), [
            text_comp("卡牌详情", "title", "accent")])])
    t["children"] = [panel] + keep[:1] + [face] + keep[1:]
    # The card's detail view lies over its lobby face, as large.
    attach_view(find(t, "RoleAttach"), (0, 420), FACE[1] * 2.6, CARD_VIEW_HEIGHT)
    for name in ("BtnBack", "BtnClose"):  # in the panel's top corners, inside its frame
        b = find(t, name)
        b.update({"anchoredPosition": [-CORNER_X if name == "BtnBack" else CORNER_X, 860],
                  "sizeDelta": [200, kit.STYLE["buttonHeight"]]})
        find(b, "Label")["sizeDelta"] = [200, kit.STYLE["buttonHeight"]]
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
    # The link shows only for a card that has a linked card (the panel shows and hides it), and
    # an unowned card is marked so under its black face.
    link["$id"] = LINK_BUTTON
    t["children"] = [k for k in t["children"] if k["name"] != "NotOwned"]
    t["children"].append(not_owned_mark(NOT_OWNED_MARK, (240, 70), (0, 50)))
    for c in t["components"]:
        if c.get("type") == "Lobby.HomeCardInfoUI":
            c.update({"linkBtn": {"$ref": LINK_BUTTON}, "notOwnedMark": {"$ref": NOT_OWNED_MARK}})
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
        if c.get("type") in kit.BUTTONS:
            c.setdefault("colors", {"normalColor": [1, 1, 1, 1], "highlightedColor": [1, 1, 1, 1],
                                    "pressedColor": [0.8, 0.8, 0.8, 1],
                                    "selectedColor": [1, 1, 1, 1],
                                    "disabledColor": C["disabled"], "colorMultiplier": 1,
                                    "fadeDuration": 0})
    find(btn, "Label")["components"][0]["text"] = "升级卡牌"
    maxed = old["Max"]
    maxed["anchoredPosition"] = [0, -110]
    lvup["children"] = [
        node("NowLabel", (200, 70), (-360, 250), [
            text_comp("当前", "body", "textDim", kit.MIDDLE_LEFT)]),
        stars("NowStars", M + "CurrentCardLevel : Object", (-40, 250), 5011),
        node("NextLabel", (200, 70), (-360, 170), [
            text_comp("升级后", "body", "textDim", kit.MIDDLE_LEFT)]),
        stars("NextStars", M + "NextCardLevel : Object", (-40, 170), 5012),
        desc2,
        node("CostLabel", (220, 50), (-340, -10), [
            text_comp("升级消耗", "small", "textDim", kit.MIDDLE_LEFT)]),
        labelled("OwnCount", "可用本卡", M + "CurrConsumeCardCount : Int32", (-355, -80), 270),
        cost_list(5013), maxed, btn]
    func_tabs(t, pop)
    # The shown card's upgrade points: on the function button and on the level-up tab.
    function = "HomeMain/Book/CardTab/CardListFunction/CardInfoFunction"
    red_point(find(t, "BtnFunc"), function, 5052, M + "ShowCardID : Int32")
    red_point(find(pop, "TabLvUp"), function + "/FuncitionTabLvUp", 5053, M + "ShowCardID : Int32")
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


def goods_cell(cell, point_id):
    """A goods cell: its picture (the item's icon, or the card's face), its name, the price with
    the currency's icon, the buy button and the sold-out mark over it; a free good's red point
    (node `point_id`) while it is not sold out."""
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
        if c.get("type") in kit.TEXTS:
            c.update({"fontSize": SIZE["body"], "color": C["text"]})
    # A text and an image cannot share a node: the mark's text goes on a child.
    texts = [c for c in sold["components"] if c.get("type") in kit.TEXTS]
    sold["components"] = [c for c in sold["components"] if c.get("type") not in kit.TEXTS]
    sold["children"] = [node("Label", (230, 60), comps=texts)]
    buy.update({"anchoredPosition": [0, -87], "sizeDelta": [200, 96]})
    find(buy, "Label")["sizeDelta"] = [200, 96]
    find(buy, "Label")["components"][0]["fontSize"] = SIZE["small"]
    # A price in items shows the currency's icon; a real-money price its yuan sign.
    currency = icon("Currency", (40, 40), (-70, -12), G + "ConsumeIcon : Int32")
    currency["components"] += [{"type": "Framework.UI.SceneObjectActive"}, lt(bind(
        "Framework.UI.SceneObjectActive/IsDeActive : Boolean", G + "ConsumeIsCharge : Boolean"))]
    cell["children"] = [
        icon("Icon", (80, 80), (0, 50), G + "ItemIconImage : Int32", shown=G + "IsItem : Boolean"),
        node("Card", FACE, (0, 50), [
            {"type": "Framework.UI.SceneObjectActive"},
            lt(bind("Framework.UI.SceneObjectActive/IsActive : Boolean", G + "IsCard : Boolean")),
            {"type": "Lobby.CreatUICard"},
            lt(bind("Lobby.CreatUICard/CardID : Int32", G + "CardID : Int32"))],
            scale=[0.34, 0.34, 1]),
        name,
        currency,
        node("Yuan", (40, 40), (-70, -12), [
            text_comp("¥", "small", "accent"), {"type": "Framework.UI.SceneObjectActive"},
            lt(bind("Framework.UI.SceneObjectActive/IsActive : Boolean",
                    G + "ConsumeIsCharge : Boolean"))]),
        price, buy, sold,
        kit.cell_red_point("RedPoint", "HomeMain/Shop/GoodsFree", G + "GoodID : Int32", point_id)]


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
        goods_cell(find(find(sec, "Templates"), "Goods"), 5060 + i)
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
    # Real-money goods: the prices in yuan, and no balance of a currency item.
    charge = B + "ConsumeIsCharge : Boolean"
    t["children"] = [k for k in t["children"] if k["name"] not in ("UnitYuan", "TotalYuan")]
    for name, y in (("UnitYuan", 150), ("TotalYuan", -80)):
        t["children"].append(node(name, (50, 60), (-70, y), [
            text_comp("¥", "body", "accent")] + kit.shown_when(charge)))
    for name in ("UnitIcon", "TotalIcon", "OwnedLabel", "OwnedIcon", "Owned"):
        n = find(t, name)
        n["components"] = [c for c in n["components"] if c.get("type") !=
                           "Framework.UI.SceneObjectActive" and "IsDeActive" not in
                           c.get("ViewPath", "")] + kit.shown_when(charge, inverse=True)
    for name, kind in (("BtnCancel", "secondary"), ("BtnConfirm", "primary")):
        for c in find(t, name)["components"]:
            if c.get("type") == "Platform.Image":
                c["color"] = C[kind]
    save(path, t)
    return path


def shop_card_info():
    """The shop's card preview: a framed panel with its title, the card's face (not its id), the
    owned count labelled, the price with its currency's icon over the buy button, and back and
    close inside the frame."""
    path = os.path.join(kit.HOME, "Shop", "ShopCardInfoUI.prefab")
    t = load(path)
    S = "Lobby.ShopCardInfoModel/"
    drop = ("Frame", "Title", "CardFace", "ShowCardID", "HaveNum")
    t["children"] = [k for k in t["children"] if k["name"] not in drop]
    t["children"][0:0] = [node("Frame", (1000, 1860), comps=[
        {"type": "Platform.Image", "color": C["panel"], "raycastTarget": False},
        {"type": "Platform.Outline", "effectColor": C["panelEdge"], "effectDistance": [4, -4]}],
        children=[node("Title", (500, 90), (0, 860), [text_comp("卡牌预览", "title", "accent")])])]
    t["children"] += [
        node("CardFace", FACE, (0, 380), [
            {"type": "Lobby.CreatUICard"},
            bind("Lobby.CreatUICard/CardID : Int32", S + "ShowCardID : Int32")],
            scale=[2.4, 2.4, 1]),
        labelled("HaveNum", "持有", S + "HaveNum : Int32", (0, -200), 360)]
    for name in ("BtnBack", "BtnClose"):
        b = find(t, name)
        b.update({"anchoredPosition": [-CORNER_X if name == "BtnBack" else CORNER_X, 860],
                  "sizeDelta": [200, kit.STYLE["buttonHeight"]]})
        find(b, "Label")["sizeDelta"] = [200, kit.STYLE["buttonHeight"]]
    find(t, "BtnLink")["$id"] = LINK_BUTTON
    for c in t["components"]:
        if c.get("type") == "Lobby.ShopCardInfoUI":
            c["linkBtn"] = {"$ref": LINK_BUTTON}
    find(t, "SkillDesc")["anchoredPosition"] = [0, -100]
    desc = find(t, "SkillDesc")["components"][0]
    desc.update({"fontSize": SIZE["body"], "color": C["text"]})
    root = find(t, "BuyRoot")
    root["children"] = [k for k in root["children"] if k["name"] not in ("PriceLabel",
                                                                      "PriceIcon")]
    price = find(root, "UnitPrice")
    price.update({"anchoredPosition": [60, 70], "sizeDelta": [200, 60]})
    price["components"][0].update({"alignment": kit.MIDDLE_LEFT, "color": C["accent"],
                                   "fontSize": SIZE["body"]})
    root["children"] += [
        node("PriceLabel", (140, 60), (-190, 70), [text_comp("价格", "body", "textDim", 5)]),
        icon("PriceIcon", (50, 50), (-70, 70), S + "CurrencyImage : Int32",
             list_template=False)]
    save(path, t)
    return path


def item_info():
    """The item window: a dim over the window behind, a framed panel with its title and a close
    button in its top corner beside the item, its name, text and the answer button."""
    path = os.path.join(ROOT, "content", "UI", "Common", "CommonItemInfoUI.prefab")
    t = load(path)
    t["components"][0]["color"] = [0, 0, 0, 0]  # the frame is a child, drawn over the dim
    w, h = t["sizeDelta"]
    t["children"] = [k for k in t["children"] if k["name"] not in ("Dim", "Frame", "Title",
                                                                   "BtnCorner")]
    frame = kit.fill_parent(node("Frame", (0, 0), comps=[
        {"type": "Platform.Image", "color": C["panel"], "raycastTarget": False},
        {"type": "Platform.Outline", "effectColor": C["panelEdge"], "effectDistance": [4, -4]}]))
    corner = node("BtnCorner", (180, 96), (w / 2 - 110, h / 2 - 70), [
        {"type": "Platform.Image", "color": C["secondary"], "$id": 3},
        {"type": kit.BUTTON, "targetGraphic": {"$ref": 3}},
        {"type": "Framework.Core.EventBinding", "$id": 4, "ViewEvent": kit.BUTTON + "/onClick",
         "ViewModelMethod": "Lobby.CommonItemInfoView/OnCloseBtn_Clicked"}], [
        node("Label", (180, 96), comps=[text_comp("关闭", "button", "buttonText")])])
    t["children"] = [node("Dim", (4000, 4000), comps=[
        {"type": "Platform.Image", "color": C["dim"]}]), frame,
        node("Title", (560, 90), (0, h / 2 - 70), [text_comp("物品信息", "title", "accent")]),
        corner] + t["children"]
    for c in t["components"]:
        if c.get("type") == "Framework.Core.ViewControllerContainer":
            c["EventBindings"] = [r for r in c["EventBindings"] if r.get("$ref") != 4] + [
                {"$ref": 4}]
    close = find(t, "BtnClose")
    close["components"][0]["color"] = C["primary"]
    find(close, "Label")["components"][0]["fontSize"] = SIZE["button"]
    find(t, "ItemDesc")["components"][0].update({"fontSize": SIZE["body"],
                                                  "color": C["textDim"]})
    save(path, t)
    return path


def keep_place(n):
    """Leaves a node out of its parent's layout row."""
    n["components"] = [c for c in n["components"] if c.get("type") != "Platform.LayoutElement"]
    n["components"].append({"type": "Platform.LayoutElement", "ignoreLayout": True})


def tip_close(t, panel):
    """The tip's close button in the panel's top-right corner: it does what the first button does
    (the one every tip shows: its cancel, or its only answer), so no caller waits on a tip that
    was dismissed."""
    w, h = panel["sizeDelta"]
    close = node("BtnClose", (150, 96), (w / 2 - 95, h / 2 - 68), [
        {"type": "Platform.Image", "color": C["secondary"]},
        {"type": kit.BUTTON, "label": {"$ref": 119}},
        {"type": "Platform.LayoutElement", "ignoreLayout": True},
        {"type": "Framework.Core.EventBinding", "$id": 105,
         "ViewEvent": kit.BUTTON + "/onClick",
         "ViewModelMethod": "Lobby.CommonTipView/OnFirstBtn_Clicked"}], [
        node("Label", (150, 96), comps=[
            text_comp("关闭", "small", "buttonText") | {"$id": 119}])])
    for c in t["components"]:
        if c.get("type") == "Framework.Core.ViewControllerContainer":
            c["EventBindings"] = [r for r in c["EventBindings"] if r.get("$ref") != 105] + [
                {"$ref": 105}]
    return close
BLUR = "Battle.UIBackgroundBlur"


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
        # The tip blurs what lies behind it.
        if not any(c.get("type") == BLUR for c in t["components"]):
            t["components"].append({"type": BLUR})
        panel = find(t, "Panel")
        if not panel:
            continue
        w, h = panel.get("sizeDelta") or [700, 480]
        panel["sizeDelta"] = [max(w, 760), max(h, 520)]
        panel["components"] = [c for c in panel["components"] if c.get("type") not in (
            "Platform.Image", "Platform.Outline", "Platform.HorizontalLayoutGroup")]
        panel["components"] += [{"type": "Platform.Image", "color": C["panel"]},
                                {"type": "Platform.Outline", "effectColor": C["panelEdge"],
                                 "effectDistance": [4, -4]}]
        for name, role, colour in (("Title", "title", "accent"), ("Content", "body", "text")):
            n = find(panel, name)
            if n:
                n["components"][0].update({"fontSize": SIZE[role], "color": C[colour]})
        find(panel, "Title")["sizeDelta"] = [420, 70]  # clear of the close button
        # The shown buttons sit side by side, centred along the panel's foot (a layout row over
        # the panel; the texts and the close button keep their places).
        panel["components"].append(
            {"type": "Platform.HorizontalLayoutGroup", "spacing": 24, "childAlignment": 7,
             "padding": {"bottom": 44}, "childForceExpandWidth": False,
             "childForceExpandHeight": False, "childControlWidth": False,
             "childControlHeight": False})
        for name in ("Title", "Content"):
            n = find(panel, name)
            if n:
                keep_place(n)
        panel["children"] = [k for k in panel["children"] if k["name"] != "BtnClose"]
        panel["children"].append(tip_close(t, panel))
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
    t["children"] = [k for k in t["children"] if k["name"] not in ("Hint", "Empty")]
    empty = "Lobby.CardPackOpenModel/IsCardBoxEmpty : Boolean"
    t["children"] += [
        node("Hint", (900, 60), (0, -360), [
            text_comp("把卡包拖到上方空白处即可打开", "body", "textDim")] +
            kit.shown_when(empty, inverse=True)),
        node("Empty", (900, 60), (0, -600), [
            text_comp("卡包已经全部打开了", "body", "textDim")] + kit.shown_when(empty))]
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
    # A card still face down keeps its skill text to itself.
    desc["components"] = [c for c in desc["components"] if not (
        c.get("type") == "Framework.UI.SceneObjectActive" or "IsCardShow" in c.get(
            "ViewModelPath", ""))] + [
        {"type": "Framework.UI.SceneObjectActive"},
        lt(bind("Framework.UI.SceneObjectActive/IsActive : Boolean",
                "ListTemplate@Lobby.CardPackShowCardItem/IsCardShow : Boolean"))]
    # The card's detail view on the page's frame, as large as the card detail's face; the card
    # back sorts above it (the view sorts one above the window's canvas) until it is turned.
    kids["CardParent"]["scale"] = [round(FACE[1] * 3.5 / CARD_VIEW_HEIGHT, 2)] * 2 + [1]
    cover["components"] = [c for c in cover["components"] if c.get("type") != "Platform.Canvas"]
    cover["components"][0:0] = [
        {"type": "Platform.Canvas", "overrideSorting": True, "sortingOrder": 102}]
    page["children"] = [kids["Purple"], kids["Gold"], frame, kids["CardParent"], desc, cover]
    for name in ("BtnBack", "BtnClose"):
        b = find(t, name)
        b["sizeDelta"] = [200, kit.STYLE["buttonHeight"]]
        b["anchoredPosition"] = [-CORNER_X if name == "BtnBack" else CORNER_X, 850]
        find(b, "Label")["sizeDelta"] = [200, kit.STYLE["buttonHeight"]]
        find(b, "Label")["components"][0]["fontSize"] = SIZE["body"]
    t["children"] = [k for k in t["children"] if k["name"] not in ("Title", "Hint")]
    t["children"] += [
        node("Title", (500, 90), (0, 850), [text_comp("开包结果", "title", "accent")]),
        node("Hint", (1000, 50), (0, -660), [
            text_comp("点击卡背翻开卡牌，左右滑动查看下一张", "small", "textDim")])]
    save(path, t)
    return path


# ---- the season pass ------------------------------------------------------------------------------

def chip(name, label, size, pos, shown_model, colour="flag", inverse=False):
    """A labelled mark of a list cell (a reward's kind or state), shown while its flag holds."""
    prop = "IsDeActive" if inverse else "IsActive"
    # Without a colour the mark is a dim word (a state that asks nothing of the player).
    back = kit.image(colour, raycast=False) if colour else []
    return node(name, size, pos, back + [
        {"type": "Framework.UI.SceneObjectActive"},
        lt(bind("Framework.UI.SceneObjectActive/%s : Boolean" % prop, shown_model))], [
        kit.fill_parent(node("Label", (0, 0), comps=[
            text_comp(label, "small", "buttonText" if colour else "textDim")]))])


def list_cell_button(ids, name, label, kind, size, pos, method):
    """A button of a list cell (bound per cell by the list)."""
    g = ids.new()
    return node(name, size, pos, kit.image(kit.STYLE["buttonKinds"][kind], ids=g) + [
        {"type": kit.BUTTON, "targetGraphic": {"$ref": g}},
        kit.event(ids, kit.BUTTON + "/onClick", method, True)], [
        kit.fill_parent(node("Label", (0, 0), comps=[text_comp(label, "button", "buttonText")]))])


def scrolled_list(ids, name, size, pos, source, cell, spacing=12, horizontal=False):
    """A list bound to `source` in a masked view that scrolls when the cells outgrow it."""
    content_id = ids.new()
    layout = "Platform.HorizontalLayoutGroup" if horizontal else "Platform.VerticalLayoutGroup"
    fit = {"horizontalFit": 2} if horizontal else {"verticalFit": 2}
    anchor = ([0, 0.5], [0, 0.5], [0, 0.5]) if horizontal else ([0.5, 1], [0.5, 1], [0.5, 1])
    content = dict(node("Content", (0, size[1]) if horizontal else (size[0] - 20, 0), (0, 0), [
        {"type": layout, "spacing": spacing, "childForceExpandWidth": False,
         "childForceExpandHeight": False, "childAlignment": 3 if horizontal else 1,
         "padding": {"left": 10, "right": 10, "top": 10, "bottom": 10}},
        dict({"type": "Platform.ContentSizeFitter"}, **fit),
        {"type": "Framework.Core.ViewModelDataSourceListNoLoop", "ViewModelPath": source},
        {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": cell["$id"]}}], [cell],
        anchorMin=anchor[0], anchorMax=anchor[1], pivot=anchor[2]), **{"$id": content_id})
    return node(name, size, pos, kit.image("field") + [
        {"type": "Platform.RectMask2D"},
        {"type": "Platform.ScrollRect", "content": {"$ref": content_id},
         "horizontal": horizontal, "vertical": not horizontal, "movementType": 2}], [content])


def item_texts(I, name_size, name_pos, count_pos, role="body"):
    """An award's icon, name and count ("x200") of an item cell."""
    return [icon("Icon", (88, 88), name_pos[0], I + "IconImage : Int32"),
            node("Name", name_size, name_pos[1], [
                text_comp("", role, "text", kit.MIDDLE_LEFT),
                lt(bind(kit.TEXT + "/text : String", I + "ItemName : String"))]),
            node("Count", (140, 50), count_pos, [
                text_comp("", "small", "accent", kit.MIDDLE_LEFT),
                lt(bind(kit.TEXT + "/text : String", I + "ItemNum : Int32",
                        "Framework.Core.DataConvertor/IntToXValueString"))])]


def full_screen(kind, model, title_text, children, ids, folder):
    """A full-screen window `kind` (panel class Lobby.<kind>UI, controller Lobby.<kind>View) of
    the lobby: its framed panel with the title at the top (none: `children` bring their own),
    the show tween of the lobby's windows; written to <folder>/<kind>UI.prefab."""
    t = kit.window(kind + "UI", "Lobby.%sView" % kind, "Lobby." + model, "Lobby.%sUI" % kind,
                   title_text or "", children, ids, panel_size=(1000, 1780))
    panel = t["children"][1]
    if title_text is None:
        panel["children"] = panel["children"][1:]
    else:
        panel["children"][0]["anchoredPosition"] = [0, 800]
    t["components"].append({"type": "Platform.TweenAnimation", "id": "enable",
                            "animationType": 3, "duration": 0.3, "endValueV3": [1, 1, 1],
                            "autoPlay": False})
    return kit.write(t, folder, kind + "UI.prefab")


def tap_cell(ids, size, method, cell_id, children):
    """A hidden list cell template that reports its index to `method` when tapped."""
    g = ids.new()
    return dict(node("Template", size, (0, 0), kit.image("section", ids=g) + [
        {"type": kit.BUTTON, "targetGraphic": {"$ref": g}},
        kit.event(ids, kit.BUTTON + "/onClick", method, True),
        {"type": "Platform.LayoutElement", "preferredWidth": size[0],
         "preferredHeight": size[1]}], children, active=False), **{"$id": cell_id})


def level_text(I, size, pos):
    """A list cell's level ("Lv.N") from its item's sort id."""
    return node("Level", size, pos, [
        text_comp("", "heading", "accent", kit.MIDDLE_LEFT),
        lt(bind(kit.TEXT + "/text : String", I + "SortId : Int32",
                "Framework.Core.DataConvertor/IntToLvString"))])


def season_pass():
    """The pass: its name, level, experience bar ("cur/max") and time left; the showcase of the
    next big award; the ladder of level awards, each with its icon, name and count, its kind
    (big, paid) and its state: a claim button while it can be taken, else "taken" or "locked".
    Tapping a step that cannot be taken shows the award's information."""
    ids = kit.Ids()
    P, V, I = "Lobby.BattlePassModel/", "Lobby.BattlePassView/", "ListTemplate@Lobby.ItemModel/"
    step_id, big_id = ids.new(), ids.new()
    g = ids.new()
    # The claim button shows only while the step can be taken; "taken" or "locked" else.
    get = list_cell_button(ids, "BtnGet", "领取", "primary", (200, 100), (330, 0),
                           V + "OnBPGetReward_Click")
    get["components"] += [{"type": "Framework.UI.SceneObjectActive"},
                          lt(bind("Framework.UI.SceneObjectActive/IsActive : Boolean",
                                  I + "IsCanUse : Boolean"))]
    step = tap_cell(ids, (900, 130), V + "OnRewardItem_Click", step_id, [
        level_text(I, (130, 60), (-375, 0)),
        *item_texts(I, (240, 56), ((-250, 0), (-70, 20)), (-120, -30)),
        chip("Key", "大奖", (100, 44), (120, 26), I + "IsKeyItem : Boolean", "primary"),
        chip("Paid", "付费", (100, 44), (120, -26), I + "IsCustom_0 : Boolean", "secondary"),
        get,
        chip("Taken", "已领取", (200, 100), (330, 0), I + "IsHaveUse : Boolean"),
        chip("Locked", "未解锁", (200, 100), (330, 0), I + "IsLock : Boolean"),
    ])
    big = tap_cell(ids, (860, 150), V + "OnBigRewardItem_Click", big_id, [
        level_text(I, (160, 60), (-330, 0)),
        *item_texts(I, (360, 56), ((-190, 0), (40, 20)), (-10, -30)),
        node("Hint", (220, 50), (300, 0), [text_comp("点击查看", "small", "textDim")]),
    ])
    fill, handle = ids.new(), ids.new()
    bar = node("ExpBar", (460, 30), (-10, -10), kit.image("track", raycast=False) + [
        {"type": "Platform.Slider", "minValue": 0, "maxValue": 1, "interactable": False,
         "fillRect": {"$ref": fill}},
        bind("Platform.Slider/value : Single", P + "CurrBPExpProgress : Single")], [
        kit.fill_parent(node("FillArea", (0, 0), children=[dict(kit.fill_parent(
            node("Fill", (0, 0), comps=kit.image("fill", raycast=False))), **{"$id": fill})]))])
    header = node("Header", (920, 250), (0, 610), kit.image("section", raycast=False), [
        node("Level", (200, 80), (-340, 50), [
            text_comp("", "title", "accent", kit.MIDDLE_LEFT),
            bind(kit.TEXT + "/text : String", P + "CurrBPLv : Int32",
                 "Framework.Core.DataConvertor/IntToLvString")]),
        kit.text("ExpLabel", "经验", (120, 60), (-380, -10), role="small", colour="textDim",
                 align=kit.MIDDLE_LEFT),
        bar,
        node("Exp", (100, 60), (280, -10), [
            text_comp("", "small", "accent", 5),
            bind(kit.TEXT + "/text : String", P + "CurrBPExp : Int32",
                 "Framework.Core.DataConvertor/IntToString")]),
        kit.text("ExpSlash", "/", (20, 60), (340, -10), role="small", colour="textDim"),
        node("ExpMax", (100, 60), (400, -10), [
            text_comp("", "small", "text", kit.MIDDLE_LEFT),
            bind(kit.TEXT + "/text : String", P + "CurrBPLvExp : Single",
                 "Framework.Core.DataConvertor/FloatToString")]),
        kit.text("TimeLabel", "剩余时间", (200, 56), (-340, -80), role="small",
                 colour="textDim", align=kit.MIDDLE_LEFT),
        node("TimeRemaining", (400, 56), (-40, -80), [
            text_comp("", "small", "text", kit.MIDDLE_LEFT),
            bind(kit.TEXT + "/text : String", P + "TimeRemaining : String")]),
    ])
    children = [
        node("Title", (560, 90), (0, 800), [
            text_comp("通行证", "title", "accent"),
            bind(kit.TEXT + "/text : String", P + "CurrBPName : String")]),
        kit.button(ids, "BtnReturn", "返回", "secondary", (180, 100), (-390, 800),
                   V + "OnBPReturn_Click"),
        kit.button(ids, "BtnClose", "主页", "secondary", (180, 100), (390, 800),
                   V + "OnBPClose_Click"),
        header,
        kit.text("ShowcaseLabel", "下一个大奖", (400, 56), (-250, 440), role="body",
                 colour="textDim", align=kit.MIDDLE_LEFT),
        node("Showcase", (880, 160), (0, 340), [
            {"type": "Platform.VerticalLayoutGroup", "spacing": 0,
             "childForceExpandWidth": False, "childForceExpandHeight": False,
             "childAlignment": 4},
            {"type": "Framework.Core.ViewModelDataSourceListNoLoop",
             "ViewModelPath": P + "CurrBPBigItem : Object"},
            {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": big_id}}], [big]),
        kit.text("LadderLabel", "等级奖励", (400, 56), (-250, 215), role="body",
                 colour="textDim", align=kit.MIDDLE_LEFT),
        scrolled_list(ids, "Ladder", (940, 1040), (0, -350), P + "CurrBPItemList : Object", step),
    ]
    return full_screen("BattlePass", "BattlePassModel", None, children, ids, "BattlePass")


# ---- tasks ------------------------------------------------------------------------------------------

def progress(ids, name, size, pos, value_model, cur_model, max_model, list_template=True,
             cur="Cur", most="Max"):
    """A progress bar with its fill, and "cur/max" right of it."""
    b = lt if list_template else (lambda x: x)
    fill = ids.new()
    w = size[0]
    bar = node(name, size, pos, kit.image("track", raycast=False) + [
        {"type": "Platform.Slider", "minValue": 0, "maxValue": 1, "interactable": False,
         "fillRect": {"$ref": fill}},
        b(bind("Platform.Slider/value : Single", value_model))], [
        kit.fill_parent(node("FillArea", (0, 0), children=[dict(kit.fill_parent(
            node("Fill", (0, 0), comps=kit.image("fill", raycast=False))), **{"$id": fill})]))])
    x = pos[0] + w / 2
    count = lambda n, model, x, align, colour: node(n, (90, 50), (x, pos[1]), [
        text_comp("", "small", colour, align),
        b(bind(kit.TEXT + "/text : String", model, "Framework.Core.DataConvertor/IntToString"))])
    return [bar, count(cur, cur_model, x + 60, 5, "accent"),
            node(name + "Slash", (20, 50), (x + 115, pos[1]), [text_comp("/", "small",
                                                                         "textDim")]),
            count(most, max_model, x + 170, kit.MIDDLE_LEFT, "text")]


def award_cells(ids, name, size, pos, source, method=None, named=False):
    """Award cells in a row, bound to the list `source` of item models: each the item's icon
    and count (and name when `named`); a tap shows the item when `method` is given."""
    I = "ListTemplate@Lobby.ItemModel/"
    g, cell_id = ids.new(), ids.new()
    w = 250 if named else 170
    comps = kit.image("field", ids=g)
    if method:
        comps += [{"type": kit.BUTTON, "targetGraphic": {"$ref": g}},
                  kit.event(ids, kit.BUTTON + "/onClick", method, True)]
    kids = [icon("Icon", (48, 48), (-w / 2 + 34, 0), I + "IconImage : Int32"),
            node("Count", (110, 56), (-w / 2 + 118, 0), [
                text_comp("", "small", "accent", kit.MIDDLE_LEFT),
                lt(bind(kit.TEXT + "/text : String", I + "ItemNum : Int32",
                        "Framework.Core.DataConvertor/IntToXValueString"))])]
    if named:
        kids[1]["anchoredPosition"] = [w / 2 - 50, -14]
        kids[1]["sizeDelta"] = [100, 40]
        kids.insert(1, node("Name", (170, 40), (35, 12), [
            text_comp("", "small", "text", kit.MIDDLE_LEFT),
            lt(bind(kit.TEXT + "/text : String", I + "ItemName : String"))]))
    cell = dict(node("AwardCell", (w, 72 if named else 56), (0, 0), comps + [
        {"type": "Platform.LayoutElement", "preferredWidth": w,
         "preferredHeight": 72 if named else 56}], kids, active=False), **{"$id": cell_id})
    return node(name, size, pos, [
        {"type": "Platform.HorizontalLayoutGroup", "spacing": 10, "childAlignment": 3,
         "childForceExpandWidth": False, "childForceExpandHeight": False},
        lt({"type": "Framework.Core.ViewModelDataSourceListNoLoop", "ViewModelPath": source}),
        {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": cell_id}}], [cell])


# The red-point leaves of the task rows of each list, joined with the task's handle: a guide row
# may hold a task of any of the four tabs.
GUIDE_TASK_POINTS = ["HomeMain/Task/GuideTaskTab%d/GuideTask" % i for i in range(1, 5)]
DAILY_TASK_POINTS = ["HomeMain/Task/DailyTask"]
PASS_TASK_POINTS = ["HomeMain/Task/BattlePassTaskTab/BattlePassTask"]


def task_row(ids, claim, refresh, awards=True, points=()):
    """A task: its text on its own line, the progress bar with "cur/max" under it, its awards,
    and on the right its state: the claim button when it can be taken, "taken" once taken,
    "in progress" else; the refresh button under it when the task may be refreshed. The claim
    button carries the task's red point, on the leaf of `points` that the task list writes."""
    T = "ListTemplate@Lobby.TaskItem/"
    cell_id = ids.new()
    get = list_cell_button(ids, "BtnGet", "领取", "primary", (200, 96), (330, 48), claim)
    get["components"] += [{"type": "Framework.UI.SceneObjectActive"},
                          lt(bind("Framework.UI.SceneObjectActive/IsActive : Boolean",
                                  T + "IsCanGet : Boolean"))]
    get["children"] += [
        kit.cell_red_point("RedPoint%d" % (i + 1) if len(points) > 1 else "RedPoint", path,
                           T + "handle : UInt64", ids.new(),
                           "Framework.Core.DataConvertor/ULongToString")
        for i, path in enumerate(points)]
    again = list_cell_button(ids, "BtnRefresh", "刷新", "secondary", (200, 96), (330, -56),
                             refresh)
    again["components"] += [{"type": "Framework.UI.SceneObjectActive"},
                            lt(bind("Framework.UI.SceneObjectActive/IsActive : Boolean",
                                    T + "IsRefresh : Boolean"))]
    height = 220
    kids = [
        node("Label", (620, 60), (-120, height / 2 - 45), [
            text_comp("", "body", "text", kit.MIDDLE_LEFT),
            lt(bind(kit.TEXT + "/text : String", T + "TaskDesc : String"))]),
        *progress(ids, "Progress", (360, 26), (-250, height / 2 - 115),
                  T + "TaskProgress : Single", T + "CurVal : Int32", T + "MaxVal : Int32"),
        chip("Going", "进行中", (200, 96), (330, 48), T + "IsCanGet : Boolean", None,
             inverse=True),
        chip("Done", "已领取", (200, 96), (330, 48), T + "IsPrize : Boolean"),
        get, again]
    if awards:
        kids.insert(1, award_cells(ids, "Awards", (620, 60), (-120, -70),
                                   T + "AwardList : Object", "Lobby.TaskView/OnRewardItem_Click"))
    return dict(node("Template", (900, height), (0, 0), kit.image("section", raycast=False) + [
        {"type": "Platform.LayoutElement", "preferredWidth": 900, "preferredHeight": height}],
        kids, active=False), **{"$id": cell_id})


def tasks():
    """Tasks: the guide tasks in their tabs, or (once every guide task is taken) the daily tasks
    with today's count, the refreshes left and the time to the reset; the week's activity with
    its bar and boxes; the pass tasks grouped by pass week, each group's tasks under its
    header (the groups grow with their tasks and scroll)."""
    ids = kit.Ids()
    M, V = "Lobby.TaskModel/", "Lobby.TaskView/"
    W, B = "ListTemplate@Lobby.WeekTask/", "ListTemplate@Lobby.BPTaskItem/"
    # The guide's tabs (the tab strip tells the view which tab was switched on).
    view_id = ids.new()
    tabs = []
    for i, label in enumerate(("入门", "进阶", "精通", "大师")):
        g, sel, tab_id = ids.new(), ids.new(), ids.new()
        tab = dict(node("Tab%d" % (i + 1), (210, 96), (-345 + 230 * i, 0), [
            {"type": "Platform.Image", "color": C["section"], "$id": g},
            {"type": "Framework.UI.TabButton", "targetGraphic": {"$ref": g},
             "graphic": {"$ref": sel}, "group": {"$ref": view_id}, "TabIndex": i}] + (
            kit.shown_when(M + "GuiedTask%dActive : Boolean" % (i + 1)) if i else []), [
            node("Selected", (210, 96), comps=[{"type": "Platform.Image", "color": C["primary"],
                                                "raycastTarget": False, "$id": sel}]),
            node("Label", (210, 96), comps=[text_comp(label, "body", "buttonText")])]),
            **{"$id": tab_id})
        red_point(tab, "HomeMain/Task/GuideTaskTab%d" % (i + 1), tab_id)
        tabs.append(tab)
    guide_tabs = node("GuideTabs", (940, 100), (0, 680), kit.shown_when(
        M + "GuiedTaskActive : Boolean") + [
        {"type": "Framework.UI.TabView", "$id": view_id, "allowSwitchOff": False,
         "TabButtons": [{"$ref": t["$id"]} for t in tabs]},
        kit.event(ids, "Framework.UI.TabView/OnTabChangedFunc", V + "OnTaskToggleBtn_Click"),
        bind("Framework.UI.TabView/CurTabIndex : Int32", M + "GuiedTaskTabIndex : Int32")], tabs)
    count = lambda name, model, pos, align, colour="accent", w=90: node(name, (w, 60), pos, [
        text_comp("", "body", colour, align),
        bind(kit.TEXT + "/text : String", model, "Framework.Core.DataConvertor/IntToString")])
    daily_head = node("DailyHead", (940, 100), (0, 680), kit.shown_when(
        M + "DailyTaskActive : Boolean"), [
        kit.text("DailyCaption", "今日完成", (150, 60), (-385, 0), role="body",
                 colour="textDim", align=kit.MIDDLE_LEFT),
        count("DailyCount", M + "CurDailyTaskCount : Int32", (-255, 0), 5),
        kit.text("DailySlash", "/", (20, 60), (-200, 0), role="body", colour="textDim"),
        count("DailyTotal", M + "DailyTaskCountTotal : Int32", (-145, 0), kit.MIDDLE_LEFT,
              "text"),
        kit.text("RefreshCaption", "刷新次数", (150, 60), (-15, 0), role="body",
                 colour="textDim", align=kit.MIDDLE_LEFT),
        count("RefreshNum", M + "TaskRefreshNum : Int32", (105, 0), kit.MIDDLE_LEFT),
        kit.text("ResetCaption", "重置", (80, 60), (205, 0), role="body", colour="textDim",
                 align=kit.MIDDLE_LEFT),
        node("RefreshTime", (210, 60), (360, 0), [
            text_comp("", "body", "text", kit.MIDDLE_LEFT),
            bind(kit.TEXT + "/text : String", M + "TaskRefreshTime : String")]),
    ])
    guide = scrolled_list(ids, "GuideList", (940, 500), (0, 370), M + "GuideTaskList : Object",
                          task_row(ids, V + "OnGuideTaskGetAwardBtn_Click",
                                   V + "OnGuideTaskRefreshBtn_Click", points=GUIDE_TASK_POINTS))
    guide["components"] += kit.shown_when(M + "GuiedTaskActive : Boolean")
    daily = scrolled_list(ids, "DailyList", (940, 500), (0, 370), M + "DailyTaskList : Object",
                          task_row(ids, V + "OnDailyTaskGetAwardBtn_Click",
                                   V + "OnDailyTaskRefreshBtn_Click", points=DAILY_TASK_POINTS))
    daily["components"] += kit.shown_when(M + "DailyTaskActive : Boolean")
    # The weekly boxes: each box's target, its state; a tap claims a full one.
    g, box_id = ids.new(), ids.new()
    box = dict(node("Template", (200, 150), (0, 0), kit.image("field", ids=g) + [
        {"type": kit.BUTTON, "targetGraphic": {"$ref": g}},
        kit.event(ids, kit.BUTTON + "/onClick", V + "OnWeekTaskGetAwardBtn_Click", True),
        {"type": "Platform.LayoutElement", "preferredWidth": 200, "preferredHeight": 150}], [
        node("Need", (180, 60), (0, 35), [
            text_comp("", "heading", "accent"),
            lt(bind(kit.TEXT + "/text : String", W + "MaxVal : Int32",
                    "Framework.Core.DataConvertor/IntToString"))]),
        chip("Going", "未达成", (180, 50), (0, -35), W + "IsCanGet : Boolean", None,
             inverse=True),
        chip("CanGet", "可领取", (180, 50), (0, -35), W + "IsCanGet : Boolean", "primary"),
        chip("Done", "已领取", (180, 50), (0, -35), W + "IsPrize : Boolean"),
    ], active=False), **{"$id": box_id})
    week = node("WeekSection", (940, 300), (0, -40), kit.image("section", raycast=False) +
                kit.shown_when(M + "WeekTaskActive : Boolean"), [
        kit.text("WeekCaption", "本周活跃", (200, 60), (-360, 110), role="body",
                 colour="textDim", align=kit.MIDDLE_LEFT),
        *progress(ids, "WeekBar", (400, 26), (-40, 110), M + "WeekProgress : Single",
                  M + "WeekCurrItemNum : Int32", M + "WeekNeedItemTotal : Int32", False,
                  "WeekCurr", "WeekTotal"),
        node("WeekBoxes", (900, 170), (0, -50), [
            {"type": "Platform.HorizontalLayoutGroup", "spacing": 20, "childAlignment": 4,
             "childForceExpandWidth": False, "childForceExpandHeight": False},
            {"type": "Framework.Core.ViewModelDataSourceListNoLoop",
             "ViewModelPath": M + "WeekTaskList : Object"},
            {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": box_id}}], [box]),
    ])
    # The weekly boxes have no leaves of their own: the section shows that one can be taken.
    red_point(week, "HomeMain/Task/WeekTask", ids.new())
    # The pass weeks: a header per week, its tasks under it; the group is as tall as its tasks.
    row = task_row(ids, V + "OnBPTaskGetAwardBtn_Click", V + "OnBPTaskRefreshBtn_Click",
                   awards=False, points=PASS_TASK_POINTS)
    row["name"] = "BPTaskRow"
    g, group_id = ids.new(), ids.new()
    group = dict(node("Template", (900, 0), (0, 0), [
        {"type": "Platform.VerticalLayoutGroup", "spacing": 8, "childForceExpandWidth": False,
         "childForceExpandHeight": False}], [
        node("Header", (900, 80), (0, 0), kit.image("secondary", ids=g) + [
            {"type": kit.BUTTON, "targetGraphic": {"$ref": g}},
            kit.event(ids, kit.BUTTON + "/onClick", V + "OnBPTaskRootBtn_Click", True),
            {"type": "Platform.LayoutElement", "preferredWidth": 900, "preferredHeight": 80}], [
            node("Title", (600, 80), (-130, 0), [
                text_comp("", "body", "buttonText", kit.MIDDLE_LEFT),
                lt(bind(kit.TEXT + "/text : String", B + "Title : String"))]),
            chip("NoTask", "未开放", (160, 56), (350, 0), B + "IsHaveTask : Boolean", "field",
                 inverse=True)]),
        node("Tasks", (900, 0), (0, 0), [
            {"type": "Platform.VerticalLayoutGroup", "spacing": 8,
             "childForceExpandWidth": False, "childForceExpandHeight": False},
            lt({"type": "Framework.Core.ViewModelDataSourceListNoLoop",
                "ViewModelPath": B + "BPTaskList : Object"}),
            {"type": "Lobby.CellList", "ItemTemplateGo": {"$ref": row["$id"]}}], [row]),
    ], active=False), **{"$id": group_id})
    groups = scrolled_list(ids, "BPGroups", (940, 520), (0, -590), M + "BPRootTaskList : Object",
                           group, spacing=16)
    groups["components"] += kit.shown_when(M + "BPRootTaskActive : Boolean")
    children = [
        kit.button(ids, "BtnClose", "关闭", "secondary", (180, 100), (390, 800),
                   V + "OnCloseBtn_Click"),
        guide_tabs, daily_head, guide, daily, week,
        node("BPCaption", (400, 50), (-250, -250), [text_comp("通行证任务", "body", "textDim",
                                                              kit.MIDDLE_LEFT)] +
             kit.shown_when(M + "BPRootTaskActive : Boolean")),
        groups,
    ]
    return full_screen("Task", "TaskModel", "任务", children, ids, "Task")


# ---- activities -------------------------------------------------------------------------------

def activities():
    """The activity window: three tabs that show their state, one page each. Gifts: a cell per
    gift shop with its goods, the guaranteed contents (a tap shows the item), the price or "free",
    the purchase limit and the buy button (sold out: a mark instead). VIP cards: name, term or
    days left, description, purchase and daily awards, price, buy button or "bought". The
    collection: its tasks in order with their state, the current task's text, progress, award
    and its claim and preview buttons."""
    ids = kit.Ids()
    M, V = "Lobby.ActivityModel/", "Lobby.ActivityView/"
    GI, VC = "ListTemplate@Lobby.ActivityGiftItem/", "ListTemplate@Lobby.ActivityVipCardItem/"
    CI = "ListTemplate@Lobby.ActivityCollectionItem/"
    cell_text = lambda name, model, size, pos, role="body", colour="text", align=kit.MIDDLE_LEFT, \
        conv=None: node(name, size, pos, [text_comp("", role, colour, align),
                                          lt(bind(kit.TEXT + "/text : String", model, conv))])
    shown = lambda model, inverse=False: [
        {"type": "Framework.UI.SceneObjectActive"},
        lt(bind("Framework.UI.SceneObjectActive/%s : Boolean" % (
            "IsDeActive" if inverse else "IsActive"), model))]
    int_text = "Framework.Core.DataConvertor/IntToString"
    # The tabs.
    group_id = ids.new()
    tabs = []
    for i, (name, label, method, state) in enumerate((
            ("TabGift", "礼包", "OnToggleChanged_Gift", "IsShowGiftPage"),
            ("TabVip", "月卡", "OnToggleChanged_VipCard", "IsShowVipCardPage"),
            ("TabCollection", "收集", "OnToggleChanged_Collection", "IsShowCollectionPage"))):
        g, sel = ids.new(), ids.new()
        tabs.append(node(name, (290, 100), (-310 + 310 * i, 0), [
            {"type": "Platform.Image", "color": C["section"], "$id": g},
            {"type": "Platform.Toggle", "isOn": i == 0, "targetGraphic": {"$ref": g},
             "graphic": {"$ref": sel}, "group": {"$ref": group_id}},
            kit.event(ids, "Platform.Toggle/onValueChanged", V + method),
            bind("Platform.Toggle/isOn : Boolean", M + state + " : Boolean")], [
            node("Selected", (290, 100), comps=[{"type": "Platform.Image", "color": C["primary"],
                                                 "raycastTarget": False, "$id": sel}]),
            node("Label", (290, 100), comps=[text_comp(label, "body", "buttonText")])]))
    tab_bar = dict(node("Tabs", (940, 110), (0, 670), [
        {"type": "Platform.ToggleGroup", "allowSwitchOff": False, "$id": group_id}], tabs))
    # Gifts.
    buy = list_cell_button(ids, "BtnBuy", "购买", "primary", (220, 96), (320, -115),
                           V + "OnGiftItemBuy_Clicked")
    buy["components"] += shown(GI + "IsSellOut : Boolean", inverse=True)
    gift_id = ids.new()
    gift = dict(node("Template", (900, 340), (0, 0), kit.image("section", raycast=False) + [
        {"type": "Platform.LayoutElement", "preferredWidth": 900, "preferredHeight": 340}], [
        cell_text("ShopName", GI + "ShopName : String", (560, 60), (-150, 130), "heading",
                  "accent"),
        node("Limit", (280, 50), (290, 130), shown(GI + "IsLimit : Boolean"), [
            kit.text("LimitLabel", "限购", (80, 50), (-100, 0), role="small", colour="textDim"),
            cell_text("Bought", GI + "BuyLimit : Int32", (70, 50), (-15, 0), "small", "accent",
                      5, int_text),
            kit.text("LimitSlash", "/", (20, 50), (30, 0), role="small", colour="textDim"),
            cell_text("Most", GI + "BuyCountLimited : Int32", (70, 50), (75, 0), "small",
                      "text", kit.MIDDLE_LEFT, int_text)]),
        cell_text("GoodName", GI + "GoodName : String", (560, 50), (-150, 75)),
        kit.text("ContentsLabel", "内含", (100, 50), (-390, 10), role="small", colour="textDim",
                 align=kit.MIDDLE_LEFT),
        award_cells(ids, "Rewards", (780, 72), (50, 10), GI + "RewardList : Object",
                    V + "OnGiftRewardItem_Clicked", named=True),
        node("Price", (300, 60), (-290, -115), shown(GI + "IsFree : Boolean", inverse=True), [
            icon("Currency", (48, 48), (-120, 0), GI + "ConsumeIcon : Int32"),
            cell_text("Count", GI + "ConsumeCount : Int32", (200, 60), (10, 0), "body",
                      "accent", kit.MIDDLE_LEFT, int_text)]),
        node("Free", (300, 60), (-290, -115), [text_comp("免费", "body", "accent",
                                                        kit.MIDDLE_LEFT)] +
             shown(GI + "IsFree : Boolean")),
        buy,
        chip("SoldOut", "已售罄", (220, 96), (320, -115), GI + "IsSellOut : Boolean"),
    ], active=False), **{"$id": gift_id})
    gifts = scrolled_list(ids, "GiftList", (940, 1360), (0, -80), M + "ActivityGiftItems : Object",
                          gift, spacing=16)
    gifts["components"] += kit.shown_when(M + "IsShowGiftPage : Boolean")
    # VIP cards.
    vbuy = list_cell_button(ids, "BtnBuy", "购买", "primary", (220, 96), (320, -150),
                            V + "OnActivityVipCardBuy_Clicked")
    vbuy["components"] += shown(VC + "IsBought : Boolean", inverse=True)
    def vip_rewards():
        """Each card's purchase and daily rewards, shown for that card; a tap shows the item
        through the card's own handlers."""
        rows = []
        for card, suffix in ((1, ""), (2, "2")):
            for n, kind, y in ((1, "Buy", 40), (2, "Daily", -50)):
                row = award_cells(ids, kind + "Rewards" + suffix, (700, 72), (90, y),
                                  VC + kind + "RewardItems : Object",
                                  V + "OnVipCard%dRewardItem%d_Clicked" % (card, n), named=True)
                row["components"] += shown(VC + "IsCard_%d : Boolean" % card)
                rows.append(row)
        return rows

    vip_id = ids.new()
    vip = dict(node("Template", (900, 420), (0, 0), kit.image("section", raycast=False) + [
        {"type": "Platform.LayoutElement", "preferredWidth": 900, "preferredHeight": 420}], [
        cell_text("CardName", VC + "CardName : String", (500, 60), (-180, 170), "heading",
                  "accent"),
        kit.text("TermLabel", "期限", (80, 50), (150, 170), role="small", colour="textDim"),
        cell_text("Left", VC + "LeftTimeStr : String", (200, 50), (300, 170), "small"),
        cell_text("CardDesc", VC + "CardDesc : String", (860, 50), (0, 110), "small",
                  "textDim"),
        kit.text("BuyLabel", "购买即得", (140, 50), (-365, 40), role="small", colour="textDim",
                 align=kit.MIDDLE_LEFT),
        kit.text("DailyLabel", "每日领取", (140, 50), (-365, -50), role="small",
                 colour="textDim", align=kit.MIDDLE_LEFT),
    ] + vip_rewards() + [
        node("Price", (300, 60), (-290, -150), [], [
            icon("Currency", (48, 48), (-120, 0), VC + "ConsumeIcon : Int32"),
            cell_text("Count", VC + "ConsumeCount : Int32", (200, 60), (10, 0), "body",
                      "accent", kit.MIDDLE_LEFT, int_text)]),
        vbuy,
        chip("Bought", "已购买", (220, 96), (320, -150), VC + "IsBought : Boolean"),
    ], active=False), **{"$id": vip_id})
    vips = scrolled_list(ids, "VipList", (940, 1360), (0, -80), M + "VipCardItems : Object",
                         vip, spacing=16)
    vips["components"] += kit.shown_when(M + "IsShowVipCardPage : Boolean")
    # The collection.
    step_id = ids.new()
    step = dict(node("Template", (900, 100), (0, 0), kit.image("section", raycast=False) + [
        {"type": "Platform.LayoutElement", "preferredWidth": 900, "preferredHeight": 100}], [
        kit.text("StepLabel", "第", (40, 60), (-410, 0), role="body", colour="textDim"),
        cell_text("Number", CI + "ItemName : String", (60, 60), (-360, 0), "heading", "accent",
                  kit.MIDDLE),
        kit.text("StepLabel2", "步", (40, 60), (-310, 0), role="body", colour="textDim"),
        kit.text("ProgressLabel", "进度", (80, 50), (-180, 0), role="small", colour="textDim"),
        cell_text("Cur", CI + "CurVal : Int32", (80, 50), (-80, 0), "body", "accent", 5,
                  int_text),
        kit.text("Slash", "/", (20, 50), (-30, 0), role="body", colour="textDim"),
        cell_text("Max", CI + "MaxVal : Int32", (80, 50), (20, 0), "body", "text",
                  kit.MIDDLE_LEFT, int_text),
        chip("Going", "进行中", (200, 70), (330, 0), CI + "IsDone : Boolean", None,
             inverse=True),
        chip("Done", "可领取", (200, 70), (330, 0), CI + "CanReceive : Boolean", "primary"),
        chip("Received", "已领取", (200, 70), (330, 0), CI + "IsReceived : Boolean"),
    ], active=False), **{"$id": step_id})
    fill = ids.new()
    current = node("Current", (940, 520), (0, -330), kit.image("section", raycast=False), [
        kit.text("CurrentLabel", "当前任务", (300, 56), (-300, 210), role="body",
                 colour="textDim", align=kit.MIDDLE_LEFT),
        node("AllDone", (300, 56), (300, 210), [text_comp("已全部领取", "body", "accent", 5)] +
             kit.shown_when(M + "CollectionAllTaskDone : Boolean")),
        kit.text("CollectionDesc", "", (860, 60), (0, 140), role="body", align=kit.MIDDLE_LEFT,
                 model=M + "TxtCollectionTaskDesc : String"),
        node("Bar", (620, 30), (-120, 60), kit.image("track", raycast=False) + [
            {"type": "Platform.Slider", "minValue": 0, "maxValue": 1, "interactable": False,
             "fillRect": {"$ref": fill}},
            bind("Platform.Slider/value : Single", M + "SliderCollectionProgress : Single")], [
            kit.fill_parent(node("FillArea", (0, 0), children=[dict(kit.fill_parent(
                node("Fill", (0, 0), comps=kit.image("fill", raycast=False))),
                **{"$id": fill})]))]),
        kit.text("CollectionProgress", "", (200, 56), (330, 60), role="body", colour="accent",
                 align=kit.MIDDLE_LEFT, model=M + "TxtCollectionSliderProgress : String"),
        kit.text("AwardLabel", "奖励", (100, 56), (-390, -30), role="small", colour="textDim",
                 align=kit.MIDDLE_LEFT),
        icon("AwardIcon", (72, 72), (-290, -30), M + "ImgCollectionIcon : Int32",
             list_template=False),
        kit.text("AwardName", "", (300, 56), (-80, -30), role="body", align=kit.MIDDLE_LEFT,
                 model=M + "TxtCollectionAwardName : String"),
        kit.text("AwardX", "x", (30, 56), (90, -30), role="body", colour="accent"),
        kit.text("AwardCount", "", (150, 56), (180, -30), role="body", colour="accent",
                 align=kit.MIDDLE_LEFT, model=M + "TxtCollectionAwardCount : String"),
        kit.button(ids, "BtnGetCollectionAward", "领取", "primary", (260, 100), (-160, -170),
                   V + "OnGetCollectionAward_Click",
                   valid=M + "CanReceiveCollectionTaskAward : Boolean"),
        kit.button(ids, "BtnPreviewAward", "预览奖励", "secondary", (260, 100), (160, -170),
                   V + "OnCollectionPreviewAward_Click"),
    ])
    collection = node("CollectionPage", (940, 1360), (0, -80), kit.shown_when(
        M + "IsShowCollectionPage : Boolean"), [
        kit.text("CollectionName", "", (860, 70), (0, 630), role="heading", colour="accent",
                 model=M + "TxtCollectionActivityName : String"),
        scrolled_list(ids, "CollectionList", (940, 560), (0, 290),
                      M + "CollectionTaskItems : Object", step),
        current,
    ])
    children = [
        kit.button(ids, "BtnGoHome", "主页", "secondary", (180, 100), (-390, 800),
                   V + "OnBtnGoHome_Clicked"),
        kit.button(ids, "BtnReturn", "返回", "secondary", (180, 100), (390, 800),
                   V + "OnBtnReturn_Clicked"),
        tab_bar, gifts, vips, collection,
    ]
    return full_screen("Activity", "ActivityModel", "活动", children, ids, "Activity")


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


def quality_effects():
    """The item information's quality glow loads the effect pictures by quality
    (Effects/CommonEffect/FX/FX_UI_Quality_<n>.png): the drawn circle lights of the item cells."""
    import shutil
    written = []
    folder = os.path.join(ROOT, "content", "Effects", "CommonEffect", "FX")
    os.makedirs(folder, exist_ok=True)
    for quality in range(1, 6):
        src = os.path.join(ROOT, "content", "Atalas", "Common", "General",
                           "Quality_Item_CircleLight_%d.png" % quality)
        dst = os.path.join(folder, "FX_UI_Quality_%d.png" % quality)
        shutil.copyfile(src, dst)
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
    # The king's detail view lies over its figure's picture (520 x 780 at 0, 180), as large.
    attach_view(keep["RoleAttach"], (0, 180), 780, KING_VIEW_HEIGHT)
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
    converted = kit.kit_widgets()  # first too: the screens below load templates and change them
    faces = (card_faces() + currency_icons() + pack_art() + quality_effects() + card_back() +
             item_icon_art())
    screens = [card_bag(), card_detail(), king_detail(), shop(), buy_dialog(), pack_screen(),
               pack_reveal(), season_pass(), tasks(), activities()] + tips() + [item_info(), shop_card_info()]
    converted += kit.kit_widgets()
    print("lobby cards: %d card faces, %d screens, %d converted to kit widgets" % (
        len(faces), len(screens), len(converted)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
