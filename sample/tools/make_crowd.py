#!/usr/bin/env python3
"""Writes sample/assets/crowd/scenes/crowd.json: the crowd that sample/lua/game/world/Crowd.lua
brings in to load the engine as a busy town would: 200 skinned heroes, each with its animator
and a name plate that follows it on screen, and a recycling list of a thousand lines. The
script places the heroes on the ground and drives their animators and the list. Run it again
after changing the numbers."""
import json, os

ACTORS = 200
SURNAMES = "李王张刘陈杨赵黄周吴徐孙胡朱高林何郭马罗"
GIVEN = ["逍遥", "灵儿", "月如", "小虎", "青云", "长风", "若雪", "子衡", "晓峰", "紫萱"]

def rect(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "UIRect", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}

def text(words, size, colour="#FFFFFF", anchor="MiddleCenter"):
    return {"type": "UIText", "text": words, "fontSize": size, "alignment": anchor,
            "color": colour, "raycastTarget": False}

def actor(i):
    return {"name": f"A{i}", "id": f"a{i}",
            "components": [
                {"type": "ModelInstance", "model": "common:hero.gltf",
                 "material": "common:hero.mat"},
                {"type": "Animator", "controller": "common:hero_controller.json"}],
            "children": [{"name": "Top", "position": [0, 2.15, 0]}]}

def plate(i):
    name = SURNAMES[i % len(SURNAMES)] + GIVEN[(i // len(SURNAMES)) % len(GIVEN)]
    centre = [0.5, 0.5]
    return {"name": f"P{i}",
            "components": [
                rect(centre, centre, [0.5, 0], [0, 0], [120, 26]),
                text(name, 18, "#FFE6A0"),
                {"type": "UIFollowTarget", "target": f"#a{i}/Top", "canvas": "#plates"}]}

def scroller():
    cell = {"name": "Cell",
            "components": [rect([0, 1], [0, 1], [0, 1], [0, 0], [300, 36]),
                           {"type": "UIImage", "color": [0.12, 0.1, 0.09, 0.75]},
                           {"type": "ListViewCell", "id": "cell", "cellIdentifier": "line"}],
            "children": [{"name": "Label",
                          "components": [rect([0, 0], [1, 1], [0.5, 0.5], [12, 0], [-24, 0]),
                                         text("", 20, "#F0E8D8", "MiddleLeft")]}]}
    return {"name": "CrowdList",
            "components": [{"type": "UIRect"}, {"type": "Canvas", "sortingOrder": 4},
                           {"type": "GraphicRaycaster"}],
            "children": [
                {"name": "List",
                 "components": [
                     rect([0, 0.5], [0, 0.5], [0, 0.5], [20, 90], [300, 320]),
                     {"type": "UIImage", "color": [0.05, 0.04, 0.04, 0.5]},
                     {"type": "RectMask2D"},
                     {"type": "ScrollRect", "horizontal": False, "vertical": True,
                      "movementType": "Clamped"},
                     {"type": "VarnelScroller", "scrollDirection": "Vertical", "spacing": 2},
                     {"type": "ListViewSimpleDelegate", "cellPrefab": "#cell"}]},
                {"name": "Templates", "active": False,
                 "components": [{"type": "UIRect"}], "children": [cell]}]}

scene = {"kind": "scene", "objects": [
    {"name": "Crowd", "children": [actor(i) for i in range(1, ACTORS + 1)]},
    {"name": "CrowdPlates", "id": "plates",
     "components": [{"type": "UIRect"}, {"type": "Canvas", "sortingOrder": 3}],
     "children": [plate(i) for i in range(1, ACTORS + 1)]},
    scroller()]}

out = os.path.join(os.path.dirname(__file__), "..", "assets", "crowd", "scenes", "crowd.json")
os.makedirs(os.path.dirname(out), exist_ok=True)
with open(out, "w", encoding="utf-8") as f:
    # A line an object, so that a change reads as a small diff.
    f.write('{"kind": "scene", "objects": [\n')
    for k, root in enumerate(scene["objects"]):
        kids = root.pop("children", [])
        head = json.dumps(root, ensure_ascii=False)[:-1]
        f.write(head + ', "children": [\n')
        f.write(",\n".join(json.dumps(c, ensure_ascii=False) for c in kids))
        f.write("\n]}" + (",\n" if k + 1 < len(scene["objects"]) else "\n"))
    f.write("]}\n")
