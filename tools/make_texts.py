#!/usr/bin/env python3
"""make_texts.py -- writes the menu and text files of every language, and the Korean glyph image.

Output, under "Orbrix Resources":
  menus/<lang>/Orbrix.txt   the menu bar (one file per language)
  text/<lang>/Orbrix.txt    the localized strings by index
  menus/korean/korean_text.bmp   the Korean glyphs (font 103: 13 x 13 cells, 40 a row)
  menus/korean/korean_glyphs.txt the cell of each Hangul syllable the Korean texts use

The interface fonts draw ASCII and the Latin-1 letters of the European
languages; their files are written in Latin-1, one byte a character. Korean menus are written as glyph numbers into
the image; the Korean text file is UTF-8, its Hangul drawn from the same image.

Run: python3 tools/make_texts.py   (needs python3-pil and fonts-noto-cjk)
"""

# Index of this file:
# [SECTION] menus
# [SECTION] texts by index
# [SECTION] ship editor, key help, joystick and combat texts
# [SECTION] writing the files

import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Orbrix Resources")
LANG_FOLDERS = {"en": "english", "fr": "french", "de": "german", "it": "italian", "es": "spanish",
                "ko": "korean", "pt": "portugese"}

# [SECTION] menus -----------------------------------------------------------------
# Menus. Each menu: (code, title, [(code, text), ...]). Code 0 puts a title in
# the bar; a sub-menu's code is 300 x parent menu + parent item. Items that
# only open a sub-menu carry code 1, which no command uses.
# --------------------------------------------------------------------------
MENU_CODES = [
    (0, "file", [(300, "open_ship"), (302, "save_ship"), (303, "save_ship_as"), (0, "-"),
                 (305, "open_region"), (0, "-"), (320, "save_replay"), (321, "open_replay"), (0, "-"),
                 (316, "quit")]),
    (0, "ships", [(301, "editor"), (602, "combat"), (0, "-"), (1, "random"), (0, "-"), (314, "restart"), (315, "replay")]),
    (0, "windows", [(600, "dataout"), (604, "joystick"), (605, "rendering"), (606, "sound"), (607, "movie"),
                    (0, "-"), (608, "language")]),
    (0, "views", [(900, "v900"), (901, "v901"), (903, "v903"), (905, "v905"), (902, "v902"), (904, "v904"),
                  (906, "v906"), (907, "v907"), (908, "v908"), (0, "-"), (909, "v909"), (910, "v910"), (911, "v911"),
                  (912, "v912"), (913, "v913"), (914, "v914"), (0, "-"), (916, "zoom_in"), (917, "zoom_out")]),
    (0, "screenshot", [(1200, "shot")]),
    (0, "about", [(0, "about_item")]),
    (300 * 1 + 3, "random", [(307, "r307"), (308, "r308"), (309, "r309"), (310, "r310"), (311, "r311"),
                             (312, "r312")]),
]

MENU_WORDS = {
    "en": {
        "language": "Language...",
        "file": "File", "ships": "Ships and regions", "windows": "Windows", "views": "Views",
        "screenshot": "Screenshot", "about": "About",
        "open_ship": "Open ship...", "save_ship": "Save ship", "save_ship_as": "Save ship as...",
        "open_region": "Open region...", "quit": "Quit",
        "save_replay": "Save replay...", "open_replay": "Open replay...",
        "editor": "Ship editor", "combat": "Combat setup", "random": "Random region",
        "restart": "Restart the engagement", "replay": "Replay the last engagement",
        "dataout": "Data output", "joystick": "Joystick", "rendering": "Rendering", "sound": "Sound",
        "movie": "Movie recording",
        "v900": "Cockpit: forward [w]", "v901": "Cockpit: 45 left", "v903": "Cockpit: 90 left",
        "v905": "Cockpit: 135 left", "v902": "Cockpit: 45 right", "v904": "Cockpit: 90 right",
        "v906": "Cockpit: 135 right", "v907": "Cockpit: back",
        "v909": "Chase: flight path [a]", "v910": "Orbit: by arrows [|]", "v911": "Orbit: free [\\]",
        "v908": "Cockpit: ship in view",
        "v912": "Fly-by [@]", "v913": "Pace [c]", "v914": "Remote cockpit [+]",
        "zoom_in": "Zoom in [=]", "zoom_out": "Zoom out [-]",
        "shot": "Take a screenshot [Ctrl .]", "about_item": "About Orbrix...",
        "r307": "Comet chase", "r308": "Asteroid field course", "r309": "Target course",
        "r310": "Long course", "r311": "Ringed rock", "r312": "Planet orbit",
    },
    "fr": {
        "language": "Langue...",
        "file": "Fichier", "ships": "Vaisseaux et zones", "windows": "Fenêtres", "views": "Vues",
        "screenshot": "Capture", "about": "À propos",
        "open_ship": "Ouvrir un vaisseau...", "save_ship": "Enregistrer le vaisseau",
        "save_ship_as": "Enregistrer sous...", "open_region": "Ouvrir une zone...", "quit": "Quitter",
        "save_replay": "Enregistrer le replay...", "open_replay": "Ouvrir un replay...",
        "editor": "Éditeur de vaisseau", "combat": "Préparer le combat", "random": "Zone au hasard",
        "restart": "Recommencer le combat", "replay": "Revoir le dernier combat",
        "dataout": "Sortie des données", "joystick": "Manette", "rendering": "Affichage", "sound": "Son",
        "movie": "Enregistrer un film",
        "v900": "Cockpit: devant [w]", "v901": "Cockpit: 45 à gauche", "v903": "Cockpit: 90 à gauche",
        "v905": "Cockpit: 135 à gauche", "v902": "Cockpit: 45 à droite", "v904": "Cockpit: 90 à droite",
        "v906": "Cockpit: 135 à droite", "v907": "Cockpit: arrière",
        "v909": "Poursuite [a]", "v910": "Orbite: flèches [|]", "v911": "Orbite libre [\\]",
        "v908": "Cockpit: vaisseau visible",
        "v912": "Passage [@]", "v913": "Accompagnement [c]", "v914": "Cockpit distant [+]",
        "zoom_in": "Zoom avant [=]", "zoom_out": "Zoom arrière [-]",
        "shot": "Prendre une capture [Ctrl .]", "about_item": "À propos d'Orbrix...",
        "r307": "Chasse à la comète", "r308": "Parcours d'astéroïdes", "r309": "Parcours de cibles",
        "r310": "Long parcours", "r311": "Rocher à anneaux", "r312": "Orbite planétaire",
    },
    "de": {
        "language": "Sprache...",
        "file": "Datei", "ships": "Schiffe und Gebiete", "windows": "Fenster", "views": "Ansichten",
        "screenshot": "Bildschirmfoto", "about": "Info",
        "open_ship": "Schiff öffnen...", "save_ship": "Schiff speichern",
        "save_ship_as": "Schiff speichern unter...", "open_region": "Gebiet öffnen...", "quit": "Beenden",
        "save_replay": "Wiederholung speichern...", "open_replay": "Wiederholung öffnen...",
        "editor": "Schiffseditor", "combat": "Kampf einrichten", "random": "Zufallsgebiet",
        "restart": "Gefecht neu starten", "replay": "Letztes Gefecht wiederholen",
        "dataout": "Datenausgabe", "joystick": "Joystick", "rendering": "Darstellung", "sound": "Ton",
        "movie": "Filmaufnahme",
        "v900": "Cockpit: vorn [w]", "v901": "Cockpit: 45 links", "v903": "Cockpit: 90 links",
        "v905": "Cockpit: 135 links", "v902": "Cockpit: 45 rechts", "v904": "Cockpit: 90 rechts",
        "v906": "Cockpit: 135 rechts", "v907": "Cockpit: hinten",
        "v909": "Verfolgung [a]", "v910": "Umkreisen: Pfeile [|]", "v911": "Umkreisen: frei [\\]",
        "v908": "Cockpit: Schiff sichtbar",
        "v912": "Vorbeiflug [@]", "v913": "Begleitflug [c]", "v914": "Fern-Cockpit [+]",
        "zoom_in": "Näher [=]", "zoom_out": "Weiter weg [-]",
        "shot": "Bildschirmfoto [Strg .]", "about_item": "Über Orbrix...",
        "r307": "Kometenjagd", "r308": "Asteroidenparcours", "r309": "Zielparcours",
        "r310": "Langer Parcours", "r311": "Fels mit Ring", "r312": "Planetenumlaufbahn",
    },
    "it": {
        "language": "Lingua...",
        "file": "File", "ships": "Navi e zone", "windows": "Finestre", "views": "Viste",
        "screenshot": "Schermata", "about": "Info",
        "open_ship": "Apri nave...", "save_ship": "Salva nave", "save_ship_as": "Salva nave con nome...",
        "open_region": "Apri zona...", "quit": "Esci",
        "save_replay": "Salva il replay...", "open_replay": "Apri un replay...",
        "editor": "Editor di navi", "combat": "Prepara il combattimento", "random": "Zona a caso",
        "restart": "Ricomincia lo scontro", "replay": "Rivedi l'ultimo scontro",
        "dataout": "Uscita dati", "joystick": "Joystick", "rendering": "Grafica", "sound": "Audio",
        "movie": "Registra un filmato",
        "v900": "Cabina: avanti [w]", "v901": "Cabina: 45 sinistra", "v903": "Cabina: 90 sinistra",
        "v905": "Cabina: 135 sinistra", "v902": "Cabina: 45 destra", "v904": "Cabina: 90 destra",
        "v906": "Cabina: 135 destra", "v907": "Cabina: dietro",
        "v909": "Inseguimento [a]", "v910": "Orbita: frecce [|]", "v911": "Orbita libera [\\]",
        "v908": "Cabina: nave visibile",
        "v912": "Passaggio [@]", "v913": "Affiancamento [c]", "v914": "Cabina remota [+]",
        "zoom_in": "Avvicina [=]", "zoom_out": "Allontana [-]",
        "shot": "Cattura schermata [Ctrl .]", "about_item": "Informazioni su Orbrix...",
        "r307": "Caccia alla cometa", "r308": "Percorso di asteroidi", "r309": "Percorso di bersagli",
        "r310": "Percorso lungo", "r311": "Roccia con anelli", "r312": "Orbita planetaria",
    },
    "es": {
        "language": "Idioma...",
        "file": "Archivo", "ships": "Naves y zonas", "windows": "Ventanas", "views": "Vistas",
        "screenshot": "Captura", "about": "Acerca de",
        "open_ship": "Abrir nave...", "save_ship": "Guardar nave", "save_ship_as": "Guardar nave como...",
        "open_region": "Abrir zona...", "quit": "Salir",
        "save_replay": "Guardar repetición...", "open_replay": "Abrir repetición...",
        "editor": "Editor de naves", "combat": "Preparar el combate", "random": "Zona al azar",
        "restart": "Reiniciar el combate", "replay": "Repetir el último combate",
        "dataout": "Salida de datos", "joystick": "Palanca", "rendering": "Gráficos", "sound": "Sonido",
        "movie": "Grabar vídeo",
        "v900": "Cabina: adelante [w]", "v901": "Cabina: 45 izquierda", "v903": "Cabina: 90 izquierda",
        "v905": "Cabina: 135 izquierda", "v902": "Cabina: 45 derecha", "v904": "Cabina: 90 derecha",
        "v906": "Cabina: 135 derecha", "v907": "Cabina: atrás",
        "v909": "Persecución [a]", "v910": "Órbita: flechas [|]", "v911": "Órbita libre [\\]",
        "v908": "Cabina: nave visible",
        "v912": "Pasada [@]", "v913": "Acompañar [c]", "v914": "Cabina remota [+]",
        "zoom_in": "Acercar [=]", "zoom_out": "Alejar [-]",
        "shot": "Tomar una captura [Ctrl .]", "about_item": "Acerca de Orbrix...",
        "r307": "Caza del cometa", "r308": "Recorrido de asteroides", "r309": "Recorrido de blancos",
        "r310": "Recorrido largo", "r311": "Roca con anillos", "r312": "Órbita planetaria",
    },
    "pt": {
        "language": "Idioma...",
        "file": "Arquivo", "ships": "Naves e zonas", "windows": "Janelas", "views": "Vistas",
        "screenshot": "Captura", "about": "Sobre",
        "open_ship": "Abrir nave...", "save_ship": "Salvar nave", "save_ship_as": "Salvar nave como...",
        "open_region": "Abrir zona...", "quit": "Sair",
        "save_replay": "Salvar replay...", "open_replay": "Abrir replay...",
        "editor": "Editor de naves", "combat": "Preparar o combate", "random": "Zona ao acaso",
        "restart": "Recomeçar o combate", "replay": "Rever o último combate",
        "dataout": "Saída de dados", "joystick": "Joystick", "rendering": "Gráficos", "sound": "Som",
        "movie": "Gravar filme",
        "v900": "Cabine: frente [w]", "v901": "Cabine: 45 esquerda", "v903": "Cabine: 90 esquerda",
        "v905": "Cabine: 135 esquerda", "v902": "Cabine: 45 direita", "v904": "Cabine: 90 direita",
        "v906": "Cabine: 135 direita", "v907": "Cabine: trás",
        "v909": "Perseguição [a]", "v910": "Órbita: setas [|]", "v911": "Órbita livre [\\]",
        "v908": "Cabine: nave visível",
        "v912": "Passagem [@]", "v913": "Acompanhar [c]", "v914": "Cabine remota [+]",
        "zoom_in": "Aproximar [=]", "zoom_out": "Afastar [-]",
        "shot": "Capturar a tela [Ctrl .]", "about_item": "Sobre o Orbrix...",
        "r307": "Caça ao cometa", "r308": "Percurso de asteroides", "r309": "Percurso de alvos",
        "r310": "Percurso longo", "r311": "Rocha com anéis", "r312": "Órbita planetária",
    },
    "ko": {
        "language": "언어...",
        "file": "파일", "ships": "우주선과 지역", "windows": "창", "views": "보기",
        "screenshot": "화면 캡처", "about": "정보",
        "open_ship": "우주선 열기...", "save_ship": "우주선 저장", "save_ship_as": "다른 이름으로 저장...",
        "open_region": "지역 열기...", "quit": "끝내기",
        "save_replay": "리플레이 저장...", "open_replay": "리플레이 열기...",
        "editor": "우주선 편집기", "combat": "전투 설정", "random": "무작위 지역",
        "restart": "전투 다시 시작", "replay": "지난 전투 다시 보기",
        "dataout": "데이터 출력", "joystick": "조이스틱", "rendering": "그래픽", "sound": "소리",
        "movie": "동영상 녹화",
        "v900": "조종석: 앞 [w]", "v901": "조종석: 왼쪽 45", "v903": "조종석: 왼쪽 90",
        "v905": "조종석: 왼쪽 135", "v902": "조종석: 오른쪽 45", "v904": "조종석: 오른쪽 90",
        "v906": "조종석: 오른쪽 135", "v907": "조종석: 뒤",
        "v909": "추적 [a]", "v910": "궤도: 화살표 [|]", "v911": "궤도: 자유 [\\]",
        "v908": "조종석: 우주선 보기",
        "v912": "스쳐 지나가기 [@]", "v913": "나란히 비행 [c]", "v914": "원격 조종석 [+]",
        "zoom_in": "확대 [=]", "zoom_out": "축소 [-]",
        "shot": "화면 캡처 [Ctrl .]", "about_item": "Orbrix 정보...",
        "r307": "혜성 추격", "r308": "소행성 코스", "r309": "표적 코스",
        "r310": "긴 코스", "r311": "고리 달린 바위", "r312": "행성 궤도",
    },
}

# [SECTION] texts by index --------------------------------------------------------
# Texts by index. Labels of widgets use "|" before the second label (the
# unit) and "{" before the help; pop-up lists separate their items with "-".
# --------------------------------------------------------------------------
AXIS_FUNCS_EN = ["none", "pitch", "roll", "yaw", "throttle"]
SPARE = {"en": "spare", "fr": "libre", "de": "frei", "it": "libero", "es": "libre", "pt": "livre"}


def axis_list(lang, names):
    return "-".join(names + ["%s %d" % (SPARE[lang], i) for i in range(5, 27)])


TEXTS = {}
TEXTS["en"] = {
    613: "There is already a file called ",
    614: "Replace it?",
    615: "Replace",
    616: "Watch the replay",
    740: "8 2    keypad: nose down/up",
    741: "4 6    keypad: roll left/right",
    742: "7 9    keypad: yaw left/right",
    3: axis_list("en", ["none", "pitch", "roll", "yaw", "throttle"]),
    6: "|reverse{ Tick this when the axis moves the wrong way",
    116: "data rate|(sends per second)",
    118: "1/32 size-1/16 size-1/8 size-1/4 size-half size-full size",
    119: "texture size{ Smaller textures load faster and use less video memory",
    120: "|switch the screen to this mode{ Takes effect the next time Orbrix starts",
    121: "width|(pixels)",
    122: "height|(pixels)",
    123: "16 bit colour-32 bit colour",
    126: "Screen mode changes take effect the next time Orbrix starts.",
    137: "field of view|(deg){ How wide the cockpit view is, left edge to right edge",
    138: "lowest frame rate|(per s){ A slower frame is flown in several steps, none longer than one frame at this rate",
    139: "look left/right|(deg)",
    140: "shift left/right|(ratio)",
    141: "look up/down|(deg)",
    142: "shift up/down|(ratio)",
    143: "Graphics card maker:",
    144: "Graphics card:",
    145: "Estimated video memory in use: %.1f MB",
    146: "Object textures: %d slots (%d%%)",
    147: "Terrain textures: %d slots (%d%%)",
    148: "Border textures: %d slots (%d%%)",
    153: "|motion seat",
    155: "|radio control transmitter as joystick",
    156: "|stereo glasses",
    191: "|sound on",
    192: "|headset{ Cockpit sounds only, as a pilot hears them",
    214: "colour depth",
    255: "Choose what each row of flight values goes to: network, file, graph or screen",
    279: "Hold the stick still for a moment: each dead zone settles on the noise of its axis.",
    280: "The frame rate is low, so the calibration follows the stick slowly. Hold the stick still for a few seconds.",
    281: "vertical zoom",
    282: "time",
    374: "Assignments",
    375: "Calibration",
    376: "Equipment",
    400: "Screen",
    401: "Region detail",
    402: "View",
    403: "Dead zones",
    527: "frame rate|(per s)",
    528: "width|(pixels)",
    529: "height|(pixels)",
    533: "-net",
    534: "-file",
    535: "-graph",
    536: "-screen",
    537: "|screen turned left",
    538: "|screen turned right",
    572: "|raw value",
    583: "roll|(deg)",
    589: "Reset calibration",
    590: "Calibration reset.",
    591: "Move every stick, slider and hat through its whole range,",
    592: "so that Orbrix learns where each one ends.",
    593: "Then give each axis and button its job on the first tab.",
    599: "movie file",
    600: "Orbrix",
    601: "Orbrix files",
    602: "OK",
    603: "Open",
    604: "Save",
    605: "Cancel",
    606: "|file name",
    607: "Save",
    608: "Don't save",
    609: "Cancel",
    610: "Save your changes to the ship ",
    611: "before going on?",
    612: "(nothing here)",
    621: "outside renders|(0 off)",
    622: "width|(pixels)",
    623: "height|(pixels)",
    624: "reference heading, pitch|(deg)",
    625: "roll|(deg)",
    628: "volume",
    723: "Each take is saved beside the chosen file as take-1, take-2 and so on. Ctrl+Space starts and stops a take.",
    724: "Movie recording is not available on this computer:",
    725: "the video encoder could not be started.",
    726: "Screenshots (Ctrl+.) still work.",
    727: "Smaller movies record more smoothly.",
    728: "The frame rate is that of the movie, not of the game.",
    729: "Frames come faster than the movie needs? Extra ones are dropped.",
    730: "Pause the game with p before a take to set up the shot.",
    731: "Movies are written to the Output folder unless you choose another.",
}
TEXTS["fr"] = {
    613: "Il existe déjà un fichier nommé ",
    614: "Le remplacer?",
    615: "Remplacer",
    616: "Revoir le combat",
    3: axis_list("fr", ["aucune", "tangage", "roulis", "lacet", "poussée"]),
    6: "|inverser{ Cochez si l'axe agit à l'envers",
    116: "débit|(envois par seconde)",
    740: "8 2    pavé num.: piquer/cabrer",
    741: "4 6    pavé num.: roulis gauche/droite",
    742: "7 9    pavé num.: lacet gauche/droite",
    118: "taille 1/32-taille 1/16-taille 1/8-taille 1/4-demi taille-pleine taille",
    119: "taille des textures{ Des textures plus petites chargent plus vite",
    120: "|passer l'écran dans ce mode{ Pris en compte au prochain lancement d'Orbrix",
    121: "largeur|(pixels)",
    122: "hauteur|(pixels)",
    123: "16 bits-32 bits",
    126: "Les changements de mode d'écran comptent au prochain lancement d'Orbrix.",
    137: "champ de vision|(deg){ Largeur de la vue du cockpit, d'un bord à l'autre",
    138: "images par s minimum|(par s){ Une image plus lente est volée en plusieurs pas, aucun plus long qu'une image à ce taux",
    139: "regard gauche/droite|(deg)",
    140: "décalage gauche/droite|(rapport)",
    141: "regard haut/bas|(deg)",
    142: "décalage haut/bas|(rapport)",
    143: "Fabricant de la carte graphique:",
    144: "Carte graphique:",
    145: "Mémoire vidéo utilisée (estimation): %.1f Mo",
    146: "Textures d'objets: %d places (%d%%)",
    147: "Textures de terrain: %d places (%d%%)",
    148: "Textures de bord: %d places (%d%%)",
    153: "|siège mobile",
    155: "|radiocommande comme manette",
    156: "|lunettes stéréo",
    191: "|son actif",
    192: "|casque{ Seulement les sons du cockpit, comme le pilote les entend",
    214: "couleurs",
    255: "Choisissez où va chaque ligne de valeurs: réseau, fichier, courbe ou écran",
    279: "Tenez la manette immobile un instant: chaque zone morte se règle sur le bruit de son axe.",
    280: "Peu d'images par seconde: le réglage suit lentement. Tenez la manette immobile quelques secondes.",
    281: "zoom vertical",
    282: "temps",
    374: "Attributions",
    375: "Réglage",
    376: "Équipement",
    400: "Écran",
    401: "Détail de la zone",
    402: "Vue",
    403: "Zones mortes",
    527: "images|(par s)",
    528: "largeur|(pixels)",
    529: "hauteur|(pixels)",
    533: "-réseau",
    534: "-fichier",
    535: "-courbe",
    536: "-écran",
    537: "|écran tourné à gauche",
    538: "|écran tourné à droite",
    572: "|valeur brute",
    583: "roulis|(deg)",
    589: "Refaire le réglage",
    590: "Réglage remis à zéro.",
    591: "Bougez chaque manche, curseur et chapeau sur toute sa course,",
    592: "pour qu'Orbrix apprenne où chacun s'arrête.",
    593: "Puis donnez à chaque axe et bouton son rôle dans le premier onglet.",
    599: "fichier du film",
    600: "Orbrix",
    601: "Fichiers Orbrix",
    602: "OK",
    603: "Ouvrir",
    604: "Enregistrer",
    605: "Annuler",
    606: "|nom du fichier",
    607: "Enregistrer",
    608: "Ne pas enregistrer",
    609: "Annuler",
    610: "Enregistrer les changements du vaisseau ",
    611: "avant de continuer?",
    612: "(rien ici)",
    621: "rendus extérieurs|(0 aucun)",
    622: "largeur|(pixels)",
    623: "hauteur|(pixels)",
    624: "cap, assiette de référence|(deg)",
    625: "roulis|(deg)",
    628: "volume",
    723: "Chaque prise est enregistrée près du fichier choisi: take-1, take-2 et ainsi de suite. Ctrl+Espace lance et arrête une prise.",
    724: "L'enregistrement de films n'est pas disponible ici:",
    725: "l'encodeur vidéo n'a pas pu démarrer.",
    726: "Les captures d'écran (Ctrl+.) marchent toujours.",
    727: "Un petit film s'enregistre plus régulièrement.",
    728: "Le nombre d'images est celui du film, pas celui du jeu.",
    729: "Les images en trop sont simplement laissées de côté.",
    730: "Mettez le jeu en pause avec p avant une prise pour préparer le plan.",
    731: "Les films vont dans le dossier Output sauf si vous en choisissez un autre.",
}
TEXTS["de"] = {
    613: "Es gibt schon eine Datei namens ",
    614: "Ersetzen?",
    615: "Ersetzen",
    616: "Wiederholung ansehen",
    740: "8 2    Ziffernblock: Nase runter/hoch",
    741: "4 6    Ziffernblock: rollen links/rechts",
    742: "7 9    Ziffernblock: gieren links/rechts",
    3: axis_list("de", ["keine", "Nicken", "Rollen", "Gieren", "Schub"]),
    6: "|umkehren{ Ankreuzen, wenn die Achse falsch herum wirkt",
    116: "Senderate|(pro Sekunde)",
    118: "1/32 Größe-1/16 Größe-1/8 Größe-1/4 Größe-halbe Größe-volle Größe",
    119: "Texturgröße{ Kleinere Texturen laden schneller",
    120: "|Bildschirm in diesen Modus schalten{ Gilt ab dem nächsten Start von Orbrix",
    121: "Breite|(Pixel)",
    122: "Höhe|(Pixel)",
    123: "16 Bit-32 Bit",
    126: "Änderungen am Bildschirmmodus gelten ab dem nächsten Start von Orbrix.",
    137: "Sichtfeld|(Grad){ Wie breit die Cockpitsicht ist, von Rand zu Rand",
    138: "kleinste Bildrate|(pro s){ Ein langsameres Bild wird in mehreren Schritten geflogen, keiner länger als ein Bild bei dieser Rate",
    139: "Blick links/rechts|(Grad)",
    140: "Versatz links/rechts|(Verh.)",
    141: "Blick hoch/runter|(Grad)",
    142: "Versatz hoch/runter|(Verh.)",
    143: "Hersteller der Grafikkarte:",
    144: "Grafikkarte:",
    145: "Belegter Grafikspeicher (geschätzt): %.1f MB",
    146: "Objekttexturen: %d Plätze (%d%%)",
    147: "Geländetexturen: %d Plätze (%d%%)",
    148: "Randtexturen: %d Plätze (%d%%)",
    153: "|Bewegungssitz",
    155: "|Fernsteuersender als Joystick",
    156: "|Stereobrille",
    191: "|Ton an",
    192: "|Kopfhörer{ Nur Cockpitgeräusche, wie der Pilot sie hört",
    214: "Farbtiefe",
    255: "Wählen Sie das Ziel jeder Wertezeile: Netz, Datei, Kurve oder Bildschirm",
    279: "Halten Sie den Knüppel kurz still: jede Totzone stellt sich auf das Rauschen ihrer Achse ein.",
    280: "Die Bildrate ist niedrig, die Kalibrierung folgt langsam. Halten Sie den Knüppel einige Sekunden still.",
    281: "vertikaler Zoom",
    282: "Zeit",
    374: "Zuordnung",
    375: "Kalibrierung",
    376: "Ausrüstung",
    400: "Bildschirm",
    401: "Gebietsdetail",
    402: "Sicht",
    403: "Totzonen",
    527: "Bildrate|(pro s)",
    528: "Breite|(Pixel)",
    529: "Höhe|(Pixel)",
    533: "-Netz",
    534: "-Datei",
    535: "-Kurve",
    536: "-Schirm",
    537: "|Bildschirm nach links gedreht",
    538: "|Bildschirm nach rechts gedreht",
    572: "|Rohwert",
    583: "Rollen|(Grad)",
    589: "Kalibrierung neu",
    590: "Kalibrierung zurückgesetzt.",
    591: "Bewegen Sie jeden Knüppel, Regler und Hut über den ganzen Weg,",
    592: "damit Orbrix lernt, wo jeder endet.",
    593: "Dann geben Sie jeder Achse und jedem Knopf auf dem ersten Reiter seine Aufgabe.",
    599: "Filmdatei",
    600: "Orbrix",
    601: "Orbrix-Dateien",
    602: "OK",
    603: "Öffnen",
    604: "Speichern",
    605: "Abbrechen",
    606: "|Dateiname",
    607: "Speichern",
    608: "Nicht speichern",
    609: "Abbrechen",
    610: "Änderungen am Schiff speichern: ",
    611: "bevor es weitergeht?",
    612: "(hier ist nichts)",
    621: "Außenansichten|(0 aus)",
    622: "Breite|(Pixel)",
    623: "Höhe|(Pixel)",
    624: "Bezugskurs, Neigung|(Grad)",
    625: "Rollen|(Grad)",
    628: "Lautstärke",
    723: "Jede Aufnahme liegt neben der gewählten Datei als take-1, take-2 und so weiter. Strg+Leertaste startet und stoppt eine Aufnahme.",
    724: "Filmaufnahme ist auf diesem Rechner nicht möglich:",
    725: "der Videocodierer ließ sich nicht starten.",
    726: "Bildschirmfotos (Strg+.) gehen weiterhin.",
    727: "Kleine Filme werden gleichmäßiger aufgenommen.",
    728: "Die Bildrate ist die des Films, nicht die des Spiels.",
    729: "Überzählige Bilder werden einfach weggelassen.",
    730: "Halten Sie das Spiel vor einer Aufnahme mit p an, um die Szene einzurichten.",
    731: "Filme landen im Ordner Output, wenn Sie keinen anderen wählen.",
}
TEXTS["it"] = {
    613: "Esiste già un file di nome ",
    614: "Sostituirlo?",
    615: "Sostituisci",
    616: "Rivedi lo scontro",
    740: "8 2    tastierino: muso giù/su",
    741: "4 6    tastierino: rollio sinistra/destra",
    742: "7 9    tastierino: imbardata sinistra/destra",
    3: axis_list("it", ["nessuna", "beccheggio", "rollio", "imbardata", "spinta"]),
    6: "|inverti{ Spunta se l'asse agisce al contrario",
    116: "frequenza|(invii al secondo)",
    118: "1/32 misura-1/16 misura-1/8 misura-1/4 misura-mezza misura-misura piena",
    119: "dimensione texture{ Texture più piccole si caricano prima",
    120: "|porta lo schermo in questo modo{ Vale dal prossimo avvio di Orbrix",
    121: "larghezza|(pixel)",
    122: "altezza|(pixel)",
    123: "16 bit-32 bit",
    126: "I cambi di modo dello schermo valgono dal prossimo avvio di Orbrix.",
    137: "campo visivo|(gradi){ Ampiezza della vista dalla cabina, da bordo a bordo",
    138: "fotogrammi minimi|(al s){ Un fotogramma più lento si vola in più passi, nessuno più lungo di un fotogramma a questo ritmo",
    139: "sguardo sinistra/destra|(gradi)",
    140: "spostamento sinistra/destra|(rapporto)",
    141: "sguardo su/giù|(gradi)",
    142: "spostamento su/giù|(rapporto)",
    143: "Produttore della scheda video:",
    144: "Scheda video:",
    145: "Memoria video usata (stima): %.1f MB",
    146: "Texture di oggetti: %d posti (%d%%)",
    147: "Texture di terreno: %d posti (%d%%)",
    148: "Texture di bordo: %d posti (%d%%)",
    153: "|sedile mobile",
    155: "|radiocomando come joystick",
    156: "|occhiali stereo",
    191: "|audio attivo",
    192: "|cuffie{ Solo i suoni della cabina, come li sente il pilota",
    214: "profondità colore",
    255: "Scegli dove va ogni riga di valori: rete, file, grafico o schermo",
    279: "Tieni fermo il joystick per un momento: ogni zona morta si adatta al rumore del suo asse.",
    280: "Pochi fotogrammi al secondo: la taratura segue lentamente. Tieni fermo il joystick per qualche secondo.",
    281: "zoom verticale",
    282: "tempo",
    374: "Comandi",
    375: "Taratura",
    376: "Dotazioni",
    400: "Schermo",
    401: "Dettaglio della zona",
    402: "Vista",
    403: "Zone morte",
    527: "fotogrammi|(al s)",
    528: "larghezza|(pixel)",
    529: "altezza|(pixel)",
    533: "-rete",
    534: "-file",
    535: "-grafico",
    536: "-schermo",
    537: "|schermo ruotato a sinistra",
    538: "|schermo ruotato a destra",
    572: "|valore grezzo",
    583: "rollio|(gradi)",
    589: "Rifai la taratura",
    590: "Taratura azzerata.",
    591: "Muovi ogni leva, cursore e cappellino per tutta la corsa,",
    592: "così Orbrix impara dove finisce ognuno.",
    593: "Poi assegna a ogni asse e pulsante il suo compito nella prima scheda.",
    599: "file del filmato",
    600: "Orbrix",
    601: "File di Orbrix",
    602: "OK",
    603: "Apri",
    604: "Salva",
    605: "Annulla",
    606: "|nome del file",
    607: "Salva",
    608: "Non salvare",
    609: "Annulla",
    610: "Salvare le modifiche alla nave ",
    611: "prima di continuare?",
    612: "(qui non c'è niente)",
    621: "viste esterne|(0 spente)",
    622: "larghezza|(pixel)",
    623: "altezza|(pixel)",
    624: "rotta, beccheggio di riferimento|(gradi)",
    625: "rollio|(gradi)",
    628: "volume",
    723: "Ogni ripresa si salva accanto al file scelto come take-1, take-2 e così via. Ctrl+Spazio avvia e ferma una ripresa.",
    724: "La registrazione di filmati non è disponibile qui:",
    725: "il codificatore video non si è avviato.",
    726: "Le schermate (Ctrl+.) funzionano comunque.",
    727: "I filmati piccoli si registrano in modo più regolare.",
    728: "I fotogrammi al secondo sono quelli del filmato, non del gioco.",
    729: "I fotogrammi in più vengono semplicemente scartati.",
    730: "Metti in pausa con p prima di una ripresa per preparare l'inquadratura.",
    731: "I filmati vanno nella cartella Output, se non ne scegli un'altra.",
}
TEXTS["es"] = {
    613: "Ya existe un archivo llamado ",
    614: "¿Reemplazarlo?",
    615: "Reemplazar",
    616: "Ver la repetición",
    740: "8 2    teclado num.: morro abajo/arriba",
    741: "4 6    teclado num.: alabeo izq./der.",
    742: "7 9    teclado num.: guiñada izq./der.",
    3: axis_list("es", ["ninguna", "cabeceo", "alabeo", "guinada", "empuje"]),
    6: "|invertir{ Marcalo si el eje actúa al revés",
    116: "frecuencia|(envíos por segundo)",
    118: "tamaño 1/32-tamaño 1/16-tamaño 1/8-tamaño 1/4-medio tamaño-tamaño completo",
    119: "tamaño de texturas{ Las texturas pequeñas cargan antes",
    120: "|poner la pantalla en este modo{ Vale desde el próximo arranque de Orbrix",
    121: "ancho|(píxeles)",
    122: "alto|(píxeles)",
    123: "16 bits-32 bits",
    126: "Los cambios de modo de pantalla valen desde el próximo arranque de Orbrix.",
    137: "campo de visión|(grados){ Anchura de la vista de cabina, de borde a borde",
    138: "imágenes mínimas|(por s){ Una imagen más lenta se vuela en varios pasos, ninguno más largo que una imagen a este ritmo",
    139: "mirar izquierda/derecha|(grados)",
    140: "desplazar izquierda/derecha|(razón)",
    141: "mirar arriba/abajo|(grados)",
    142: "desplazar arriba/abajo|(razón)",
    143: "Fabricante de la tarjeta gráfica:",
    144: "Tarjeta gráfica:",
    145: "Memoria de vídeo en uso (estimada): %.1f MB",
    146: "Texturas de objetos: %d huecos (%d%%)",
    147: "Texturas de terreno: %d huecos (%d%%)",
    148: "Texturas de borde: %d huecos (%d%%)",
    153: "|asiento móvil",
    155: "|emisora de radiocontrol como palanca",
    156: "|gafas estéreo",
    191: "|sonido activo",
    192: "|auriculares{ Solo los sonidos de cabina, como los oye el piloto",
    214: "profundidad de color",
    255: "Elige adonde va cada fila de valores: red, archivo, gráfica o pantalla",
    279: "Deja la palanca quieta un momento: cada zona muerta se ajusta al ruido de su eje.",
    280: "Hay pocas imágenes por segundo y el ajuste va despacio. Deja la palanca quieta unos segundos.",
    281: "zoom vertical",
    282: "tiempo",
    374: "Asignación",
    375: "Calibración",
    376: "Equipo",
    400: "Pantalla",
    401: "Detalle de la zona",
    402: "Vista",
    403: "Zonas muertas",
    527: "imágenes|(por s)",
    528: "ancho|(píxeles)",
    529: "alto|(píxeles)",
    533: "-red",
    534: "-disco",
    535: "-gráfica",
    536: "-pantalla",
    537: "|pantalla girada a la izquierda",
    538: "|pantalla girada a la derecha",
    572: "|valor en bruto",
    583: "alabeo|(grados)",
    589: "Calibrar de nuevo",
    590: "Calibración borrada.",
    591: "Mueve cada palanca, deslizador y seta por todo su recorrido,",
    592: "para que Orbrix aprenda donde termina cada uno.",
    593: "Luego da a cada eje y botón su función en la primera pestaña.",
    599: "archivo de vídeo",
    600: "Orbrix",
    601: "Archivos de Orbrix",
    602: "Aceptar",
    603: "Abrir",
    604: "Guardar",
    605: "Cancelar",
    606: "|nombre del archivo",
    607: "Guardar",
    608: "No guardar",
    609: "Cancelar",
    610: "¿Guardar los cambios de la nave ",
    611: "antes de seguir?",
    612: "(aquí no hay nada)",
    621: "vistas exteriores|(0 apagadas)",
    622: "ancho|(píxeles)",
    623: "alto|(píxeles)",
    624: "rumbo, cabeceo de referencia|(grados)",
    625: "alabeo|(grados)",
    628: "volumen",
    723: "Cada toma se guarda junto al archivo elegido como take-1, take-2 y así sucesivamente. Ctrl+Espacio empieza y termina una toma.",
    724: "La grabación de vídeo no está disponible aquí:",
    725: "el codificador de vídeo no pudo arrancar.",
    726: "Las capturas de pantalla (Ctrl+.) siguen funcionando.",
    727: "Los videos pequeños se graban con más fluidez.",
    728: "Las imágenes por segundo son las del vídeo, no las del juego.",
    729: "Las imágenes que sobran simplemente se descartan.",
    730: "Pausa el juego con p antes de una toma para preparar el plano.",
    731: "Los videos van a la carpeta Output si no eliges otra.",
}
TEXTS["pt"] = {
    613: "Já existe um arquivo chamado ",
    614: "Substituí-lo?",
    615: "Substituir",
    616: "Rever o combate",
    740: "8 2    teclado num.: nariz baixo/cima",
    741: "4 6    teclado num.: rolagem esq./dir.",
    742: "7 9    teclado num.: guinada esq./dir.",
    3: axis_list("pt", ["nenhuma", "arfagem", "rolagem", "guinada", "empuxo"]),
    6: "|inverter{ Marque se o eixo age ao contrário",
    116: "taxa|(envios por segundo)",
    118: "tamanho 1/32-tamanho 1/16-tamanho 1/8-tamanho 1/4-meio tamanho-tamanho cheio",
    119: "tamanho das texturas{ Texturas menores carregam mais depressa",
    120: "|por a tela neste modo{ Vale a partir do próximo início do Orbrix",
    121: "largura|(pixels)",
    122: "altura|(pixels)",
    123: "16 bits-32 bits",
    126: "Mudanças no modo de tela valem a partir do próximo início do Orbrix.",
    137: "campo de visão|(graus){ Largura da vista da cabine, de borda a borda",
    138: "quadros mínimos|(por s){ Um quadro mais lento é voado em vários passos, nenhum maior que um quadro a esta taxa",
    139: "olhar esquerda/direita|(graus)",
    140: "deslocar esquerda/direita|(razão)",
    141: "olhar cima/baixo|(graus)",
    142: "deslocar cima/baixo|(razão)",
    143: "Fabricante da placa de vídeo:",
    144: "Placa de vídeo:",
    145: "Memória de vídeo em uso (estimada): %.1f MB",
    146: "Texturas de objetos: %d vagas (%d%%)",
    147: "Texturas de terreno: %d vagas (%d%%)",
    148: "Texturas de borda: %d vagas (%d%%)",
    153: "|assento móvel",
    155: "|radiocontrole como joystick",
    156: "|óculos estéreo",
    191: "|som ligado",
    192: "|fones de ouvido{ Só os sons da cabine, como o piloto os ouve",
    214: "profundidade de cor",
    255: "Escolha para onde vai cada linha de valores: rede, arquivo, gráfico ou tela",
    279: "Deixe o joystick parado um instante: cada zona morta se ajusta ao ruído do seu eixo.",
    280: "Poucos quadros por segundo: a calibração acompanha devagar. Deixe o joystick parado alguns segundos.",
    281: "zoom vertical",
    282: "tempo",
    374: "Atribuições",
    375: "Calibração",
    376: "Equipamento",
    400: "Tela",
    401: "Detalhe da zona",
    402: "Vista",
    403: "Zonas mortas",
    527: "quadros|(por s)",
    528: "largura|(pixels)",
    529: "altura|(pixels)",
    533: "-rede",
    534: "-arquivo",
    535: "-gráfico",
    536: "-tela",
    537: "|tela girada para a esquerda",
    538: "|tela girada para a direita",
    572: "|valor bruto",
    583: "rolagem|(graus)",
    589: "Calibrar de novo",
    590: "Calibração apagada.",
    591: "Mova cada alavanca, cursor e chapéu por todo o seu curso,",
    592: "para que o Orbrix aprenda onde cada um termina.",
    593: "Depois dê a cada eixo e botão a sua função na primeira aba.",
    599: "arquivo do filme",
    600: "Orbrix",
    601: "Arquivos do Orbrix",
    602: "OK",
    603: "Abrir",
    604: "Salvar",
    605: "Cancelar",
    606: "|nome do arquivo",
    607: "Salvar",
    608: "Não salvar",
    609: "Cancelar",
    610: "Salvar as mudanças da nave ",
    611: "antes de continuar?",
    612: "(nada aqui)",
    621: "vistas externas|(0 desligadas)",
    622: "largura|(pixels)",
    623: "altura|(pixels)",
    624: "rumo, arfagem de referência|(graus)",
    625: "rolagem|(graus)",
    628: "volume",
    723: "Cada tomada fica ao lado do arquivo escolhido como take-1, take-2 e assim por diante. Ctrl+Espaço inicia e para uma tomada.",
    724: "A gravação de filmes não esta disponível aqui:",
    725: "o codificador de vídeo não pode ser iniciado.",
    726: "As capturas de tela (Ctrl+.) continuam funcionando.",
    727: "Filmes menores gravam de forma mais regular.",
    728: "Os quadros por segundo são os do filme, não os do jogo.",
    729: "Quadros a mais são simplesmente deixados de lado.",
    730: "Pause o jogo com p antes de uma tomada para preparar a cena.",
    731: "Os filmes vão para a pasta Output se você não escolher outra.",
}
# Data output window (window 2) and its network pages.
DATAOUT_TEXTS = {
    "en": {
        800: "Values", 801: "Graph", 802: "Net 0-19", 803: "Net 20-39",
        804: "This computer's address:", 805: "{ Send datagrams to this slot",
        806: "address", 807: "port",
        808: "other player", 809: "outside monitor", 810: "master machine", 811: "master machine, replay",
        812: "flight data out", 813: "spare",
        814: "|log every send in Error.out", 815: "slot", 816: "not an address", 817: "not a port",
        818: "Orbrix sends the chosen flight values to slot 19 and the replay commands to slot 17; "
             "it receives nothing. Tick a slot and give the address and port of the computer that listens.",
    },
    "fr": {
        800: "Valeurs", 801: "Courbe", 802: "Reseau 0-19", 803: "Reseau 20-39",
        804: "Adresse de cet ordinateur:", 805: "{ Envoyer des datagrammes a ce poste",
        806: "adresse", 807: "port",
        808: "autre joueur", 809: "ecran exterieur", 810: "machine maitre", 811: "machine maitre, relecture",
        812: "donnees de vol", 813: "libre",
        814: "|noter chaque envoi dans Error.out", 815: "poste", 816: "adresse invalide", 817: "port invalide",
        818: "Orbrix envoie les valeurs choisies au poste 19 et les commandes de relecture au poste 17; "
             "il ne recoit rien. Cochez un poste et donnez l'adresse et le port de l'ordinateur qui ecoute.",
    },
    "de": {
        800: "Werte", 801: "Kurve", 802: "Netz 0-19", 803: "Netz 20-39",
        804: "Adresse dieses Rechners:", 805: "{ Datagramme an diesen Platz senden",
        806: "Adresse", 807: "Port",
        808: "anderer Spieler", 809: "Aussenmonitor", 810: "Hauptrechner", 811: "Hauptrechner, Wiedergabe",
        812: "Flugdaten", 813: "frei",
        814: "|jedes Senden in Error.out notieren", 815: "Platz", 816: "keine Adresse", 817: "kein Port",
        818: "Orbrix sendet die gewaehlten Flugwerte an Platz 19 und die Wiedergabebefehle an Platz 17; "
             "es empfaengt nichts. Kreuzen Sie einen Platz an und geben Sie Adresse und Port des Empfaengers an.",
    },
    "it": {
        800: "Valori", 801: "Grafico", 802: "Rete 0-19", 803: "Rete 20-39",
        804: "Indirizzo di questo computer:", 805: "{ Invia datagrammi a questo posto",
        806: "indirizzo", 807: "porta",
        808: "altro giocatore", 809: "monitor esterno", 810: "macchina principale",
        811: "macchina principale, replay", 812: "dati di volo", 813: "libero",
        814: "|annota ogni invio in Error.out", 815: "posto", 816: "indirizzo non valido", 817: "porta non valida",
        818: "Orbrix invia i valori scelti al posto 19 e i comandi di replay al posto 17; "
             "non riceve nulla. Spunta un posto e indica indirizzo e porta del computer che ascolta.",
    },
    "es": {
        800: "Valores", 801: "Grafica", 802: "Red 0-19", 803: "Red 20-39",
        804: "Direccion de este ordenador:", 805: "{ Enviar datagramas a este puesto",
        806: "direccion", 807: "puerto",
        808: "otro jugador", 809: "monitor externo", 810: "maquina maestra", 811: "maquina maestra, repeticion",
        812: "datos de vuelo", 813: "libre",
        814: "|anotar cada envio en Error.out", 815: "puesto", 816: "direccion no valida", 817: "puerto no valido",
        818: "Orbrix envia los valores elegidos al puesto 19 y las ordenes de repeticion al puesto 17; "
             "no recibe nada. Marque un puesto e indique la direccion y el puerto del ordenador que escucha.",
    },
    "pt": {
        800: "Valores", 801: "Grafico", 802: "Rede 0-19", 803: "Rede 20-39",
        804: "Endereco deste computador:", 805: "{ Enviar datagramas para este posto",
        806: "endereco", 807: "porta",
        808: "outro jogador", 809: "monitor externo", 810: "maquina mestre", 811: "maquina mestre, replay",
        812: "dados de voo", 813: "livre",
        814: "|anotar cada envio em Error.out", 815: "posto", 816: "endereco invalido", 817: "porta invalida",
        818: "Orbrix envia os valores escolhidos ao posto 19 e os comandos de replay ao posto 17; "
             "nada e recebido. Marque um posto e indique o endereco e a porta do computador que escuta.",
    },
}
for _lang, _texts in DATAOUT_TEXTS.items():
    TEXTS[_lang].update(_texts)
# [SECTION] ship editor, key help, joystick and combat texts ----------------------
# Ship editor: four paragraphs about every engine and fuel type (texts
# 1000 + 4 (type - 1) + paragraph), the full part table, the design figures.
# --------------------------------------------------------------------------
ENGINE_DESC_FIRST = 1000
ENGINE_DESC = {}
ENGINE_DESC["en"] = [
    ["This type of system is used to launch bottle rockets and other fireworks, only much bigger: a tube packed with a rubbery mix of fuel and oxidizer that burns from the inside out.",
     "Once lit it cannot be throttled or shut down. It burns at full thrust until the propellant is gone, so plan the flight before you light it.",
     "The specific impulse is low, around 270 seconds, but the propellant is dense and the booster is simple, cheap and very strong for its size.",
     "Good for a hard kick at the start or a one-shot escape burn. Bad for anything that needs fine control."],
    ["These engines burn a mixture of liquid Oxygen and Hydrogen in a combustion chamber and blow the hot steam out through a bell-shaped nozzle.",
     "This is about the best a chemical rocket can do: an exhaust speed near 4.5 km/s, a specific impulse of about 455 seconds.",
     "Liquid hydrogen is very light and very cold, so the tanks are big and need good insulation.",
     "Throttleable and restartable, it is the workhorse for ships that stay near a planet."],
    ["This one is pretty simple. Run a nuclear reactor and pump liquid hydrogen into the core. The hydrogen heats up and rushes out of the nozzle.",
     "Nothing burns: the reactor only heats the gas. Light hydrogen at high temperature gives about twice the specific impulse of the best chemical rocket.",
     "The core is solid, so its melting point limits the temperature. That keeps the specific impulse near 900 seconds.",
     "The reactor is heavy and the crew needs shielding, but the engine gives strong thrust with good fuel economy."],
    ["Nuclear fusion and fission work by splitting or combining atoms. This engine dissolves a fissile salt in water and lets it run a steady chain reaction.",
     "The reaction happens in the water itself as it streams out through the nozzle, so the exhaust leaves hot and fast.",
     "It gives a specific impulse around 2000 seconds and very high thrust at the same time, a rare pair.",
     "The exhaust is radioactive. Do not fire it near a planet, a station or a friend."],
    ["This is like the solid thermal nuclear drive, but the fuel in the reactor is a hot ball of gas instead of solid rods.",
     "A gas has no melting point, so the core can run far hotter and the hydrogen leaves much faster.",
     "The specific impulse reaches about 5000 seconds. The hard part is keeping the uranium gas in the chamber while the hydrogen flows past it.",
     "Strong thrust and good economy make it a fine engine for trips between planets."],
    ["Set off a bunch of nuclear bombs behind your spaceship. A thick pusher plate catches the blast and shock absorbers smooth out the ride.",
     "Each small bomb throws a burst of plasma against the plate, and the ship moves forward one kick at a time.",
     "The specific impulse can be 40000 seconds with enormous thrust. Nothing else on this list does both.",
     "It is loud, it is dirty and the crew needs strong stomachs. Keep well away from anything you care about."],
    ["Use energy from the sun, a nuclear reactor, an astronaut pedaling really fast, whatever you have, to run a current through a heating coil.",
     "The propellant flows past the hot coil and leaves through a nozzle. It is an electric kettle with a hole in it.",
     "The specific impulse is about 600 seconds, a little better than chemical rockets, but the thrust is small.",
     "Simple and reliable, it makes a good manoeuvring thruster."],
    ["This engine is a lot like the resist-o-jet, but a bit more advanced. An electric arc jumps through the gas and heats it directly.",
     "The arc is far hotter than any coil, so the gas leaves faster: the specific impulse is about 1200 seconds.",
     "The electrodes wear away slowly in the arc and need replacing on long trips.",
     "Thrust is still small. Use it for station keeping and gentle turns."],
    ["Run an electrical current through a thin metal plate. The plate heats until its surface boils off as a cloud of plasma.",
     "Magnetic fields from the same current push the plasma out of the back of the engine at very high speed.",
     "Specific impulse around 5000 seconds. The propellant is solid metal, which stores easily and never leaks.",
     "It needs a lot of electric power for a small push, so give it patience."],
    ["Rip an electron off each atom of a gas, then pull the charged atoms through an electric field with a grid of wires.",
     "The ions leave at tens of kilometres per second. A beam of electrons goes out with them so the ship does not charge up.",
     "Specific impulse around 8000 seconds, but the thrust is tiny: about the weight of a sheet of paper.",
     "Leave it running for months and it will take you farther than any chemical rocket."],
    ["Ok take some liquid metal and put a huge voltage on it. The metal surface is pulled into a sharp cone at the tip of a needle.",
     "Ions are torn off the tip of the cone and flung away by the field. No heating, no chamber, no nozzle.",
     "The specific impulse reaches about 13000 seconds, with very fine control of a very small thrust.",
     "Best for precise pointing and slow, patient journeys."],
    ["Take some hydrogen (store it as a liquid, it takes less room), turn it into plasma with radio waves and heat the plasma further with more of them.",
     "Magnets hold the hot plasma away from the walls and then let it escape out the back through a magnetic nozzle.",
     "The exhaust can be slowed for more thrust or sped up for more economy. Here it is set for about 30000 seconds.",
     "It needs a big power plant, but it can carry a ship across the solar system in weeks."],
]
ENGINE_DESC["fr"] = [
    ["Ce systeme sert a lancer les fusees de feu d'artifice, en bien plus gros: un tube rempli d'un melange caoutchouteux de carburant et d'oxydant.",
     "Une fois allume, il ne se regle ni ne s'arrete. Il brule a pleine poussee jusqu'au bout.",
     "L'impulsion specifique est faible, environ 270 secondes, mais le propergol est dense et le propulseur simple et puissant.",
     "Bon pour un grand coup de pied au depart. Mauvais pour tout ce qui demande de la finesse."],
    ["Ces moteurs brulent un melange d'Oxygene et d'Hydrogene liquides et soufflent la vapeur brulante par une tuyere en cloche.",
     "C'est a peu pres le mieux qu'une fusee chimique sache faire: environ 455 secondes d'impulsion specifique.",
     "L'hydrogene liquide est tres leger et tres froid: les reservoirs sont grands et bien isoles.",
     "Reglable et rallumable, c'est le cheval de trait des vaisseaux qui restent pres d'une planete."],
    ["Celui-ci est tout simple. Faites tourner un reacteur nucleaire et pompez de l'hydrogene liquide dans le coeur.",
     "Rien ne brule: le reacteur chauffe seulement le gaz, ce qui donne deux fois l'impulsion de la meilleure fusee chimique.",
     "Le coeur est solide et sa temperature de fusion limite l'impulsion a environ 900 secondes.",
     "Le reacteur est lourd et l'equipage doit etre protege, mais la poussee est forte et economique."],
    ["La fusion et la fission nucleaires consistent a combiner ou a casser des atomes. Ce moteur dissout un sel fissile dans de l'eau.",
     "La reaction en chaine a lieu dans l'eau meme, pendant qu'elle jaillit par la tuyere.",
     "Impulsion d'environ 2000 secondes et tres forte poussee a la fois: une paire rare.",
     "Le jet est radioactif. Ne l'allumez pas pres d'une planete, d'une station ou d'un ami."],
    ["C'est comme le moteur nucleaire thermique a coeur solide, mais le combustible est une boule de gaz brulant.",
     "Un gaz ne fond pas: le coeur peut etre bien plus chaud et l'hydrogene sort bien plus vite.",
     "L'impulsion atteint environ 5000 secondes. Le plus dur est de garder l'uranium gazeux dans la chambre.",
     "Poussee forte et bonne economie: un beau moteur pour aller d'une planete a l'autre."],
    ["Faites exploser une serie de bombes nucleaires derriere votre vaisseau. Une epaisse plaque de poussee recoit le souffle.",
     "Chaque petite bombe projette du plasma contre la plaque et le vaisseau avance coup par coup.",
     "Impulsion de 40000 secondes et poussee enorme: aucun autre moteur de la liste ne fait les deux.",
     "C'est bruyant, c'est sale et l'equipage doit avoir l'estomac solide."],
    ["Prenez l'energie du soleil, d'un reacteur, d'un astronaute qui pedale tres vite, pour faire chauffer une resistance electrique.",
     "Le propergol passe sur la resistance chaude et sort par une tuyere: une bouilloire percee.",
     "Impulsion d'environ 600 secondes, un peu mieux qu'une fusee chimique, mais la poussee est petite.",
     "Simple et fiable, il fait un bon propulseur de manoeuvre."],
    ["Ce moteur ressemble beaucoup au resisto-jet, en un peu plus evolue. Un arc electrique traverse le gaz et le chauffe directement.",
     "L'arc est bien plus chaud qu'une resistance: l'impulsion monte a environ 1200 secondes.",
     "Les electrodes s'usent lentement dans l'arc.",
     "La poussee reste faible. Utilisez-le pour garder la position et tourner en douceur."],
    ["Faites passer un courant electrique dans une fine plaque de metal, jusqu'a ce que sa surface parte en plasma.",
     "Les champs magnetiques du meme courant chassent le plasma a tres grande vitesse.",
     "Impulsion d'environ 5000 secondes. Le propergol est un metal solide qui ne fuit jamais.",
     "Il faut beaucoup d'electricite pour une petite poussee: soyez patient."],
    ["Arrachez un electron a chaque atome d'un gaz, puis tirez les atomes charges a travers une grille electrique.",
     "Les ions partent a des dizaines de kilometres par seconde; un faisceau d'electrons les suit.",
     "Impulsion d'environ 8000 secondes, mais la poussee est minuscule: le poids d'une feuille de papier.",
     "Laissez-le tourner des mois et il vous menera plus loin que toute fusee chimique."],
    ["Bon, prenez du metal liquide et mettez-le sous une tension enorme. Sa surface forme un cone pointu au bout d'une aiguille.",
     "Les ions sont arraches a la pointe du cone et lances par le champ. Ni chauffage, ni chambre, ni tuyere.",
     "Impulsion d'environ 13000 secondes, avec un reglage tres fin d'une tres petite poussee.",
     "Ideal pour viser avec precision et pour les longs voyages tranquilles."],
    ["Prenez de l'hydrogene (stocke liquide, il prend moins de place), changez-le en plasma avec des ondes radio et chauffez-le encore.",
     "Des aimants tiennent le plasma loin des parois puis le laissent sortir par une tuyere magnetique.",
     "Le jet peut etre ralenti pour pousser plus ou accelere pour economiser. Ici, environ 30000 secondes.",
     "Il faut une grosse centrale, mais il traverse le systeme solaire en quelques semaines."],
]
ENGINE_DESC["de"] = [
    ["Mit dieser Art von System startet man Feuerwerksraketen, nur viel groesser: ein Rohr voll einer gummiartigen Mischung aus Brennstoff und Oxidator.",
     "Einmal gezuendet, laesst er sich weder drosseln noch abschalten. Er brennt mit vollem Schub, bis alles verbraucht ist.",
     "Der spezifische Impuls ist klein, etwa 270 Sekunden, aber der Treibstoff ist dicht und der Booster einfach und stark.",
     "Gut fuer einen kraeftigen Tritt am Anfang. Schlecht fuer alles, was Feingefuehl braucht."],
    ["Diese Triebwerke verbrennen ein Gemisch aus fluessigem Sauerstoff und Wasserstoff und blasen den heissen Dampf durch eine Glockenduese.",
     "Mehr kann eine chemische Rakete kaum: etwa 455 Sekunden spezifischer Impuls.",
     "Fluessiger Wasserstoff ist sehr leicht und sehr kalt, die Tanks sind gross und gut isoliert.",
     "Drosselbar und wieder zuendbar: das Arbeitspferd fuer Schiffe in Planetennaehe."],
    ["Dieses ist ganz einfach. Einen Kernreaktor laufen lassen und fluessigen Wasserstoff in den Kern pumpen.",
     "Nichts verbrennt: der Reaktor heizt nur das Gas, das ergibt den doppelten Impuls der besten chemischen Rakete.",
     "Der Kern ist fest, sein Schmelzpunkt begrenzt den Impuls auf etwa 900 Sekunden.",
     "Der Reaktor ist schwer und die Mannschaft braucht Abschirmung, aber der Schub ist stark und sparsam."],
    ["Kernfusion und Kernspaltung verbinden oder spalten Atome. Dieses Triebwerk loest ein spaltbares Salz in Wasser.",
     "Die Kettenreaktion laeuft im Wasser selbst ab, waehrend es durch die Duese stroemt.",
     "Etwa 2000 Sekunden Impuls und zugleich sehr hoher Schub: ein seltenes Paar.",
     "Der Strahl ist radioaktiv. Nicht in der Naehe von Planeten, Stationen oder Freunden zuenden."],
    ["Das ist wie der feste nukleare Thermalantrieb, nur ist der Brennstoff eine heisse Gaskugel statt fester Staebe.",
     "Gas schmilzt nicht: der Kern kann viel heisser laufen und der Wasserstoff tritt viel schneller aus.",
     "Der Impuls erreicht etwa 5000 Sekunden. Schwierig ist, das Urangas in der Kammer zu halten.",
     "Starker Schub und gute Sparsamkeit: ein feiner Antrieb fuer Reisen zwischen Planeten."],
    ["Zuende eine Reihe von Atombomben hinter deinem Raumschiff. Eine dicke Schubplatte faengt die Druckwelle auf.",
     "Jede kleine Bombe schleudert Plasma gegen die Platte, und das Schiff kommt Stoss um Stoss voran.",
     "40000 Sekunden Impuls bei gewaltigem Schub: kein anderer Antrieb der Liste kann beides.",
     "Laut, schmutzig, und die Mannschaft braucht einen starken Magen."],
    ["Nimm Energie von der Sonne, einem Reaktor oder einem sehr schnell strampelnden Astronauten, um eine Heizwendel zu erhitzen.",
     "Der Treibstoff stroemt an der heissen Wendel vorbei und durch eine Duese hinaus: ein Wasserkocher mit Loch.",
     "Etwa 600 Sekunden Impuls, etwas besser als chemische Raketen, aber wenig Schub.",
     "Einfach und zuverlaessig: eine gute Steuerduese."],
    ["Dieses Triebwerk ist dem Resisto-Jet sehr aehnlich, nur etwas weiter entwickelt. Ein Lichtbogen heizt das Gas direkt.",
     "Der Bogen ist viel heisser als jede Wendel: etwa 1200 Sekunden Impuls.",
     "Die Elektroden nutzen sich im Bogen langsam ab.",
     "Der Schub bleibt klein. Gut zum Halten der Position und fuer sanfte Drehungen."],
    ["Schicke einen elektrischen Strom durch eine duenne Metallplatte, bis ihre Oberflaeche als Plasma verdampft.",
     "Magnetfelder desselben Stroms treiben das Plasma mit sehr hoher Geschwindigkeit hinaus.",
     "Etwa 5000 Sekunden Impuls. Der Treibstoff ist festes Metall und laeuft nie aus.",
     "Viel Strom fuer wenig Schub: Geduld ist gefragt."],
    ["Reisse jedem Atom eines Gases ein Elektron ab und ziehe die geladenen Atome durch ein elektrisches Gitter.",
     "Die Ionen verlassen das Schiff mit zig Kilometern pro Sekunde; ein Elektronenstrahl folgt ihnen.",
     "Etwa 8000 Sekunden Impuls, aber winziger Schub: das Gewicht eines Blatts Papier.",
     "Monatelang betrieben, bringt es dich weiter als jede chemische Rakete."],
    ["Also, nimm fluessiges Metall und lege eine riesige Spannung an. Die Oberflaeche wird zu einem spitzen Kegel an einer Nadel.",
     "Ionen werden von der Spitze gerissen und vom Feld fortgeschleudert. Keine Heizung, keine Kammer, keine Duese.",
     "Etwa 13000 Sekunden Impuls, mit sehr feiner Regelung eines sehr kleinen Schubs.",
     "Am besten fuer genaues Ausrichten und lange, geduldige Reisen."],
    ["Nimm Wasserstoff (fluessig gelagert, braucht er weniger Platz), mache mit Radiowellen Plasma daraus und heize es weiter.",
     "Magnete halten das heisse Plasma von den Waenden fern und lassen es durch eine magnetische Duese hinaus.",
     "Der Strahl kann langsamer fuer mehr Schub oder schneller fuer mehr Sparsamkeit laufen. Hier etwa 30000 Sekunden.",
     "Er braucht ein grosses Kraftwerk, quert das Sonnensystem aber in Wochen."],
]
ENGINE_DESC["it"] = [
    ["Questo tipo di sistema serve a lanciare razzi da fuochi d'artificio, solo molto piu grande: un tubo pieno di una miscela gommosa di combustibile e ossidante.",
     "Una volta acceso non si regola ne si spegne. Brucia a piena spinta fino alla fine.",
     "L'impulso specifico e basso, circa 270 secondi, ma il propellente e denso e il razzo semplice e potente.",
     "Buono per un forte calcio alla partenza. Cattivo per tutto cio che chiede finezza."],
    ["Questi motori bruciano una miscela di Ossigeno e Idrogeno liquidi e soffiano il vapore caldo da un ugello a campana.",
     "E quasi il meglio che un razzo chimico possa fare: circa 455 secondi di impulso specifico.",
     "L'idrogeno liquido e leggerissimo e freddissimo: i serbatoi sono grandi e ben isolati.",
     "Regolabile e riaccendibile, e il cavallo da tiro delle navi vicine a un pianeta."],
    ["Questo e molto semplice. Fai funzionare un reattore nucleare e pompa idrogeno liquido nel nocciolo.",
     "Non brucia nulla: il reattore scalda solo il gas, con il doppio dell'impulso del miglior razzo chimico.",
     "Il nocciolo e solido e il suo punto di fusione limita l'impulso a circa 900 secondi.",
     "Il reattore e pesante e l'equipaggio va schermato, ma la spinta e forte ed economica."],
    ["Fusione e fissione nucleare uniscono o spaccano gli atomi. Questo motore scioglie un sale fissile nell'acqua.",
     "La reazione a catena avviene nell'acqua stessa mentre esce dall'ugello.",
     "Circa 2000 secondi di impulso e spinta altissima insieme: una coppia rara.",
     "Lo scarico e radioattivo. Non accenderlo vicino a pianeti, stazioni o amici."],
    ["E come il motore nucleare termico a nocciolo solido, ma il combustibile e una palla di gas rovente.",
     "Il gas non fonde: il nocciolo puo essere molto piu caldo e l'idrogeno esce molto piu veloce.",
     "L'impulso arriva a circa 5000 secondi. Il difficile e tenere l'uranio gassoso nella camera.",
     "Spinta forte e buona economia: ottimo per i viaggi tra pianeti."],
    ["Fai esplodere una serie di bombe nucleari dietro la tua astronave. Una spessa piastra di spinta raccoglie l'onda d'urto.",
     "Ogni piccola bomba lancia plasma contro la piastra e la nave avanza colpo dopo colpo.",
     "40000 secondi di impulso con spinta enorme: nessun altro motore della lista fa entrambe le cose.",
     "E rumoroso, sporco, e l'equipaggio deve avere uno stomaco forte."],
    ["Usa energia dal sole, da un reattore o da un astronauta che pedala velocissimo per scaldare una resistenza elettrica.",
     "Il propellente passa sulla resistenza calda ed esce da un ugello: un bollitore bucato.",
     "Circa 600 secondi di impulso, poco meglio dei razzi chimici, ma con poca spinta.",
     "Semplice e affidabile: un buon propulsore di manovra."],
    ["Questo motore somiglia molto al resisto-jet, ma e un po piu avanzato. Un arco elettrico scalda direttamente il gas.",
     "L'arco e molto piu caldo di una resistenza: circa 1200 secondi di impulso.",
     "Gli elettrodi si consumano lentamente nell'arco.",
     "La spinta resta piccola. Buono per mantenere la posizione e per virate dolci."],
    ["Fai passare corrente elettrica in una sottile piastra di metallo finche la sua superficie evapora in plasma.",
     "I campi magnetici della stessa corrente spingono fuori il plasma a grandissima velocita.",
     "Circa 5000 secondi di impulso. Il propellente e metallo solido e non perde mai.",
     "Serve molta elettricita per poca spinta: ci vuole pazienza."],
    ["Strappa un elettrone a ogni atomo di un gas, poi tira gli atomi carichi attraverso una griglia elettrica.",
     "Gli ioni escono a decine di chilometri al secondo; un fascio di elettroni li segue.",
     "Circa 8000 secondi di impulso, ma spinta minuscola: il peso di un foglio di carta.",
     "Lascialo acceso per mesi e ti portera piu lontano di qualsiasi razzo chimico."],
    ["Dunque, prendi del metallo liquido e mettilo sotto una tensione enorme. La superficie diventa un cono appuntito su un ago.",
     "Gli ioni vengono strappati dalla punta e lanciati dal campo. Niente riscaldamento, niente camera, niente ugello.",
     "Circa 13000 secondi di impulso, con un controllo finissimo di una spinta piccolissima.",
     "Ideale per puntare con precisione e per viaggi lenti e pazienti."],
    ["Prendi dell'idrogeno (tenuto liquido occupa meno spazio), trasformalo in plasma con onde radio e scaldalo ancora.",
     "I magneti tengono il plasma lontano dalle pareti e lo lasciano uscire da un ugello magnetico.",
     "Lo scarico si puo rallentare per piu spinta o accelerare per piu economia. Qui circa 30000 secondi.",
     "Serve una grossa centrale, ma attraversa il sistema solare in settimane."],
]
ENGINE_DESC["es"] = [
    ["Este tipo de sistema se usa para lanzar cohetes de fuegos artificiales, solo que mucho mas grande: un tubo lleno de una mezcla gomosa de combustible y oxidante.",
     "Una vez encendido no se regula ni se apaga. Arde a pleno empuje hasta el final.",
     "El impulso especifico es bajo, unos 270 segundos, pero el propelente es denso y el cohete simple y potente.",
     "Bueno para un fuerte empujon al salir. Malo para todo lo que pida finura."],
    ["Estos motores queman una mezcla de Oxigeno e Hidrogeno liquidos y expulsan el vapor caliente por una tobera de campana.",
     "Es casi lo mejor que puede hacer un cohete quimico: unos 455 segundos de impulso especifico.",
     "El hidrogeno liquido es muy ligero y muy frio: los tanques son grandes y bien aislados.",
     "Regulable y reencendible, es el caballo de tiro de las naves cerca de un planeta."],
    ["Este es muy simple. Haz funcionar un reactor nuclear y bombea hidrogeno liquido al nucleo.",
     "Nada se quema: el reactor solo calienta el gas, con el doble de impulso que el mejor cohete quimico.",
     "El nucleo es solido y su punto de fusion limita el impulso a unos 900 segundos.",
     "El reactor pesa y la tripulacion necesita blindaje, pero el empuje es fuerte y economico."],
    ["La fusion y la fision nucleares unen o parten atomos. Este motor disuelve una sal fisible en agua.",
     "La reaccion en cadena ocurre en el agua misma mientras sale por la tobera.",
     "Unos 2000 segundos de impulso y empuje altisimo a la vez: una pareja rara.",
     "El chorro es radiactivo. No lo enciendas cerca de planetas, estaciones o amigos."],
    ["Es como el motor nuclear termico de nucleo solido, pero el combustible es una bola de gas ardiente.",
     "El gas no se funde: el nucleo puede estar mucho mas caliente y el hidrogeno sale mucho mas rapido.",
     "El impulso llega a unos 5000 segundos. Lo dificil es mantener el uranio gaseoso en la camara.",
     "Empuje fuerte y buena economia: un gran motor para viajar entre planetas."],
    ["Haz estallar una serie de bombas nucleares detras de tu nave. Una gruesa placa de empuje recibe la onda.",
     "Cada pequena bomba lanza plasma contra la placa y la nave avanza golpe a golpe.",
     "40000 segundos de impulso con empuje enorme: ningun otro motor de la lista hace ambas cosas.",
     "Es ruidoso, es sucio y la tripulacion necesita un estomago fuerte."],
    ["Usa energia del sol, de un reactor o de un astronauta pedaleando muy rapido para calentar una resistencia electrica.",
     "El propelente pasa por la resistencia caliente y sale por una tobera: un hervidor con un agujero.",
     "Unos 600 segundos de impulso, algo mejor que un cohete quimico, pero con poco empuje.",
     "Simple y fiable: un buen propulsor de maniobra."],
    ["Este motor se parece mucho al resisto-jet, pero es algo mas avanzado. Un arco electrico calienta el gas directamente.",
     "El arco es mucho mas caliente que una resistencia: unos 1200 segundos de impulso.",
     "Los electrodos se gastan poco a poco en el arco.",
     "El empuje sigue siendo pequeno. Sirve para mantener la posicion y girar suavemente."],
    ["Pasa una corriente electrica por una fina placa de metal hasta que su superficie se evapora en plasma.",
     "Los campos magneticos de la misma corriente expulsan el plasma a velocidad altisima.",
     "Unos 5000 segundos de impulso. El propelente es metal solido y nunca se escapa.",
     "Necesita mucha electricidad para poco empuje: ten paciencia."],
    ["Arranca un electron a cada atomo de un gas y luego tira de los atomos cargados a traves de una rejilla electrica.",
     "Los iones salen a decenas de kilometros por segundo; un haz de electrones los sigue.",
     "Unos 8000 segundos de impulso, pero un empuje diminuto: el peso de una hoja de papel.",
     "Dejalo funcionar meses y te llevara mas lejos que cualquier cohete quimico."],
    ["Bueno, toma metal liquido y ponle un voltaje enorme. Su superficie forma un cono afilado en la punta de una aguja.",
     "Los iones se arrancan de la punta y el campo los lanza. Sin calentar, sin camara, sin tobera.",
     "Unos 13000 segundos de impulso, con un control finisimo de un empuje pequenisimo.",
     "Ideal para apuntar con precision y para viajes lentos y pacientes."],
    ["Toma hidrogeno (guardado liquido ocupa menos), conviertelo en plasma con ondas de radio y calientalo aun mas.",
     "Los imanes mantienen el plasma lejos de las paredes y lo dejan salir por una tobera magnetica.",
     "El chorro se puede frenar para mas empuje o acelerar para mas economia. Aqui, unos 30000 segundos.",
     "Necesita una gran central, pero cruza el sistema solar en semanas."],
]
ENGINE_DESC["pt"] = [
    ["Este tipo de sistema e usado para lancar foguetes de fogos de artificio, so que muito maior: um tubo cheio de uma mistura borrachuda de combustivel e oxidante.",
     "Depois de aceso, nao se regula nem se desliga. Queima com empuxo total ate o fim.",
     "O impulso especifico e baixo, cerca de 270 segundos, mas o propelente e denso e o foguete simples e forte.",
     "Bom para um grande empurrao na partida. Ruim para tudo o que pede delicadeza."],
    ["Estes motores queimam uma mistura de Oxigenio e Hidrogenio liquidos e sopram o vapor quente por um bocal em forma de sino.",
     "E quase o melhor que um foguete quimico consegue: cerca de 455 segundos de impulso especifico.",
     "O hidrogenio liquido e muito leve e muito frio: os tanques sao grandes e bem isolados.",
     "Regulavel e reacendivel, e o burro de carga das naves perto de um planeta."],
    ["Este e bem simples. Ligue um reator nuclear e bombeie hidrogenio liquido para o nucleo.",
     "Nada queima: o reator so aquece o gas, com o dobro do impulso do melhor foguete quimico.",
     "O nucleo e solido e seu ponto de fusao limita o impulso a cerca de 900 segundos.",
     "O reator e pesado e a tripulacao precisa de blindagem, mas o empuxo e forte e economico."],
    ["A fusao e a fissao nucleares juntam ou partem atomos. Este motor dissolve um sal fissil na agua.",
     "A reacao em cadeia acontece na propria agua enquanto ela sai pelo bocal.",
     "Cerca de 2000 segundos de impulso e empuxo altissimo ao mesmo tempo: um par raro.",
     "O jato e radioativo. Nao o acenda perto de planetas, estacoes ou amigos."],
    ["E como o motor nuclear termico de nucleo solido, mas o combustivel e uma bola de gas ardente.",
     "O gas nao derrete: o nucleo pode ficar muito mais quente e o hidrogenio sai muito mais rapido.",
     "O impulso chega a cerca de 5000 segundos. O dificil e manter o uranio gasoso na camara.",
     "Empuxo forte e boa economia: otimo para viagens entre planetas."],
    ["Detone uma serie de bombas nucleares atras da sua nave. Uma grossa placa de empuxo recebe a explosao.",
     "Cada pequena bomba joga plasma contra a placa e a nave avanca golpe a golpe.",
     "40000 segundos de impulso com empuxo enorme: nenhum outro motor da lista faz as duas coisas.",
     "E barulhento, e sujo e a tripulacao precisa de estomago forte."],
    ["Use energia do sol, de um reator ou de um astronauta pedalando bem rapido para aquecer uma resistencia eletrica.",
     "O propelente passa pela resistencia quente e sai por um bocal: uma chaleira furada.",
     "Cerca de 600 segundos de impulso, um pouco melhor que um foguete quimico, mas pouco empuxo.",
     "Simples e confiavel: um bom propulsor de manobra."],
    ["Este motor e muito parecido com o resisto-jet, mas um pouco mais avancado. Um arco eletrico aquece o gas diretamente.",
     "O arco e muito mais quente que uma resistencia: cerca de 1200 segundos de impulso.",
     "Os eletrodos se desgastam aos poucos no arco.",
     "O empuxo continua pequeno. Serve para manter a posicao e girar com suavidade."],
    ["Passe uma corrente eletrica por uma fina placa de metal ate sua superficie evaporar em plasma.",
     "Os campos magneticos da mesma corrente expulsam o plasma a velocidade altissima.",
     "Cerca de 5000 segundos de impulso. O propelente e metal solido e nunca vaza.",
     "Precisa de muita eletricidade para pouco empuxo: tenha paciencia."],
    ["Arranque um eletron de cada atomo de um gas e puxe os atomos carregados por uma grade eletrica.",
     "Os ions saem a dezenas de quilometros por segundo; um feixe de eletrons vai junto.",
     "Cerca de 8000 segundos de impulso, mas empuxo minusculo: o peso de uma folha de papel.",
     "Deixe-o ligado por meses e ele levara voce mais longe que qualquer foguete quimico."],
    ["Bem, pegue metal liquido e aplique uma tensao enorme. A superficie vira um cone pontudo na ponta de uma agulha.",
     "Os ions sao arrancados da ponta e lancados pelo campo. Sem aquecimento, sem camara, sem bocal.",
     "Cerca de 13000 segundos de impulso, com controle finissimo de um empuxo pequenissimo.",
     "Ideal para apontar com precisao e para viagens lentas e pacientes."],
    ["Pegue hidrogenio (guardado liquido ocupa menos espaco), transforme-o em plasma com ondas de radio e aqueca-o ainda mais.",
     "Imas mantem o plasma longe das paredes e o deixam sair por um bocal magnetico.",
     "O jato pode ser freado para mais empuxo ou acelerado para mais economia. Aqui, cerca de 30000 segundos.",
     "Precisa de uma grande usina, mas cruza o sistema solar em semanas."],
]
EDITOR_TEXTS = {
    "en": {1048: "This ship has no free part slot.", 1049: "All 500 part slots are in use.",
           1050: "Delete a part before adding another one.",
           1051: "delta-v from the main engines: %.0f m/s", 1052: "delta-v from the main engines: %.1f km/s",
           1053: "No main engines: no delta-v.",
           1054: "Warning: the main engines push %.1f m off the centre of gravity.",
           1055: "This ship will tumble under thrust.",
           1056: "Warning: laser %.0f has a range of 0 m: it hits nothing.",
           1057: "Warning: the torpedo tubes have no torpedoes to fire.",
           1058: "Ctrl+Z undo, Ctrl+Shift+Z redo"},
    "fr": {1048: "Ce vaisseau n'a plus de place pour une piece.", 1049: "Les 500 places de pieces sont prises.",
           1050: "Supprimez une piece avant d'en ajouter une autre.",
           1051: "delta-v des moteurs principaux: %.0f m/s", 1052: "delta-v des moteurs principaux: %.1f km/s",
           1053: "Pas de moteur principal: pas de delta-v.",
           1054: "Attention: les moteurs principaux poussent a %.1f m du centre de gravite.",
           1055: "Ce vaisseau va culbuter sous la poussee.",
           1056: "Attention: le laser %.0f a une portee de 0 m: il ne touche rien.",
           1057: "Attention: les tubes lance-torpilles n'ont aucune torpille.",
           1058: "Ctrl+Z annuler, Ctrl+Maj+Z retablir"},
    "de": {1048: "Dieses Schiff hat keinen freien Platz fuer ein Bauteil.", 1049: "Alle 500 Bauteilplaetze sind belegt.",
           1050: "Loeschen Sie ein Bauteil, bevor Sie ein neues anfuegen.",
           1051: "Delta-v der Haupttriebwerke: %.0f m/s", 1052: "Delta-v der Haupttriebwerke: %.1f km/s",
           1053: "Keine Haupttriebwerke: kein Delta-v.",
           1054: "Achtung: die Haupttriebwerke schieben %.1f m neben dem Schwerpunkt.",
           1055: "Dieses Schiff ueberschlaegt sich unter Schub.",
           1056: "Achtung: Laser %.0f hat 0 m Reichweite: er trifft nichts.",
           1057: "Achtung: die Torpedorohre haben keine Torpedos.",
           1058: "Strg+Z rueckgaengig, Strg+Umsch+Z wiederholen"},
    "it": {1048: "Questa nave non ha posti liberi per un pezzo.", 1049: "Tutti i 500 posti per i pezzi sono occupati.",
           1050: "Elimina un pezzo prima di aggiungerne un altro.",
           1051: "delta-v dei motori principali: %.0f m/s", 1052: "delta-v dei motori principali: %.1f km/s",
           1053: "Nessun motore principale: nessun delta-v.",
           1054: "Attenzione: i motori principali spingono a %.1f m dal baricentro.",
           1055: "Questa nave andra in testacoda sotto spinta.",
           1056: "Attenzione: il laser %.0f ha una portata di 0 m: non colpisce nulla.",
           1057: "Attenzione: i tubi lanciasiluri non hanno siluri.",
           1058: "Ctrl+Z annulla, Ctrl+Maiusc+Z ripeti"},
    "es": {1048: "Esta nave no tiene sitio libre para una pieza.", 1049: "Los 500 sitios de piezas estan ocupados.",
           1050: "Borra una pieza antes de anadir otra.",
           1051: "delta-v de los motores principales: %.0f m/s", 1052: "delta-v de los motores principales: %.1f km/s",
           1053: "Sin motores principales: sin delta-v.",
           1054: "Atencion: los motores principales empujan a %.1f m del centro de gravedad.",
           1055: "Esta nave dara vueltas bajo empuje.",
           1056: "Atencion: el laser %.0f tiene un alcance de 0 m: no alcanza nada.",
           1057: "Atencion: los tubos lanzatorpedos no tienen torpedos.",
           1058: "Ctrl+Z deshacer, Ctrl+Mayus+Z rehacer"},
    "pt": {1048: "Esta nave nao tem lugar livre para uma peca.", 1049: "Os 500 lugares de pecas estao ocupados.",
           1050: "Apague uma peca antes de adicionar outra.",
           1051: "delta-v dos motores principais: %.0f m/s", 1052: "delta-v dos motores principais: %.1f km/s",
           1053: "Sem motores principais: sem delta-v.",
           1054: "Atencao: os motores principais empurram a %.1f m do centro de gravidade.",
           1055: "Esta nave vai capotar sob empuxo.",
           1056: "Atencao: o laser %.0f tem alcance de 0 m: nao atinge nada.",
           1057: "Atencao: os tubos de torpedo nao tem torpedos.",
           1058: "Ctrl+Z desfazer, Ctrl+Shift+Z refazer"},
}
for _lang, _types in ENGINE_DESC.items():
    if len(_types) != 12 or any(len(p) != 4 for p in _types):
        sys.exit("make_texts: %s engine descriptions need 4 paragraphs for each of 12 types" % _lang)
    for _t, _paras in enumerate(_types):
        for _p, _s in enumerate(_paras):
            TEXTS[_lang][ENGINE_DESC_FIRST + 4 * _t + _p] = _s
    TEXTS[_lang].update(EDITOR_TEXTS[_lang])
# The key list (Tab) of the flight view, one text a line from index 760.
KEY_HELP_FIRST = 760
KEY_HELP = {
    "en": ["tab    toggle instruction (keys) onscreen", "p      toggle pause", "t      toggle targeting info on/off",
           "s      stability augmentation on/off", ".      throttle controls reverse engines yes/no",
           "arrows select weapon", "space  fire selected weapon", "enter  target closest line of sight",
           "[ ]    target previous/next", "h      target nearest enemy (again: next)", "i k    thrusters up/down", "j l    thrusters left/right",
           "r f    thrusters fore/aft", "1..0   throttle", "w q e  cockpit: forward, turn left/right",
           "a | \\  outside: chase, orbit, free orbit", "@ c    outside: fly-by, pace",
           "= -    zoom in/out (+ _ bigger steps)", "ctrl . screenshot and movie start/stop", "ctrl z editor: undo (shift: redo)",
           "1..7   replay: speed -8 to 8, p stop, esc leave", "shift  + keypad: fine aiming, quarter rate"],
    "fr": ["tab    afficher/cacher cette liste de touches", "p      pause", "t      infos de cible oui/non",
           "s      stabilisation oui/non", ".      manette sur les moteurs inverses oui/non",
           "flèches choisir l'arme", "espace tirer avec l'arme choisie", "entrée viser le plus proche de l'axe",
           "[ ]    cible précédente/suivante", "h      ennemi le plus proche (encore: suivant)", "i k    propulseurs haut/bas", "j l    propulseurs gauche/droite",
           "r f    propulseurs avant/arrière", "1..0   poussée", "w q e  cockpit: devant, tourner gauche/droite",
           "a | \\  extérieur: poursuite, orbites", "@ c    extérieur: passage, accompagnement",
           "= -    zoom avant/arrière (+ _ grands pas)", "ctrl . capture d'écran et film marche/arrêt", "ctrl z éditeur: annuler (maj: rétablir)",
           "1..7   revoir: vitesse -8 à 8, p arrêt, échap sortir", "maj    + pavé: visée fine, quart de vitesse"],
    "de": ["tab    diese Tastenliste zeigen/verbergen", "p      Pause", "t      Zielinfos an/aus",
           "s      Stabilisierung an/aus", ".      Schub auf die Umkehrtriebwerke ja/nein",
           "Pfeile Waffe wählen", "Leer   gewählte Waffe abfeuern", "Enter  Ziel nahe der Blickachse",
           "[ ]    vorheriges/nächstes Ziel", "h      nächster Feind (nochmal: weiter)", "i k    Düsen hoch/runter", "j l    Düsen links/rechts",
           "r f    Düsen vor/zurück", "1..0   Schub", "w q e  Cockpit: vorn, nach links/rechts drehen",
           "a | \\  außen: Verfolgung, Umkreisen", "@ c    außen: Vorbeiflug, Begleitung",
           "= -    näher/weiter (+ _ große Schritte)", "Strg . Bildschirmfoto und Film an/aus", "Strg z Editor: rückgängig (Umsch: wieder)",
           "1..7   Wiederholung: Tempo -8 bis 8, p Halt, Esc Ende", "Umsch  + Ziffernblock: fein zielen, 1/4 Rate"],
    "it": ["tab    mostra/nascondi questa lista di tasti", "p      pausa", "t      dati del bersaglio sì/no",
           "s      stabilizzazione sì/no", ".      spinta sui motori inversi sì/no",
           "frecce scegli l'arma", "spazio spara con l'arma scelta", "invio  bersaglio più vicino alla mira",
           "[ ]    bersaglio precedente/successivo", "h      nemico più vicino (ancora: successivo)", "i k    propulsori su/giù", "j l    propulsori sinistra/destra",
           "r f    propulsori avanti/indietro", "1..0   spinta", "w q e  cabina: avanti, gira a sinistra/destra",
           "a | \\  esterno: inseguimento, orbite", "@ c    esterno: passaggio, affiancamento",
           "= -    avvicina/allontana (+ _ passi grandi)", "ctrl . schermata e filmato avvia/ferma", "ctrl z editor: annulla (maiusc: ripeti)",
           "1..7   replay: velocità da -8 a 8, p ferma, esc esci", "maiusc + tastierino: mira fine, un quarto"],
    "es": ["tab    mostrar/ocultar esta lista de teclas", "p      pausa", "t      datos del blanco sí/no",
           "s      estabilización sí/no", ".      empuje a los motores inversos sí/no",
           "flechas elegir arma", "espacio disparar el arma elegida", "intro  blanco más cercano a la mira",
           "[ ]    blanco anterior/siguiente", "h      enemigo más cercano (otra vez: siguiente)", "i k    propulsores arriba/abajo",
           "j l    propulsores izquierda/derecha", "r f    propulsores adelante/atrás", "1..0   empuje",
           "w q e  cabina: adelante, girar izquierda/derecha", "a | \\  exterior: persecución, órbitas",
           "@ c    exterior: pasada, acompañar", "= -    acercar/alejar (+ _ pasos grandes)",
           "ctrl . captura y película empezar/parar", "ctrl z editor: deshacer (mayús: rehacer)",
           "1..7   repetición: velocidad -8 a 8, p parar, esc salir", "mayús  + teclado num.: puntería fina, 1/4"],
    "pt": ["tab    mostrar/ocultar esta lista de teclas", "p      pausa", "t      dados do alvo sim/não",
           "s      estabilização sim/não", ".      empuxo nos motores reversos sim/não",
           "setas  escolher a arma", "espaço disparar a arma escolhida", "enter  alvo mais perto da mira",
           "[ ]    alvo anterior/seguinte", "h      inimigo mais perto (de novo: seguinte)", "i k    propulsores cima/baixo", "j l    propulsores esquerda/direita",
           "r f    propulsores frente/trás", "1..0   empuxo", "w q e  cabine: frente, virar esquerda/direita",
           "a | \\  externa: perseguição, órbitas", "@ c    externa: passagem, acompanhar",
           "= -    aproximar/afastar (+ _ passos maiores)", "ctrl . captura e filme iniciar/parar", "ctrl z editor: desfazer (shift: refazer)",
           "1..7   replay: velocidade -8 a 8, p parar, esc sair", "shift  + teclado num.: mira fina, 1/4"],
}
for _lang, _lines in KEY_HELP.items():
    for _i, _line in enumerate(_lines):
        TEXTS[_lang][KEY_HELP_FIRST + _i] = _line

# What a joystick button can do (the joystick window's list), in the order of
# the game's button uses (JOY_BTN_*), from index 860; and the combat setup's labels.
JOY_BUTTON_FIRST = 860
JOY_BUTTONS = {
    "en": ["nothing", "pause", "zoom in", "zoom out", "stab aug on/off", "reverse", "fire", "target previous",
           "target next", "target line of sight", "rocket: up", "rocket: down", "rocket: left", "rocket: right",
           "rocket: fore", "rocket: aft", "target enemy"],
    "fr": ["rien", "pause", "zoom avant", "zoom arrière", "stabilisation oui/non", "inverse", "tir",
           "cible précédente", "cible suivante", "cible dans l'axe", "propulseur: haut", "propulseur: bas",
           "propulseur: gauche", "propulseur: droite", "propulseur: avant", "propulseur: arrière", "cible ennemie"],
    "de": ["nichts", "Pause", "näher", "weiter", "Stabilisierung an/aus", "Umkehr", "Feuer", "vorheriges Ziel",
           "nächstes Ziel", "Ziel in Blickachse", "Düse: hoch", "Düse: runter", "Düse: links", "Düse: rechts",
           "Düse: vor", "Düse: zurück", "Feind als Ziel"],
    "it": ["niente", "pausa", "avvicina", "allontana", "stabilizzazione sì/no", "inversione", "fuoco",
           "bersaglio precedente", "bersaglio successivo", "bersaglio sulla mira", "propulsore: su",
           "propulsore: giù", "propulsore: sinistra", "propulsore: destra", "propulsore: avanti",
           "propulsore: indietro", "bersaglio nemico"],
    "es": ["nada", "pausa", "acercar", "alejar", "estabilización sí/no", "reversa", "disparo", "blanco anterior",
           "blanco siguiente", "blanco en la mira", "propulsor: arriba", "propulsor: abajo", "propulsor: izquierda",
           "propulsor: derecha", "propulsor: adelante", "propulsor: atrás", "blanco enemigo"],
    "pt": ["nada", "pausa", "aproximar", "afastar", "estabilização sim/não", "reverso", "disparo", "alvo anterior",
           "alvo seguinte", "alvo na mira", "propulsor: cima", "propulsor: baixo", "propulsor: esquerda",
           "propulsor: direita", "propulsor: frente", "propulsor: trás", "alvo inimigo"],
}
# The combat set-up: the scatter, the ship count, the enemy switch, then the
# difficulty's label and its levels (easiest first).
COMBAT_FIRST = 880
COMBAT = {
    "en": ["|other ship random scatter distance from you at start (m)", "total number of ships", "|is enemy",
           "Difficulty:", "Cadet", "Pilot", "Ace"],
    "fr": ["|dispersion au hasard des autres vaisseaux au départ (m)", "nombre total de vaisseaux", "|ennemi",
           "Difficulté :", "Cadet", "Pilote", "As"],
    "de": ["|zufälliger Abstand der anderen Schiffe beim Start (m)", "Anzahl der Schiffe", "|Feind",
           "Schwierigkeit:", "Kadett", "Pilot", "Ass"],
    "it": ["|dispersione casuale delle altre navi alla partenza (m)", "numero totale di navi", "|nemico",
           "Difficoltà:", "Cadetto", "Pilota", "Asso"],
    "es": ["|dispersión al azar de las otras naves al empezar (m)", "número total de naves", "|enemigo",
           "Dificultad:", "Cadete", "Piloto", "As"],
    "pt": ["|dispersão ao acaso das outras naves no início (m)", "número total de naves", "|inimigo",
           "Dificuldade:", "Cadete", "Piloto", "Ás"],
}
for _lang, _names in JOY_BUTTONS.items():
    if len(_names) != 17:
        sys.exit("make_texts: %s needs 17 joystick button uses" % _lang)
    for _i, _name in enumerate(_names):
        TEXTS[_lang][JOY_BUTTON_FIRST + _i] = "|-" + _name
    for _i, _label in enumerate(COMBAT[_lang]):
        TEXTS[_lang][COMBAT_FIRST + _i] = _label

# The joystick window's own panels: the response curves, the calibration
# note, the gauge names and what each controller offers.
JOY_WINDOW_FIRST = 1100
JOY_WINDOW = {
    "en": ["Stick response", "pitch|{ 1 answers the stick most directly; lower values are gentler near the centre",
           "roll|", "yaw|", "1 follows the stick most directly; lower values make small movements gentler.",
           "How to calibrate", "roll across, pitch up and down", "yaw", "Controllers",
           "Controller %d, axes: %d", "hats: %d, buttons: %d", "axes: rows %d to %d of Assignments",
           "hats and buttons: boxes %d to %d", "No controller found. One plugged in now appears here."],
    "fr": ["Réponse du manche", "tangage|{ 1 suit le manche au plus près; moins adoucit le centre",
           "roulis|", "lacet|", "1 suit le manche au plus près; moins rend les petits gestes plus doux.",
           "Comment régler", "roulis en travers, tangage en hauteur", "lacet", "Manettes",
           "Manette %d, axes: %d", "chapeaux: %d, boutons: %d", "axes: lignes %d à %d de Axes et boutons",
           "chapeaux et boutons: cases %d à %d", "Aucune manette. Une manette branchée apparaît ici."],
    "de": ["Knüppelverhalten", "Nicken|{ 1 folgt dem Knüppel direkt; kleinere Werte sind in der Mitte sanfter",
           "Rollen|", "Gieren|", "1 folgt dem Knüppel direkt; kleinere Werte machen kleine Bewegungen sanfter.",
           "So kalibrieren Sie", "Rollen quer, Nicken auf und ab", "Gieren", "Steuergeräte",
           "Gerät %d, Achsen: %d", "Coolie-Hats: %d, Knöpfe: %d", "Achsen: Zeilen %d bis %d der Zuordnung",
           "Hats und Knöpfe: Felder %d bis %d", "Kein Steuergerät gefunden. Ein neues erscheint sofort hier."],
    "it": ["Risposta della cloche", "beccheggio|{ 1 segue la cloche direttamente; meno addolcisce il centro",
           "rollio|", "imbardata|", "1 segue la cloche direttamente; valori minori addolciscono i piccoli movimenti.",
           "Come calibrare", "rollio in orizzontale, beccheggio in verticale", "imbardata", "Controller",
           "Controller %d, assi: %d", "cappellotti: %d, pulsanti: %d", "assi: righe da %d a %d delle assegnazioni",
           "cappellotti e pulsanti: caselle da %d a %d", "Nessun controller. Uno collegato ora appare qui."],
    "es": ["Respuesta de la palanca", "cabeceo|{ 1 sigue la palanca directamente; menos suaviza el centro",
           "alabeo|", "guiñada|", "1 sigue la palanca directamente; valores menores suavizan los movimientos pequeños.",
           "Cómo calibrar", "alabeo en horizontal, cabeceo en vertical", "guiñada", "Mandos",
           "Mando %d, ejes: %d", "sombreretes: %d, botones: %d", "ejes: filas %d a %d de asignaciones",
           "sombreretes y botones: casillas %d a %d", "Ningún mando. Uno conectado ahora aparece aquí."],
    "pt": ["Resposta do manche", "arfagem|{ 1 segue o manche diretamente; menos suaviza o centro",
           "rolagem|", "guinada|", "1 segue o manche diretamente; valores menores suavizam os pequenos movimentos.",
           "Como calibrar", "rolagem na horizontal, arfagem na vertical", "guinada", "Controles",
           "Controle %d, eixos: %d", "chapéus: %d, botões: %d", "eixos: linhas %d a %d das atribuições",
           "chapéus e botões: caixas %d a %d", "Nenhum controle. Um conectado agora aparece aqui."],
}
for _lang, _lines in JOY_WINDOW.items():
    for _i, _line in enumerate(_lines):
        TEXTS[_lang][JOY_WINDOW_FIRST + _i] = _line

# The region-detail sliders: the region is built again as soon as one moves.
RATIO_FIRST = 1120
RATIO = {
    "en": ["RENDERING RATIO: number of asteroids|(the region is built again at once)",
           "RENDERING RATIO: size of asteroids|(the region is built again at once)",
           "RENDERING RATIO: detail of asteroids|(the region is built again at once)"],
    "fr": ["RENDU : nombre d'astéroïdes|(la région est aussitôt reconstruite)",
           "RENDU : taille des astéroïdes|(la région est aussitôt reconstruite)",
           "RENDU : détail des astéroïdes|(la région est aussitôt reconstruite)"],
    "de": ["DARSTELLUNG: Anzahl der Asteroiden|(die Region wird sofort neu gebaut)",
           "DARSTELLUNG: Größe der Asteroiden|(die Region wird sofort neu gebaut)",
           "DARSTELLUNG: Detail der Asteroiden|(die Region wird sofort neu gebaut)"],
    "it": ["RESA: numero di asteroidi|(la regione viene subito ricostruita)",
           "RESA: dimensione degli asteroidi|(la regione viene subito ricostruita)",
           "RESA: dettaglio degli asteroidi|(la regione viene subito ricostruita)"],
    "es": ["RENDER: número de asteroides|(la región se reconstruye al momento)",
           "RENDER: tamaño de los asteroides|(la región se reconstruye al momento)",
           "RENDER: detalle de los asteroides|(la región se reconstruye al momento)"],
    "pt": ["RENDER: número de asteroides|(a região é reconstruída na hora)",
           "RENDER: tamanho dos asteroides|(a região é reconstruída na hora)",
           "RENDER: detalhe dos asteroides|(a região é reconstruída na hora)"],
}
# The combat set-up window's title: the name of the menu item that opens it.
OTHER_SHIPS = {lang: MENU_WORDS[lang]["combat"] for lang in ("en", "fr", "de", "it", "es", "pt")}
for _lang, _lines in RATIO.items():
    for _i, _line in enumerate(_lines):
        TEXTS[_lang][RATIO_FIRST + _i] = _line
    TEXTS[_lang][RATIO_FIRST + 3] = OTHER_SHIPS[_lang]

# The Rendering window's readouts and the scene's scale, and the flight's hint
# at the hidden menu bar.
SCREEN_INFO_FIRST = 1140
SCREEN_INFO = {
    "en": ["Screen now: %d x %d pixels", "Flight: %.0f frames a second",
           "Menus: move the mouse to the top edge of the screen",
           "Hold the flight at", "Off-30 fps-60 fps-90 fps-120 fps-144 fps",
           "Scene drawn at %d %% of the screen's pixels", "SCENE SCALE when not held|(100 = every pixel)"],
    "fr": ["Écran : %d x %d pixels", "Vol : %.0f images par seconde",
           "Menus : amenez la souris en haut de l'écran",
           "Tenir le vol à", "Non-30 i/s-60 i/s-90 i/s-120 i/s-144 i/s",
           "Scène dessinée à %d %% des pixels de l'écran", "ÉCHELLE DE LA SCÈNE si non tenue|(100 = tous les pixels)"],
    "de": ["Bildschirm jetzt: %d x %d Pixel", "Flug: %.0f Bilder pro Sekunde",
           "Menüs: die Maus an den oberen Bildschirmrand bewegen",
           "Flug halten bei", "Aus-30 B/s-60 B/s-90 B/s-120 B/s-144 B/s",
           "Szene mit %d %% der Bildschirmpixel gezeichnet", "SZENENMASSSTAB ohne Halten|(100 = jedes Pixel)"],
    "it": ["Schermo ora: %d x %d pixel", "Volo: %.0f fotogrammi al secondo",
           "Menu: porta il mouse sul bordo superiore dello schermo",
           "Tieni il volo a", "No-30 fps-60 fps-90 fps-120 fps-144 fps",
           "Scena disegnata al %d %% dei pixel dello schermo", "SCALA DELLA SCENA se non tenuta|(100 = ogni pixel)"],
    "es": ["Pantalla ahora: %d x %d píxeles", "Vuelo: %.0f imágenes por segundo",
           "Menús: lleva el ratón al borde superior de la pantalla",
           "Mantener el vuelo a", "No-30 fps-60 fps-90 fps-120 fps-144 fps",
           "Escena dibujada al %d %% de los píxeles", "ESCALA DE LA ESCENA si no se mantiene|(100 = cada píxel)"],
    "pt": ["Tela agora: %d x %d pixels", "Voo: %.0f imagens por segundo",
           "Menus: leve o mouse à borda de cima da tela",
           "Manter o voo a", "Não-30 fps-60 fps-90 fps-120 fps-144 fps",
           "Cena desenhada a %d %% dos pixels da tela", "ESCALA DA CENA se não mantida|(100 = cada pixel)"],
}
for _lang, _lines in SCREEN_INFO.items():
    for _i, _line in enumerate(_lines):
        TEXTS[_lang][SCREEN_INFO_FIRST + _i] = _line

# Korean: the settings windows, the joystick functions and the key list's
# keypad lines are Korean; the rest of the text file stays English. Hangul is
# written in UTF-8 (the only bytes above 127 in the Korean file) and drawn
# from the glyph image through korean_glyphs.txt; Latin letters, digits and
# signs keep the interface font, so "|", "{", "-" and "%d" work as in every
# other language.
KOREAN = {
    3: "-".join(["없음", "피치", "롤", "요", "스로틀"] + ["예비 %d" % i for i in range(5, 27)]),
    6: "|반전{ 축이 반대로 움직이면 체크하세요",
    116: "전송 빈도|(초당 횟수)",
    118: "1/32 크기-1/16 크기-1/8 크기-1/4 크기-절반 크기-원래 크기",
    119: "텍스처 크기{ 작은 텍스처는 더 빨리 불러오고 비디오 메모리를 덜 씁니다",
    120: "|화면을 이 모드로 전환{ Orbrix를 다음에 시작할 때 적용됩니다",
    121: "너비|(픽셀)",
    122: "높이|(픽셀)",
    123: "16비트 색상-32비트 색상",
    126: "화면 모드 변경은 Orbrix를 다음에 시작할 때 적용됩니다.",
    137: "시야각|(도){ 조종석 화면의 왼쪽 끝에서 오른쪽 끝까지의 각도",
    138: "최저 프레임 속도|(초당){ 더 느린 프레임은 여러 단계로 나누어 비행하며, 각 단계는 이 속도의 한 프레임보다 짧습니다",
    139: "좌우 보기|(도)",
    140: "좌우 이동|(비율)",
    141: "상하 보기|(도)",
    142: "상하 이동|(비율)",
    143: "그래픽 카드 제조사:",
    144: "그래픽 카드:",
    145: "사용 중인 비디오 메모리 추정치: %.1f MB",
    146: "물체 텍스처: 슬롯 %d개 (%d%%)",
    147: "지형 텍스처: 슬롯 %d개 (%d%%)",
    148: "경계 텍스처: 슬롯 %d개 (%d%%)",
    153: "|모션 시트",
    155: "|무선 조종기를 조이스틱으로 사용",
    156: "|입체 안경",
    191: "|소리 켜기",
    192: "|헤드셋{ 조종사가 듣는 조종석 소리만 냅니다",
    214: "색 깊이",
    255: "비행 값의 각 줄을 보낼 곳을 고르세요: 네트워크, 파일, 그래프, 화면",
    281: "세로 확대",
    282: "시간",
    374: "기능 배정",
    375: "보정",
    376: "장비",
    400: "화면",
    401: "지역 세부",
    402: "시점",
    403: "데드 존",
    527: "프레임 속도|(초당)",
    528: "너비|(픽셀)",
    529: "높이|(픽셀)",
    533: "-통신",
    534: "-파일",
    535: "-그래프",
    536: "-화면",
    537: "|화면 왼쪽으로 회전",
    538: "|화면 오른쪽으로 회전",
    572: "|원래 값",
    583: "롤|(도)",
    589: "보정 초기화",
    590: "보정을 초기화했습니다.",
    591: "모든 스틱, 슬라이더, 햇 스위치를 끝에서 끝까지 움직여",
    592: "Orbrix가 각각의 끝을 알게 하세요.",
    593: "그다음 첫 번째 탭에서 각 축과 버튼에 기능을 정하세요.",
    599: "동영상 파일",
    621: "외부 화면 렌더링|(0은 끔)",
    622: "너비|(픽셀)",
    623: "높이|(픽셀)",
    624: "기준 방위, 피치|(도)",
    625: "롤|(도)",
    628: "음량",
    740: "8 2 키패드: 기수 내림/올림",
    741: "4 6 키패드: 왼쪽/오른쪽 롤",
    742: "7 9 키패드: 왼쪽/오른쪽 요",
    800: "값",
    801: "그래프",
    802: "통신 0-19",
    803: "통신 20-39",
    804: "이 컴퓨터의 주소:",
    805: "{ 이 슬롯으로 데이터그램을 보냅니다",
    806: "주소",
    807: "포트",
    808: "다른 플레이어",
    809: "외부 모니터",
    810: "주 컴퓨터",
    811: "주 컴퓨터, 재생",
    812: "비행 데이터 출력",
    813: "예비",
    814: "|모든 전송을 Error.out에 기록",
    815: "슬롯",
    816: "주소가 아닙니다",
    817: "포트가 아닙니다",
    818: "Orbrix는 고른 비행 값을 슬롯 19로, 재생 명령을 슬롯 17로 보내고 아무것도 받지 않습니다. "
         "슬롯을 체크하고 받는 컴퓨터의 주소와 포트를 입력하세요.",
    880: "|시작할 때 다른 배들이 흩어지는 거리 (m)",
    881: "전체 배 수",
    882: "|적",
    883: "난이도:",
    884: "생도",
    885: "조종사",
    886: "에이스",
    1100: "스틱 반응",
    1101: "피치|{ 1은 스틱에 가장 직접 반응하고, 작은 값은 가운데 근처에서 부드럽습니다",
    1102: "롤|",
    1103: "요|",
    1104: "1은 스틱을 가장 직접 따르고, 작은 값은 작은 움직임을 부드럽게 합니다.",
    1105: "보정 방법",
    1106: "가로는 롤, 세로는 피치",
    1107: "요",
    1108: "컨트롤러",
    1109: "컨트롤러 %d, 축: %d",
    1110: "햇: %d, 버튼: %d",
    1111: "축: 기능 배정의 %d-%d 줄",
    1112: "햇과 버튼: %d-%d 칸",
    1113: "컨트롤러가 없습니다. 지금 연결하면 여기에 나타납니다.",
    280: "프레임 속도가 낮아서 보정이 스틱을 천천히 따라갑니다. 스틱을 몇 초 동안 가만히 두세요.",
    723: "각 촬영은 고른 파일 옆에 take-1, take-2 등으로 저장됩니다. Ctrl+Space로 촬영을 시작하고 멈춥니다.",
    724: "이 컴퓨터에서는 동영상을 녹화할 수 없습니다:",
    725: "비디오 인코더를 시작하지 못했습니다.",
    726: "스크린샷(Ctrl+.)은 그대로 됩니다.",
    727: "동영상이 작을수록 더 부드럽게 녹화됩니다.",
    728: "프레임 속도는 게임이 아니라 동영상의 속도입니다.",
    729: "프레임이 동영상보다 빨리 오면 남는 프레임은 버립니다.",
    730: "촬영 전에 p로 게임을 멈추고 장면을 준비하세요.",
    731: "다른 곳을 고르지 않으면 동영상은 Output 폴더에 저장됩니다.",
    1120: "렌더링 비율: 소행성 수|(지역을 바로 다시 만듭니다)",
    1121: "렌더링 비율: 소행성 크기|(지역을 바로 다시 만듭니다)",
    1122: "렌더링 비율: 소행성 세부|(지역을 바로 다시 만듭니다)",
    1123: "전투 설정",
    1140: "지금 화면: %d x %d 픽셀",
    1141: "비행: 초당 %.0f 프레임",
    1142: "포인터를 화면 위쪽 끝에 두면 명령 목록이 나타납니다",
    1143: "비행 유지",
    1144: "끄기-30 fps-60 fps-90 fps-120 fps-144 fps",
    1145: "장면: 화면 픽셀의 %d %%",
    1146: "장면 배율 (유지하지 않을 때)|(100 = 모든 픽셀)",
}
KOREAN_JOY_BUTTONS = ["없음", "일시 정지", "확대", "축소", "안정 보조 켜기/끄기", "역추진", "발사", "이전 목표",
                      "다음 목표", "시선 방향 목표", "로켓: 위", "로켓: 아래", "로켓: 왼쪽", "로켓: 오른쪽",
                      "로켓: 앞", "로켓: 뒤", "적 목표"]
for _i, _name in enumerate(KOREAN_JOY_BUTTONS):
    KOREAN[JOY_BUTTON_FIRST + _i] = "|-" + _name
TEXTS["ko"] = dict(TEXTS["en"])
for _idx, _text in KOREAN.items():
    if _idx not in TEXTS["en"]:
        sys.exit("make_texts: Korean text %d has no English original" % _idx)
    TEXTS["ko"][_idx] = _text


def is_hangul(c):
    return "\uac00" <= c <= "\ud7a3"


# [SECTION] writing the files -----------------------------------------------------
# Writing
# --------------------------------------------------------------------------
FORBIDDEN = set('"}~')


# Latin-1 characters beyond ASCII that the interface fonts draw (see
# tools/art_font.py): the accented letters, the sharp s, the inverted ! and ?.
LATIN1_DRAWN = set("ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝßàáâãäåçèéêëìíîïñòóôõöùúûüýÿ¡¿")


def check_ascii(lang, where, s):
    for c in s:
        if c in LATIN1_DRAWN and lang != "ko":
            continue
        if is_hangul(c) and lang == "ko":
            continue
        if ord(c) < 32 or ord(c) > 124 or c in FORBIDDEN:
            sys.exit("make_texts: %s %s: character %r has no glyph in the game's font" % (lang, where, c))


class Glyphs:
    """Numbers Korean characters as glyph cells. Column 39 of every row is
    never used: 40 cells of 13 texels would run past a 512-texel image."""

    def __init__(self):
        self.cells = {}
        self.next = 0

    def number(self, ch):
        if ch not in self.cells:
            if self.next % 40 == 39:
                self.next += 1
            self.cells[ch] = self.next
            self.next += 1
        return self.cells[ch]

    def encode(self, text):
        # Latin letters, digits and signs are drawn with the game's own
        # proportional font: numbers from LATIN_FIRST on name them by their
        # code. They keep their cells here so that the Hangul cells keep
        # their places in the image.
        out = []
        for c in text:
            n = self.number(c)
            out.append(str(LATIN_FIRST + ord(c) - 32 if " " <= c <= "~" else n))
        return " ".join(out)


# First glyph number of a Latin character (space) in Korean text; the game
# draws it with the proportional font (render/hl_graph.cpp).
LATIN_FIRST = 900


def write_menus(lang, glyphs):
    words = MENU_WORDS[lang]
    out = ["I"]
    for code, title_key, items in MENU_CODES:
        title = words[title_key]
        if lang == "ko":
            title = glyphs.encode(title)
        else:
            check_ascii(lang, "menu " + title_key, title)
        out.append("%d %s" % (code, title))
        for icode, key in items:
            if key == "-":
                out.append("1 -")
                continue
            text = words[key]
            if lang == "ko":
                if len(text) * 2 > 39:
                    sys.exit("make_texts: Korean item %s is too long" % key)
                text = glyphs.encode(text)
            else:
                check_ascii(lang, "item " + key, text)
                if len(text) > 39:
                    sys.exit("make_texts: %s item %s is longer than 39 characters" % (lang, key))
            out.append("%d %s" % (icode, text))
        out.append("")
    out.append("")
    path = os.path.join(ROOT, "menus", LANG_FOLDERS[lang], "Orbrix.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n", encoding="latin-1") as f:
        f.write("\n".join(out))


def write_texts(lang, glyphs):
    texts = dict(TEXTS[lang])
    missing = set(TEXTS["en"]) - set(texts)
    if missing:
        sys.exit("make_texts: %s lacks texts %s" % (lang, sorted(missing)))
    out = ["I"]
    for idx in sorted(texts):
        s = texts[idx]
        if not s.strip() or s == "-" or len(s.encode("utf-8")) > 499:
            sys.exit("make_texts: %s text %d is empty or too long" % (lang, idx))
        check_ascii(lang, "text %d" % idx, s)
        if lang == "ko":
            for c in s:
                if is_hangul(c):
                    glyphs.number(c)
        out.append("%d %s" % (idx, s))
    out.append("-1")
    path = os.path.join(ROOT, "text", LANG_FOLDERS[lang], "Orbrix.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Korean carries its Hangul in UTF-8; the European languages are Latin-1.
    with open(path, "w", newline="\n", encoding="utf-8" if lang == "ko" else "latin-1") as f:
        f.write("\n".join(out) + "\n")


# The texts draw Hangul smaller than the menus, to share the 10-unit lines of
# the Latin text: a second set of cells from row TEXT_CELL_ROW of the image,
# 10-pixel glyphs standing on the cell's second row from the bottom.
TEXT_CELL_ROW = 20
TEXT_GLYPH_SIZE = 10


def text_cells(glyphs):
    """Hangul syllable -> its small cell, in the order the texts first use them."""
    cells, n = {}, TEXT_CELL_ROW * 40
    for ch, _ in sorted(glyphs.cells.items(), key=lambda kv: kv[1]):
        if not is_hangul(ch):
            continue
        if n % 40 == 39:
            n += 1
        cells[ch] = n
        n += 1
    if n > 39 * 40:
        sys.exit("make_texts: the small Hangul cells run past the image")
    return cells


def write_korean_cells(glyphs):
    """The small cell of every Hangul syllable, for the texts: "cell U+hex code" a line."""
    lines = ["%d U+%04X" % (n, ord(ch)) for ch, n in sorted(text_cells(glyphs).items(), key=lambda kv: kv[1])]
    out = os.path.join(ROOT, "menus", LANG_FOLDERS["ko"], "korean_glyphs.txt")
    with open(out, "w", newline="\n", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def find_hangul_font():
    for p in ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
              "/usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc",
              "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"):
        if os.path.exists(p):
            return p
    sys.exit("make_texts: no Hangul font; apt-get install fonts-noto-cjk (or fonts-nanum)")


def korean_font(path, size):
    from PIL import ImageFont
    if path.endswith(".ttc"):
        for index in range(10):  # find the Korean face of the collection
            try:
                f = ImageFont.truetype(path, size, index=index)
            except OSError:
                break
            if "KR" in " ".join(f.getname()):
                return f
    return ImageFont.truetype(path, size)


def write_korean_image(glyphs):
    from PIL import Image, ImageDraw
    path = find_hangul_font()
    font = korean_font(path, 12)
    small = korean_font(path, TEXT_GLYPH_SIZE)
    img = Image.new("RGB", (512, 512), (0, 0, 0))
    draw = ImageDraw.Draw(img)
    for ch, n in glyphs.cells.items():
        col, row = n % 40, n // 40
        # Rows count from the bottom of the image, as the game stores it.
        x0, y0 = col * 13, 512 - (row + 1) * 13
        if ch == " ":
            continue
        box = draw.textbbox((0, 0), ch, font=font)
        w, h = box[2] - box[0], box[3] - box[1]
        draw.text((x0 + (13 - w) // 2 - box[0], y0 + (13 - h) // 2 - box[1]), ch, font=font, fill=(255, 255, 255))
    # The small set: each glyph drawn alone at one pen position, so that they
    # keep the font's common baseline; the box that holds the ink of them all
    # is set into rows 2..11 of the cell from the top (1..10 from the bottom)
    # and columns 1..10.
    drawn = {}
    union = None
    for ch, n in text_cells(glyphs).items():
        g = Image.new("L", (24, 24), 0)
        ImageDraw.Draw(g).text((4, 4), ch, font=small, fill=255)
        box = g.point(lambda v: 255 if v > 64 else 0).getbbox()
        if box is None:
            continue
        drawn[ch] = (n, g)
        union = box if union is None else (min(union[0], box[0]), min(union[1], box[1]),
                                           max(union[2], box[2]), max(union[3], box[3]))
    if union and (union[2] - union[0] > 10 or union[3] - union[1] > 10):
        sys.exit("make_texts: the small Hangul glyphs need %s, more than 10 x 10" % (union,))
    for ch, (n, g) in drawn.items():
        col, row = n % 40, n // 40
        x0, y0 = col * 13, 512 - (row + 1) * 13
        cut = g.crop(union)
        img.paste((255, 255, 255), (x0 + 1, y0 + 2, x0 + 1 + cut.width, y0 + 2 + cut.height), cut)
    out = os.path.join(ROOT, "menus", LANG_FOLDERS["ko"], "korean_text.bmp")
    img.save(out)


def main():
    glyphs = Glyphs()
    glyphs.number(" ")
    for lang in LANG_FOLDERS:
        write_menus(lang, glyphs)
        write_texts(lang, glyphs)
    if glyphs.next > 39 * 40:
        sys.exit("make_texts: %d Korean glyphs do not fit the 512 x 512 image" % glyphs.next)
    write_korean_image(glyphs)
    write_korean_cells(glyphs)
    print("make_texts: %d languages, %d Korean glyphs" % (len(LANG_FOLDERS), len(glyphs.cells)))


if __name__ == "__main__":
    main()
