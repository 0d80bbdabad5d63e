#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the window's Designer form and writes its controls as JSON for the browser page:
every widget with its class, objectName, geometry, texts, tooltip, enabled and checked
states, list entries and picture, in the form's order, and the form's tab stops.

    web/tools/form.py FORM.ui OUT.json
"""
import json
import pathlib
import sys
import xml.etree.ElementTree as ElementTree


def prop_value(prop):
    child = list(prop)[0]
    tag = child.tag
    if tag == "rect":
        return {k: int(child.find(k).text) for k in ("x", "y", "width", "height")}
    if tag == "string":
        return child.text or ""
    if tag == "bool":
        return child.text == "true"
    if tag == "number":
        return int(child.text)
    if tag in ("enum", "set"):
        return child.text
    return None


def widget(node):
    out = {"class": node.get("class"), "name": node.get("name")}
    for prop in node.findall("property"):
        name = prop.get("name")
        if name == "geometry":
            g = prop_value(prop)
            out.update(x=g["x"], y=g["y"], w=g["width"], h=g["height"])
        elif name in ("text", "title", "toolTip", "plainText", "picture"):
            out[name] = prop_value(prop)
        elif name in ("enabled", "checked", "editable", "wordWrap", "scaledContents"):
            out[name] = prop_value(prop)
        elif name == "currentIndex":
            out["currentIndex"] = prop_value(prop)
        elif name == "alignment":
            out["alignment"] = prop_value(prop)
    for attr in node.findall("attribute"):
        if attr.get("name") == "title":
            out["title"] = prop_value(attr)
    items = [prop_value(item.find("property")) for item in node.findall("item")]
    if items:
        out["items"] = items
    children = [widget(child) for child in node.findall("widget")]
    if children:
        out["children"] = children
    return out


def main():
    source, target = sys.argv[1], sys.argv[2]
    root = ElementTree.parse(source).getroot()
    form = widget(root.find("widget"))
    form["tabstops"] = [stop.text for stop in root.findall("tabstops/tabstop")]
    pathlib.Path(target).write_text(json.dumps(form, ensure_ascii=False), encoding="utf-8")


if __name__ == "__main__":
    main()
