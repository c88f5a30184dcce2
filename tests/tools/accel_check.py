#!/usr/bin/env python3
"""Checks an ACCEL ASCII file on its own terms, independently of the program
that wrote it: the header word and file name, balanced parentheses, every
object word and every bare value word in the format's tables, every pad,
via and text style, pattern and component referred to defined in the file,
every node's and placement's reference designator an instance of the
netlist, and every layer number referred to defined.

    accel_check.py FILE     prints OK, or one line per fault; exit 0 or 1
"""
import re
import sys

OBJECTS = set('''
    ALTS ALTTYPE APERTUREASSN APERTUREDEF APERTUREREF APERTURESHAPE APERTURETYPE ARC ASCIIHEADER
    ASCIIVERSION ATTACHEDPATTERN ATTACHEDSYMBOL ATTR AUTOCLEAR AUTODRAWAPERTURESIZE BUS BUSENTRY
    BUSNAMEREF CAMQUEUEENTRY CLEARANCE CODEFORMAT COMPDEF COMPHEADER COMPINST COMPOSITION COMPPIN
    COMPPINREF COMPREF COMPTYPE COMPVALUE COPPERPOUR COPPERPOUR95 COPYRIGHT CURRENTABSGRID
    CURRENTLAYER CURRENTRELGRID CURRENTVIAGRID CUTOUT CUTOUTOUTLINE DCODE DEFAULTPINDES DEMORGANALT
    DEPTH DESC DESIGNAUTHOR DESIGNDATE DESIGNINFO DESIGNREVISION DESIGNTIME DESIGNTITLE DESIGNVIEW
    DETAIL DIAGRAM DIMDIMLINEGRAPHICS DIMENSION DIMENSIONREF DIMGRAPHIC DIMGRAPHICS
    DIMEXTLINEGRAPHICS DIMTEXTGRAPHICS DISPNAME DISPPINDES DISPPINNAME DRAWBORDER DRAWROTATED
    DRILLSYM DRILLSYMSETTINGS DRILLSYMSIZE ECORECORDING ECOSTATE EMBEDAPERTURES ENDRANGE EXTENT
    FIELD FIELDDEF FIELDSET FILEAUTHOR FILEUNITS FILLETS FILLPOLY FIRST FONT FONTFACE FONTFAMILY
    FONTHEIGHT FONTTYPE FROMTO G54OPTION GATEEQ GERBERSETTINGS GLOBALATTRS GLUEPOINT GRID GRIDDFNS
    GRIDSTATE HEADERSTRING HEIGHT HOLEDIAM HOLEOFFSET IEEEALT IEEESYMBOL INFOPOINT INSIDEDIAM
    INSIDEEDGESTYLE INSIDESTYLE ISABSOLUTEGRID ISCOPPERTIE ISDOTTEDGRID ISDRAFT ISFLIPPED
    ISHOLEPLATED ISPLANE ISLAND ISLANDOUTLINE ISLANDREMOVAL ISPROMPTFORREL ISROTATED ISSELECTED
    ISVISIBLE ISVISIBLEGRID ITEMMNEMONIC JUNCTION JUSTIFY LAYERBIAS LAYERCONTENTS LAYERDEF
    LAYERDISABLED LAYERLIST LAYERNUM LAYERNUMREF LAYERSTATE LAYERTYPE LIBRARY LINE LINEKEEPOUT
    LINETOLINECLEARANCE LOCALSWELL METAFILE MULTILAYER NCDRILLSETTINGS NET NETLIST NETNAMEREF NODE
    NUMBER NUMFORMAT NUMPADS NUMPARTS NUMPINS NUMTYPE OFFSET ONLINEDRCENABLED ONLINEDRCREPORT
    ONLINEDRCSTATE ORIENT ORIGINALNAME OUTPUTCONNECT OUTPUTCUTOUT OUTPUTDRILLSYM OUTPUTGLUEDOT
    OUTPUTHOLES OUTPUTKEEPOUT OUTPUTMIRROR OUTPUTPADS OUTPUTPATH OUTPUTPICKPLACE OUTPUTREFDES
    OUTPUTTYPE OUTPUTVALUE OUTPUTVIAS OUTSIDEDIAM OUTSIDEEDGESTYLE OUTSIDESTYLE PAD PADNUM PADPINMAP
    PADSHAPE PADSHAPETYPE PADSTYLEDEF PADSTYLEREF PADTOLINECLEARANCE PADTOPADCLEARANCE PARTNUM
    PASTESWELL PATTERN PATTERNDEF PATTERNNAME PATTERNNUM PATTERNREF PCBDESIGN PCBDESIGNHEADER
    PCBPOLY PCBPRINTSETTINGS PICKPOINT PIN PINDISPLAY PINEQ PINLENGTH PINNAME PINNUM PINTYPE
    PLANEOBJ PLANEOUTLINE PLANESWELL POLY POLYCUTOUT POLYKEEPOUT POURBACKOFF POUROUTLINE POURSPACING
    POURTYPE PRINTQUEUEENTRY PROGRAM PROGRAMSTATE PT RADIUS REFDESPREFIX REFDESREF REFPOINT
    RELORIGIN ROOM ROTATION SCALING SCHDESIGNHEADER SCHEMATICDESIGN SCHEMATICPRINTSETTINGS SEVERITY
    SHAPEHEIGHT SHAPEOUTLINE SHAPEWIDTH SHEET SHEETLIST SHEETNUM SHEETREF SIDES SOLDERSWELL
    SOURCELIBRARY SPOKEWIDTH STARTANGLE STARTRANGE STROKEWIDTH STYLE SWEEPANGLE SYMBOL SYMBOLDEF
    SYMBOLNAME SYMBOLREF SYMPINNUM TABLE TEXT TEXTSTYLEDEF TEXTSTYLEREF THERMAL THERMALTYPE
    THERMALWIDTH TIENETVALUE TIMESTAMP TITLESHEET TOOLASSN TOOLCODE TOOLDEF TOOLDIAM TOOLREF UNITS
    USEAPERTUREHOLES USEARCS USEGLOBALSWELL VERTEX VIA VIASHAPE VIASHAPETYPE VIASTYLEDEF VIASTYLEREF
    VIEWLOG VIATOPADCLEARANCE VIATOLINECLEARANCE VIATOVIACLEARANCE WIDTH WIRE WORKSPACESIZE
    ZEROFORMAT
'''.split())

KEYWORDS = set('''
    ACCEL_ASCII ADDER ALPHABETIC AMPLIFIER ANALOG APP ASCIIEVEN ASCIINONE ASTABLE AUTHOR AUTOBIAS
    BIDIRECTIONAL BOX_CROSS BOX_LINE BOX_T BOX_V BOX_X BOX_Y CENTER CIRCLE_CROSS CIRCLE_LINE
    CIRCLE_T CIRCLE_V CIRCLE_X CIRCLE_Y CLOCK COMPLEX CROSS CURDATE CURTIME DASHEDLINE DATE DEMORGAN
    DIAMOND_CROSS DIAMOND_LINE DIAMOND_T DIAMOND_V DIAMOND_X DIAMOND_Y DIGITAL DIRECT DOT DOTTEDLINE
    DOWN DRAW DRLSYM EIAODD ELLIPSE FALSE FILENAME FLASH FLASHDRAW FLOAT FLOWBI FLOWIN FLOWOUT GBR44
    GBR53 GENERATOR HATCH45POUR HATCH90POUR HETEROGENEOUS HOMOGENEOUS HORIZBIAS HORIZPOUR HOUR
    HYSTERESIS IEEE IN INPUT LEADING LEFT LOWERCENTER LOWERLEFT LOWERRIGHT MIL MM MTHOLE MULTIPLIER
    NONE NONLOGIC NONSIGNAL NORMAL NOTHERM NUMERIC NUMSHEETS OPEN OPENHIGH OPENLOW OPENH OPENL
    OUTPUT OVAL PASSIVE PASSIVEDOWN PASSIVEUP PASSIVEH PASSIVEL PLANE POLARITYIN POLARITYOUT POLYGON
    POSTPONED POWER RECT REV RIGHT RNDRECT SANSERIF SERIF SHEETCONNECTOR SHEETNUMBER SHIFT SIGNAL
    SIDE_HOUR SIZE_A SIZE_A0 SIZE_A1 SIZE_A2 SIZE_A3 SIZE_A4 SIZE_B SIZE_C SIZE_D SIZE_E SOLIDLINE
    SOLIDPOUR STROKE T TANGOPRO_ASCII TARGET THERM45 THERM90 THREESTATE THRM2 THRM2_90 THRM4
    THRM4_45 TIME TITLE TRAILING TRUE UNKNOWN UP UPPERCENTER UPPERLEFT UPPERRIGHT USER VERTBIAS
    VERTPOUR X Y
'''.split())

NUMBER = re.compile(r"^[-+0-9]+(\.[-+0-9.]*)?$|^[-+0-9]*\.[-+0-9.]*$")


def tokens(text):
    """(kind, text) with kind '(' ')' 'str' 'word' 'num', as the format reads."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c in " \r\n":
            i += 1
        elif c in "()":
            yield c, c
            i += 1
        elif c == '"':
            i += 1
            out = []
            while i < n and text[i] != '"':
                if text[i] == "\\" and i + 1 < n and text[i + 1] in '"\\':
                    i += 1
                out.append(text[i])
                i += 1
            if i >= n:
                raise ValueError("a quoted string runs to the end of the file")
            i += 1
            yield "str", "".join(out)
        else:
            j = i
            while j < n and text[j] not in " \r\n()":
                j += 1
            word = text[i:j]
            yield ("num" if NUMBER.match(word) else "word"), word
            i = j


class Node:
    def __init__(self, word):
        self.word = word
        self.values = []   # (kind, text) of the values directly inside
        self.children = []


def parse(text, faults):
    toks = list(tokens(text))
    if len(toks) < 2 or toks[0] != ("word", toks[0][1]) or toks[0][1] not in ("ACCEL_ASCII", "TANGOPRO_ASCII"):
        faults.append("the file does not begin with ACCEL_ASCII or TANGOPRO_ASCII")
    elif toks[1][0] != "str":
        faults.append("the header word is not followed by a quoted file name")
    root = Node("")
    stack = [root]
    k = 2
    while k < len(toks):
        kind, word = toks[k]
        if kind == "(":
            if k + 1 >= len(toks) or toks[k + 1][0] != "word":
                faults.append("an object without its word at token %d" % k)
                node = Node("?")
            else:
                node = Node(toks[k + 1][1].upper())  # words are read without regard to case
                if node.word not in OBJECTS:
                    faults.append("object word %s is not in the object table" % node.word)
                k += 1
            stack[-1].children.append(node)
            stack.append(node)
        elif kind == ")":
            if len(stack) == 1:
                faults.append("a closing parenthesis without its opening one at token %d" % k)
            else:
                stack.pop()
        else:
            if len(stack) == 1:
                faults.append("value %r outside every object" % word)
            if kind == "word" and word.upper() not in KEYWORDS:
                faults.append("value word %s is not in the keyword table" % word)
            stack[-1].values.append((kind, word))
        k += 1
    if len(stack) != 1:
        faults.append("%d object(s) left open at the end" % (len(stack) - 1))
    return root


def walk(node):
    for child in node.children:
        yield child
        yield from walk(child)


def first_string(node):
    for kind, text in node.values:
        if kind == "str":
            return text
    return None


def check(path):
    faults = []
    with open(path, encoding="latin-1", newline="") as f:
        text = f.read()
    try:
        root = parse(text, faults)
    except ValueError as e:
        return [str(e)]
    defined = {}
    for word in ("PADSTYLEDEF", "VIASTYLEDEF", "TEXTSTYLEDEF", "PATTERNDEF", "COMPDEF", "COMPINST"):
        defined[word] = set()
    layers = set()
    nodes = list(walk(root))
    for node in nodes:
        if node.word in defined:
            name = first_string(node)
            if name is None:
                faults.append("%s without a name" % node.word)
            elif name in defined[node.word] and node.word != "COMPINST":
                faults.append("%s %r defined twice" % (node.word, name))
            else:
                defined[node.word].add(name)
        if node.word == "LAYERNUM":
            layers.update(v for k, v in node.values if k == "num")
    references = {
        "PADSTYLEREF": "PADSTYLEDEF", "VIASTYLEREF": "VIASTYLEDEF", "TEXTSTYLEREF": "TEXTSTYLEDEF",
        "PATTERNREF": "PATTERNDEF", "PATTERNNAME": "PATTERNDEF", "COMPREF": "COMPDEF", "REFDESREF": "COMPINST",
    }
    for node in nodes:
        if node.word in references:
            name = first_string(node)
            if node.word == "TEXTSTYLEREF" and name == "(Default)":
                continue
            if name not in defined[references[node.word]]:
                faults.append("%s %r has no %s" % (node.word, name, references[node.word]))
        elif node.word == "NODE":
            name = first_string(node)
            if name not in defined["COMPINST"]:
                faults.append("NODE %r names no COMPINST" % name)
        elif node.word == "LAYERNUMREF":
            for kind, value in node.values:
                if kind == "num" and value not in layers:
                    faults.append("LAYERNUMREF %s has no LAYERDEF" % value)
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip())
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if not faults:
        print("OK")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
