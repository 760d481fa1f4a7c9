#!/usr/bin/python3
"""Writes the battle's scene and templates as data over the registered components:
content/Scenes/BattleScene.json (zones, hand area, roots, anchors, result panel, effect tables,
tuning values, cameras and the 27 animation clips), one card template per card art name of the
card table (content/Card/<folder>/<art>.prefab), the loading placeholder and the card back
(content/Others/), and fits the HUD canvas (content/UI/Battle/BattleMainUI.prefab) to the screen:
its controls inside the safe area, its scaler matched to the screen's aspect. Pictures come from
scripts/make-placeholder-art.py.

Run from the repository root:  scripts/make-battle-scene.py   Re-running gives the same files.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
DIGITS = ["Art/Battle/digit_%d.png" % i for i in range(10)] + ["Art/Battle/digit_minus.png"]
DEFAULT, HIDDEN, UI, WAR_ZONE, HAND_AREA, TOP_CARD = 0, 3, 5, 10, 11, 12


def write(path, doc):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def node(name, position=None, components=None, children=None, **extra):
    n = {"name": name}
    if position is not None:
        n["position"] = position
    n.update(extra)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def sprite(path, order, **extra):
    c = {"type": "Platform.SpriteRenderer", "sortingOrder": order}
    if path:
        c["sprite"] = path
    c.update(extra)
    return c


def digits(name, position, res_ref, order, scale):
    return node(name, position, children=[
        node("digits", [0, 0, 0], scale=[scale, scale, 1],
             components=[{"type": "Battle.SpriteNumber", "res": {"$ref": res_ref}}],
             children=[node("digit", components=[sprite(None, order)])])])


# ---- cards ----------------------------------------------------------------------------------

def card(name, art):
    def number(kind, position):
        return node(kind, position, children=[
            node("bg", scale=[0.8, 0.8, 1],
                 components=[sprite("Art/Battle/number_bg_%s.png" % kind, 2)]),
            node("digits", scale=[0.7, 0.7, 1],
                 components=[{"type": "Battle.SpriteNumber", "res": {"$ref": 1}}],
                 children=[node("digit", components=[sprite(None, 3)])])])
    return node(name, layer=DEFAULT, components=[
        {"type": "Battle.CardPreview"}, {"type": "Battle.EntityUserData"},
        {"type": "Battle.CardAnimation"}, {"type": "Battle.CardInput"},
        {"type": "Platform.BoxCollider", "size": [1.4, 1.9, 0.1]},
        {"type": "Platform.SortingGroup", "sortingOrder": 10}], children=[
        node("art", components=[sprite(art, 0)]),
        node("numbers", components=[{"type": "Battle.SpriteNumberRes", "$id": 1,
                                     "numberRes": DIGITS}],
             # The badges sit on the corners, clear of the name below the art.
             children=[number("power", [0.6, -0.86, -0.01]),
                       number("cost", [-0.6, 0.86, -0.01])]),
        # Glyphs of 26 design pixels or more on a board card (a world unit is about 72; the hand
        # shows its cards larger), centred on the art's dark band: a name of up to three glyphs
        # on one line, a longer one on two (the card view splits it and sets a still longer one
        # smaller).
        node("Name", [0, -0.38, -0.01], components=[
            {"type": "Platform.TextMesh", "text": "", "characterSize": 0.52, "maxWidth": 1.38,
             "sortingOrder": 4}]),
        node("Quality")])


def cards():
    table = os.path.join(CONTENT, "Config", "\u5361\u724c\u6a21\u677f\u8868CardTemplate.csv")
    with open(table, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f]
    column = rows[0].index("ArtResource")
    names = sorted({r[column] for r in rows[1:] if len(r) > column and r[column]})
    for art in names:
        folder = art[:art.rfind("_")]
        write("Card/%s/%s.prefab" % (folder, art), card(art, "Art/Cards/Battle/%s.png" % art))
    write("Others/CardLoadingTemplate.prefab",
          card("CardLoadingTemplate", "Art/Battle/card_loading.png"))
    write("Others/CardBackTemplate.prefab", node("CardBack", layer=DEFAULT, components=[
        {"type": "Battle.CardBackPreview"}, {"type": "Battle.EntityUserData"},
        {"type": "Platform.SortingGroup", "sortingOrder": 10}],
        children=[node("back", components=[sprite("Art/Battle/card_back.png", 0)])]))
    return len(names)


# ---- zones ----------------------------------------------------------------------------------

SLOTS = [[-0.78, 1.0, 0], [0.78, 1.0, 0], [-0.78, -1.0, 0], [0.78, -1.0, 0]]


def slot(k):
    return node("slot_%d" % k, SLOTS[k], children=[
        node("mark", components=[sprite("Art/Battle/slot_mark.png", -40)]),
        # The landing puff: shown under a card that lands, it shrinks away (the zone replays it).
        node("dust", [0, -0.9, 0], active=False, components=[
            sprite("Art/Battle/slot_dust.png", -20), tween(SCALE, 0.6, [0, 0, 1], "puff")]),
        node("shadow", active=False, components=[sprite("Art/Battle/slot_shadow.png", -30)])])


def zone(index, x, ids):
    info_id, name_id, desc_id, own_id, opp_id, down_fx, up_fx = ids
    side_up = node("up", [0, 3.6, 0], children=[slot(k) for k in range(4)] + [node("fx_mid")])
    side_down = node("down", [0, -3.6, 0], children=[slot(k) for k in range(4)] + [
        node("tips", [0, 3.6, 0], active=False, components=[sprite("Art/Battle/zone_tips.png", -45)]),
        node("fx_mid")])
    # Named per zone so that a guide step can wait for one zone's panel.
    info = node("info_%d" % index, [0, 0, 0], **{"$id": info_id}, layer=WAR_ZONE, components=[
        sprite("Art/Battle/zone_panel.png", -12),
        {"type": "Battle.WarZoneInfoTemplate", "bgRenderer": {"$ref": info_id},
         "uiName": {"$ref": name_id}, "uiDesc": {"$ref": desc_id},
         "powers": [{"$ref": own_id}, {"$ref": opp_id}],
         "downScoreEffect": {"$ref": down_fx}, "upScoreEffect": {"$ref": up_fx}}], children=[
        # Name and effect share the panel's left three quarters (the scores sit at the right):
        # lines of about 38 and 32 design pixels (a world unit is about 72 design pixels), so a
        # font of 32 for the name and of 27 for the effect, wrapped into up to three lines (a
        # line is some 1.18 times the font's size).
        node("name", [-0.45, 0.7, -0.01], **{"$id": name_id}, components=[
            {"type": "Platform.TextMesh", "text": "?", "characterSize": 0.53,
             "sortingOrder": -8}]),
        node("desc", [-0.45, -0.42, -0.01], **{"$id": desc_id}, components=[
            {"type": "Platform.TextMesh", "text": "", "characterSize": 0.45, "maxWidth": 3.3,
             "sortingOrder": -8, "color": [0.9, 0.88, 0.8, 1]}]),
        node("ownScore", [1.5, -0.45, -0.01], children=[
            node("digits", scale=[0.9, 0.9, 1], **{"$id": own_id},
                 components=[{"type": "Battle.SpriteNumber", "res": {"$ref": 2}}],
                 children=[node("digit", components=[sprite(None, -6)])])]),
        node("oppScore", [1.5, 0.45, -0.01], children=[
            node("digits", scale=[0.9, 0.9, 1], **{"$id": opp_id},
                 components=[{"type": "Battle.SpriteNumber", "res": {"$ref": 2}}],
                 children=[node("digit", components=[sprite(None, -6)])])]),
        node("downScoreFx", [1.5, -0.45, 0], **{"$id": down_fx}),
        node("upScoreFx", [1.5, 0.45, 0], **{"$id": up_fx})])
    holder = node("panelHolder", children=[node("panelNode", children=[
        info, node("destroyed", active=False,
                   components=[sprite("Art/Battle/zone_destroyed.png", -12)])])])
    hit = node("hit", [0, 0, 0.5], layer=WAR_ZONE,
               components=[{"type": "Platform.BoxCollider", "size": [4.6, 11.6, 0.2]}])
    sides = node("sides", children=[side_up, side_down, holder, hit, node("fx_mid")])
    frame = node("frame", [0, 0, 0.2], **{"$id": 130 + index},
                 components=[sprite("Art/Battle/zone_frame.png", -50)])
    return node("zone_%d" % index, [x, 1.5, 0], **{"$id": 100 + index}, layer=WAR_ZONE,
                components=[{"type": "Battle.WarZonePreview"}, select_tween(130 + index)],
                children=[sides, frame])


def select_tween(frame_ref):
    # The zone's highlight is the first tween of its subtree (the slot dusts have tweens too), so
    # it sits on the zone root and pulses the frame.
    return {"type": "Platform.TweenAnimation", "id": "select", "animationType": 3,
            "duration": 0.35, "loops": -1, "loopType": 1, "endValueV3": [1.04, 1.02, 1],
            "target": {"$ref": frame_ref},
            "autoGenerate": False, "autoPlay": False, "autoKill": False}


# ---- clips ----------------------------------------------------------------------------------

def tween(kind, duration, end, tween_id="", **extra):
    t = {"type": "Platform.TweenAnimation", "id": tween_id, "animationType": kind,
         "duration": duration, "endValueV3": end, "ease": 1,
         "autoGenerate": False, "autoPlay": False, "autoKill": False}
    t.update(extra)
    return t


MOVE, LOCAL_MOVE, SCALE, LOCAL_ROTATE = 1, 2, 3, 4
# Where motion n of a card goes: (own card's end, opponent card's end), as position indices.
MOTION_ENDS = {1: (6, 7), 2: (1, 1), 3: (5, 5), 4: (8, 8), 5: (3, 4), 6: (9, 9), 7: (2, 2),
               8: (6, 7), 9: (5, 5), 10: (8, 8), 11: (9, 9)}


def clips():
    out = []
    out.append(node("clip_00_REVAL", active=False, components=[
        {"type": "Battle.CardDoTweenEx", "clipIndex": 0},
        tween(LOCAL_ROTATE, 0.5, [0, 180, 0], "reval_r_0"),
        tween(SCALE, 0.25, [1.15, 1.15, 1], "reval_m_0", loops=2, loopType=1),
        tween(MOVE, 0.5, [0, 0, 0], "reval_m_0")]))
    out.append(node("clip_01_ENEMY_ENTER", active=False, components=[
        {"type": "Battle.CardDoTweenEx", "clipIndex": 1},
        tween(MOVE, 0.4, [0, 0, 0], isFrom=True)]))
    out.append(node("clip_02_WAR_ZONE_IMAGE_CHANGE", active=False, components=[
        {"type": "Battle.CardDoTweenEx", "clipIndex": 2},
        tween(SCALE, 0.15, [1.1, 1.1, 1], loops=2, loopType=1)]))
    out.append(node("clip_03_SELF_DRAW_CARD", active=False, components=[
        {"type": "Battle.CardDoTweenEx", "clipIndex": 3},
        tween(SCALE, 0.3, [0.3, 0.3, 1], isFrom=True)]))
    out.append(node("clip_04_ADD_POWER", active=False, components=[
        {"type": "Battle.CardDoTweenEx", "clipIndex": 4},
        tween(SCALE, 0.15, [1.6, 1.6, 1], "addPower", loops=2, loopType=1)]))
    for n in range(1, 12):
        for own, suffix in ((True, "S"), (False, "E")):
            index = 3 + 2 * n if own else 4 + 2 * n
            end = MOTION_ENDS[n][0 if own else 1]
            out.append(node("clip_%02d_MOTION_%d_%s" % (index, n, suffix), active=False, components=[
                {"type": "Battle.CardDoTweenEx", "clipIndex": index},
                {"type": "Battle.CardCommonMotion", "startValue": 0, "endValue": end,
                 "endOffset": [0, 0.3 if own else -0.3, 0]},
                tween(MOVE, 0.4, [0, 0, 0])]))
    assert len(out) == 27
    return out


# ---- the scene ------------------------------------------------------------------------------

def anchor(name, at, ref):
    return node(name, at, **{"$id": ref})


def hud_anchor(name, at, ref):
    # The design point as a fraction of the screen, so the anchor keeps its place on any screen.
    point = [round(at[0] / 1080.0, 4), round(at[1] / 1920.0, 4)]
    return node(name, rect=True, layer=UI, anchorMin=point, anchorMax=point, pivot=[0.5, 0.5],
                sizeDelta=[0, 0], anchoredPosition=[0, 0], **{"$id": ref})


def hud_canvas(anchors):
    # A camera canvas: the scene root gives it the root's interface camera and projects the
    # anchors through that camera once at start-up.
    return node("HudCanvas", rect=True, layer=UI, components=[
        {"type": "Platform.Canvas", "renderMode": 1, "planeDistance": 100},
        {"type": "Platform.CanvasScaler", "uiScaleMode": 1, "matchWidthOrHeight": 0.5,
         "referenceResolution": [1080, 1920]}], children=anchors)


def scene():
    zone_ids = [(200 + 10 * i, 201 + 10 * i, 202 + 10 * i, 203 + 10 * i, 204 + 10 * i,
                 205 + 10 * i, 206 + 10 * i) for i in range(3)]
    zones = [zone(i, x, zone_ids[i]) for i, x in enumerate([-5.0, 0.0, 5.0])]
    clip_nodes = clips()
    for i, c in enumerate(clip_nodes):
        c["$id"] = 400 + i
    # UI anchors are given in design pixels (1080 x 1920); scene anchors give their depth.
    hud = [("handAreaPoint", [540, 300, 0]), ("selfGetCardPoint", [960, 420, 0]),
           ("enemyGetCardPoint", [960, 1700, 0]), ("enemyDiscardCardPoint", [120, 1700, 0]),
           ("enemyHandCardPoint", [540, 1830, 0]), ("selfDeckPoint", [980, 260, 0]),
           ("enemyDeckPoint", [980, 1820, 0]), ("custom1Point", [540, 960, 0]),
           ("screenEffectPoint", [540, 960, 0])]
    hud_nodes = [hud_anchor(n, at, 300 + i) for i, (n, at) in enumerate(hud)]
    scene_points = ["selfGetCardScenePoint", "enemyGetCardScenePoint", "enemyDiscardCardScenePoint",
                    "enemyHandCardScenePoint", "selfDeckScenePoint", "enemyDeckScenePoint",
                    "custom1ScenePoint", "screenEffectScenePoint"]
    scene_nodes = [anchor(n, [0, 0, 0], 320 + i) for i, n in enumerate(scene_points)]
    refs = {n: {"$ref": 300 + i} for i, (n, _) in enumerate(hud)}
    refs.update({n: {"$ref": 320 + i} for i, n in enumerate(scene_points)})
    main = {
        "type": "Battle.BattleMainScene",
        "zonePreviewArray": [{"$ref": 100 + i} for i in range(3)],
        "handArea": {"$ref": 10}, "winOrLosePanel": {"$ref": 11}, "cardRoot": {"$ref": 12},
        "effectRoot": {"$ref": 13}, "selfPlayerPoint": {"$ref": 14},
        "enemyPlayerPoint": {"$ref": 15},
        "globalParama": {
            "cardNumberInWarScale": 1.0, "cardAddPowerColor": [0.35, 1.0, 0.35, 1],
            "cardSubPowerColor": [1.0, 0.35, 0.3, 1], "cardGrayNumberColor": [0.5, 0.5, 0.5, 1],
            "cardStiffness": 500, "cardDamping": 20,
            "battleResUrl": ["battle_win", "battle_lose", "battle_draw", "battle_escape"],
            "timeScaleCheckTime01": 3, "timeScaleCheckTime02": 8, "timeScaleMinValue": 1,
            "timeScaleMaxValue": 4},
        "destroyCardEffects": [{"id": 5001, "effectPreviewUrl": "fx_destroy_ember"},
                               {"id": 0, "effectPreviewUrl": "fx_destroy_default"}],
        "discardCardEffects": [{"id": 0, "effectPreviewUrl": "fx_discard_default"},
                               {"id": 5201, "effectPreviewUrl": "fx_discard_zone"}],
        "removeCardEffects": [{"id": 5101, "effectPreviewUrl": "fx_remove_tide"},
                              {"id": -1, "effectPreviewUrl": "fx_remove_default"}],
    }
    main.update(refs)
    # The dim covers the whole screen (the camera sees more than the board at its depth).
    results = [node("dim", [0, 0, 0.1], scale=[240, 400, 1], components=[
        sprite("Art/Battle/result_dim.png", 0)])]
    for k, name in enumerate(["win", "lose", "draw", "escape"]):
        results.append(node(name, active=False, scale=[1.2, 1.2, 1],
                            components=[sprite("Art/Battle/result_%s.png" % name, 1)]))
    root = node("BattleMainScene", components=[
        main, {"type": "Battle.SpriteNumberRes", "$id": 2, "numberRes": DIGITS}], children=[
        node("Terrain", [0, -2, 3], scale=[6.5, 6.5, 1], components=[sprite("Art/Battle/board.png", -100)]),
        node("Zones", children=zones),
        # The hand area's collider sits behind the hand cards, so a press on a card reaches the
        # card (the drop's box cast from the card still finds the area).
        node("HandArea", [0, -10, 0], **{"$id": 10}, layer=HAND_AREA, components=[
            {"type": "Platform.BoxCollider", "size": [14.5, 3.0, 0.2], "center": [0, 0, 0.5]},
            {"type": "Battle.ArcSquareArea", "heightScale": 0.5, "radianScale": 1,
             "initPosPercent": 0.5, "squareWidth": 1.5, "orginOffset": 8, "lerpTime": 0.15,
             # Hand cards a third larger than on the board, to be read and picked.
             "cardScale": 1.35}]),
        node("CardRoot", **{"$id": 12}),
        node("EffectRoot", **{"$id": 13}),
        node("ResultPanel", [0, 1.5, -1], **{"$id": 11}, active=False,
             components=[{"type": "Platform.SortingGroup", "sortingOrder": 100},
                         # A tap anywhere on the shown panel leads on to the leave window.
                         {"type": "Platform.BoxCollider", "size": [60.0, 100.0, 0.2]},
                         {"type": "Battle.BattleResultUI"}], children=results),
        node("SelfPlayerPoint", [0, -7.5, 0], **{"$id": 14}),
        node("EnemyPlayerPoint", [0, 9.5, 0], **{"$id": 15}),
        hud_canvas(hud_nodes),
        node("SceneAnchors", children=scene_nodes),
        node("CardAnimationCollection", components=[
            {"type": "Battle.CardAnimationCollection",
             "animationAssets": [{"$ref": 400 + i} for i in range(27)]}], children=clip_nodes)])
    camera = node("Main Camera", [0, 4.1676, -23.6354], euler=[10, 0, 0], tag="MainCamera",
                  components=[
                      {"type": "Platform.Camera", "fieldOfView": 60, "nearClipPlane": 0.3,
                       "farClipPlane": 1000, "backgroundColor": [0.08, 0.08, 0.12, 1],
                       "cullingLayers": ["Default", "Battle_WarZone", "Battle_HandArea"]},
                      {"type": "Battle.SceneCameraSettings", "fov": 60, "cameraDistance": 24,
                       "xRotate": 10},
                      {"type": "Platform.PhysicsRaycaster"},
                      # Blurs the board behind blurred-background popups (off otherwise).
                      {"type": "Battle.Blur", "_blurShader": "Hidden/BackgroundBlur"},
                      # Greys the board behind a lost (or escaped) match's result; off until then.
                      {"type": "Battle.CameraGrayEffectScr", "enabled": False, "graySize": 1.0,
                       "grayGraphSize": 0.3}],
                  # The battle attaches the cameras under "EffectCamera" to the rig, so their field
                  # of view widens with the main camera's on narrow screens.
                  children=[node("EffectCamera", [0, 0, 0], children=[node("TopCamera", components=[
                      {"type": "Platform.Camera", "fieldOfView": 60, "depth": 1,
                       "nearClipPlane": 0.3, "farClipPlane": 1000, "cullingLayers": ["TopCard"]},
                      {"type": "Battle.CopyFromCamera"}]),
                      # What the guide lifts above its overlay (the dragged card, the target
                      # zone): drawn over the whole interface, and pressed through it.
                      node("GuideSceneCamera", components=[
                          {"type": "Platform.Camera", "fieldOfView": 60, "depth": 150,
                           "nearClipPlane": 0.3, "farClipPlane": 1000,
                           "cullingLayers": ["GuideScene"]},
                          {"type": "Battle.CopyFromCamera"},
                          {"type": "Platform.PhysicsRaycaster"}])])])
    return {"loadFrames": 1, "objects": [camera, root]}


# ---- the HUD's screen fitting -------------------------------------------------------------------

HUD = "UI/Battle/BattleMainUI.prefab"
HUD_SCALER_ID = 250


def hud_safe_area():
    """Puts the HUD's controls in a rect that keeps to the screen's safe area (clear of notches and
    cut-outs) and the root match beside the HUD canvas's scaler. Re-running changes nothing."""
    with open(os.path.join(CONTENT, HUD), encoding="utf-8") as f:
        hud = json.load(f)
    comps = hud["components"]
    scaler = next(c for c in comps if c["type"] == "Platform.CanvasScaler")
    scaler["$id"] = HUD_SCALER_ID
    if not any(c["type"] == "Framework.UI.AutoUIRootMatch" for c in comps):
        comps.insert(comps.index(scaler) + 1, {"type": "Framework.UI.AutoUIRootMatch",
                                               "mCanvasScaler": {"$ref": HUD_SCALER_ID}})
    kids = hud.get("children", [])
    if not (len(kids) == 1 and kids[0]["name"] == "SafeArea"):
        hud["children"] = [{"name": "SafeArea", "rect": True, "anchorMin": [0, 0],
                            "anchorMax": [1, 1], "sizeDelta": [0, 0],
                            "components": [{"type": "Framework.UI.AnchorSafeArea"}],
                            "children": kids}]
    write(HUD, hud)


def main():
    count = cards()
    write("Scenes/BattleScene.json", scene())
    hud_safe_area()
    print("battle scene, %d card templates, placeholder and card back written under content/"
          % count)


if __name__ == "__main__":
    main()
