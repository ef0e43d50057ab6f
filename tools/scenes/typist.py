"""The typist's screens: the typing report, the local board, the daily game's ghost line and the menu's
choices for the daily game, practice and the report. Kept apart from the other screens' layout so each
can change without the other."""

import keyboards
from ui import CREAM, DARK, binding, framed, hud_label, image, label, obj, rect, stretch, text_button

KEYS_PER_ROW = 13
KEY_ROWS = 3
MINUTE_BARS = 15
TREND_BARS = 20
BOARD_LINES = 10
BAR = [0.3, 0.55, 0.85, 1]


def scaler():
    return {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "match": 0}


def layouts():
    """Per language, the keyboard's rows joined by "|"; the flagged Turkish key types I."""
    out = []
    for _, layout in keyboards.LAYOUTS:
        out.append("|".join("".join("I" if k == "İ*" else k.rstrip("*") for k in row) for row in keyboards.rows(layout)))
    return out


def bars(prefix, count, left, width, gap, height, bottom):
    """A bar chart: bars that fill upward from a base line, each with its value under it."""
    out = []
    for i in range(count):
        x = left + i * (width + gap)
        out.append(obj(f"{prefix}{i + 1}", rect((0.5, 0), pivot=(0, 0), size=(width, height), offset=(x, bottom)),
                       [image(color=BAR, fill="Vertical", fill_amount=0, raycast=False)]))
        out.append(label(f"{prefix}{i + 1}Value", rect((0.5, 0), pivot=(0, 1), size=(width + gap, 34),
                                                        offset=(x - gap / 2, bottom - 4)), "", 22, DARK))
    span = count * (width + gap) - gap
    out.append(obj(f"{prefix}Base", rect((0.5, 0), pivot=(0, 1), size=(span, 3), offset=(left, bottom)),
                   [image(color=DARK, raycast=False)]))
    return out


def report_canvas(in_menu):
    """The report overlay, off until asked for."""
    root = "ReportCanvas"
    panel = f"{root}/Panel"
    cell_w, cell_h, gap = 100, 88, 8
    row_w = KEYS_PER_ROW * cell_w + (KEYS_PER_ROW - 1) * gap
    cells = []
    for r in range(KEY_ROWS):
        for i in range(KEYS_PER_ROW):
            cells.append(obj(f"Key{r + 1}_{i + 1}", rect((0.5, 1), pivot=(0, 1), size=(cell_w, cell_h),
                                                         offset=(-row_w / 2 + i * (cell_w + gap) + r * 30, -290 - r * (cell_h + gap))),
                             [image(color=[0.78, 0.74, 0.68, 1], raycast=False)],
                             [label("Label", stretch(), "", 44, DARK, bold=True)]))
    minutes = bars("Minute", MINUTE_BARS, -780, 36, 12, 170, 170)
    trend = bars("Game", TREND_BARS, 60, 26, 10, 170, 170)
    children = [
        label("Title", rect((0.5, 1), pivot=(0.5, 1), size=(1500, 80), offset=(0, -28)), "", 56, DARK, bold=True),
        label("Summary", rect((0.5, 1), pivot=(0.5, 1), size=(1600, 60), offset=(0, -110)), "", 40, DARK),
        label("Comparison", rect((0.5, 1), pivot=(0.5, 1), size=(1600, 54), offset=(0, -168)), "", 36, DARK),
        label("Missed", rect((0.5, 1), pivot=(0.5, 1), size=(760, 54), offset=(-400, -226)), "", 36, DARK, bold=True),
        label("Slow", rect((0.5, 1), pivot=(0.5, 1), size=(760, 54), offset=(400, -226)), "", 36, DARK, bold=True),
        *cells,
        label("ChartTitle", rect((0.5, 0), pivot=(0, 0), size=(720, 50), offset=(-780, 350)),
              "", 32, DARK, "MiddleLeft"),
        *minutes,
        label("TrendTitle", rect((0.5, 0), pivot=(0, 0), size=(720, 50), offset=(60, 350)),
              "", 32, DARK, "MiddleLeft"),
        *trend,
        text_button("Close", rect((0.5, 0), pivot=(0.5, 0), size=(300, 100), offset=(0, 30)),
                    binding(root, "TypingReport", "close"), "", 48),
    ]
    report = {"type": "TypingReport", "canvas": root, "title": f"{panel}/Title", "summary": f"{panel}/Summary",
              "comparison": f"{panel}/Comparison", "missed": f"{panel}/Missed", "slow": f"{panel}/Slow",
              "keyCells": [f"{panel}/Key{r + 1}_{i + 1}" for r in range(KEY_ROWS) for i in range(KEYS_PER_ROW)],
              "keyLabels": [f"{panel}/Key{r + 1}_{i + 1}/Label" for r in range(KEY_ROWS) for i in range(KEYS_PER_ROW)],
              "minuteBars": [f"{panel}/Minute{i + 1}" for i in range(MINUTE_BARS)],
              "trendBars": [f"{panel}/Game{i + 1}" for i in range(TREND_BARS)],
              "minuteValues": [f"{panel}/Minute{i + 1}Value" for i in range(MINUTE_BARS)],
              "trendValues": [f"{panel}/Game{i + 1}Value" for i in range(TREND_BARS)],
              "chartTitle": f"{panel}/ChartTitle", "trendTitle": f"{panel}/TrendTitle",
              "closeLabel": f"{panel}/Close/Label", "layouts": layouts(), "inMenu": in_menu}
    if not in_menu:
        report["ghostLine"] = "GhostCanvas/GhostLine"
        report["reportButtonLabel"] = "Canvas/EndPanel/ReportButton/Label"
    return obj(root, components=[{"type": "Canvas", "sortOrder": 25, "enabled": False}, scaler(),
                                 {"type": "ScreenFitter"}, report], children=[
        obj("Shade", stretch(), [image(color=[0, 0, 0, 0.55])]),
        framed("Panel", rect((0.5, 0.5), size=(1720, 1000)), children)])


# The board's columns: name, width, alignment. The first has no heading (the place).
BOARD_COLUMNS = [("Place", 90, "MiddleRight"), ("Score", 230, "MiddleRight"), ("Wave", 170, "MiddleCenter"),
                 ("Wpm", 170, "MiddleCenter"), ("Accuracy", 200, "MiddleCenter"), ("Date", 240, "MiddleCenter")]
BOARD_GAP = 10


def board_row(name, top, height, size, bold):
    """One line of the board as a row of cells in the columns' places."""
    width = sum(w for _, w, _ in BOARD_COLUMNS) + BOARD_GAP * (len(BOARD_COLUMNS) - 1)
    cells, x = [], -width / 2
    for column, w, align in BOARD_COLUMNS:
        cells.append(label(column, rect((0.5, 0.5), pivot=(0, 0.5), size=(w, height), offset=(x, 0)), "", size, DARK,
                           align, bold))
        x += w + BOARD_GAP
    return obj(name, rect((0.5, 1), pivot=(0.5, 1), size=(width, height), offset=(0, top)), children=cells)


def board_canvas():
    root = "BoardCanvas"
    panel = f"{root}/Panel"
    columns = [c for c, _, _ in BOARD_COLUMNS]
    rows = [board_row(f"Line{i + 1}", -196 - 60 * i, 56, 36, False) for i in range(BOARD_LINES)]
    return obj(root, components=[
        {"type": "Canvas", "sortOrder": 22, "enabled": False}, scaler(), {"type": "ScreenFitter"},
        {"type": "LocalBoardView", "canvas": root, "title": f"{panel}/Title",
         "header": [f"{panel}/Heading/{c}" for c in columns[1:]],
         "cells": [f"{panel}/Line{i + 1}/{c}" for i in range(BOARD_LINES) for c in columns],
         "empty": f"{panel}/Empty", "closeLabel": f"{panel}/Close/Label"}], children=[
        obj("Shade", stretch(), [image(color=[0, 0, 0, 0.55])]),
        framed("Panel", rect((0.5, 0.5), size=(1240, 960)), [
            label("Title", rect((0.5, 1), pivot=(0.5, 1), size=(1100, 90), offset=(0, -36)), "", 52, DARK, bold=True),
            board_row("Heading", -132, 56, 34, True),
            *rows,
            label("Empty", rect((0.5, 1), pivot=(0.5, 1), size=(1100, 62), offset=(0, -196)), "", 38, DARK),
            text_button("Close", rect((0.5, 0), pivot=(0.5, 0), size=(300, 100), offset=(0, 30)),
                        binding(root, "LocalBoardView", "close"), "", 48)])])


def ghost_canvas():
    """The daily game's line of where the ghost stood at this moment; empty in other games."""
    return obj("GhostCanvas", components=[{"type": "Canvas", "sortOrder": 5}, scaler()], children=[
        # Clear of the word plate on 4:3, the narrowest shape; a long line wraps to two.
        hud_label("GhostLine", rect((1, 1), pivot=(1, 1), size=(520, 84), offset=(-24, -136)), "", 34, align="MiddleRight")])


def end_panel_report_button():
    """The lose screen's way to the report, in the frame's bottom right corner beside the round buttons
    (laid out in the frame's box, 1100 x 540)."""
    return text_button("ReportButton", rect((0.5, 0), pivot=(0.5, 0), size=(210, 96), offset=(425, 40)),
                       binding("ReportCanvas", "TypingReport", "show"), "", 36)


def menu_buttons():
    """The menu's choices beside Start, and the report of the last game."""
    t = "TypistMenu"
    return [
        text_button("DailyButton", rect((0.5, 0.5), size=(400, 120), offset=(-520, 90)),
                    binding(t, "TypistMenu", "clickDailyButton"), "", 40),
        text_button("PracticeButton", rect((0.5, 0.5), size=(400, 120), offset=(520, 90)),
                    binding(t, "TypistMenu", "clickPracticeButton"), "", 40),
        text_button("ReportButton", rect((1, 0), pivot=(1, 0), size=(300, 110), offset=(-40, 40)),
                    binding(t, "TypistMenu", "clickReportButton"), "", 40),
        # Whether the teacher's word lists are in use, or why they were refused; empty without any.
        hud_label("OwnWordsLine", rect((0.5, 0), pivot=(0.5, 0), size=(1000, 110), offset=(0, 190)), "", 32),
    ]


def menu_objects():
    menu = "Canvas/Menu"
    return [obj("TypistMenu", components=[{"type": "TypistMenu", "dailyLabel": f"{menu}/DailyButton/Label",
                                           "practiceLabel": f"{menu}/PracticeButton/Label",
                                           "reportLabel": f"{menu}/ReportButton/Label",
                                           "ownWordsLine": f"{menu}/OwnWordsLine"}]),
            report_canvas(True), board_canvas()]


def game_objects():
    return [report_canvas(False), board_canvas(), ghost_canvas()]
