"""The six on-screen keyboards, in the order of the game's languages, with the letters of each language's
word lists. Rows are written as a player of the language expects them."""

# (directory code, rows of key labels). A key label is what the key shows and sends; a key written "İ*"
# shows İ and is the flagged Turkish key, which sends "I".
LAYOUTS = [
    ("ENG", ["QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"]),
    ("GER", ["QWERTZUIOPÜ", "ASDFGHJKLÖÄ", "YXCVBNM"]),
    ("ESP", ["QWERTYUIOPÁÉ", "ASDFGHJKLÑÍÓ", "ZXCVBNMÚÜ"]),
    ("POR", ["QWERTYUIOPÁÂÃ", "ASDFGHJKLÇÀÉÊ", "ZXCVBNMÍÓÔÕÚ"]),
    ("RUS", ["ЙЦУКЕНГШЩЗХЪ", "ФЫВАПРОЛДЖЭЁ", "ЯЧСМИТЬБЮ"]),
    ("TR", [["E", "R", "T", "Y", "U", "I", "O", "P", "Ğ", "Ü"],
            ["A", "S", "D", "F", "G", "H", "J", "K", "L", "Ş", "İ*"],
            ["Z", "C", "V", "B", "N", "M", "Ö", "Ç"]]),
]


def rows(layout):
    return [list(r) if isinstance(r, str) else r for r in layout]
