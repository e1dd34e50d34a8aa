#!/usr/bin/env python3
"""Draws the quizzes' pictures: the rule pictures of both mistakes reviews (assets/Rules/),
and the lamp quiz's hint pages and stress stories (assets/Sprites/Quiz/). Text is set in
DejaVu Sans; a vowel followed by U+0301 is drawn in the accent colour with a stress mark over it.
The results are committed; run again only to change them: python3 tools/make_quiz_pictures.py"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art_style  # noqa: E402
from art_style import (OUTLINE_WIDTH, PAGE_BORDER, TEXT_SIZE, TITLE_SIZE, colour, draw_centred,  # noqa: E402
                       draw_text as draw_line, font, regular, wrap)

Image, ImageDraw, _ = art_style.pil()

ROOT = art_style.ASSETS

PAPER = colour("paper")
INK = colour("ink")
TITLE = colour("title")
ACCENT = colour("accent")
RULE = colour("rule")


class Page:
    """A picture built top to bottom: a title, then paragraphs, bullets and separators."""

    def __init__(self, width, margin=40):
        self.width, self.margin = width, margin
        self.items = []

    def title(self, text):
        self.items.append(("text", text, font(TITLE_SIZE, True), TITLE, 0, 22))

    def para(self, text, size=TEXT_SIZE, indent=0, colour=INK, gap=12):
        self.items.append(("text", text, font(size), colour, indent, gap))

    def bullet(self, text, size=TEXT_SIZE):
        self.items.append(("text", "• " + text, font(size), INK, 0, 8))

    def words(self, words, size=30):
        for w in words:
            self.items.append(("text", w, font(size, True), INK, 40, 4))
        self.items.append(("space", 14))

    def rule(self):
        self.items.append(("rule",))

    def figure(self, height, paint):
        """A drawing `height` pixels tall across the text's width: paint(draw, x, y, width)."""
        self.items.append(("figure", height, paint))

    def save(self, path, min_height=0):
        inner = self.width - 2 * self.margin
        # Lay out first, so the picture is exactly as tall as its text.
        placed, y = [], self.margin
        for item in self.items:
            if item[0] == "text":
                _, text, fnt, colour, indent, gap = item
                for line in wrap(text, fnt, inner - indent):
                    placed.append(("text", self.margin + indent, y, line, fnt, colour))
                    y += int(fnt.size * 1.35)
                y += gap
            elif item[0] == "space":
                y += item[1]
            elif item[0] == "figure":
                placed.append(("figure", y, item[1], item[2]))
                y += item[1] + 16
            else:
                placed.append(("rule", y + 8))
                y += 24
        height = max(min_height, y + self.margin)
        img = Image.new("RGBA", (self.width, height), PAPER)
        draw = ImageDraw.Draw(img)
        draw.rectangle([0, 0, self.width - 1, height - 1], outline=RULE, width=PAGE_BORDER)
        for p in placed:
            if p[0] == "text":
                draw_line(draw, p[1], p[2], p[3], p[4], p[5])
            elif p[0] == "figure":
                p[3](draw, self.margin, p[1], inner)
            else:
                draw.line([(self.margin, p[1]), (self.width - self.margin, p[1])], fill=RULE, width=2)
        art_style.save_image(img, path)


def rules():
    out = os.path.join(ROOT, "Rules")

    p = Page(860)  # the tall one: the popup scrolls it
    p.title("Наголос")
    p.para("Наголос — це виділення голосом одного складу в слові. У завданнях наголошений "
           "голосний позначають знаком над ним: вимо́га.")
    p.para("Запам'ятай, де наголос у цих словах.", colour=TITLE)
    p.rule()
    p.para("На першому складі:", size=30, colour=TITLE)
    p.words(["о́лень", "ви́падок", "дя́кувати", "по́гляд", "ка́мінь", "по́друга", "за́гадка",
             "ко́лесо", "ще́лепа"])
    p.para("Усередині слова:", size=30, colour=TITLE)
    p.words(["вимо́га", "завда́ння", "кухо́нний", "чита́ння", "сере́дина", "гуртожи́ток", "нена́висть",
             "одина́дцять", "понеді́лок"])
    p.para("На останньому складі:", size=30, colour=TITLE)
    p.words(["вітчи́м", "дочка́", "кропива́", "русло́", "катало́г", "кіломе́тр", "псевдоні́м",
             "предме́т", "фарту́х"])
    p.rule()
    p.para("Порада: вимов слово вголос у реченні. Коли сумніваєшся, перевір за словником "
           "наголосів.")
    p.save(os.path.join(out, "stress.png"))

    p = Page(860)
    p.title("Апостроф")
    p.para("Апостроф пишемо перед я, ю, є, ї, коли вони позначають два звуки:")
    p.bullet("після б, п, в, м, ф, якщо перед губним немає іншого приголосного кореня, "
             "крім р (м'ята, верб'я, торф'яний; але свято, цвях, тьмяний);")
    p.bullet("після р у кінці складу (бур'ян, пір'я);")
    p.bullet("після префіксів і першої частини складних слів на твердий приголосний "
             "(з'їзд, об'єкт).")
    p.save(os.path.join(out, "apostrophe.png"))

    p = Page(860)
    p.title("Префікси пре-, при-, прі-")
    p.bullet("Пре- означає дуже велику ознаку (можна замінити словом «дуже»): "
             "прекрасний, премудрий.")
    p.bullet("При- означає наближення, приєднання, розташування поруч: приїхати, пришкільний.")
    p.bullet("Прі- пишемо лише в кількох словах, де воно під наголосом: прізвище, прірва.")
    p.save(os.path.join(out, "prefix_pre_pry.png"))

    p = Page(860)
    p.title("Спрощення в групах приголосних")
    p.para("У групах -ждн-, -здн-, -стл-, -стн- випадає д або т:")
    p.bullet("тиждень — тижневий;")
    p.bullet("щастя — щасливий;")
    p.bullet("честь — чесний, область — обласний.")
    p.rule()
    p.para("Не спрощуємо: кістлявий, пестливий, хвастливий, зап'ястний, хворостняк, "
           "шістнадцять.")
    p.save(os.path.join(out, "simplification.png"))

    p = Page(860)
    p.title("Подвоєння приголосних")
    p.para("Подвоюємо:")
    p.bullet("в іменниках середнього роду перед -я: знання, життя, бездоріжжя;")
    p.bullet("коли корінь на н і суфікс -н-: осінь — осінній.")
    p.rule()
    p.para("Не подвоюємо:")
    p.bullet("у суфіксах -ан-, -ян-, -ин-: олов'яний;")
    p.bullet("у слові священик.")
    p.save(os.path.join(out, "doubling.png"))

    # The river bank's vocabulary quiz. A no-break space before each dash keeps it off a
    # line's start.
    p = Page(860)
    p.title("Синоніми й антоніми")
    p.para("Синоніми\u00a0— слова, близькі за значенням:")
    p.bullet("сміливий\u00a0— відважний;")
    p.bullet("говорити\u00a0— казати\u00a0— мовити;")
    p.bullet("гарний\u00a0— красивий\u00a0— вродливий\u00a0— гожий.")
    p.para("Антоніми\u00a0— слова з протилежним значенням:")
    p.bullet("щедрий\u00a0— скупий;")
    p.bullet("веселий\u00a0— сумний, журливий.")
    p.rule()
    p.para("Підстав слово в речення: синонім зміст не змінює, антонім робить його "
           "протилежним.", colour=TITLE)
    p.save(os.path.join(out, "synonyms_antonyms.png"))

    p = Page(860)
    p.title("Пароніми")
    p.para("Пароніми\u00a0— слова, схожі звучанням, але різні за значенням. Не плутай їх:")
    p.bullet("ефективний\u00a0— той, що дає добрий результат; ефектний\u00a0— той, що справляє "
             "сильне враження;")
    p.bullet("адресат\u00a0— той, кому надсилають лист; адресант\u00a0— той, хто його надсилає;")
    p.bullet("дипломант\u00a0— нагороджений дипломом на конкурсі; дипломат\u00a0— той, хто представляє "
             "державу за кордоном.")
    p.save(os.path.join(out, "paronyms.png"))

    p = Page(860)
    p.title("Фразеологізми")
    p.para("Фразеологізм\u00a0— стійкий вислів, що має одне цілісне значення. Слів у ньому не "
           "замінюємо:")
    p.bullet("бити байдики\u00a0— ледарювати;")
    p.bullet("пекти раків\u00a0— червоніти від сорому;")
    p.bullet("бити тривогу\u00a0— сповіщати про небезпеку;")
    p.bullet("водити за ніс\u00a0— обманювати.")
    p.save(os.path.join(out, "idioms.png"))


def hints():
    out = os.path.join(ROOT, "Sprites", "Quiz")
    size = (720, 420)

    p = Page(size[0])
    p.title("Як відповідати")
    p.para("1. Прочитай завдання.")
    p.para("2. Перетягни слово з нижнього ряду в клітинку.")
    p.para("3. Щоб забрати слово назад, торкнися клітинки.")
    p.para("4. Натисни «Відповідь».")
    p.para("Стеж за часом угорі екрана!", colour=TITLE)
    p.save(os.path.join(out, "hint_answer.png"), size[1])

    p = Page(size[0])
    p.title("Наголос")
    p.para("Вимов слово вголос: наголошений склад звучить довше й сильніше.")
    p.para("У завданні наголос позначено знаком над голосним: вимо́га.")
    p.para("Торкнися підкресленого тексту в підказці, щоб прочитати історію-запам'ятовувалку.",
           colour=TITLE)
    p.save(os.path.join(out, "hint_stress.png"), size[1])

    p = Page(size[0])
    p.title("Правопис")
    p.para("Апостроф: п'ять, м'ясо, бур'ян.")
    p.para("Пре- означає «дуже»: прекрасний.")
    p.para("Спрощення: чесний, щасливий.")
    p.para("Подвоєння: знання, осінній.")
    p.save(os.path.join(out, "hint_spelling.png"), size[1])

    p = Page(760)
    p.title("Історія: наголос на першому складі")
    p.para("О́лень і його по́друга знайшли в лісі ка́мінь і старе ко́лесо. Ви́падок? Ні, за́гадка! "
           "Уважний по́гляд, міцна ще́лепа — і вони не забули подя́кувати лісові.", size=30)
    p.para("дя́кувати — теж на першому складі.", colour=TITLE)
    p.save(os.path.join(out, "stress_story_21.png"))

    p = Page(760)
    p.title("Історія: наголос на останньому складі")
    p.para("Вітчи́м і дочка́ гортають катало́г. Автор під псевдоні́мом пише про предме́т: "
           "кропива́ росте за кіломе́тр від річки, біля якої пересохло русло́. "
           "Вітчи́м одягає фарту́х і йде по неї.", size=30)
    p.save(os.path.join(out, "stress_story_20.png"))

    p = Page(760)
    p.title("Історія: наголос усередині слова")
    p.para("У понеді́лок одина́дцять учнів із гуртожи́тку мали завда́ння: чита́ння книжки до "
           "сере́дини. Така вимо́га! Але нена́висті до книжок ні в кого не було.", size=30)
    p.save(os.path.join(out, "stress_story_22.png"))


# ---- the NMT test's rule pictures (the ruleSprite names of Quizzes/nmt_demo.json) ----

SHAPE = colour("shape")
AXIS = ACCENT


def dashed(draw, a, b, dash=9, gap=6):
    length = math.dist(a, b)
    if length == 0:
        return
    ux, uy = (b[0] - a[0]) / length, (b[1] - a[1]) / length
    t = 0.0
    while t < length:
        e = min(t + dash, length)
        draw.line([(a[0] + ux * t, a[1] + uy * t), (a[0] + ux * e, a[1] + uy * e)], fill=AXIS, width=OUTLINE_WIDTH)
        t = e + gap


def axis_through(draw, cx, cy, angle, half):
    dx, dy = math.cos(angle) * half, math.sin(angle) * half
    dashed(draw, (cx - dx, cy - dy), (cx + dx, cy + dy))


def caption(draw, cx, y, text):
    draw_centred(draw, cx, y, text, font(22), INK)


def symmetry_figures(draw, x, y, width):
    """Square, equilateral triangle, regular pentagon, rectangle and circle, each with its axes."""
    cell = width / 5
    r = 58
    cy = y + 78
    for i, kind in enumerate(["square", "triangle", "pentagon", "rectangle", "circle"]):
        cx = x + cell * i + cell / 2
        if kind == "circle":
            draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=SHAPE, outline=INK, width=OUTLINE_WIDTH)
            for k in range(6):
                axis_through(draw, cx, cy, math.pi * k / 6, r + 10)
            caption(draw, cx, cy + r + 16, "безліч")
            continue
        if kind == "square":
            pts, axes = regular(cx, cy, r, 4, -math.pi / 4), [math.pi * k / 4 for k in range(4)]
            label = "4"
        elif kind == "triangle":
            pts = regular(cx, cy + 10, r + 6, 3)
            axes = [math.pi / 2 + 2 * math.pi * k / 3 for k in range(3)]
            cy_axes, label = cy + 10, "3"
        elif kind == "pentagon":
            pts = regular(cx, cy, r, 5)
            axes = [math.pi / 2 + 2 * math.pi * k / 5 for k in range(5)]
            label = "5"
        else:
            w, h = r * 0.95, r * 0.6
            pts = [(cx - w, cy - h), (cx + w, cy - h), (cx + w, cy + h), (cx - w, cy + h)]
            axes, label = [0, math.pi / 2], "2"
        draw.polygon(pts, fill=SHAPE, outline=INK, width=OUTLINE_WIDTH)
        ccy = cy_axes if kind == "triangle" else cy
        for a in axes:
            axis_through(draw, cx, ccy, a, r + 12)
        caption(draw, cx, cy + r + 16, label)


def right_triangle(draw, x, y, width):
    """A right triangle with its legs a and b, and a triangle with its height h to side a."""
    f = font(24, True)
    ax, ay = x + 60, y + 150
    draw.polygon([(ax, ay), (ax + 220, ay), (ax, ay - 130)], fill=SHAPE, outline=INK, width=OUTLINE_WIDTH)
    draw.rectangle([ax, ay - 18, ax + 18, ay], outline=INK, width=2)
    draw.text((ax + 100, ay + 6), "a", font=f, fill=TITLE)
    draw.text((ax - 26, ay - 80), "b", font=f, fill=TITLE)
    bx, by = x + width / 2 + 40, y + 150
    top = (bx + 90, by - 130)
    draw.polygon([(bx, by), (bx + 280, by), top], fill=SHAPE, outline=INK, width=OUTLINE_WIDTH)
    dashed(draw, top, (top[0], by))
    draw.rectangle([top[0], by - 16, top[0] + 16, by], outline=AXIS, width=2)
    draw.text((bx + 180, by + 6), "a", font=f, fill=TITLE)
    draw.text((top[0] + 8, by - 80), "h", font=f, fill=AXIS)


def hexagon_triangles(draw, x, y, width):
    """A convex hexagon cut from one vertex into four triangles."""
    cx, cy, r = x + width / 2, y + 120, 110
    pts = regular(cx, cy, r, 6, math.pi)
    fills = [(225, 236, 250, 255), (250, 230, 215, 255), (225, 245, 225, 255), (245, 235, 200, 255)]
    for k in range(4):
        draw.polygon([pts[0], pts[k + 1], pts[k + 2]], fill=fills[k])
    draw.polygon(pts, outline=INK, width=OUTLINE_WIDTH)
    for k in range(2, 5):
        draw.line([pts[0], pts[k]], fill=AXIS, width=OUTLINE_WIDTH)
    f = font(24, True)
    for k in range(4):
        tx = (pts[0][0] + pts[k + 1][0] + pts[k + 2][0]) / 3
        ty = (pts[0][1] + pts[k + 1][1] + pts[k + 2][1]) / 3
        draw.text((tx - 7, ty - 14), str(k + 1), font=f, fill=INK)


def nmt_rules():
    out = os.path.join(ROOT, "Rules")

    def page(name, heading, lines, figure=None):
        p = Page(860)
        p.title(heading)
        if figure:
            p.figure(*figure)
        for text in lines:
            p.para(text)
        p.save(os.path.join(out, name + ".png"))

    page("soft_sign", "Знак м'якшення",
         ["Ь пишемо після м'яких д, т, з, с, ц, л, н у кінці слова й складу (учитель, молодь, "
          "донька) і в суфіксах -ськ-, -зьк-, -цьк- (сільський, козацький).",
          "Не пишемо між м'якими приголосними, крім л (пісня, кузня; але їдальня), після н "
          "перед ж, ч, ш, щ і перед -ськ-, -ств- (тонший, кінчик, кінський), після губних, "
          "шиплячих і р у кінці слова (степ, ніч, лікар)."])
    page("prefix_z_s", "Префікси з-, с-",
         ["С- пишемо лише перед к, п, т, ф, х («кафе-птах»): сказати, спитати, стерти, схопити; "
          "в інших випадках з-: зробити, зібрати, збудувати."])
    page("generalizing_word", "Узагальнювальне слово",
         ["Узагальнювальне слово перед однорідними членами — двокрапка: Росло все: гриби, ягоди "
          "й квіти.",
          "Після них — тире: Гриби, ягоди й квіти — все росло на галявині."])
    page("rule_of_nine", "Правило дев'ятки",
         ["У загальних назвах іншомовного походження після д, т, з, с, ц, ж, ч, ш, р перед "
          "приголосним (крім й) пишемо и: диплом, система, режим, шифр, ритм, цифра; в інших "
          "випадках — і: фізика, кілограм, радіо.",
          "Давні запозичення зберігають и: лимон, кипарис, лиман."])
    page("hyphen", "Дефіс, разом чи окремо",
         ["Через дефіс: північно-західний, темно-синій, давним-давно, по-моєму, по-українськи, "
          "де-небудь, все-таки, будь-хто.",
          "Разом: щодня, жовтогарячий.",
          "Окремо: на жаль, хоч би, кінець кінцем, пів яблука (але пів-Європи)."])
    page("conjugation", "Дієвідміни дієслів",
         ["I дієвідміна: -еш (-єш), -е (-є), -уть (-ють): пишеш, пише, пишуть.",
          "II дієвідміна: -иш (-їш), -ить (-їть), -ать (-ять): бачиш, бачить, бачать; стоїш, "
          "стоїть, стоять."])
    page("affricates", "Звуки дж, дз",
         ["Дж, дз — один звук у межах однієї морфеми (джерело, бджола, дзвін), два звуки на "
          "межі префікса й кореня (від-жити, під-жарити, над-звичайний)."])
    page("symmetry_axes", "Осі симетрії",
         ["квадрат — 4, рівносторонній трикутник — 3, правильний п'ятикутник — 5, прямокутник, "
          "що не є квадратом, — 2, коло — безліч; правильний n-кутник має n осей."],
         (190, symmetry_figures))
    page("triangle_area", "Площа трикутника",
         ["S = ½·a·b (a, b — катети); S = ½·a·h (h — висота, проведена до сторони a)."],
         (190, right_triangle))
    page("solids_of_revolution", "Тіла обертання",
         ["прямокутник навколо сторони — циліндр; прямокутний трикутник навколо катета — конус; "
          "півкруг навколо діаметра — куля."])
    page("polygon_angles", "Сума кутів многокутника",
         ["(n − 2)·180°; 4·180° = 720°"],
         (250, hexagon_triangles))
    page("area_formulas", "Формули площ",
         ["квадрат a², прямокутник a·b, трикутник ½·a·h, трапеція ½·(a + b)·h (a, b — основи), "
          "круг πr²."])
    page("parts_of_speech", "Частини мови",
         ["прикметник — зелений, числівник — п'ятий, займенник — ніхто, прислівник — швидко, "
          "дієприслівник (особлива форма дієслова) — читаючи."])


if __name__ == "__main__":
    rules()
    hints()
    nmt_rules()
